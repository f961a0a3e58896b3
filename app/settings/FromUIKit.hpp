#pragma once
// What the settings screen hands its app-icon view: whether its interface is dark, and whether
// the icon fires once when it is first shown.
#include "platform/declarative/ObservableObject.hpp"

class FromUIKit : public declarative::ObservableObject {
  public:
    bool isDarkInterface() const { return isDarkInterface_; }
    void setIsDarkInterface(bool v) {
        objectWillChange();
        isDarkInterface_ = v;
    }
    bool canonOnAppear() const { return canonOnAppear_; }
    void setCanonOnAppear(bool v) {
        objectWillChange();
        canonOnAppear_ = v;
    }

  private:
    bool isDarkInterface_ = false;
    bool canonOnAppear_ = false;
};
