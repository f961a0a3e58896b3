/*
 * Drives a TokenScanner over the whole text and gives each token its text and range. The first
 * error is thrown, so the caller gets either the complete list or none.
 */
#include "packages/expression/Tokenizer.hpp"

#include "packages/expression/SourceText.hpp"
#include "packages/expression/TokenScanner.hpp"

Tokenizer::Tokenizer(std::string string, std::shared_ptr<OperatorSet> operatorSet,
                     std::optional<foundation::Locale> locale)
    : string_(std::move(string)), locale_(std::move(locale)), operatorSet_(std::move(operatorSet)) {}

std::vector<RawToken> Tokenizer::tokenize() const {
    const SourceText source(string_);
    // Held until the loop ends, because the scanner keeps a mere reference to the set.
    const std::shared_ptr<const OperatorTokenSet> operators = operatorSet_->operatorTokenSet();
    TokenScanner scanner(source, *operators,
                         locale_ ? &DecimalNumberFormatter::forLocale(*locale_) : nullptr);
    std::vector<RawToken> tokens;
    while (std::optional<TokenScanner::Extracted> element = scanner.next()) {
        if (element->isFailure()) throw element->error();
        const TokenScanner::Token& token = element->value();
        tokens.emplace_back(token.kind, scanner.text(token), token.range());
    }
    return tokens;
}
