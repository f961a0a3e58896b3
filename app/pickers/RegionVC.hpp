/*
 * Declares a picker screen that is its own data source, prefetch source and layout delegate for
 * one collection view. The opener creates it and sets delegate, selected region, origin and, if
 * wanted, its own region data before the view loads. From then on view events and collection view
 * calls drive it, with list_ as the one source of rows. The remaining state is either input from
 * the opener or derived from the list and the theme.
 */
#pragma once
// The region picker: every region the locale data can describe, named in the user's language and
// sorted by name, with the flag of its currency, a search, a section index and the current region
// marked. A pick hands the region's locale identifier to the opener and closes the picker.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/PickerChrome.hpp"
#include "app/pickers/RegionList.hpp"
#include "app/pickers/RegionVCDelegate.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDataSourcePrefetching.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/ScrollView.hpp"

class KTCollectionViewIndex;
class RegionCell;

// The delegate interface comes wrapped in ScrollIndicatingDelegate, for which this class supplies
// scrollIndicator().
class RegionVC : public HKModalViewContoller,
                 public ui::CollectionViewDataSource,
                 public ui::CollectionViewDataSourcePrefetching,
                 public ScrollIndicatingDelegate<ui::CollectionViewDelegate> {
  public:
    RegionVC();

    // Held strongly: the picker is released when it closes.
    const std::shared_ptr<RegionVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<RegionVCDelegate> d) { delegate_ = std::move(d); }
    const std::optional<std::string>& selectedRegionCode() const { return selectedRegionCode_; }
    // Takes a region code such as "DE", not the locale identifier that the delegate receives.
    // Setting it neither scrolls nor redraws: viewWillAppear reads it for the scroll and
    // cellForItem for the dot.
    void setSelectedRegionCode(std::optional<std::string> c) { selectedRegionCode_ = std::move(c); }
    bool fromExtension() const { return fromExtension_; }
    // Set this before the view loads, because viewDidLoad reads it once to limit the sheet's
    // height.
    void setFromExtension(bool f) { fromExtension_ = f; }
    // The regions to list (country code → locale identifier); the rates package's when never set.
    void setRegionData(std::map<std::string, std::string> data) { regionData_ = std::move(data); }

    const std::string& searchString() const { return searchString_; }
    const RegionList& list() const { return list_; }
    const std::map<std::string, graphics::Image>& imagePreloader() const { return imagePreloader_; }
    // Null before the view is built and after it is released, since the outlets hold it weakly;
    // callers have to check.
    std::shared_ptr<ui::CollectionView> collectionView() const { return outlets_.collectionView.lock(); }
    const std::shared_ptr<KTCollectionViewIndex>& collectionViewIndex();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateDefaultUI() override;

    void loadRegionData();
    void searchTextChanged(const std::string& text);
    void toggleSearchBar();
    void dismissKeyboard();
    // Tells the delegate first and closes the picker afterwards; a path outside the list is
    // ignored.
    void didSelectRegion(ui::IndexPath path);
    void scrollToIndexTitle();
    void prefetchFlags(const std::vector<ui::IndexPath>& paths);
    void cancelPrefetchFlags(const std::vector<ui::IndexPath>& paths);
    void prefetchItems(ui::CollectionView&, const std::vector<ui::IndexPath>& paths) override {
        prefetchFlags(paths);
    }
    void cancelPrefetching(ui::CollectionView&, const std::vector<ui::IndexPath>& paths) override {
        cancelPrefetchFlags(paths);
    }
    const PickerChrome& chrome() const { return chrome_; }

    bool respondsTo(ui::CollectionViewDataSource::Op op) const override;
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override;
    // The section is ignored because all regions sit in section 0, which makes an item's row equal
    // to its position in the list.
    int numberOfItems(ui::CollectionView&, int) override {
        return static_cast<int>(list_.allRegionData().size());
    }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override;
    ui::Size sizeForItem(ui::CollectionView&, ui::IndexPath) override;
    ui::EdgeInsets insetForSection(ui::CollectionView&, int section) override;
    double minimumLineSpacing(ui::CollectionView&, int section) override { return section == 0 ? 10 : 25; }
    // sizeForItem subtracts this same 10 between two columns.
    double minimumInteritemSpacing(ui::CollectionView&, int) override { return 10; }
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override { didSelectRegion(path); }

  private:
    // Lets the interface file's build function reach the private outlets_.
    friend struct RegionVCFile;
    ScrollIndicatorDriver& scrollIndicator() override;
    void scrollToRegion(const std::string& code, bool animated);

    RegionList list_;
    // No value means the package's data is used; a set but empty map means no regions.
    std::optional<std::map<std::string, std::string>> regionData_;
    std::shared_ptr<RegionVCDelegate> delegate_;
    std::optional<std::string> selectedRegionCode_;
    // Kept between calls so that a rebuild by updateDefaultUI applies the same search again.
    std::string searchString_;
    // Flags by "section_row", filled by prefetching and emptied at the start of every list
    // rebuild.
    std::map<std::string, graphics::Image> imagePreloader_;
    // Chosen by updateDefaultUI: black in the light theme, white otherwise.
    graphics::Color cellTextColor_ = graphics::Color::white(1);
    bool fromExtension_ = false;
    PickerOutlets outlets_;
    PickerChrome chrome_;
    // Null until collectionViewIndex() is first called, so direct uses must test it.
    std::shared_ptr<KTCollectionViewIndex> collectionViewIndex_;
    ScrollIndicatorDriver driver_;
};
