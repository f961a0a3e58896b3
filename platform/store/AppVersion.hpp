#pragma once
// The running build's version string (the bundle's CFBundleVersion), fixed when the program was
// built; none for a build without one.
#include <memory>
#include <optional>
#include <string>

namespace store {

class AppVersion {
  public:
    explicit AppVersion(std::optional<std::string> buildVersion) : buildVersion_(std::move(buildVersion)) {}

    // The build's own version, made on first use; tests install another for a scope with
    // foundation::Shared<AppVersion>::Override.
    static AppVersion& shared();
    static std::shared_ptr<AppVersion> makeShared();

    const std::optional<std::string>& buildVersion() const { return buildVersion_; }

  private:
    std::optional<std::string> buildVersion_;
};

} // namespace store
