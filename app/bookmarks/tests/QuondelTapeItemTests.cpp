/*
 * Checks a bookmark record on its own, without a store: the values a new one starts with, its
 * conversion to an ordered list of named fields, and the way back from a dictionary. The list and
 * the static property table have to agree in names and order. Reading back is lenient: a field
 * that is missing, unknown or of the wrong kind is passed over and the default stays.
 */
#include <set>

#include <gtest/gtest.h>

#include "app/bookmarks/QuondelTapeItem.hpp"
#include "platform/foundation/UUID.hpp"
#include "platform/testing/Testing.hpp"

using foundation::Date;
using foundation::PropertyDictionary;
using foundation::PropertyValue;

TEST(QuondelTapeItem, NewRecordHasAFreshIdentityAndEmptyValues) {
    // Has to come before the record, whose creation date is then read from the virtual clock and
    // can be compared exactly.
    varnel_testing::VirtualTime time;
    QuondelTapeItem item;
    EXPECT_TRUE(foundation::isUUID(item.uuid));
    EXPECT_EQ(item.uuid.find_first_of("abcdef"), std::string::npos); // upper case
    EXPECT_EQ(item.title, "");
    EXPECT_EQ(item.inputCurrency, "");
    EXPECT_EQ(item.inputValue, 0);
    EXPECT_EQ(item.conversionRate, 0);
    EXPECT_EQ(item.created_date, time.clock().now());
    EXPECT_GE(item.modified_date, item.created_date);
    EXPECT_EQ(item.created_location_lat, 0);
    EXPECT_FALSE(item.currencyRounding || item.isPrivate || item.isDeleted);

    std::set<std::string> ids;
    // A set drops duplicates, so a size of 1000 means that no two identities were equal.
    for (int i = 0; i < 1000; ++i)
        ids.insert(QuondelTapeItem().uuid);
    EXPECT_EQ(ids.size(), 1000u);
}

TEST(QuondelTapeItem, RecordFieldsFollowThePropertiesInOrder) {
    QuondelTapeItem item;
    item.inputValue = 54900;
    item.isPrivate = true;
    const auto fields = item.recordFields();
    // Fatal, because the loop below uses each field's index in the table of names.
    ASSERT_EQ(fields.size(), 14u);
    const char* names[] = {"uuid",
                           "title",
                           "inputCurrency",
                           "outputCurrency",
                           "inputValue",
                           "conversionRate",
                           "created_date",
                           "modified_date",
                           "created_device",
                           "created_location_lat",
                           "created_location_long",
                           "currencyRounding",
                           "isPrivate",
                           "isDeleted"};
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EXPECT_EQ(fields[i].first, names[i]);
        // The same index has to lead to the same name in both lists, so a new property must take
        // the same position in each.
        EXPECT_EQ(QuondelTapeItem::properties()[i].name, names[i]);
    }
    EXPECT_EQ(fields[0].second, PropertyValue(item.uuid));
    EXPECT_EQ(fields[1].second, PropertyValue("")); // an empty title is still a field
    EXPECT_EQ(fields[4].second, PropertyValue(54900.0));
    EXPECT_EQ(fields[6].second, PropertyValue(item.created_date));
    EXPECT_EQ(fields[12].second, PropertyValue(std::int64_t{1})); // flags travel as numbers
    EXPECT_EQ(fields[13].second, PropertyValue(std::int64_t{0}));

    // Read back, the record is the same.
    PropertyDictionary dictionary(fields.begin(), fields.end());
    // The flags went out as 0 or 1 and must come back as booleans for the records to be equal.
    EXPECT_EQ(QuondelTapeItem::fromRecordFields(dictionary), item);
}

TEST(QuondelTapeItem, FieldsMissingOrOfAnotherKindKeepTheirDefaults) {
    const PropertyDictionary fields{
        {"uuid", PropertyValue("5C1B3D7E-0000-4000-8000-000000000001")},
        {"title", PropertyValue(std::int64_t{7})},            // not a string
        {"inputValue", PropertyValue("54900")},               // a string in a number
        {"conversionRate", PropertyValue(std::int64_t{2})},   // an integer is a number
        {"created_date", PropertyValue(12.0)},                // not a date
        {"currencyRounding", PropertyValue(std::int64_t{2})}, // not 0 or 1
        {"isPrivate", PropertyValue(std::int64_t{1})},
        {"isDeleted", PropertyValue(true)},
        {"somethingElse", PropertyValue("ignored")},
    };
    const auto item = QuondelTapeItem::fromRecordFields(fields);
    EXPECT_EQ(item.uuid, "5C1B3D7E-0000-4000-8000-000000000001");
    EXPECT_EQ(item.title, "");
    EXPECT_EQ(item.inputValue, 0);
    EXPECT_EQ(item.conversionRate, 2);
    // A new record takes the current time and no virtual clock is set here, so the test can only
    // rule out that 12.0 was taken as a date.
    EXPECT_NE(item.created_date, Date{12.0});
    EXPECT_EQ(item.outputCurrency, ""); // missing
    // Only 0 and 1 count as flags; a 2 is not rounded to true but leaves the default.
    EXPECT_FALSE(item.currencyRounding);
    EXPECT_TRUE(item.isPrivate);
    // A real boolean is accepted as well as the number used for isPrivate.
    EXPECT_TRUE(item.isDeleted);

    QuondelTapeItem named;
    // An unknown name is reported through the result instead of being stored, and asking for its
    // value gives nothing.
    EXPECT_FALSE(named.setValue("somethingElse", PropertyValue("x")));
    EXPECT_FALSE(named.value("somethingElse"));
    EXPECT_TRUE(named.setValue("created_location_lat", PropertyValue(52.5)));
    EXPECT_EQ(named.value("created_location_lat"), PropertyValue(52.5));
    // Asked for by name, a flag comes back as a boolean, whereas recordFields gives it as a
    // number.
    EXPECT_EQ(named.value("isDeleted"), PropertyValue(false));
}
