// A stand-in for the widget extensions and the app in the host's tests. Called by the name of a
// symbolic link: "varnel-widgets" and "varnel-widget-config" answer canned replies of the protocol,
// "varnel" records its arguments. The kind chooses a misbehaviour:
//   test.slow     never answers        test.bad     answers no JSON
//   test.fail     {"error"} and exit 3 test.crash   aborts
//   test.outside  a picture outside the output folder
//   test.never    a timeline with the policy never
//   test.gated    answers once FAKE_WIDGETS_GATE (a named pipe) is opened and closed by the test
// FAKE_WIDGETS_NOW (Unix seconds) dates the entries; FAKE_WIDGETS_LOG and FAKE_VARNEL_LOG record
// each call's arguments, one call a line.
#include <cairo.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

using nlohmann::json;

// Opens the log for appending on each call, so separate processes add to the same file. Without
// the variable nothing is recorded. Arguments are joined by single spaces without quoting.
void record(const char* variable, const std::vector<std::string>& args) {
    const char* file = std::getenv(variable);
    if (!file) return;
    std::ofstream out(file, std::ios::app);
    for (std::size_t i = 0; i < args.size(); ++i)
        out << (i ? " " : "") << args[i];
    out << "\n";
}

// Reads name and value pairs after the request in args[0]. A last name without a value is dropped,
// and a repeated name keeps its later value: "timeline --kind k --family" gives just --kind = k.
std::map<std::string, std::string> options(const std::vector<std::string>& args) {
    std::map<std::string, std::string> out;
    for (std::size_t i = 1; i + 1 < args.size(); i += 2)
        out[args[i]] = args[i + 1];
    return out;
}

// The error goes to standard output, where a normal reply would be, and the returned 3 becomes the
// exit code through main.
int fail(const std::string& message) {
    std::printf("%s\n", json{{"error", message}}.dump().c_str());
    return 3;
}

// Later drawing covers earlier drawing, so the background is painted before the bar and the two
// texts. The surface is counted separately from its context, so it can still be written after the
// context is released.
void drawPicture(const std::string& file, const std::string& title, const std::string& line, bool dark) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 338, 158);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, dark ? 0.11 : 0.96, dark ? 0.12 : 0.96, dark ? 0.14 : 0.98);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.2, 0.5, 0.9);
    cairo_rectangle(cr, 0, 0, 338, 8);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, dark ? 0.95 : 0.1, dark ? 0.95 : 0.1, dark ? 0.95 : 0.1);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 26);
    cairo_move_to(cr, 20, 60);
    cairo_show_text(cr, title.c_str());
    cairo_set_font_size(cr, 18);
    cairo_move_to(cr, 20, 110);
    cairo_show_text(cr, line.c_str());
    cairo_destroy(cr);
    cairo_surface_write_to_png(surface, file.c_str());
    cairo_surface_destroy(surface);
}

// The pair a configuration names, e.g. {"parameters":{"pair":{"identifier":"USD_EUR"}}}.
std::string pairOf(const std::string& configuration) {
    // With exceptions off, text that does not parse, such as the empty string of a missing option,
    // gives a discarded value. JSON that parses but lacks a step of the path, such as
    // {"parameters":{}}, throws below; both end as an empty pair.
    json c = json::parse(configuration, nullptr, false);
    if (c.is_discarded()) return {};
    try {
        return c.at("parameters").at("pair").at("identifier").get<std::string>();
    } catch (const json::exception&) {
        return {};
    }
}

// The list and the recommendations are answered before the kind is looked at, so the misbehaving
// kinds affect only the other requests. Any request other than "timeline" that gets past those two
// is answered as a snapshot, with one entry and no policy.
int widgets(const std::vector<std::string>& args) {
    if (args.empty()) return fail("no request");
    const std::string& request = args[0];
    auto o = options(args);
    const std::string kind = o["--kind"];
    if (request == "list") {
        std::printf("%s\n",
                    R"({"widgets":[{"kind":"com.halvenworks.quondel.quondel-widget","displayName":"Chart",)"
                    R"("description":"A rate chart.","families":["systemSmall","systemMedium"],)"
                    R"("intentClass":"GraphWidgetConfigIntent"},{"kind":"com.halvenworks.quondel.qa-widget",)"
                    R"("displayName":"Quick Actions","description":"Pairs.","families":["systemSmall"],)"
                    R"("intentClass":"SelectQuickActionIntent"}]})");
        return 0;
    }
    if (request == "recommendations") {
        std::printf(
            "%s\n",
            R"({"recommendations":[{"description":"Chart","configuration":{"class":)"
            R"("SelectQuickActionIntent","parameters":{}}},{"description":"USD → EUR","configuration":)"
            R"({"class":"SelectQuickActionIntent","parameters":{"pair":{"identifier":"USD_EUR"}}}}]})");
        return 0;
    }
    // This process does not end by itself; the caller has to stop it.
    if (kind == "test.slow") {
        for (;;)
            std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (kind == "test.gated") {
        if (const char* gate = std::getenv("FAKE_WIDGETS_GATE")) {
            std::ifstream in(gate); // blocks until the test opens the pipe; ends when it closes it
            // The text is not used: reading to the end is what waits for the pipe to be closed.
            std::string rest((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        }
    }
    if (kind == "test.bad") {
        // The exit code is 0, so the caller can notice this failure only by decoding the text.
        std::printf("entries: none\n");
        return 0;
    }
    if (kind == "test.fail") return fail("the rates are not there");
    if (kind == "test.crash") std::abort();
    const std::string dir = o["--output-dir"];
    if (dir.empty()) return fail("no --output-dir");
    double now = std::getenv("FAKE_WIDGETS_NOW")
                     ? std::atof(std::getenv("FAKE_WIDGETS_NOW"))
                     : static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(
                                               std::chrono::system_clock::now().time_since_epoch())
                                               .count());
    // The process id keeps apart programs running at the same time, and the serial keeps apart the
    // pictures of one run: process 41 writes 41-0.png and 41-1.png for a timeline.
    static int serial = 0;
    json entries = json::array();
    const std::string pair = pairOf(o["--configuration"]);
    const int count = request == "timeline" ? 2 : 1;
    for (int i = 0; i < count; ++i) {
        std::string file = dir + "/" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".png";
        // The picture is really drawn at this path, so a host that refuses it does so for its
        // place and not because the file is missing.
        if (kind == "test.outside") file = "/tmp/outside.png";
        drawPicture(file, pair.empty() ? "Chart" : pair, o["--family"] + " · entry " + std::to_string(i),
                    o["--appearance"] == "dark");
        json url = pair.empty() ? json("quondel://chartPage/") : json("quondel://currency_pairs/" + pair);
        // Entries are ten minutes apart. With a clock of 1000 a timeline has entries at 1000 and
        // 1600, and its "after" policy names 4600.
        entries.push_back({{"date", now + i * 600}, {"image", file}, {"url", url}});
    }
    json reply{{"entries", entries}};
    if (request == "timeline")
        reply["policy"] =
            kind == "test.never" ? json{{"kind", "never"}} : json{{"kind", "after"}, {"date", now + 3600}};
    std::printf("%s\n", reply.dump().c_str());
    return 0;
}

int configuration(const std::vector<std::string>& args) {
    if (args.empty()) return fail("no request");
    auto o = options(args);
    if (args[0] == "options") {
        // One section has a title and the other a null one, so callers meet both forms.
        json usd{{"class", "Currency"}, {"identifier", "USD_EUR"}, {"displayString", "USD → EUR"}};
        json jpy{{"class", "Currency"}, {"identifier", "EUR_JPY"}, {"displayString", "EUR → JPY"}};
        std::printf("%s\n", json{{"sections", json::array({{{"title", "Favourites"}, {"items", {usd}}},
                                                           {{"title", nullptr}, {"items", {jpy}}}})}}
                                .dump()
                                .c_str());
        return 0;
    }
    if (args[0] == "definition") {
        // One intent has a single parameter; any other name, even a missing one, gets the three
        // chart parameters below.
        if (o["--intent"] == "SelectQuickActionIntent") {
            std::printf("%s\n", R"({"parameters":[{"name":"pair","title":"Pair","kind":"object"}]})");
            return 0;
        }
        std::printf(
            "%s\n",
            R"({"parameters":[{"name":"fromCurrency","title":"From","kind":"object","searchable":true},)"
            R"({"name":"toCurrency","title":"To","kind":"object","searchable":true},)"
            R"({"name":"chartDays","title":"Chart Period","kind":"enumeration","cases":)"
            R"([{"value":1,"displayName":"7 Days"},{"value":2,"displayName":"1 Month"},)"
            R"({"value":3,"displayName":"3 Months"}],"default":null}]})");
        return 0;
    }
    if (args[0] == "default") {
        std::printf("%s\n",
                    R"({"default":{"class":"Currency","identifier":"USD_EUR","displayString":"USD → EUR"}})");
        return 0;
    }
    return fail("unknown request");
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string name = argv[0];
    // Without a slash find_last_of gives npos, and adding 1 wraps to 0, so a bare name is kept
    // whole; "/tmp/x/varnel" becomes "varnel".
    name = name.substr(name.find_last_of('/') + 1);
    if (name == "varnel") {
        record("FAKE_VARNEL_LOG", args);
        return 0;
    }
    // Both extensions share this log, so the program's name is put before its arguments. The call
    // is recorded before it is answered, so even a kind that hangs or aborts leaves its line.
    record("FAKE_WIDGETS_LOG", [&] {
        auto all = args;
        all.insert(all.begin(), name);
        return all;
    }());
    if (name == "varnel-widget-config") return configuration(args);
    return widgets(args);
}
