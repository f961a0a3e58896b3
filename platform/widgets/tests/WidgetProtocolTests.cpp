/*
 * Sends each kind of reply through its encoder and decoder and expects an equal value back, then
 * feeds the decoders text that must be refused. The samples mix present and absent optional parts,
 * so that a missing link, policy, title or default is told apart from a failure. Nothing is run or
 * drawn here; the picture paths are plain strings.
 */
#include "platform/widgets/WidgetProtocol.hpp"

#include <gtest/gtest.h>

namespace widgets {
namespace {

TEST(WidgetProtocolTest, RepliesSurviveTheirJsonForm) {
    std::vector<WidgetDescriptor> list{
        {"k.graph", "Varnel", "Keep track.", {"systemSmall", "systemLarge"}, "GraphIntent"}};
    EXPECT_EQ(WidgetProtocol::decodeList(WidgetProtocol::encodeList(list)).value(), list);

    WidgetTimelineReply timeline{
        {{1.5e9, "/tmp/a.png", "varnel://chartPage/"}, {1.5e9 + 60, "/tmp/b.png", std::nullopt}},
        WidgetReloadPolicy{WidgetReloadPolicy::Kind::after, 1.6e9}};
    EXPECT_EQ(WidgetProtocol::decodeTimeline(WidgetProtocol::encodeTimeline(timeline)).value(), timeline);
    // A snapshot is a timeline reply without a policy, and the missing policy must come back as
    // nullopt, not as some default kind.
    WidgetTimelineReply snapshot{{{1.5e9, "/tmp/a.png", std::nullopt}}, std::nullopt};
    EXPECT_EQ(WidgetProtocol::decodeTimeline(WidgetProtocol::encodeTimeline(snapshot)).value(), snapshot);

    // Archives travel as objects and come back as the same JSON text.
    std::vector<WidgetRecommendation> recs{{"Chart", R"({"class":"SelectQuickActionIntent","version":1})"}};
    // The configuration is compared as text, so a round trip that changed its spacing or key order
    // would fail here.
    EXPECT_EQ(WidgetProtocol::decodeRecommendations(WidgetProtocol::encodeRecommendations(recs)).value(),
              recs);
    // An archive embedded as a string would have a quote before the brace, so this search proves
    // that it travels as a nested object.
    EXPECT_NE(WidgetProtocol::encodeRecommendations(recs).find(R"("configuration":{)"), std::string::npos);

    std::vector<WidgetOptionSection> options{{"Favourites", {R"({"identifier":"USD"})"}}, {std::nullopt, {}}};
    EXPECT_EQ(WidgetProtocol::decodeOptions(WidgetProtocol::encodeOptions(options)).value(), options);

    std::vector<WidgetParameter> definition{
        {"fromCurrency", "From", WidgetParameter::Kind::object, true, {}, std::nullopt},
        {"chartDays",
         "Chart Period",
         WidgetParameter::Kind::enumeration,
         false,
         {{1, "7 Days"}, {3, "3 Months"}},
         3}};
    EXPECT_EQ(WidgetProtocol::decodeDefinition(WidgetProtocol::encodeDefinition(definition)).value(),
              definition);
    EXPECT_TRUE(
        WidgetProtocol::decodeDefinition(R"({"parameters":[{"name":"a","title":"A","kind":"colour"}]})")
            .isFailure());

    // Having no default is a successful answer: the outer result holds a value, and that value is
    // an empty optional.
    EXPECT_EQ(WidgetProtocol::decodeDefault(WidgetProtocol::encodeDefault(std::nullopt)).value(),
              std::nullopt);
    EXPECT_EQ(WidgetProtocol::decodeDefault(WidgetProtocol::encodeDefault(R"({"identifier":"JPY"})")).value(),
              std::optional<std::string>(R"({"identifier":"JPY"})"));
}

TEST(WidgetProtocolTest, ErrorsAndMalformedRepliesAreFailures) {
    struct Case {
        std::string text;
        std::string message;
    };
    // An empty message means that failing is enough and the wording is left open. The first case
    // carries quotes, so it also checks that the extension's own error text is escaped and
    // restored. The last three have a date that is text, an unknown policy kind, and an "after"
    // policy without its date.
    for (const auto& c : std::vector<Case>{
             {WidgetProtocol::encodeError("unknown kind \"x\""), "unknown kind \"x\""},
             {"", "the extension's reply is not a JSON object"},
             {"[1,2]", "the extension's reply is not a JSON object"},
             {R"({"entries":[{"date":"soon","image":"a.png"}]})", ""},
             {R"({"entries":[],"policy":{"kind":"sometimes"}})", ""},
             {R"({"entries":[],"policy":{"kind":"after"}})", ""},
         }) {
        auto reply = WidgetProtocol::decodeTimeline(c.text);
        ASSERT_TRUE(reply.isFailure()) << c.text;
        if (!c.message.empty()) {
            EXPECT_EQ(reply.error().message, c.message);
        }
    }
}

} // namespace
} // namespace widgets
