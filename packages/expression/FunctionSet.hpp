#pragma once
// The functions an evaluator knows, by name and alias; grows only.
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

#include "packages/expression/Function.hpp"
#include "packages/expression/StringHash.hpp"

class FunctionRegistrationError : public std::exception {
  public:
    enum class Case { functionAlreadyExists = 0, functionDoesNotExist = 1 };

    static FunctionRegistrationError functionAlreadyExists(std::string name) {
        return FunctionRegistrationError(Case::functionAlreadyExists, std::move(name));
    }
    static FunctionRegistrationError functionDoesNotExist(std::string name) {
        return FunctionRegistrationError(Case::functionDoesNotExist, std::move(name));
    }

    Case errorCase() const { return case_; }
    const std::string& name() const { return name_; }
    bool operator==(const FunctionRegistrationError& other) const {
        return case_ == other.case_ && name_ == other.name_;
    }
    const char* what() const noexcept override { return what_.c_str(); }

  private:
    FunctionRegistrationError(Case c, std::string name);
    Case case_;
    std::string name_;
    std::string what_;
};

class FunctionRegistration {
  public:
    std::set<std::string> names;
    Function::Kind function;
};

class FunctionSet {
  public:
    // An empty set.
    explicit FunctionSet(bool caseSensitive) : caseSensitive_(caseSensitive) {}
    // A new set holding every built-in function. The built-in registrations are made once per
    // process and shared (copied on write), so a new evaluator costs next to nothing.
    static std::shared_ptr<FunctionSet> withStandardFunctions(bool caseSensitive);
    // The built-in function that a set of the given case sensitivity finds under `name`, null when none.
    static const FunctionRegistration* standardFunction(std::string_view name, bool caseSensitive);

    bool caseSensitive() const { return caseSensitive_; }
    bool hasStandardFunctions() const { return standardFunctions_ != nullptr; }

    // Throws FunctionRegistrationError; a failure changes nothing.
    void registerFunction(const Function& function);
    void registerAlias(const std::string& alias, const std::string& functionName);

    // Both fold the name first (lower-case unless case-sensitive).
    const Function::Kind* evaluator(std::string_view name) const;
    std::shared_ptr<const FunctionRegistration> registration(std::string_view name) const;

    // The name as this set stores it.
    std::string folded(std::string_view name) const { return fold(name, caseSensitive_); }

  private:
    using Table =
        std::unordered_map<std::string, std::shared_ptr<FunctionRegistration>, StringHash, std::equal_to<>>;
    static std::string fold(std::string_view name, bool caseSensitive);
    static const std::shared_ptr<const Table>& standardTable(bool caseSensitive);
    const std::shared_ptr<FunctionRegistration>* find(std::string_view foldedName) const;

    // This set's own registrations, looked up before the shared built-in ones.
    Table functionsByName_;
    std::shared_ptr<const Table> standardFunctions_;
    bool caseSensitive_;
};
