#pragma once
// A small resource bundle in a temporary folder, filled file by file by a test.
#include <string>
#include <string_view>

#include "platform/foundation/Bundle.hpp"
#include "platform/testing/Testing.hpp"

class TempBundle {
  public:
    void write(std::string_view fileName, std::string_view contents) const;
    void remove(std::string_view fileName) const;
    foundation::Bundle bundle() const;
    // A detail resource with the given countries (every other field filled).
    static std::string detailJSON(const std::string& name, const std::vector<std::string>& countries);

  private:
    varnel_testing::TempDir dir_;
};
