/*
 * Shows favourite currencies in a table, each priced in a base currency that can be changed from
 * the buttons above. The builder creates the views and connects them to the controller, which
 * holds the rows and base in an ExchangeBoard. updateDefaultUI applies the theme and ends in
 * reloadBoard, which refreshes the board from the settings before the header and table read it.
 * The rate check started in viewDidLoad also ends in reloadBoard when its callback runs, without
 * touching the theme.
 */
#include "app/pickers/ExchangeBoardVC.hpp"

#include "app/interface-kit/KTBorderView.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/ExchangeCell.hpp"
#include "app/pickers/RateFreshness.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/LayoutConstraint.hpp"
#include "platform/ui/NavigationController.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewCell.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

using graphics::FontWeight;

// The interface file "ExchangeBoardVC": the base buttons, caption and age over a divider, the table below.
struct ExchangeBoardVCFile {
    // Builds the view tree and fills the owner's outlets, with the table last through its setter.
    // The returned root is the top of that tree.
    static std::shared_ptr<ui::View> build(ExchangeBoardVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto flag = ui::make<KT3DTouchButton>();
        auto code = ui::make<KT3DTouchButton>();
        auto caption = ui::make<ui::Label>();
        // In the pad's popover the row is tight: the caption shrinks a little, the code never.
        caption->setAdjustsFontSizeToFitWidth(true);
        // At 0.75 the caption's font of 14, set in updateDefaultUI, can go down to 10.5.
        caption->setMinimumScaleFactor(0.75);
        // The lower priority here, 749 against 1000 for the code, makes the caption give up width
        // first when the row is too narrow.
        caption->setContentCompressionResistancePriority(749, ui::LayoutAxis::horizontal);
        code->setContentCompressionResistancePriority(1000, ui::LayoutAxis::horizontal);
        auto date = ui::make<ui::Label>();
        date->setTextAlignment(graphics::TextAlignment::right);
        auto divider = ui::make<ui::View>();
        auto table = ui::make<ui::TableView>();
        addConstrained(*container, {flag, code, caption, date, divider, table});
        // The code, caption and date centre on the flag, and the flag sets the height of the
        // header: 12 + 24 + 12 puts the divider at 48 and the table at 49 below the container's
        // top. The date keeps at least 8 from the caption.
        ui::LayoutConstraint::activate({
            flag->topAnchor().constraintEqualTo(container->topAnchor(), 12),
            flag->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            flag->widthAnchor().constraintEqualToConstant(36),
            flag->heightAnchor().constraintEqualToConstant(24),
            code->leadingAnchor().constraintEqualTo(flag->trailingAnchor(), 10),
            code->centerYAnchor().constraintEqualTo(flag->centerYAnchor()),
            caption->leadingAnchor().constraintEqualTo(code->trailingAnchor(), 8),
            caption->centerYAnchor().constraintEqualTo(flag->centerYAnchor()),
            date->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            date->centerYAnchor().constraintEqualTo(flag->centerYAnchor()),
            date->leadingAnchor().constraintGreaterThanOrEqualTo(caption->trailingAnchor(), 8),
            divider->topAnchor().constraintEqualTo(flag->bottomAnchor(), 12),
            divider->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            divider->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            divider->heightAnchor().constraintEqualToConstant(1),
            table->topAnchor().constraintEqualTo(divider->bottomAnchor()),
            table->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            table->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            table->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        });
        // Weak, because the controller's view tree holds the buttons and a strong pointer in their
        // handlers would close a cycle.
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        for (const auto& button : {flag, code})
            button->addTarget(
                [weak](ui::Control&) {
                    // A tap after the controller is gone finds null and does nothing.
                    if (auto s = std::dynamic_pointer_cast<ExchangeBoardVC>(weak.lock()))
                        s->showCurrencyPicker();
                },
                ui::touchUpInside);
        owner.baseCurrencyFlagBtn_ = flag;
        owner.baseCurrencyCodeBtn_ = code;
        owner.baseNumberLabel_ = caption;
        owner.dateLabel_ = date;
        owner.dividerView_ = divider;
        // The setter also connects data source, delegate and cell factory, which setting the field
        // would not.
        owner.setTableView(table);
        return root;
    }
};

// A null forex means the rate service of the shared catalog. The text colour gets a first value
// here and is read from the theme again in updateDefaultUI.
ExchangeBoardVC::ExchangeBoardVC(std::shared_ptr<KTForex> forex)
    : HKModalViewContoller("ExchangeBoardVC"),
      board_(KTCurrencyManager::shared(), forex ? std::move(forex) : KTCurrencyManager::shared().forex()),
      tableTextColor_(ThemeManager::accentColor()) {
    // Runs once, at the first construction, so the builder is registered a single time however
    // many boards are opened.
    static const bool registered = [] {
        ui::InterfaceFile::add<ExchangeBoardVC>("ExchangeBoardVC", &ExchangeBoardVCFile::build);
        return true;
    }();
    (void)registered;
}

// Keeps the table weakly and makes this controller its data source and delegate. Null clears the
// outlet and connects nothing.
void ExchangeBoardVC::setTableView(const std::shared_ptr<ui::TableView>& table) {
    tableView_ = table;
    if (!table) return;
    auto self = selfController();
    table->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    // Read, changed and written back, so only the bottom becomes 40 and the other sides keep the
    // table's values.
    auto inset = table->contentInset();
    inset.bottom = 40;
    table->setContentInset(inset);
    table->registerCell(ExchangeCell::reuseIdentifier, [] { return ExchangeCell::make(); });
}

// Claims only the two header calls and answers no to any other op. viewForHeader depends on this
// answer to be asked for.
bool ExchangeBoardVC::respondsTo(ui::TableViewDelegate::TableOp op) const {
    using Op = ui::TableViewDelegate::TableOp;
    return op == Op::heightForHeader || op == Op::viewForHeader;
}

// Gives the driver the present table and container each time, so outlets set or replaced later are
// picked up.
ScrollIndicatorDriver& ExchangeBoardVC::scrollIndicator() {
    driver_.indicator(tableView(), mainContainerView());
    return driver_;
}

// The base call has to come first, since the title label must exist when its text is set. The rate
// check does not need the table to be filled: its callback reloads the board by itself.
void ExchangeBoardVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("Exchange")));
    checkExchangeData();
    if (auto flag = baseCurrencyFlagBtn()) {
        flag->layer().setCornerRadius(2);
        // Without clipping the flag image would keep its square corners.
        flag->setClipsToBounds(true);
    }
}

void ExchangeBoardVC::viewDidLayoutSubviews() {
    HKModalViewContoller::viewDidLayoutSubviews();
    // The test keeps repeated layout passes from setting the same height again.
    if (auto table = tableView(); table && table->rowHeight() != 50) table->setRowHeight(50);
}

// Colours and fonts come first and the reload last, because the reload makes the table fill its
// rows, and cellForRow reads tableTextColor_.
void ExchangeBoardVC::updateDefaultUI() {
    const int theme = UserDefaultsManager::shared().themeModeSelected();
    colourScrollIndicator(*scrollIndicator().made(), theme);
    if (topbarTitleImage()) {
        topbarTitleImage()->setImage(std::nullopt);
        topbarTitleImage()->setHidden(false);
    }
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    HKModalViewContoller::updateDefaultUI();
    applyCloseOrBackButtons(*this, backToken_);
    const auto text = ThemeManager::textColor();
    if (auto table = tableView()) table->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    if (auto date = dateLabel()) {
        date->setTextColor(text);
        date->setFont(ThemeManager::regularFont(12));
    }
    if (auto divider = dividerView()) {
        if (auto bar = topbarContainerView() ? topbarContainerView()->topBar() : nullptr)
            divider->setBackgroundColor(bar->borderColor());
        // Fully transparent, yet the divider still takes its 1 point of height, and the table's
        // top stays pinned to it.
        divider->setAlpha(0);
    }
    if (auto code = baseCurrencyCodeBtn()) {
        code->setTitleFont(bodyFont(18, FontWeight::medium, FontWeight::semibold));
        code->setTitleColor(text, ui::stateNormal);
    }
    if (auto caption = baseNumberLabel()) {
        caption->setText(foundation::localizedCapitalized(foundation::T("Base Currency")));
        caption->setFont(ThemeManager::regularFont(14));
        caption->setTextColor(text);
        // Dims the caption as a whole, in addition to its text colour.
        caption->setAlpha(0.5);
    }
    tableTextColor_ = ThemeManager::accentColor();
    reloadBoard();
}

// The board is read again before any view, and the table reloads last so that its count and rows
// come from the new list. An empty age leaves the date label as it was, while the table's header
// shows the empty text.
void ExchangeBoardVC::reloadBoard() {
    board_.reload();
    // The age above the table follows the rates, as the table's own header does.
    if (auto date = dateLabel())
        if (auto age = board_.ageText(); !age.empty()) date->setText(age);
    // A reference into the board, so it has to be taken after the reload to stand for the new
    // base.
    const auto& base = board_.baseCurrencyObject();
    if (auto flag = baseCurrencyFlagBtn()) flag->setImage(base.FlagUIImage(), ui::stateNormal);
    if (auto code = baseCurrencyCodeBtn()) code->setTitle(base.code, ui::stateNormal);
    if (auto table = tableView()) table->reloadData();
}

// Passes the board's rate service and the chosen update frequency to the free function. The
// leading :: is required, as this member hides that name inside the class.
void ExchangeBoardVC::checkExchangeData() {
    std::weak_ptr<ui::ViewController> weak = selfController();
    ::checkExchangeData(board_.forex(), UserDefaultsManager::updateFrequencySelected(), selfController(),
                        [weak] {
                            // The callback holds the controller weakly, so a late answer neither
                            // keeps a closed screen alive nor reloads it.
                            if (auto s = std::dynamic_pointer_cast<ExchangeBoardVC>(weak.lock()))
                                s->reloadBoard();
                        });
}

// Needs a navigation controller and does nothing without one. The picker opens in base mode on the
// board's current base and reports to this controller as its delegate.
void ExchangeBoardVC::showCurrencyPicker() {
    auto* nav = navigationController();
    if (!nav) return;
    auto picker = std::make_shared<CurrencyVC>();
    picker->setSelectionMode(SelectionMode::baseCurrency);
    picker->setSelectedCurrencyCode(board_.selectedBaseCurrency());
    picker->setDelegate(std::dynamic_pointer_cast<CurrencyVCDelegate>(selfController()));
    nav->pushViewController(picker, true);
}

// One row for each favourite other than the base, as of the last reload; the section is ignored.
int ExchangeBoardVC::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(board_.tableDataArray().size());
}

std::shared_ptr<ui::TableViewCell> ExchangeBoardVC::cellForRow(ui::TableView& table,
                                                               ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<ExchangeCell>(
        table.dequeueReusableCell(ExchangeCell::reuseIdentifier, indexPath));
    const auto& rows = board_.tableDataArray();
    // Checks the row before it is used as an index. A row outside the list gets its cell back
    // unfilled, and a null cell is returned as null.
    if (!cell || indexPath.row < 0 || static_cast<std::size_t>(indexPath.row) >= rows.size()) return cell;
    const auto& code = rows[static_cast<std::size_t>(indexPath.row)];
    cell->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    const auto font = bodyFont(18, FontWeight::regular, FontWeight::medium);
    // Unlike the denomination table, both labels take the accent colour.
    for (const auto& label : {cell->currencyCodeLabel(), cell->resultValueLabel()}) {
        label->setTextColor(tableTextColor_);
        label->setFont(font);
    }
    cell->currencyCodeLabel()->setText(code);
    // Worked out on every fill from the latest rates, so a code without a rate shows "N/A" only
    // until a later reload finds one.
    cell->resultValueLabel()->setText(board_.valueText(code));
    auto flag = KTCurrencyManager::shared().getCurrencyObject(code).FlagUIImage();
    cell->flagImageView()->setImage(flag);
    // Set on every fill in both directions: a currency without a flag hides the view, and a reused
    // cell shows it again for one that has a flag.
    cell->flagImageView()->setHidden(!flag);
    return cell;
}

// Makes a new header on each call, so a table reload also brings its age text up to date. Without
// rates or a date the text is empty and the header keeps its height.
std::shared_ptr<ui::View> ExchangeBoardVC::viewForHeader(ui::TableView& table, int) {
    auto header = ui::make<ui::View>(ui::Rect{0, 0, table.bounds().size.width, headerHeight});
    // The table and its cells are transparent, so the header takes the screen's own background to
    // cover any row that passes beneath it.
    header->setBackgroundColor(view()->backgroundColor());
    auto label = ui::make<ui::Label>(header->bounds());
    // The label starts at the header's size and grows with it, which keeps the text centred if the
    // table gets wider.
    label->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    label->setTextAlignment(graphics::TextAlignment::center);
    label->setFont(ThemeManager::regularFont(10));
    label->setTextColor(ThemeManager::textColor().withAlphaComponent(0.5));
    label->setText(board_.ageText());
    header->addSubview(label);
    return header;
}
