#include "platform/ui/Renderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/device/DeviceProfile.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

void setColor(cairo_t* cr, const Color& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

// Three box blurs approximate a Gaussian of the shadow radius.
void blurA8(cairo_surface_t* s, int radius) {
    if (radius < 1) return;
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
        stride = cairo_image_surface_get_stride(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    std::vector<unsigned char> tmp(static_cast<std::size_t>(std::max(w, h)));
    for (int pass = 0; pass < 3; ++pass) {
        for (int y = 0; y < h; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            int sum = 0, n = 2 * radius + 1;
            for (int x = -radius; x <= radius; ++x)
                sum += row[std::clamp(x, 0, w - 1)];
            for (int x = 0; x < w; ++x) {
                tmp[x] = static_cast<unsigned char>(sum / n);
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
            std::copy(tmp.begin(), tmp.begin() + w, row);
        }
        for (int x = 0; x < w; ++x) {
            int sum = 0, n = 2 * radius + 1;
            for (int y = -radius; y <= radius; ++y)
                sum += data[static_cast<std::ptrdiff_t>(std::clamp(y, 0, h - 1)) * stride + x];
            for (int y = 0; y < h; ++y) {
                tmp[y] = static_cast<unsigned char>(sum / n);
                sum += data[static_cast<std::ptrdiff_t>(std::min(y + radius + 1, h - 1)) * stride + x] -
                       data[static_cast<std::ptrdiff_t>(std::max(y - radius, 0)) * stride + x];
            }
            for (int y = 0; y < h; ++y)
                data[static_cast<std::ptrdiff_t>(y) * stride + x] = tmp[y];
        }
    }
    cairo_surface_mark_dirty(s);
}

void drawShadow(cairo_t* cr, const Layer& layer, const Path& shape) {
    if (layer.shadowOpacity() <= 0) return;
    const Path& path = layer.shadowPath() ? *layer.shadowPath() : shape;
    Rect b = path.bounds();
    double radius = std::max(0.0, layer.shadowRadius());
    double sx = 1, sy = 0;
    cairo_user_to_device_distance(cr, &sx, &sy);
    double scale = std::max(0.25, std::hypot(sx, sy));
    double pad = radius * 2 + 2;
    int w = static_cast<int>(std::ceil((b.width() + 2 * pad) * scale)),
        h = static_cast<int>(std::ceil((b.height() + 2 * pad) * scale));
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return;
    // Blurred masks of the common shape (the layer's rounded bounds) are kept between frames.
    struct Key {
        double w, h, corner, radius, scale;
        unsigned corners;
        bool operator==(const Key&) const = default;
    };
    // Never destroyed: the surfaces stay valid until the process ends.
    static auto& cache = *new std::vector<std::pair<Key, cairo_surface_t*>>();
    std::optional<Key> key;
    if (!layer.shadowPath())
        key = Key{b.width(), b.height(), layer.cornerRadius(), radius, scale, layer.maskedCorners()};
    cairo_surface_t* mask = nullptr;
    if (key)
        for (auto& [k, surface] : cache)
            if (k == *key) mask = cairo_surface_reference(surface);
    if (!mask) {
        mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
        cairo_t* m = cairo_create(mask);
        cairo_scale(m, scale, scale);
        cairo_translate(m, pad - b.minX(), pad - b.minY());
        path.addTo(m);
        cairo_set_source_rgba(m, 0, 0, 0, 1);
        cairo_fill(m);
        cairo_destroy(m);
        blurA8(mask, static_cast<int>(std::round(radius * scale / 2)));
        if (key) {
            if (cache.size() >= 32) {
                cairo_surface_destroy(cache.front().second);
                cache.erase(cache.begin());
            }
            cache.push_back({*key, cairo_surface_reference(mask)});
        }
    }
    cairo_save(cr);
    cairo_translate(cr, b.minX() - pad + layer.shadowOffset().width,
                    b.minY() - pad + layer.shadowOffset().height);
    cairo_scale(cr, 1 / scale, 1 / scale);
    setColor(cr, layer.shadowColor(), layer.shadowOpacity());
    cairo_mask_surface(cr, mask, 0, 0);
    cairo_restore(cr);
    cairo_surface_destroy(mask);
}

// Shadow and background of a box of the layer's shape; then saves the state and clips to the
// shape when the layer masks to its bounds. The caller restores before drawing the border.
void openBox(cairo_t* cr, const Layer& layer, double w, double h, const std::optional<Color>& background) {
    Path shape = Path::roundedRect(Rect{0, 0, w, h}, layer.cornerRadius(), layer.maskedCorners());
    drawShadow(cr, layer, shape);
    if (background && background->alpha > 0) {
        cairo_new_path(cr);
        shape.addTo(cr);
        setColor(cr, *background);
        cairo_fill(cr);
    }
    cairo_save(cr);
    if (layer.masksToBounds()) {
        cairo_new_path(cr);
        shape.addTo(cr);
        cairo_clip(cr);
    }
}

void drawBorder(cairo_t* cr, const Layer& layer, double w, double h) {
    if (layer.borderWidth() <= 0) return;
    double bw = layer.borderWidth();
    Path border = Path::roundedRect(Rect{bw / 2, bw / 2, w - bw, h - bw},
                                    std::max(0.0, layer.cornerRadius() - bw / 2), layer.maskedCorners());
    cairo_new_path(cr);
    border.addTo(cr);
    cairo_set_line_width(cr, bw);
    setColor(cr, layer.borderColor());
    cairo_stroke(cr);
}

void drawLayerBody(const Layer& layer, cairo_t* cr, double w, double h) {
    openBox(cr, layer, w, h, layer.backgroundColor());
    graphics::GraphicsContext ctx(cr);
    layer.drawContent(ctx);
    auto* replicator = dynamic_cast<const ReplicatorLayer*>(&layer);
    int copies = replicator ? std::max(0, replicator->instanceCount()) : 1;
    AffineTransform step = replicator ? replicator->instanceTransform() : AffineTransform{};
    AffineTransform accumulated;
    for (int i = 0; i < copies; ++i) {
        cairo_save(cr);
        cairo_matrix_t m{accumulated.a, accumulated.b,  accumulated.c,
                         accumulated.d, accumulated.tx, accumulated.ty};
        cairo_transform(cr, &m);
        double alpha = replicator ? std::clamp(1 + i * replicator->instanceAlphaOffset(), 0.0, 1.0) : 1;
        PresentationDelay delay(replicator ? i * replicator->instanceDelay() : 0);
        if (alpha < 1) cairo_push_group(cr);
        for (auto& sub : layer.sublayers())
            Renderer::drawLayer(*sub, cr);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
        accumulated = step.concatenating(accumulated);
    }
    cairo_restore(cr);
    drawBorder(cr, layer, w, h);
}

void drawMenu(Window& window, cairo_t* cr) {
    const auto& menu = window.presentedMenu();
    if (!menu) return;
    std::vector<std::string> titles;
    std::function<void(const Menu&)> add = [&](const Menu& m) {
        for (auto& e : m.children) {
            if (e.action && !(e.action->attributes & Action::hidden)) titles.push_back(e.action->title);
            if (e.menu) add(*e.menu);
        }
    };
    add(*menu);
    double rowH = 44, w = 250, h = rowH * static_cast<double>(titles.size());
    Rect b = window.bounds();
    Rect r{b.midX() - w / 2, b.midY() - h / 2, w, h};
    cairo_save(cr);
    Path::roundedRect(r, 13).addTo(cr);
    cairo_set_source_rgba(cr, 0.95, 0.95, 0.95, 0.97);
    cairo_fill(cr);
    for (std::size_t i = 0; i < titles.size(); ++i) {
        graphics::TextAttributes a;
        a.font = graphics::Font::systemFont(17);
        graphics::TextLayout layout(graphics::AttributedString(titles[i], a));
        layout.draw(cr, Point{r.minX() + 16, r.minY() + i * rowH + (rowH - layout.size().height) / 2});
        if (i + 1 < titles.size()) {
            cairo_rectangle(cr, r.minX(), r.minY() + (i + 1) * rowH, w, 0.5);
            cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 1);
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace

void Renderer::drawLayer(const Layer& layer, cairo_t* cr) {
    double opacity = layer.presentationValue("opacity");
    if (layer.isHidden() || opacity <= 0) return;
    Rect f = layer.frame();
    cairo_save(cr);
    cairo_translate(cr, layer.presentationValue("position.x"), layer.presentationValue("position.y"));
    double rotation = layer.presentationValue("transform.rotation.z"),
           scale = layer.presentationValue("transform.scale");
    AffineTransform t = layer.affineTransform();
    if (rotation != 0 || scale != 1)
        t = AffineTransform::scale(scale, scale).rotatedBy(rotation).concatenating(t);
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);
    cairo_translate(cr, -f.width() / 2, -f.height() / 2);
    bool group = opacity < 1;
    if (group) cairo_push_group(cr);
    drawLayerBody(layer, cr, f.width(), f.height());
    if (group) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, opacity);
    }
    cairo_restore(cr);
}

void Renderer::drawView(View& view, cairo_t* cr) {
    if (view.isHidden()) return;
    double alpha = view.presentationAlpha();
    if (alpha <= 0.001) return;
    Point c = view.presentationCenter();
    Rect b = view.presentationBounds();
    AffineTransform t = view.presentationTransform();
    cairo_save(cr);
    cairo_translate(cr, c.x, c.y);
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);
    cairo_translate(cr, -b.width() / 2, -b.height() / 2);
    auto mask = view.maskView();
    auto layerMask = view.layer().mask();
    bool group = alpha < 1 || mask || layerMask;
    if (group) cairo_push_group(cr);

    const Layer& layer = view.layer();
    double w = b.width(), h = b.height();
    std::optional<Color> bg = view.presentationBackgroundColor();
    if (!bg) bg = layer.backgroundColor();
    openBox(cr, layer, w, h, bg);
    cairo_translate(cr, -b.minX(), -b.minY());
    {
        graphics::GraphicsContext ctx(cr);
        cairo_save(cr);
        view.draw(ctx, b);
        cairo_restore(cr);
    }
    for (auto& sub : layer.sublayers())
        drawLayer(*sub, cr);
    auto subs = view.subviews();
    for (auto& sub : subs)
        drawView(*sub, cr);
    cairo_restore(cr);
    drawBorder(cr, layer, w, h);
    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        if (mask || layerMask) {
            // The mask's alpha: a mask view in this view's bounds coordinates, a mask layer in the layer's.
            cairo_push_group(cr);
            if (mask) {
                cairo_translate(cr, -b.minX(), -b.minY());
                drawView(*mask, cr);
            } else {
                drawLayer(*layerMask, cr);
            }
            cairo_pattern_t* maskPattern = cairo_pop_group(cr);
            cairo_push_group(cr);
            cairo_set_source(cr, content);
            cairo_mask(cr, maskPattern);
            cairo_pattern_destroy(maskPattern);
            cairo_pattern_destroy(content);
            content = cairo_pop_group(cr);
        }
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

graphics::Image Renderer::render(Window& window, double scale) {
    if (scale <= 0) scale = device::current().scale;
    window.layoutIfNeeded();
    Rect b = window.bounds();
    int pw = std::max(1, static_cast<int>(std::lround(b.width() * scale)));
    int ph = std::max(1, static_cast<int>(std::lround(b.height() * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // A new surface is clear; the window's background covers it.
    cairo_translate(cr, -window.frame().minX(), -window.frame().minY());
    drawView(window, cr);
    cairo_identity_matrix(cr);
    cairo_scale(cr, scale, scale);
    drawMenu(window, cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    graphics::Image image = graphics::Image::fromSurface(surface, scale, "screen");
    cairo_surface_destroy(surface);
    return image;
}

graphics::Image Renderer::snapshot(View& view, double scale) {
    if (scale <= 0) scale = device::current().scale;
    view.layoutIfNeeded();
    Rect b = view.bounds();
    return graphics::ImageRenderer(b.size, scale).image([&](graphics::GraphicsContext& ctx) {
        cairo_t* cr = ctx.cairo();
        // Draw as if the view's frame were its bounds at the origin.
        cairo_save(cr);
        Point c = view.presentationCenter();
        cairo_translate(cr, -(c.x - b.width() / 2), -(c.y - b.height() / 2));
        AffineTransform saved = view.transform();
        drawView(view, cr);
        (void)saved;
        cairo_restore(cr);
    });
}

} // namespace ui
