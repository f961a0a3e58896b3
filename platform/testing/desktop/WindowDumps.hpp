#pragma once
// What a windowed program shows, read while it runs: a program started with --dump-on-signal
// prints its visible texts once its window is up and again on each SIGUSR1, after it has handled
// the input that had reached it and settled. Reads the program's output (standard output and
// error together) for those dumps.
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace varnel_testing {

class WindowDumps {
  public:
    using Dump = std::vector<std::string>;
    // The program's process and the read end of its output; neither is owned.
    WindowDumps(pid_t pid, int output) : pid_(pid), output_(output) {}

    // The next dump the program prints (the first comes by itself once the window is up); none
    // when the program ended or printed none within `seconds`.
    std::optional<Dump> next(double seconds = 60);
    // Asks for a dump and reads it.
    std::optional<Dump> request(double seconds = 60);
    // Asks until a dump satisfies `wanted` (for states the program reaches in its own time, such as
    // a focus change the window system reports late), up to `seconds`; the last dump read.
    Dump waitFor(const std::function<bool(const Dump&)>& wanted, double seconds = 60);
    // Everything read so far, for failure messages.
    const std::string& output() const { return text_; }
    // The middle of where `text` lay in the last dump (the first of several alike that a click
    // reaches, else the first); none when it was not there.
    struct Place {
        double x = 0, y = 0, width = 0, height = 0;
        // Something lies over its middle (a sheet over the screen behind it).
        bool covered = false;
    };
    std::optional<Place> placeOf(const std::string& text) const;
    // Every place where `text` lay in the last dump, in the dump's order.
    std::vector<Place> placesOf(const std::string& text) const;

    static bool contains(const Dump& dump, const std::string& line);

  private:
    std::optional<std::string> line(double deadline);
    pid_t pid_;
    int output_;
    std::string text_;
    std::size_t read_ = 0;
    std::vector<std::pair<std::string, Place>> places_;
};

} // namespace varnel_testing
