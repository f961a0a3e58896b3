#pragma once
// The faster routes of drawing give the pixels of the plain route but for rounding (a step or two
// of 8 bits): one shape drawn in place of an offscreen group, a shadow's content through an image
// of its ink, a blended gradient computed straight into the target's pixels. Tests draw the plain
// reference while a `PlainDrawing` is alive and compare.
namespace declarative {

// Whether this thread may take the faster routes.
bool drawingShortcutsAllowed();

// While alive, this thread draws the plain way.
class PlainDrawing {
  public:
    PlainDrawing();
    ~PlainDrawing();
    PlainDrawing(const PlainDrawing&) = delete;
    PlainDrawing& operator=(const PlainDrawing&) = delete;

  private:
    bool before_;
};

} // namespace declarative
