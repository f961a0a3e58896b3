#pragma once
// A made-up but realistic web shop page for the detector's benchmarks: a header and navigation,
// then product cards with names, descriptions, ratings and prices in the forms shops use (a
// plain price, a price with the cents in their own element, "was/now" prices in running text),
// comments and a script. The same seed gives the same page.
#include <cstddef>
#include <string>

class ShopPage {
  public:
    // About `bytes` of page markup.
    static std::string markup(std::size_t bytes);
    // The page's text as a user would copy it: the text between the tags.
    static std::string text(std::size_t bytes);
};
