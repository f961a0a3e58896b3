#pragma once
// A screen built for the tests and demos of the toolkit: labels in several fonts and weights, a
// button with a tinted template image, rounded, bordered and shadowed views, and a table.
#include <memory>

#include "platform/ui/ViewController.hpp"

namespace ui::demo {

std::shared_ptr<ViewController> makeTestScreen();

} // namespace ui::demo
