/*
 * Builds the magnifier from a number, read through its binding at each body call, and a frame
 * chosen by the colour scheme.
 */
#include "app/charts/MagnifierRect.hpp"

#include "app/charts/Colors.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/StandardColor.hpp"
#include "platform/declarative/Text.hpp"

using namespace declarative;

AnyView MagnifierRect::body(const Environment& environment) const {
    bool dark = environment.colorScheme == ColorScheme::dark;
    AnyView number = Text::number(currentNumber.get(), valueSpecifier)
                         .font(Font::system(18, graphics::FontWeight::bold))
                         .foregroundColor(dark ? StandardColor::white() : StandardColor::black())
                         .offset(0, -110);
    auto card = Shape::roundedRectangle(16, RoundedCornerStyle::continuous);
    AnyView frame = dark ? card.stroke(StandardColor::white(), 2).frame(60, 260)
                         : card.fill(StandardColor::white())
                               .frame(60, 280)
                               .shadow(Colors::LegendText(), 12, 0, 6)
                               .blendMode(graphics::BlendMode::multiply);
    // The frame is drawn over the number. Neither variant hides it: the dark one is only an
    // outline, and the light one multiplies its white with what lies beneath, which leaves those
    // colours as they are.
    return ZStack({number, frame});
}
