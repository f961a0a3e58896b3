// Gallery pages of the presented pieces: a modal screen opened by the recipe, an alert with two
// groups, and the stepper and the section index.
#include "app/interface-kit/HKAlertController.hpp"
#include "app/interface-kit/HKAlertGroupDividerView.hpp"
#include "app/interface-kit/HKModalPresentation.hpp"
#include "app/interface-kit/HKModalViewContoller.hpp"
#include "app/interface-kit/KTCollectionViewIndex.hpp"
#include "app/interface-kit/KTStepperControl.hpp"
#include "app/interface-kit/ViewUtilities.hpp"
#include "app/interface-kit/gallery/Gallery.hpp"
#include "app/preferences/ThemeManager.hpp"
#include "platform/ui/InterfaceFile.hpp"
#include "platform/ui/ScrollView.hpp"

namespace gallery {
namespace {

using graphics::Color;
using graphics::Rect;

// A list screen in a sheet: rows of currencies under the top bar.
class ListScreen : public HKModalViewContoller {
  public:
    // The static flag makes the registration run once per process, on the first construction;
    // later instances reuse the builder stored under the name. The base constructor runs before
    // this body, so it receives the name before any builder is registered for it.
    ListScreen() : HKModalViewContoller("GalleryListScreen") {
        static const bool registered = [] {
            // Builds the view tree in code. It fills the owner's container, top constraint and
            // rows_ before returning the root, and viewDidLoad depends on that because it
            // dereferences rows_.
            ui::InterfaceFile::add<ListScreen>("GalleryListScreen", [](ListScreen& owner) {
                auto root = ui::make<ui::View>(Rect{0, 0, 375, 667});
                auto container = ui::make<ui::StackView>();
                container->setAxis(ui::StackView::Axis::vertical);
                container->setAlignment(ui::StackView::Alignment::fill);
                container->setLayoutMargins({0, 20, 0, 20});
                container->setLayoutMarginsRelativeArrangement(true);
                root->addSubview(container);
                // Turned off so that the constraints below place the container, instead of ones
                // derived from its frame, which would conflict with them.
                container->setTranslatesAutoresizingMaskIntoConstraints(false);
                // Kept in a variable because it is needed twice: it is activated with the side
                // constraints and then handed to the owner. No bottom constraint is set, so the
                // height comes from the content.
                auto top = container->topAnchor().constraintEqualTo(root->safeAreaLayoutGuide().topAnchor());
                ui::LayoutConstraint::activate({top,
                                                container->leadingAnchor().constraintEqualTo(
                                                    root->safeAreaLayoutGuide().leadingAnchor()),
                                                container->trailingAnchor().constraintEqualTo(
                                                    root->safeAreaLayoutGuide().trailingAnchor())});
                owner.setMainContainerView(container);
                owner.setMainContainerViewTopConstraint(top);
                // The same stack view serves as main container and as row list, so rows added
                // later land in the container the base class was given.
                owner.rows_ = container;
                return root;
            });
            return true;
        }();
        (void)registered;
    }
    // The base runs first, since the title label is used right after it. Styling comes last
    // because updateDefaultUI walks labels_, which is empty until the loop has filled it.
    void viewDidLoad() override {
        HKModalViewContoller::viewDidLoad();
        topbarTitleLabel()->setText("Currencies");
        for (const char* row : {"EUR  Euro", "GBP  British Pound", "JPY  Japanese Yen", "USD  US Dollar"}) {
            auto label = ui::make<ui::Label>();
            label->setText(row);
            label->setAccessibilityIdentifier(row);
            // Four rows at a fixed 48 points take 4 × 48 = 192 points of height.
            stackItemSize(*label, ui::LayoutAttribute::height, 48);
            rows_->addArrangedSubview(label);
            labels_.push_back(label);
        }
        updateDefaultUI();
    }
    // Shows the banner on each appearance. The flags ask for the plain kind, no auto-hide and no
    // activity indicator, so it stays up instead of vanishing after a delay.
    void viewDidAppear(bool animated) override {
        HKModalViewContoller::viewDidAppear(animated);
        showMessage("Saved!", false, false, false);
    }
    // Colour and font are read from ThemeManager on each call, so a theme change reaches the rows
    // when this runs again. Before the rows exist the loop does nothing.
    void updateDefaultUI() override {
        HKModalViewContoller::updateDefaultUI();
        for (auto& label : labels_) {
            label->setTextColor(ThemeManager::contrastTextColor());
            label->setFont(ThemeManager::regularFont(16));
        }
    }

  private:
    std::shared_ptr<ui::StackView> rows_;
    std::vector<std::shared_ptr<ui::Label>> labels_;
};

// A converter-like screen with a button that opens a piece on appearing.
class Presenter : public ui::ViewController, public ThemeRefreshing {
  public:
    // The callback is called without a check for emptiness, and an empty std::function would
    // throw, so pass a real one.
    explicit Presenter(std::function<void(Presenter&)> open) : open_(std::move(open)) {}
    // The button has to exist before open_ runs, because openSheet and openAlert both pass
    // source() on; until the view loads, source() is null.
    void viewDidLoad() override {
        source_ = ui::make<ui::Button>(ui::Button::Type::system);
        source_->setTitle("Currencies", ui::stateNormal);
        source_->setFrame(Rect{20, 120, 140, 44});
        view()->addSubview(source_);
        auto amount = ui::make<ui::Label>(Rect{20, 60, 300, 50});
        amount->setText("1,234.56");
        amount->setFont(ThemeManager::boldAmountFont(40, false));
        amount->setTextColor(ThemeManager::accentColor());
        view()->addSubview(amount);
        updateDefaultUI();
    }
    // The view can appear again, for instance after a presented screen closes. The flag keeps the
    // piece from being opened a second time.
    void viewDidAppear(bool) override {
        if (!opened_) open_(*this);
        opened_ = true;
    }
    void updateDefaultUI() override { defaultUpdateDefaultUI(*this); }
    const std::shared_ptr<ui::Button>& source() const { return source_; }

  private:
    std::function<void(Presenter&)> open_;
    std::shared_ptr<ui::Button> source_;
    bool opened_ = false;
};

void openSheet(Presenter& presenter) {
    HKModalPresentation::open(std::make_shared<ListScreen>(), presenter, presenter.source());
}

// The order of the calls forms the groups: Copy and Paste stand above the divider and Delete below
// it. Cancel goes to a separate stack because of its style, not its place in the order. The
// closures are empty, so a tap on an action has nothing further to run.
void openAlert(Presenter& presenter) {
    auto alert = HKAlertController::make(std::string("Share the conversion"),
                                         std::string("1,234.56 EUR in USD"), nullptr);
    alert->addAction(HKAlertAction::make("Copy", HKAlertActionStyle::defaultStyle, false, {}));
    alert->addAction(HKAlertAction::make("Paste", HKAlertActionStyle::defaultStyle, false, {}));
    alert->addGroupDivider(HKAlertGroupDividerView::make());
    alert->addAction(HKAlertAction::make("Delete", HKAlertActionStyle::destructive, false, {}));
    alert->addAction(HKAlertAction::make("Cancel", HKAlertActionStyle::cancel, false, {}));
    HKAlertController::presentAlert(alert, presenter, presenter.source());
}

// Shows a stepper and two section indexes with the same letters, one using the full safe height
// and one squeezed into 150 points. Subviews are created in viewDidLoad and coloured in
// updateDefaultUI, while the indexes get their frames in viewDidLayoutSubviews, once bounds and
// safe area are known.
class ControlsPage : public ui::ViewController, public ThemeRefreshing {
  public:
    void viewDidLoad() override {
        stepper_ = KTStepperControl::make(Rect{20, 80, 200, 36});
        stepper_->setStepperColor(ThemeManager::tintColor());
        stepper_->setDatalist({"Daily", "Weekly", "Monthly"});
        stepper_->setCurrentValue(1);
        view()->addSubview(stepper_);
        index_ = ui::make<KTCollectionViewIndex>();
        std::vector<std::string> letters;
        // Yields 26 one-letter titles, "A" to "Z". The counter ends one past 'Z', which still fits
        // in a char, so the loop terminates.
        for (char c = 'A'; c <= 'Z'; ++c)
            letters.emplace_back(1, c);
        index_->setIndexTitles(letters);
        view()->addSubview(index_);
        shortIndex_ = ui::make<KTCollectionViewIndex>();
        shortIndex_->setIndexTitles(letters);
        view()->addSubview(shortIndex_);
        updateDefaultUI();
    }
    void viewDidLayoutSubviews() override {
        const Rect b = view()->bounds();
        const ui::EdgeInsets safe = view()->safeAreaInsets();
        // Leaves 10 points free at each end of the safe area. With a height of 667 and insets of
        // 20 and 0 this gives 627: the index runs from 30 to 657.
        const double full = b.height() - safe.top - safe.bottom - 20;
        // The 100 is just the width offered for measuring; the width that comes back is used for
        // both indexes.
        const double width = index_->sizeThatFits({100, full}).width;
        index_->setFrame(Rect{b.width() - width - 4, safe.top + 10, width, full});
        // The right edge lies 20 points left of the full index. In a view 375 wide with a measured
        // width of 16, the full index spans 355 to 371 and this one 319 to 335.
        shortIndex_->setFrame(Rect{b.width() - 2 * width - 24, safe.top + 140, width, 150});
    }
    // Dereferences both indexes, so it must not run before viewDidLoad has created them.
    void updateDefaultUI() override {
        defaultUpdateDefaultUI(*this);
        index_->setTintColor(ThemeManager::tintColor());
        shortIndex_->setTintColor(ThemeManager::tintColor());
    }

  private:
    std::shared_ptr<KTStepperControl> stepper_;
    std::shared_ptr<KTCollectionViewIndex> index_, shortIndex_;
};

} // namespace

// The map is built on the first call and lives until the program ends, so the reference and
// iterators into it stay valid. Each factory call makes a new controller, and the sheet and alert
// pages differ just in the function given to Presenter.
const std::map<std::string, PageFactory>& presentedPages() {
    static const std::map<std::string, PageFactory> all = {
        {"sheet", [] { return std::make_shared<Presenter>(openSheet); }},
        {"alert", [] { return std::make_shared<Presenter>(openAlert); }},
        {"controls", [] { return std::make_shared<ControlsPage>(); }},
    };
    return all;
}

} // namespace gallery
