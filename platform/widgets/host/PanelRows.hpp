#pragma once
// The widget host window's building blocks: its colours, labels, taps, and the side panel laid out
// top to bottom (headings, texts, rows that answer a tap, a kept search field). The panel is built
// anew after every change; only the views handed to `keep` survive a rebuild, so a search field
// keeps its text and the keyboard while its results change.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/graphics/Color.hpp"
#include "platform/graphics/Font.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/Traits.hpp"
#include "platform/ui/View.hpp"

namespace widgets {

ui::UserInterfaceStyle styleOf(bool dark);
graphics::Color panelColor(bool dark);
std::shared_ptr<ui::Label> makeLabel(const std::string& text, graphics::Font font, graphics::Color color,
                                     ui::Rect frame, int lines = 1);
// The action runs on the next turn: it rebuilds the lists, which drops the tapped view and its
// recognizer, so it must not run inside the recognizer's own call.
void onTap(const std::shared_ptr<ui::View>& view, std::function<void()> action);
// A search field of the panel in its rounded box: `changed` hears its text as it is typed.
struct SearchField {
    std::shared_ptr<ui::View> box;
    std::shared_ptr<ui::TextField> field;
};
SearchField makeSearchField(const std::string& identifier, const std::string& placeholder, bool dark,
                            std::function<void(const std::string&)> changed);

// The file's modification time as text, empty while it is missing: what the window compares to
// pick up a file that another process changed.
std::string fileSignature(const std::filesystem::path& file);

class PanelRows {
  public:
    static constexpr double width = 320;
    static constexpr double rowHeight = 36;
    static constexpr double searchFieldHeight = 34;

    // Empties `content` but for the kept views and starts at its top.
    PanelRows(ui::View& content, bool dark, const std::vector<std::shared_ptr<ui::View>>& keep = {});

    double y() const { return y_; }
    void space(double points) { y_ += points; }
    // An upper-case caption over a group of rows.
    void heading(std::string text);
    // A text as wide as the panel, wrapped over up to `lines` lines (0: as many as it needs).
    void text(const std::string& text, graphics::Font font, graphics::Color color, int lines = 0);
    void secondaryText(const std::string& text) {
        this->text(text, graphics::Font::systemFont(13), secondaryColor());
    }
    void errorText(const std::string& text);
    // A row: its title on the left, a detail (a value, a family) kept whole on the right.
    void row(const std::string& title, const std::string& detail, bool selected,
             const std::string& identifier, std::function<void()> action);
    // A view of the caller's (a kept search field) placed as the next line.
    void place(const std::shared_ptr<ui::View>& view, double height);
    // The content's size for the scroll view.
    ui::Size finish();

    graphics::Color labelColor() const;
    graphics::Color secondaryColor() const;

  private:
    ui::View& content_;
    bool dark_;
    double y_ = 24;
};

} // namespace widgets
