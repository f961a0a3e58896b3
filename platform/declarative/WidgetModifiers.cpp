// Modifiers of the widget environment and of text and visibility: environment changes, hiding,
// masks, ideal sizes and aspect ratios, widget links, container backgrounds and accent marking.
#include <cairo.h>

#include <cmath>

#include "platform/declarative/AnyView.hpp"

namespace declarative {
namespace {

// Overrides only the drawing, so measuring and placing stay as WrapperElement does them for the
// content. The content is still built and laid out, and just leaves no ink.
class HiddenElement : public WrapperElement {
  public:
    using WrapperElement::WrapperElement;
    void draw(cairo_t*) const override {}
};

// Lets the content take its ideal length on the chosen axes. Those axes are proposed as
// unspecified, both when measuring and when placing, while the other axis passes the parent's
// proposal through.
class FixedSizeElement : public WrapperElement {
  public:
    FixedSizeElement(std::shared_ptr<Element> child, bool h, bool v)
        : WrapperElement(std::move(child)), h_(h), v_(v) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        // The child is sized again from the same altered proposal as in measure, not from the
        // frame, so a tighter frame does not squeeze it. With h_ set, a child whose ideal width is
        // 120 stays 120 wide in a frame of 50 and runs past its trailing edge, since it is placed
        // at the origin.
        child().place(Rect{{}, child().size(inner(frame.size))});
    }

  protected:
    Size measure(ProposedSize p) override { return child().size(inner(p)); }

  private:
    ProposedSize inner(ProposedSize p) const {
        if (h_) p.width.reset();
        if (v_) p.height.reset();
        return p;
    }
    bool h_, v_;
};

// Reports a box of a given ratio (width over height) fitted to or filling the proposal, and
// centres the child in whatever frame it then gets.
class AspectRatioElement : public WrapperElement {
  public:
    AspectRatioElement(std::shared_ptr<Element> child, std::optional<double> ratio, ContentMode mode)
        : WrapperElement(std::move(child)), ratio_(ratio), mode_(mode) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        Size c = child().size(frame.size);
        child().place(Rect{Alignment::center().place(c, Rect{{}, frame.size}), c});
    }

  protected:
    Size measure(ProposedSize p) override {
        // A missing, zero, negative or NaN ratio fails the test below, and the content's own ideal
        // ratio is used instead. Content with no ideal height counts as square.
        double r = ratio_.value_or(0);
        if (!(r > 0)) {
            Size ideal = child().size(ProposedSize{});
            r = ideal.height > 0 ? ideal.width / ideal.height : 1;
        }
        // With no proposal at all the child's own answer is returned, measured at its ideal width
        // and the height the ratio gives for it. The later branches return the computed box
        // instead.
        if (!p.width && !p.height) {
            Size ideal = child().size(ProposedSize{});
            return child().size(Size{ideal.width, ideal.width / r});
        }
        // An absent axis is treated like an infinite one: it sets no bound, so the other axis
        // alone decides the box, or the ideal width if neither is finite.
        double w = p.width.value_or(INFINITY), h = p.height.value_or(INFINITY);
        Size box;
        if (!std::isfinite(w) && !std::isfinite(h)) {
            Size ideal = child().size(ProposedSize{});
            box = {ideal.width, ideal.width / r};
        } else if (!std::isfinite(w) || !std::isfinite(h)) {
            box = std::isfinite(w) ? Size{w, w / r} : Size{h * r, h};
        } else {
            // Fit takes the axis that runs out first and fill takes the other. For a ratio of 2 in
            // 100 by 100, w / h is 1 and below r, so fit keeps the width and gives 100 by 50,
            // while fill keeps the height and gives 200 by 100.
            bool widthBound = (w / h < r) == (mode_ == ContentMode::fit);
            box = widthBound ? Size{w, w / r} : Size{h * r, h};
        }
        child().size(box);
        // The box is the answer even where the child would take another size in it. The difference
        // is evened out in place, which centres the child.
        return box;
    }

  private:
    std::optional<double> ratio_;
    ContentMode mode_;
};

// Content drawn through the alpha of a second view laid out in its bounds.
class MaskElement : public WrapperElement {
  public:
    MaskElement(std::shared_ptr<Element> child, std::shared_ptr<Element> mask, Alignment a)
        : WrapperElement(std::move(child)), mask_(std::move(mask)), alignment_(a) {}
    void place(const Rect& frame) override {
        WrapperElement::place(frame);
        // The mask is proposed the content's frame but may take another size, and the alignment
        // then places it. Content that lies outside the mask's ink is not shown.
        Size s = mask_->size(frame.size);
        mask_->place(Rect{alignment_.place(s, Rect{{}, frame.size}), s});
    }
    void draw(cairo_t* cr) const override {
        cairo_save(cr);
        // Content and mask each go into a group of their own, so the mask's alpha applies once to
        // the finished content and not to each of its parts. Every push needs its pop before the
        // next group begins, or the second would nest in the first.
        cairo_push_group(cr);
        drawChild(cr, child());
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_push_group(cr);
        drawChild(cr, *mask_);
        cairo_pattern_t* mask = cairo_pop_group(cr);
        cairo_set_source(cr, content);
        // Only the alpha of the mask counts here. Its colours have no effect.
        cairo_mask(cr, mask);
        // Popping a group hands over a reference that must be released. The context keeps its own
        // reference to the content as its source, so both can be dropped before the restore.
        cairo_pattern_destroy(mask);
        cairo_pattern_destroy(content);
        cairo_restore(cr);
    }

  private:
    std::shared_ptr<Element> mask_;
    Alignment alignment_;
};

// Carries a link along with the content and changes neither layout nor drawing. The pointer handed
// out is to the element's own string, so it must not outlive the element.
class URLElement : public WrapperElement {
  public:
    URLElement(std::shared_ptr<Element> child, std::string url)
        : WrapperElement(std::move(child)), url_(std::move(url)) {}
    const std::string* widgetURL() const override { return &url_; }

  private:
    std::string url_;
};

// In the accented mode: the content's coverage painted in the accent colour.
class AccentElement : public WrapperElement {
  public:
    AccentElement(std::shared_ptr<Element> child, graphics::Color accent)
        : WrapperElement(std::move(child)), accent_(accent) {}
    void draw(cairo_t* cr) const override {
        cairo_save(cr);
        cairo_push_group(cr);
        drawChild(cr, child());
        cairo_pattern_t* content = cairo_pop_group(cr);
        cairo_set_source_rgba(cr, accent_.red, accent_.green, accent_.blue, accent_.alpha);
        // The drawn content serves as the mask, so its colours are dropped and its alpha scales
        // the accent: content at alpha 0.5 under an opaque accent comes out as the accent at 0.5.
        cairo_mask(cr, content);
        cairo_pattern_destroy(content);
        cairo_restore(cr);
    }

  private:
    graphics::Color accent_;
};

} // namespace

// Runs the change at each build, before the content is built. With nested changes to one field the
// one nearest the content therefore runs last and wins: lineLimit(1).lineLimit(2) builds the
// content with 1.
AnyView AnyView::transformEnvironment(std::function<void(Environment&)> change) const {
    // The closure may run long after this call, so it holds a copy of the view and not the this
    // pointer. The other modifiers below do the same.
    AnyView content = *this;
    return make([content, change](const BuildContext& context) {
        BuildContext inner = context.modified("env");
        change(inner.environment);
        return content.build(inner);
    });
}

AnyView AnyView::lineLimit(std::optional<int> lines) const {
    return transformEnvironment([lines](Environment& e) { e.lineLimit = lines; });
}

AnyView AnyView::minimumScaleFactor(double factor) const {
    return transformEnvironment([factor](Environment& e) { e.minimumScaleFactor = factor; });
}

// Replaces the whole set and does not add to it: a view redacted for privacy inside one redacted
// as a placeholder has privacy alone. Passing none shows that part plainly again.
AnyView AnyView::redacted(RedactionReasons reasons) const {
    return transformEnvironment([reasons](Environment& e) { e.redactionReasons = reasons; });
}

AnyView AnyView::hidden() const {
    AnyView content = *this;
    return make([content](const BuildContext& context) {
        return std::make_shared<HiddenElement>(content.build(context.modified("hidden")));
    });
}

AnyView AnyView::fixedSize(bool horizontal, bool vertical) const {
    AnyView content = *this;
    return make([content, horizontal, vertical](const BuildContext& context) {
        return std::make_shared<FixedSizeElement>(content.build(context.modified("fixed")), horizontal,
                                                  vertical);
    });
}

AnyView AnyView::aspectRatio(std::optional<double> ratio, ContentMode mode) const {
    AnyView content = *this;
    return make([content, ratio, mode](const BuildContext& context) {
        return std::make_shared<AspectRatioElement>(content.build(context.modified("aspect")), ratio, mode);
    });
}

AnyView AnyView::mask(AnyView maskView, Alignment alignment) const {
    AnyView content = *this;
    return make([content, maskView, alignment](const BuildContext& context) {
        return std::make_shared<MaskElement>(content.build(context.modified("masked")),
                                             maskView.build(context.modified("mask")), alignment);
    });
}

AnyView AnyView::widgetURL(std::string url) const {
    AnyView content = *this;
    return make([content, url](const BuildContext& context) {
        return std::make_shared<URLElement>(content.build(context.modified("url")), url);
    });
}

// The choice is made at build time from the environment. When the host shows no container
// background, backgroundView is not even built and the content stands alone.
AnyView AnyView::containerBackground(AnyView backgroundView) const {
    AnyView content = *this;
    return make([content, backgroundView](const BuildContext& context) {
        if (!context.environment.showsWidgetContainerBackground) return content.build(context.modified("cb"));
        return content.background(backgroundView).build(context.modified("cb"));
    });
}

AnyView AnyView::widgetAccentable(bool accentable) const {
    AnyView content = *this;
    return make([content, accentable](const BuildContext& context) {
        auto inner = content.build(context.modified("accent"));
        // Outside the accented mode, or when accentable is false, the content is returned
        // unwrapped and keeps its own colours.
        if (!accentable || context.environment.widgetRenderingMode != WidgetRenderingMode::accented)
            return inner;
        // The cast gives both returns the same type, which a lambda without a declared return type
        // requires.
        return std::static_pointer_cast<Element>(
            std::make_shared<AccentElement>(inner, context.environment.widgetAccentColor));
    });
}

} // namespace declarative
