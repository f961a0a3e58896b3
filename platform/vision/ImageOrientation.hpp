#pragma once
// How a photo's pixels are turned against the way it is meant to be seen (the EXIF orientation
// numbers). `right` is a phone's back camera held upright: the pixels need a quarter turn
// clockwise to stand up.
namespace vision {

enum class ImageOrientation { up = 1, down = 3, left = 8, right = 6 };

} // namespace vision
