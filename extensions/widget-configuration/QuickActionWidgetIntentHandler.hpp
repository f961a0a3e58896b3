#pragma once
// The quick-action widget's configuration answers: every widget action but the currency pair,
// then one option per currency pair saved among the app's quick actions ("cc_FROM_TO").
#include <string>

#include "app/widget-shared/SelectQuickActionIntentHandling.hpp"

class QuickActionWidgetIntentHandler : public SelectQuickActionIntentHandling {
  public:
    bool respondsTo(Op op) const override {
        return answeredBy<QuickActionWidgetIntentHandler>().contains(op);
    }

    void provideActionOptionsCollectionForSelectQuickAction(const SelectQuickActionIntent& intent,
                                                            CollectionCompletion completion) override;

    static intents::INObjectCollection<INAction> actionOptions();
};
