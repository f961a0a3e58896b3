#pragma once
// A horizontal strip of the amounts found in a photo or a text, one NumberCell each, with a thin
// line along its top and bottom edges. The owner sets the amounts and the id of the amount shown;
// a tap on another amount tells the delegate its position, then marks it selected. The owner
// colours the strip and its dividers and hides it when it has nothing useful to show.
// Main thread only. The delegate is held weakly.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/detected-numbers/DetectedNumbersViewDelegate.hpp"
#include "packages/detector/DetectedCurrencyObject.hpp"
#include "platform/ui/CollectionView.hpp"
#include "platform/ui/CollectionViewDataSource.hpp"
#include "platform/ui/CollectionViewDelegate.hpp"
#include "platform/ui/View.hpp"

class DetectedNumbersView : public ui::View {
  public:
    enum class Section { main };
    static constexpr double padding = 10;

    // Made with `make`, which runs the set-up (it needs the view's own shared pointer).
    static std::shared_ptr<DetectedNumbersView> make(ui::Rect frame = {});

    std::shared_ptr<DetectedNumbersViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<DetectedNumbersViewDelegate> d) { delegate_ = std::move(d); }

    const std::vector<DetectedCurrencyObject>& tableObjectArray() const { return tableObjectArray_; }
    void setTableObjectArray(std::vector<DetectedCurrencyObject> objects);
    const std::optional<std::string>& selectedUUID() const { return selectedUUID_; }
    void setSelectedUUID(std::optional<std::string> id);

    // The items of the last snapshot.
    const std::vector<DetectedCurrencyObject>& diffableData() const { return diffableData_; }
    const std::shared_ptr<ui::CollectionView>& collectionView() const { return collectionView_; }
    const std::shared_ptr<ui::View>& dividerView() const { return dividerView_; }
    const std::shared_ptr<ui::View>& dividerViewTop() const { return dividerViewTop_; }

    // The user picked the amount at `index` (the collection view's selection).
    void didSelectItem(int index);

  protected:
    explicit DetectedNumbersView(ui::Rect frame);
    virtual void setupViews();

  private:
    class Source;
    void applySnapshot();

    std::vector<DetectedCurrencyObject> diffableData_;
    std::shared_ptr<Source> dataSource_;
    std::weak_ptr<DetectedNumbersViewDelegate> delegate_;
    std::shared_ptr<ui::CollectionView> collectionView_;
    std::vector<DetectedCurrencyObject> tableObjectArray_;
    std::optional<std::string> selectedUUID_;
    std::shared_ptr<ui::View> dividerView_;
    std::shared_ptr<ui::View> dividerViewTop_;
};
