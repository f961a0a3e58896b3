// Collects the page's text nodes, asks Varnel to convert their prices and writes the converted
// text back as plain text (textContent), so nothing from the reply can become markup. Keeps the
// original texts to put them back on "revert". A converted page carries the conversion marker, a
// comment "<!--Varnel: Converted To CODE -->" at the start of its body, as converted markup does;
// the popup asks for it (with the page's language and description) to tell the host about the page.
//
// The browser refuses a native host's reply over 1 MB, so the nodes go in batches whose texts
// stay far below that (converted prices can be longer than the prices sent); a batch whose reply
// was still too large is sent again in halves. Small batches also keep each request well within
// the time the host gives one request's price search (0.8 s for all its texts; texts it has no
// time left for stay as they are), also on a slow or busy machine. A run's batches go over one
// port, to one native host. Any page size converts.
"use strict";

(() => {
  const SKIPPED = new Set(["SCRIPT", "STYLE", "NOSCRIPT", "TEXTAREA", "INPUT", "SELECT", "OPTION", "CODE", "PRE"]);
  const BATCH_BYTES = 16 * 1024;
  const encoder = new TextEncoder();
  const MARKER = "Varnel: Converted To ";
  let originals = null;
  let marker = null; // the one this script wrote
  let runs = 0; // a revert or a new conversion ends the running one between its batches

  function textNodes() {
    const nodes = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode(node) {
        const parent = node.parentElement;
        if (!parent || SKIPPED.has(parent.tagName) || parent.isContentEditable) return NodeFilter.FILTER_REJECT;
        return node.textContent.trim() === "" ? NodeFilter.FILTER_SKIP : NodeFilter.FILTER_ACCEPT;
      },
    });
    while (walker.nextNode()) nodes.push(walker.currentNode);
    return nodes;
  }

  function description() {
    const meta = document.querySelector('meta[name="description"]');
    return meta && typeof meta.content === "string" ? meta.content.slice(0, 4096) : "";
  }

  // Consecutive ranges [start, end) of the texts, each about BATCH_BYTES as the host reads them.
  function batches(texts) {
    const ranges = [];
    let start = 0, bytes = 0;
    texts.forEach((text, i) => {
      const size = encoder.encode(JSON.stringify(text)).length + 1;
      if (i > start && bytes + size > BATCH_BYTES) {
        ranges.push([start, i]);
        start = i;
        bytes = 0;
      }
      bytes += size;
    });
    if (start < texts.length || texts.length === 0) ranges.push([start, texts.length]);
    return ranges;
  }

  // A port to the host for one run: ask() answers each message's reply in order, or null once
  // the port has closed.
  function openRun() {
    const port = chrome.runtime.connect({ name: "convertCurrency" });
    const waiting = [];
    let open = true;
    port.onMessage.addListener((reply) => {
      const resolve = waiting.shift();
      if (resolve) resolve(reply);
    });
    port.onDisconnect.addListener(() => {
      open = false;
      while (waiting.length) waiting.shift()(null);
    });
    return {
      ask(message) {
        return new Promise((resolve) => {
          if (!open) return resolve(null);
          waiting.push(resolve);
          port.postMessage(message);
        });
      },
      close() {
        open = false;
        port.disconnect();
      },
    };
  }

  // The converted texts of one batch: an array, null when the page is not to be converted, or
  // "tooLarge" when the host's reply would not pass.
  async function convertBatch(texts, state) {
    const reply = await state.port.ask(Object.assign({ repeatMode: state.repeatMode, arrayData: texts }, state.base));
    if (reply && reply.error === "replyTooLarge") return "tooLarge";
    if (!reply || !Array.isArray(reply.convertedArrayData) || reply.convertedArrayData.length !== texts.length) return null;
    return { texts: reply.convertedArrayData, toCurrencyCode: reply.toCurrencyCode };
  }

  // Converts texts[start, end), halving a batch whose reply was too large; false when the host
  // would not convert the page.
  async function convertRange(nodes, texts, start, end, state) {
    const result = await convertBatch(texts.slice(start, end), state);
    if (state.run !== runs) return false;
    if (result === "tooLarge") {
      if (end - start < 2) return true; // one text whose conversion cannot pass: it stays as it is
      const middle = start + Math.floor((end - start) / 2);
      return (await convertRange(nodes, texts, start, middle, state)) && convertRange(nodes, texts, middle, end, state);
    }
    if (!result) return state.converted; // a later batch that fails keeps its texts; the first stops
    // Once the host converted a batch, the rest of this run is the same conversion.
    state.converted = true;
    state.repeatMode = true;
    state.toCurrencyCode = result.toCurrencyCode;
    if (!originals) originals = new Map();
    result.texts.forEach((text, i) => {
      const node = nodes[start + i];
      if (typeof text !== "string" || text === texts[start + i]) return;
      if (!originals.has(node)) originals.set(node, texts[start + i]);
      node.textContent = text;
    });
    return true;
  }

  async function convert(repeatMode) {
    if (!document.body) return;
    const nodes = textNodes();
    const texts = nodes.map((n) => n.textContent);
    const state = {
      run: ++runs,
      repeatMode: repeatMode,
      converted: false,
      toCurrencyCode: "",
      base: { message: "convertCurrency", body: "", desc: description(), lang: document.documentElement.lang || "", heavyMode: false },
    };
    state.port = openRun();
    try {
      for (const [start, end] of batches(texts)) {
        if (!(await convertRange(nodes, texts, start, end, state))) return;
      }
    } finally {
      state.port.close();
    }
    if (state.converted) {
      const code = String(state.toCurrencyCode || "");
      marker = document.createComment(MARKER + code + " ");
      document.body.prepend(marker);
      document.documentElement.dataset.varnelConverted = code;
    }
  }

  // The page's first conversion marker as markup (a marker is short: a longer comment is cut), or "".
  function firstMarker() {
    const walker = document.createTreeWalker(document, NodeFilter.SHOW_COMMENT);
    while (walker.nextNode()) {
      const data = walker.currentNode.data;
      if (data.startsWith(MARKER)) return "<!--" + data.slice(0, 64) + "-->";
    }
    return "";
  }

  function revert() {
    runs++;
    if (marker) marker.remove();
    marker = null;
    delete document.documentElement.dataset.varnelConverted;
    if (!originals) return;
    for (const [node, text] of originals) node.textContent = text;
    originals = null;
  }

  chrome.runtime.onMessage.addListener((request, sender, sendResponse) => {
    if (sender.id !== chrome.runtime.id || sender.tab) return;
    if (request && request.varnel === "page") {
      sendResponse({
        lang: document.documentElement.lang || "",
        desc: description(),
        body: firstMarker(),
      });
    } else if (request && request.varnel === "convert") {
      revert();
      convert(false);
    } else if (request && request.varnel === "revert") {
      revert();
    }
  });

  convert(false);
})();
