#pragma once
// The browsers' native-messaging framing over two file descriptors: each message is a 4-byte
// length in native byte order followed by that many bytes of UTF-8 JSON. Both directions are
// capped: an incoming length over the cap is refused before anything is allocated for it (its
// bytes are read and dropped in small pieces, so the next message stays in step), and an outgoing
// message over the browsers' 1 MB limit is not written. One reader and one writer thread at most.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace webextension {

class NativeMessagePort {
  public:
    // Browsers refuse host messages over 1 MB.
    static constexpr std::size_t kMaximumOutgoingBytes = 1024 * 1024;
    static constexpr std::uint32_t kDefaultMaximumIncomingBytes = 16 * 1024 * 1024;

    enum class Status { message, endOfInput, tooLarge, truncated };
    struct Incoming {
        Status status = Status::endOfInput;
        std::string text; // the message, for Status::message
        std::uint32_t declaredLength = 0;
    };

    NativeMessagePort(int input, int output,
                      std::uint32_t maximumIncomingBytes = kDefaultMaximumIncomingBytes);

    // The next message; tooLarge after dropping an oversized one, truncated when the input ended
    // inside a message, endOfInput at a clean end.
    Incoming read();
    // False (nothing written) for a message over kMaximumOutgoingBytes or a failed write.
    bool write(std::string_view message);

  private:
    // Reads exactly `size` bytes; false at the end of input.
    bool readExactly(char* into, std::size_t size);
    bool discard(std::size_t size);

    int input_;
    int output_;
    std::uint32_t maximumIncomingBytes_;
};

} // namespace webextension
