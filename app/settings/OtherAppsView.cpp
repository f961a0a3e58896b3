/*
 * Draws a centred row of two app buttons, finds which one a horizontal position falls on, and
 * opens the matching store page. The index 0 or 1 ties the steps together: buttonAt returns it,
 * body takes it to draw that button pressed, and tap takes it to choose the link. Drawing and hit
 * testing share buttonWidth and the spacing, so a change to the row's layout must be made in both.
 * The methods are const and keep no pressed state; the caller passes it in.
 */
#include "app/settings/OtherAppsView.hpp"

#include "app/interface-kit/FeedbackManager.hpp"
#include "app/settings/KTBigButtonStyle.hpp"
#include "app/settings/SocialLinks.hpp"
#include "platform/declarative/Font.hpp"
#include "platform/declarative/Shape.hpp"
#include "platform/declarative/Stack.hpp"
#include "platform/declarative/Text.hpp"
#include "platform/store/URLOpener.hpp"

namespace {

constexpr double kSpacing = 20;
constexpr double kButtonWidth = 96;

// Our drawings of the two apps' icons ("hk_pindle", "hk_morvo"): a coloured tile with the initial.
declarative::AnyView icon(int button) {
    const auto tile =
        button == 0 ? graphics::Color::hsb(0.58, 0.65, 0.95) : graphics::Color::hsb(0.08, 0.7, 0.98);
    return declarative::ZStack({
        declarative::Shape::roundedRectangle(10, declarative::RoundedCornerStyle::continuous).fill(tile),
        declarative::Text::verbatim(button == 0 ? "P" : "M")
            .font(declarative::Font::system(26, graphics::FontWeight::bold))
            .foregroundColor(graphics::Color::white(1)),
    });
}

} // namespace

double OtherAppsView::buttonWidth() const {
    // The tile with its padding plus 28, but at least 96: a size of 60 with padding 10 gives 108,
    // while 40 with padding 8 gives 84 and is raised to 96.
    return std::max(kButtonWidth, size_ + 2 * padding_ + 28);
}

declarative::AnyView OtherAppsView::body(std::optional<int> pressed) const {
    // The primary colour of the light scheme the row is shown in.
    const KTBigButtonStyle style{graphics::Color::black(), graphics::Color{0, 0, 0, 0},
                                 graphics::Color::white(1, 0.1)};
    std::vector<declarative::AnyView> buttons;
    for (int b = 0; b < 2; ++b) {
        auto label = declarative::VStack({
            icon(b)
                .frame(size_, size_)
                .padding(padding_)
                .background(declarative::Shape::rectangle().fill(graphics::Color::white(0, 0.9)))
                .clipShape(declarative::Shape::roundedRectangle(cornerRadius_,
                                                                declarative::RoundedCornerStyle::continuous)),
            declarative::Text(b == 0 ? "Pindle" : "Morvo")
                .font(declarative::Font::footnote())
                .foregroundColor(graphics::Color::white(0.5)),
        });
        // An empty pressed equals neither index, so both buttons are then drawn unpressed.
        buttons.push_back(style.body(label, pressed == b).frame(buttonWidth(), std::nullopt));
    }
    return declarative::HStack(declarative::VerticalAlignment::center, kSpacing, std::move(buttons))
        .padding(declarative::Edge::top, 10);
}

std::optional<int> OtherAppsView::buttonAt(double x, double width) const {
    // Assumes the row is centred in width. With 320 and buttons of 96, left is (320 - 212) / 2 =
    // 54, so the first covers 54 up to 150 and the second 170 up to 266. The end of each range is
    // excluded, and the gap between them, such as 160, gives no button.
    const double left = (width - (2 * buttonWidth() + kSpacing)) / 2;
    if (x >= left && x < left + buttonWidth()) return 0;
    const double right = left + buttonWidth() + kSpacing;
    if (x >= right && x < right + buttonWidth()) return 1;
    return std::nullopt;
}

void OtherAppsView::tap(int button) const {
    FeedbackManager::shared().play(0);
    const auto links = SocialLinks::fromEnvironment();
    // Any index other than 0 opens the second page, so an empty result of buttonAt must be
    // filtered out before calling.
    store::URLOpener::shared().openURL(button == 0 ? links.pindlePage : links.morvoPage);
}
