/*
 * Hands messages to the desktop's mail client by running the xdg tools as child processes.
 * Composing writes the attachments to files, builds the argument vector around their paths and
 * runs xdg-email, whose exit status decides the result. Asking whether mail can be sent runs
 * xdg-mime instead and looks at what it prints. Both go through one helper that waits for the
 * child to exit, so the caller blocks until then.
 */
#include "platform/mail/MailTransport.hpp"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fcntl.h>
#include <optional>
#include <sstream>

#include "platform/foundation/Files.hpp"
#include "platform/foundation/UUID.hpp"
#include "platform/ui/ActivityViewController.hpp"

extern char** environ;

namespace mail {
namespace {

// Runs a program found on PATH with its output captured; none when it cannot start or fails.
std::optional<std::string> run(const std::vector<std::string>& args) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child writes its output into the pipe and closes its copy of the read end; its error
    // output is discarded.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    // The pointers refer to the strings in args, which outlive the spawn, and the array must end
    // in a null pointer.
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent's write end has to go before reading: while it stays open, read would never see
    // the end of the output and the loop below would hang.
    close(pipeFds[1]);
    std::string out;
    if (rc == 0) {
        char buffer[512];
        ssize_t n;
        // Reading to the end comes before waiting, so a child that fills the pipe is not stuck
        // writing while the parent waits for it.
        while ((n = read(pipeFds[0], buffer, sizeof buffer)) > 0)
            out.append(buffer, static_cast<std::size_t>(n));
    }
    close(pipeFds[0]);
    if (rc != 0) return std::nullopt;
    int status = 0;
    // A signal can interrupt the wait, which then starts again; the child is reaped here.
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // A child ended by a signal counts as failed, like a nonzero exit. Success with no output
    // gives an empty string, not none.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return out;
}

// Removes white space at the end only; text that is nothing but white space becomes empty.
std::string trimmed(std::string s) {
    auto last = s.find_last_not_of(" \t\r\n");
    return last == std::string::npos ? std::string() : s.substr(0, last + 1);
}

} // namespace

std::shared_ptr<MailTransport> MailTransport::makeShared() {
    return std::make_shared<XdgMailTransport>();
}

bool XdgMailTransport::canSendMail() const {
    // A mailto handler must be configured, not just xdg-utils installed.
    auto handler = run({"xdg-mime", "query", "default", "x-scheme-handler/mailto"});
    // A tool that runs well but prints no handler leaves an empty line or nothing, which means no.
    return handler && !trimmed(*handler).empty();
}

// Reads the text once from left to right and never looks again at what it has written, so
// "&amp;lt;" becomes "&lt;" and not "<".
std::string XdgMailTransport::plainText(const std::string& html) {
    std::string out;
    for (std::size_t i = 0; i < html.size();) {
        if (html[i] == '<') {
            auto end = html.find('>', i);
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            for (auto& c : tag)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            // The tag is in lower case by now, so "<BR />" counts as a break. A closing "</p>"
            // ends a line while an opening "<p>" adds nothing: "<p>Hi</P>you" gives "Hi", a line
            // end and "you".
            if (tag.rfind("br", 0) == 0 || tag == "/p") out += '\n';
            i = end + 1;
            continue;
        }
        if (html[i] == '&') {
            static const std::pair<const char*, char> entities[] = {{"&amp;", '&'},  {"&lt;", '<'},
                                                                    {"&gt;", '>'},   {"&quot;", '"'},
                                                                    {"&#39;", '\''}, {"&nbsp;", ' '}};
            bool matched = false;
            for (auto [name, c] : entities) {
                if (html.compare(i, std::char_traits<char>::length(name), name) == 0) {
                    out += c;
                    i += std::char_traits<char>::length(name);
                    matched = true;
                    break;
                }
            }
            // An ampersand that starts none of the listed entities falls through and is copied as
            // it is.
            if (matched) continue;
        }
        out += html[i++];
    }
    return out;
}

std::vector<std::string>
XdgMailTransport::arguments(const MailMessage& message,
                            const std::vector<std::filesystem::path>& attachmentPaths) {
    // Subject and body are one element each, whatever spaces or quotes they hold, since no shell
    // splits them.
    std::vector<std::string> args{"xdg-email", "--utf8",
                                  "--subject", message.subject,
                                  "--body",    message.bodyIsHTML ? plainText(message.body) : message.body};
    for (const auto& path : attachmentPaths) {
        args.push_back("--attach");
        args.push_back(path.string());
    }
    // "--" keeps a recipient from being read as an option.
    args.push_back("--");
    for (const auto& to : message.toRecipients)
        args.push_back(to);
    return args;
}

bool XdgMailTransport::compose(const MailMessage& message) {
    std::vector<std::filesystem::path> paths;
    if (!message.attachments.empty()) {
        // A new folder for each message keeps equal file names in different messages apart.
        auto folder = foundation::paths::programDirectory() / "Outbox" / foundation::makeUUID();
        if (!foundation::paths::ensureDirectory(folder)) return false;
        for (std::size_t i = 0; i < message.attachments.size(); ++i) {
            const auto& a = message.attachments[i];
            // A file name that is not a safe path component is replaced by its position: the first
            // attachment becomes "attachment-1".
            std::string name = foundation::paths::isSafeComponent(a.fileName)
                                   ? a.fileName
                                   : "attachment-" + std::to_string(i + 1);
            auto path = folder / name;
            // A failed write ends the call before the mail client is started, so no message goes
            // out with an attachment missing.
            if (!foundation::files::writeAtomically(path, a.data)) return false;
            paths.push_back(path);
        }
    }
    return run(arguments(message, paths)).has_value();
}

// The callbacks look the shared transport up at each call instead of keeping one. The message's
// HTML flag stays false, so the body is passed on unchanged.
void connectShareSheet() {
    ui::ActivityViewController::setMailClient(
        ui::ActivityViewController::MailClient{[] { return MailTransport::shared().canSendMail(); },
                                               [](const std::string& subject, const std::string& body) {
                                                   MailMessage message;
                                                   message.subject = subject;
                                                   message.body = body;
                                                   return MailTransport::shared().compose(message);
                                               }});
}

} // namespace mail
