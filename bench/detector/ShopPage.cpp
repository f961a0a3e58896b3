/*
 * Builds shop page markup from a seeded random generator and can reduce it to plain text. Both
 * public functions go through page(), which appends cards until the requested size is reached.
 * Each card draws its wording, price and price layout from the one generator passed down by
 * reference, so adding, removing or reordering a draw changes everything generated after it.
 */
#include "ShopPage.hpp"

#include <random>
#include <string>
#include <vector>

namespace {

const std::vector<std::string> kNames = {"Merino Wool Sweater",     "Trail Running Shoes",
                                         "Ceramic Pour-Over Set",   "Noise-Cancelling Headphones",
                                         "Cast Iron Skillet 26 cm", "Organic Cotton T-Shirt",
                                         "Bamboo Cutting Board",    "Wireless Charger 15W"};
const std::vector<std::string> kWords = {"soft",    "durable",  "handmade",   "lightweight",
                                         "classic", "everyday", "premium",    "recycled",
                                         "compact", "warm",     "breathable", "sturdy"};

// Gives 1.00 to 1999.99 with two decimals: cents below 10 get a leading zero, so 12 dollars and 5
// cents become "12.05", not "12.5".
std::string price(std::mt19937& random) {
    std::uniform_int_distribution<int> dollars(1, 1999);
    std::uniform_int_distribution<int> cents(0, 99);
    const int c = cents(random);
    return std::to_string(dollars(random)) + "." + (c < 10 ? "0" : "") + std::to_string(c);
}

std::string card(std::mt19937& random, int index) {
    // The distribution includes both ends, hence size() - 1 as the last valid index.
    std::uniform_int_distribution<std::size_t> name(0, kNames.size() - 1);
    std::uniform_int_distribution<std::size_t> word(0, kWords.size() - 1);
    std::uniform_int_distribution<int> form(0, 3);
    std::uniform_int_distribution<int> reviews(0, 2500);
    const std::string now = price(random);
    std::string html = "<li class=\"product-card\" data-id=\"" + std::to_string(100000 + index) + "\">\n";
    html += "  <a href=\"/products/" + std::to_string(index) + "\"><img src=\"/img/" + std::to_string(index) +
            ".jpg\" alt=\"\" width=\"320\" height=\"320\"></a>\n";
    html += "  <h3 class=\"title\">" + kNames[name(random)] + "</h3>\n";
    html += "  <p class=\"description\">A " + kWords[word(random)] + ", " + kWords[word(random)] +
            " piece for every day. Ships in 2 days, " + std::to_string(reviews(random)) + " reviews.</p>\n";
    switch (form(random)) {
    case 0:
        html += "  <span class=\"price\">$" + now + "</span>\n";
        break;
    // Splits at the dot: "12.05" becomes "12" and "05" in separate elements, so the markup holds
    // no decimal point for this price.
    case 1: {
        const auto dot = now.find('.');
        html += "  <span class=\"price\"><span class=\"currency\">$</span><span class=\"whole\">" +
                now.substr(0, dot) + "</span><sup>" + now.substr(dot + 1) + "</sup></span>\n";
        break;
    }
    case 2:
        // The old price is a draw of its own, so it can be lower than the current one.
        html += "  <p class=\"offer\">Was $" + price(random) + " now $" + now + " with free returns.</p>\n";
        break;
    default:
        html += "  <!-- price block -->\n  <div class=\"price-box\"><span class=\"price\">US$ " + now +
                "</span> <small>incl. tax</small></div>\n";
        break;
    }
    html += "  <button class=\"add-to-cart\" type=\"button\">Add to cart</button>\n</li>\n";
    return html;
}

// Size is checked before each whole card and the footer comes after, so the result overshoots
// `bytes`; 0 gives a page without cards.
std::string page(std::size_t bytes) {
    // A new generator per call makes a larger page begin with the same cards as a smaller one.
    std::mt19937 random(2024);
    std::string html =
        "<!DOCTYPE html>\n<html lang=\"en\"><head><meta charset=\"utf-8\"><title>Shop</title>\n"
        "<script>window.dataLayer = window.dataLayer || []; var cart = {items: 0, total: 0};</script>"
        "</head>\n<body>\n<nav><a href=\"/\">Home</a> <a href=\"/new\">New in</a> "
        "<a href=\"/sale\">Sale -30%</a></nav>\n<ul class=\"grid\">\n";
    for (int index = 0; html.size() < bytes; ++index)
        html += card(random, index);
    html += "</ul>\n<footer>Free shipping over $50. Prices in USD.</footer>\n</body></html>\n";
    return html;
}

} // namespace

std::string ShopPage::markup(std::size_t bytes) {
    return page(bytes);
}

std::string ShopPage::text(std::size_t bytes) {
    // A page holds about a third of its size as text; cut at a line end once there is enough.
    const std::string html = page(bytes * 4);
    std::string text;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') {
            inTag = true;
        } else if (c == '>') {
            inTag = false;
            // A closing tag leaves one space unless whitespace is already there, keeping
            // neighbouring elements apart: the split price above reads "$ 12 05". Script content
            // lies between tags, so it stays in the text.
            if (!text.empty() && text.back() != ' ' && text.back() != '\n') text += ' ';
        } else if (!inTag) {
            text += c;
        }
        if (text.size() >= bytes && c == '\n') break;
    }
    return text;
}
