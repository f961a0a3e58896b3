#pragma once
// The sync folder, below the more-options screen's cloud-sync switch: the folder the saved
// conversions and the mirrored settings travel through (the one the user's sync tool keeps in
// step between computers), in a field the user types or pastes a folder into (fixed while
// $VARNEL_SYNC_FOLDER decides), and a line on how the sync is doing. Turning the sync on with no
// folder chosen asks for one first. Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Observable.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextFieldDelegate.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewController.hpp"

class SyncFolderRow : public ui::TextFieldDelegate, public std::enable_shared_from_this<SyncFolderRow> {
  public:
    // `presenter` shows the row's alerts.
    static std::shared_ptr<SyncFolderRow> make(std::weak_ptr<ui::ViewController> presenter);

    const std::shared_ptr<ui::View>& view() const { return view_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::TextField>& folderField() const { return folderField_; }
    const std::shared_ptr<ui::Label>& statusLabel() const { return statusLabel_; }

    // Shows the folder and how the sync is doing, in the theme's colours.
    void refresh();
    // Asks for a folder in an alert; `done` hears whether one was stored.
    void askForFolder(std::function<void(bool chosen)> done);

    bool respondsTo(ui::TextFieldDelegate::Op op) const override {
        return ui::TextFieldDelegate::answeredBy<SyncFolderRow>().contains(op);
    }
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidEndEditing(ui::TextField& field) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  private:
    explicit SyncFolderRow(std::weak_ptr<ui::ViewController> presenter);
    void build();
    // Stores what was typed; an alert says why a folder cannot be used. True when stored.
    bool store(const std::string& typed);
    void showAlert(const std::string& message);
    static std::string statusText();

    std::weak_ptr<ui::ViewController> presenter_;
    std::shared_ptr<ui::View> view_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::TextField> folderField_;
    std::shared_ptr<ui::Label> statusLabel_;
    foundation::ObservationToken statusObserver_;
};
