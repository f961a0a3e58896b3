/*
 * Answers one request of the widget host: run parses the arguments, answer does the work, and the
 * result is encoded as reply text with a status number. Drawing commands check the family and
 * configuration, ask the widget's provider for entries, render each entry to a PNG in the output
 * folder and list the files in the reply. The rate-graph provider may complete on another thread
 * and is waited for with a time limit, while the quick-action provider is used as completing
 * within the call.
 */
#include "extensions/widgets/WidgetsExtension.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <future>
#include <system_error>

#include "app/widget-shared/WidgetIntentClasses.hpp"
#include "extensions/widgets/GraphWidget.hpp"
#include "extensions/widgets/QuickActionWidget.hpp"
#include "extensions/widgets/QuondelWidgets.hpp"
#include "platform/declarative/ViewHost.hpp"
#include "platform/foundation/Files.hpp"
#include "platform/foundation/UUID.hpp"
#include "platform/intents/IntentArchive.hpp"

namespace {

using Answer = foundation::Result<std::string, std::string>;
using EntryImages = foundation::Result<widgets::WidgetEntryImage, std::string>;
namespace fs = std::filesystem;

// Waits for a completion that may arrive on another thread, or never; a late one finds its
// promise alive and is ignored.
template <class T, class Start> std::optional<T> awaitCompletion(Start start, double seconds) {
    // Shared by the waiting side and the callback, so it outlives whichever finishes first.
    // Because the waiting side holds it too, a callback dropped without being called does not
    // break the promise, and the wait simply runs to its limit.
    struct Slot {
        std::promise<T> promise;
        std::atomic<bool> done{false};
    };
    auto slot = std::make_shared<Slot>();
    auto future = slot->promise.get_future();
    start([slot](T value) {
        // Only the first completion sets the value, since setting a promise twice throws. The
        // atomic exchange settles which one is first when two threads arrive together.
        if (!slot->done.exchange(true)) slot->promise.set_value(std::move(value));
    });
    if (future.wait_for(std::chrono::duration<double>(seconds)) != std::future_status::ready)
        return std::nullopt;
    return future.get();
}

// Every kind other than the rate graph gets "action", so a third widget would share that prefix
// until it has its own.
const char* filePrefix(const std::string& kind) {
    return kind == GraphWidget::kind ? "graph" : "action";
}

// Handles the view twice: the renderer makes the picture, and a separate host is laid out to find
// the link inside the view, because the link travels in the reply next to the image path.
EntryImages drawEntry(const declarative::AnyView& view, const declarative::WidgetEnvironment& environment,
                      const WidgetRequest& request, foundation::Date date) {
    graphics::Image image = declarative::WidgetRenderer::render(view, environment);
    declarative::ViewHost host(view, declarative::WidgetRenderer::environment(environment));
    host.layout(declarative::widgetSize(environment.family, environment.device));
    // The unique part of the name keeps entries of the same kind and family from overwriting one
    // another within a timeline or across requests.
    const fs::path file =
        request.outputDirectory / (std::string(filePrefix(request.kind)) + "-" +
                                   std::string(declarative::widgetFamilyName(environment.family)) + "-" +
                                   foundation::makeUUID() + ".png");
    if (!image.writePNG(file)) return EntryImages::failure("cannot write " + file.string());
    std::error_code error;
    // The overload with an error code does not throw. If the path cannot be made absolute, the
    // reply carries it as it was built.
    fs::path absolute = fs::absolute(file, error);
    return EntryImages::success(
        {date.timeIntervalSince1970(), (error ? file : absolute).string(), host.widgetURL()});
}

// The time is filled in only for "after"; the other two kinds carry 0 as filler.
widgets::WidgetReloadPolicy protocolPolicy(const TimelineReloadPolicy& policy) {
    using K = widgets::WidgetReloadPolicy::Kind;
    switch (policy.kind) {
    case TimelineReloadPolicy::Kind::atEnd:
        return {K::atEnd, 0};
    case TimelineReloadPolicy::Kind::never:
        return {K::never, 0};
    case TimelineReloadPolicy::Kind::after:
        return {K::after, policy.date.timeIntervalSince1970()};
    }
    return {};
}

// The configuration of the request, or a fresh intent of the widget's class.
foundation::Result<std::shared_ptr<intents::INIntent>, std::string>
configurationOf(const WidgetDeclaration& widget, const std::optional<std::string>& archive) {
    using R = foundation::Result<std::shared_ptr<intents::INIntent>, std::string>;
    // Has to come first, because the fresh intent below is made by looking up its class name in
    // the registry.
    WidgetIntentClasses::registerClasses();
    if (!archive) return R::success(intents::INClassRegistry::shared().makeIntent(widget.intentClass));
    auto decoded = intents::IntentArchive::decode(*archive);
    if (decoded.isFailure()) return R::failure("configuration: " + decoded.error().message);
    // An archive may decode well and still belong to the other widget. Comparing class names here
    // turns that into a readable message before the intent is cast to its concrete type.
    if (decoded.value()->className() != widget.intentClass)
        return R::failure("configuration is a " + decoded.value()->className() + ", not a " +
                          widget.intentClass);
    return R::success(decoded.value());
}

// Draws the entries in order into the reply.
template <class Entry, class MakeView>
Answer timelineReply(const std::vector<Entry>& entries, std::optional<widgets::WidgetReloadPolicy> policy,
                     const WidgetRequest& request, const declarative::WidgetEnvironment& environment,
                     MakeView makeView) {
    widgets::WidgetTimelineReply reply;
    reply.policy = policy;
    // One entry that cannot be written fails the whole reply, so the host receives either the
    // complete list in order or an error.
    for (const auto& entry : entries) {
        auto drawn = drawEntry(makeView(entry), environment, request, entry.date);
        if (drawn.isFailure()) return Answer::failure(drawn.error());
        reply.entries.push_back(drawn.value());
    }
    return Answer::success(widgets::WidgetProtocol::encodeTimeline(reply));
}

} // namespace

WidgetsExtension::WidgetsExtension(GraphWidgetProvider::Services services) : services_(std::move(services)) {}

// The status is 2 when the arguments cannot be read, 1 when a readable request cannot be answered
// and 0 on success. Both failures still carry an encoded error as text.
WidgetsExtension::Reply WidgetsExtension::run(const std::vector<std::string>& arguments) const {
    auto request = WidgetRequest::parse(arguments);
    if (request.isFailure()) return {2, widgets::WidgetProtocol::encodeError(request.error())};
    auto answered = answer(request.value());
    if (answered.isFailure()) return {1, widgets::WidgetProtocol::encodeError(answered.error())};
    return {0, answered.value()};
}

// The order of the branches follows what parse has filled in: list has no kind, and
// recommendations has a kind but no family or output folder. Both must return before the code that
// uses those fields.
Answer WidgetsExtension::answer(const WidgetRequest& request) const {
    using Command = WidgetRequest::Command;
    if (request.command == Command::list) {
        std::vector<widgets::WidgetDescriptor> list;
        for (const auto& w : QuondelWidgets::body()) {
            widgets::WidgetDescriptor d{w.kind, w.displayName, w.description, {}, w.intentClass};
            for (auto family : w.supportedFamilies)
                d.families.emplace_back(declarative::widgetFamilyName(family));
            list.push_back(std::move(d));
        }
        return Answer::success(widgets::WidgetProtocol::encodeList(list));
    }
    auto widget = QuondelWidgets::widget(request.kind);
    if (!widget) return Answer::failure("unknown widget kind " + request.kind);
    // From here on the choice is between two widgets only: whatever is not the rate graph is
    // handled as the quick action.
    const bool graph = widget->kind == GraphWidget::kind;
    if (request.command == Command::recommendations) {
        std::vector<widgets::WidgetRecommendation> list;
        // The rate-graph widget offers none of its own.
        if (!graph)
            for (const auto& r : QuickActionWidgetProvider().recommendations())
                list.push_back({r.description, intents::IntentArchive::encode(*r.intent)});
        return Answer::success(widgets::WidgetProtocol::encodeRecommendations(list));
    }
    const auto& families = widget->supportedFamilies;
    // Family and configuration are checked before the output folder is made, so a rejected request
    // creates no folder.
    if (std::find(families.begin(), families.end(), request.environment.family) == families.end())
        return Answer::failure(request.kind + " does not offer " +
                               std::string(declarative::widgetFamilyName(request.environment.family)));
    auto configuration = configurationOf(*widget, request.configuration);
    if (configuration.isFailure()) return Answer::failure(configuration.error());
    if (!foundation::paths::ensureDirectory(request.outputDirectory))
        return Answer::failure("cannot make the output folder " + request.outputDirectory.string());

    // A copy, because the request is const and a placeholder needs the redaction added to its
    // environment.
    declarative::WidgetEnvironment environment = request.environment;
    if (request.command == Command::placeholder)
        environment.redactionReasons = declarative::RedactionReasons::placeholder;

    if (graph) {
        auto intent = std::dynamic_pointer_cast<const GraphWidgetConfigIntent>(configuration.value());
        GraphWidgetProvider provider(services_);
        auto view = [](const GraphWidgetEntry& e) { return declarative::AnyView(GraphWidgetEntryView{e}); };
        // A placeholder comes straight from the provider without waiting for the rate service.
        // Like a snapshot, it has no reload policy, so none is put in the reply.
        if (request.command == Command::placeholder)
            return timelineReply(std::vector{provider.placeholder()}, std::nullopt, request, environment,
                                 view);
        if (request.command == Command::snapshot) {
            // Capturing by reference is enough here because awaitCompletion calls this lambda
            // before it begins to wait. Only the completion it passes on may be called later.
            auto entry = awaitCompletion<GraphWidgetEntry>(
                [&](auto done) { provider.getSnapshot(intent, std::move(done)); }, kRateServiceWait);
            if (!entry) return Answer::failure("the rate service did not answer");
            return timelineReply(std::vector{*entry}, std::nullopt, request, environment, view);
        }
        auto timeline = awaitCompletion<WidgetTimeline<GraphWidgetEntry>>(
            [&](auto done) { provider.getTimeline(intent, std::move(done)); }, kRateServiceWait);
        if (!timeline) return Answer::failure("the rate service did not answer");
        // The timeline is the one command whose reply tells the host when to ask again.
        return timelineReply(timeline->entries, protocolPolicy(timeline->policy), request, environment, view);
    }

    auto intent = std::dynamic_pointer_cast<const SelectQuickActionIntent>(configuration.value());
    QuickActionWidgetProvider provider;
    auto view = [](const QuickActionWidgetEntry& e) {
        return declarative::AnyView(QuickActionWidgetEntryView{e});
    };
    if (request.command == Command::placeholder)
        return timelineReply(std::vector{provider.placeholder()}, std::nullopt, request, environment, view);
    if (request.command == Command::snapshot) {
        std::vector<QuickActionWidgetEntry> entries;
        // No waiting here: the completion writes to a local variable that is read on the next
        // line, so the provider must call it before getSnapshot returns.
        provider.getSnapshot(intent, [&](QuickActionWidgetEntry e) { entries.push_back(std::move(e)); });
        return timelineReply(entries, std::nullopt, request, environment, view);
    }
    std::optional<WidgetTimeline<QuickActionWidgetEntry>> timeline;
    // The same holds for the timeline: the optional is read right after this call, so the
    // completion must have filled it by then. Making this provider asynchronous would require
    // awaitCompletion, as in the rate-graph branch.
    provider.getTimeline(intent, [&](WidgetTimeline<QuickActionWidgetEntry> t) { timeline = std::move(t); });
    return timelineReply(timeline->entries, protocolPolicy(timeline->policy), request, environment, view);
}
