/*
 * Checks which rate hosts are accepted and where keys and hosts are read from. A host that breaks
 * the rules turns into an empty string, which elsewhere means that no request is built. Loading
 * takes the private settings file first and lets environment variables override it, so the second
 * test clears those variables before it writes the file.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "packages/rates/KTRateServiceSettings.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/testing/Testing.hpp"

namespace {

using varnel_testing::ScopedEnv;

TEST(ForexSettings, HostsMustBeHttpsOrLoopback) {
    EXPECT_EQ(KTRateServiceSettings::normalizedHost("https://api.fastforex.io/"), "https://api.fastforex.io");
    EXPECT_EQ(KTRateServiceSettings::normalizedHost("https://rates.example:8443/v1"),
              "https://rates.example:8443/v1");
    EXPECT_EQ(KTRateServiceSettings::normalizedHost("http://127.0.0.1:8080"), "http://127.0.0.1:8080");
    EXPECT_EQ(KTRateServiceSettings::normalizedHost("http://[::1]:9"), "http://[::1]:9");
    EXPECT_EQ(KTRateServiceSettings::normalizedHost("http://localhost"), "http://localhost");
    for (const char* bad : {"http://rates.example", "ftp://x", "https://", "https://a b", "https://x?y=1",
                            "https://user@host", "http://127.0.0.1.evil.example", ""}) {
        EXPECT_EQ(KTRateServiceSettings::normalizedHost(bad), "") << bad;
    }
}

TEST(ForexSettings, FileThenEnvironmentAndOnlyAPrivateFile) {
    varnel_testing::TempHome home;
    varnel_testing::ConsoleCapture console;
    // Unset for the whole test, so that values from the developer's own shell cannot override the
    // file.
    ScopedEnv a("VARNEL_FASTFOREX_KEY", std::nullopt), b("VARNEL_RATES_HOST", std::nullopt),
        c("VARNEL_APILAYER_KEY", std::nullopt), d("VARNEL_FASTFOREX_HOST", std::nullopt);
    const auto file = KTRateServiceSettings::defaultFile();
    ASSERT_TRUE(
        foundation::files::writeAtomically(
            file, R"({"fastforexKey":"k-1","ownServerHost":"https://own.example","apilayerKey":"a&b"})")
            .isSuccess());
    auto settings = KTRateServiceSettings::load();
    EXPECT_EQ(settings.fastforexKey, "k-1");
    EXPECT_EQ(settings.ownServerHost, "https://own.example");
    EXPECT_EQ(settings.apilayerKey, ""); // not a key's text
    // The file names no fastforex host, so the built-in one stays.
    EXPECT_EQ(settings.fastforexHost, "https://api.fastforex.io");

    {
        // Both overrides end with this block. If k-2 lasted longer, the refused load below would
        // still find a key.
        ScopedEnv key("VARNEL_FASTFOREX_KEY", "k-2");
        ScopedEnv host("VARNEL_FASTFOREX_HOST", "http://rates.example");
        auto fromEnvironment = KTRateServiceSettings::load();
        EXPECT_EQ(fromEnvironment.fastforexKey, "k-2");
        EXPECT_EQ(fromEnvironment.fastforexHost, ""); // plain http off loopback: no requests at all
    }

    // Mode 0644 lets group and others read the file, and then the whole file is ignored, hosts as
    // well as keys.
    ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
    auto refused = KTRateServiceSettings::load();
    EXPECT_EQ(refused.fastforexKey, "");
    EXPECT_EQ(refused.ownServerHost, "");
    bool warned = false;
    for (const auto& line : console.lines()) {
        warned = warned || line.find("readable by others") != std::string::npos;
        // The warning may name the problem but must not print the key.
        EXPECT_EQ(line.find("k-1"), std::string::npos);
    }
    EXPECT_TRUE(warned);
}

} // namespace
