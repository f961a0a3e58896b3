// Relays the content script's and the popup's requests to the native host. The page never names
// its own site: the host name and path always come from the browser's record of the sender (a
// tab's frame for the content script, the active tab for our popup), and only the commands the
// host knows pass, with only the fields each one reads. A page's conversion comes as a run of
// batches over a port of its own, and goes to one native host for the whole run.
"use strict";

const HOST = "com.halvenworks.varnel";
const FIELDS = {
  bgFetchWebsiteInfo: ["image", "url", "lang", "desc", "body"],
  changeConvertFromCurrency: ["convertFrom"],
  changeConvertToCurrency: ["convertTo"],
  changeWebRegion: ["selectedLocaleIdentifier"],
  manualConvert: [],
  revertConversion: [],
  changeAutoConvert: ["autoConvert"],
  changeAutoConvertAll: ["autoConvertAll"],
  convertCurrency: ["body", "desc", "lang", "heavyMode", "repeatMode", "arrayData"],
};
// The command a content script's conversion run may send; the settings commands come from our
// popup only.
const CONVERT = "convertCurrency";

function pageOf(url) {
  try {
    const parsed = new URL(url);
    if (parsed.protocol !== "http:" && parsed.protocol !== "https:") return null;
    return { item: parsed.hostname, path: parsed.pathname };
  } catch (e) {
    return null;
  }
}

// The message for the host: the command, the sender's site, and only the fields it reads.
function messageFor(command, page, request) {
  const message = { message: command, item: page.item, path: page.path };
  for (const field of FIELDS[command]) {
    if (field in request) message[field] = request[field];
  }
  return message;
}

function fromOurPopup(sender) {
  return sender.id === chrome.runtime.id && !sender.tab &&
    typeof sender.url === "string" && sender.url.startsWith(chrome.runtime.getURL("popup.html"));
}

async function relay(request, sender) {
  if (sender.id !== chrome.runtime.id || typeof request !== "object" || request === null) return null;
  const command = request.message;
  if (!Object.prototype.hasOwnProperty.call(FIELDS, command)) return null;
  if (sender.tab || !fromOurPopup(sender) || !Number.isInteger(request.tabId)) return null;
  const tab = await chrome.tabs.get(request.tabId);
  const page = pageOf(tab.url);
  if (!page) return null;
  try {
    return await chrome.runtime.sendNativeMessage(HOST, messageFor(command, page, request));
  } catch (e) {
    return null;
  }
}

chrome.runtime.onMessage.addListener((request, sender, sendResponse) => {
  relay(request, sender).then(sendResponse, () => sendResponse(null));
  return true;
});

// A content script's conversion run: its batches in order to one native host, each reply back in
// the same order (the host answers every message once, in order). Either side ending ends both.
chrome.runtime.onConnect.addListener((port) => {
  const sender = port.sender;
  const page = port.name === CONVERT && sender && sender.id === chrome.runtime.id && sender.tab
    ? pageOf(sender.url || sender.tab.url) : null;
  if (!page) {
    port.disconnect();
    return;
  }
  let host;
  try {
    host = chrome.runtime.connectNative(HOST);
  } catch (e) {
    port.disconnect();
    return;
  }
  host.onMessage.addListener((reply) => port.postMessage(reply));
  host.onDisconnect.addListener(() => port.disconnect());
  port.onDisconnect.addListener(() => host.disconnect());
  port.onMessage.addListener((request) => {
    if (typeof request !== "object" || request === null || request.message !== CONVERT) {
      port.disconnect();
      host.disconnect();
      return;
    }
    host.postMessage(messageFor(CONVERT, page, request));
  });
});
