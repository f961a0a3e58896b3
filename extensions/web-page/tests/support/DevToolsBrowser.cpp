/*
 * Starts a browser as a child process and speaks the DevTools protocol with it over two pipes.
 * Pages, popup and scripts are all handled through command(), which sends one numbered JSON
 * message and reads until its answer comes, so they share one connection and one buffer of unread
 * bytes. open() and pressExtensionButton() each give a session id, which evaluate() and waitFor()
 * need to reach the right document.
 */
#include "extensions/web-page/tests/support/DevToolsBrowser.hpp"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <vector>

#include "extensions/web-page/NativeHostManifest.hpp"

using nlohmann::json;

namespace {

using Clock = std::chrono::steady_clock;

// The extension's id, as its fixed key makes it: the host of the origin its host allows.
std::string extensionId() {
    // For an origin ending in "//abc/", the first step leaves "abc/" and the second "abc".
    std::string origin = NativeHostManifest::allowedOrigin(); // chrome-extension://<id>/
    origin.erase(0, origin.find("//") + 2);
    return origin.substr(0, origin.find('/'));
}

// Clamped at zero because poll() takes a negative timeout as no limit: 250 ms past the deadline
// must give 0, not -250.
int millisecondsLeft(Clock::time_point deadline) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

} // namespace

DevToolsBrowser::DevToolsBrowser(const std::string& browser, const std::string& profileDir,
                                 const std::string& extensionDir) {
    int toBrowser[2], fromBrowser[2];
    // Close-on-exec keeps these ends from the browser; the dup2() copies at 3 and 4 do not carry
    // the flag and stay open in it.
    if (pipe2(toBrowser, O_CLOEXEC) != 0) return;
    if (pipe2(fromBrowser, O_CLOEXEC) != 0) {
        ::close(toBrowser[0]);
        ::close(toBrowser[1]);
        return;
    }
    std::vector<std::string> arguments{browser,
                                       "--headless=new",
                                       "--no-sandbox",
                                       "--disable-gpu",
                                       "--no-first-run",
                                       "--user-data-dir=" + profileDir,
                                       "--load-extension=" + extensionDir,
                                       "--disable-extensions-except=" + extensionDir,
                                       "--disable-features=DisableLoadExtensionCommandLineSwitch",
                                       "--remote-debugging-pipe",
                                       "--enable-unsafe-extension-debugging",
                                       "about:blank"};
    // The pointers refer into `arguments`, which must not change before execv(). Building them
    // before fork() spares the child any allocation.
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const std::string log = profileDir + "/browser.log";
    pid_ = ::fork();
    if (pid_ == 0) {
        // The protocol's pipe is the browser's descriptors 3 (commands in) and 4 (answers out).
        ::dup2(toBrowser[0], 3);
        ::dup2(fromBrowser[1], 4);
        const int out = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (out >= 0) {
            ::dup2(out, STDOUT_FILENO);
            ::dup2(out, STDERR_FILENO);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(toBrowser[0]);
    ::close(fromBrowser[1]);
    toBrowser_ = toBrowser[1];
    fromBrowser_ = fromBrowser[0];
    // The pipe ends are stored before this check so that the destructor closes them even when no
    // child exists.
    if (pid_ < 0) return;
    // fork() succeeds even if execv() then fails, so only an answered command shows that the
    // browser runs.
    started_ = command("Target.getTargets").has_value();
}

DevToolsBrowser::~DevToolsBrowser() {
    if (toBrowser_ >= 0) ::close(toBrowser_);
    if (fromBrowser_ >= 0) ::close(fromBrowser_);
    // The guard matters: kill() with -1 would signal every process this user may signal. waitpid()
    // then reaps the child so that no zombie stays.
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
}

std::optional<json> DevToolsBrowser::command(const std::string& method, json params,
                                             const std::string& session) {
    if (toBrowser_ < 0) return std::nullopt;
    // Ids start at 1 and go up with each command, so a late answer to one that timed out cannot
    // pass for this one's.
    const int id = ++nextId_;
    json message{{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!session.empty()) message["sessionId"] = session;
    std::string text = message.dump();
    text.push_back('\0');
    for (std::size_t written = 0; written < text.size();) {
        const ssize_t n = ::write(toBrowser_, text.data() + written, text.size() - written);
        if (n <= 0) return std::nullopt;
        written += static_cast<std::size_t>(n);
    }
    // Answers and events come as NUL-ended texts; events are not needed here.
    const auto deadline = Clock::now() + std::chrono::seconds(60);
    for (;;) {
        // One read can bring several texts or end inside one. With A, NUL, B, NUL, C pending, A
        // and B are taken in turn and C stays until its NUL arrives.
        for (std::size_t end; (end = pending_.find('\0')) != std::string::npos;) {
            const json answer = json::parse(pending_.substr(0, end), nullptr, false);
            pending_.erase(0, end + 1);
            // Events have no id and read as -1, and a text that does not parse is no object; both
            // are dropped.
            if (!answer.is_object() || answer.value("id", -1) != id) continue;
            if (answer.contains("error") || !answer.contains("result")) return std::nullopt;
            return answer["result"];
        }
        // The timeout is what remains of the 60 seconds, so a steady stream of events cannot
        // prolong the wait.
        pollfd p{fromBrowser_, POLLIN, 0};
        if (::poll(&p, 1, millisecondsLeft(deadline)) <= 0) return std::nullopt;
        char buffer[65536];
        const ssize_t n = ::read(fromBrowser_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt;
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> DevToolsBrowser::targetOfType(const std::string& type, const std::string& urlEnd) {
    // The filter is needed for "tab" targets, which the browser leaves out of its list by default.
    auto found = command("Target.getTargets", {{"filter", json::array({{{"type", type}}})}});
    if (!found) return std::nullopt;
    for (const auto& target : (*found)["targetInfos"]) {
        const std::string url = target.value("url", "");
        if (target.value("type", "") == type && url.ends_with(urlEnd)) return target.value("targetId", "");
    }
    return std::nullopt;
}

std::optional<std::string> DevToolsBrowser::open(const std::string& url) {
    const auto page = targetOfType("page");
    if (!page) return std::nullopt;
    const auto attached = command("Target.attachToTarget", {{"targetId", *page}, {"flatten", true}});
    if (!attached) return std::nullopt;
    const std::string session = (*attached)["sessionId"];
    if (!command("Page.navigate", {{"url", url}}, session)) return std::nullopt;
    // Page.navigate answers before the page has loaded, and the old document may still be
    // complete, so the address is compared too. dump() makes the URL a quoted script string. It
    // must be spelled as the browser reports it: a bare host without its final slash never
    // matches, and the wait runs out.
    if (!waitFor(session, "location.href === " + json(url).dump() + " && document.readyState === 'complete'"))
        return std::nullopt;
    return session;
}

std::optional<std::string> DevToolsBrowser::pressExtensionButton() {
    const auto tab = targetOfType("tab");
    if (!tab || !command("Extensions.triggerAction", {{"id", extensionId()}, {"targetId", *tab}}))
        return std::nullopt;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    std::optional<std::string> popup;
    while (!(popup = targetOfType("page", "/popup.html")) && millisecondsLeft(deadline) > 0) {
        pollfd p{fromBrowser_, POLLIN, 0};
        ::poll(&p, 1, 50); // until the browser says something, or a moment
    }
    if (!popup) return std::nullopt;
    // Kept before attaching so that closePopup() can close the popup even if a later step fails.
    popupTarget_ = *popup;
    const auto attached = command("Target.attachToTarget", {{"targetId", *popup}, {"flatten", true}});
    if (!attached) return std::nullopt;
    const std::string session = (*attached)["sessionId"];
    if (!waitFor(session, "document.readyState === 'complete'")) return std::nullopt;
    return session;
}

void DevToolsBrowser::closePopup() {
    if (popupTarget_.empty()) return;
    command("Target.closeTarget", {{"targetId", popupTarget_}});
    popupTarget_.clear();
    // Gone once the browser no longer lists it.
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    // Without this wait a following pressExtensionButton() could find the old popup and attach to
    // it.
    while (targetOfType("page", "/popup.html") && millisecondsLeft(deadline) > 0) {
        pollfd p{fromBrowser_, POLLIN, 0};
        ::poll(&p, 1, 50); // until the browser says something, or a moment
    }
}

std::optional<json> DevToolsBrowser::evaluate(const std::string& session, const std::string& expression) {
    auto result =
        command("Runtime.evaluate",
                {{"expression", expression}, {"awaitPromise", true}, {"returnByValue", true}}, session);
    if (!result || result->contains("exceptionDetails")) return std::nullopt;
    // A script value of undefined comes without "value" and becomes JSON null, which differs from
    // the empty optional of a failure.
    return (*result)["result"].value("value", json());
}

bool DevToolsBrowser::waitFor(const std::string& session, const std::string& expression,
                              double limitSeconds) {
    const auto deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                             std::chrono::duration<double>(limitSeconds));
    for (;;) {
        // Only the boolean true counts, not 1 or "true". A failed evaluation is unequal as well
        // and is tried again until the limit. The limit is checked afterwards, so even 0 seconds
        // evaluates once.
        if (evaluate(session, expression) == json(true)) return true;
        if (millisecondsLeft(deadline) == 0) return false;
        pollfd p{fromBrowser_, POLLIN, 0};
        ::poll(&p, 1, 50); // until the browser says something, or a moment
    }
}
