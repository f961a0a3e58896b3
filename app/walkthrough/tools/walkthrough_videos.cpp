// Makes the walkthrough's short videos: frames drawn with Cairo, encoded as MPEG-4 in an MP4
// file by GStreamer. Run once; its output is committed in resources/Walkthrough.bundle:
//   varnel_walkthrough_videos app/walkthrough/resources/Walkthrough.bundle
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

// 320 by 200 is the 16:10 of the page's clip view, and 30 frames at 10 a second last 3 seconds.
// The painters below place much of their drawing by fixed coordinates for this size, so a new size
// means changing them too.
constexpr int kWidth = 320, kHeight = 200, kFrames = 30, kRate = 10;

using Painter = std::function<void(cairo_t*, double t)>; // t in 0..1

// Covers the whole frame with a gradient from the top left to the bottom right corner, so a
// painter calls it before it draws anything else.
void background(cairo_t* cr) {
    auto* g = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.02, 0.09, 0.16);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.22, 0.25);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    // The context holds its own reference to the pattern, so this gives up just the one made here.
    cairo_pattern_destroy(g);
}

// Adds a closed outline to the path and leaves the filling to the caller. The arcs run clockwise
// from the top right corner and Cairo joins them with straight sides. The radius should be at most
// half the shorter side: a bar 14 high with radius 7 gets fully round ends.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    // Without a new sub-path, a line would run from the last point drawn to the first arc.
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

// Centres the text on x and stands it on the baseline y. It leaves its colour as the current
// source, so whatever is drawn next has to set its own.
void text(cairo_t* cr, const char* s, double x, double y, double size, double r, double g, double b) {
    cairo_select_font_face(cr, "Inter", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    // The ink can begin a little off the origin, and the bearing corrects for that. With x = 160,
    // a width of 100 and a bearing of 2, the origin is 108 and the ink runs from 110 to 210.
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_show_text(cr, s);
}

// The app's word mark sliding over the keypad's colours.
void adv(cairo_t* cr, double t) {
    background(cr);
    for (int i = 0; i < 3; ++i) {
        // The blocks sway a third of a cycle apart. Over the clip t covers one full cycle, so the
        // last frame leads back into the first and the loop shows no jump.
        const double x = 40 + i * 90 + 20 * std::sin(2 * M_PI * (t + i / 3.0));
        roundedRect(cr, x, 130, 60, 40, 8);
        cairo_set_source_rgb(cr, 0.2 + 0.2 * i, 0.8, 0.6);
        cairo_fill(cr);
    }
    text(cr, "Varnel", kWidth / 2.0, 90 + 6 * std::sin(2 * M_PI * t), 40, 1, 1, 1);
}

// A price on a web page turning into the converted amount.
void safariConvert(cairo_t* cr, double t) {
    background(cr);
    roundedRect(cr, 30, 20, 260, 160, 10);
    cairo_set_source_rgb(cr, 0.95, 0.96, 0.97);
    cairo_fill(cr);
    cairo_rectangle(cr, 30, 20, 260, 24);
    cairo_set_source_rgb(cr, 0.82, 0.85, 0.88);
    cairo_fill(cr);
    for (int i = 0; i < 3; ++i) {
        cairo_arc(cr, 46 + i * 14, 32, 4, 0, 2 * M_PI);
        cairo_set_source_rgb(cr, 0.6, 0.6, 0.65);
        cairo_fill(cr);
    }
    // The amount changes just after the middle: frame 15 has t = 0.5 and still shows the old one,
    // frame 16 the new one.
    const bool converted = t > 0.5;
    text(cr, converted ? "EUR 23.10" : "USD 24.99", kWidth / 2.0, 115, 30, converted ? 0.1 : 0.2,
         converted ? 0.55 : 0.2, converted ? 0.4 : 0.25);
    // The bar grows during the first half, 90 wide at t = 0.25 and 180 at t = 0.5, and then stays
    // full.
    cairo_rectangle(cr, 70, 130, 180 * (converted ? 1 : t * 2), 4);
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.6);
    cairo_fill(cr);
}

// Tiles of custom actions, one after the other pressed.
void quickAction(cairo_t* cr, double t) {
    background(cr);
    // Each tile is pressed for a sixth of the clip, about 5 frames. As t stays below 1 the product
    // stays below 6, and the remainder keeps the index in range even at t = 1.
    const int pressed = static_cast<int>(t * 6) % 6;
    for (int i = 0; i < 6; ++i) {
        // Column and row come from the remainder and the whole-number quotient: tile 4 is in
        // column 1 of row 1, at x = 125 and y = 110.
        const double x = 40 + (i % 3) * 85, y = 40 + (i / 3) * 70;
        // Moving the corner by 4 and adding 8 to the size makes the tile grow around its centre.
        const double grow = i == pressed ? 4 : 0;
        roundedRect(cr, x - grow, y - grow, 70 + 2 * grow, 55 + 2 * grow, 10);
        cairo_set_source_rgb(cr, i == pressed ? 0.2 : 0.1, i == pressed ? 0.8 : 0.3,
                             i == pressed ? 0.6 : 0.35);
        cairo_fill(cr);
    }
}

// A price tag under a moving scan line.
void scan(cairo_t* cr, double t) {
    background(cr);
    roundedRect(cr, 80, 50, 160, 100, 12);
    cairo_set_source_rgb(cr, 1, 0.93, 0.7);
    cairo_fill(cr);
    text(cr, "9.90", kWidth / 2.0, 112, 34, 0.2, 0.15, 0.1);
    // The cosine takes the line from 50 at the start down to 150 at half time and back, slowing at
    // both ends, so the clip loops smoothly.
    const double y = 50 + 100 * (0.5 - 0.5 * std::cos(2 * M_PI * t));
    cairo_rectangle(cr, 70, y - 1.5, 180, 3);
    cairo_set_source_rgba(cr, 0.2, 0.9, 0.6, 0.9);
    cairo_fill(cr);
}

// Saved conversions, a new one sliding in with its label.
void bookmark(cairo_t* cr, double t) {
    background(cr);
    // The movement takes the first half of the clip; from t = 0.5 on the rows rest.
    const double slide = std::min(1.0, t * 2);
    for (int i = 0; i < 3; ++i) {
        // Together with the 50 added when drawing, the new row stays at y = 80, while the two
        // older rows begin at 80 and 130 and move down to 130 and 180 to make room for it.
        const double y = 30 + i * 50 + (i == 0 ? 0 : 50 * slide) - (i == 0 ? 0 : 50);
        // The new row starts at x = -260. It is 240 wide, so its right edge is at -20 and it
        // begins wholly outside the frame.
        const double x = i == 0 ? 40 - 300 * (1 - slide) : 40;
        roundedRect(cr, x, y + 50, 240, 40, 8);
        cairo_set_source_rgb(cr, 0.1, 0.3 + 0.1 * i, 0.35);
        cairo_fill(cr);
        // A ribbon 15 wide and 22 tall, with a notch that reaches 6 points up from its lower edge.
        cairo_move_to(cr, x + 210, y + 50);
        cairo_line_to(cr, x + 225, y + 50);
        cairo_line_to(cr, x + 225, y + 72);
        cairo_line_to(cr, x + 217.5, y + 66);
        cairo_line_to(cr, x + 210, y + 72);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.2, 0.8, 0.6);
        cairo_fill(cr);
    }
    // Shifts by the same 300 points as the new row, so the label travels with it.
    text(cr, "Coffee  3.50 EUR", 150 - 300 * (1 - slide), 75, 16, 1, 1, 1);
}

// A long press on a key: a ring grows, then the quick menu opens.
void hapticTouch(cairo_t* cr, double t) {
    background(cr);
    roundedRect(cr, 130, 120, 60, 50, 10);
    cairo_set_source_rgb(cr, 0.15, 0.35, 0.4);
    cairo_fill(cr);
    if (t < 0.5) {
        // The radius grows from 10 towards 40 while the opacity falls from 0.8 towards 0.3, until
        // the menu takes over at t = 0.5.
        cairo_arc(cr, 160, 145, 10 + 60 * t, 0, 2 * M_PI);
        cairo_set_source_rgba(cr, 0.2, 0.8, 0.6, 0.8 - t);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
    } else {
        for (int i = 0; i < 3; ++i) {
            roundedRect(cr, 90, 20 + i * 30, 140, 26, 6);
            cairo_set_source_rgb(cr, 0.95, 0.96, 0.97);
            cairo_fill(cr);
        }
        // The baselines are 30 apart like the rows, 18 points below the top of the row each
        // belongs to.
        text(cr, "Dark Mode", 160, 38, 13, 0.1, 0.1, 0.15);
        text(cr, "Paste", 160, 68, 13, 0.1, 0.1, 0.15);
        text(cr, "Camera", 160, 98, 13, 0.1, 0.1, 0.15);
    }
}

// A rate of one's own typed in place of the market's.
void customRate(cairo_t* cr, double t) {
    background(cr);
    text(cr, "1 USD =", kWidth / 2.0, 70, 24, 1, 1, 1);
    // Each entry lasts a quarter of the clip. The last rate is listed twice, so it stands still
    // for the second half.
    const char* rates[] = {"0.92 EUR", "0.9 EUR", "0.95 EUR", "0.95 EUR"};
    text(cr, rates[static_cast<int>(t * 4) % 4], kWidth / 2.0, 120, 32, 0.2, 0.8, 0.6);
    cairo_rectangle(cr, 90, 135, 140, 2);
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.6);
    cairo_fill(cr);
}

// The fee added on top of the converted amount.
void transactionFee(cairo_t* cr, double t) {
    background(cr);
    text(cr, "100.00 EUR", kWidth / 2.0, 70, 26, 1, 1, 1);
    text(cr, "+ 2.5 %", kWidth / 2.0, 110, 20, 0.2, 0.8, 0.6);
    roundedRect(cr, 60, 135, 200, 14, 7);
    cairo_set_source_rgb(cr, 0.1, 0.3, 0.35);
    cairo_fill(cr);
    // The bar starts 20 wide because its round ends alone need 14. It would fill the 200 of the
    // track at t = 1, and the last frame, at 29/30, reaches 194.
    roundedRect(cr, 60, 135, 20 + 180 * t, 14, 7);
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.6);
    cairo_fill(cr);
}

// A rate history drawing itself across.
void chart(cairo_t* cr, double t) {
    background(cr);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.15);
    for (int i = 0; i < 4; ++i) {
        cairo_rectangle(cr, 30, 40 + i * 35, 260, 1);
        cairo_fill(cr);
    }
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.6);
    cairo_set_line_width(cr, 3);
    // A tenth of the curve is there from the start: the end is 56 at t = 0 and nears 290 at the
    // close.
    const double end = 30 + 260 * (0.1 + 0.9 * t);
    for (double x = 30; x <= end; x += 4) {
        // In Cairo y grows downwards, so subtracting lifts the curve. The last term makes it climb
        // 26 points over the full width, beneath the wave.
        const double y = 110 - 35 * std::sin((x - 30) / 40) - 0.1 * (x - 30);
        // The loop starts at exactly 30, so this holds for the first point alone, which opens the
        // line that the others extend.
        if (x == 30)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_stroke(cr);
}

// An amount rounded to fewer and fewer decimals.
void decimal(cairo_t* cr, double t) {
    background(cr);
    const char* amounts[] = {"12.3456", "12.346", "12.35", "12"};
    // Each amount is shown for a quarter of the clip.
    text(cr, amounts[static_cast<int>(t * 4) % 4], kWidth / 2.0, 115, 40, 1, 1, 1);
}

// The app switching between its dark and light looks.
void lightmode(cairo_t* cr, double t) {
    // The border between the looks moves from the left edge to the right and back, so the clip
    // begins and ends in the dark look.
    const double split = kWidth * (0.5 - 0.5 * std::cos(2 * M_PI * t));
    cairo_rectangle(cr, 0, 0, split, kHeight);
    cairo_set_source_rgb(cr, 0.96, 0.97, 0.98);
    cairo_fill(cr);
    cairo_rectangle(cr, split, 0, kWidth - split, kHeight);
    cairo_set_source_rgb(cr, 0.05, 0.07, 0.09);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
        const double x = 50 + i * 60;
        roundedRect(cr, x, 80, 44, 44, 8);
        // A tile changes its look when the border passes its centre, 22 points in; for the second
        // tile, at x = 110, that is 132.
        const bool light = x + 22 < split;
        cairo_set_source_rgb(cr, light ? 0.85 : 0.15, light ? 0.88 : 0.2, light ? 0.9 : 0.22);
        cairo_fill(cr);
    }
}

// Two keys of the keypad trading places.
void layout(cairo_t* cr, double t) {
    background(cr);
    // Runs from 0 to 1 at half time and back to 0, so the keys trade places and return before the
    // clip repeats.
    const double move = 0.5 - 0.5 * std::cos(2 * M_PI * t);
    for (int i = 0; i < 8; ++i) {
        double x = 50 + (i % 4) * 58, y = 50 + (i / 4) * 58;
        // 116 is two columns of 58, the distance between keys 1 and 3 in the upper row, so at move
        // = 1 each stands where the other began.
        if (i == 1) x += 116 * move;
        if (i == 3) x -= 116 * move;
        roundedRect(cr, x, y, 50, 50, 8);
        const bool moving = i == 1 || i == 3;
        cairo_set_source_rgb(cr, moving ? 0.2 : 0.12, moving ? 0.8 : 0.3, moving ? 0.6 : 0.35);
        cairo_fill(cr);
    }
}

// Paints the frames, pushes them through a GStreamer pipeline and waits for the file to be
// finished. True means that the end of the stream was reached without an error first.
bool encode(const std::string& file, const Painter& paint) {
    const std::string description =
        "appsrc name=src ! videoconvert ! avenc_mpeg4 bitrate=300000 ! mp4mux ! filesink location=\"" + file +
        "\"";
    GError* error = nullptr;
    GstElement* pipeline = gst_parse_launch(description.c_str(), &error);
    if (!pipeline) {
        std::fprintf(stderr, "%s\n", error ? error->message : "no pipeline");
        return false;
    }
    GstElement* src = gst_bin_get_by_name(GST_BIN(pipeline), "src");
    // Cairo's RGB24 keeps a pixel in 32 bits with the top byte unused, which on a little-endian
    // machine lies in memory as BGRx, so no conversion is needed here. The caps are set before
    // playing, because raw frames do not tell their own size or format.
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, kWidth,
                            "height", G_TYPE_INT, kHeight, "framerate", GST_TYPE_FRACTION, kRate, 1, nullptr);
    g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(caps);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (int i = 0; i < kFrames; ++i) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        // t goes from 0 to 29/30 and leaves out 1, which in the cyclic painters would repeat the
        // first frame.
        paint(cr, static_cast<double>(i) / kFrames);
        cairo_destroy(cr);
        // Cairo may hold back drawing, so the surface is flushed before its pixels are read
        // directly.
        cairo_surface_flush(surface);
        const auto stride = cairo_image_surface_get_stride(surface);
        GstBuffer* buffer =
            gst_buffer_new_allocate(nullptr, static_cast<gsize>(kWidth * 4 * kHeight), nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        // Copied row by row because Cairo may pad its rows, while the buffer holds them closely
        // packed: 1280 bytes a row, 256000 in all.
        for (int row = 0; row < kHeight; ++row)
            std::copy_n(cairo_image_surface_get_data(surface) + row * stride, kWidth * 4,
                        map.data + row * kWidth * 4);
        gst_buffer_unmap(buffer, &map);
        cairo_surface_destroy(surface);
        // Times are in nanoseconds: frame 15 starts at 1.5 seconds and lasts 0.1. Without them the
        // muxer could not place the frames.
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(static_cast<guint64>(i), GST_SECOND, kRate);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, kRate);
        // The push takes over the buffer, so it is not released here.
        gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    }
    // Tells the muxer that no more frames come, so it can write the index an MP4 needs. Without it
    // the wait below would not see the end of the stream.
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    GstBus* bus = gst_element_get_bus(pipeline);
    // Waits without a time limit for the end or an error, whichever comes first, since encoding
    // goes on in other threads after the last push.
    GstMessage* done = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done) gst_message_unref(done);
    gst_object_unref(bus);
    // A pipeline has to be brought to the null state before its last reference goes. The source
    // has a reference of its own from the lookup by name, released separately.
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(pipeline);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    // The exit code tells the outcomes apart: 64 for a wrong call, 1 when a clip fails and 0 when
    // the whole set is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 64;
    }
    gst_init(nullptr, nullptr);
    const std::string folder = argv[1];
    // The names become the file names, and WalkthroughBundle::video() looks clips up by them;
    // setupPlayer() asks for "adv", for instance, so a rename has to be made on both sides.
    const std::pair<const char*, Painter> videos[] = {{"adv", adv},
                                                      {"safari_convert", safariConvert},
                                                      {"quick_action", quickAction},
                                                      {"scan", scan},
                                                      {"bookmark", bookmark},
                                                      {"haptic_touch", hapticTouch},
                                                      {"custom_rate", customRate},
                                                      {"transaction_fee", transactionFee},
                                                      {"chart", chart},
                                                      {"decimal", decimal},
                                                      {"lightmode", lightmode},
                                                      {"layout", layout}};
    // Stops at the first clip that fails and leaves the ones already written in the folder.
    for (const auto& [name, paint] : videos)
        if (!encode(folder + "/" + name + ".mp4", paint)) return 1;
    return 0;
}
