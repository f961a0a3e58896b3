/*
 * Draws icons by name as Cairo paths laid out in a square from 0 to 1, y growing downward.
 * drawSymbol centres and scales that square into the target rectangle, sets the colour and pen
 * once, then runs a single chain of name tests in which the first match decides the shape. The
 * helpers rely on that setup and on an empty current path. Since most tests look for a part of the
 * name, the order of the branches is part of the behaviour.
 */
#include <cairo.h>

#include <cmath>
#include <string>
#include <utility>

#include "platform/graphics/GraphicsContext.hpp"

namespace graphics {
namespace {

// A plain, case-sensitive substring test with no regard for the dots, so "circle" is found in
// "ellipsis.circle.fill" as well.
bool has(std::string_view name, std::string_view part) {
    return name.find(part) != std::string_view::npos;
}

// Strokes lines given in a 0...1 square.
void strokeLines(cairo_t* cr, std::initializer_list<std::initializer_list<double>> polylines) {
    for (const auto& line : polylines) {
        const double* v = line.begin();
        // Each inner list is x, y pairs in a row: {0.15, 0.55, 0.4, 0.8} moves to (0.15, 0.55) and
        // draws to (0.4, 0.8). The bound i + 1 drops an odd last number instead of reading past
        // the end.
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            if (i == 0)
                cairo_move_to(cr, v[i], v[i + 1]);
            else
                cairo_line_to(cr, v[i], v[i + 1]);
        }
    }
    // One stroke for all the polylines paints their crossings once, so a translucent colour does
    // not darken where the lines of a cross meet. It also empties the path for the next step.
    cairo_stroke(cr);
}

// Only builds the closed outline; the caller fills or strokes it.
void star(cairo_t* cr) {
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart alternate between the tips (0.48) and the notches (0.2).
        // The first angle points straight up, giving (0.5, 0.05). The centre sits at 0.53 because
        // the star reaches 0.48 above it but only about 0.39 below.
        double r = i % 2 ? 0.2 : 0.48;
        double a = -M_PI / 2 + i * M_PI / 5;
        double x = 0.5 + r * std::cos(a), y = 0.53 + r * std::sin(a);
        if (i == 0)
            cairo_move_to(cr, x, y);
        else
            cairo_line_to(cr, x, y);
    }
    cairo_close_path(cr);
}

// A question mark filling the 0...1 square, its dot of that radius.
void questionMark(cairo_t* cr, double dotRadius) {
    cairo_move_to(cr, 0.3, 0.32);
    cairo_curve_to(cr, 0.3, 0.1, 0.7, 0.1, 0.7, 0.32);
    cairo_curve_to(cr, 0.7, 0.48, 0.5, 0.5, 0.5, 0.66);
    cairo_stroke(cr);
    // The stroke before this has emptied the path, so the arc starts on its own; with a current
    // point left, Cairo would draw a line from the stem to the dot.
    cairo_arc(cr, 0.5, 0.84, dotRadius, 0, 2 * M_PI);
    cairo_fill(cr);
}

} // namespace

void drawSymbol(cairo_t* cr, std::string_view name, const Rect& rect, const Color& color) {
    // A scale of zero would put the Cairo context into an error state, after which it ignores all
    // further drawing.
    if (rect.isEmpty()) return;
    double side = std::min(rect.width(), rect.height());
    cairo_save(cr);
    // A path left by earlier drawing (a text's move) is no part of the symbol: arcs would join it.
    cairo_new_path(cr);
    // The largest centred square: a rectangle 40 by 20 at the origin gives a side of 20 and a
    // shift of (10, 0), so the symbol is never stretched.
    cairo_translate(cr, rect.midX() - side / 2, rect.midY() - side / 2);
    cairo_scale(cr, side, side);
    cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
    // The width counts in the scaled units, so the pen grows with the symbol: 0.09 is 1.8 units at
    // a side of 20.
    cairo_set_line_width(cr, 0.09);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    bool fill = has(name, ".fill");
    // Tested before "circle", since "ellipsis.circle" holds that word too and would otherwise come
    // out as a bare ring.
    if (has(name, "ellipsis")) {
        // Three dots; in a ring for "ellipsis.circle", cut out of a disc for its ".fill".
        const bool ring = has(name, "circle");
        if (ring && !fill) {
            cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
            cairo_stroke(cr);
        } else if (ring) {
            // The disc stays in the path unfilled so that the dots join it. Under the even-odd
            // rule a point inside both disc and dot counts twice and stays empty; the default
            // winding rule would fill the dots in, as all the arcs run the same way.
            cairo_arc(cr, 0.5, 0.5, 0.46, 0, 2 * M_PI);
            cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        }
        // The dots sit at 0.31, 0.5 and 0.69 inside a ring, and at 0.2, 0.5 and 0.8 without one.
        const double radius = ring ? 0.055 : 0.08, step = ring ? 0.19 : 0.3;
        for (double dx : {-step, 0.0, step}) {
            // Keeps the arcs apart; otherwise each would be joined by a line to the end of the one
            // before.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0.5 + dx, 0.5, radius, 0, 2 * M_PI);
        }
        cairo_fill(cr);
    } else if (has(name, "circle") && !has(name, "checkmark") && !has(name, "xmark") && !has(name, "plus")) {
        cairo_arc(cr, 0.5, 0.5, 0.42, 0, 2 * M_PI);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "star")) {
        star(cr);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "checkmark")) {
        strokeLines(cr, {{0.15, 0.55, 0.4, 0.8, 0.85, 0.22}});
    } else if (has(name, "xmark")) {
        strokeLines(cr, {{0.2, 0.2, 0.8, 0.8}, {0.8, 0.2, 0.2, 0.8}});
    } else if (has(name, "plus")) {
        strokeLines(cr, {{0.5, 0.12, 0.5, 0.88}, {0.12, 0.5, 0.88, 0.5}});
    } else if (has(name, "minus")) {
        strokeLines(cr, {{0.12, 0.5, 0.88, 0.5}});
    } else if (has(name, "heart")) {
        // One closed outline from the bottom tip up the left side, through the dip at (0.5, 0.3)
        // and down the mirrored right side.
        cairo_move_to(cr, 0.5, 0.86);
        cairo_curve_to(cr, 0.1, 0.58, 0.06, 0.34, 0.18, 0.22);
        cairo_curve_to(cr, 0.3, 0.1, 0.46, 0.14, 0.5, 0.3);
        cairo_curve_to(cr, 0.54, 0.14, 0.7, 0.1, 0.82, 0.22);
        cairo_curve_to(cr, 0.94, 0.34, 0.9, 0.58, 0.5, 0.86);
        cairo_close_path(cr);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "chevron.left") || has(name, "chevron.backward")) {
        strokeLines(cr, {{0.65, 0.15, 0.3, 0.5, 0.65, 0.85}});
    } else if (has(name, "chevron.right") || has(name, "chevron.forward")) {
        strokeLines(cr, {{0.35, 0.15, 0.7, 0.5, 0.35, 0.85}});
    } else if (has(name, "questionmark.diamond")) {
        // A diamond standing on a corner around a small question mark (cut out of the ".fill").
        cairo_move_to(cr, 0.5, 0.04);
        cairo_line_to(cr, 0.96, 0.5);
        cairo_line_to(cr, 0.5, 0.96);
        cairo_line_to(cr, 0.04, 0.5);
        cairo_close_path(cr);
        if (fill) {
            cairo_fill(cr);
            // Clearing ignores the source colour and turns the covered pixels transparent. The
            // restore at the end brings the normal operator back.
            cairo_set_operator(cr, CAIRO_OPERATOR_CLEAR);
        } else {
            cairo_stroke(cr);
        }
        cairo_translate(cr, 0.25, 0.22);
        cairo_scale(cr, 0.5, 0.5);
        // The halved scale halves the pen too: 0.16 here is 0.08 of the whole symbol, close to the
        // 0.09 of the others.
        cairo_set_line_width(cr, 0.16);
        questionMark(cr, 0.09);
    } else if (name == "questionmark") {
        questionMark(cr, 0.05);
    } else if (has(name, "chevron.up")) {
        strokeLines(cr, {{0.15, 0.65, 0.5, 0.3, 0.85, 0.65}});
    } else if (has(name, "chevron.down")) {
        strokeLines(cr, {{0.15, 0.35, 0.5, 0.7, 0.85, 0.35}});
    } else if (has(name, "arrow.up.arrow.down")) {
        strokeLines(cr, {{0.3, 0.85, 0.3, 0.15},
                         {0.12, 0.33, 0.3, 0.15, 0.48, 0.33},
                         {0.7, 0.15, 0.7, 0.85},
                         {0.52, 0.67, 0.7, 0.85, 0.88, 0.67}});
    } else if (has(name, "arrow.left.arrow.right")) {
        strokeLines(cr, {{0.85, 0.3, 0.15, 0.3},
                         {0.33, 0.12, 0.15, 0.3, 0.33, 0.48},
                         {0.15, 0.7, 0.85, 0.7},
                         {0.67, 0.52, 0.85, 0.7, 0.67, 0.88}});
    } else if (name == "arrow.right") {
        // The single arrows compare the whole name: a substring test for "arrow.up" would also
        // catch "square.and.arrow.up", which is tested further down.
        strokeLines(cr, {{0.12, 0.5, 0.88, 0.5}, {0.6, 0.22, 0.88, 0.5, 0.6, 0.78}});
    } else if (name == "arrow.up") {
        strokeLines(cr, {{0.5, 0.85, 0.5, 0.15}, {0.22, 0.43, 0.5, 0.15, 0.78, 0.43}});
    } else if (name == "arrow.down") {
        strokeLines(cr, {{0.5, 0.15, 0.5, 0.85}, {0.22, 0.57, 0.5, 0.85, 0.78, 0.57}});
    } else if (has(name, "chart.pie")) {
        cairo_move_to(cr, 0.5, 0.5);
        // With y downward the angles run clockwise, so this goes from the top by the right and
        // bottom to the left: three quarters. Starting at the centre makes the arc a wedge.
        cairo_arc(cr, 0.5, 0.5, 0.42, -M_PI / 2, M_PI);
        cairo_close_path(cr);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
        cairo_move_to(cr, 0.45, 0.45);
        // The missing quarter, with its corner moved 0.05 up and left and a smaller radius so that
        // a gap shows.
        cairo_arc(cr, 0.45, 0.45, 0.36, M_PI, 1.5 * M_PI);
        cairo_close_path(cr);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "chart.bar")) {
        // The heights come from a shared foot at 0.88: the first bar, with its top at 0.55, is
        // 0.33 high.
        for (auto [x, top] : {std::pair{0.14, 0.55}, {0.4, 0.3}, {0.66, 0.12}})
            cairo_rectangle(cr, x, top, 0.2, 0.88 - top);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "magnifyingglass")) {
        cairo_arc(cr, 0.42, 0.42, 0.28, 0, 2 * M_PI);
        cairo_stroke(cr);
        // The handle starts at the lens's edge: along the diagonal that is 0.42 + 0.28 * 0.707,
        // about 0.62.
        strokeLines(cr, {{0.62, 0.62, 0.88, 0.88}});
    } else if (has(name, "doc.on.doc")) {
        cairo_rectangle(cr, 0.3, 0.12, 0.5, 0.6);
        cairo_stroke(cr);
        strokeLines(cr, {{0.2, 0.3, 0.2, 0.88, 0.62, 0.88}});
    } else if (has(name, "trash")) {
        strokeLines(cr, {{0.15, 0.25, 0.85, 0.25},
                         {0.4, 0.25, 0.4, 0.12, 0.6, 0.12, 0.6, 0.25},
                         {0.25, 0.25, 0.3, 0.88, 0.7, 0.88, 0.75, 0.25}});
    } else if (has(name, "bookmark")) {
        cairo_move_to(cr, 0.25, 0.1);
        cairo_line_to(cr, 0.75, 0.1);
        cairo_line_to(cr, 0.75, 0.9);
        cairo_line_to(cr, 0.5, 0.7);
        cairo_line_to(cr, 0.25, 0.9);
        cairo_close_path(cr);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "gear")) {
        cairo_arc(cr, 0.5, 0.5, 0.15, 0, 2 * M_PI);
        cairo_stroke(cr);
        // Eight teeth, 45 degrees apart, run outward from 0.25 to 0.42. Each move starts a
        // separate line, and one stroke paints them together.
        for (int i = 0; i < 8; ++i) {
            double a = i * M_PI / 4;
            cairo_move_to(cr, 0.5 + 0.25 * std::cos(a), 0.5 + 0.25 * std::sin(a));
            cairo_line_to(cr, 0.5 + 0.42 * std::cos(a), 0.5 + 0.42 * std::sin(a));
        }
        cairo_stroke(cr);
    } else if (has(name, "square.and.arrow.up")) {
        strokeLines(cr, {{0.5, 0.1, 0.5, 0.6},
                         {0.32, 0.28, 0.5, 0.1, 0.68, 0.28},
                         {0.35, 0.42, 0.18, 0.42, 0.18, 0.9, 0.82, 0.9, 0.82, 0.42, 0.65, 0.42}});
    } else if (has(name, "bolt")) {
        cairo_move_to(cr, 0.58, 0.08);
        cairo_line_to(cr, 0.2, 0.56);
        cairo_line_to(cr, 0.47, 0.56);
        cairo_line_to(cr, 0.4, 0.92);
        cairo_line_to(cr, 0.8, 0.42);
        cairo_line_to(cr, 0.53, 0.42);
        cairo_close_path(cr);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else if (has(name, "chart.line")) {
        strokeLines(cr, {{0.12, 0.12, 0.12, 0.88, 0.88, 0.88},
                         {0.24, 0.68, 0.44, 0.44, 0.6, 0.56, 0.84, 0.24},
                         {0.66, 0.22, 0.84, 0.24, 0.84, 0.42}});
    } else if (has(name, "rectangle.stack")) {
        strokeLines(cr, {{0.22, 0.18, 0.78, 0.18}, {0.16, 0.3, 0.84, 0.3}});
        cairo_rectangle(cr, 0.1, 0.42, 0.8, 0.46);
        fill ? cairo_fill(cr) : cairo_stroke(cr);
    } else {
        // Unknown symbol: a framed square keeps the space visible.
        cairo_rectangle(cr, 0.15, 0.15, 0.7, 0.7);
        cairo_stroke(cr);
    }
    // Undoes the scale, colour, operator and fill rule. The path is not part of the saved state,
    // but each branch ends in a fill or stroke, which leaves it empty.
    cairo_restore(cr);
}

} // namespace graphics
