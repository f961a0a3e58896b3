// Relays the content script's and the popup's requests to the native host. The page never names
// its own site: the host name and path always come from the browser's record of the sender (a
// tab's frame for the content script, the active tab for our popup), and only the commands the
// host knows pass, with only the fields each one reads.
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
// Commands the page's own script may send; the settings commands come from our popup only.
const FROM_PAGE = new Set(["convertCurrency"]);

function pageOf(url) {
  try {
    const parsed = new URL(url);
    if (parsed.protocol !== "http:" && parsed.protocol !== "https:") return null;
    return { item: parsed.hostname, path: parsed.pathname };
  } catch (e) {
    return null;
  }
}

function fromOurPopup(sender) {
  return sender.id === chrome.runtime.id && !sender.tab &&
    typeof sender.url === "string" && sender.url.startsWith(chrome.runtime.getURL("popup.html"));
}

async function relay(request, sender) {
  if (sender.id !== chrome.runtime.id || typeof request !== "object" || request === null) return null;
  const command = request.message;
  if (!Object.prototype.hasOwnProperty.call(FIELDS, command)) return null;
  let page = null;
  if (sender.tab) {
    if (!FROM_PAGE.has(command)) return null;
    page = pageOf(sender.url || sender.tab.url);
  } else if (fromOurPopup(sender) && Number.isInteger(request.tabId)) {
    const tab = await chrome.tabs.get(request.tabId);
    page = pageOf(tab.url);
  }
  if (!page) return null;
  const message = { message: command, item: page.item, path: page.path };
  for (const field of FIELDS[command]) {
    if (field in request) message[field] = request[field];
  }
  try {
    return await chrome.runtime.sendNativeMessage(HOST, message);
  } catch (e) {
    return null;
  }
}

chrome.runtime.onMessage.addListener((request, sender, sendResponse) => {
  relay(request, sender).then(sendResponse, () => sendResponse(null));
  return true;
});
