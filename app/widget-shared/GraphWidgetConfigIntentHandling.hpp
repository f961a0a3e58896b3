/*
 * Defines the interface through which a handler supplies currencies and outcomes for the
 * rate-graph intent. The two collection methods are pure virtual, so a concrete handler must have
 * them; the rest have defaults that do nothing or return null. Because of those defaults, a caller
 * needs respondsTo() to learn whether an optional operation is really answered before it calls one
 * and waits. A handler can build its answer to that from answeredBy().
 */
#pragma once
// What the configuration handler answers for the rate-graph widget's intent: the currency options
// (required), and optionally the default currencies, confirmation and handling, and the older
// option lists. Every completion is called exactly once.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/widget-shared/GraphWidgetConfigIntent.hpp"
#include "app/widget-shared/GraphWidgetConfigIntentResponse.hpp"
#include "platform/foundation/OpSet.hpp"
#include "platform/intents/INObjectCollection.hpp"

class GraphWidgetConfigIntentHandling {
  public:
    using Collection = std::optional<intents::INObjectCollection<INCurrency>>;
    using CollectionCompletion = std::function<void(Collection, std::optional<std::string> error)>;
    using ListCompletion = std::function<void(std::optional<std::vector<std::shared_ptr<INCurrency>>>,
                                              std::optional<std::string> error)>;
    using ResponseCompletion = std::function<void(GraphWidgetConfigIntentResponse)>;

    // Lists only the optional operations; the required collection methods need no entry. A new
    // optional method needs a value here and a line in answeredBy().
    enum class Op { defaultFromCurrency, defaultToCurrency, confirm, handle, fromOptions, toOptions };
    virtual ~GraphWidgetConfigIntentHandling() = default;
    // Says no to everything by default, so a handler that overrides an optional method must
    // override this as well or its method goes unannounced.
    virtual bool respondsTo(Op) const { return false; }
    // D is the concrete handler type. The set is worked out from the type alone, without an
    // instance, and can be a compile-time constant.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        using Self = GraphWidgetConfigIntentHandling;
        return foundation::OpSet<Op>{}
            .with(Op::defaultFromCurrency,
                  FOUNDATION_OVERRIDES(D, Self, defaultFromCurrencyForGraphWidgetConfig))
            .with(Op::defaultToCurrency, FOUNDATION_OVERRIDES(D, Self, defaultToCurrencyForGraphWidgetConfig))
            .with(Op::confirm, FOUNDATION_OVERRIDES(D, Self, confirmGraphWidgetConfig))
            .with(Op::handle, FOUNDATION_OVERRIDES(D, Self, handleGraphWidgetConfig))
            .with(Op::fromOptions,
                  FOUNDATION_OVERRIDES(D, Self, provideFromCurrencyOptionsForGraphWidgetConfig))
            .with(Op::toOptions, FOUNDATION_OVERRIDES(D, Self, provideToCurrencyOptionsForGraphWidgetConfig));
    }

    // The search term is optional, so a handler must cope with a request that has none. The
    // completion takes an optional collection and an optional error text.
    virtual void
    provideFromCurrencyOptionsCollectionForGraphWidgetConfig(const GraphWidgetConfigIntent& intent,
                                                             std::optional<std::string> searchTerm,
                                                             CollectionCompletion completion) = 0;
    virtual void provideToCurrencyOptionsCollectionForGraphWidgetConfig(const GraphWidgetConfigIntent& intent,
                                                                        std::optional<std::string> searchTerm,
                                                                        CollectionCompletion completion) = 0;

    // Null means that the handler proposes no default currency.
    virtual std::shared_ptr<INCurrency>
    defaultFromCurrencyForGraphWidgetConfig(const GraphWidgetConfigIntent&) {
        return nullptr;
    }
    virtual std::shared_ptr<INCurrency>
    defaultToCurrencyForGraphWidgetConfig(const GraphWidgetConfigIntent&) {
        return nullptr;
    }
    // The default bodies here and below drop their completion without calling it, so a caller must
    // not wait on an operation that respondsTo() denies.
    virtual void confirmGraphWidgetConfig(const GraphWidgetConfigIntent&, ResponseCompletion) {}
    virtual void handleGraphWidgetConfig(const GraphWidgetConfigIntent&, ResponseCompletion) {}
    virtual void provideFromCurrencyOptionsForGraphWidgetConfig(const GraphWidgetConfigIntent&,
                                                                ListCompletion) {}
    virtual void provideToCurrencyOptionsForGraphWidgetConfig(const GraphWidgetConfigIntent&,
                                                              ListCompletion) {}
};
