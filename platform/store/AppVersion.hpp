#pragma once
// The running build's version string (the bundle's CFBundleVersion), fixed when the program was
// built; none for a build without one.
#include <memory>
#include <optional>
#include <string>

namespace store {

class AppVersion {
  public:
    explicit AppVersion(std::optional<std::string> buildVersion, std::string shortVersion = "1.0")
        : buildVersion_(std::move(buildVersion)), shortVersion_(std::move(shortVersion)) {}

    // The build's own version, made on first use; tests install another for a scope with
    // foundation::Shared<AppVersion>::Override.
    static AppVersion& shared();
    static std::shared_ptr<AppVersion> makeShared();

    const std::optional<std::string>& buildVersion() const { return buildVersion_; }
    // The marketing version (the bundle's CFBundleShortVersionString).
    const std::string& shortVersion() const { return shortVersion_; }

  private:
    std::optional<std::string> buildVersion_;
    std::string shortVersion_;
};

} // namespace store
