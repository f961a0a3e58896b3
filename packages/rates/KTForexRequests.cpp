// Latest-rate requests: building them for each source, running them and reading the answers.
#include <cctype>
#include <cmath>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForexInternal.hpp"
#include "platform/foundation/Console.hpp"

namespace ktforex_detail {

using foundation::DataTaskResult;

std::optional<foundation::URLRequest> makeRequest(const std::string& url) {
    std::string_view rest;
    if (url.rfind("https://", 0) == 0) {
        rest = std::string_view(url).substr(8);
    } else if (url.rfind("http://", 0) == 0) {
        rest = std::string_view(url).substr(7);
    } else {
        return std::nullopt;
    }
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == ':')
        return std::nullopt;
    for (unsigned char c : url) {
        // Bytes from 0x7f up are refused too, so a non-ASCII character must be percent-encoded
        // before it gets here.
        if (c <= 0x20 || c >= 0x7f) return std::nullopt;
    }
    return foundation::URLRequest(url, 60);
}

// errorDescription is written only on failure. A missing body and an unreadable one get different
// texts; an empty string counts as unreadable, because the parser finds no value in it.
std::optional<nlohmann::json> readJSON(const std::optional<std::string>& body,
                                       std::string& errorDescription) {
    if (!body) {
        errorDescription = "The data couldn\u2019t be read because it is missing.";
        return std::nullopt;
    }
    // The base exception type also covers numbers too large for a double, such as 1e999, which the
    // parser reports as out of range and not as a syntax error.
    try {
        return nlohmann::json::parse(*body);
    } catch (const nlohmann::json::exception& e) {
        errorDescription =
            std::string("The data couldn\u2019t be read because it isn\u2019t in the correct format. (") +
            e.what() + ")";
        return std::nullopt;
    }
}

std::optional<std::map<std::string, double>> numberMap(const nlohmann::json& value) {
    if (!value.is_object()) return std::nullopt;
    std::map<std::string, double> out;
    for (const auto& [key, member] : value.items()) {
        // One member that is no number rejects the whole object: {"EUR": 0.9, "GBP": "x"} gives
        // none, not a map with EUR alone. An empty object gives an empty map.
        if (!member.is_number()) return std::nullopt;
        out[key] = member.get<double>();
    }
    return out;
}

std::optional<std::map<std::string, double>> rateMap(const nlohmann::json& value) {
    // The count is checked before anything is copied. Exactly maximumRateCount members still pass,
    // and a value that is no object goes on to numberMap, which refuses it.
    if (value.is_object() && value.size() > KTLatestExchangeData::maximumRateCount) return std::nullopt;
    return numberMap(value);
}

std::string responseCodeMessage(const DataTaskResult& r) {
    return r.response ? "Invalid response code: " + std::to_string(r.response->statusCode)
                      : "Http response error";
}

std::optional<std::string> errorMember(const DataTaskResult& r) {
    // Answers without a body stop here, so the console gets no parse message for them.
    if (!r.data || r.data->empty()) return std::nullopt;
    std::string description;
    auto json = readJSON(r.data, description);
    if (!json) {
        foundation::console::print(description);
        return std::nullopt;
    }
    if (json->is_object()) {
        auto it = json->find("error");
        // An "error" that is no string counts as no text, and downloadLatest then falls back to
        // the status message.
        if (it != json->end() && it->is_string()) return it->get<std::string>();
    }
    return std::nullopt;
}

} // namespace ktforex_detail

using namespace ktforex_detail;
using foundation::DataTaskResult;
using LatestResult = KTForex::LatestResult;

std::optional<foundation::URLRequest> KTForex::getLatestURLRequest(KTForexSource forexSource,
                                                                   bool isForDigitalCurrency,
                                                                   std::string_view baseCurrency,
                                                                   const KTRateServiceSettings& settings) {
    using foundation::percentEncode;
    // heroku's address carries no base, so the base is not checked for it. The other sources put
    // it in the query and get no request for a base that fails the check.
    if (forexSource != KTForexSource::heroku && !KTFConstants::isSafeCode(baseCurrency)) return std::nullopt;
    const std::string base = percentEncode(baseCurrency);
    std::optional<foundation::URLRequest> request;
    switch (forexSource) {
    case KTForexSource::heroku:
        request = makeRequest(KTFConstants::herokuLatestAPIURLString(settings));
        break;
    case KTForexSource::openexchange:
        request = makeRequest(KTFConstants::openexchangeLatestAPIURLString(settings) + "?app_id=" +
                              percentEncode(KTFConstants::heroku_app_id(settings)) + "&base=" + base +
                              "&show_alternative=" + (isForDigitalCurrency ? "true" : "false"));
        break;
    case KTForexSource::apilayer:
        request = makeRequest(KTFConstants::latestFreeAPIURLString(settings) + "?base=" + base);
        // The key goes into a header here, while openexchange and fastforex take theirs in the
        // query. makeRequest may have returned none, hence the test first.
        if (request) request->addValue(KTFConstants::apiLayerAPIKeyString(settings), "apikey");
        break;
    case KTForexSource::fastforex:
        request = makeRequest(KTFConstants::fastforexLatestAPIURLString(settings) + "?from=" + base +
                              "&api_key=" + percentEncode(KTFConstants::fastforex_api_key(settings)));
        if (request) request->setAllHTTPHeaderFields({{"accept", "application/json"}});
        break;
    }
    return request;
}

namespace {

// Rates that say nothing (EUR -0.9, GBP 0, JPY 1e308) are never taken: the code keeps what it had,
// if anything. A key that is no currency code ("../x", "a\u0000b") is no rate at all: left out.
void keepUsableRates(KTLatestExchangeData& data, const KTLatestExchangeData* previous) {
    // Rates only mean something relative to their base, so held rates of another base cannot fill
    // a gap: EUR 0.92 per USD is no answer in a table per GBP.
    if (previous && previous->base != data.base) previous = nullptr;
    // The loop header has no increment because erase already returns the next entry. Only codes of
    // the new answer are visited, so a code it leaves out entirely is not brought back from
    // previous.
    for (auto it = data.rates.begin(); it != data.rates.end();) {
        if (!KTCurrencyManager::hasCurrencyCodeForm(it->first)) {
            it = data.rates.erase(it);
            continue;
        }
        if (isUsableRate(it->second)) {
            ++it;
            continue;
        }
        // Without previous this is only a filler of the right type. The condition below tests
        // previous first, so the filler is never compared with another map's end.
        const auto before = previous ? previous->rates.find(it->first) : data.rates.end();
        // The held rate has to pass the bounds as well. With EUR 0.92 held, a new EUR 0 becomes
        // 0.92; with nothing usable held, EUR is removed.
        if (previous && before != previous->rates.end() && isUsableRate(before->second)) {
            it->second = before->second;
            ++it;
        } else {
            it = data.rates.erase(it);
        }
    }
}

// Reads a 2xx "application/json" latest-rates answer of one source.
void readLatestAnswer(KTForexSource source, const std::string& baseCurrency, const DataTaskResult& r,
                      KTForex::LatestCompletion completion, const KTForexServices& services,
                      const std::shared_ptr<const KTLatestExchangeData>& previous) {
    std::string description;
    // heroku and fastforex answers are picked apart here by key, while openexchange and apilayer
    // answers go through KTLatestExchangeData::decode. Each source's path calls completion once
    // or, for fastforex, may hand it to a second request.
    switch (source) {
    case KTForexSource::heroku:
    case KTForexSource::fastforex: {
        auto json = readJSON(r.data, description);
        if (!json) return completion(LatestResult::failure(KTForexError::objectSerialization(description)));
        const char* ratesKey = source == KTForexSource::heroku ? "rates" : "results";
        std::optional<std::map<std::string, double>> rates;
        // The base names a currency, or the answer is no answer: it keys the rates the cache keeps.
        if (json->is_object() && json->contains("base") && (*json)["base"].is_string() &&
            KTCurrencyManager::hasCurrencyCodeForm((*json)["base"].get<std::string>()) &&
            json->contains(ratesKey)) {
            rates = rateMap((*json)[ratesKey]);
        }
        // For these two sources, JSON that parses but has the wrong shape is a serverError, while
        // text the reader refuses is an objectSerialization error.
        if (!rates) return completion(LatestResult::failure(KTForexError::serverError("Invalid JSON!")));
        KTLatestExchangeData data;
        data.base = (*json)["base"].get<std::string>();
        data.rates = std::move(*rates);
        data.downloadedOn = foundation::Date::now();
        // data.base must be set before this call, since it decides whether previous applies. It is
        // the base the answer names, not the one requested.
        keepUsableRates(data, previous.get());
        if (source == KTForexSource::heroku) return completion(LatestResult::success(std::move(data)));
        // These rates are only the first part for fastforex: a second request adds the digital
        // currencies, priced in the requested baseCurrency. If that one fails, completion gets its
        // failure and the rates read here are not delivered.
        return KTForex::downloadLatestFastForexDigitalExchangeData(
            baseCurrency, KTCurrencyManager::supportedDigitalCurrencyCodes(), std::move(data),
            std::move(completion), services);
    }
    case KTForexSource::openexchange:
    case KTForexSource::apilayer: {
        if (!r.data) {
            // Called only for its description of a missing body.
            readJSON(r.data, description);
            return completion(LatestResult::failure(KTForexError::objectSerialization(description)));
        }
        auto decoded = KTLatestExchangeData::decode(*r.data);
        if (decoded.isFailure()) {
            return completion(
                LatestResult::failure(KTForexError::objectSerialization(decoded.error().description)));
        }
        KTLatestExchangeData data = std::move(decoded).value();
        if (!KTCurrencyManager::hasCurrencyCodeForm(data.base))
            return completion(LatestResult::failure(KTForexError::serverError("Invalid JSON!")));
        // Replaces a downloadedOn the answer itself may carry, since decode reads that key too.
        data.downloadedOn = foundation::Date::now();
        keepUsableRates(data, previous.get());
        return completion(LatestResult::success(std::move(data)));
    }
    }
}

} // namespace

void KTForex::downloadLatestExchangeData(std::string_view baseCurrency, KTForexSource forexSource,
                                         bool isForDigitalCurrency, LatestCompletion completionHandler,
                                         const KTForexServices& services) {
    // With no previous rates to fall back on, an unusable rate is dropped from the result.
    downloadLatest(baseCurrency, forexSource, isForDigitalCurrency, std::move(completionHandler), services,
                   nullptr);
}

// services must hold settings and a session. When no request can be built, the completion handler
// runs before this function returns; otherwise the session's callback runs it.
void ktforex_detail::downloadLatest(std::string_view baseCurrency, KTForexSource forexSource,
                                    bool isForDigitalCurrency, KTForex::LatestCompletion completionHandler,
                                    const KTForexServices& services,
                                    std::shared_ptr<const KTLatestExchangeData> previous) {
    auto request =
        KTForex::getLatestURLRequest(forexSource, isForDigitalCurrency, baseCurrency, *services.settings);
    if (!request) {
        foundation::console::print("Error: cannot create URL");
        return completionHandler(LatestResult::failure(KTForexError::other(kCannotConstruct)));
    }
    // The callback owns its string copy of the base and its copy of services, so it does not
    // depend on the caller's view or reference when the answer arrives. It is mutable so that
    // completion can be moved onward.
    services.session->dataTask(
        std::move(*request),
        [source = forexSource, base = std::string(baseCurrency), completion = std::move(completionHandler),
         services, previous = std::move(previous)](DataTaskResult r) mutable {
            if (r.error)
                return completion(
                    LatestResult::failure(KTForexError::serverError(r.error->localizedDescription)));
            // The content type matters only for a 2xx status: a 200 with text/html ends as "Server
            // doesn't provide JSON!", while a 404 with text/html goes on to the error texts below.
            if (isHTTPSuccess(r)) {
                if (!isJSONMime(r)) {
                    return completion(
                        LatestResult::failure(KTForexError::serverError("Server doesn't provide JSON!")));
                }
                return readLatestAnswer(source, base, r, std::move(completion), services, previous);
            }
            // The body's own text wins over the status: 401 with {"error": "bad key"} becomes
            // other("bad key"), while 500 with an empty body becomes serverError("Invalid response
            // code: 500").
            if (auto text = errorMember(r))
                return completion(LatestResult::failure(KTForexError::other(*text)));
            completion(LatestResult::failure(KTForexError::serverError(responseCodeMessage(r))));
        });
}

void KTForex::downloadLatestFastForexDigitalExchangeData(std::string_view baseCurrency,
                                                         const std::vector<std::string>& digitalCurrencies,
                                                         KTLatestExchangeData existingExchangeData,
                                                         LatestCompletion completionHandler,
                                                         const KTForexServices& services) {
    const KTRateServiceSettings& settings = *services.settings;
    // The codes are letters and digits only, so "/" and "," go into the query as they are.
    bool safe = KTFConstants::isSafeCode(baseCurrency);
    std::string pairs;
    for (const auto& code : digitalCurrencies) {
        // BTC and ETH in USD give "BTC/USD,ETH/USD". One code that fails the check cancels the
        // whole request, not just its own pair. An empty list still sends a request, with no
        // pairs.
        safe = safe && KTFConstants::isSafeCode(code);
        if (!pairs.empty()) pairs += ",";
        pairs += code + "/" + std::string(baseCurrency);
    }
    auto request =
        safe ? makeRequest(KTFConstants::fastforexDigitalLatestAPIURLString(settings) + "?pairs=" + pairs +
                           "&api_key=" + foundation::percentEncode(KTFConstants::fastforex_api_key(settings)))
             : std::nullopt;
    if (!request) {
        foundation::console::print("Error: cannot create URL");
        return completionHandler(LatestResult::failure(KTForexError::other(kCannotConstruct)));
    }
    request->setAllHTTPHeaderFields({{"accept", "application/json"}});
    services.session->dataTask(
        std::move(*request), [base = std::string(baseCurrency), codes = digitalCurrencies,
                              existing = std::move(existingExchangeData),
                              completion = std::move(completionHandler)](DataTaskResult r) mutable {
            if (r.error)
                return completion(
                    LatestResult::failure(KTForexError::serverError(r.error->localizedDescription)));
            // Unlike in downloadLatest, the "error" text of a failed answer is not read here; only
            // the status is reported.
            if (!isHTTPSuccess(r))
                return completion(LatestResult::failure(KTForexError::serverError(responseCodeMessage(r))));
            if (!isJSONMime(r)) {
                return completion(
                    LatestResult::failure(KTForexError::serverError("Server doesn't provide JSON!")));
            }
            std::string description;
            auto json = readJSON(r.data, description);
            if (!json)
                return completion(LatestResult::failure(KTForexError::objectSerialization(description)));
            std::optional<std::map<std::string, double>> prices;
            // rateMap makes this all or nothing: a single price that is no number leaves prices
            // empty and fails the request.
            if (json->is_object() && json->contains("prices")) prices = rateMap((*json)["prices"]);
            if (!prices) return completion(LatestResult::failure(KTForexError::serverError("Invalid JSON!")));
            // The base, the times and the other rates come from the first answer unchanged; prices
            // only add or replace the requested codes.
            KTLatestExchangeData data = std::move(existing);
            // Walking the requested codes ignores extra pairs in the answer. A code without a
            // price keeps the rate it already had, if any.
            for (const auto& code : codes) {
                auto it = prices->find(code + "/" + base);
                if (it == prices->end()) continue;
                // A price of 0 or less, or one whose reciprocal is no number, tells nothing: as if
                // missing.
                const double rate = 1.0 / it->second;
                // A price counts base units per coin, but the table holds coins per base unit,
                // hence the reciprocal: BTC/USD at 50000 gives BTC 0.00002. A price of 0 gives
                // infinity, fails the bounds and leaves an earlier rate in place.
                if (isUsableRate(rate)) data.rates[code] = rate;
            }
            completion(LatestResult::success(std::move(data)));
        });
}
