#pragma once
// How a presented controller is shown, and how it comes on screen.
namespace ui {

enum class ModalPresentationStyle {
    automatic,
    fullScreen,
    pageSheet,
    formSheet,
    currentContext,
    custom,
    overFullScreen,
    overCurrentContext,
    popover,
    none
};
enum class ModalTransitionStyle { coverVertical, flipHorizontal, crossDissolve, partialCurl };

} // namespace ui
