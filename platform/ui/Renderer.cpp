/*
 * Turns a laid-out window or a single view into an image by walking its tree with Cairo. Views and
 * layers follow the same steps: move to the centre, transform, step back to the top-left corner,
 * then draw shadow, background, content and border. Opacity and masks apply to the finished
 * result, so a view or layer with either is drawn into a group first and painted once. openBox
 * leaves a saved state that its caller must restore. An open menu is painted last, over the
 * finished window.
 */
#include "platform/ui/Renderer.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

#include "platform/device/DeviceProfile.hpp"
#include "platform/graphics/Blur.hpp"
#include "platform/ui/PresentationDelay.hpp"
#include "platform/ui/ReplicatorLayer.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SystemColors.hpp"
#include "platform/ui/VisualEffectView.hpp"
#include "platform/ui/Window.hpp"

namespace ui {
namespace {

void setColor(cairo_t* cr, const Color& c, double alpha = 1) {
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * alpha);
}

// Fills the shape into an alpha-only surface, blurs it and paints the shadow colour through it.
// The surface is in device pixels with a margin for the blur: a 100-point-wide shape with radius
// 10 at scale 2 gets a 22-point margin and a width of (100 + 44) × 2 = 288 pixels.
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
        // Colour, opacity and offset are left out because they are applied when the mask is
        // painted, so one mask serves shadows that differ only in those.
        double w, h, corner, radius, scale;
        unsigned corners;
        bool operator==(const Key&) const = default;
    };
    // Never destroyed: the surfaces stay valid until the process ends.
    static auto& cache = *new std::vector<std::pair<Key, cairo_surface_t*>>();
    std::optional<Key> key;
    // A custom shadow path gets no key, so its mask is built and blurred again on each draw.
    if (!layer.shadowPath())
        key = Key{b.width(), b.height(), layer.cornerRadius(), radius, scale, layer.maskedCorners()};
    cairo_surface_t* mask = nullptr;
    // A hit takes its own reference, so the destroy at the end balances for cached and new masks
    // alike.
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
        graphics::blurAlphaSurface(mask, static_cast<int>(std::round(radius * scale / 2)));
        if (key) {
            // At 32 masks the one added first goes; hits do not reorder the list, so age counts
            // and not last use.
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
    // The shadow comes before the clip below, which would cut off the part that falls outside the
    // box.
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
    // A stroke is centred on its path, so the path is inset by half the width to keep the border
    // inside the box: width 2 on a 100-point box runs from 1 to 99 and covers 0 to 2 and 98 to
    // 100. A corner radius of 10 becomes 9, so the outer edge still curves at 10.
    Path border = Path::roundedRect(Rect{bw / 2, bw / 2, w - bw, h - bw},
                                    std::max(0.0, layer.cornerRadius() - bw / 2), layer.maskedCorners());
    cairo_new_path(cr);
    border.addTo(cr);
    cairo_set_line_width(cr, bw);
    setColor(cr, layer.borderColor());
    cairo_stroke(cr);
}

// Keeps `content` where what `drawMask` draws is opaque; answers the masked pattern (and releases `content`).
cairo_pattern_t* masked(cairo_t* cr, cairo_pattern_t* content, const std::function<void()>& drawMask) {
    // The mask is recorded as its own group, then the content is painted through its alpha into a
    // second one. Popping a group restores the state saved by the push, so a translation made in
    // drawMask does not reach the content.
    cairo_push_group(cr);
    drawMask();
    cairo_pattern_t* maskPattern = cairo_pop_group(cr);
    cairo_push_group(cr);
    cairo_set_source(cr, content);
    cairo_mask(cr, maskPattern);
    cairo_pattern_destroy(maskPattern);
    cairo_pattern_destroy(content);
    return cairo_pop_group(cr);
}

void drawLayerBody(const Layer& layer, cairo_t* cr, double w, double h) {
    openBox(cr, layer, w, h, layer.backgroundColor());
    graphics::GraphicsContext ctx(cr);
    layer.drawContent(ctx);
    auto* replicator = dynamic_cast<const ReplicatorLayer*>(&layer);
    // A plain layer counts as one copy with full alpha and no delay; a negative count draws no
    // sublayers.
    int copies = replicator ? std::max(0, replicator->instanceCount()) : 1;
    AffineTransform step = replicator ? replicator->instanceTransform() : AffineTransform{};
    AffineTransform accumulated;
    for (int i = 0; i < copies; ++i) {
        cairo_save(cr);
        cairo_matrix_t m{accumulated.a, accumulated.b,  accumulated.c,
                         accumulated.d, accumulated.tx, accumulated.ty};
        cairo_transform(cr, &m);
        // With an offset of -0.3 the copies get 1, 0.7, 0.4, 0.1 and then 0, where the clamp holds
        // them.
        double alpha = replicator ? std::clamp(1 + i * replicator->instanceAlphaOffset(), 0.0, 1.0) : 1;
        // Must live until the end of this pass, so that the sublayers are drawn under the delay:
        // with 0.2 seconds, copy 3 shows the state of 0.6 seconds ago.
        PresentationDelay delay(replicator ? i * replicator->instanceDelay() : 0);
        // Fades the copy as one picture; fading each sublayer alone would let overlapping ones
        // show through each other.
        if (alpha < 1) cairo_push_group(cr);
        for (auto& sub : layer.sublayers())
            Renderer::drawLayer(*sub, cr);
        if (alpha < 1) {
            cairo_pop_group_to_source(cr);
            cairo_paint_with_alpha(cr, alpha);
        }
        cairo_restore(cr);
        // Stepped after drawing, so copy 0 gets no step; a step of 10 points to the right puts the
        // copies at 0, 10, 20 and so on.
        accumulated = step.concatenating(accumulated);
    }
    cairo_restore(cr);
    drawBorder(cr, layer, w, h);
}

// The shadow of a menu card. Made once: setting a layer's looks asks for a new frame.
const Layer& menuShadow(bool dark) {
    auto make = [](double opacity) {
        auto* layer = new Layer(); // never destroyed, as the shadow cache
        layer->setShadowColor(Color{0, 0, 0, 1});
        layer->setShadowOpacity(opacity);
        layer->setShadowRadius(18);
        layer->setShadowOffset(Size{0, 6});
        return layer;
    };
    static const Layer* light = make(0.18);
    static const Layer* darkShadow = make(0.5);
    return dark ? *darkShadow : *light;
}

// The open menu over the window: a blurred material card with a shadow, its rows in the label
// colour (destructive ones red, disabled ones faint), a check mark before the rows that are on
// and each row's image at its trailing end.
void drawMenu(Window& window, cairo_t* cr) {
    const auto layout = window.menuLayout();
    if (!layout || layout->rows.empty()) return;
    const UserInterfaceStyle style = window.menuInterfaceStyle();
    const bool dark = style == UserInterfaceStyle::dark;
    const Rect& r = layout->frame;
    const Path card = Path::roundedRect(r, 13);
    drawShadow(cr, menuShadow(dark), card);
    cairo_save(cr);
    cairo_new_path(cr);
    card.addTo(cr);
    cairo_clip(cr);
    // Blurs what is already on the surface, so the window must have been drawn before. The
    // translucent tint then goes over it, and the clip keeps both within the rounded card.
    graphics::blurBackdrop(cr, r, 10);
    setColor(cr, dark ? Color{0.15, 0.15, 0.16, 0.9} : Color{0.96, 0.96, 0.96, 0.9});
    cairo_paint(cr);
    for (const Rect& gap : layout->gaps) {
        cairo_rectangle(cr, gap.minX(), gap.minY(), gap.width(), gap.height());
        setColor(cr, dark ? Color{0, 0, 0, 0.35} : Color{0, 0, 0, 0.08});
        cairo_fill(cr);
    }
    // One check mark indents the text of all rows, so they stay aligned: a mark spans 14 to 30
    // points from the row's left edge and the text begins at 40.
    const double indent = layout->hasCheckMarks() ? 40 : 16;
    const Color label = systemColors::label(style);
    for (std::size_t i = 0; i < layout->rows.size(); ++i) {
        const MenuLayout::Row& row = layout->rows[i];
        const Rect& f = row.frame;
        if (window.highlightedMenuRow() == i) {
            cairo_rectangle(cr, f.minX(), f.minY(), f.width(), f.height());
            setColor(cr, dark ? Color{1, 1, 1, 0.12} : Color{0, 0, 0, 0.1});
            cairo_fill(cr);
        }
        Color color = !row.action           ? systemColors::secondaryLabel(style)
                      : row.isDestructive() ? systemColors::red()
                                            : label;
        if (row.action && !row.isEnabled()) color.alpha *= 0.3;
        double trailing = 16;
        if (row.action && row.action->image) {
            graphics::drawImage(cr, *row.action->image, Rect{f.maxX() - 16 - 20, f.midY() - 10, 20, 20},
                                color);
            // The image starts 36 points from the right edge and the text must end 16 + 28 = 44
            // points from it, which leaves a gap of 8.
            trailing += 28;
        }
        if (row.action && row.action->state == Action::State::on)
            graphics::drawImage(cr, graphics::Image::systemImage("checkmark"),
                                Rect{f.minX() + 14, f.midY() - 8, 16, 16}, color);
        graphics::TextAttributes a;
        a.font = graphics::Font::systemFont(row.action ? 17 : 13);
        a.foregroundColor = color;
        graphics::AttributedString text(row.text, a);
        text.setParagraphStyle(
            {graphics::TextAlignment::natural, graphics::LineBreakMode::byTruncatingTail, 0});
        graphics::TextLayout line(text, f.width() - indent - trailing, 1);
        line.draw(cr, Point{f.minX() + indent, f.minY() + (f.height() - line.size().height) / 2});
        if (row.separatorBelow) {
            cairo_rectangle(cr, f.minX(), f.maxY() - 0.5, f.width(), 0.5);
            setColor(cr, systemColors::separator(style));
            cairo_fill(cr);
        }
    }
    cairo_restore(cr);
}

} // namespace

// Places the layer by its centre: translates to the position, applies the transforms, then steps
// back half the size, so rotation and scale work about the centre. An untransformed 40 × 20 layer
// at (100, 50) has its top-left corner at (80, 40).
void Renderer::drawLayer(const Layer& layer, cairo_t* cr) {
    double opacity = layer.presentationValue("opacity");
    if (layer.isHidden() || opacity <= 0) return;
    Rect f = layer.frame();
    cairo_save(cr);
    cairo_translate(cr, layer.presentationValue("position.x"), layer.presentationValue("position.y"));
    double rotation = layer.presentationValue("transform.rotation.z"),
           scale = layer.presentationValue("transform.scale");
    AffineTransform t = layer.affineTransform();
    // Animated rotation and scale are combined with the layer's own transform and do not replace
    // it.
    if (rotation != 0 || scale != 1)
        t = AffineTransform::scale(scale, scale).rotatedBy(rotation).concatenating(t);
    cairo_matrix_t m{t.a, t.b, t.c, t.d, t.tx, t.ty};
    cairo_transform(cr, &m);
    cairo_translate(cr, -f.width() / 2, -f.height() / 2);
    auto mask = layer.mask();
    bool group = opacity < 1 || mask;
    if (group) cairo_push_group(cr);
    drawLayerBody(layer, cr, f.width(), f.height());
    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        // The mask layer's alpha, in this layer's coordinates, keeps the content.
        if (mask) content = masked(cr, content, [&] { drawLayer(*mask, cr); });
        cairo_set_source(cr, content);
        cairo_paint_with_alpha(cr, opacity);
        cairo_pattern_destroy(content);
    }
    cairo_restore(cr);
}

// A scroll view's indicators over its content: rounded grey bars that read on light and dark alike.
static void drawScrollIndicators(const ScrollView& scroll, cairo_t* cr) {
    const auto frames = scroll.scrollIndicatorFrames();
    for (const auto& bar : {frames.vertical, frames.horizontal}) {
        if (!bar) continue;
        // Half the thinner side gives fully round ends: a bar of 3 × 50 points gets a radius of
        // 1.5.
        const double r = std::min(bar->width(), bar->height()) / 2;
        cairo_new_sub_path(cr);
        cairo_arc(cr, bar->maxX() - r, bar->minY() + r, r, -M_PI / 2, 0);
        cairo_arc(cr, bar->maxX() - r, bar->maxY() - r, r, 0, M_PI / 2);
        cairo_arc(cr, bar->minX() + r, bar->maxY() - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, bar->minX() + r, bar->minY() + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.45, 0.45, 0.47, 0.75);
        cairo_fill(cr);
    }
}

// Places the view as drawLayer places a layer, but by its presentation bounds. A hidden or nearly
// transparent view is skipped with its whole subtree.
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
    // The box is drawn from (0, 0), but content uses bounds coordinates. With a bounds origin of
    // (0, 120), a subview whose top is at 120 lands at the top edge, so scrolled content moves
    // while the box stays.
    cairo_translate(cr, -b.minX(), -b.minY());
    {
        graphics::GraphicsContext ctx(cr);
        // Keeps clips, transforms and colours set by the view's own drawing away from its
        // sublayers and subviews.
        cairo_save(cr);
        view.draw(ctx, b);
        cairo_restore(cr);
    }
    // A vibrancy view keeps only its content's coverage, painted in its vibrant colour.
    std::optional<Color> vibrant;
    if (const auto* effect = dynamic_cast<const VisualEffectView*>(&view))
        vibrant = effect->vibrantContentColor();
    // The group begins after the background and the view's own drawing, so those keep their
    // colours; sublayers and subviews are recoloured.
    if (vibrant) cairo_push_group(cr);
    for (auto& sub : layer.sublayers())
        drawLayer(*sub, cr);
    auto subs = view.subviews();
    for (auto& sub : subs)
        drawView(*sub, cr);
    if (const auto* scroll = dynamic_cast<const ScrollView*>(&view)) drawScrollIndicators(*scroll, cr);
    if (vibrant) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        setColor(cr, *vibrant);
        cairo_mask(cr, content);
        cairo_pattern_destroy(content);
    }
    // Ends the clip and the bounds shift together, so the border again starts at (0, 0) and lies
    // over the content's edge.
    cairo_restore(cr);
    drawBorder(cr, layer, w, h);
    if (group) {
        cairo_pattern_t* content = cairo_pop_group(cr);
        // When both masks are set, the mask view is used and the layer's mask is not.
        if (mask || layerMask) {
            // The mask's alpha: a mask view in this view's bounds coordinates, a mask layer in the layer's.
            content = masked(cr, content, [&] {
                if (mask) {
                    cairo_translate(cr, -b.minX(), -b.minY());
                    drawView(*mask, cr);
                } else {
                    drawLayer(*layerMask, cr);
                }
            });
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
    // Rounds to whole pixels and keeps at least one: 390 points at scale 3 give 1170.
    int pw = std::max(1, static_cast<int>(std::lround(b.width() * scale)));
    int ph = std::max(1, static_cast<int>(std::lround(b.height() * scale)));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, scale, scale);
    // A new surface is clear; the window's background covers it.
    cairo_translate(cr, -window.frame().minX(), -window.frame().minY());
    drawView(window, cr);
    // Drops the window's shift for the menu, which is drawn straight from its layout's frames, so
    // the scale has to be set again.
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
        // Cancels the move that drawView makes to the view's place in its superview. With centre
        // (150, 80) and size 100 × 40 it shifts by (-100, -60), so an untransformed view's corner
        // lands at (0, 0). The view's transform still applies.
        cairo_translate(cr, -(c.x - b.width() / 2), -(c.y - b.height() / 2));
        AffineTransform saved = view.transform();
        drawView(view, cr);
        (void)saved;
        cairo_restore(cr);
    });
}

} // namespace ui
