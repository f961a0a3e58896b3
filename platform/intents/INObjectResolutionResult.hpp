#pragma once
// The resolution of an object parameter: the object resolved, the objects to choose among, or the
// object to confirm (possibly none). Callers make one only through a subclass's typed forms, which
// hand on what the untyped forms here make.
#include <memory>
#include <utility>
#include <vector>

#include "platform/intents/INIntentResolutionResult.hpp"
#include "platform/intents/INObject.hpp"

namespace intents {

class INObjectResolutionResult : public INIntentResolutionResult {
  public:
    INObjectResolutionResult(Outcome outcome, std::vector<std::shared_ptr<INObject>> objects)
        : INIntentResolutionResult(outcome), objects_(std::move(objects)) {}

    // One object for success, the candidates for disambiguation, none or one to confirm.
    const std::vector<std::shared_ptr<INObject>>& objects() const { return objects_; }

  protected:
    static std::shared_ptr<INObjectResolutionResult>
    successWithResolvedObject(std::shared_ptr<INObject> object) {
        return std::make_shared<INObjectResolutionResult>(
            Outcome::success, std::vector<std::shared_ptr<INObject>>{std::move(object)});
    }
    static std::shared_ptr<INObjectResolutionResult>
    disambiguationWithObjectsToDisambiguate(std::vector<std::shared_ptr<INObject>> objects) {
        return std::make_shared<INObjectResolutionResult>(Outcome::disambiguation, std::move(objects));
    }
    static std::shared_ptr<INObjectResolutionResult>
    confirmationRequiredWithObjectToConfirm(std::shared_ptr<INObject> object) {
        std::vector<std::shared_ptr<INObject>> objects;
        if (object) objects.push_back(std::move(object));
        return std::make_shared<INObjectResolutionResult>(Outcome::confirmationRequired, std::move(objects));
    }
    // What a form of this class made, as a result of the subclass R.
    template <class R> static std::shared_ptr<R> as(const std::shared_ptr<INObjectResolutionResult>& made) {
        return std::make_shared<R>(made->outcome(), made->objects());
    }
    // A typed list as objects.
    template <class T>
    static std::vector<std::shared_ptr<INObject>> objectsOf(const std::vector<std::shared_ptr<T>>& typed) {
        return {typed.begin(), typed.end()};
    }

  private:
    std::vector<std::shared_ptr<INObject>> objects_;
};

} // namespace intents
