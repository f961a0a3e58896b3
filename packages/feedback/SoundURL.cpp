/*
 * Empties the shared player before inserting the file, so it does not queue behind an earlier one.
 */
#include "packages/feedback/SoundURL.hpp"

#include "platform/media/QueuePlayer.hpp"

void SoundURL::makeSound() const {
    auto player = media::QueuePlayer::shared();
    player->removeAllItems();
    player->insert(file_);
    player->setVolume(0.5f);
    player->play();
}
