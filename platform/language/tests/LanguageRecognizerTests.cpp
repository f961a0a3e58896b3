/*
 * Checks the recogniser on plain sentences in two languages and on input that has no answer.
 */
#include "platform/language/LanguageRecognizer.hpp"

#include <gtest/gtest.h>

using language::LanguageRecognizer;

// Each sample is a couple of full sentences, which gives the detector enough words to decide on.
TEST(LanguageRecognizer, TellsTheDominantLanguageOfADescription) {
    EXPECT_EQ(LanguageRecognizer::dominantLanguage(
                  "Bienvenue dans notre boutique en ligne. Nous proposons des vêtements, des chaussures et "
                  "des accessoires pour toute la famille, livrés rapidement partout en France."),
              "fr");
    EXPECT_EQ(LanguageRecognizer::dominantLanguage(
                  "Welcome to our online shop. We sell clothes, shoes and accessories for the whole family, "
                  "delivered quickly anywhere in the country."),
              "en");
}

TEST(LanguageRecognizer, FindsNothingInEmptyOrMalformedText) {
    EXPECT_EQ(LanguageRecognizer::dominantLanguage(""), std::nullopt);
    // 0xC3 opens a two-byte character that never ends, so the UTF-8 check refuses the text before
    // detection. The next input is valid UTF-8 but holds digits and punctuation without a letter.
    EXPECT_EQ(LanguageRecognizer::dominantLanguage("caf\xC3"), std::nullopt);
    EXPECT_EQ(LanguageRecognizer::dominantLanguage("12 345 !!"), std::nullopt);
}
