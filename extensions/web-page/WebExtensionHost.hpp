#pragma once
// The native-messaging host's loop: every message from the browser gets exactly one reply, in
// order. A message that is not JSON, or that the handler completes without items, gets the empty
// reply {}. A message over the incoming cap gets {"error":"messageTooLarge"}; a reply over the
// browsers' 1 MB limit is refused whole and replaced by {"error":"replyTooLarge"} (the content
// script sends its text in batches well below that, and sends a refused batch again in halves).
#include "extensions/web-page/SafariWebExtensionHandler.hpp"
#include "platform/web-extension/NativeMessagePort.hpp"

class WebExtensionHost {
  public:
    WebExtensionHost(webextension::NativeMessagePort& port, const SafariWebExtensionHandler& handler)
        : port_(port), handler_(handler) {}

    // Until the input ends: 0 at a clean end, 1 when the input broke off inside a message or the
    // browser stopped reading.
    int run();
    // The reply text for one message's text.
    std::string replyTo(std::string_view messageText) const;

  private:
    webextension::NativeMessagePort& port_;
    const SafariWebExtensionHandler& handler_;
};
