#pragma once
// The focus filter read from its settings file (FocusFilterFile: format, location and what
// throws), the one the widget programs read too.
#include <filesystem>

#include "app/shell/FocusFilterProvider.hpp"
#include "app/widget-shared/FocusFilterFile.hpp"

class FileFocusFilterProvider : public FocusFilterProvider {
  public:
    explicit FileFocusFilterProvider(std::filesystem::path file = defaultFile()) : file_(std::move(file)) {}
    VarnelFocusFilter current() override { return file_.read(); }
    const std::filesystem::path& file() const { return file_.file(); }

    static std::filesystem::path defaultFile() { return FocusFilterFile::defaultPath(); }

  private:
    FocusFilterFile file_;
};
