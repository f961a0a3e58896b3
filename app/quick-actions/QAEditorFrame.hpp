#pragma once
// What the pair, rate and fee editors share: the mode (add, edit, or none), the code being edited,
// the titles, the top bar (back and delete when pushed, close when alone), the Save/Update button,
// the theme refresh, the save into storedQuickActionOrder and the delete confirmation.
//
// An editor composes its code; the frame saves it. A save in edit mode replaces the first entry
// equal to the code it was opened for, or appends the new code when that entry has gone meanwhile
// (a synced change), so nothing typed is lost. Save stays disabled while the values cannot make a
// code that readers recognise.
//
// The editors' text fields join the frame with connectField: the frame is their delegate, shows
// the save button when one begins editing, plays the tap feedback as the keyboard comes up, asks
// the editor whether a change is let through, and gives them the keyboard bar with "Done".
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KT3DTouchButton.hpp"
#include "app/quick-actions/QAKeyboardBar.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/TextFieldDelegate.hpp"

enum class QAEditorMode { add, edit };

class QAEditorFrame : public HKModalViewContoller, public ui::TextFieldDelegate {
  public:
    QAEditorFrame(std::string interfaceFile, std::string addTitleKey, std::string editTitleKey);

    std::optional<QAEditorMode> currentMode() const { return currentMode_; }
    void setCurrentMode(std::optional<QAEditorMode> mode) { currentMode_ = mode; }
    const std::optional<std::string>& stringCodeToSave() const { return stringCodeToSave_; }
    void setStringCodeToSave(std::optional<std::string> code) { stringCodeToSave_ = std::move(code); }

    std::shared_ptr<KT3DTouchButton> saveBtn() const { return saveBtn_.lock(); }
    void setSaveBtn(const std::shared_ptr<KT3DTouchButton>& button);
    std::vector<std::shared_ptr<ui::Label>> allLargeLabels() const;
    void setAllLargeLabels(const std::vector<std::shared_ptr<ui::Label>>& labels);

    // Load: titles, the Save/Update button, the editor's own steps, then the refresh.
    void viewDidLoad() override;
    // Refresh: the frame's colours, fonts and top-bar buttons, then the editor's own.
    void updateDefaultUI() override;

    void saveButtonTapped();
    void backBtnTapped();
    void trashBtnTapped();
    // Writes the composed code (replace in place, else append) and pops; false when nothing was
    // written (no mode, edit without a code, or values that make no code).
    bool save();
    // The platform alert "Are you sure ?" with Cancel and Remove, after feedback 10.
    void confirmDelete();
    // Edit mode only: removes the first entry equal to the opened code, pops, then feedback 5.
    void deleteAction();
    // Shows the save button (a first change in edit mode) and re-checks whether it may save.
    void revealSaveButton();
    // Save is enabled exactly when the values compose a code.
    void updateSaveEnabled();

    // The code the values make; none while they are incomplete or invalid.
    virtual std::optional<std::string> composedCode() const = 0;

    // The bar over the number keyboards (made at load when the editor has fields).
    const std::shared_ptr<QAKeyboardBar>& kbToolbar() const { return kbToolbar_; }
    // Ends editing in every field (the bar's "Done").
    void dismissKBBtnTappedWithSender();
    bool respondsTo(ui::TextFieldDelegate::Op op) const override {
        return ui::TextFieldDelegate::answeredBy<QAEditorFrame>().contains(op);
    }
    bool textFieldShouldBeginEditing(ui::TextField& field) override;
    void textFieldDidBeginEditing(ui::TextField& field) override;
    bool shouldChangeCharacters(ui::TextField& field, graphics::TextRange range,
                                const std::string& with) override;
    bool textFieldShouldReturn(ui::TextField& field) override;

  protected:
    // The editor's own load steps, after the frame's titles.
    virtual void loadEditor() {}
    // The editor's own refresh steps, after the frame's.
    virtual void refreshEditor() {}
    // The caption colour of the current theme.
    static graphics::Color labelColour();
    // Makes the frame the field's delegate; `numberPad` fields get the decimal pad and the bar.
    void connectField(const std::shared_ptr<ui::TextField>& field, bool numberPad);
    // Whether a change of a field is let through (all by default).
    virtual bool fieldChangeAccepted(const ui::TextField&, graphics::TextRange, const std::string&) const {
        return true;
    }

  private:
    void applyTopBarButtons();

    std::string addTitleKey_, editTitleKey_;
    std::optional<QAEditorMode> currentMode_;
    std::optional<std::string> stringCodeToSave_;
    std::weak_ptr<KT3DTouchButton> saveBtn_;
    std::vector<std::weak_ptr<ui::Label>> allLargeLabels_;
    std::vector<std::weak_ptr<ui::TextField>> fields_, numberFields_;
    std::shared_ptr<QAKeyboardBar> kbToolbar_;
    int backToken_ = 0, trashToken_ = 0, saveToken_ = 0;
};
