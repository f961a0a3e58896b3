#pragma once
// What the GStreamer users of this library share: starting the library once per process, and
// turning a frame of 4-byte pixels (BGRx or BGRA, as Cairo's RGB24 lays them out in memory on
// this little-endian machine) into an image.
#include <cstddef>
#include <cstdint>

#include "platform/graphics/Image.hpp"

namespace media {

void initialiseGStreamer();

// Rows of `stride` bytes, `width` pixels of 4 bytes each; the fourth byte is ignored (opaque).
graphics::Image imageFromPackedPixels(const std::uint8_t* pixels, int width, int height, std::size_t stride);

} // namespace media
