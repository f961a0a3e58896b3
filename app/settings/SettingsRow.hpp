#pragma once
// A row of the settings screens: its title at the leading edge, its control (if any) at the
// trailing edge, 50 points high (below required, so a hidden row folds in its stack). The whole
// row is a button that works its control (SettingsRowButton). Its accessibility identifier is the
// one given, else its title's words run together, each capitalised, then "Row" ("Write a Review" →
// "WriteAReviewRow"; a translated title gives another).
#include <memory>
#include <string>
#include <utility>

#include "app/settings/SettingsRowButton.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/View.hpp"

struct SettingsRow {
    std::shared_ptr<SettingsRowButton> view;
    std::shared_ptr<ui::Label> label;

    // `controlSize` with a width fixes the control's size.
    static SettingsRow make(const std::string& title, const std::shared_ptr<ui::View>& control,
                            ui::Size controlSize = {}, std::string identifier = {});
    // A scroll view filling `container`, holding a vertical stack for the rows (placed by
    // placeContent at every layout).
    static std::pair<std::shared_ptr<ui::ScrollView>, std::shared_ptr<ui::StackView>>
    scrollingStack(ui::View& container);
    // Places the rows' stack in its scroll view by frame (so the scroll offset moves it): the scroll
    // view's width, the stack's fitting height, which also becomes the content size.
    static void placeContent(ui::ScrollView& scroll, ui::View& content);
};
