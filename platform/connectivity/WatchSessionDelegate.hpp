/*
 * Defines the callbacks of a watch session. Three are pure virtual; the others have empty bodies
 * and are announced through respondsTo, which the session asks before it delivers a received
 * context or user info. An implementer that overrides one of those but leaves respondsTo at its
 * default of false is therefore never given the message.
 */
#pragma once
// What a watch session tells its delegate, on the session's own thread (never the main thread).
#include <optional>
#include <string>

#include "platform/foundation/OpSet.hpp"
#include "platform/foundation/PropertyValue.hpp"

namespace connectivity {

enum class ActivationState { notActivated, inactive, activated };

class WatchSessionDelegate {
  public:
    enum class Op { didReceiveApplicationContext, didReceiveUserInfo, didFinishUserInfoTransfer };
    virtual ~WatchSessionDelegate() = default;

    // Comes on the thread that called activate, before that call returns. On failure error holds
    // the reason and state is still notActivated.
    virtual void activationDidComplete(ActivationState state, const std::optional<std::string>& error) = 0;
    virtual void sessionDidBecomeInactive() = 0;
    virtual void sessionDidDeactivate() = 0;

    // Optional; implementers answer respondsTo with answeredBy<Self>().contains(op).
    virtual bool respondsTo(Op) const { return false; }
    // Must be given the implementer's own type as D, because the overrides are looked up in D and
    // not in the object.
    template <class D> static constexpr foundation::OpSet<Op> answeredBy() {
        return foundation::OpSet<Op>{}
            .with(Op::didReceiveApplicationContext,
                  FOUNDATION_OVERRIDES(D, WatchSessionDelegate, didReceiveApplicationContext))
            .with(Op::didReceiveUserInfo, FOUNDATION_OVERRIDES(D, WatchSessionDelegate, didReceiveUserInfo))
            .with(Op::didFinishUserInfoTransfer,
                  FOUNDATION_OVERRIDES(D, WatchSessionDelegate, didFinishUserInfoTransfer));
    }
    // The session passes the body of a message that lives for that one delivery, so copy what is
    // needed later.
    virtual void didReceiveApplicationContext(const foundation::PropertyDictionary&) {}
    virtual void didReceiveUserInfo(const foundation::PropertyDictionary&) {}
    virtual void didFinishUserInfoTransfer(const std::optional<std::string>&) {}
};

} // namespace connectivity
