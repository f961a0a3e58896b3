#include "platform/foundation/UUID.hpp"

#include <cstdint>
#include <mutex>
#include <random>

namespace foundation {

std::string makeUUID() {
    static std::mutex mutex;
    static std::mt19937_64 random{std::random_device{}()};
    std::uint64_t hi, lo;
    {
        std::lock_guard guard(mutex);
        hi = random();
        lo = random();
    }
    hi = (hi & 0xFFFFFFFFFFFF0FFFull) | 0x0000000000004000ull;
    lo = (lo & 0x3FFFFFFFFFFFFFFFull) | 0x8000000000000000ull;
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out += '-';
        std::uint64_t word = i < 16 ? hi : lo;
        int shift = (15 - (i % 16)) * 4;
        out += digits[(word >> shift) & 0xF];
    }
    return out;
}

bool isUUID(const std::string& text) {
    if (text.size() != 36) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
        } else if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'))) {
            return false;
        }
    }
    return true;
}

} // namespace foundation
