#pragma once
// The view that holds the camera preview layer.
#include "platform/ui/View.hpp"

class PreviewView : public ui::View {
  public:
    using ui::View::View;
};
