/*
 * Gives each test a store of its own on a file in a temporary folder, and counts the store's
 * change notifications while the test runs. Tests build records with the static helpers, add them
 * through the store, and call drain() to run whatever was posted to the main run loop before they
 * check results.
 */
#pragma once
// A store of saved conversions on a temporary file, virtual time, and a count of the change
// notifications delivered so far.
#include <ctime>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelDBManager.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/RunLoop.hpp"
#include "platform/testing/Testing.hpp"

class BookmarkStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto opened = QuondelDBManager::open(dir.path() / "store.sqlite");
        // A fatal failure here leaves SetUp before the value is taken, and the test body is then
        // skipped.
        ASSERT_TRUE(opened) << opened.error().message;
        store = opened.value();
        observer = foundation::NotificationCenter::defaultCenter().addObserver(
            QuondelDBManager::changeNotification, nullptr,
            [this](const foundation::Notification&) { ++changes; });
    }

  public:
    static void drain() { foundation::RunLoop::main().runUntilIdle(); }

    // 2026-01-01 00:00:00 UTC plus `seconds`.
    static foundation::Date at(double seconds) { return foundation::Date{788918400.0 + seconds}; }

    // An instant from UTC calendar fields.
    static foundation::Date utc(int year, int month, int day, int hour, int minute) {
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        // timegm reads the fields as UTC, where mktime would apply the machine's time zone.
        // fromUnix takes seconds since 1970, while the count in at() starts in 2001.
        return foundation::Date::fromUnix(static_cast<double>(::timegm(&tm)));
    }

    // Amounts are fixed: 90 GBP at 1.186 comes to 106.74 USD.
    static QuondelTapeItem record(std::string title, foundation::Date created, bool isPrivate = false) {
        QuondelTapeItem item;
        item.title = std::move(title);
        item.inputCurrency = "GBP";
        item.outputCurrency = "USD";
        item.inputValue = 90;
        item.conversionRate = 1.186;
        item.created_date = created;
        item.modified_date = created;
        item.created_device = "ThinkPad";
        item.isPrivate = isPrivate;
        return item;
    }

    static std::vector<std::string> titles(const std::vector<QuondelTapeItem>& items) {
        std::vector<std::string> out;
        for (const auto& item : items)
            out.push_back(item.title);
        return out;
    }

  protected:
    varnel_testing::VirtualTime time;
    varnel_testing::TempDir dir;
    std::shared_ptr<QuondelDBManager> store;
    int changes = 0;
    // Declared last, so it is destroyed first, before the counter its callback writes to.
    foundation::ObservationToken observer;
};
