#pragma once
// An intent: a named set of parameters kept in the intent's parameter storage, keyed by name. A
// parameter holds an object, an integer (enumerations) or nothing; subclasses give typed access.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>

namespace intents {

class INObject;

class INIntent {
  public:
    using Value = std::variant<std::monostate, std::int64_t, std::shared_ptr<INObject>>;

    virtual ~INIntent() = default;
    // The name the class is registered and archived under.
    virtual std::string className() const { return "INIntent"; }

    // An absent parameter reads as nothing.
    const Value& parameter(const std::string& name) const;
    void setParameter(const std::string& name, Value value);
    const std::map<std::string, Value>& parameters() const { return parameters_; }

    // Typed reads: the object when it is one of T, the integer (0 when absent).
    template <class T> std::shared_ptr<T> object(const std::string& name) const {
        if (auto p = std::get_if<std::shared_ptr<INObject>>(&parameter(name)))
            return std::dynamic_pointer_cast<T>(*p);
        return nullptr;
    }
    std::int64_t integer(const std::string& name) const;

  private:
    std::map<std::string, Value> parameters_;
};

} // namespace intents
