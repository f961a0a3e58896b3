#pragma once
// Draws view trees with Cairo and Pango: backgrounds, rounded and masked corners, borders,
// shadows, alpha, clipping, masks, layers (shape, gradient, replicator), images and text, with the
// presentation values of running animations.
#include "platform/graphics/Image.hpp"
#include "platform/ui/View.hpp"

typedef struct _cairo cairo_t;

namespace ui {

class Window;

class Renderer {
  public:
    // Lays the window out and draws it at `scale` pixels a point (the device's when 0).
    static graphics::Image render(Window& window, double scale = 0);
    // The view and its subviews in their own bounds (a snapshot image).
    static graphics::Image snapshot(View& view, double scale = 0);
    // Draws `view` into `cr`, whose user space is the view's superview's bounds.
    static void drawView(View& view, cairo_t* cr);
    static void drawLayer(const Layer& layer, cairo_t* cr);
};

} // namespace ui
