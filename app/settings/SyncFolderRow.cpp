/*
 * Runs the settings row in which the user picks the folder that saved conversions sync through,
 * and shows how the sync is doing. A typed folder, from the row's field or from the alert, goes
 * through store to the syncer, and a refusal comes back as an alert. refresh then reads the chosen
 * folder, the sync state and the theme again, so the row keeps no copy of them. It also runs
 * whenever the syncer posts its status notification. The row holds its presenter weakly and has to
 * be made through make.
 */
#include "app/settings/SyncFolderRow.hpp"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>

#include "app/bookmarks/QuondelCloudKitSyncer.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "app/preferences/UserDefaultsManager.hpp"
#include "platform/cloud/CloudError.hpp"
#include "platform/foundation/NotificationCenter.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/foundation/SyncFolderChoice.hpp"
#include "platform/ui/AlertController.hpp"
#include "platform/ui/LayoutConstraint.hpp"

using graphics::FontWeight;

namespace {

// The row's view: its status wraps within the row's width, known only once laid out.
class SyncFolderRowView : public ui::View {
  public:
    std::weak_ptr<ui::Label> status;
    // The 40 is the status label's margins, 20 on each side. A row 320 wide gives the label 280 to
    // wrap in, and a later pass at the same width leaves it alone. The width is set before the
    // base class lays out, so that pass can already use it.
    void layoutSubviews() override {
        if (auto label = status.lock(); label && label->preferredMaxLayoutWidth() != bounds().width() - 40)
            label->setPreferredMaxLayoutWidth(std::max(0.0, bounds().width() - 40));
        ui::View::layoutSubviews();
    }
};

// The folder as the user reads it: one in their home from "~", as they may type it, so that its
// own name stays in view in a narrow field.
std::string shownFolder(const std::optional<std::filesystem::path>& folder) {
    if (!folder) return std::string();
    const char* home = std::getenv("HOME");
    if (home && *home && std::filesystem::path(home).is_absolute()) {
        // The comparison is by path text alone, without touching the disk. With the home /home/u,
        // the folder /home/u/Sync/Varnel gives Sync/Varnel and is shown as ~/Sync/Varnel.
        // /srv/sync gives a path starting with "..", and the home itself gives "."; both are shown
        // in full.
        const auto inside = folder->lexically_relative(std::filesystem::path(home).lexically_normal());
        if (!inside.empty() && *inside.begin() != ".." && inside != ".") return "~/" + inside.string();
    }
    return folder->string();
}

} // namespace

// build runs only once a shared pointer owns the row, because it calls weak_from_this, which would
// be empty inside the constructor.
std::shared_ptr<SyncFolderRow> SyncFolderRow::make(std::weak_ptr<ui::ViewController> presenter) {
    std::shared_ptr<SyncFolderRow> row(new SyncFolderRow(std::move(presenter)));
    row->build();
    return row;
}

SyncFolderRow::SyncFolderRow(std::weak_ptr<ui::ViewController> presenter)
    : presenter_(std::move(presenter)) {}

// Creates the views, their layout and the observer, but leaves the folder, the status, the fonts
// and the colours to refresh, which is not called from here.
void SyncFolderRow::build() {
    auto view = ui::make<SyncFolderRowView>();
    view_ = view;
    titleLabel_ = ui::make<ui::Label>();
    titleLabel_->setText(foundation::T("Sync Folder"));
    folderField_ = ui::make<ui::TextField>();
    folderField_->setAccessibilityIdentifier("syncFolderField");
    folderField_->setPlaceholder(foundation::T("e.g. ~/Sync/Varnel"));
    folderField_->setReturnKeyType(ui::ReturnKeyType::done);
    folderField_->setDelegate(weak_from_this());
    statusLabel_ = ui::make<ui::Label>();
    statusLabel_->setAccessibilityIdentifier("syncStatusLabel");
    statusLabel_->setNumberOfLines(2);
    statusLabel_->setLineBreakMode(graphics::LineBreakMode::byWordWrapping);
    view->status = statusLabel_;
    addConstrained(*view_, {titleLabel_, folderField_, statusLabel_});
    // Room for the title, the field, two lines of status and, as the last row, clear of the
    // screen's lower edge; below required, as the other rows.
    auto height = view_->heightAnchor().constraintEqualToConstant(140);
    // The fixed spacing takes 12 + 8 + 36 + 4 + 24 = 84 of the 140, which leaves 56 for the title
    // and the status.
    height->setPriority(999);
    ui::LayoutConstraint::activate({
        height,
        titleLabel_->topAnchor().constraintEqualTo(view_->topAnchor(), 12),
        titleLabel_->leadingAnchor().constraintEqualTo(view_->leadingAnchor(), 20),
        titleLabel_->trailingAnchor().constraintLessThanOrEqualTo(view_->trailingAnchor(), -20),
        folderField_->topAnchor().constraintEqualTo(titleLabel_->bottomAnchor(), 8),
        folderField_->leadingAnchor().constraintEqualTo(view_->leadingAnchor(), 20),
        folderField_->trailingAnchor().constraintEqualTo(view_->trailingAnchor(), -20),
        folderField_->heightAnchor().constraintEqualToConstant(36),
        statusLabel_->topAnchor().constraintEqualTo(folderField_->bottomAnchor(), 4),
        statusLabel_->leadingAnchor().constraintEqualTo(view_->leadingAnchor(), 20),
        statusLabel_->trailingAnchor().constraintEqualTo(view_->trailingAnchor(), -20),
        statusLabel_->bottomAnchor().constraintLessThanOrEqualTo(view_->bottomAnchor(), -24),
    });
    // The observer holds the row weakly, so being registered does not keep the row alive, and a
    // notification that arrives after its end does nothing.
    std::weak_ptr<SyncFolderRow> weak = weak_from_this();
    statusObserver_ = foundation::NotificationCenter::defaultCenter().addObserver(
        QuondelCloudKitSyncer::statusNotification, nullptr, [weak](const foundation::Notification&) {
            if (auto row = weak.lock()) row->refresh();
        });
}

// Can be called at any time and repeatedly, since it derives everything shown from the current
// settings.
void SyncFolderRow::refresh() {
    const auto folder = foundation::paths::chosenSyncFolder();
    // A status notification can arrive while the user types; without this check it would overwrite
    // the unfinished text.
    if (!folderField_->isEditing()) folderField_->setText(shownFolder(folder));
    // The variable decides while it is set: the field shows its folder and cannot change it.
    folderField_->setEnabled(!foundation::paths::isSyncFolderFromEnvironment());
    statusLabel_->setText(statusText());

    // The scale is added to the font sizes, not multiplied: a factor of 2 gives 16 for the field
    // and 14 for the status.
    const double scale = UserDefaultsManager::shared().fontScaleFactor();
    const bool light = ThemeManager::effectiveThemeMode() == ThemeMode::light;
    const auto grey = light ? graphics::Color::white(0.33) : graphics::Color::white(0.67);
    folderField_->setFont(bodyFont(14 + scale, FontWeight::regular, FontWeight::medium));
    folderField_->setTextColor(ThemeManager::tintColor());
    folderField_->setTintColor(ThemeManager::tintColor());
    statusLabel_->setFont(bodyFont(12 + scale, FontWeight::regular, FontWeight::medium));
    statusLabel_->setTextColor(grey);
}

// Returns the first message that applies, so the order is the priority: sync off, no folder,
// failure, items set aside, unreadable files, then success. With 3 conversions set aside and 2
// unreadable files, only the 3 are mentioned. A folder set by the variable changes the wording
// only while sync is off.
std::string SyncFolderRow::statusText() {
    using foundation::T;
    if (foundation::paths::isSyncFolderFromEnvironment()) {
        // Said first: the field cannot be edited while the variable decides.
        if (!UserDefaultsManager::isiCloudSyncEnabled()) return T("Set by VARNEL_SYNC_FOLDER. Sync is off.");
    }
    const bool chosen = foundation::paths::chosenSyncFolder().has_value();
    if (!UserDefaultsManager::isiCloudSyncEnabled())
        return chosen ? T("Sync is off.")
                      : T("The folder your sync tool keeps in step between your computers.");
    if (!chosen) return T("No sync folder is chosen: saved conversions stay on this computer.");
    const auto& engine = QuondelCloudKitSyncer::shared().syncEngine();
    if (!engine) return T("Sync is off.");
    const auto status = engine->status();
    // Another computer's zone may be behind a file that cannot be read: the user mends it.
    if (status.failure == cloud::CloudError::name(cloud::CloudError::Code::zoneUnreadable))
        return T("The folder's .zone.json cannot be read, so sync leaves the folder alone.");
    if (status.failure) return T("The sync folder cannot be reached. Trying again.");
    if (status.setAside > 0)
        return foundation::TPlural("%@ saved conversions could not be synced yet. Trying again.",
                                   static_cast<long long>(status.setAside));
    if (status.unreadable > 0)
        return foundation::TPlural("%@ files in the sync folder cannot be read. They are left as they are.",
                                   static_cast<long long>(status.unreadable));
    // Reached only without failures or leftovers, so an earlier successful sync cannot hide a
    // present problem. Until the first sync has finished, the text below is shown.
    if (status.lastSync) return T("Up to date.");
    return T("Syncing…");
}

// Asks again at the moment of the tap, whereas the field's enabled state dates from the last
// refresh.
bool SyncFolderRow::textFieldShouldBeginEditing(ui::TextField&) {
    return !foundation::paths::isSyncFolderFromEnvironment();
}

// Text equal to the shown form is not stored again, so merely entering and leaving the field
// changes nothing. An emptied field is not stored either: clearing it does not give up the folder.
void SyncFolderRow::textFieldDidEndEditing(ui::TextField& field) {
    if (field.text() != shownFolder(foundation::paths::chosenSyncFolder()) && !field.text().empty())
        store(field.text());
    refresh();
}

bool SyncFolderRow::textFieldShouldReturn(ui::TextField& field) {
    // Nothing is stored here: giving up the focus ends the editing, and textFieldDidEndEditing
    // does the storing.
    field.resignFirstResponder();
    return true;
}

// Shared by the field and the alert of askForFolder. The row is refreshed after a refusal too, so
// the status always matches the folder in effect; the result tells the caller whether the choice
// was accepted.
bool SyncFolderRow::store(const std::string& typed) {
    auto chosen = QuondelCloudKitSyncer::shared().chooseSyncFolder(typed);
    if (!chosen) showAlert(chosen.error());
    refresh();
    return chosen.isSuccess();
}

void SyncFolderRow::showAlert(const std::string& message) {
    auto presenter = presenter_.lock();
    // Without a presenter the message is dropped, but store still returns false.
    if (!presenter) return;
    auto alert = std::make_shared<ui::AlertController>(foundation::T("Sync Folder"), message,
                                                       ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction(foundation::T("Okay"), ui::AlertAction::Style::defaultStyle));
    presenter->present(alert, true);
}

// Each way out reports through done: false at once when the presenter is gone, false on Cancel,
// and otherwise the result of store. In the last case done is called in a later turn of the main
// loop, so callers must not count on an answer before this method returns.
void SyncFolderRow::askForFolder(std::function<void(bool chosen)> done) {
    auto presenter = presenter_.lock();
    if (!presenter) return done(false);
    auto alert = std::make_shared<ui::AlertController>(
        foundation::T("Choose a Sync Folder"),
        foundation::T("Saved conversions sync through a folder that your sync tool (Syncthing, Nextcloud…) "
                      "keeps in step between your computers."),
        ui::AlertController::Style::alert);
    alert->addTextField([](ui::TextField& field) {
        field.setPlaceholder(foundation::T("e.g. ~/Sync/Varnel"));
        field.setAccessibilityIdentifier("syncFolderChoiceField");
    });
    // The field exists only after addTextField, so front() must come after that call.
    std::weak_ptr<ui::TextField> field = alert->textFields().front();
    std::weak_ptr<SyncFolderRow> weak = weak_from_this();
    alert->addAction(ui::AlertAction(foundation::T("Cancel"), ui::AlertAction::Style::cancel,
                                     [done](const ui::AlertAction&) { done(false); }));
    alert->addAction(ui::AlertAction(foundation::T("Use Folder"), ui::AlertAction::Style::defaultStyle,
                                     [weak, field, done](const ui::AlertAction&) {
                                         // The row is locked here and handed on as a strong
                                         // pointer, so it lives until done has been called. The
                                         // text is copied out now, because the field may go away
                                         // with the alert before the next turn.
                                         auto row = weak.lock();
                                         auto typed = field.lock();
                                         // The alert is on its way out: a refusal shows in the next turn.
                                         foundation::dispatchMain(
                                             [row, text = typed ? typed->text() : std::string(), done] {
                                                 // If the row was already gone, store is skipped and
                                                 // done gets false.
                                                 done(row && row->store(text));
                                             });
                                     }));
    presenter->present(alert, true);
}
