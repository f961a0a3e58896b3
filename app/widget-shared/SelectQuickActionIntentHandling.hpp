/*
 * Defines an interface with one method that must be implemented and four that may be. Each
 * optional method has a default body and an Op naming it, and respondsTo tells a caller which of
 * them a handler answers. The default action is returned directly, while the other answers come
 * back through a completion.
 */
#pragma once
// What the configuration handler answers for the quick-action widget's intent: the action options
// (required, no search), and optionally the default action, confirmation, handling and the older
// option list. Every completion is called exactly once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widget-shared/SelectQuickActionIntent.hpp"
#include "app/widget-shared/SelectQuickActionIntentResponse.hpp"
#include "platform/foundation/OpSet.hpp"
#include "platform/intents/INObjectCollection.hpp"

class SelectQuickActionIntentHandling {
  public:
    using Collection = std::optional<intents::INObjectCollection<INAction>>;
    using CollectionCompletion = std::function<void(Collection, std::optional<std::string> error)>;
    using ListCompletion = std::function<void(std::optional<std::vector<std::shared_ptr<INAction>>>,
                                              std::optional<std::string> error)>;
    using ResponseCompletion = std::function<void(SelectQuickActionIntentResponse)>;

    // Covers just the optional methods; actionOptions is the older list, not the collection, which
    // needs no entry because it is pure virtual.
    enum class Op { defaultAction, confirm, handle, actionOptions };
    virtual ~SelectQuickActionIntentHandling() = default;
    // A handler that overrides an optional method has to override this as well, or it still
    // reports that method as unanswered.
    virtual bool respondsTo(Op) const { return false; }
    // D is the concrete handler; an Op joins the set when D overrides the method paired with it
    // here.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using Self = SelectQuickActionIntentHandling;
        return foundation::OpSet<Op>{}
            .with(Op::defaultAction, FOUNDATION_OVERRIDES(D, Self, defaultActionForSelectQuickAction))
            .with(Op::confirm, FOUNDATION_OVERRIDES(D, Self, confirmSelectQuickAction))
            .with(Op::handle, FOUNDATION_OVERRIDES(D, Self, handleSelectQuickAction))
            .with(Op::actionOptions, FOUNDATION_OVERRIDES(D, Self, provideActionOptionsForSelectQuickAction));
    }

    virtual void provideActionOptionsCollectionForSelectQuickAction(const SelectQuickActionIntent& intent,
                                                                    CollectionCompletion completion) = 0;

    virtual std::shared_ptr<INAction> defaultActionForSelectQuickAction(const SelectQuickActionIntent&) {
        return nullptr;
    }
    // The defaults drop the completion without calling it, so a caller waiting for an answer must
    // ask respondsTo first.
    virtual void confirmSelectQuickAction(const SelectQuickActionIntent&, ResponseCompletion) {}
    virtual void handleSelectQuickAction(const SelectQuickActionIntent&, ResponseCompletion) {}
    virtual void provideActionOptionsForSelectQuickAction(const SelectQuickActionIntent&, ListCompletion) {}
};
