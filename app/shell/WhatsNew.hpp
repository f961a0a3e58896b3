#pragma once
// The home screen's "What's New" walkthrough, shown once: three pages with their clips; closing
// it marks it shown and hides the status bar again.
#include <memory>

class HomeVC;
class KTWalkThroughView;

namespace whats_new {

// Shows the walkthrough over the home screen; the view, held until it is dismissed.
std::shared_ptr<KTWalkThroughView> show(HomeVC& home);

} // namespace whats_new
