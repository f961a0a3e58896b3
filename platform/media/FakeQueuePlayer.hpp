#pragma once
// Records what it is asked to play (tests).
#include <filesystem>
#include <vector>

#include "platform/media/QueuePlayer.hpp"

namespace media {

class FakeQueuePlayer final : public QueuePlayer {
  public:
    std::vector<std::filesystem::path> items;  // the queue
    std::vector<std::filesystem::path> played; // the first item at each play()
    float volume = 1;
    int removeAllCount = 0;

    void removeAllItems() override {
        ++removeAllCount;
        items.clear();
    }
    void insert(const std::filesystem::path& item) override { items.push_back(item); }
    void setVolume(float v) override { volume = v; }
    void play() override {
        if (!items.empty()) played.push_back(items.front());
    }
};

} // namespace media
