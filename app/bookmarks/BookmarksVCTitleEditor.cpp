// The title editor: the row's card, as a snapshot with a text field over its title, floats above
// the keyboard while the title is typed, and returns to its row as the keyboard goes, which saves
// the title to the record the editor was opened for.
#include <algorithm>

#include "app/bookmarks/BookmarkDefaultCell.hpp"
#include "app/bookmarks/BookmarkListActions.hpp"
#include "app/bookmarks/BookmarksVC.hpp"
#include "app/interface-kit/InterfaceIdiom.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/pickers/KeyboardDoneBar.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/KeyboardNotifications.hpp"

namespace {

// The keyboard's curve as animation options (the platform's own keyboard curve eases in and out).
unsigned curveOptions(int curve) {
    return curve >= 0 && curve <= 3 ? static_cast<unsigned>(curve) << 16 : ui::curveEaseInOut;
}

} // namespace

void BookmarksVC::setupTitleEditor() {
    bookmarkTFContainerView_ = ui::make<ui::View>();
    bookmarkTFContainerView_->setHidden(true);
    bookmarkTFStackView_ = ui::make<ui::StackView>();
    bookmarkTFStackView_->setAxis(ui::StackView::Axis::vertical);
    bookmarkTFStackView_->setDistribution(ui::StackView::Distribution::fill);
    bookmarkTFStackView_->setAlignment(ui::StackView::Alignment::center);
    bookmarkTFStackView_->setSpacing(0);
    bookmarkTFStackView_->setAutoresizingMask(ui::flexibleWidth | ui::flexibleHeight);
    bookmarkTFContainerView_->addSubview(bookmarkTFStackView_);

    bookmarkTF_ = ui::make<ui::TextField>();
    bookmarkTF_->setDelegate(std::static_pointer_cast<ui::TextFieldDelegate>(
        std::static_pointer_cast<BookmarksVC>(shared_from_this())));
    bookmarkTF_->setBackgroundColor(ui::Color{0, 0, 0, 0});
    bookmarkTF_->setReturnKeyType(ui::ReturnKeyType::done);
    bookmarkTF_->setAccessibilityIdentifier("bookmarkTF");
    bookmarkTFContainerView_->addSubview(bookmarkTF_);
    view()->addSubview(bookmarkTFContainerView_);

    // The keyboard carries "Done", which ends the editing (and so saves the title).
    std::weak_ptr<BookmarksVC> weak = weakThis();
    kbToolbar_ = KeyboardDoneBar::make([weak] {
        if (auto s = weak.lock()) s->dismissKBBtnTappedWithSender();
    });
    kbToolbar_->setHidden(true);
    bookmarkTF_->setInputAccessoryView(kbToolbar_);
    view()->addSubview(kbToolbar_);
}

void BookmarksVC::dismissKBBtnTappedWithSender() {
    if (bookmarkTF_ && bookmarkTF_->isFirstResponder()) endTitleEditing();
}

void BookmarksVC::beginTitleEditing(ui::IndexPath path) {
    if (!bookmarkTF_) return;
    auto cell = rowCell(path);
    auto item = model_.item({path.section, path.row});
    auto snapshot = cell ? snapshotView(*cell->bookmarkView()) : nullptr;
    if (!item || !snapshot) return;
    titleUUID_ = item->uuid;
    const ui::Rect card = cardFrame(*cell);
    currentCell_ = cell;
    currentCellOriginFrame_ = card;
    currentCellIndexpath_ = path;
    for (const auto& old : std::vector(bookmarkTFStackView_->arrangedSubviews())) {
        bookmarkTFStackView_->removeArrangedSubview(old.get());
        old->removeFromSuperview();
    }
    bookmarkTFStackView_->addArrangedSubview(snapshot);
    bookmarkTFContainerView_->setFrame(card);
    bookmarkTFStackView_->setFrame(ui::Rect{0, 0, card.width(), card.height()});

    // The field lies over the card's title, in the title's looks.
    auto label = cell->titleLabel();
    bookmarkTF_->setFrame(label->convertRectTo(label->bounds(), cell->bookmarkView().get()));
    bookmarkTF_->setText(label->text() == " " ? std::string() : label->text());
    bookmarkTF_->setFont(label->font());
    bookmarkTF_->setTextColor(label->textColor());
    bookmarkTF_->setTextAlignment(label->textAlignment());
    bookmarkTF_->setTintColor(ThemeManager::tintColor());
    bookmarkTF_->setBackgroundColor(ThemeManager::bookmarkCellBackgroundColor());
    bookmarkTF_->setHidden(false);
    view()->bringSubviewToFront(bookmarkTFContainerView_.get());

    // The bar sits on top of the keyboard, along the bottom of the screen.
    const ui::Rect b = view()->bounds();
    kbToolbar_->setFrame(ui::Rect{0, b.height() - ui::onScreenKeyboardHeight() - 44, b.width(), 44});
    kbToolbar_->setHidden(false);
    view()->bringSubviewToFront(kbToolbar_.get());

    cell->setHidden(true);
    bookmarkTFContainerView_->setHidden(false);
    bookmarkTF_->becomeFirstResponder();
}

void BookmarksVC::endTitleEditing() {
    bookmarkTF_->resignFirstResponder();
    // Outside a window no keyboard is told of: save and put the card back at once.
    if (!titleUUID_.empty()) {
        saveEditedTitle();
        foundation::Notification none{ui::keyboardWillHideNotification, nullptr,
                                      foundation::PropertyDictionary{}};
        keyboardWillHide(none);
    }
}

void BookmarksVC::saveEditedTitle() {
    std::string uuid = std::exchange(titleUUID_, {});
    if (uuid.empty()) return;
    BookmarkListActions(store()).saveTitle(uuid, bookmarkTF_->text());
    reloadData(true, false);
    if (!tableView_ || !currentCellIndexpath_) return;
    // The row shows the new title under the card on its way back, where the list stood.
    ui::Point offset = tableView_->contentOffset();
    tableView_->layoutIfNeeded();
    tableView_->setContentOffset(offset);
    if (auto cell = rowCell(currentCellIndexpath_)) {
        if (currentCell_ && currentCell_ != cell) currentCell_->setHidden(false);
        currentCell_ = cell;
        cell->setHidden(true);
    }
}

void BookmarksVC::keyboardWillShow(const foundation::Notification& notification) {
    auto info = ui::keyboardInfo(notification);
    if (!bookmarkTF_ || !bookmarkTF_->isFirstResponder() || !info.frameEnd || !currentCellOriginFrame_)
        return;
    const ui::Rect card = *currentCellOriginFrame_;
    const double top =
        isPadIdiom()
            ? 40
            : std::max(25.0, view()->bounds().height() - (info.frameEnd->height() + card.height() + 100));
    bookmarkTFContainerView_->setHidden(false);
    if (tableView_) tableView_->setAlpha(0);
    // The whole bar with its title and buttons, so the card floats alone.
    if (auto bar = topbarContainerView()) bar->setAlpha(0);
    auto overlay = bookmarkTFContainerView_;
    ui::View::animate(info.animationDuration, 0, curveOptions(info.animationCurve), [overlay, card, top] {
        overlay->setFrame(ui::Rect{card.minX(), top, card.width(), card.height()});
    });
}

void BookmarksVC::keyboardWillHide(const foundation::Notification& notification) {
    if (kbToolbar_) kbToolbar_->setHidden(true);
    if (bookmarkTF_ && bookmarkTF_->isFirstResponder() && currentCellIndexpath_) saveEditedTitle();
    if (!notification.userInfo || !currentCellOriginFrame_) return;
    auto info = ui::keyboardInfo(notification);
    auto overlay = bookmarkTFContainerView_;
    auto table = tableView_;
    std::shared_ptr<ui::View> bar = topbarContainerView();
    const ui::Rect origin = *currentCellOriginFrame_;
    std::weak_ptr<BookmarksVC> weak = weakThis();
    ui::View::animate(
        info.animationDuration, 0, curveOptions(info.animationCurve),
        [overlay, table, bar, origin] {
            overlay->setFrame(origin);
            if (table) table->setAlpha(1);
            if (bar) bar->setAlpha(1);
        },
        [weak](bool) {
            auto s = weak.lock();
            if (!s) return;
            for (const auto& snapshot : std::vector(s->bookmarkTFStackView_->arrangedSubviews())) {
                s->bookmarkTFStackView_->removeArrangedSubview(snapshot.get());
                snapshot->removeFromSuperview();
            }
            s->bookmarkTFContainerView_->setHidden(true);
            s->bookmarkTF_->setHidden(true);
            if (s->currentCell_) s->currentCell_->setHidden(false);
            s->currentCell_.reset();
        });
}
