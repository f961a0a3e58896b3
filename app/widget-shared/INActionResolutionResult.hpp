/*
 * Wraps the general object resolutions so that callers pass quick actions and get this class back.
 * Each factory forwards to the matching untyped factory of the base class and converts the result
 * with as().
 */
#pragma once
// The resolution of a quick-action parameter; only the typed forms are offered.
#include <memory>
#include <vector>

#include "app/widget-shared/INAction.hpp"
#include "platform/intents/INObjectResolutionResult.hpp"

class INActionResolutionResult : public intents::INObjectResolutionResult {
  public:
    using INObjectResolutionResult::INObjectResolutionResult;

    static std::shared_ptr<INActionResolutionResult>
    successWithResolvedINAction(std::shared_ptr<INAction> action) {
        return as<INActionResolutionResult>(successWithResolvedObject(std::move(action)));
    }
    // A vector of INAction pointers does not convert to a vector of base-class pointers, so
    // objectsOf() makes the list the base factory takes. A single action needs no such step, since
    // its pointer converts by itself.
    static std::shared_ptr<INActionResolutionResult>
    disambiguationWithINActionsToDisambiguate(const std::vector<std::shared_ptr<INAction>>& actions) {
        return as<INActionResolutionResult>(disambiguationWithObjectsToDisambiguate(objectsOf(actions)));
    }
    // The action may be absent.
    static std::shared_ptr<INActionResolutionResult>
    confirmationRequiredWithINActionToConfirm(std::shared_ptr<INAction> action) {
        return as<INActionResolutionResult>(confirmationRequiredWithObjectToConfirm(std::move(action)));
    }
};
