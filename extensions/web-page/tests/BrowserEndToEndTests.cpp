// The whole path in a real browser: headless Chromium with a private profile loads the extension
// and a shop page from 127.0.0.1; the extension asks the host (registered in that profile) and
// writes the converted prices into the page.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "extensions/web-page/tests/WebPageTestSupport.hpp"
#include "extensions/web-page/tests/support/DevToolsBrowser.hpp"
#include "extensions/web-page/tests/support/HostProcess.hpp"
#include "platform/testing/LoopbackServer.hpp"
#include "platform/testing/Testing.hpp"

namespace {

std::optional<std::string> chromium() {
    for (const char* candidate : {"/usr/bin/chromium", "/usr/bin/chromium-browser"}) {
        if (::access(candidate, X_OK) == 0) return candidate;
    }
    return std::nullopt;
}

// Runs a program with its standard output into `output`; its exit status.
int run(std::vector<std::string> arguments, const std::filesystem::path& output) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : arguments)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::FILE* out = std::fopen(output.c_str(), "w");
        std::FILE* err = std::fopen((output.string() + ".log").c_str(), "w");
        if (out == nullptr || err == nullptr) ::_exit(126);
        ::dup2(::fileno(out), STDOUT_FILENO);
        ::dup2(::fileno(err), STDERR_FILENO);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

const char* kShop = R"(<!doctype html>
<html lang="de-CH"><head><meta charset="utf-8"><title>Velo-Laden</title></head>
<body style="font: 20px sans-serif; margin: 24px">
<h1>Velo-Laden</h1>
<p>Stadtvelo <span id="bike">CHF 120.00</span></p>
<p>Helm <b id="helmet">CHF 45.50</b></p>
<textarea>CHF 10.00</textarea>
<img src="/slow.png" width="1" height="1">
</body></html>)";

// How long the page's load is held back: time for the host to start and convert, also when the
// machine is busy or the host runs under the sanitizers.
#if defined(__SANITIZE_ADDRESS__)
constexpr double kLoadHold = 15.0;
#else
constexpr double kLoadHold = 6.0;
#endif

// The page as headless Chromium with the extension leaves it once loaded; empty when Chromium
// could not run here (`status` says why).
std::string dumpedPage(const std::string& browser, const varnel_testing::TempDir& profile,
                       const std::string& url, int& status) {
    const std::string extension = VARNEL_WEB_EXTENSION_DIR;
    const auto dom = profile.path() / "dom.html";
    status = run({"/usr/bin/timeout", "300", browser, "--headless=new", "--no-sandbox", "--disable-gpu",
                  "--no-first-run", "--user-data-dir=" + profile.path().string(),
                  "--load-extension=" + extension, "--disable-extensions-except=" + extension,
                  "--disable-features=DisableLoadExtensionCommandLineSwitch", "--dump-dom", url},
                 dom);
    std::ifstream in(dom);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Chromium with a private profile where the host is registered, and the extension's stores with
// fresh rates and automatic conversion for every site.
class BrowserEndToEnd : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!browser)
            GTEST_SKIP() << "Chromium is not installed (Debian package chromium): no browser to run";
        stores.manager->setDefaultWebAutoConvertValue(true);
        stores.cacheLatestRates();
        ASSERT_EQ(HostProcess({"--install", "--user-data-dir", profile.path().string()}).finish(), 0);
    }

    const std::optional<std::string> browser = chromium();
    ExtensionStores stores;
    varnel_testing::TempDir profile;
};

} // namespace

TEST_F(BrowserEndToEnd, ConvertsThePricesOfAShopPageInHeadlessChromium) {
    // The image holds the page's load event back, so the DOM is dumped after the conversion.
    varnel_testing::LoopbackServer server({{"/shop.html", {200, "text/html; charset=utf-8", kShop}},
                                           {"/slow.png", {404, "text/plain", "", kLoadHold}}});
    int status = 0;
    const std::string page = dumpedPage(*browser, profile, server.baseURL() + "/shop.html", status);
    if (status != 0 && page.empty()) GTEST_SKIP() << "Chromium could not start here (exit " << status << ")";
    EXPECT_NE(page.find(R"(data-varnel-converted="USD")"), std::string::npos) << page;
    // The dollar sign's spacing follows the browser host's locale.
    EXPECT_TRUE(std::regex_search(page, std::regex(R"(<span id="bike">\$(&nbsp;| )?150</span>)"))) << page;
    EXPECT_EQ(page.find("CHF 120.00"), std::string::npos) << page;
    EXPECT_NE(page.find("<textarea>CHF 10.00</textarea>"), std::string::npos) << page;

    // VARNEL_E2E_SCREENSHOT=<file.png> also keeps a picture of the converted page.
    if (const char* shot = std::getenv("VARNEL_E2E_SCREENSHOT"); shot != nullptr && *shot != '\0') {
        const std::string extension = VARNEL_WEB_EXTENSION_DIR;
        run({"/usr/bin/timeout", "90", *browser, "--headless=new", "--no-sandbox", "--disable-gpu",
             "--no-first-run", "--user-data-dir=" + profile.path().string(), "--load-extension=" + extension,
             "--disable-extensions-except=" + extension,
             "--disable-features=DisableLoadExtensionCommandLineSwitch", "--window-size=480,320",
             std::string("--screenshot=") + shot, server.baseURL() + "/shop.html"},
            profile.path() / "screenshot.out");
    }
}

// A catalogue page whose prices, converted in one reply, would exceed the browser's 1 MB limit for
// a native host's reply: the content script sends its text in batches, and every price converts.
TEST_F(BrowserEndToEnd, ConvertsAPageTooLargeForOneReply) {
    // The load is held until the conversion marks the page (the page's own script then drops the
    // image that holds it), or at most the hold.
    std::string shop = R"(<!doctype html>
<html lang="de-CH"><head><meta charset="utf-8"><title>Katalog</title>
<script>
new MutationObserver(() => {
  if (document.documentElement.dataset.varnelConverted) document.getElementById("hold").removeAttribute("src");
}).observe(document.documentElement, { attributes: true });
</script></head>
<body><img id="hold" src="/slow.png" width="1" height="1">
)";
    constexpr int kItems = 24000;
    std::size_t textBytes = 0;
    for (int i = 1; i <= kItems; ++i) {
        const std::string text =
            "Artikel " + std::to_string(i) + ": Stadtvelo mit Licht und Schloss, CHF 120.00";
        textBytes += text.size() + 3; // as a JSON text in the reply's array
        shop += "<p id=\"item" + std::to_string(i) + "\">" + text + "</p>\n";
    }
    shop += "</body></html>";
    ASSERT_GT(textBytes, 1024u * 1024u) << "the page's text alone must not fit one reply";
    varnel_testing::LoopbackServer server({{"/catalogue.html", {200, "text/html; charset=utf-8", shop}},
                                           {"/slow.png", {404, "text/plain", "", 20 * kLoadHold}}});

    int status = 0;
    const std::string page = dumpedPage(*browser, profile, server.baseURL() + "/catalogue.html", status);
    if (status != 0 && page.empty()) GTEST_SKIP() << "Chromium could not start here (exit " << status << ")";
    EXPECT_NE(page.find(R"(data-varnel-converted="USD")"), std::string::npos) << page.substr(0, 2000);
    if (const auto left = page.find("CHF 120.00"); left != std::string::npos) {
        std::size_t count = 0;
        for (auto at = left; at != std::string::npos; at = page.find("CHF 120.00", at + 1))
            ++count;
        const auto item = page.rfind("<p id=\"item", left);
        ADD_FAILURE() << count << " prices were left unconverted, the first in "
                      << page.substr(item, page.find('>', item) - item + 1);
    }
    for (int i : {1, kItems / 2, kItems})
        EXPECT_TRUE(std::regex_search(
            page, std::regex("<p id=\"item" + std::to_string(i) + "\">Artikel " + std::to_string(i) +
                             ": Stadtvelo mit Licht und Schloss, \\$(&nbsp;| )?150</p>")))
            << "item " << i;
}

// A fresh profile: no rates cached, automatic conversion off. The download of the rates is slow
// (each host program that starts one is gone before it answers, but the one converting). The
// popup's Convert waits for the rates and converts; the popup then says the page is converted.
TEST(BrowserOnAFreshProfile, TheFirstConvertWaitsForTheRatesAndThePopupSaysAlreadyConverted) {
    const auto browser = chromium();
    if (!browser) GTEST_SKIP() << "Chromium is not installed (Debian package chromium): no browser to run";
    ExtensionStores stores;
    varnel_testing::TempDir profile;
    varnel_testing::LoopbackServer rates(
        {{"/fetch-all", {200, "application/json", R"({"base":"USD","results":{"CHF":0.8,"EUR":0.9}})", 1.0}},
         {"/crypto/fetch-prices", {200, "application/json", R"({"prices":{}})", 1.0}}});
    varnel_testing::LoopbackServer shop({{"/shop.html", {200, "text/html; charset=utf-8", kShop}}});
    // The browser, and the hosts it starts, ask this rate service.
    varnel_testing::ScopedEnv host{"VARNEL_FASTFOREX_HOST", rates.baseURL()};
    varnel_testing::ScopedEnv key{"VARNEL_FASTFOREX_KEY", "test-key"};
    ASSERT_EQ(HostProcess({"--install", "--user-data-dir", profile.path().string()}).finish(), 0);

    DevToolsBrowser chrome(*browser, profile.path().string(), VARNEL_WEB_EXTENSION_DIR);
    if (!chrome.started()) GTEST_SKIP() << "Chromium could not start here";
    const auto page = chrome.open(shop.baseURL() + "/shop.html");
    ASSERT_TRUE(page);
    auto popup = chrome.pressExtensionButton();
    ASSERT_TRUE(popup);
    ASSERT_TRUE(chrome.waitFor(*popup, "document.getElementById('site').textContent === '127.0.0.1'"));
    EXPECT_EQ(chrome.evaluate(*popup, "document.getElementById('status').textContent"), "");
    ASSERT_TRUE(chrome.evaluate(*popup, "document.getElementById('convert').click(), true"));

    ASSERT_TRUE(chrome.waitFor(*page, "document.documentElement.dataset.varnelConverted === 'USD'"))
        << chrome.evaluate(*page, "document.body.innerHTML").value_or("").dump();
    const auto price = chrome.evaluate(*page, "document.getElementById('bike').textContent");
    ASSERT_TRUE(price && price->is_string());
    EXPECT_TRUE(std::regex_search(price->get<std::string>(), std::regex(R"(^\$(\u00a0| )?150$)"))) << *price;

    chrome.closePopup();
    popup = chrome.pressExtensionButton();
    ASSERT_TRUE(popup);
    EXPECT_TRUE(
        chrome.waitFor(*popup, "document.getElementById('status').textContent === 'Already Converted'"))
        << chrome.evaluate(*popup, "document.getElementById('status').textContent").value_or("").dump();
}
