/*
 * Shows a table of amounts in one currency with their values in another, under buttons that change
 * either currency. The builder creates the view tree and hands its views to the controller, which
 * keeps them weakly. updateDefaultUI applies the theme and ends in reloadDenominations, which
 * refreshes the Denominations model from the settings and then the header and table from the
 * model. The table callbacks take their row data from that model, so it has to be reloaded before
 * the table is. A tap pushes CurrencyVC, whose delegate call leads back to updateDefaultUI.
 */
#include "app/pickers/DenominationVC.hpp"

#include "app/interface-kit/KTBorderView.hpp"
#include "app/interface-kit/KTWatchScrollIndicator.hpp"
#include "app/interface-kit/TimeAgo.hpp"
#include "app/pickers/CurrencyVC.hpp"
#include "app/pickers/DenominationCell.hpp"
#include "app/pickers/RateFreshness.hpp"
#include "app/preferences/SharedConstants.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "packages/rates/KTCurrencyManager.hpp"
#include "packages/rates/KTForex.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/Control.hpp"
#include "platform/ui/ImageView.hpp"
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

// The interface file "DenominationVC": input flag and code, an arrow, output code and flag; the
// caption and the rates' age over a divider; the table below.
struct DenominationVCFile {
    // Creates the views, wires the taps and fills the owner's outlets. The outlets are weak, so it
    // is the returned view tree that keeps the views alive once the locals here are gone.
    static std::shared_ptr<ui::View> build(DenominationVC& owner) {
        auto [root, container] = makeScreenRoot(owner);
        auto inFlag = ui::make<ui::Button>(ui::Button::Type::custom);
        auto inCode = ui::make<ui::Button>(ui::Button::Type::custom);
        auto outCode = ui::make<ui::Button>(ui::Button::Type::custom);
        auto outFlag = ui::make<ui::Button>(ui::Button::Type::custom);
        auto arrow = ui::make<ui::ImageView>();
        arrow->setImage(graphics::Image::systemImage("arrow.right"));
        arrow->setContentMode(ui::ContentMode::scaleAspectFit);
        auto title = ui::make<ui::Label>();
        auto date = ui::make<ui::Label>();
        date->setTextAlignment(graphics::TextAlignment::right);
        auto divider = ui::make<ui::View>();
        auto table = ui::make<ui::TableView>();
        addConstrained(*container, {inFlag, inCode, arrow, outCode, outFlag, title, date, divider, table});
        // The codes, the arrow and the output flag all centre on inFlag, so changing its top of 14
        // moves the whole row. The caption follows from it too: it starts at 14 + 24 + 14 = 52
        // below the container's top, and the date centres on the caption.
        ui::LayoutConstraint::activate({
            inFlag->topAnchor().constraintEqualTo(container->topAnchor(), 14),
            inFlag->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            inFlag->widthAnchor().constraintEqualToConstant(36),
            inFlag->heightAnchor().constraintEqualToConstant(24),
            inCode->leadingAnchor().constraintEqualTo(inFlag->trailingAnchor(), 10),
            inCode->centerYAnchor().constraintEqualTo(inFlag->centerYAnchor()),
            arrow->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
            arrow->centerYAnchor().constraintEqualTo(inFlag->centerYAnchor()),
            arrow->widthAnchor().constraintEqualToConstant(18),
            arrow->heightAnchor().constraintEqualToConstant(18),
            outFlag->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            outFlag->centerYAnchor().constraintEqualTo(inFlag->centerYAnchor()),
            outFlag->widthAnchor().constraintEqualToConstant(36),
            outFlag->heightAnchor().constraintEqualToConstant(24),
            outCode->trailingAnchor().constraintEqualTo(outFlag->leadingAnchor(), -10),
            outCode->centerYAnchor().constraintEqualTo(inFlag->centerYAnchor()),
            title->topAnchor().constraintEqualTo(inFlag->bottomAnchor(), 14),
            title->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            date->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            date->centerYAnchor().constraintEqualTo(title->centerYAnchor()),
            date->leadingAnchor().constraintGreaterThanOrEqualTo(title->trailingAnchor(), 8),
            divider->topAnchor().constraintEqualTo(title->bottomAnchor(), 8),
            divider->leadingAnchor().constraintEqualTo(container->leadingAnchor(), 20),
            divider->trailingAnchor().constraintEqualTo(container->trailingAnchor(), -20),
            divider->heightAnchor().constraintEqualToConstant(1),
            table->topAnchor().constraintEqualTo(divider->bottomAnchor()),
            table->leadingAnchor().constraintEqualTo(container->leadingAnchor()),
            table->trailingAnchor().constraintEqualTo(container->trailingAnchor()),
            table->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        });
        // The buttons belong to the controller's view tree, so a strong pointer in their handlers
        // would form a cycle and keep the screen alive after it closes.
        std::weak_ptr<ui::ViewController> weak = owner.selfController();
        // Makes a handler for one side of the conversion. The mode is captured by value, as the
        // handler outlives this function, and a tap after the controller is gone does nothing.
        const auto open = [weak](SelectionMode mode) {
            return [weak, mode](ui::Control&) {
                if (auto s = std::dynamic_pointer_cast<DenominationVC>(weak.lock()))
                    s->openCurrencyPicker(mode);
            };
        };
        // Flag and code act as one target: either opens the picker for its side.
        for (const auto& b : {inFlag, inCode})
            b->addTarget(open(SelectionMode::inputCurrency), ui::touchUpInside);
        for (const auto& b : {outFlag, outCode})
            b->addTarget(open(SelectionMode::outputCurrency), ui::touchUpInside);
        // These fields are private; the friend declaration in the class lets the builder set them.
        owner.inputCurrencyFlagBtn_ = inFlag;
        owner.inputCurrencyCodeBtn_ = inCode;
        owner.outputCurrencyCodeBtn_ = outCode;
        owner.outputCurrencyFlagBtn_ = outFlag;
        owner.titleLabel_ = title;
        owner.dateLabel_ = date;
        owner.dividerView_ = divider;
        // Goes through the setter and not the field, because the setter also gives the table its
        // data source, delegate and cell factory.
        owner.setTableView(table);
        return root;
    }
};

// Without a rate service of its own the screen uses the one of the shared catalog. The name given
// to the base is the one the builder is registered under below.
DenominationVC::DenominationVC(std::shared_ptr<KTForex> forex)
    : HKModalViewContoller("DenominationVC"),
      denominations_(KTCurrencyManager::shared(),
                     forex ? std::move(forex) : KTCurrencyManager::shared().forex()),
      tableTextColor_(ThemeManager::accentColor()) {
    // The initialiser of a static local runs once, at the first construction, so later screens do
    // not register the builder again.
    static const bool registered = [] {
        ui::InterfaceFile::add<DenominationVC>("DenominationVC", &DenominationVCFile::build);
        return true;
    }();
    (void)registered;
}

// Stores the outlet and connects the table to this controller. Null only clears the outlet.
void DenominationVC::setTableView(const std::shared_ptr<ui::TableView>& table) {
    tableView_ = table;
    if (!table) return;
    // The casts go sideways from the controller to the interfaces it also derives from, and the
    // results share ownership with the controller.
    auto self = selfController();
    table->setDataSource(std::dynamic_pointer_cast<ui::TableViewDataSource>(self));
    table->setDelegate(std::dynamic_pointer_cast<ui::TableViewDelegate>(self));
    // Leaves 40 free below the last row when the table is scrolled to its end.
    table->setContentInset(ui::EdgeInsets{0, 0, 40, 0});
    // Each cell draws its own divider, so the table's separators would double the lines.
    table->setSeparatorStyle(ui::TableView::SeparatorStyle::none);
    table->registerCell(DenominationCell::reuseIdentifier, [] { return DenominationCell::make(); });
}

// Hands the driver the current table and container on every call, so it gets the outlets as they
// are now even though they were set after construction.
ScrollIndicatorDriver& DenominationVC::scrollIndicator() {
    driver_.indicator(tableView(), mainContainerView());
    return driver_;
}

// The title label has to exist once the base call returns, as its text is set straight after. The
// rate check starts here, while the first fill of the table comes from updateDefaultUI or from the
// check's callback.
void DenominationVC::viewDidLoad() {
    HKModalViewContoller::viewDidLoad();
    topbarTitleLabel()->setText(foundation::localizedCapitalized(foundation::T("Cash denominations")));
    checkExchangeData();
    for (const auto& flag : {inputCurrencyFlagBtn(), outputCurrencyFlagBtn()}) {
        if (!flag) continue;
        flag->layer().setCornerRadius(2);
        // Clipping makes the corner radius cut the flag image as well as the button's background.
        flag->setClipsToBounds(true);
    }
}

// Layout can run many times, so the height is written only when it differs from 50.
void DenominationVC::viewDidLayoutSubviews() {
    HKModalViewContoller::viewDidLayoutSubviews();
    if (auto table = tableView(); table && table->rowHeight() != 50) table->setRowHeight(50);
}

// Called by the picker after a choice. No code is passed in: the reload at the end of
// updateDefaultUI reads both codes from the settings, so the choice has to be stored there before
// this runs.
void DenominationVC::currencyVCSelectionChanged() {
    updateDefaultUI();
    auto& settings = UserDefaultsManager::shared();
    // Writes back the mode just read, so the selected theme stays the same.
    settings.setThemeModeSelected(settings.themeModeSelected());
}

// Applies the theme, then reloads. The divider's colour and tableTextColor_ have to be set before
// the reload, because cellForRow reads both when the table fills its rows.
void DenominationVC::updateDefaultUI() {
    colourScrollIndicator(*scrollIndicator().made(), UserDefaultsManager::shared().themeModeSelected());
    // The title is shown as text here, so the bar's image is cleared and its label made visible.
    if (topbarTitleImage()) topbarTitleImage()->setImage(std::nullopt);
    if (topbarTitleLabel()) topbarTitleLabel()->setHidden(false);
    HKModalViewContoller::updateDefaultUI();
    applyCloseOrBackButtons(*this, backToken_);
    const auto text = ThemeManager::textColor();
    if (auto table = tableView()) table->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    if (auto date = dateLabel()) {
        date->setTextColor(text);
        date->setFont(bodyFont(12, FontWeight::regular, FontWeight::medium));
    }
    // The line takes the border colour of the top bar; without a bar it keeps the colour it has.
    // The cells copy it from here for their own dividers.
    if (auto divider = dividerView())
        if (auto bar = topbarContainerView() ? topbarContainerView()->topBar() : nullptr)
            divider->setBackgroundColor(bar->borderColor());
    if (auto title = titleLabel()) {
        title->setTextColor(text);
        title->setFont(ThemeManager::regularFont(12));
    }
    const auto codeFont = bodyFont(22, FontWeight::medium, FontWeight::semibold);
    if (auto in = inputCurrencyCodeBtn()) {
        in->setTitleFont(codeFont);
        in->setTitleColor(text, ui::stateNormal);
    }
    if (auto out = outputCurrencyCodeBtn()) {
        out->setTitleFont(codeFont);
        out->setTitleColor(ThemeManager::accentColor(), ui::stateNormal);
    }
    tableTextColor_ = ThemeManager::accentColor();
    reloadDenominations();
}

// Updates the model first and the table last, since reloadData makes the table ask for the row
// count and texts, which must be the new ones by then. Each outlet is tested because a weak one
// gives null once its view is gone.
void DenominationVC::reloadDenominations() {
    denominations_.reload();
    // References into the model, taken after its reload so that they show the new currencies.
    const auto& in = denominations_.inputCurrencyObject();
    const auto& out = denominations_.outputCurrencyObject();
    if (auto b = inputCurrencyFlagBtn()) b->setImage(in.FlagUIImage(), ui::stateNormal);
    if (auto b = outputCurrencyFlagBtn()) b->setImage(out.FlagUIImage(), ui::stateNormal);
    if (auto b = inputCurrencyCodeBtn()) b->setTitle(in.code, ui::stateNormal);
    if (auto b = outputCurrencyCodeBtn()) b->setTitle(out.code, ui::stateNormal);
    if (auto title = titleLabel()) title->setText(denominations_.caption());
    // Without rates or a download date the age is empty, and the label keeps the text it had.
    if (auto date = dateLabel())
        if (auto age = denominations_.ageText(); !age.empty()) date->setText(age);
    if (auto table = tableView()) table->reloadData();
}

// The member hides the free function of the same name, so the leading :: is needed; without it the
// call would look for this member and not compile with these arguments.
void DenominationVC::checkExchangeData() {
    std::weak_ptr<ui::ViewController> weak = selfController();
    ::checkExchangeData(denominations_.forex(), UserDefaultsManager::updateFrequencySelected(),
                        selfController(), [weak] {
                            // If the screen has closed by the time the rates arrive, the lock
                            // gives null and nothing is reloaded.
                            if (auto s = std::dynamic_pointer_cast<DenominationVC>(weak.lock()))
                                s->reloadDenominations();
                        });
}

// Does nothing outside a navigation controller. The picker shares this screen's rate service and
// starts on the code of the side being changed: going from USD to EUR, inputCurrency passes USD
// and any other mode passes EUR.
void DenominationVC::openCurrencyPicker(SelectionMode mode) {
    auto* nav = navigationController();
    if (!nav) return;
    auto picker = std::make_shared<CurrencyVC>(denominations_.forex());
    picker->setSelectionMode(mode);
    picker->setSelectedCurrencyCode(mode == SelectionMode::inputCurrency
                                        ? denominations_.inputCurrencyCode()
                                        : denominations_.outputCurrencyCode());
    picker->setDelegate(std::dynamic_pointer_cast<CurrencyVCDelegate>(selfController()));
    nav->pushViewController(picker, true);
}

// The count is that of the list built by the last reload; table and section play no part.
int DenominationVC::numberOfRows(ui::TableView&, int) {
    return static_cast<int>(denominations_.notesDataArray().size());
}

std::shared_ptr<ui::TableViewCell> DenominationVC::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
    auto cell = std::dynamic_pointer_cast<DenominationCell>(
        table.dequeueReusableCell(DenominationCell::reuseIdentifier, indexPath));
    // The cast gives null for a cell of another class, and that null goes back to the table.
    if (!cell) return cell;
    cell->setBackgroundColor(graphics::Color{0, 0, 0, 0});
    cell->currencyCodeLabel()->setTextColor(ThemeManager::textColor());
    cell->resultValueLabel()->setTextColor(tableTextColor_);
    // Copies the colour of the line above the table, so both match without another look at the top
    // bar.
    if (auto divider = dividerView()) cell->dividerView()->setBackgroundColor(divider->backgroundColor());
    // A negative row counts as 0, since converting -1 to size_t would give a huge index. An index
    // past the end gives two empty texts.
    const auto row = denominations_.row(static_cast<std::size_t>(std::max(0, indexPath.row)));
    // Both labels on every fill, so a reused cell never shows another row's amount.
    cell->currencyCodeLabel()->setText(row.left);
    cell->resultValueLabel()->setText(row.right);
    // Replaces the fonts from make() on every fill, so a reused cell follows a change in the font
    // settings.
    const auto font = bodyFont(18, FontWeight::regular, FontWeight::medium);
    cell->currencyCodeLabel()->setFont(font);
    cell->resultValueLabel()->setFont(font);
    return cell;
}
