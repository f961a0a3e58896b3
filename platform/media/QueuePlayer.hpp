#pragma once
// The queue player of sound files: items play in order; clearing the queue cuts off what sounds.
#include <filesystem>
#include <memory>

namespace media {

class QueuePlayer {
  public:
    virtual ~QueuePlayer() = default;
    virtual void removeAllItems() = 0;
    virtual void insert(const std::filesystem::path& item) = 0;
    virtual void setVolume(float volume) = 0;
    virtual void play() = 0;

    // The process's player (the system one, made on first use); tests install another for a
    // scope with foundation::Shared<QueuePlayer>::Override.
    static std::shared_ptr<QueuePlayer> shared();
    static std::shared_ptr<QueuePlayer> makeShared();
};

} // namespace media
