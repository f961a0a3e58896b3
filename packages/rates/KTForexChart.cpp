// Rate series and one-day rates: cache files per series, requests per source, reading the answers.
#include <algorithm>
#include <cctype>

#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForexInternal.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Files.hpp"

namespace fs = std::filesystem;
using namespace ktforex_detail;
using foundation::DataTaskResult;
using foundation::console::print;
using ChartResult = KTForex::ChartResult;

namespace {

constexpr std::string_view kChartFilePrefix = "KTForex_Chart_";

std::string lowercased(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char can hold for bytes outside ASCII.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// The match is exact, letter case included.
bool isDigital(std::string_view code) {
    const auto& digital = KTCurrencyManager::supportedDigitalCurrencyCodes();
    return std::find(digital.begin(), digital.end(), code) != digital.end();
}

ChartResult invalidJSON() {
    const auto error = KTForexError::serverError("Invalid JSON!");
    return ChartResult::failure(error);
}

// Reads a 2xx "application/json" series answer of one source.
ChartResult readSeries(KTForexSource source, const std::string& outputCurrency, const DataTaskResult& r) {
    std::string description;
    if (source == KTForexSource::heroku) {
        if (!r.data) {
            // Called only for the description it writes about the absent body; its result is
            // dropped.
            readJSON(r.data, description);
            return ChartResult::failure(KTForexError::objectSerialization(description));
        }
        auto decoded = KTChartExchangeData::decode(*r.data);
        if (decoded.isFailure())
            return ChartResult::failure(KTForexError::objectSerialization(decoded.error().description));
        KTChartExchangeData data = std::move(decoded).value();
        // The time of receipt is stamped here because getChartData measures a cached series' age
        // from it; a series without it counts as stale.
        data.downloadedOn = foundation::Date::now();
        return ChartResult::success(std::move(data));
    }
    auto json = readJSON(r.data, description);
    if (!json) {
        auto error = KTForexError::objectSerialization(description);
        if (source == KTForexSource::fastforex) print("Error 1: " + error.localizedDescription());
        return ChartResult::failure(error);
    }
    // The order of the checks matters: operator[] is reached only once the value is known to be an
    // object that holds the key.
    const bool hasBase = json->is_object() && json->contains("base") && (*json)["base"].is_string();
    if (source == KTForexSource::fastforex) {
        // This source answers code -> day -> value, the same nesting as the series, so each day
        // map is moved in whole. The optional doubles as the verdict: one map that cannot be read
        // empties it and rejects the entire answer, while an empty "results" object passes as a
        // series without rates.
        std::optional<KTChartExchangeData> data;
        if (hasBase && json->contains("results") && (*json)["results"].is_object()) {
            data.emplace();
            for (const auto& [code, days] : (*json)["results"].items()) {
                auto values = numberMap(days);
                if (!values) {
                    data.reset();
                    break;
                }
                data->rates[code] = std::move(*values);
            }
        }
        if (!data) {
            print("Invalid JSON: " + KTForexError::serverError("Invalid JSON!").localizedDescription());
            return invalidJSON();
        }
        data->base = (*json)["base"].get<std::string>();
        data->downloadedOn = foundation::Date::now();
        print("Success!!");
        return ChartResult::success(std::move(*data));
    }
    // openexchange and apilayer answer day -> code -> value; the series is keyed by code.
    if (!hasBase || !json->contains("rates") || !(*json)["rates"].is_object()) return invalidJSON();
    KTChartExchangeData data;
    // Made before the loop, so the code has an entry even when no day quotes it. Example:
    // "2024-01-02": {"EUR": 0.9} in the answer becomes rates["EUR"]["2024-01-02"] = 0.9.
    auto& series = data.rates[outputCurrency];
    for (const auto& [day, codes] : (*json)["rates"].items()) {
        if (!codes.is_object()) return invalidJSON();
        auto it = codes.find(outputCurrency);
        // A day that lacks the code leaves a gap in the series, but a value that is present and
        // not a number, null included, rejects the whole answer.
        if (it == codes.end()) continue;
        if (!it->is_number()) return invalidJSON();
        series[day] = it->get<double>();
    }
    data.base = (*json)["base"].get<std::string>();
    data.downloadedOn = foundation::Date::now();
    return ChartResult::success(std::move(data));
}

} // namespace

std::string KTForex::chartFileName(std::string_view cachePrefix, std::string_view baseCurrency,
                                   std::string_view outputCurrency, int noOfDays,
                                   std::optional<int> noOfMonth) {
    // Months win over days when both are given. Prefix "Home", USD to EUR, 30 days and no months
    // gives "ktforex_chart_home_usd_eur_30"; the same call with 6 months ends in "_6".
    return lowercased(std::string(kChartFilePrefix) + std::string(cachePrefix) + "_" +
                      std::string(baseCurrency) + "_" + std::string(outputCurrency) + "_" +
                      std::to_string(noOfMonth ? *noOfMonth : noOfDays));
}

// Tries the cache file first and downloads in three cases: the file is missing, it cannot be
// decoded, or it is stale while the device is online. A stale file is still served offline, and a
// read error other than a missing file ends the call without a download.
void KTForex::getChartData(std::string_view baseCurrency, std::string_view outputCurrency, int noOfDays,
                           std::optional<int> noOfMonth, std::string_view cachePrefix,
                           ChartCompletion completionHandler) {
    // These strings become part of a file name, and the prefix later selects files to delete, so
    // they are checked before any path is built.
    if (!KTFConstants::isSafeCode(baseCurrency) || !KTFConstants::isSafeCode(outputCurrency) ||
        !KTFConstants::isSafePrefix(cachePrefix)) {
        print("Error: cannot create URL");
        return completionHandler(ChartResult::failure(KTForexError::other(kCannotConstruct)));
    }
    const std::string fileName =
        chartFileName(cachePrefix, baseCurrency, outputCurrency, noOfDays, noOfMonth);
    // Collects the failure of either the path lookup or the read. While it stays clear, both the
    // path and the bytes have been filled in, which the decoding and the deletion further down
    // rely on.
    std::error_code readError;
    std::string bytes;
    std::optional<fs::path> file;
    if (auto place = plistDataURL(fileName); place.isFailure()) {
        readError = place.error();
    } else {
        file = place.value();
        auto read = foundation::files::read(*file);
        if (read.isFailure()) {
            readError = read.error();
        } else {
            bytes = std::move(read).value();
        }
    }
    if (readError) {
        // Comparing with std::errc tests the portable meaning of the code, not one platform's
        // number. Only a missing file is an ordinary cache miss; denied access, for example, goes
        // to the caller with the system's text.
        if (readError != std::errc::no_such_file_or_directory) {
            print("*** An unexpected error occurred while loading the plist: " + readError.message() +
                  " ***");
            return completionHandler(ChartResult::failure(KTForexError::other(readError.message())));
        }
        // Stays empty when offline. The download is attempted all the same, but then it removes no
        // other cache files of the prefix even if it succeeds.
        std::optional<std::string> replacing;
        if (isOnline(services())) {
            print("Internet Connected");
            replacing.emplace(cachePrefix);
        }
        print("*** No chart file found ***");
        return downloadAndReplaceChart(baseCurrency, outputCurrency, noOfDays, noOfMonth, fileName, replacing,
                                       std::move(completionHandler));
    }
    auto decoded = KTChartExchangeData::decode(bytes);
    if (decoded.isFailure()) {
        print("Error decoding chart data - " + decoded.error().description);
        // Deleted before the download, so a failed download does not leave the broken file to be
        // read again; the next call then finds no file. Other series of the prefix are kept, since
        // downloadAndStoreChart passes no prefix to replace.
        deleteFile(*file);
        return downloadAndStoreChart(baseCurrency, outputCurrency, noOfDays, noOfMonth, fileName,
                                     std::move(completionHandler));
    }
    KTChartExchangeData series = std::move(decoded).value();
    // The comparison is strict: with a frequency of 21600, a series 21599 seconds old is served
    // and one of 21600 seconds is stale. A date in the future gives a negative age and counts as
    // fresh.
    if (series.downloadedOn &&
        foundation::Date::now().timeIntervalSince(*series.downloadedOn) < updateFrequency()) {
        print("Chart data loaded from stored file!");
        return completionHandler(ChartResult::success(std::move(series)));
    }
    if (isOnline(services())) {
        print("Internet Connected");
        // The stale series stays until a new one has arrived: offline, it is all the user has.
        print("Time Elapsed. Lets download again!");
        // The whole prefix is handed over, so a successful download clears the other pairs and
        // ranges cached under it too, not just this series.
        return downloadAndReplaceChart(baseCurrency, outputCurrency, noOfDays, noOfMonth, fileName,
                                       std::string(cachePrefix), std::move(completionHandler));
    }
    // Success is reported although the series is stale; the caller can tell its age only from
    // downloadedOn.
    print("No Internet. So, Chart data loaded from stored file!");
    completionHandler(ChartResult::success(std::move(series)));
}

void KTForex::downloadAndStoreChart(std::string_view baseCurrency, std::string_view outputCurrency,
                                    int noOfDays, std::optional<int> noOfMonth, std::string_view fileName,
                                    ChartCompletion completionHandler) {
    // No prefix to replace: the download writes its own file and leaves the rest of the cache
    // alone.
    downloadAndReplaceChart(baseCurrency, outputCurrency, noOfDays, noOfMonth, fileName, std::nullopt,
                            std::move(completionHandler));
}

void KTForex::downloadAndReplaceChart(std::string_view baseCurrency, std::string_view outputCurrency,
                                      int noOfDays, std::optional<int> noOfMonth, std::string_view fileName,
                                      std::optional<std::string> replacedPrefix,
                                      ChartCompletion completionHandler) {
    // Counts are small in every call; keep them to a sane range.
    const foundation::Date endDate = foundation::Date::now();
    // The month count, when given, overrides the days. Days are taken as 86400 seconds each, so 30
    // days reach back 2592000 seconds; a negative count is clamped to 0, which makes start and end
    // the same moment.
    const foundation::Date startDate =
        noOfMonth ? KTFConstants::subtractingMonths(endDate, std::clamp(*noOfMonth, 0, 1200))
                  : endDate.addingTimeInterval(-86400.0 * std::clamp(noOfDays, 0, 36500));
    // Calling an empty std::function throws, so a missing handler is replaced by one that does
    // nothing.
    auto completion = completionHandler ? std::move(completionHandler) : [](const ChartResult&) {};
    // The completion keeps this copy instead of the object itself, so it does not depend on the
    // KTForex still existing when the download ends. For the same reason it must call only static
    // or free functions.
    const KTForexServices services = this->services();
    downloadChartExchangeData(
        baseCurrency, outputCurrency, startDate, endDate, chartForexSource,
        [services, name = std::string(fileName), replacedPrefix = std::move(replacedPrefix),
         completion = std::move(completion)](ChartResult result) {
            if (result.isFailure()) {
                KTForexError error = result.error();
                // Connectivity is looked at only after a failure, and being offline then replaces
                // whatever error the download gave, including a request that could not be built.
                if (!isOnline(services)) {
                    print("Chart - No Internet Connection");
                    error = KTForexError::noInternet();
                }
                return completion(ChartResult::failure(std::move(error)));
            }
            print("\nChart data successfully received!!");
            // Must come before the save: the new file's name begins with the same prefix, so
            // removing afterwards would delete the series just written. It runs only on success,
            // which keeps the old files when a download fails.
            if (replacedPrefix) removeAllChartPlistFiles(*replacedPrefix);
            try {
                save(result.value().encode(), name);
            } catch (const std::exception& e) {
                // The series is still good; only its cache copy is lost.
                print(std::string("Error encoding chart data - ") + e.what());
            }
            // Comes last because the result is moved away here and encoding still needed it; the
            // caller is also told only after the attempt to write the cache.
            completion(std::move(result));
        },
        services);
}

std::optional<foundation::URLRequest>
KTForex::getChartURLRequest(KTForexSource forexSource, std::string_view baseCurrency,
                            std::string_view outputCurrency, std::string_view startDateString,
                            std::string_view endDateString, const KTRateServiceSettings& settings) {
    using foundation::percentEncode;
    // The codes are checked and percent-encoded as well; the date strings are only encoded.
    if (!KTFConstants::isSafeCode(baseCurrency) || !KTFConstants::isSafeCode(outputCurrency))
        return std::nullopt;
    const std::string base = percentEncode(baseCurrency), output = percentEncode(outputCurrency);
    const std::string start = percentEncode(startDateString), end = percentEncode(endDateString);
    // Each source names the same values differently. The key travels in the query for openexchange
    // and fastforex and in a header for apilayer; the heroku request carries none. It stays empty
    // if makeRequest cannot build the URL, so headers are added only after a test.
    std::optional<foundation::URLRequest> request;
    switch (forexSource) {
    case KTForexSource::heroku:
        request = makeRequest(KTFConstants::herokuChartAPIURLString(settings) + "?base=" + base +
                              "&currencies=" + output + "&start=" + start + "&end=" + end);
        break;
    case KTForexSource::openexchange:
        request = makeRequest(KTFConstants::openexchangeChartAPIURLString(settings) +
                              "?app_id=" + percentEncode(KTFConstants::heroku_app_id(settings)) +
                              "&base=" + base + "&currencies=" + output + "&start=" + start + "&end=" + end);
        break;
    case KTForexSource::apilayer:
        request = makeRequest(KTFConstants::chartFreeAPIURLString(settings) + "?base=" + base +
                              "&symbols=" + output + "&start_date=" + start + "&end_date=" + end);
        if (request) request->addValue(KTFConstants::apiLayerAPIKeyString(settings), "apikey");
        break;
    case KTForexSource::fastforex:
        request = makeRequest(KTFConstants::fastforexChartAPIURLString(settings) + "?from=" + base +
                              "&to=" + output + "&start=" + start + "&end=" + end +
                              "&api_key=" + percentEncode(KTFConstants::fastforex_api_key(settings)));
        if (request) request->setAllHTTPHeaderFields({{"accept", "application/json"}});
        break;
    }
    return request;
}

void KTForex::downloadChartExchangeData(std::string_view baseCurrency, std::string_view outputCurrency,
                                        foundation::Date startDate, foundation::Date endDate,
                                        KTForexSource forexSource, ChartCompletion completionHandler,
                                        const KTForexServices& services) {
    const std::string start = KTFConstants::apiDateString(startDate);
    const std::string end = KTFConstants::apiDateString(endDate);
    // A digital currency on either side sends the pair to fastforex, whatever source the caller
    // asked for. From here on this value must be used, not forexSource, because readSeries has to
    // parse the answer in the shape of the source that was really asked.
    const KTForexSource source =
        isDigital(baseCurrency) || isDigital(outputCurrency) ? KTForexSource::fastforex : forexSource;
    auto request = getChartURLRequest(source, baseCurrency, outputCurrency, start, end, *services.settings);
    if (!request) {
        print("Error: cannot create URL");
        return completionHandler(ChartResult::failure(KTForexError::other(kCannotConstruct)));
    }
    // The output code is copied into a string because the caller's view may no longer be valid
    // when the answer arrives.
    services.session->dataTask(std::move(*request), [source, output = std::string(outputCurrency),
                                                     completion =
                                                         std::move(completionHandler)](DataTaskResult r) {
        if (r.error)
            return completion(ChartResult::failure(KTForexError::serverError(r.error->localizedDescription)));
        if (isHTTPSuccess(r)) {
            // Tested before parsing, so an HTML page sent with a 2xx status is reported as a
            // server error and not as broken JSON.
            if (!isJSONMime(r)) {
                const auto error = KTForexError::serverError("Server doesn't provide JSON!");
                print("Server doesn't provide JSON: " + error.localizedDescription());
                return completion(ChartResult::failure(error));
            }
            return completion(readSeries(source, output, r));
        }
        // For other statuses the server's own error text is preferred when the body has one;
        // otherwise the message is made from the status code.
        if (auto text = errorMember(r)) return completion(ChartResult::failure(KTForexError::other(*text)));
        const auto error = KTForexError::serverError(responseCodeMessage(r));
        print("Http response error: " + error.localizedDescription());
        completion(ChartResult::failure(error));
    });
}

void KTForex::downloadHistoricalExchangeData(foundation::Date date, std::string_view baseCurrency,
                                             std::string_view outputCurrency,
                                             ChartCompletion completionHandler,
                                             const KTForexServices& services) {
    // Left empty for unacceptable codes, so they share the exit below with a URL that could not be
    // built.
    std::optional<foundation::URLRequest> request;
    if (KTFConstants::isSafeCode(baseCurrency) && KTFConstants::isSafeCode(outputCurrency)) {
        // Digital codes are not redirected to another source here, unlike in
        // downloadChartExchangeData.
        request = makeRequest(KTFConstants::historicalAPIURLString(*services.settings) +
                              "?base=" + foundation::percentEncode(baseCurrency) +
                              "&currencies=" + foundation::percentEncode(outputCurrency) +
                              "&date=" + KTFConstants::apiDateString(date));
    }
    if (!request) {
        print("Error: cannot create URL");
        return completionHandler(
            ChartResult::failure(KTForexError::other("Could not construct historical API URL")));
    }
    services.session->dataTask(std::move(*request), [completion =
                                                         std::move(completionHandler)](DataTaskResult r) {
        if (r.error)
            return completion(ChartResult::failure(KTForexError::serverError(r.error->localizedDescription)));
        // Any status outside 2xx is reported by its code alone; an error text in the body is not
        // looked for.
        if (!isHTTPSuccess(r))
            return completion(ChartResult::failure(KTForexError::serverError(responseCodeMessage(r))));
        if (!isJSONMime(r))
            return completion(
                ChartResult::failure(KTForexError::serverError("Server doesn't provide JSON!")));
        std::string description;
        if (!r.data) {
            readJSON(r.data, description);
            return completion(
                ChartResult::failure(KTForexError::objectSerialization("JSON Error: " + description)));
        }
        auto decoded = KTChartExchangeData::decode(*r.data);
        if (decoded.isFailure()) {
            return completion(ChartResult::failure(
                KTForexError::objectSerialization("JSON Error: " + decoded.error().description)));
        }
        KTChartExchangeData data = std::move(decoded).value();
        // Nothing is saved here, so the stamp only tells the caller when the rate was received.
        data.downloadedOn = foundation::Date::now();
        completion(ChartResult::success(std::move(data)));
    });
}

void KTForex::removeAllChartPlistFiles(std::string_view cachePrefix) {
    if (!KTFConstants::isSafePrefix(cachePrefix)) return;
    const fs::path folder = cacheDirectory();
    // Both sides are compared in lower case. Prefix "Home" becomes "ktforex_chart_home" and
    // matches by leading characters alone, so "ktforex_chart_home2_usd_eur_30.plist" is removed as
    // well.
    const std::string wanted = lowercased(std::string(kChartFilePrefix) + std::string(cachePrefix));
    std::error_code ec;
    // With an error code passed, a folder that cannot be opened is reported below and does not
    // throw.
    fs::directory_iterator it(folder, ec);
    if (ec) {
        print("Error removing chart files - " + ec.message());
        return;
    }
    // A failing increment turns the iterator into the end iterator, so the loop stops and the
    // error is printed after it.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name.front() == '.') continue;
        // substr cuts at the end of a shorter name without throwing; such a name simply compares
        // unequal.
        if (lowercased(name.substr(0, wanted.size())) != wanted) continue;
        // Kept apart from ec, which belongs to the iteration. A file that has already gone sets no
        // error, so only a real failure stops the loop; files deleted up to then stay deleted.
        std::error_code removeError;
        fs::remove(it->path(), removeError);
        if (removeError) {
            print("Error removing chart files - " + removeError.message());
            return;
        }
    }
    if (ec) print("Error removing chart files - " + ec.message());
}
