#pragma once
// The pages of the kit's gallery: every piece of the kit on a themed screen, for looking at under
// the UI layer's hosts.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/ViewController.hpp"

namespace gallery {

using PageFactory = std::function<std::shared_ptr<ui::ViewController>()>;

// Page name → its root controller: every page.
const std::map<std::string, PageFactory>& pages();
// The pages of the presented pieces (sheet, alert) and the controls.
const std::map<std::string, PageFactory>& presentedPages();

} // namespace gallery
