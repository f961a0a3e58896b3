/*
 * Forwards message calls to one banner, which is built when the view loads and placed again on
 * each layout pass.
 */
#include "app/interface-kit/HKViewController.hpp"

void HKViewController::setupMessageView() {
    // The banner belongs to this controller, so a strong capture here could keep the controller
    // alive through its own member.
    std::weak_ptr<HKViewController> weak = self<HKViewController>();
    banner_.setup(*view(), [weak] {
        if (auto self = weak.lock()) self->hideMessage();
    });
}

void HKViewController::showMessage(const std::string& text, std::optional<bool> kind, bool autoHide,
                                   bool showActivity) {
    banner_.show(text, kind, autoHide, showActivity);
}

void HKViewController::hideMessage() {
    banner_.hide();
}

void HKViewController::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Must come before the refresh, which reaches the banner through refreshBlur.
    setupMessageView();
    ::updateDefaultUI(*this);
}

void HKViewController::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    banner_.layout();
}

void HKViewController::updateDefaultUI() {
    defaultUpdateDefaultUI(*this);
    banner_.refreshBlur();
}
