/*
 * Turns a program's output stream into dumps. line() cuts complete lines out of text_, which keeps
 * all bytes read while read_ marks where the next line starts. next() skips to a begin marker,
 * then collects lines up to the end marker and moves their position suffixes into places_.
 * request() signals the program first, and waitFor() repeats that until its predicate holds.
 */
#include "platform/testing/desktop/WindowDumps.hpp"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <poll.h>
#include <unistd.h>

#include "platform/ui/Host.hpp"

namespace varnel_testing {

namespace {
double clock() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}
} // namespace

std::optional<std::string> WindowDumps::line(double deadline) {
    while (true) {
        // A complete line already buffered is returned even when the deadline has passed.
        if (auto end = text_.find('\n', read_); end != std::string::npos) {
            std::string out = text_.substr(read_, end - read_);
            read_ = end + 1;
            return out;
        }
        const double left = deadline - clock();
        if (left <= 0) return std::nullopt;
        pollfd p{output_, POLLIN, 0};
        // Adding one rounds up, so a remainder below a millisecond does not become a zero timeout
        // that spins. A timeout or an interrupted poll goes back to the deadline check.
        if (poll(&p, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(output_, buffer, sizeof buffer);
        if (n <= 0) return std::nullopt; // the program ended
        text_.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<WindowDumps::Dump> WindowDumps::next(double seconds) {
    const double deadline = clock() + seconds;
    std::optional<std::string> l;
    while ((l = line(deadline)) && *l != ui::dumpBeginLine) {
    }
    if (!l) return std::nullopt;
    Dump dump;
    places_.clear();
    while ((l = line(deadline)) && *l != ui::dumpEndLine) {
        // "text<TAB>@x y width height[ covered]"
        const auto at = l->rfind("\t@");
        Place place;
        if (at != std::string::npos && std::sscanf(l->c_str() + at + 2, "%lf %lf %lf %lf", &place.x, &place.y,
                                                   &place.width, &place.height) == 4) {
            place.covered = l->ends_with(" covered");
            l->erase(at);
            places_.emplace_back(*l, place);
        }
        dump.push_back(*l);
    }
    // A dump cut short is not returned, though places_ already holds the places read from it.
    if (!l) return std::nullopt;
    return dump;
}

std::optional<WindowDumps::Dump> WindowDumps::request(double seconds) {
    if (kill(pid_, SIGUSR1) != 0) return std::nullopt;
    return next(seconds);
}

WindowDumps::Dump WindowDumps::waitFor(const std::function<bool(const Dump&)>& wanted, double seconds) {
    const double deadline = clock() + seconds;
    Dump last;
    while (clock() < deadline) {
        // Each request gets only the time that is left, so the repeats together keep to `seconds`.
        auto dump = request(deadline - clock());
        if (!dump) break;
        last = *dump;
        if (wanted(last)) break;
    }
    return last;
}

// Moves x and y from the stored corner to the middle: x 10 with width 80 gives 50.
std::vector<WindowDumps::Place> WindowDumps::placesOf(const std::string& text) const {
    std::vector<Place> found;
    for (const auto& [t, place] : places_)
        if (t == text)
            found.push_back(Place{place.x + place.width / 2, place.y + place.height / 2, place.width,
                                  place.height, place.covered});
    return found;
}

std::optional<WindowDumps::Place> WindowDumps::placeOf(const std::string& text) const {
    std::optional<Place> found;
    // A covered place gives way to the first uncovered one, and that one then stays.
    for (const auto& place : placesOf(text))
        if (!found || (found->covered && !place.covered)) found = place;
    return found;
}

bool WindowDumps::contains(const Dump& dump, const std::string& line) {
    return std::find(dump.begin(), dump.end(), line) != dump.end();
}

} // namespace varnel_testing
