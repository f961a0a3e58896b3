#pragma once
// Blurring an alpha mask, for shadows: three box blurs in a row approximate a Gaussian.
typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

// Blurs an A8 (or the alpha of any single-byte) image surface in place; radius in pixels.
void blurAlphaSurface(cairo_surface_t* surface, int radius);

} // namespace graphics
