// Makes the walkthrough's short videos: frames drawn with Cairo, encoded as MPEG-4 in an MP4
// file by GStreamer. Run once; its output is committed in resources/Walkthrough.bundle:
//   varnel_walkthrough_videos app/walkthrough/resources/Walkthrough.bundle
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <cairo.h>
#include <gst/app/gstappsrc.h>
#include <gst/gst.h>

namespace {

constexpr int kWidth = 320, kHeight = 200, kFrames = 30, kRate = 10;

using Painter = std::function<void(cairo_t*, double t)>; // t in 0..1

void background(cairo_t* cr) {
    auto* g = cairo_pattern_create_linear(0, 0, kWidth, kHeight);
    cairo_pattern_add_color_stop_rgb(g, 0, 0.02, 0.09, 0.16);
    cairo_pattern_add_color_stop_rgb(g, 1, 0.05, 0.22, 0.25);
    cairo_set_source(cr, g);
    cairo_paint(cr);
    cairo_pattern_destroy(g);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void text(cairo_t* cr, const char* s, double x, double y, double size, double r, double g, double b) {
    cairo_select_font_face(cr, "Inter", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, size);
    cairo_text_extents_t e;
    cairo_text_extents(cr, s, &e);
    cairo_move_to(cr, x - e.width / 2 - e.x_bearing, y);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_show_text(cr, s);
}

// The app's word mark sliding over the keypad's colours.
void adv(cairo_t* cr, double t) {
    background(cr);
    for (int i = 0; i < 3; ++i) {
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
    const bool converted = t > 0.5;
    text(cr, converted ? "EUR 23.10" : "USD 24.99", kWidth / 2.0, 115, 30, converted ? 0.1 : 0.2,
         converted ? 0.55 : 0.2, converted ? 0.4 : 0.25);
    cairo_rectangle(cr, 70, 130, 180 * (converted ? 1 : t * 2), 4);
    cairo_set_source_rgb(cr, 0.2, 0.8, 0.6);
    cairo_fill(cr);
}

// Tiles of custom actions, one after the other pressed.
void quickAction(cairo_t* cr, double t) {
    background(cr);
    const int pressed = static_cast<int>(t * 6) % 6;
    for (int i = 0; i < 6; ++i) {
        const double x = 40 + (i % 3) * 85, y = 40 + (i / 3) * 70;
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
    const double y = 50 + 100 * (0.5 - 0.5 * std::cos(2 * M_PI * t));
    cairo_rectangle(cr, 70, y - 1.5, 180, 3);
    cairo_set_source_rgba(cr, 0.2, 0.9, 0.6, 0.9);
    cairo_fill(cr);
}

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
    GstCaps* caps =
        gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "BGRx", "width", G_TYPE_INT, kWidth,
                            "height", G_TYPE_INT, kHeight, "framerate", GST_TYPE_FRACTION, kRate, 1, nullptr);
    g_object_set(src, "caps", caps, "format", GST_FORMAT_TIME, nullptr);
    gst_caps_unref(caps);
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    for (int i = 0; i < kFrames; ++i) {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        cairo_t* cr = cairo_create(surface);
        paint(cr, static_cast<double>(i) / kFrames);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        const auto stride = cairo_image_surface_get_stride(surface);
        GstBuffer* buffer =
            gst_buffer_new_allocate(nullptr, static_cast<gsize>(kWidth * 4 * kHeight), nullptr);
        GstMapInfo map;
        gst_buffer_map(buffer, &map, GST_MAP_WRITE);
        for (int row = 0; row < kHeight; ++row)
            std::copy_n(cairo_image_surface_get_data(surface) + row * stride, kWidth * 4,
                        map.data + row * kWidth * 4);
        gst_buffer_unmap(buffer, &map);
        cairo_surface_destroy(surface);
        GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(static_cast<guint64>(i), GST_SECOND, kRate);
        GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(1, GST_SECOND, kRate);
        gst_app_src_push_buffer(GST_APP_SRC(src), buffer);
    }
    gst_app_src_end_of_stream(GST_APP_SRC(src));
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* done = gst_bus_timed_pop_filtered(
        bus, GST_CLOCK_TIME_NONE, static_cast<GstMessageType>(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    const bool ok = done && GST_MESSAGE_TYPE(done) == GST_MESSAGE_EOS;
    if (done) gst_message_unref(done);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(src);
    gst_object_unref(pipeline);
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 64;
    }
    gst_init(nullptr, nullptr);
    const std::string folder = argv[1];
    const std::pair<const char*, Painter> videos[] = {
        {"adv", adv}, {"safari_convert", safariConvert}, {"quick_action", quickAction}, {"scan", scan}};
    for (const auto& [name, paint] : videos)
        if (!encode(folder + "/" + name + ".mp4", paint)) return 1;
    return 0;
}
