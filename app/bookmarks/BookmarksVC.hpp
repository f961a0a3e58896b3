#pragma once
// The list of saved conversions: day sections newest first under an optional totals section, a
// card per record (a locked card for a private record while private records are hidden), swipes
// to delete or relabel a record, multi-select, the privacy lock and the more menu; editors of a
// record's title (its card floats above the keyboard), value and currencies (the currency picker).
// The screen keeps no data of its own beyond its model, rebuilt from the store on every reload;
// the store's change notification reloads it.
//
// Threads: main thread only; the privacy lock's answer is moved to the main run loop before it
// touches the screen.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/bookmarks/BookmarkDefaultCellDelegate.hpp"
#include "app/bookmarks/BookmarkListActions.hpp"
#include "app/bookmarks/BookmarkListModel.hpp"
#include "app/bookmarks/BookmarkPrivateCellDelegate.hpp"
#include "app/bookmarks/BookmarksVCConverter.hpp"
#include "app/bookmarks/BookmarksVCDelegate.hpp"
#include "app/bookmarks/QuondelDBManager.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/Observable.hpp"
#include "platform/ui/AdaptivePresentationControllerDelegate.hpp"
#include "platform/ui/Button.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/StackView.hpp"
#include "platform/ui/SwipeActionsConfiguration.hpp"
#include "platform/ui/TableView.hpp"
#include "platform/ui/TableViewDataSource.hpp"
#include "platform/ui/TableViewDelegate.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextFieldDelegate.hpp"
#include "platform/ui/View.hpp"

class BookmarkDefaultCell;
class HKAlertController;
class KeyboardDoneBar;

class BookmarksVC : public HKModalViewContoller,
                    public ui::TableViewDataSource,
                    public ScrollIndicatingDelegate<ui::TableViewDelegate>,
                    public BookmarkDefaultCellDelegate,
                    public BookmarkPrivateCellDelegate,
                    public ui::TextFieldDelegate,
                    public ui::AdaptivePresentationControllerDelegate,
                    public CurrencyVCDelegate {
  public:
    BookmarksVC();

    // The store the list shows and writes (the shared store unless set before the view loads).
    QuondelDBManager& store() const;
    void setStore(std::shared_ptr<QuondelDBManager> store) { store_ = std::move(store); }
    // The converter that opens the list. Both are held strongly: the converter hands the list small
    // objects of its own that hold the converter weakly.
    std::shared_ptr<BookmarksVCDelegate> delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<BookmarksVCDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<BookmarksVCConverter> converterVC() const { return converterVC_; }
    void setConverterVC(std::shared_ptr<BookmarksVCConverter> converter) {
        converterVC_ = std::move(converter);
    }
    // Today's rates (the shared rate service unless set).
    void setRateLookup(BookmarkListModel::RateLookup rate) { rate_ = std::move(rate); }

    // Outlets of the interface file "BookmarkVC".
    std::shared_ptr<ui::TableView> tableView() const { return tableView_; }
    void setTableView(std::shared_ptr<ui::TableView> table);
    std::shared_ptr<ui::Label> emptyLabel() const { return emptyLabel_; }
    void setEmptyLabel(std::shared_ptr<ui::Label> label) { emptyLabel_ = std::move(label); }

    const BookmarkListModel& model() const { return model_; }
    bool selectionMode() const { return selectionMode_; }
    const std::vector<std::string>& selectedUUIDs() const { return selectedUUIDs_; }
    const std::vector<ui::IndexPath>& selectedIndexpaths() const { return selectedIndexpaths_; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void updateDefaultUI() override;

    void reloadData(bool reloadTable, bool animated);
    // Multi-select mode on (empty selection) or off (selection emptied); both reload.
    void setSelectionMode(bool on);
    void showSelectionTitle();
    void togglePrivacyLock();
    // The more menu of the top bar.
    void showShareActionSheet();
    void doubleTapped();
    // The top bar's back button: pops the list off its navigation.
    void backBtnTapped();
    // The row's top edge lies under the top bar (or within 40 points below it).
    bool isRowUnderTopBar(ui::IndexPath path) const;
    // Long press and the swipe action "More": the totals row flips its grouping; a record's row
    // opens its actions sheet.
    void showRowActions(ui::IndexPath path);
    void showItemActions(const QuondelTapeItem& item);
    void showEditValuesSheet(const QuondelTapeItem& item);
    void confirmRemove(const std::string& removeTitle);
    // The title editor over the row's card; the value editor behind its accessory bar. Both save
    // to the record they were opened for, and write nothing when it has gone meanwhile.
    void beginTitleEditing(ui::IndexPath path);
    void beginValueEditing(const QuondelTapeItem& item);
    // The currency picker (selection mode none) over the list; the pick replaces the record's
    // input or output currency.
    void editItemCurrency(const QuondelTapeItem& item, const std::string& code,
                          BookmarkListActions::EditMode mode);
    BookmarkListActions::EditMode editMode() const { return editMode_; }
    // Ends the title editor (return key): the keyboard's going saves the title.
    void endTitleEditing();
    // The title editor's "Done": ends editing in the screen.
    void dismissKBBtnTappedWithSender();
    // The title editor's bar over the keyboard, with "Done".
    const std::shared_ptr<KeyboardDoneBar>& kbToolbar() const { return kbToolbar_; }
    void saveEditedValue();
    const std::shared_ptr<ui::TextField>& bookmarkTF() const { return bookmarkTF_; }
    // The overlay that carries the row's card above the keyboard while its title is edited.
    const std::shared_ptr<ui::View>& bookmarkTFContainerView() const { return bookmarkTFContainerView_; }
    // The keyboard of the title editor: the card floats above it, and returns (saved) as it goes.
    void keyboardWillShow(const foundation::Notification& notification);
    void keyboardWillHide(const foundation::Notification& notification);
    const std::shared_ptr<ui::TextField>& inputValueTF() const { return inputValueTF_; }
    const std::shared_ptr<ui::View>& kbInputValueAccessoryView() const { return kbInputValueAccessoryView_; }
    const std::shared_ptr<ui::Label>& inputValueEditLabel() const { return inputValueEditLabel_; }

    // Text fields.
    bool respondsTo(ui::TextFieldDelegate::Op op) const override {
        return ui::TextFieldDelegate::answeredBy<BookmarksVC>().contains(op);
    }
    bool shouldChangeCharacters(ui::TextField& field, graphics::TextRange range,
                                const std::string& text) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

    // The popovers the screen presents (its sheets on a large screen).
    bool respondsTo(ui::AdaptivePresentationControllerDelegate::Op op) const override {
        return ui::AdaptivePresentationControllerDelegate::answeredBy<BookmarksVC>().contains(op);
    }
    bool presentationControllerShouldDismiss(ui::PresentationController& controller) override;
    // A popover goes at once, without its fade.
    bool popoverPresentationControllerShouldDismissPopover(ui::PresentationController& controller);

    // The currency picker.
    bool respondsTo(CurrencyVCDelegate::Op op) const override {
        return CurrencyVCDelegate::answeredBy<BookmarksVC>().contains(op);
    }
    void currencySelectedWithCode(const std::string& code) override;

    // The swipe action "Delete": marks the record of `uuid` removed and takes its row (or its day) away.
    void deleteRow(const std::string& uuid, ui::IndexPath path);

    // Table data source.
    bool respondsTo(ui::TableViewDataSource::Op op) const override {
        return ui::TableViewDataSource::answeredBy<BookmarksVC>().contains(op);
    }
    int numberOfSections(ui::TableView&) override;
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath path) override;
    bool canEditRow(ui::TableView&, ui::IndexPath path) override;

    // Table delegate.
    bool respondsTo(ui::TableViewDelegate::TableOp op) const override {
        return ui::TableViewDelegate::answeredBy<BookmarksVC>().contains(op);
    }
    double heightForRow(ui::TableView&, ui::IndexPath path) override;
    double heightForHeader(ui::TableView&, int) override { return BookmarkListModel::headerHeight; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    std::optional<ui::SwipeActionsConfiguration> trailingSwipeActions(ui::TableView&,
                                                                      ui::IndexPath path) override;
    std::optional<ui::SwipeActionsConfiguration> leadingSwipeActions(ui::TableView&,
                                                                     ui::IndexPath path) override;
    void didSelectRow(ui::TableView& table, ui::IndexPath path) override;
    void didDeselectRow(ui::TableView& table, ui::IndexPath path) override;

    // Cell delegates.
    void lockButtonTapped() override { togglePrivacyLock(); }
    void unlockButtonTapped() override { togglePrivacyLock(); }
    void selectionButtonTapped(BookmarkDefaultCell& cell) override;

  protected:
    // The list's own indicator, made and attached on first use.
    ScrollIndicatorDriver& scrollIndicator() override;

  private:
    // The default cell of the row, when it is on screen.
    std::shared_ptr<BookmarkDefaultCell> rowCell(std::optional<ui::IndexPath> path) const;
    // The row's card in the screen's view.
    ui::Rect cardFrame(BookmarkDefaultCell& cell);
    // A sheet of one record, from its card; `liftCard` fades the row out as the sheet rises.
    void presentRowSheet(const std::shared_ptr<HKAlertController>& alert,
                         const std::shared_ptr<BookmarkDefaultCell>& cell, bool liftCard);
    void fillTotalCell(ui::TableViewCell& cell, int row);
    void fillDefaultCell(BookmarkDefaultCell& cell, const QuondelTapeItem& item);
    void handleLongPress(ui::GestureRecognizer& gesture);
    // Presented: more and close; pushed or embedded: back and more.
    void applyTopBarButtons();
    void showAlert(const std::string& message);
    void removeItems();
    void setupEditors();
    void setupTitleEditor();
    // Writes the editor's text as the title of the record it was opened for.
    void saveEditedTitle();
    void endValueEditing();
    // "Saved!", or the error sound and "Error".
    void reportEdit(bool saved);
    void shareItems();
    // An activity sheet with the share text of these records.
    void presentShareSheet(const std::vector<QuondelTapeItem>& items,
                           const std::shared_ptr<ui::View>& sender);
    // The other button while the list is alone in its navigation, else the close button.
    std::shared_ptr<ui::Button> moreButton() const;
    std::weak_ptr<BookmarksVC> weakThis();

    // The converter's cursors go back as its expression line says.
    void restoreConverterCursors();

    std::shared_ptr<QuondelDBManager> store_;
    std::shared_ptr<BookmarksVCDelegate> delegate_;
    std::shared_ptr<BookmarksVCConverter> converterVC_;
    BookmarkListModel::RateLookup rate_;
    BookmarkListModel model_;
    std::shared_ptr<ui::TableView> tableView_;
    std::shared_ptr<ui::Label> emptyLabel_;
    bool selectionMode_ = false;
    std::vector<std::string> selectedUUIDs_;
    std::vector<ui::IndexPath> selectedIndexpaths_;
    std::optional<foundation::ObservationToken> storeChanges_;
    int moreTarget_ = -1;
    std::shared_ptr<ui::TextField> bookmarkTF_, inputValueTF_;
    std::shared_ptr<ui::View> kbInputValueAccessoryView_;
    std::shared_ptr<ui::Label> inputValueEditLabel_;
    std::shared_ptr<ui::Button> kbInputDismissBtn_;
    std::string editingUUID_;
    std::shared_ptr<ui::View> bookmarkTFContainerView_;
    std::shared_ptr<ui::StackView> bookmarkTFStackView_;
    std::shared_ptr<KeyboardDoneBar> kbToolbar_;
    std::shared_ptr<BookmarkDefaultCell> currentCell_;
    std::optional<ui::Rect> currentCellOriginFrame_;
    std::optional<ui::IndexPath> currentCellIndexpath_;
    // The record whose title is being edited; empty once saved.
    std::string titleUUID_;
    std::optional<foundation::ObservationToken> keyboardShows_, keyboardHides_;
    // The record of the last currency edit; kept after the pick, as the next edit overwrites it.
    std::optional<std::string> selectedEditUUID_;
    BookmarkListActions::EditMode editMode_ = BookmarkListActions::EditMode::none;
    std::weak_ptr<ui::ViewController> presentedPicker_;
    std::optional<ui::IndexPath> rowActionsPath_;
    ScrollIndicatorDriver indicator_;
};
