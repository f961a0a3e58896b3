#pragma once
// The currency picker: favourites over every supported currency, a search over codes, names and
// countries, a section index, hearts that add or remove favourites. A pick writes the setting of
// its mode and tells the opener (CurrencyPick), then the picker closes.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/pickers/CurrencyCellDelegate.hpp"
#include "app/pickers/CurrencyList.hpp"
#include "app/pickers/CurrencyVCDelegate.hpp"
#include "app/pickers/PickerChrome.hpp"
#include "app/pickers/ScreenParts.hpp"
#include "app/pickers/SelectionMode.hpp"
#include "platform/ui/CollectionReusableView.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewCell.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDataSourcePrefetching.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/GestureRecognizer.hpp"
#include "platform/ui/IndexPath.hpp"
#include "platform/ui/Menu.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/TextField.hpp"
#include "platform/ui/View.hpp"

class CurrencyCell;
class KTCollectionViewIndex;
class KTForex;

class CurrencyVC : public HKModalViewContoller,
                   public ui::CollectionViewDataSource,
                   public ui::CollectionViewDataSourcePrefetching,
                   public ScrollIndicatingDelegate<ui::CollectionViewDelegate>,
                   public CurrencyCellDelegate {
  public:
    // Over the shared catalog; favourites cells convert with `forex` (the catalog's when none).
    explicit CurrencyVC(std::shared_ptr<KTForex> forex = nullptr);

    // Held strongly: the picker is released when it closes.
    const std::shared_ptr<CurrencyVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::shared_ptr<CurrencyVCDelegate> d) { delegate_ = std::move(d); }
    const std::optional<SelectionMode>& selectionMode() const { return selectionMode_; }
    void setSelectionMode(std::optional<SelectionMode> m) { selectionMode_ = m; }
    const std::optional<std::string>& selectedCurrencyCode() const { return selectedCurrencyCode_; }
    void setSelectedCurrencyCode(std::optional<std::string> c) { selectedCurrencyCode_ = std::move(c); }
    void setInputCurrencyCode(std::optional<std::string> c) { inputCurrencyCode_ = std::move(c); }
    void setInputNumberString(std::optional<std::string> s) { inputNumberString_ = std::move(s); }
    bool fromExtension() const { return fromExtension_; }
    void setFromExtension(bool f) { fromExtension_ = f; }

    const CurrencyList& list() const { return list_; }
    const std::string& searchString() const { return list_.searchString(); }
    const std::map<std::string, graphics::Image>& imagePreloader() const { return imagePreloader_; }

    // Outlets of the interface file "CurrencyVC".
    std::shared_ptr<ui::CollectionView> collectionView() const { return outlets_.collectionView.lock(); }
    std::shared_ptr<ui::View> searchBarBlurView() const { return outlets_.searchBarBlurView.lock(); }
    std::shared_ptr<ui::TextField> searchBar() const { return outlets_.searchBar.lock(); }
    const std::shared_ptr<KTCollectionViewIndex>& collectionViewIndex();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void updateDefaultUI() override;

    // The lists again (dropping the prepared flags) and the index.
    void loadCurrencyData();
    void searchTextChanged(const std::string& text);
    void toggleSearchBar();
    void dismissKeyboard();
    // Picks the currency shown by the cell at the position.
    void didSelectCurrency(ui::IndexPath indexPath);
    void toggleFavourite(const KTCurrency& currency, CurrencyCell* cell);
    void favouriteButtonTapped(CurrencyCell& cell) override;
    // Scrolls to the title under the finger of the section index.
    void scrollToIndexTitle();
    // Flags prepared ahead for positions about to show, and dropped when no longer needed.
    void prefetchItems(const std::vector<ui::IndexPath>& paths);
    void cancelPrefetching(const std::vector<ui::IndexPath>& paths);
    void prefetchItems(ui::CollectionView&, const std::vector<ui::IndexPath>& paths) override {
        prefetchItems(paths);
    }
    void cancelPrefetching(ui::CollectionView&, const std::vector<ui::IndexPath>& paths) override {
        cancelPrefetching(paths);
    }
    // The long press on a favourite lifts its cell while the finger is down.
    void handleLongGesture(ui::GestureRecognizer& gesture);
    const std::shared_ptr<CurrencyCell>& reorderingCell() const { return reorderingCell_; }
    const PickerChrome& chrome() const { return chrome_; }

    // Collection.
    bool respondsTo(ui::CollectionViewDataSource::Op op) const override;
    bool respondsTo(ui::CollectionViewDelegate::CollectionOp op) const override;
    int numberOfSections(ui::CollectionView&) override { return list_.numberOfSections(); }
    int numberOfItems(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view,
                                                        ui::IndexPath path) override;
    std::shared_ptr<ui::CollectionReusableView> viewForSupplementaryElement(ui::CollectionView& view,
                                                                            const std::string& kind,
                                                                            ui::IndexPath path) override;
    ui::Size sizeForItem(ui::CollectionView&, ui::IndexPath path) override;
    ui::EdgeInsets insetForSection(ui::CollectionView&, int section) override;
    double minimumLineSpacing(ui::CollectionView&, int section) override { return section == 0 ? 10 : 25; }
    double minimumInteritemSpacing(ui::CollectionView&, int) override { return 10; }
    ui::Size referenceSizeForHeader(ui::CollectionView& view, int) override;
    void didSelectItem(ui::CollectionView&, ui::IndexPath path) override { didSelectCurrency(path); }
    // One action adding or removing the item's favourite; identifier "<section>-<row>".
    std::optional<ui::Menu> contextMenuForItem(ui::CollectionView& view, ui::IndexPath path) override;

  private:
    friend struct CurrencyVCFile;
    void configureCell(CurrencyCell& cell, ui::IndexPath path);
    std::optional<std::string> valueText(const std::string& code) const;
    ScrollIndicatorDriver& scrollIndicator() override;
    std::string title() const;

    CurrencyList list_;
    std::shared_ptr<KTForex> forex_;
    std::shared_ptr<CurrencyVCDelegate> delegate_;
    std::optional<SelectionMode> selectionMode_;
    std::optional<std::string> selectedCurrencyCode_, inputCurrencyCode_, inputNumberString_;
    std::map<std::string, graphics::Image> imagePreloader_;
    graphics::Color cellTextColor_ = graphics::Color::white(1);
    std::optional<graphics::Image> favImage_, unfavImage_;
    bool fromExtension_ = false;
    PickerOutlets outlets_;
    PickerChrome chrome_;
    std::shared_ptr<KTCollectionViewIndex> collectionViewIndex_;
    std::shared_ptr<CurrencyCell> reorderingCell_;
    ScrollIndicatorDriver driver_;
};
