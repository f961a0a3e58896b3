#pragma once
// Blurs: three box blurs in a row approximate a Gaussian. Shadows blur an alpha mask; blur
// materials blur what has been drawn behind them.
typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace graphics {

struct Rect;

// Blurs an A8 (or the alpha of any single-byte) image surface in place; radius in pixels.
void blurAlphaSurface(cairo_surface_t* surface, int radius);
// Blurs every channel of an ARGB32 or RGB24 image surface in place; radius in pixels.
void blurImageSurface(cairo_surface_t* surface, int radius);
// Blurs what the context's target already shows under `rect` (user space), `radius` points per
// pass, reading the target around the rect so its edges blur with their true neighbours; the
// current clip holds. Does nothing on a target that is not an image surface.
void blurBackdrop(cairo_t* cr, const Rect& rect, double radius);

} // namespace graphics
