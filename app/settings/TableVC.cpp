/*
 * Runs one list screen for four settings, with tableMode_ choosing the rows, the marked value and
 * what a tap writes. loadTableData rebuilds the rows from the stored settings and the table
 * callbacks draw them from tableDataArray_. A tap goes through didSelectRow to write and then back
 * to loadTableData, so the check mark follows what was stored, not what was tapped. The
 * denomination list differs: its rows are dragged, and moveRow saves the new order at once. The
 * mode has to be set before the view loads, because setupIndexView reads it to turn on editing.
 */
#include "app/settings/TableVC.hpp"

#include <algorithm>

#include "app/interface-kit/DrawnShapes.hpp"
#include "app/interface-kit/FeedbackManager.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/preferences/FontMode.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UpdateFrequency.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "app/settings/HelpPage.hpp"
#include "app/settings/TableViewCell.hpp"
#include "platform/foundation/Console.hpp"
#include "platform/foundation/Locale.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/GraphicsContext.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/Screen.hpp"

using graphics::FontWeight;

namespace {

// Row n here stores kFreqValues[n], so tapping row 1 stores twoHour. The two arrays must keep the
// same order and length, or a tap would store another frequency than the one it shows.
constexpr const char* kFreqRows[] = {"Every 1 Hour", "Every 2 Hour", "Every Day", "Manually"};
// The position is the stored font mode itself, 0 to 3, and also the index into the weights in
// cellForRow. Reordering the names would change what already stored modes mean.
constexpr const char* kFontRows[] = {"Thin", "Regular", "Medium", "Bold"};
// The first three positions are cast straight to APDoubleTap by write. The last row is the
// catch-all for off.
constexpr const char* kPencilRows[] = {"Swap Currencies", "All Clear", "Backspace", "Off"};
constexpr UpdateFrequency kFreqValues[] = {UpdateFrequency::oneHour, UpdateFrequency::twoHour,
                                           UpdateFrequency::everyDay, UpdateFrequency::manually};

// Looks the key up as it is spelled and capitalises the translation afterwards, since a changed
// key might not be found.
std::string capitalised(std::string_view key) {
    return foundation::localizedCapitalized(foundation::T(key));
}

// The first character of a UTF-8 text (empty for an empty text).
std::string firstCharacter(const std::string& text) {
    if (text.empty()) return {};
    // Goes through unsigned char because plain char may be signed: a lead byte of 0xC3 would then
    // be negative and pass for a one-byte character.
    const auto lead = static_cast<unsigned char>(text[0]);
    // The lead byte tells how long the sequence is. For "é" it is 0xC3, below 0xE0, so two bytes
    // are taken; cutting after one would leave broken UTF-8 as an index title.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, std::min(length, text.size()));
}

// Drawn at the size the cell's check view is fixed to, and at the screen's scale. The colour
// becomes part of the image, so a new tint shows once the row is drawn again.
graphics::Image checkmarkImage(const graphics::Color& color) {
    return graphics::ImageRenderer({22, 22}, ui::Screen::main().scale)
        .image([&](graphics::GraphicsContext& ctx) {
            drawCheckmark(ctx, color, graphics::Rect{0, 0, 22, 22});
        });
}

} // namespace

// The interface file "TableVC": the list fills the main container.
struct TableVCFile {
    static std::shared_ptr<ui::View> build(TableVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto table = ui::make<ui::TableView>();
        addConstrained(*container, {table});
        ui::LayoutConstraint::activate({
            table->topAnchor().constraintEqualTo(container->topAnchor()),
            table->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            table->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            table->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        });
        // The screen keeps a weak pointer to the table, so it is the container, where the table
        // was added above, that keeps it alive after this returns.
        owner.setTableView(table);
        return root;
    }
};

TableVC::TableVC() : HKModalViewContoller("TableVC") {
    // A function-local static runs its initialiser once, so the interface file is registered by
    // the first list made and not again by later ones.
    static const bool registered = [] {
        ui::InterfaceFile::add<TableVC>("TableVC", &TableVCFile::build);
        return true;
    }();
    (void)registered;
}

void TableVC::setTableView(const std::shared_ptr<ui::TableView>& table) {
    tableView_ = table;
    // A null table has already replaced the old pointer at this point; there is just nothing to
    // wire.
    if (!table) return;
    auto self = selfController();
    // selfController gives the screen as a view controller, so reaching its data source and
    // delegate bases takes a dynamic cast across the class.
    table->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    table->setContentInset(ui::EdgeInsets{0, 0, 40, 0});
    table->registerCell(TableViewCell::reuseIdentifier, [] { return TableViewCell::make(); });
}

// Gives the driver the current table and container before handing it out, so a caller gets one set
// up for the views of the moment. updateDefaultUI relies on this when it takes made() straight
// from the result.
ScrollIndicatorDriver& TableVC::scrollIndicator() {
    driver_.indicator(tableView(), mainContainerView());
    return driver_;
}

// Made on first use, because loadTableData may set the index titles before the view has loaded.
// setupIndexView later puts this same object in the container.
const std::shared_ptr<KTCollectionViewIndex>& TableVC::tableviewIndexView() {
    if (!tableviewIndexView_) tableviewIndexView_ = ui::make<KTCollectionViewIndex>();
    return tableviewIndexView_;
}

void TableVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    if (auto table = tableView()) table->setRowHeight(44);
    // The index is placed first, so it is already in the container when updateDefaultUI loads the
    // rows and sets its titles.
    setupIndexView();
    updateDefaultUI();
}

void TableVC::setupIndexView() {
    const auto& index = tableviewIndexView();
    // The superview test lets this method run again without adding the index twice or activating a
    // second set of constraints.
    if (auto container = mainContainerView(); container && !index->superview()) {
        addConstrained(*container, {index});
        auto& guide = container->safeAreaLayoutGuide();
        ui::LayoutConstraint::activate({
            index->rightAnchor().constraintEqualTo(guide.rightAnchor(), -3),
            index->topAnchor().constraintEqualTo(guide.topAnchor()),
            index->bottomAnchor().constraintEqualTo(guide.bottomAnchor()),
        });
    }
    index->setHidden(true);
    // Editing makes the rows draggable, and canMoveRow agrees in this same mode. The mode is
    // looked at here once, so a later setTableMode does not turn editing on.
    if (tableMode_ == TableMode::denomination)
        if (auto table = tableView()) table->setEditing(true);
}

void TableVC::viewWillAppear(bool animated) {
    HKModalViewContoller::viewWillAppear(animated);
    // Brings the current choice to the middle of the list, finding it by its text among the rows
    // loaded earlier. With no choice, or one that matches no row, the list stays where it is.
    if (tableDataSelected_) {
        const auto found = std::find(tableDataArray_.begin(), tableDataArray_.end(), *tableDataSelected_);
        if (found != tableDataArray_.end())
            if (auto table = tableView())
                table->scrollToRow({0, static_cast<int>(found - tableDataArray_.begin())},
                                   ui::TableView::ScrollPosition::middle, animated);
    }
    updateDefaultUI();
}

void TableVC::updateDefaultUI() {
    colourScrollIndicator(*scrollIndicator().made(), UserDefaultsManager::shared().themeModeSelected());
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    if (isOnlyScreen(*this) && expandBtn()) expandBtn()->setHidden(true);
    if (topbarDragImageView()) topbarDragImageView()->setHidden(true);
    HKModalViewContoller::updateDefaultUI();
    applyCloseOrBackButtons(*this, backToken_);
    // Pushed, the update-frequency list has help where the close button was.
    if (tableMode_ == TableMode::updateFreq && !isOnlyScreen(*this))
        if (auto help = topbarCloseBtn()) {
            // The button keeps this closure and the screen's views keep the button, so a strong
            // pointer would be a cycle that holds the screen in memory. After the screen is gone
            // the tap does nothing.
            std::weak_ptr<ui::ViewController> weak = selfController();
            HelpPage::makeHelpButton(*help, [weak] {
                if (auto s = std::dynamic_pointer_cast<TableVC>(weak.lock())) s->helpBtnTapped();
            });
        }
    // Must come before loadTableData: its reload draws the cells, and cellForRow copies this
    // colour to each of them.
    if (auto table = tableView()) table->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    loadTableData();
}

// Builds the rows afresh on each call. With no mode set, the switch is skipped: rows and choice
// stay as they were and the title label keeps its text.
void TableVC::loadTableData() {
    std::string title;
    if (tableMode_) switch (*tableMode_) {
        case TableMode::updateFreq: {
            title = "Update Frequency";
            tableDataArray_.clear();
            for (const char* row : kFreqRows)
                tableDataArray_.push_back(foundation::T(row));
            // The leading colons reach the free function, which the local string named title
            // hides. Its text has to equal one of the rows above, since cellForRow finds the
            // current row by comparing texts.
            tableDataSelected_ = ::title(UserDefaultsManager::updateFrequencySelected());
            break;
        }
        case TableMode::denomination:
            title = "Cash denominations";
            // The rows hold the stored entries, not the names shown. denominationText converts
            // them when they are drawn, so moveRow can save the array as it stands.
            tableDataArray_ = UserDefaultsManager::denominationArray();
            break;
        case TableMode::fontMode: {
            title = "Font";
            tableDataArray_.clear();
            for (const char* row : kFontRows)
                tableDataArray_.push_back(capitalised(row));
            const int mode = UserDefaultsManager::shared().fontModeSelected();
            // Checked before indexing, since there are four rows: mode 2 marks Medium, while 7
            // would read past the end.
            if (mode >= 0 && mode < 4)
                tableDataSelected_ = tableDataArray_[static_cast<std::size_t>(mode)];
            else
                tableDataSelected_.reset(); // a stored mode without a row marks none
            break;
        }
        case TableMode::applePencilOption: {
            title = "Apple Pencil Double Tap";
            tableDataArray_.clear();
            for (const char* row : kPencilRows)
                tableDataArray_.push_back(capitalised(row));
            const int action = rawValue(UserDefaultsManager::applePencilDoubleTapActionSelected());
            // Actions 0 to 2 mark their own row and other values fall to the last: action 1 marks
            // All Clear, 5 marks Off. write applies the same rule the other way round.
            tableDataSelected_ =
                tableDataArray_[static_cast<std::size_t>(action >= 0 && action < 3 ? action : 3)];
            break;
        }
        }
    if (topbarTitleLabel() && !title.empty()) topbarTitleLabel()->setText(capitalised(title));
    // Reloads once both the rows and the current choice are set, because cellForRow reads the two
    // together.
    if (auto table = tableView()) table->reloadData();

    // Index titles are the distinct first characters, each pointing to the first row that has it.
    // The English frequency rows give E for row 0 and M for row 3; rows 1 and 2 repeat E and are
    // skipped. The vector keeps titles in row order, where the map would sort them.
    tableviewIndexData_.clear();
    std::vector<std::string> titles;
    for (std::size_t row = 0; row < tableDataArray_.size(); ++row) {
        const auto& text = tableDataArray_[row];
        // Denominations are indexed by the name on screen, so the character agrees with what the
        // user reads rather than with the stored code.
        const auto first =
            firstCharacter(tableMode_ == TableMode::denomination ? denominationText(text) : text);
        if (first.empty() || tableviewIndexData_.contains(first)) continue;
        titles.push_back(first);
        tableviewIndexData_[first] = ui::IndexPath{0, static_cast<int>(row)};
    }
    tableviewIndexView()->setIndexTitles(std::move(titles));
}

// Takes the entry as a language code and looks up its name in the current language and in English.
// If either is missing, the entry itself is shown. An English locale shows the name alone; others
// add the English one, so "de" under a German locale gives "Deutsch  (German)".
std::string TableVC::denominationText(const std::string& text) {
    const auto current = foundation::Locale::current();
    const auto name = foundation::Locale(current.identifier()).localizedStringForLanguageCode(text);
    const auto english = foundation::Locale("en").localizedStringForLanguageCode(text);
    if (!name || !english) return text;
    if (current.languageCode() == "en") return foundation::localizedCapitalized(*name);
    return foundation::localizedCapitalized(*name) + "  (" + foundation::localizedCapitalized(*english) + ")";
}

int TableVC::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(tableDataArray_.size());
}

std::shared_ptr<ui::TableViewCell> TableVC::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<TableViewCell>(
        table.dequeueReusableCell(TableViewCell::reuseIdentifier, indexPath));
    // A row outside the data gets the cell without content instead of an index past the end, and a
    // failed cast returns null.
    if (!cell || indexPath.row < 0 || indexPath.row >= static_cast<int>(tableDataArray_.size())) return cell;
    const auto& text = tableDataArray_[static_cast<std::size_t>(indexPath.row)];
    const auto& label = cell->cellLabel();
    const double size = 16 + UserDefaultsManager::shared().fontScaleFactor();
    if (tableMode_ == TableMode::fontMode) {
        // Each row previews its weight, one step heavier with Bold Text.
        static const std::pair<FontWeight, FontWeight> weights[] = {
            {FontWeight::ultraLight, FontWeight::light},
            {FontWeight::regular, FontWeight::medium},
            {FontWeight::medium, FontWeight::semibold},
            {FontWeight::semibold, FontWeight::bold},
        };
        // The weights cover rows 0 to 3; a further row would preview as regular.
        const auto w = indexPath.row < 4 ? weights[indexPath.row] : weights[1];
        label->setFont(bodyFont(size, w.first, w.second));
        label->setText(text);
    } else {
        label->setFont(bodyFont(size, FontWeight::regular, FontWeight::medium));
        label->setText(tableMode_ == TableMode::denomination ? denominationText(text) : text);
    }
    cell->imageView()->setContentMode(ui::ContentMode::center);
    // Both branches set the colour and the image, because a reused cell still carries those of the
    // row it showed before. Without the reset, check marks would turn up on other rows while
    // scrolling.
    if (tableDataSelected_ && text == *tableDataSelected_) {
        label->setTextColor(ThemeManager::tintColor());
        cell->selectionImageView()->setImage(checkmarkImage(ThemeManager::tintColor()));
    } else {
        label->setTextColor(graphics::Color::white(0.5));
        cell->selectionImageView()->setImage(std::nullopt);
    }
    cell->setBackgroundColor(table.backgroundColor());
    // A clear view takes the place of the platform's own selection highlight, so the check mark
    // and text colour alone show the choice.
    auto selected = ui::make<ui::View>();
    selected->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    cell->setSelectedBackgroundView(selected);
    return cell;
}

bool TableVC::canMoveRow(ui::TableView&, ui::IndexPath) {
    return tableMode_ == TableMode::denomination;
}

void TableVC::moveRow(ui::TableView&, ui::IndexPath from, ui::IndexPath to) {
    if (tableMode_ != TableMode::denomination) return;
    const auto f = static_cast<std::size_t>(from.row);
    if (from.row < 0 || f >= tableDataArray_.size()) return;
    // A copy, not a reference: the erase below shifts the later entries, and a reference would
    // then name a different one.
    const auto text = tableDataArray_[f];
    tableDataArray_.erase(tableDataArray_.begin() + from.row);
    // The target counts positions after the removal: moving row 0 of A, B, C, D to 2 leaves B, C,
    // D and gives B, C, A, D. Negative targets become 0 before the conversion, where they would
    // turn into huge numbers, and targets past the end append.
    const auto d =
        std::clamp<std::size_t>(static_cast<std::size_t>(std::max(0, to.row)), 0, tableDataArray_.size());
    tableDataArray_.insert(tableDataArray_.begin() + static_cast<std::ptrdiff_t>(d), text);
    std::string list = "(";
    for (std::size_t i = 0; i < tableDataArray_.size(); ++i)
        list += (i ? ", " : "") + tableDataArray_[i];
    foundation::console::print(std::to_string(from.row) + " -> " + std::to_string(d) + " " + list + ")");
    // The whole order is stored after each drop, so there is no separate save step.
    UserDefaultsManager::shared().appGroupDefaults().setStringArray(tableDataArray_, "denominationArray");
}

void TableVC::didSelectRow(ui::TableView& table, ui::IndexPath indexPath) {
    FeedbackManager::shared().play(0);
    if (auto cell = table.cellForRow(indexPath)) {
        cell->setBackgroundColor(graphics::Color{0, 0, 0, 0});
        cell->contentView()->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    }
    // Written before the reload, because loadTableData takes the current choice back from the
    // settings; the other way round the mark would stay on the old row. For denominations write
    // changes nothing and the list is simply drawn again.
    write(indexPath.row);
    loadTableData();
}

void TableVC::write(int row) {
    if (!tableMode_ || row < 0) return;
    auto& settings = UserDefaultsManager::shared();
    switch (*tableMode_) {
    case TableMode::updateFreq:
        // kFreqValues has four entries, so a higher row is dropped before it is used as an index.
        if (row > 3) return;
        UserDefaultsManager::setUpdateFrequencySelected(kFreqValues[row]);
        // The mode is stored again with the value it has, so the call counts for what the setter
        // does beyond storing. The font mode below does the same.
        settings.setThemeModeSelected(settings.themeModeSelected());
        // Posted after the frequency is stored, so an observer that reads the setting gets the new
        // value.
        foundation::NotificationCenter::defaultCenter().post("updateDownloadFreqNotification");
        return;
    case TableMode::denomination:
        return; // rows are moved, not picked
    case TableMode::fontMode:
        if (row > 3) return;
        settings.setFontModeSelected(row);
        settings.setThemeModeSelected(settings.themeModeSelected());
        return;
    case TableMode::applePencilOption:
        // Records that the user has made a choice, even when the tapped row is the one already in
        // force.
        UserDefaultsManager::setIsApplePencilCustomised(true);
        // Rows 0 to 2 are the enum's values. Row 3 and beyond store off, where the other modes
        // ignore a row above 3.
        UserDefaultsManager::setApplePencilDoubleTapActionSelected(row < 3 ? static_cast<APDoubleTap>(row)
                                                                           : APDoubleTap::off);
        return;
    }
}

void TableVC::backBtnTapped() {
    // Without a navigation controller there is nothing to pop, and the tap has no effect.
    if (auto* nav = navigationController()) nav->popViewController(true);
}

void TableVC::helpBtnTapped() {
    // The walkthrough has one page here, so the last argument hides its page control.
    HelpPage::show(*this, foundation::localizedCapitalized(foundation::T("Decimal Rounding Title")),
                   foundation::T("Decimal Rounding Desc"), "decimal",
                   [](KTWalkThroughView& page) { page.pageControl()->setHidden(true); });
}
