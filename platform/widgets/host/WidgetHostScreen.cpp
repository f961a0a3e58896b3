#include "platform/widgets/host/WidgetHostScreen.hpp"

#include <algorithm>
#include <cctype>

#include "platform/foundation/RunLoop.hpp"
#include "platform/foundation/StringTable.hpp"
#include "platform/graphics/Image.hpp"
#include "platform/ui/ImageView.hpp"
#include "platform/ui/Label.hpp"
#include "platform/ui/ScrollView.hpp"
#include "platform/ui/SystemColors.hpp"
#include "platform/ui/TapGestureRecognizer.hpp"
#include "platform/widgets/WidgetConfiguration.hpp"

namespace widgets {
namespace {

using graphics::Color;
using graphics::Font;
using graphics::FontWeight;
using ui::Rect;

constexpr double kPanelWidth = 320;
constexpr double kMargin = 32;
constexpr double kTileWidth = 338; // the largest a picture is shown; smaller ones keep their size
constexpr double kRowHeight = 36;

ui::UserInterfaceStyle styleOf(bool dark) {
    return dark ? ui::UserInterfaceStyle::dark : ui::UserInterfaceStyle::light;
}

Color panelColor(bool dark) {
    return dark ? Color{0.11, 0.11, 0.12, 1} : Color{0.95, 0.95, 0.97, 1};
}

std::shared_ptr<ui::Label> label(const std::string& text, Font font, Color color, Rect frame, int lines = 1) {
    auto l = ui::make<ui::Label>();
    l->setText(text);
    l->setFont(font);
    l->setTextColor(color);
    l->setNumberOfLines(lines);
    l->setFrame(frame);
    return l;
}

// The action runs on the next turn: it rebuilds the lists, which drops the tapped view and its
// recognizer, so it must not run inside the recognizer's own call.
void onTap(const std::shared_ptr<ui::View>& view, std::function<void()> action) {
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        [action = std::move(action)](ui::GestureRecognizer&) { foundation::RunLoop::main().post(action); }));
}

} // namespace

WidgetHostScreen::WidgetHostScreen(std::shared_ptr<WidgetHost> host, std::shared_ptr<WidgetList> list,
                                   bool dark)
    : host_(std::move(host)), list_(std::move(list)), dark_(dark) {}

WidgetHostScreen::~WidgetHostScreen() {
    host_->onChange = nullptr;
    if (listTimer_) foundation::RunLoop::main().cancel(listTimer_);
}

namespace {

std::string signatureOf(const std::filesystem::path& file) {
    std::error_code ec;
    auto time = std::filesystem::last_write_time(file, ec);
    return ec ? std::string() : std::to_string(time.time_since_epoch().count());
}

} // namespace

void WidgetHostScreen::checkListFile() {
    auto seen = signatureOf(list_->file());
    if (seen == listSeen_) return;
    listSeen_ = seen;
    if (auto loaded = list_->load(); loaded.isFailure()) panelError_ = loaded.error();
    if (selectedWidget_ && !list_->find(*selectedWidget_)) selectWidget(std::nullopt);
    host_->setWidgets(list_->widgets());
    buildPanel();
}

void WidgetHostScreen::saveAndShow() {
    if (auto saved = list_->save(); saved.isFailure()) panelError_ = saved.error();
    listSeen_ = signatureOf(list_->file());
    host_->setWidgets(list_->widgets());
    buildPanel();
}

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
            const std::string id = self->list_->add(kind, family, std::move(configuration)).id;
            self->selectedWidget_ = id;
            self->selectedParameter_.reset();
            self->options_.clear();
            self->saveAndShow();
        });
}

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
    tiles_ = ui::make<ui::View>();
    view()->addSubview(tiles_);
    panel_ = ui::make<ui::ScrollView>();
    panel_->setBackgroundColor(panelColor(dark_));
    view()->addSubview(panel_);
    panelContent_ = ui::make<ui::View>();
    panel_->addSubview(panelContent_);
    std::weak_ptr<WidgetHostScreen> weak = std::static_pointer_cast<WidgetHostScreen>(shared_from_this());
    host_->onChange = [weak] {
        if (auto self = weak.lock()) self->buildTiles();
    };
    using Kinds = WidgetReply<std::vector<WidgetDescriptor>>;
    host_->request<Kinds>([](const WidgetExtensionClient& client) { return client.list(); },
                          [weak](Kinds kinds) {
                              auto self = weak.lock();
                              if (!self) return;
                              self->kindsLoading_ = false;
                              if (kinds.isSuccess())
                                  self->kinds_ = kinds.value();
                              else
                                  self->kindsError_ = kinds.error().message;
                              self->rebuild();
                          });
    host_->setWidgets(list_->widgets());
    host_->watchReloadStamp();
    listSeen_ = signatureOf(list_->file());
    listTimer_ = foundation::RunLoop::main().scheduleRepeating(2, [weak] {
        if (auto self = weak.lock()) self->checkListFile();
    });
    rebuild();
}

void WidgetHostScreen::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    tiles_->setFrame(Rect{0, 0, bounds.size.width - kPanelWidth, bounds.size.height});
    panel_->setFrame(Rect{bounds.size.width - kPanelWidth, 0, kPanelWidth, bounds.size.height});
    rebuild();
}

std::optional<WidgetDescriptor> WidgetHostScreen::descriptor(const std::string& kind) const {
    for (const auto& d : kinds_)
        if (d.kind == kind) return d;
    return std::nullopt;
}

void WidgetHostScreen::rebuild() {
    buildTiles();
    buildPanel();
}

void WidgetHostScreen::buildTiles() {
    if (!tiles_) return;
    for (auto& v : std::vector(tiles_->subviews()))
        v->removeFromSuperview();
    const auto style = styleOf(dark_);
    const double width = tiles_->frame().size.width;
    tiles_->addSubview(label("Widgets", Font::systemFont(28, FontWeight::bold),
                             ui::systemColors::label(style), Rect{kMargin, 24, width - 2 * kMargin, 36}));
    const auto count = host_->tiles().size();
    std::string subtitle = count == 0 ? "No widgets yet: add one in the list beside."
                                      : std::to_string(count) + (count == 1 ? " widget" : " widgets") +
                                            " · click one to open it in Varnel";
    tiles_->addSubview(label(subtitle, Font::systemFont(15), ui::systemColors::secondaryLabel(style),
                             Rect{kMargin, 62, width - 2 * kMargin, 20}));

    double x = kMargin, y = 104, rowHeight = 0;
    for (const auto& tile : host_->tiles()) {
        std::optional<graphics::Image> image;
        if (!tile.image.empty()) image = graphics::Image::fromFile(tile.image, 2);
        double w = kTileWidth / 2, h = 158.0 / 2;
        if (image) {
            w = image->size().width;
            h = image->size().height;
            if (w > kTileWidth) {
                h *= kTileWidth / w;
                w = kTileWidth;
            }
        }
        if (tile.error) {
            w = kTileWidth / 2 + 60;
            h = 110;
        }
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
            box->addSubview(label(foundation::T(tile.error    ? "Not available"
                                                : tile.asking ? "Loading…"
                                                              : "No entries"),
                                  Font::systemFont(14, FontWeight::semibold), ui::systemColors::label(style),
                                  Rect{14, 12, w - 28, 20}));
            if (tile.error)
                box->addSubview(label(*tile.error, Font::systemFont(12),
                                      ui::systemColors::secondaryLabel(style), Rect{14, 36, w - 28, h - 44},
                                      4));
        }
        const std::string id = tile.widget.id;
        std::weak_ptr<WidgetHost> host = host_;
        onTap(box, [host, id] {
            if (auto h = host.lock()) h->click(id);
        });
        tiles_->addSubview(box);
        auto d = descriptor(tile.widget.kind);
        const double captionWidth = std::max(w, 150.0);
        tiles_->addSubview(label(id + " · " + (d ? d->displayName : tile.widget.kind),
                                 Font::systemFont(12, FontWeight::semibold), ui::systemColors::label(style),
                                 Rect{x + 4, y + h + 6, captionWidth, 16}));
        tiles_->addSubview(label(tile.widget.family, Font::systemFont(12),
                                 ui::systemColors::secondaryLabel(style),
                                 Rect{x + 4, y + h + 22, captionWidth, 16}));
        x += captionWidth + 24;
        rowHeight = std::max(rowHeight, h + 40);
    }
}

void WidgetHostScreen::buildPanel() {
    if (!panel_) return;
    for (auto& v : std::vector(panelContent_->subviews()))
        v->removeFromSuperview();
    const auto style = styleOf(dark_);
    const double width = kPanelWidth - 32;
    double y = 24;
    auto heading = [&](std::string text) {
        for (auto& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        panelContent_->addSubview(label(text, Font::systemFont(13, FontWeight::semibold),
                                        ui::systemColors::secondaryLabel(style), Rect{16, y, width, 18}));
        y += 24;
    };
    auto row = [&](const std::string& text, const std::string& detail, bool selected,
                   const std::string& identifier, std::function<void()> action) {
        auto r = ui::make<ui::View>();
        r->setFrame(Rect{8, y, kPanelWidth - 16, kRowHeight});
        r->layer().setCornerRadius(8);
        if (selected) r->setBackgroundColor(ui::systemColors::blue());
        const Color text1 = selected ? Color{1, 1, 1, 1} : ui::systemColors::label(style);
        const Color text2 = selected ? Color{1, 1, 1, 0.85} : ui::systemColors::secondaryLabel(style);
        r->addSubview(label(text, Font::systemFont(15), text1, Rect{10, 8, width - 100, 20}));
        auto d = label(detail, Font::systemFont(13), text2, Rect{width - 120, 9, 122, 18});
        d->setTextAlignment(graphics::TextAlignment::right);
        r->addSubview(d);
        r->setAccessibilityIdentifier(identifier);
        onTap(r, std::move(action));
        panelContent_->addSubview(r);
        y += kRowHeight + 2;
    };
    std::weak_ptr<WidgetHostScreen> weak = std::static_pointer_cast<WidgetHostScreen>(shared_from_this());

    panelContent_->addSubview(label("Configure", Font::systemFont(22, FontWeight::bold),
                                    ui::systemColors::label(style), Rect{16, y, width, 28}));
    y += 44;
    for (const auto* error : {&kindsError_, &panelError_}) {
        if (!*error) continue;
        panelContent_->addSubview(
            label(**error, Font::systemFont(13), ui::systemColors::red(), Rect{16, y, width, 60}, 4));
        y += 68;
    }
    heading("WIDGETS");
    for (const auto& w : list_->widgets()) {
        auto d = descriptor(w.kind);
        const std::string id = w.id;
        row(id + " · " + (d ? d->displayName : w.kind), w.family, selectedWidget_ == id, "configure-" + id,
            [weak, id] {
                if (auto self = weak.lock())
                    self->selectWidget(self->selectedWidget_ == id ? std::nullopt : std::optional(id));
            });
    }
    const HostedWidget* widget = selectedWidget_ ? list_->find(*selectedWidget_) : nullptr;
    auto d = widget ? descriptor(widget->kind) : std::nullopt;
    if (widget && d) {
        y += 12;
        heading("PARAMETERS OF WIDGET " + widget->id);
        for (const auto& p : WidgetConfiguration::parameters(d->intentClass)) {
            const std::string name = p.name;
            row(p.label, WidgetConfiguration::valueText(widget->configuration, p.name).value_or("—"),
                selectedParameter_ == name, "parameter-" + name, [weak, name] {
                    if (auto self = weak.lock())
                        self->selectParameter(self->selectedParameter_ == name ? std::nullopt
                                                                               : std::optional(name));
                });
        }
        if (auto p = selectedParameter_ ? WidgetConfiguration::parameter(d->intentClass, *selectedParameter_)
                                        : std::nullopt) {
            y += 12;
            if (p->kind == WidgetParameter::Kind::integer) {
                heading("CHOOSE " + p->label);
                for (int v = p->minimum; v <= p->maximum; ++v) {
                    const std::string text = std::to_string(v);
                    row(text, "", WidgetConfiguration::valueText(widget->configuration, p->name) == text,
                        "choice-" + text, [weak, text] {
                            if (auto self = weak.lock()) self->choose(text);
                        });
                }
            } else {
                if (optionsLoading_) heading("LOADING CHOICES…");
                for (const auto& section : options_) {
                    if (&section != &options_.front()) y += 8;
                    heading(section.title.value_or("CHOICES"));
                    for (const auto& item : section.items) {
                        const std::string shown = WidgetConfiguration::displayString(item);
                        row(shown, "",
                            WidgetConfiguration::valueText(widget->configuration, p->name) == shown,
                            "choice-" + WidgetConfiguration::identifier(item), [weak, item] {
                                if (auto self = weak.lock()) self->choose(item);
                            });
                    }
                }
            }
        }
    }
    if (widget) {
        y += 12;
        const std::string id = widget->id;
        row("Remove widget " + id, "", false, "remove-" + id, [weak, id] {
            if (auto self = weak.lock()) self->removeWidget(id);
        });
    }
    y += 12;
    heading(kindsLoading_ ? "ADD A WIDGET (LOADING…)" : "ADD A WIDGET");
    for (const auto& kind : kinds_) {
        for (const auto& family : kind.families) {
            const std::string k = kind.kind, f = family;
            row(kind.displayName, family, false, "add-" + kind.kind + "-" + family, [weak, k, f] {
                if (auto self = weak.lock()) self->addWidget(k, f);
            });
        }
    }
    panelContent_->setFrame(Rect{0, 0, kPanelWidth, y + 24});
    panel_->setContentSize(ui::Size{kPanelWidth, y + 24});
}

void WidgetHostScreen::selectWidget(const std::optional<std::string>& id) {
    selectedWidget_ = id;
    selectedParameter_.reset();
    options_.clear();
    panelError_.reset();
    buildPanel();
}

void WidgetHostScreen::selectParameter(const std::optional<std::string>& name) {
    selectedParameter_ = name;
    options_.clear();
    panelError_.reset();
    // A later choice makes an earlier request's answer stale.
    const std::uint64_t asked = ++optionsAsked_;
    optionsLoading_ = false;
    const HostedWidget* widget = selectedWidget_ ? list_->find(*selectedWidget_) : nullptr;
    auto d = widget ? descriptor(widget->kind) : std::nullopt;
    if (name && widget && d) {
        auto p = WidgetConfiguration::parameter(d->intentClass, *name);
        if (p && p->kind == WidgetParameter::Kind::object) {
            optionsLoading_ = true;
            std::weak_ptr<WidgetHostScreen> weak =
                std::static_pointer_cast<WidgetHostScreen>(shared_from_this());
            using Options = WidgetReply<std::vector<WidgetOptionSection>>;
            host_->request<Options>(
                [intentClass = d->intentClass, parameter = *name,
                 configuration = widget->configuration](const WidgetExtensionClient& client) {
                    return client.options(intentClass, parameter, std::nullopt, configuration);
                },
                [weak, asked](Options options) {
                    auto self = weak.lock();
                    if (!self || self->optionsAsked_ != asked) return;
                    self->optionsLoading_ = false;
                    if (options.isSuccess())
                        self->options_ = options.value();
                    else
                        self->panelError_ = options.error().message;
                    self->buildPanel();
                });
        }
    }
    buildPanel();
}

void WidgetHostScreen::choose(const std::string& item) {
    const HostedWidget* widget = selectedWidget_ ? list_->find(*selectedWidget_) : nullptr;
    auto d = widget ? descriptor(widget->kind) : std::nullopt;
    if (!widget || !d || !selectedParameter_) return;
    auto p = WidgetConfiguration::parameter(d->intentClass, *selectedParameter_);
    if (!p) return;
    auto edited =
        p->kind == WidgetParameter::Kind::integer
            ? WidgetConfiguration::settingInteger(widget->configuration, d->intentClass, p->name,
                                                  std::atoi(item.c_str()))
            : WidgetConfiguration::settingObject(widget->configuration, d->intentClass, p->name, item);
    if (edited.isFailure()) {
        panelError_ = edited.error();
        buildPanel();
        return;
    }
    list_->setConfiguration(widget->id, edited.value());
    saveAndShow();
}

} // namespace widgets
