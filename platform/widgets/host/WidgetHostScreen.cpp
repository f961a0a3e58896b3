/*
 * Draws the host's tiles as a wrapped grid and keeps grid and side panel in step with the widget
 * list. viewDidLoad makes the views, asks the extension for kinds and parameter definitions, and
 * starts a timer that polls the list file. A change by the user goes through saveAndShow, one by
 * another process through checkFiles; both hand the list to the host and rebuild the panel. The
 * host reports back through onChange, which redraws the grid. Replies and callbacks hold the
 * screen weakly, so one that comes after the window is gone does nothing.
 */
#include "platform/widgets/host/WidgetHostScreen.hpp"

#include <algorithm>

#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringFormat.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SystemColors.hpp"
#include "platform/widgets/host/FocusFilterSection.hpp"
#include "platform/widgets/host/PanelRows.hpp"

namespace widgets {
namespace {

using graphics::Color;
using graphics::Font;
using graphics::FontWeight;
using ui::Rect;

// Space at the left and right edges of the grid and below its last row.
constexpr double kMargin = 32;
constexpr double kTileWidth = 338; // the largest a picture is shown; smaller ones keep their size

} // namespace

WidgetHostScreen::WidgetHostScreen(std::shared_ptr<WidgetHost> host, std::shared_ptr<WidgetList> list,
                                   bool dark)
    : host_(std::move(host)), list_(std::move(list)), dark_(dark) {
    // Made once here because buildPanel hands its box to the kept views on each build, shown or
    // not. The callback takes plain this: no shared_ptr owns the screen yet inside its
    // constructor, so shared_from_this cannot give the weak handle used elsewhere.
    optionSearch_ = makeSearchField("choice-search", foundation::T("Search Currencies"), dark_,
                                    [this](const std::string& text) { searchOptions(text); });
}

// The host is shared and may outlive the screen, so its callback is taken back here. The timer
// repeats until it is cancelled; an id of 0 means viewDidLoad never scheduled one.
WidgetHostScreen::~WidgetHostScreen() {
    host_->onChange = nullptr;
    if (listTimer_) foundation::RunLoop::main().cancel(listTimer_);
}

// Runs on each tick of the timer. The signature is compared first, so an unchanged list file costs
// no load and no rebuild.
void WidgetHostScreen::checkFiles() {
    focusFilter_->checkFile();
    auto seen = fileSignature(list_->file());
    if (seen == listSeen_) return;
    // Noted before the load, so a file that fails to load is not tried again on each tick, only
    // once its signature changes.
    listSeen_ = seen;
    if (auto loaded = list_->load(); loaded.isFailure()) panelError_ = loaded.error();
    // The other process may have removed the selected widget; its parameter and choices must then
    // go with it.
    if (selectedWidget_ && !list_->find(*selectedWidget_)) selectWidget(std::nullopt);
    host_->setWidgets(list_->widgets());
    buildPanel();
}

// Each edit of the list made in this window ends here. The signature is taken after the save, so
// the next checkFiles does not mistake our own write for a change by another process.
void WidgetHostScreen::saveAndShow() {
    if (auto saved = list_->save(); saved.isFailure()) panelError_ = saved.error();
    listSeen_ = fileSignature(list_->file());
    host_->setWidgets(list_->widgets());
    buildPanel();
}

// Adds nothing until the extension has answered with a default configuration; a kind that is not
// known (none is before the kinds arrive) is ignored. The first lambda works only on its captured
// copy, the second one touches the screen.
void WidgetHostScreen::addWidget(const std::string& kind, const std::string& family) {
    auto d = descriptor(kind);
    if (!d) return;
    std::weak_ptr<WidgetHostScreen> weak = std::static_pointer_cast<WidgetHostScreen>(shared_from_this());
    using Defaults = std::optional<std::string>;
    host_->request<Defaults>(
        [intentClass = d->intentClass](const WidgetExtensionClient& client) {
            return client.defaultConfiguration(intentClass);
        },
        [weak, kind, family](Defaults configuration) {
            auto self = weak.lock();
            if (!self) return;
            // The id is copied out at once, as it selects the new widget, so that the panel opens
            // on its parameters.
            const std::string id = self->list_->add(kind, family, std::move(configuration)).id;
            self->selectedWidget_ = id;
            self->selectedParameter_.reset();
            self->options_.clear();
            self->saveAndShow();
        });
}

// Drops the selection whichever id is given; the panel's remove row is only shown for the selected
// widget.
void WidgetHostScreen::removeWidget(const std::string& id) {
    list_->remove(id);
    selectedWidget_.reset();
    selectedParameter_.reset();
    options_.clear();
    saveAndShow();
}

void WidgetHostScreen::viewDidLoad() {
    setOverrideUserInterfaceStyle(styleOf(dark_));
    view()->setBackgroundColor(ui::systemColors::systemBackground(styleOf(dark_)));
    // Widgets taller than the window scroll (a drag, the wheel over them).
    tiles_ = ui::make<ui::ScrollView>();
    tiles_->setAccessibilityIdentifier("widget-tiles");
    // A desktop window has no notch or bars to keep clear: the content rests where it starts, at the
    // top, however it was scrolled before.
    tiles_->setContentInsetAdjustmentBehavior(ui::ScrollView::ContentInsetAdjustmentBehavior::never);
    view()->addSubview(tiles_);
    tilesContent_ = ui::make<ui::View>();
    tiles_->addSubview(tilesContent_);
    panel_ = ui::make<ui::ScrollView>();
    panel_->setBackgroundColor(panelColor(dark_));
    panel_->setContentInsetAdjustmentBehavior(ui::ScrollView::ContentInsetAdjustmentBehavior::never);
    view()->addSubview(panel_);
    panelContent_ = ui::make<ui::View>();
    panel_->addSubview(panelContent_);
    std::weak_ptr<WidgetHostScreen> weak = std::static_pointer_cast<WidgetHostScreen>(shared_from_this());
    // Set before setWidgets below, so that no change the host reports from there on is missed.
    host_->onChange = [weak] {
        if (auto self = weak.lock()) self->buildTiles();
    };
    // buildPanel uses focusFilter_ without a check, so it must exist before the first rebuild.
    focusFilter_ = std::make_shared<FocusFilterSection>(host_, dark_, [weak] {
        if (auto self = weak.lock()) self->buildPanel();
    });
    // The kinds, and the definition of each one's configuration intent.
    struct Kinds {
        WidgetReply<std::vector<WidgetDescriptor>> list;
        std::map<std::string, std::vector<WidgetParameter>> definitions;
        std::optional<std::string> error;
    };
    host_->request<Kinds>(
        [](const WidgetExtensionClient& client) {
            // Definitions are kept by intent class, and kinds may share one: with two kinds of one
            // class the second finds it in the map and is not asked again. A failed class is not
            // stored, so a later kind of that class asks once more; the last failure's message is
            // the one shown.
            Kinds kinds{client.list(), {}, std::nullopt};
            if (kinds.list.isSuccess())
                for (const auto& d : kinds.list.value()) {
                    if (kinds.definitions.contains(d.intentClass)) continue;
                    auto parameters = client.parameters(d.intentClass);
                    if (parameters.isSuccess())
                        kinds.definitions[d.intentClass] = parameters.value();
                    else
                        kinds.error = parameters.error().message;
                }
            return kinds;
        },
        [weak](Kinds kinds) {
            auto self = weak.lock();
            if (!self) return;
            // Cleared on failure too, else the panel's heading would go on saying that the kinds
            // are loading.
            self->kindsLoading_ = false;
            if (kinds.list.isSuccess()) {
                self->kinds_ = kinds.list.value();
                self->definitions_ = std::move(kinds.definitions);
                self->kindsError_ = kinds.error;
            } else {
                self->kindsError_ = kinds.list.error().message;
            }
            // Both halves depend on the kinds: captions and rows show the raw kind until its
            // display name is known.
            self->rebuild();
        });
    focusFilter_->load();
    host_->setWidgets(list_->widgets());
    host_->watchReloadStamp();
    // The starting point for checkFiles: the list was loaded before the screen was made, so the
    // first tick has nothing to do unless the file changes.
    listSeen_ = fileSignature(list_->file());
    listTimer_ = foundation::RunLoop::main().scheduleRepeating(2, [weak] {
        if (auto self = weak.lock()) self->checkFiles();
    });
    rebuild();
}

// The panel keeps its fixed width of 320 and the grid gets the rest: 960 of a view 1280 wide. The
// rebuild is needed because buildTiles wraps by the width of the tiles_ frame set here.
void WidgetHostScreen::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    tiles_->setFrame(Rect{0, 0, bounds.size.width - PanelRows::width, bounds.size.height});
    panel_->setFrame(Rect{bounds.size.width - PanelRows::width, 0, PanelRows::width, bounds.size.height});
    rebuild();
}

// Returns a copy, so it stays valid when a reply replaces kinds_.
std::optional<WidgetDescriptor> WidgetHostScreen::descriptor(const std::string& kind) const {
    for (const auto& d : kinds_)
        if (d.kind == kind) return d;
    return std::nullopt;
}

// The reference points into definitions_ or to the static empty vector. It holds only until the
// kinds' reply replaces definitions_, so use it within one call and do not keep it.
const std::vector<WidgetParameter>& WidgetHostScreen::parameters(const std::string& kind) const {
    static const std::vector<WidgetParameter> none;
    auto d = descriptor(kind);
    auto found = d ? definitions_.find(d->intentClass) : definitions_.end();
    return found == definitions_.end() ? none : found->second;
}

void WidgetHostScreen::rebuild() {
    buildTiles();
    buildPanel();
}

void WidgetHostScreen::buildTiles() {
    if (!tiles_) return;
    // Walks a copy, because removing a view changes the list of subviews.
    for (auto& v : std::vector(tilesContent_->subviews()))
        v->removeFromSuperview();
    const auto style = styleOf(dark_);
    const double width = tiles_->frame().size.width;
    tilesContent_->addSubview(makeLabel(foundation::T("Widgets"), Font::systemFont(28, FontWeight::bold),
                                        ui::systemColors::label(style),
                                        Rect{kMargin, 24, width - 2 * kMargin, 36}));
    const auto count = host_->tiles().size();
    std::string subtitle = count == 0 ? foundation::T("No widgets yet: add one in the list beside.")
                                      : foundation::TPlural("%@ widgets · click one to open it in Varnel",
                                                            static_cast<long long>(count));
    tilesContent_->addSubview(makeLabel(subtitle, Font::systemFont(15),
                                        ui::systemColors::secondaryLabel(style),
                                        Rect{kMargin, 62, width - 2 * kMargin, 20}));

    double x = kMargin, y = 104, rowHeight = 0;
    for (const auto& tile : host_->tiles()) {
        std::optional<graphics::Image> image;
        if (!tile.image.empty()) image = graphics::Image::fromFile(tile.image, 2);
        // The size of a tile without a picture, 169 by 79.
        double w = kTileWidth / 2, h = 158.0 / 2;
        if (image) {
            w = image->size().width;
            h = image->size().height;
            if (w > kTileWidth) {
                // The height is scaled first, while w still has the old width: 507 by 237 becomes
                // 338 by 158.
                h *= kTileWidth / w;
                w = kTileWidth;
            }
        }
        // A failing widget gets a fixed 229 by 110 box, which leaves its message 110 - 44 = 66 in
        // height.
        if (tile.error) {
            w = kTileWidth / 2 + 60;
            h = 110;
        }
        // The second test keeps a tile too wide for the grid in an empty row instead of wrapping
        // again. With a width of 960 and tiles 338 wide, x goes 32, 394, 756; the third would end
        // at 1094, past 928, so it starts the next row.
        if (x + w > width - kMargin && x > kMargin) {
            x = kMargin;
            y += rowHeight + 24;
            rowHeight = 0;
        }
        auto box = ui::make<ui::View>();
        box->setFrame(Rect{x, y, w, h});
        box->layer().setCornerRadius(18);
        box->setClipsToBounds(true);
        box->setAccessibilityIdentifier("widget-" + tile.widget.id);
        if (image) {
            auto picture = ui::make<ui::ImageView>(image);
            picture->setFrame(Rect{0, 0, w, h});
            picture->setContentMode(ui::ContentMode::scaleAspectFit);
            box->addSubview(picture);
        } else {
            box->setBackgroundColor(tile.error ? Color{0.85, 0.2, 0.2, dark_ ? 0.35 : 0.15}
                                               : panelColor(dark_));
            // An error wins over a request that still runs, and that wins over having no entries.
            box->addSubview(makeLabel(foundation::T(tile.error    ? "Not available"
                                                    : tile.asking ? "Loading…"
                                                                  : "No entries"),
                                      Font::systemFont(14, FontWeight::semibold),
                                      ui::systemColors::label(style), Rect{14, 12, w - 28, 20}));
            if (tile.error)
                box->addSubview(makeLabel(*tile.error, Font::systemFont(12),
                                          ui::systemColors::secondaryLabel(style),
                                          Rect{14, 36, w - 28, h - 44}, 4));
        }
        const std::string id = tile.widget.id;
        std::weak_ptr<WidgetHost> host = host_;
        // The tap carries the id, not the tile, since the host's tiles may have changed by then,
        // and the weak handle keeps the view from owning the host.
        onTap(box, [host, id] {
            if (auto h = host.lock()) h->click(id);
        });
        tilesContent_->addSubview(box);
        auto d = descriptor(tile.widget.kind);
        // A narrow tile still gets 150 for its captions, and the next tile starts after that
        // width.
        const double captionWidth = std::max(w, 150.0);
        tilesContent_->addSubview(makeLabel(
            id + " · " + (d ? d->displayName : tile.widget.kind), Font::systemFont(12, FontWeight::semibold),
            ui::systemColors::label(style), Rect{x + 4, y + h + 6, captionWidth, 16}));
        tilesContent_->addSubview(makeLabel(tile.widget.family, Font::systemFont(12),
                                            ui::systemColors::secondaryLabel(style),
                                            Rect{x + 4, y + h + 22, captionWidth, 16}));
        x += captionWidth + 24;
        // The two caption lines end 38 below the tile, so 40 covers them. A tile 158 high at y 104
        // gives a row of 198 and puts the next row at 326.
        rowHeight = std::max(rowHeight, h + 40);
    }
    // Without tiles this is 104 + 0 + 32 = 136 high, enough for the title and the subtitle.
    const ui::Size content{width, y + rowHeight + kMargin};
    tilesContent_->setFrame(Rect{0, 0, content.width, content.height});
    tiles_->setContentSize(content);
}

} // namespace widgets
