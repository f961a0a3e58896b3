#pragma once
// Interface files: builder functions registered under a name that create an owner's views, fill its
// outlets and add their constraints (the platform's nib loading, without a layout-file format).
// A builder is registered for one owner type; loading with an owner of another type finds nothing.
//
//   ui::InterfaceFile::add<TopBar>("TopBar", [](TopBar& owner) {
//       auto root = ui::make<ui::View>();
//       ...                                   // subviews, outlets of `owner`, constraints
//       return root;
//   });
//   auto root = ui::InterfaceFile::load("TopBar", *this);
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/ui/Responder.hpp"

namespace ui {

class View;

class InterfaceFile {
  public:
    using Builder = std::function<std::shared_ptr<View>(Responder& owner)>;

    // Registers (or replaces) the file `name` for owners of type Owner.
    template <class Owner>
    static void add(std::string name, std::function<std::shared_ptr<View>(Owner&)> build) {
        add(std::move(name), Builder([build = std::move(build)](Responder& owner) -> std::shared_ptr<View> {
                auto* typed = dynamic_cast<Owner*>(&owner);
                return typed ? build(*typed) : nullptr;
            }));
    }
    static void add(std::string name, Builder build);
    static bool contains(std::string_view name);
    // The root view the file's builder made for `owner`; nullptr when no file has the name or the
    // owner is not of the builder's type.
    static std::shared_ptr<View> load(std::string_view name, Responder& owner);
};

} // namespace ui
