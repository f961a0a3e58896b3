#pragma once
// What the currency and region pickers share around their lists: the interface file's views (a
// hidden search bar over a collection view), the top-bar buttons by the picker's place, the search
// bar's toggle with the sheet height, and the keyboard's dismissal.
#include <functional>
#include <memory>

#include "platform/ui/Button.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"

class HKModalViewContoller;
class KTCollectionViewIndex;

struct PickerOutlets {
    std::weak_ptr<ui::CollectionView> collectionView;
    std::weak_ptr<ui::View> searchBarBlurView;
    std::weak_ptr<ui::TextField> searchBar;
    std::weak_ptr<ui::View> searchBarDividerView;
};

class PickerChrome {
  public:
    // Makes the views, connects the screen's main container and fills `outlets`.
    static std::shared_ptr<ui::View> build(HKModalViewContoller& owner, PickerOutlets& outlets);

    // The screen becomes the list's data source and delegate; the search bar starts hidden, every
    // edit of its field reaches `searchChanged`, and starting to type expands the sheet.
    static void connect(HKModalViewContoller& screen, const PickerOutlets& outlets,
                        std::function<void(const std::string&)> searchChanged);
    // A section index sending `changed` while the finger moves and `finished` when it lifts.
    static std::shared_ptr<KTCollectionViewIndex> makeIndex(std::function<void()> changed,
                                                            std::function<void()> finished);
    // The index at the container's right edge, `top` below its safe top and `bottom` above its safe bottom.
    static void placeIndex(ui::View& container, const std::shared_ptr<KTCollectionViewIndex>& index,
                           double top, double bottom);
    // The search bar's colours by theme, and the system's grouped colours in the extension.
    static void applyTheme(HKModalViewContoller& screen, const PickerOutlets& outlets, bool light,
                           bool fromExtension);
    // As the only screen: search on the left, close on the right. Pushed: back on the left, search
    // in the close button's place (the close button itself would end the whole sheet).
    void applyButtons(HKModalViewContoller& screen, std::function<void()> search);
    // Opens or closes the search bar: scrolls to the top, sets the sheet height, insets the list,
    // focuses or leaves the field. Answers whether the bar is now shown.
    static bool toggleSearchBar(HKModalViewContoller& screen, const PickerOutlets& outlets);
    // The field resigns; the sheet goes back to the stored height preference.
    static void dismissKeyboard(HKModalViewContoller& screen, const PickerOutlets& outlets);
    // The search field's keyboard bar (150 x 50) with its "Dismiss" button sending `dismiss`; made
    // once per screen.
    void installKeyboardBar(const PickerOutlets& outlets, std::function<void()> dismiss);
    void applyKeyboardBarTheme(bool light, double fontScaleFactor);
    const std::shared_ptr<ui::View>& kbAccessoryView() const { return kbAccessoryView_; }
    const std::shared_ptr<ui::Button>& kbDismissBtn() const { return kbDismissBtn_; }

  private:
    std::shared_ptr<ui::Button> searchBtn_;
    std::shared_ptr<ui::View> kbAccessoryView_;
    std::shared_ptr<ui::Button> kbDismissBtn_;
    int otherToken_ = 0;
};
