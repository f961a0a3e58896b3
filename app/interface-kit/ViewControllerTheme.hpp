#pragma once
// The theme refresh every view controller answers. Colours and fonts are never kept in views: a
// screen re-reads them from ThemeManager in updateDefaultUI, and a theme change reaches the whole
// interface by sending that one message down the controller tree.
//
//   class SettingsVC : public HKModalViewContoller {        // HKModalViewContoller is ThemeRefreshing
//       void updateDefaultUI() override {
//           HKModalViewContoller::updateDefaultUI();        // the inherited refresh first
//           ...                                              // then the screen's own colours
//       }
//   };
//
// A controller without an override of its own gets the default body: its view's background in
// the base colour. Send the message with updateDefaultUI(controller), which finds the most
// derived override.
#include "platform/graphics/Color.hpp"
#include "platform/ui/ViewController.hpp"

class ThemeRefreshing {
  public:
    virtual ~ThemeRefreshing() = default;
    virtual void updateDefaultUI() = 0;
};

// Sends the theme refresh: the controller's own updateDefaultUI when it has one, else the default body.
void updateDefaultUI(ui::ViewController& controller);
// The default body: loads the view and gives it the base colour.
void defaultUpdateDefaultUI(ui::ViewController& controller);
// White in the light theme, ThemeManager::darkBaseColor() in the dark one (the effective theme mode).
graphics::Color themeBaseColor();
