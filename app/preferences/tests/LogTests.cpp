/*
 * Checks that the log appends exactly the text it is given to a file in the app group container,
 * creates that file on the first write, and can be replaced for a time through the shared
 * instance. Each test makes its temporary home before it writes and then reads the file back.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "app/preferences/Log.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/Shared.hpp"
#include "platform/testing/Testing.hpp"

TEST(Log, AppendsToTheContainerCopyWithoutSeparators) {
    varnel_testing::TempHome home;
    auto file = foundation::paths::appGroupContainer() / "log.txt";
    EXPECT_EQ(Log::fileURL(), file);
    Log::log()->write("first");
    EXPECT_EQ(foundation::files::read(file).value(), "first");
    Log::log()->write(" second\n");
    // An empty write to an existing file leaves its content as it was.
    Log::log()->write("");
    EXPECT_EQ(foundation::files::read(file).value(), "first second\n");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask keeps only the permission bits; the file must be readable and writable by its owner
    // alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(std::filesystem::exists(Log::documentsFileURL())); // never the Documents copy
}

TEST(Log, AnEmptyFirstWriteCreatesAnEmptyFile) {
    varnel_testing::TempHome home;
    Log::log()->write("");
    EXPECT_EQ(foundation::files::read(Log::fileURL()).value(), "");
}

TEST(Log, TheSharedLogCanBeReplaced) {
    struct Recording : Log {
        std::string text;
        void write(std::string_view t) override { text += t; }
    };
    varnel_testing::TempHome home;
    auto recording = std::make_shared<Recording>();
    {
        // The replacement lasts until the end of this block. The file later holds just "c", which
        // shows that the first two writes went to the recording.
        foundation::Shared<Log>::Override scope(recording);
        Log::log()->write("a");
        Log::log()->write("b");
    }
    EXPECT_EQ(recording->text, "ab");
    Log::log()->write("c"); // the process's own log again
    EXPECT_EQ(foundation::files::read(Log::fileURL()).value(), "c");
}
