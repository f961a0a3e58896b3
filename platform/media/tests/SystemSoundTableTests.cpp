/*
 * Checks how a sound identifier is turned into a file. The table asks the theme folders of its
 * first argument in order, then falls back to the shipped folder of its second. The lookup goes by
 * file name, so the theme tests can use files with a few letters in place of audio; only the test
 * of the shipped sounds decodes them.
 */
#include <fstream>

#include <gtest/gtest.h>

#include "platform/foundation/Bundle.hpp"
#include "platform/media/PcmSound.hpp"
#include "platform/media/SystemSoundTable.hpp"
#include "platform/testing/Testing.hpp"

using media::SystemSoundTable;
namespace fs = std::filesystem;

namespace {
// Without a resource path this gives an empty path instead of reading an empty optional.
fs::path shippedFolder() {
    auto resources = foundation::Bundle::codeResourcePath();
    return resources ? *resources / "SystemSounds.bundle" : fs::path();
}
} // namespace

TEST(SystemSoundTable, EveryToneAndClickHasAShortSoundOfOurOwn) {
    const SystemSoundTable ours({}, shippedFolder());
    std::vector<std::uint32_t> ids = {1104, 1306, 1375, 1366, 1361, 1312, 1368, 1362, 1363, 1369, 1367,
                                      1364, 1120, 1365, 1005, 1020, 1013, 1021, 1022, 1008, 1023, 1024,
                                      1000, 1014, 1025, 1009, 1010, 1026, 1027, 1028, 1029, 1030, 1031,
                                      1032, 1018, 1001, 1033, 1034, 1002, 1016, 1035, 1036};
    // The equal sizes tie this list to the table: an entry added there but not here fails the
    // test, so no identifier escapes the checks below.
    EXPECT_EQ(SystemSoundTable::entries().size(), ids.size());
    for (auto id : ids) {
        SCOPED_TRACE(id);
        auto file = ours.file(id);
        ASSERT_TRUE(file);
        // Where sounds cannot be decoded, the test still proves that each file is found and leaves
        // out only its duration.
        if (!media::PcmSound::canDecode()) continue;
        auto sound = media::PcmSound::decode(*file);
        ASSERT_TRUE(sound);
        EXPECT_GT(sound->duration(), 0.01);
        EXPECT_LT(sound->duration(), 1.0);
    }
}

TEST(SystemSoundTable, VibrationsAndUnknownIdentifiersHaveNoSound) {
    const SystemSoundTable ours({}, shippedFolder());
    for (std::uint32_t id : {1519u, 1520u, 1521u, 1102u, 1107u, 999u, 0u})
        EXPECT_FALSE(ours.file(id)) << id;
}

TEST(SystemSoundTable, TheThemeIsPreferredWhereItHasTheSound) {
    varnel_testing::TempDir theme;
    std::ofstream(theme.path() / "bell.oga") << "a theme's bell";
    std::ofstream(theme.path() / "message-new-instant.wav") << "a theme's message";
    // The missing folder comes first to show that the search passes over it and goes on to the
    // next one.
    const SystemSoundTable table({"/nonexistent", theme.path()}, shippedFolder());
    EXPECT_EQ(table.file(1013), theme.path() / "bell.oga");                // bell
    // Two identifiers may lead to the same theme file, as 1013 and 1000 do here.
    EXPECT_EQ(table.file(1000), theme.path() / "bell.oga");                // ding
    EXPECT_EQ(table.file(1002), theme.path() / "message-new-instant.wav"); // tritone
    EXPECT_EQ(table.file(1005), shippedFolder() / "alert.oga");            // the theme lacks it
    EXPECT_EQ(table.file(1104), shippedFolder() / "tap.oga");              // none fits: ours
    // With neither a theme file nor a shipped folder to fall back on, the answer is no file rather
    // than a path that does not exist.
    EXPECT_FALSE(SystemSoundTable({theme.path()}, std::nullopt).file(1104));
}

TEST(SystemSoundTable, TheStandardTableReadsTheXdgDataFolders) {
    varnel_testing::TempDir data;
    fs::create_directories(data.path() / "sounds" / "freedesktop" / "stereo");
    std::ofstream(data.path() / "sounds" / "freedesktop" / "stereo" / "complete.oga") << "x";
    // The variable must be set before standard() is called, since the table takes its theme folder
    // from it.
    varnel_testing::ScopedEnv home("XDG_DATA_HOME", data.path().string());
    EXPECT_EQ(SystemSoundTable::standard().file(1362),
              data.path() / "sounds" / "freedesktop" / "stereo" / "complete.oga");
    // The theme made here holds only complete.oga, so 1306 falls back to the shipped sound.
    EXPECT_EQ(SystemSoundTable::standard().file(1306), shippedFolder() / "selection.oga");
}
