#pragma once
// Told which amount the user picked in a DetectedNumbersView.
class DetectedNumbersViewDelegate {
  public:
    virtual ~DetectedNumbersViewDelegate() = default;
    // `index`: the position of the picked amount in the view's tableObjectArray.
    virtual void didSelectDetectedNumber(int index) = 0;
};
