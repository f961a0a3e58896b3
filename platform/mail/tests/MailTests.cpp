/*
 * Tests the mail code at three levels: the argument vector alone, the composer with a fake
 * transport, and the real transport with scripts in place of the xdg tools. The fake and the
 * recording delegate keep what they were given, so the tests can count calls as well as check
 * results. The last test starts real child processes and reads back what they recorded.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/mail/MailComposeViewController.hpp"
#include "platform/mail/MailTransport.hpp"
#include "platform/testing/Testing.hpp"

using namespace mail;

namespace {

// Lets a test choose both answers and keeps a copy of each message, including those it refuses.
struct FakeTransport : MailTransport {
    bool available = true;
    bool accepts = true;
    std::vector<MailMessage> composed;
    bool canSendMail() const override { return available; }
    bool compose(const MailMessage& m) override {
        composed.push_back(m);
        return accepts;
    }
};

// Keeps the results in order, so a second report would show as a second entry.
struct Delegate : MailComposeViewControllerDelegate {
    std::vector<MailComposeResult> results;
    void mailComposeControllerDidFinish(MailComposeViewController&, MailComposeResult r,
                                        std::optional<std::string>) override {
        results.push_back(r);
    }
};

} // namespace

// The semicolon in the subject must stay inside one argument, and the recipient "--help" must come
// after "--", where it is no longer an option. The attachment path need not exist, because
// building the arguments touches no file.
TEST(XdgMailTransport, ArgumentsKeepEveryTextOneArgumentAndRecipientsAfterTheOptionEnd) {
    MailMessage m{.subject = "Hi; rm -rf ~",
                  .toRecipients = {"--help", "a@b.example"},
                  .body = "one<br>two &amp; <b>three</b>",
                  .bodyIsHTML = true,
                  .attachments = {}};
    auto args = XdgMailTransport::arguments(m, {"/tmp/x/logFile.txt"});
    std::vector<std::string> expected{"xdg-email", "--utf8",           "--subject",  "Hi; rm -rf ~",
                                      "--body",    "one\ntwo & three", "--attach",   "/tmp/x/logFile.txt",
                                      "--",        "--help",           "a@b.example"};
    EXPECT_EQ(args, expected);
}

TEST(MailComposeViewController, HandsTheMessageOverOnceAndReportsTheOutcome) {
    auto transport = std::make_shared<FakeTransport>();
    foundation::Shared<MailTransport>::Override scope(transport);
    EXPECT_TRUE(MailComposeViewController::canSendMail());
    transport->available = false;
    EXPECT_FALSE(MailComposeViewController::canSendMail());

    for (bool accepts : {true, false}) {
        transport->accepts = accepts;
        // The composer holds its delegate weakly, so this local pointer is what keeps it alive
        // until the report.
        auto delegate = std::make_shared<Delegate>();
        auto composer = std::make_shared<MailComposeViewController>();
        composer->setMailComposeDelegate(delegate);
        composer->setSubject("S");
        composer->addAttachmentData("log", "application/txt", "logFile.txt");
        composer->viewDidAppear(false);
        // The second appearance must neither compose nor report again: one result here, and two
        // messages in all after the two passes of the loop.
        composer->viewDidAppear(false);
        ASSERT_EQ(delegate->results.size(), 1u);
        EXPECT_EQ(delegate->results[0], accepts ? MailComposeResult::sent : MailComposeResult::failed);
    }
    ASSERT_EQ(transport->composed.size(), 2u);
    EXPECT_EQ(transport->composed[0].attachments[0].fileName, "logFile.txt");
}

// Stand-in xdg tools on PATH record how they were run.
TEST(XdgMailTransport, RunsTheMailToolWithTheAttachmentAsAFile) {
    varnel_testing::TempHome home;
    varnel_testing::TempDir bin;
    auto script = [&](const char* name, const std::string& body) {
        auto path = bin.path() / name;
        // The temporary stream closes at the end of this statement, so the script is fully written
        // before it is made executable and run.
        std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    auto record = bin.path() / "args.txt";
    // Records one argument per line, then the content of the seventh. With one attachment the
    // arguments are --utf8, --subject, S, --body, B, --attach and the path, so $7 is the
    // attachment's file.
    script("xdg-email", "for a in \"$@\"; do echo \"$a\" >> '" + record.string() +
                            "'; done\n"
                            "cat \"$7\" >> '" +
                            record.string() + "'");
    // Exits with success but prints nothing, which the transport must take as no handler.
    script("xdg-mime", "true");
    // The scripts' folder comes first so that they are found before installed tools; the system
    // folders stay because the script needs cat.
    varnel_testing::ScopedEnv path("PATH", bin.path().string() + ":/usr/bin:/bin");

    XdgMailTransport transport;
    EXPECT_FALSE(transport.canSendMail()); // no mailto handler
    script("xdg-mime", "echo mail-client.desktop");
    EXPECT_TRUE(transport.canSendMail());

    MailMessage m{.subject = "S",
                  .toRecipients = {"a@b.example"},
                  .body = "B",
                  .bodyIsHTML = false,
                  .attachments = {{"LOG-LINE", "application/txt", "logFile.txt"}}};
    ASSERT_TRUE(transport.compose(m));
    std::stringstream lines;
    lines << std::ifstream(record).rdbuf();
    std::string text = lines.str();
    EXPECT_NE(text.find("--attach\n"), std::string::npos);
    // The path ends in the attachment's own name, and the option end and the recipient follow
    // directly.
    EXPECT_NE(text.find("logFile.txt\n--\na@b.example\n"), std::string::npos);
    EXPECT_NE(text.find("LOG-LINE"), std::string::npos); // the attachment's bytes are in the file
}
