// Collects the page's text nodes, asks Varnel to convert their prices and writes the converted
// text back as plain text (textContent), so nothing from the reply can become markup. Keeps the
// original texts to put them back on "revert".
"use strict";

(() => {
  const SKIPPED = new Set(["SCRIPT", "STYLE", "NOSCRIPT", "TEXTAREA", "INPUT", "SELECT", "OPTION", "CODE", "PRE"]);
  const MAX_NODES = 20000;
  let originals = null;

  function textNodes() {
    const nodes = [];
    const walker = document.createTreeWalker(document.body, NodeFilter.SHOW_TEXT, {
      acceptNode(node) {
        const parent = node.parentElement;
        if (!parent || SKIPPED.has(parent.tagName) || parent.isContentEditable) return NodeFilter.FILTER_REJECT;
        return node.textContent.trim() === "" ? NodeFilter.FILTER_SKIP : NodeFilter.FILTER_ACCEPT;
      },
    });
    while (walker.nextNode() && nodes.length < MAX_NODES) nodes.push(walker.currentNode);
    return nodes;
  }

  function description() {
    const meta = document.querySelector('meta[name="description"]');
    return meta && typeof meta.content === "string" ? meta.content.slice(0, 4096) : "";
  }

  async function convert(repeatMode) {
    if (!document.body) return;
    const nodes = textNodes();
    const texts = nodes.map((n) => n.textContent);
    const reply = await chrome.runtime.sendMessage({
      message: "convertCurrency",
      body: "",
      desc: description(),
      lang: document.documentElement.lang || "",
      heavyMode: false,
      repeatMode: repeatMode,
      arrayData: texts,
    });
    if (!reply || !Array.isArray(reply.convertedArrayData) || reply.convertedArrayData.length !== nodes.length) return;
    if (!originals) originals = new Map();
    reply.convertedArrayData.forEach((text, i) => {
      if (typeof text !== "string" || text === texts[i]) return;
      if (!originals.has(nodes[i])) originals.set(nodes[i], texts[i]);
      nodes[i].textContent = text;
    });
    document.documentElement.dataset.varnelConverted = String(reply.toCurrencyCode || "");
  }

  function revert() {
    if (!originals) return;
    for (const [node, text] of originals) node.textContent = text;
    originals = null;
    delete document.documentElement.dataset.varnelConverted;
  }

  chrome.runtime.onMessage.addListener((request, sender) => {
    if (sender.id !== chrome.runtime.id || sender.tab) return;
    if (request && request.varnel === "convert") {
      revert();
      convert(false);
    } else if (request && request.varnel === "revert") {
      revert();
    }
  });

  convert(false);
})();
