// The popup: the site's settings as the host reports them, changed one command at a time.
"use strict";

let tabId = null;

function send(message) {
  return chrome.runtime.sendMessage(Object.assign({ tabId }, message));
}

function fill(select, options, selected) {
  select.replaceChildren();
  for (const [value, label] of options) {
    const option = document.createElement("option");
    option.value = value;
    option.textContent = label;
    option.selected = value === selected;
    select.append(option);
  }
}

function text(id, value) {
  if (typeof value === "string") document.getElementById(id).textContent = value;
}

async function load() {
  const [tab] = await chrome.tabs.query({ active: true, currentWindow: true });
  if (!tab) return;
  tabId = tab.id;
  // What the page says of itself: its language, description and conversion marker.
  const page = await chrome.tabs.sendMessage(tabId, { varnel: "page" }).catch(() => null);
  const info = await send(Object.assign({ message: "bgFetchWebsiteInfo" }, page || {}));
  if (!info || info.extensionMessage !== "bgFetchWebsiteInfo") {
    text("status", "Varnel is not available on this page.");
    document.body.classList.add("unavailable");
    return;
  }
  text("site", info.websitename);
  text("regionLabel", info.region_locale);
  text("fromLabel", info.convert_from_locale);
  text("toLabel", info.convert_to_locale);
  text("autoLabel", info.auto_current_locale);
  text("autoAllLabel", info.auto_all_locale);
  text("convert", info.convert_locale);
  text("revert", info.revert_locale);
  if (info.isAlreadyConverted) text("status", info.already_locale);
  const regions = (info.recentRegions || []).concat(info.allRegion || []);
  const seen = new Set();
  fill(document.getElementById("region"),
       regions.filter((r) => Array.isArray(r) && !seen.has(r[3]) && seen.add(r[3]))
              .map((r) => [r[3], r[2] ? `${r[1]} (${r[2]})` : r[1]]),
       info.selectedLocaleIdentifier);
  const codes = (info.favCurrency || []).concat(info.allCurrency || []);
  const unique = [...new Set(codes)];
  fill(document.getElementById("from"), unique.map((c) => [c, c === "--" ? info.unspecified_locale : c]), info.convertFrom);
  fill(document.getElementById("to"), unique.filter((c) => c !== "--").map((c) => [c, c]), info.convertTo);
  document.getElementById("auto").checked = info.autoConvert === true;
  document.getElementById("autoAll").checked = info.autoConvertAllurl === true;
}

document.getElementById("region").addEventListener("change", (e) =>
  send({ message: "changeWebRegion", selectedLocaleIdentifier: e.target.value }).then(load));
document.getElementById("from").addEventListener("change", (e) =>
  send({ message: "changeConvertFromCurrency", convertFrom: e.target.value }).then(load));
document.getElementById("to").addEventListener("change", (e) =>
  send({ message: "changeConvertToCurrency", convertTo: e.target.value }));
document.getElementById("auto").addEventListener("change", (e) =>
  send({ message: "changeAutoConvert", autoConvert: e.target.checked }));
document.getElementById("autoAll").addEventListener("change", (e) =>
  send({ message: "changeAutoConvertAll", autoConvertAll: e.target.checked }));
document.getElementById("convert").addEventListener("click", async () => {
  await send({ message: "manualConvert" });
  chrome.tabs.sendMessage(tabId, { varnel: "convert" });
});
document.getElementById("revert").addEventListener("click", async () => {
  await send({ message: "revertConversion" });
  chrome.tabs.sendMessage(tabId, { varnel: "revert" });
});

load();
