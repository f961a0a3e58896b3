#include "packages/expression/Tokenizer.hpp"

#include <array>
#include <ostream>
#include <unordered_map>

#include "packages/expression/DecimalNumberFormatter.hpp"
#include "packages/expression/Graphemes.hpp"

namespace {

using Result = Either<RawToken, MathParserError>;

// Whole characters compare in Unicode order (UTF-8 byte order is code point order), so a digit with
// a combining mark still counts as a digit.
bool inRange(const std::string& c, std::string_view low, std::string_view high) {
    return c >= low && c <= high;
}
bool isDigit(const std::string& c) {
    return inRange(c, "0", "9");
}
bool isHexDigit(const std::string& c) {
    return isDigit(c) || inRange(c, "a", "f") || inRange(c, "A", "F");
}
bool isOctalDigit(const std::string& c) {
    return inRange(c, "0", "7");
}
bool isAsciiLetter(const std::string& c) {
    return inRange(c, "a", "z") || inRange(c, "A", "Z");
}

bool isWhiteSpace(const std::string& c) {
    return c == " " || c == "\t" || c == "\u00A0" || c == "\u1680" || inRange(c, "\u2000", "\u200B") ||
           c == "\u202F" || c == "\u205F" || c == "\u3000";
}
bool isLineBreak(const std::string& c) {
    // "\r\n" is one character of its own.
    return inRange(c, "\n", "\r") || c == "\r\n" || c == "\u0085" || c == "\u2028" || c == "\u2029";
}

const std::unordered_map<std::string, double>& fractionTable() {
    static const std::unordered_map<std::string, double> table = {
        {"\u00BD", 0.5},   {"\u2153", 0.3333333}, {"\u2154", 0.6666666}, {"\u00BC", 0.25},
        {"\u00BE", 0.75},  {"\u2155", 0.2},       {"\u2156", 0.4},       {"\u2157", 0.6},
        {"\u2158", 0.8},   {"\u2159", 0.1666666}, {"\u215A", 0.8333333}, {"\u215B", 0.125},
        {"\u215C", 0.375}, {"\u215D", 0.625},     {"\u215E", 0.875},
    };
    return table;
}

const std::unordered_map<std::string, std::string>& superscriptMap() {
    static const std::unordered_map<std::string, std::string> map = {
        {"\u2070", "0"}, {"\u00B9", "1"}, {"\u00B2", "2"}, {"\u00B3", "3"}, {"\u2074", "4"},
        {"\u2075", "5"}, {"\u2076", "6"}, {"\u2077", "7"}, {"\u2078", "8"}, {"\u2079", "9"},
        {"\u207A", "+"}, {"\u207B", "-"}, {"\u207D", "("}, {"\u207E", ")"},
    };
    return map;
}

struct TokenCharacterBuffer {
    std::vector<std::string> characters;
    std::vector<std::string> lowercaseCharacters; // same positions as `characters`
    std::size_t currentIndex = 0;

    explicit TokenCharacterBuffer(const std::string& text) : characters(expression_text::characters(text)) {
        // Lower-cased one character at a time, so positions stay aligned.
        lowercaseCharacters.reserve(characters.size());
        for (const std::string& c : characters)
            lowercaseCharacters.push_back(expression_text::lowercased(c));
    }

    bool isAtEnd() const { return currentIndex >= characters.size(); }
    bool has(std::size_t index) const { return index < characters.size(); }
    // The character at `index`, empty past the end.
    const std::string& at(std::size_t index) const {
        static const std::string none;
        return has(index) ? characters[index] : none;
    }
    const std::string& lowerAt(std::size_t index) const {
        static const std::string none;
        return has(index) ? lowercaseCharacters[index] : none;
    }
    std::string text(std::size_t from, std::size_t to) const {
        std::string out;
        for (std::size_t k = from; k < to && k < characters.size(); ++k)
            out += characters[k];
        return out;
    }
};

class TokenExtractor {
  public:
    virtual ~TokenExtractor() = default;
    virtual bool canExtract(const TokenCharacterBuffer& buffer) const = 0;
    virtual Result extract(TokenCharacterBuffer& buffer) const = 0;
};

Result failure(MathParserError::Kind kind, std::size_t lower, std::size_t upper) {
    return Result::error(MathParserError(std::move(kind), TextRange{lower, upper}));
}

class RadixNumberExtractor : public TokenExtractor {
  public:
    RadixNumberExtractor(std::string marker, bool (*isRadixDigit)(const std::string&), RawToken::Kind kind,
                         MathParserError::Kind error)
        : marker_(std::move(marker)), isRadixDigit_(isRadixDigit), kind_(kind), error_(std::move(error)) {}

    bool canExtract(const TokenCharacterBuffer& b) const override {
        return b.at(b.currentIndex) == "0" && b.lowerAt(b.currentIndex + 1) == marker_;
    }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        b.currentIndex = start + 2;
        while (!b.isAtEnd() && isRadixDigit_(b.at(b.currentIndex)))
            ++b.currentIndex;
        if (b.currentIndex == start + 2) {
            b.currentIndex = start;
            return failure(error_, start, start);
        }
        return Result::value(RawToken(kind_, b.text(start + 2, b.currentIndex), {start + 2, b.currentIndex}));
    }

  private:
    std::string marker_;
    bool (*isRadixDigit_)(const std::string&);
    RawToken::Kind kind_;
    MathParserError::Kind error_;
};

class HexNumberExtractor : public RadixNumberExtractor {
  public:
    HexNumberExtractor()
        : RadixNumberExtractor("x", isHexDigit, RawToken::Kind::hexNumber,
                               MathParserError::Kind::cannotParseHexNumber()) {}
};

class OctalNumberExtractor : public RadixNumberExtractor {
  public:
    OctalNumberExtractor()
        : RadixNumberExtractor("o", isOctalDigit, RawToken::Kind::octalNumber,
                               MathParserError::Kind::cannotParseOctalNumber()) {}
};

class NumberExtractor : public TokenExtractor {
  public:
    bool canExtract(const TokenCharacterBuffer& b) const override {
        return !b.isAtEnd() && isDigit(b.at(b.currentIndex));
    }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        auto takeDigits = [&] {
            while (!b.isAtEnd() && isDigit(b.at(b.currentIndex)))
                ++b.currentIndex;
        };
        takeDigits();
        if (b.at(b.currentIndex) == ".") {
            ++b.currentIndex;
            takeDigits();
        }
        if (const std::string& e = b.at(b.currentIndex); e == "e" || e == "E") {
            const std::size_t beforeExponent = b.currentIndex;
            ++b.currentIndex;
            if (const std::string& sign = b.at(b.currentIndex);
                sign == "-" || sign == "\u2212" || sign == "+")
                ++b.currentIndex;
            if (!b.isAtEnd() && isDigit(b.at(b.currentIndex)))
                takeDigits();
            else
                b.currentIndex = beforeExponent;
        }
        const std::string text = b.text(start, b.currentIndex);
        if (text.empty() || text == ".")
            return failure(MathParserError::Kind::cannotParseNumber(), start, b.currentIndex);
        return Result::value(RawToken(RawToken::Kind::number, text, {start, b.currentIndex}));
    }
};

class LocalizedNumberExtractor : public TokenExtractor {
  public:
    explicit LocalizedNumberExtractor(DecimalNumberFormatter formatter)
        : decimalNumberFormatter_(std::move(formatter)) {}

    bool canExtract(const TokenCharacterBuffer& b) const override { return !b.isAtEnd(); }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        const std::string& separator = decimalNumberFormatter_.decimalSeparator();
        std::string candidate;
        std::string accepted;
        std::optional<std::size_t> separatorPosition;
        while (!b.isAtEnd() && !isWhiteSpace(b.at(b.currentIndex))) {
            candidate += b.at(b.currentIndex);
            if (!separatorPosition && endsWith(candidate, separator)) separatorPosition = b.currentIndex;
            if (!decimalNumberFormatter_.number(candidate)) break;
            accepted = candidate;
            ++b.currentIndex;
        }
        if (separatorPosition && !accepted.empty() && endsWith(accepted, separator)) {
            b.currentIndex = *separatorPosition;
            accepted = b.text(start, b.currentIndex);
        }
        if (b.currentIndex == start) return failure(MathParserError::Kind::cannotParseNumber(), start, start);
        return Result::value(RawToken(RawToken::Kind::localizedNumber, accepted, {start, b.currentIndex}));
    }

  private:
    static bool endsWith(const std::string& text, const std::string& suffix) {
        return !suffix.empty() && text.size() >= suffix.size() &&
               text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
    }
    DecimalNumberFormatter decimalNumberFormatter_;
};

class SpecialNumberExtractor : public TokenExtractor {
  public:
    bool canExtract(const TokenCharacterBuffer& b) const override {
        return !b.isAtEnd() && fractionTable().count(b.at(b.currentIndex)) != 0;
    }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex++;
        return Result::value(RawToken(RawToken::Kind::fraction, b.at(start), {start, start + 1}));
    }
};

class ExponentExtractor : public TokenExtractor {
  public:
    bool canExtract(const TokenCharacterBuffer& b) const override {
        return !b.isAtEnd() && superscriptMap().count(b.at(b.currentIndex)) != 0;
    }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        std::string plain;
        while (!b.isAtEnd()) {
            auto it = superscriptMap().find(b.at(b.currentIndex));
            if (it == superscriptMap().end()) break;
            plain += it->second;
            ++b.currentIndex;
        }
        if (plain.empty()) return failure(MathParserError::Kind::cannotParseExponent(), start, start);
        return Result::value(RawToken(RawToken::Kind::exponent, plain, {start, b.currentIndex}));
    }
};

class IdentifierExtractor : public TokenExtractor {
  public:
    explicit IdentifierExtractor(std::shared_ptr<const OperatorTokenSet> operatorTokens)
        : operatorTokens_(std::move(operatorTokens)) {}

    static bool startsAt(const TokenCharacterBuffer& b, std::size_t index) {
        if (!b.has(index)) return false;
        const std::string& c = b.at(index);
        return c != "$" && c != "\"" && c != "'" && !isDigit(c);
    }
    bool canExtract(const TokenCharacterBuffer& b) const override { return startsAt(b, b.currentIndex); }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        while (!b.isAtEnd()) {
            const std::string& c = b.at(b.currentIndex);
            if (isWhiteSpace(c)) break;
            if (!isAsciiLetter(c) && operatorTokens_->characters.count(c) != 0) break;
            // A vulgar fraction or a superscript starts a token of its own: "x²" is x to the power 2.
            if (fractionTable().count(c) != 0 || superscriptMap().count(c) != 0) break;
            ++b.currentIndex;
        }
        if (b.currentIndex == start)
            return failure(MathParserError::Kind::cannotParseIdentifier(), start, start);
        return Result::value(
            RawToken(RawToken::Kind::identifier, b.text(start, b.currentIndex), {start, b.currentIndex}));
    }

  private:
    std::shared_ptr<const OperatorTokenSet> operatorTokens_;
};

class VariableExtractor : public TokenExtractor {
  public:
    explicit VariableExtractor(IdentifierExtractor identifierExtractor)
        : identifierExtractor_(std::move(identifierExtractor)) {}

    bool canExtract(const TokenCharacterBuffer& b) const override { return b.at(b.currentIndex) == "$"; }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex++;
        if (!IdentifierExtractor::startsAt(b, b.currentIndex))
            return failure(MathParserError::Kind::cannotParseVariable(), start, start);
        Result identifier = identifierExtractor_.extract(b);
        if (identifier.isError())
            return failure(MathParserError::Kind::cannotParseVariable(), start,
                           identifier.error().range().upperBound);
        return Result::value(
            RawToken(RawToken::Kind::variable, identifier.value().string(), {start, b.currentIndex}));
    }

  private:
    IdentifierExtractor identifierExtractor_;
};

class QuotedVariableExtractor : public TokenExtractor {
  public:
    bool canExtract(const TokenCharacterBuffer& b) const override {
        const std::string& c = b.at(b.currentIndex);
        return c == "\"" || c == "'";
    }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        const std::string quote = b.at(b.currentIndex++);
        std::string content;
        bool closed = false;
        while (!b.isAtEnd()) {
            const std::string& c = b.at(b.currentIndex++);
            if (c == "\\") {
                if (b.isAtEnd()) break;
                content += b.at(b.currentIndex++);
            } else if (c == quote) {
                closed = true;
                break;
            } else {
                content += c;
            }
        }
        if (!closed)
            return failure(MathParserError::Kind::cannotParseQuotedVariable(), start, b.currentIndex);
        if (content.empty())
            return failure(MathParserError::Kind::zeroLengthVariable(), start, b.currentIndex);
        return Result::value(RawToken(RawToken::Kind::variable, content, {start, b.currentIndex}));
    }
};

class OperatorExtractor : public TokenExtractor {
  public:
    explicit OperatorExtractor(std::shared_ptr<const OperatorTokenSet> operatorTokens)
        : operatorTokens_(std::move(operatorTokens)) {}

    bool canExtract(const TokenCharacterBuffer& b) const override {
        return !b.isAtEnd() && operatorTokens_->anyTokenBeginsWith(b.at(b.currentIndex));
    }
    Result extract(TokenCharacterBuffer& b) const override {
        const std::size_t start = b.currentIndex;
        std::size_t longest = start;
        std::string candidate;
        for (std::size_t k = start; b.has(k); ++k) {
            candidate += b.lowerAt(k);
            if (!operatorTokens_->anyTokenBeginsWith(candidate)) break;
            if (operatorTokens_->tokens.count(candidate) != 0) longest = k + 1;
        }
        b.currentIndex = longest;
        // A spelling that begins with a letter never matches the start of a longer word.
        const bool refused = longest > start && isAsciiLetter(b.at(start)) && isAsciiLetter(b.at(longest));
        if (longest == start || refused) {
            b.currentIndex = start;
            return failure(MathParserError::Kind::cannotParseOperator(), start, longest);
        }
        return Result::value(RawToken(RawToken::Kind::operator_, b.text(start, longest), {start, longest}));
    }

  private:
    std::shared_ptr<const OperatorTokenSet> operatorTokens_;
};

class TokenIterator {
  public:
    TokenIterator(const std::string& string, const OperatorSet& operatorSet,
                  const std::optional<foundation::Locale>& locale)
        : buffer_(string) {
        auto tokens = operatorSet.operatorTokenSet();
        extractors_.push_back(std::make_unique<HexNumberExtractor>());
        extractors_.push_back(std::make_unique<OctalNumberExtractor>());
        if (locale)
            extractors_.push_back(
                std::make_unique<LocalizedNumberExtractor>(DecimalNumberFormatter(*locale)));
        else
            extractors_.push_back(std::make_unique<NumberExtractor>());
        extractors_.push_back(std::make_unique<SpecialNumberExtractor>());
        extractors_.push_back(std::make_unique<ExponentExtractor>());
        extractors_.push_back(std::make_unique<VariableExtractor>(IdentifierExtractor(tokens)));
        extractors_.push_back(std::make_unique<QuotedVariableExtractor>());
        extractors_.push_back(std::make_unique<OperatorExtractor>(tokens));
        extractors_.push_back(std::make_unique<IdentifierExtractor>(tokens));
    }

    std::optional<Result> next() {
        while (!buffer_.isAtEnd() && (isWhiteSpace(buffer_.at(buffer_.currentIndex)) ||
                                      isLineBreak(buffer_.at(buffer_.currentIndex))))
            ++buffer_.currentIndex;
        if (buffer_.isAtEnd()) return std::nullopt;
        const std::size_t start = buffer_.currentIndex;
        std::optional<Result> firstError;
        for (const auto& extractor : extractors_) {
            // Every start rule looks at the token's start, also after an extractor that failed further on.
            buffer_.currentIndex = start;
            if (!extractor->canExtract(buffer_)) continue;
            Result result = extractor->extract(buffer_);
            if (result.isValue()) return result;
            if (!firstError) firstError = std::move(result);
        }
        if (firstError) return firstError;
        return failure(MathParserError::Kind::cannotParseIdentifier(), start, start);
    }

  private:
    TokenCharacterBuffer buffer_;
    std::vector<std::unique_ptr<TokenExtractor>> extractors_;
};

} // namespace

std::string_view kindName(RawToken::Kind kind) {
    static constexpr std::array<std::string_view, 9> names = {"hexNumber", "octalNumber",     "number",
                                                              "fraction",  "localizedNumber", "exponent",
                                                              "variable",  "operator",        "identifier"};
    return names[static_cast<std::size_t>(kind)];
}

std::ostream& operator<<(std::ostream& out, const RawToken& token) {
    return out << kindName(token.kind()) << " \"" << token.string() << "\" " << token.range();
}

std::optional<double> fractionValue(const std::string& character) {
    auto it = fractionTable().find(character);
    if (it == fractionTable().end()) return std::nullopt;
    return it->second;
}

Tokenizer::Tokenizer(std::string string, std::shared_ptr<OperatorSet> operatorSet,
                     std::optional<foundation::Locale> locale)
    : string_(std::move(string)), locale_(std::move(locale)), operatorSet_(std::move(operatorSet)) {}

std::vector<RawToken> Tokenizer::tokenize() const {
    TokenIterator iterator(string_, *operatorSet_, locale_);
    std::vector<RawToken> tokens;
    while (auto element = iterator.next()) {
        if (element->isError()) throw element->error();
        tokens.push_back(element->value());
    }
    return tokens;
}
