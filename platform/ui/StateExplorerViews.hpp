#pragma once
// What the state explorer asks of views: where a finger reaches them, what names them across
// openings of a state, and typing into the focused field. Main thread.
#include <optional>
#include <string>

#include "platform/ui/Geometry.hpp"

namespace ui {

class ScrollView;
class TextField;
class View;
class Window;

namespace explorer {

bool isShown(const View& v);

// Shown with every ancestor.
bool isShownInWindow(const View& v);

// The part of `v` the window shows, in window coordinates: its frame within every clipping
// ancestor and the window.
std::optional<Rect> visibleRectOf(const View& v);

bool isOrInside(const View* v, const View& ancestor);

// Where a finger reaches `v`: the centre of its visible part, when a touch there lands on it.
std::optional<Point> touchPointOf(Window& window, View& v);

std::string firstTextOf(const View& v);

bool isRow(const View& v);

// What names a target across openings of its state: its identifier, its text, else its kind and
// the first text around it (a row's heart button is that row's).
std::string keyOf(const View& v, bool row);

bool hasRecognizer(const View& v, bool longPress);

ScrollView* listOf(const View& v);

TextField* focusedField(Window& window);

void typeText(Window& window, const std::string& text);

void clearField(Window& window, const TextField& field);

// The first word of at least three letters of a row's text, cut to four letters: a query the
// list answers.
std::optional<std::string> queryFrom(const std::string& text);

} // namespace explorer
} // namespace ui
