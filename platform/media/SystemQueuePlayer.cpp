#include "platform/media/SystemQueuePlayer.hpp"

#include <algorithm>

namespace media {

SystemQueuePlayer::SystemQueuePlayer(std::shared_ptr<PulseAudioClient> client) : client_(std::move(client)) {}

SystemQueuePlayer::~SystemQueuePlayer() {
    if (client_ && current_) client_->stop(current_);
}

void SystemQueuePlayer::removeAllItems() {
    PulseAudioClient::PlaybackID sounding = 0;
    {
        std::lock_guard guard(mutex_);
        queue_.clear();
        std::swap(sounding, current_);
        ++token_; // whatever was starting is cut off too
    }
    if (client_ && sounding) client_->stop(sounding);
}

void SystemQueuePlayer::insert(const std::filesystem::path& item) {
    std::lock_guard guard(mutex_);
    queue_.push_back(item);
}

void SystemQueuePlayer::setVolume(float volume) {
    std::lock_guard guard(mutex_);
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void SystemQueuePlayer::play() {
    {
        std::lock_guard guard(mutex_);
        if (current_) return;
    }
    startNext();
}

bool SystemQueuePlayer::isPlaying() const {
    std::lock_guard guard(mutex_);
    return current_ != 0;
}

// The player's lock is never held while the client is called: the client's thread calls back.
void SystemQueuePlayer::startNext() {
    for (;;) {
        std::filesystem::path item;
        float volume;
        std::uint64_t token;
        {
            std::lock_guard guard(mutex_);
            if (queue_.empty()) {
                current_ = 0;
                return;
            }
            item = queue_.front();
            queue_.pop_front();
            volume = volume_;
            token = ++token_;
        }
        auto sound = cache_.load(item);
        if (!sound || !client_) continue; // unreadable or silent: the next one
        auto scaled = std::make_shared<const PcmSound>(sound->scaled(volume));
        std::weak_ptr<SystemQueuePlayer> weak = weak_from_this();
        auto id = client_->play(scaled, item.filename().string(), [weak, token] {
            if (auto self = weak.lock()) self->itemFinished(token);
        });
        if (!id) continue;
        std::unique_lock lock(mutex_);
        if (token != token_) { // cleared meanwhile
            lock.unlock();
            client_->stop(id);
            return;
        }
        if (finishedToken_ != token) current_ = id; // else it already played out
        return;
    }
}

void SystemQueuePlayer::itemFinished(std::uint64_t token) {
    {
        std::lock_guard guard(mutex_);
        if (token != token_) return;
        finishedToken_ = token;
        // Still playing while the next item starts; startNext ends it when none is left.
    }
    startNext();
}

} // namespace media
