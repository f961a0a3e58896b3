/*
 * Stores functions by folded name in two layers: a table owned by the set and an optional table of
 * built-ins shared by all sets of the same case sensitivity. Lookups fold the name, then search
 * the set's own table before the shared one. Registration writes just to the own table, and an
 * alias for a built-in first copies that registration there, so other sets never see the change.
 */
#include "packages/expression/FunctionSet.hpp"

#include "packages/expression/Graphemes.hpp"
#include "platform/foundation/Fatal.hpp"

// The text is built from name_, since the parameter has been moved from, so name_ must stay
// declared before what_. An example is functionAlreadyExists(sin).
FunctionRegistrationError::FunctionRegistrationError(Case c, std::string name)
    : case_(c), name_(std::move(name)),
      what_(
          std::string(c == Case::functionAlreadyExists ? "functionAlreadyExists(" : "functionDoesNotExist(") +
          name_ + ")") {}

std::string FunctionSet::fold(std::string_view name, bool caseSensitive) {
    if (caseSensitive) return std::string(name);
    // Most names are ASCII; only the others need full Unicode lower-casing.
    std::string out(name);
    for (char& c : out) {
        const auto u = static_cast<unsigned char>(c);
        // Restarts from the untouched name, because out may already be partly lowered.
        if (u >= 0x80) return expression_text::lowercased(name);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

const std::shared_ptr<const FunctionSet::Table>& FunctionSet::standardTable(bool caseSensitive) {
    static const auto build = [](bool sensitive) {
        // This temporary set has no shared table, so registering here checks the built-ins only
        // against each other.
        FunctionSet set(sensitive);
        try {
            for (const Function& function : Function::standardFunctions())
                set.registerFunction(function);
        } catch (const FunctionRegistrationError&) {
            foundation::fatalError("Conflicting name/alias in built-in functions");
        }
        return std::make_shared<const Table>(std::move(set.functionsByName_));
    };
    // The tables are never freed, so raw pointers into them stay valid until the process ends.
    static const auto* const sensitive = new std::shared_ptr<const Table>(build(true));
    static const auto* const insensitive = new std::shared_ptr<const Table>(build(false));
    return caseSensitive ? *sensitive : *insensitive;
}

std::shared_ptr<FunctionSet> FunctionSet::withStandardFunctions(bool caseSensitive) {
    auto set = std::make_shared<FunctionSet>(caseSensitive);
    set->standardFunctions_ = standardTable(caseSensitive);
    return set;
}

const FunctionRegistration* FunctionSet::standardFunction(std::string_view name, bool caseSensitive) {
    const Table& table = *standardTable(caseSensitive);
    bool plain = true; // nothing to fold
    if (!caseSensitive)
        for (char c : name)
            plain = plain && static_cast<unsigned char>(c) < 0x80 && !(c >= 'A' && c <= 'Z');
    // A name that folds to itself is looked up as a view, without building a string.
    const auto it = plain ? table.find(name) : table.find(fold(name, caseSensitive));
    return it == table.end() ? nullptr : it->second.get();
}

const std::shared_ptr<FunctionRegistration>* FunctionSet::find(std::string_view foldedName) const {
    if (const auto it = functionsByName_.find(foldedName); it != functionsByName_.end()) return &it->second;
    if (standardFunctions_) {
        if (const auto it = standardFunctions_->find(foldedName); it != standardFunctions_->end())
            return &it->second;
    }
    return nullptr;
}

void FunctionSet::registerFunction(const Function& function) {
    auto registration = std::make_shared<FunctionRegistration>();
    for (const std::string& name : function.names())
        registration->names.insert(folded(name));
    registration->function = function.kind();
    // All names are checked before the first insertion, so a clash on a later name leaves the set
    // unchanged.
    for (const std::string& name : registration->names) {
        if (find(name) != nullptr) throw FunctionRegistrationError::functionAlreadyExists(name);
    }
    for (const std::string& name : registration->names)
        functionsByName_.emplace(name, registration);
}

void FunctionSet::registerAlias(const std::string& alias, const std::string& functionName) {
    const std::string foldedAlias = folded(alias);
    if (find(foldedAlias) != nullptr) throw FunctionRegistrationError::functionAlreadyExists(alias);
    const std::shared_ptr<FunctionRegistration>* found = find(folded(functionName));
    if (found == nullptr) throw FunctionRegistrationError::functionDoesNotExist(functionName);
    std::shared_ptr<FunctionRegistration> registration = *found;
    // A registration in the own table is stored there under all its names, so testing one name is
    // enough.
    if (functionsByName_.count(*registration->names.begin()) == 0) {
        // A shared built-in: this set takes its own copy, under all its names.
        registration = std::make_shared<FunctionRegistration>(*registration);
        for (const std::string& name : registration->names)
            functionsByName_[name] = registration;
    }
    // Must follow the copy above; otherwise the alias would be added to the registration other
    // sets share.
    registration->names.insert(foldedAlias);
    functionsByName_.emplace(foldedAlias, registration);
}

const Function::Kind* FunctionSet::evaluator(std::string_view name) const {
    const std::shared_ptr<FunctionRegistration>* found = find(folded(name));
    return found == nullptr ? nullptr : &(*found)->function;
}

// The caller shares ownership, so the result may outlive the set, unlike the pointer from
// evaluator.
std::shared_ptr<const FunctionRegistration> FunctionSet::registration(std::string_view name) const {
    const std::shared_ptr<FunctionRegistration>* found = find(folded(name));
    return found == nullptr ? nullptr : *found;
}
