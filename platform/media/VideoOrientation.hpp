#pragma once
// The orientation of captured video and photos, numbered as the device orientations they follow.
namespace media {

enum class VideoOrientation { portrait = 1, portraitUpsideDown = 2, landscapeRight = 3, landscapeLeft = 4 };

} // namespace media
