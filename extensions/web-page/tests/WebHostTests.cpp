// The native-messaging host run over pipes, as a browser runs it.
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "extensions/web-page/NativeHostManifest.hpp"
#include "extensions/web-page/tests/WebPageTestSupport.hpp"
#include "extensions/web-page/tests/support/HostProcess.hpp"
#include "platform/testing/LoopbackServer.hpp"

using nlohmann::json;

namespace {

// The caller argument the host accepts. Without it the process ends before it answers a message.
const std::string kOrigin = NativeHostManifest::allowedOrigin();

json request(std::string command, json fields = json::object()) {
    fields["message"] = std::move(command);
    if (!fields.contains("item")) fields["item"] = "www.shop.test";
    return fields;
}

// Parsing throws on a reply that is no JSON, which fails the test at this point.
json ask(HostProcess& host, const json& message) {
    return json::parse(host.ask(message.dump()));
}

} // namespace

TEST(WebHost, SiteInformationHasEveryKeyAndMarksAnUnknownSite) {
    ExtensionStores stores;
    HostProcess host({kOrigin});
    // The request has no path, which is why path comes back as null below.
    const json reply =
        ask(host, request("bgFetchWebsiteInfo", {{"lang", "en"}, {"url", "https://www.shop.test/"}}));
    const char* keys[] = {"extensionMessage",
                          "image",
                          "hostname",
                          "websitename",
                          "path",
                          "url",
                          "lang",
                          "selectedLocaleIdentifier",
                          "convertFrom",
                          "convertTo",
                          "autoConvert",
                          "autoConvertAllurl",
                          "recentRegions",
                          "allRegion",
                          "favCurrency",
                          "allCurrency",
                          "isAlreadyConverted",
                          "loading_locale",
                          "region_locale",
                          "convert_from_locale",
                          "convert_to_locale",
                          "auto_current_locale",
                          "auto_all_locale",
                          "problem_loacle",
                          "convert_locale",
                          "revert_locale",
                          "already_locale",
                          "privacy_locale",
                          "unspecified_locale",
                          "auto_locale",
                          "try_locale"};
    // The count and the loop together pin the exact set of keys: a missing one fails the loop, an
    // extra one the count. The spellings, problem_loacle included, are the names the reply really
    // uses.
    EXPECT_EQ(reply.size(), std::size(keys));
    for (const char* key : keys)
        EXPECT_TRUE(reply.contains(key)) << key;
    EXPECT_EQ(reply["extensionMessage"], "bgFetchWebsiteInfo");
    EXPECT_EQ(reply["hostname"], "www.shop.test");
    EXPECT_EQ(reply["websitename"], "shop.test");
    EXPECT_TRUE(reply["path"].is_null());
    EXPECT_TRUE(reply["image"].is_null());
    EXPECT_EQ(reply["url"], "https://www.shop.test/");
    // Nothing is stored for this site and the tag en names no region, so source currency and
    // region both read "--", the value for no choice.
    EXPECT_EQ(reply["convertFrom"], "--");
    EXPECT_EQ(reply["favCurrency"][0], "--");
    EXPECT_EQ(reply["selectedLocaleIdentifier"], "--");
    EXPECT_EQ(reply["convertTo"], "USD");
    EXPECT_EQ(reply["autoConvert"], false);
    EXPECT_EQ(reply["isAlreadyConverted"], false);
    EXPECT_EQ(reply["auto_all_locale"], "Auto Convert For All Websites");
    // A region row is four strings with the identifier last, which is why other tests look at
    // index 3.
    EXPECT_EQ(reply["allRegion"][0], json::array({"--", "Auto", "", "--"}));
    EXPECT_TRUE(std::is_sorted(reply["allCurrency"].begin(), reply["allCurrency"].end()));
    // 0 is the status for input that ended between two messages, so the host was still in its loop
    // until then.
    EXPECT_EQ(host.finish(), 0);
}

TEST(WebHost, SettingsCommandsStoreValidatedChoicesPerSite) {
    ExtensionStores stores;
    HostProcess host({kOrigin});
    // The path begins with a language code and goes on, so these choices belong to shop.test/de
    // and not to shop.test.
    const auto toCurrency = [&](const char* code) {
        return ask(host, request("changeConvertToCurrency", {{"path", "/de/shop/x"}, {"convertTo", code}}));
    };
    // Nine codes, one again (to the front), a tenth (the oldest leaves), one outside the catalog.
    for (const char* code :
         {"EUR", "GBP", "JPY", "CHF", "CAD", "AUD", "SEK", "NOK", "DKK", "GBP", "PLN", "<b>"})
        EXPECT_EQ(toCurrency(code), json::object()) << code;

    // Choosing a region also stores its currency, CHF, as the site's input currency and moves it
    // to the front of the recent ones. Both show in the checks below.
    ask(host, request("changeWebRegion", {{"path", "/de/shop/x"}, {"selectedLocaleIdentifier", "de_CH"}}));
    // "--" is stored as a choice of its own for shop.test, and it brings no input currency with
    // it.
    ask(host, request("changeWebRegion", {{"path", "/"}, {"selectedLocaleIdentifier", "--"}}));
    // The path /x gives the key shop.test again, so if this identifier were accepted it would
    // replace the "--" stored just before.
    json invalid = request("changeWebRegion", {{"path", "/x"}, {"selectedLocaleIdentifier", "../../etc"}});
    ask(host, invalid);
    // The number 1 is not accepted for a boolean here, so the auto-convert dictionary stays empty.
    ask(host, request("changeAutoConvert", {{"path", "/"}, {"autoConvert", 1}}));
    // The host is a separate process: it has to end before its writes are checked through the
    // stores.
    EXPECT_EQ(host.finish(), 0);

    const auto& settings = *stores.manager;
    // After the first nine codes the list runs from DKK back to EUR. GBP moves to the front, PLN
    // pushes out EUR, and the region's CHF then moves from eighth place to the front.
    EXPECT_EQ(settings.recentCurrencies(),
              (std::vector<std::string>{"CHF", "PLN", "GBP", "DKK", "NOK", "SEK", "AUD", "CAD", "JPY"}));
    // The reply to "<b>" is the same {} as for a valid code, so its refusal shows only here, where
    // PLN is still the site's choice.
    EXPECT_EQ(settings.websiteExtensionOutputCurrency(),
              (std::map<std::string, std::string>{{"shop.test/de", "PLN"}}));
    EXPECT_EQ(settings.websiteExtensionRegionIdentifier(),
              (std::map<std::string, std::string>{{"shop.test/de", "de_CH"}, {"shop.test", "--"}}));
    EXPECT_EQ(settings.websiteExtensionInputCurrency(),
              (std::map<std::string, std::string>{{"shop.test/de", "CHF"}}));
    EXPECT_TRUE(settings.websiteExtensionAutoConvert().empty());
    ASSERT_FALSE(settings.recentRegions().empty());
    // The automatic choice counts as a recent region too and was the last valid one.
    EXPECT_EQ(settings.recentRegions()[0][3], "--");
}

TEST(WebHost, AManualConversionConvertsOnceAndNeverTheTargetCurrency) {
    ExtensionStores stores;
    stores.manager->setSiteRegionIdentifier("shop.test", "de_CH");
    stores.cacheLatestRates();
    HostProcess host({kOrigin});
    // The null entry is no text but keeps its place: three entries go in and three must come back,
    // or the later nodes would get the wrong text.
    const json convert =
        request("convertCurrency", {{"path", "/p"},
                                    {"body", "<p>CHF 120.00</p>"},
                                    {"arrayData", json::array({"Preis", "CHF 120.00", nullptr})}});
    // Automatic conversion is off and nobody has asked yet, so the page is left alone.
    EXPECT_EQ(ask(host, convert), json::object());
    // This sets a stored flag that allows one conversion; the next successful convertCurrency uses
    // it up.
    EXPECT_EQ(ask(host, request("manualConvert")), json::object());
    const json first = ask(host, convert);
    ASSERT_TRUE(first.contains("convertedArrayData")) << first;
    EXPECT_EQ(first["convertedArrayData"].size(), 3u);
    EXPECT_EQ(first["convertedArrayData"][0], "Preis");
    const std::string price = first["convertedArrayData"][1];
    EXPECT_TRUE(price.find('$') != std::string::npos && price.find("150") != std::string::npos) << price;
    EXPECT_EQ(first["toCurrencyCode"], "USD");
    // The same message again gets nothing, as the flag is spent.
    EXPECT_EQ(ask(host, convert), json::object());

    // The stored region makes CHF the source, so source and target are now the same.
    json toFrancs = request("changeConvertToCurrency", {{"path", "/p"}, {"convertTo", "CHF"}});
    ask(host, toFrancs);
    ask(host, request("manualConvert"));
    EXPECT_EQ(ask(host, convert), json::object());
    EXPECT_EQ(host.finish(), 0);
    // No conversion took place, so the second request's flag is still set.
    EXPECT_TRUE(stores.manager->manualConvertTempValue());
}

// A fresh profile whose rate download fails (no network, a service that refuses): the first
// conversion does not go without rates, it converts with the rates the package ships.
TEST(WebHost, OnAFreshProfileTheFirstConversionFallsBackToTheBundledRates) {
    // No rates are cached for this test, and the service below answers 503, so neither the cache
    // nor a download can supply them.
    ExtensionStores stores;
    stores.manager->setSiteRegionIdentifier("shop.test", "de_CH");
    varnel_testing::LoopbackServer refusing({{"/fetch-all", {503, "text/html", "busy"}}});
    // The host gets its environment when it is started, so both variables must be set before the
    // HostProcess is made.
    varnel_testing::ScopedEnv service{"VARNEL_FASTFOREX_HOST", refusing.baseURL()};
    varnel_testing::ScopedEnv key{"VARNEL_FASTFOREX_KEY", "test-key"};
    HostProcess host({kOrigin});
    EXPECT_EQ(ask(host, request("manualConvert")), json::object());
    const json converted =
        ask(host, request("convertCurrency",
                          {{"path", "/p"}, {"body", ""}, {"arrayData", json::array({"CHF 120.00"})}}));
    ASSERT_TRUE(converted.contains("convertedArrayData")) << converted;
    const std::string price = converted["convertedArrayData"][0];
    // Only the dollar sign is checked, since the amount depends on the rates in the package.
    EXPECT_NE(price.find('$'), std::string::npos) << price;
    EXPECT_EQ(host.finish(), 0);
    // A conversion with the bundled rates counts as the one that was asked for and clears the
    // flag.
    EXPECT_FALSE(stores.manager->manualConvertTempValue());
}

TEST(WebHost, MarkupModeOnlyForARealBoolean) {
    ExtensionStores stores;
    stores.manager->setSiteRegionIdentifier("shop.test", "de_CH");
    stores.manager->setDefaultWebAutoConvertValue(true);
    stores.cacheLatestRates();
    HostProcess host({kOrigin});
    // "yes" is a string, so the page is handled as texts. The reply has convertedArrayData even
    // though the request has no arrayData.
    json m = request("convertCurrency", {{"path", "/"}, {"body", "<p>CHF 120.00</p>"}, {"heavyMode", "yes"}});
    const json asText = ask(host, m);
    EXPECT_TRUE(asText.contains("convertedArrayData")) << asText;
    // The same message with a real true is answered with marked-up HTML in body instead.
    m["heavyMode"] = true;
    const json asMarkup = ask(host, m);
    ASSERT_TRUE(asMarkup.contains("body")) << asMarkup;
    EXPECT_NE(asMarkup["body"].get<std::string>().find("<!--Varnel: Converted To USD -->"),
              std::string::npos);
}

// A page's text with bytes that are no UTF-8 still converts: they arrive as replacement characters.
TEST(WebHost, APageTextThatIsNoUtf8IsConvertedWithReplacementCharacters) {
    ExtensionStores stores;
    stores.manager->setSiteRegionIdentifier("shop.test", "de_CH");
    stores.manager->setDefaultWebAutoConvertValue(true);
    stores.cacheLatestRates();
    HostProcess host({kOrigin});
    const std::string message =
        request("convertCurrency",
                {{"path", "/"}, {"body", ""}, {"arrayData", json::array({"PLACE CHF 120.00"})}})
            .dump();
    // dump() throws on text that is not UTF-8, so the message is built with a placeholder and the
    // raw bytes are put in afterwards.
    std::string hostile = message;
    hostile.replace(hostile.find("PLACE"), 5, "\xff\xfe");
    const json reply = json::parse(host.ask(hostile));
    ASSERT_TRUE(reply.contains("convertedArrayData")) << reply;
    const std::string price = reply["convertedArrayData"][0];
    // Each of the two bytes becomes a replacement character of its own (EF BF BD), followed by the
    // space that stood after the placeholder.
    EXPECT_TRUE(price.starts_with("\xEF\xBF\xBD\xEF\xBF\xBD ")) << price;
    EXPECT_NE(price.find("150"), std::string::npos) << price;
    EXPECT_EQ(host.finish(), 0);
}

TEST(WebHost, MalformedMessagesGetTheEmptyReply) {
    ExtensionStores stores;
    // One host gets all the messages, so this also shows that a bad one does not end the loop.
    HostProcess host({kOrigin});
    // The faults go from no JSON at all, through JSON that is no object, to a missing or
    // non-string item, a missing or unknown command, and a conversion without any text.
    for (const char* text : {"not json", "[1,2]", "\"text\"", R"({"message":"bgFetchWebsiteInfo"})",
                             R"({"message":"bgFetchWebsiteInfo","item":7})", R"({"item":"a.com"})",
                             R"({"message":"eraseEverything","item":"a.com"})",
                             R"({"message":"convertCurrency","item":"a.com","path":"/"})"})
        EXPECT_EQ(host.ask(text), "{}") << text;
    EXPECT_EQ(host.finish(), 0);
}

TEST(WebHost, RefusesAnOversizedMessageWithoutAllocatingIt) {
    ExtensionStores stores;
#if defined(__SANITIZE_ADDRESS__)
    const std::optional<long> limit; // the sanitizer reserves more address space than any cap
#else
    // 1 GiB of address space: setting aside the length announced below would fail under this cap.
    const std::optional<long> limit = 1L << 30;
#endif
    HostProcess host({kOrigin}, limit);
    // The header announces 4,294,967,040 bytes but 11 follow. The input then ends inside the
    // message, which gives status 1.
    host.sendFrame(0xFFFFFF00u, "{\"message\":");
    EXPECT_EQ(host.finish(), 1);
    HostProcess next({kOrigin}, limit);
    // This message arrives complete, so the host can answer that it is too large and go on. It
    // must first get past all 20 MiB, or it would take the spaces for the next message's header.
    next.sendFrame(20 * 1024 * 1024, std::string(20 * 1024 * 1024, ' '));
    EXPECT_EQ(next.receive(), R"({"error":"messageTooLarge"})");
    // A normal answer shows that the host found the start of the next message.
    EXPECT_EQ(json::parse(next.ask(request("manualConvert").dump())), json::object());
    EXPECT_EQ(next.finish(), 0);
}

TEST(WebHost, RefusesAReplyOverTheBrowsersLimitWhole) {
    ExtensionStores stores;
    stores.manager->setSiteRegionIdentifier("shop.test", "de_CH");
    stores.manager->setDefaultWebAutoConvertValue(true);
    HostProcess host({kOrigin});
    json nodes = json::array();
    // At about 40 bytes a text, 40,000 of them make some 1.6 MB, which is accepted as a message
    // but is over the 1 MB allowed for a reply.
    for (int i = 0; i < 40000; ++i)
        nodes.push_back("Preis CHF 12.00 pro Stück, inklusive MwSt");
    const json reply =
        ask(host, request("convertCurrency", {{"path", "/"}, {"body", ""}, {"arrayData", nodes}}));
    // The error stands in for the entire reply; no shortened list of texts is sent. The host goes
    // on and ends with 0.
    EXPECT_EQ(reply, json({{"error", "replyTooLarge"}}));
    EXPECT_EQ(host.finish(), 0);
}

TEST(WebHost, AnswersOnlyOurExtension) {
    ExtensionStores stores;
    // No caller, another extension's origin, and the right origin with one character added: the
    // comparison has to be exact, not by prefix.
    for (std::vector<std::string> arguments : {std::vector<std::string>{},
                                               {"chrome-extension://aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa/"},
                                               {kOrigin + "x"}}) {
        HostProcess host(arguments);
        host.send(request("manualConvert").dump());
        EXPECT_EQ(host.receive(), std::nullopt);
        EXPECT_EQ(host.finish(), 1);
    }
    // The message sent above would have set this flag, so a false value shows that it was not
    // acted on.
    EXPECT_FALSE(stores.manager->manualConvertTempValue());
}

TEST(WebHost, InstallsAManifestNamingOnlyOurExtension) {
    varnel_testing::TempDir profile;
    EXPECT_EQ(HostProcess({"--install", "--user-data-dir", profile.path().string()}).finish(), 0);
    const auto file = profile.path() / "NativeMessagingHosts" / "com.halvenworks.varnel.json";
    std::ifstream in(file);
    const json manifest = json::parse(in);
    EXPECT_EQ(manifest["name"], "com.halvenworks.varnel");
    EXPECT_EQ(manifest["type"], "stdio");
    // Comparing the whole array makes sure that no second origin is allowed.
    EXPECT_EQ(manifest["allowed_origins"], json::array({kOrigin}));
    // On Linux the browser accepts only an absolute path to the host program.
    EXPECT_TRUE(std::filesystem::path(manifest["path"].get<std::string>()).is_absolute());
    EXPECT_EQ(HostProcess({"--uninstall", "--user-data-dir", profile.path().string()}).finish(), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
}

// Under an open umask (000) nothing --install makes may be writable by others: another user could
// put a manifest there and have the browser start their program as this one.
TEST(WebHost, InstallUnderAnOpenUmaskLeavesNoFolderOthersCanWrite) {
    using varnel_testing::modeOf;
    varnel_testing::TempDir home;
    // Without XDG_CONFIG_HOME and with HOME in the temporary folder, an install without a profile
    // writes to .config there and not to the real user's.
    varnel_testing::ScopedEnv noConfig("XDG_CONFIG_HOME", std::nullopt);
    varnel_testing::ScopedEnv user("HOME", home.path().string());
    const auto profile = home.path() / "profiles" / "work";
    // Ours from an earlier install under such a umask.
    std::filesystem::create_directories(profile / "NativeMessagingHosts");
    // The folder starts at 0777, so the install has to correct a folder it finds as well as create
    // new ones properly.
    std::filesystem::permissions(profile / "NativeMessagingHosts", std::filesystem::perms::all);
    {
        // The host processes inherit this umask. The inner block puts the old one back before the
        // checks.
        varnel_testing::ScopedUmask open(0);
        // Without a profile folder the manifest goes to the default places of both browsers
        // checked below.
        ASSERT_EQ(HostProcess({"--install"}).finish(), 0);
        ASSERT_EQ(HostProcess({"--install", "--user-data-dir", profile.string()}).finish(), 0);
    }
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.path())) {
        const unsigned mode = modeOf(entry.path());
        if (entry.is_directory()) {
            // 022 are the write bits of group and others; directories may differ in the rest of
            // their mode.
            EXPECT_EQ(mode & 022, 0u) << entry.path() << " " << std::oct << mode;
        } else {
            EXPECT_EQ(mode, 0644u) << entry.path();
        }
    }
    EXPECT_EQ(modeOf(home.path() / ".config"), 0755u); // the user's, as the umask gives it (capped)
    // The install creates these two folders itself and keeps them to the user alone.
    for (const char* browser : {"chromium", "google-chrome"})
        EXPECT_EQ(modeOf(home.path() / ".config" / browser / "NativeMessagingHosts"), 0700u) << browser;
    // A folder that was already there loses only the write bits of group and others: 0777 becomes
    // 0755, not 0700.
    EXPECT_EQ(modeOf(profile / "NativeMessagingHosts"), 0755u);
    EXPECT_TRUE(std::filesystem::exists(profile / "NativeMessagingHosts" / "com.halvenworks.varnel.json"));
}
