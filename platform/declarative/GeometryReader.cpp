/*
 * Puts off building the content until its space is known: measuring only echoes the proposal, and
 * placing calls the content closure with the frame's size, builds the view and lays it out.
 */
#include "platform/declarative/GeometryReader.hpp"

namespace declarative {
namespace {

class GeometryReaderElement : public Element {
  public:
    GeometryReaderElement(std::function<AnyView(const GeometryProxy&)> content, BuildContext context)
        : content_(std::move(content)), context_(std::move(context)) {}
    void place(const Rect& frame) override {
        Element::place(frame);
        // Each placement replaces the previous tree, built under the same child name.
        built_ = content_(GeometryProxy{frame.size}).build(context_.child("content"));
        Size s = built_->size(frame.size);
        built_->place(Rect{0, 0, s.width, s.height});
    }
    void draw(cairo_t* cr) const override {
        // Before the first placement there is no content to draw.
        if (built_) drawChild(cr, *built_);
    }
    void forEachChild(const std::function<void(Element&)>& body) override {
        if (built_) body(*built_);
    }

  protected:
    // An open side falls back to 10: no width and a height of 50 measure 10 by 50.
    Size measure(ProposedSize p) override { return {p.width.value_or(10), p.height.value_or(10)}; }

  private:
    std::function<AnyView(const GeometryProxy&)> content_;
    BuildContext context_;
    std::shared_ptr<Element> built_;
};

} // namespace

GeometryReader::GeometryReader(std::function<AnyView(const GeometryProxy&)> content)
    : AnyView(AnyView::make([content](const BuildContext& context) {
          return std::make_shared<GeometryReaderElement>(content, context);
      })) {}

} // namespace declarative
