/*
 * Drives the toolkit's animations with a virtual clock: a test changes model values or adds layer
 * animations, advances the clock by hand, then compares presentation values with figures worked
 * out from the timing. Completions and stop callbacks are counted, so that a missing or repeated
 * call shows up as a wrong number. Where a callback comes on a later turn, the main run loop is
 * run until idle before the count is read. Two tests let gravity and collision behaviors move real
 * views, and the last one checks colour parsing in drop sessions and needs no clock.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/testing/Testing.hpp"
#include "platform/ui/Animation.hpp"
#include "platform/ui/AnimationGroup.hpp"
#include "platform/ui/CollisionBehavior.hpp"
#include "platform/ui/DropSession.hpp"
#include "platform/ui/DynamicAnimator.hpp"
#include "platform/ui/DynamicItemBehavior.hpp"
#include "platform/ui/GravityBehavior.hpp"
#include "platform/ui/KeyframeAnimation.hpp"
#include "platform/ui/ShapeLayer.hpp"
#include "platform/ui/View.hpp"
#include "platform/ui/ViewPropertyAnimator.hpp"

using namespace ui;

TEST(Animation, CompletionRunsOnceWhenTheClockPassesTheEnd) {
    varnel_testing::VirtualTime time;
    auto v = make<View>(Rect{0, 0, 100, 100});
    int calls = 0;
    bool finishedFlag = false;
    // Duration 0.5 after a delay of 0.25, so the change runs from 0.25 to 0.75 seconds. At 0.5 the
    // fraction is (0.5 - 0.25) / 0.5 = 0.5: alpha shows 0.5 and the centre has gone from x = 50 to
    // 100.
    View::animate(
        0.5, 0.25, curveLinear,
        [&] {
            v->setAlpha(0);
            v->setCenter(Point{150, 50});
        },
        [&](bool finished) {
            ++calls;
            finishedFlag = finished;
        });
    EXPECT_EQ(v->alpha(), 0); // the model value is set at once
    EXPECT_EQ(v->presentationAlpha(), 1);
    time.advance(0.5); // halfway through (after the delay)
    EXPECT_NEAR(v->presentationAlpha(), 0.5, 1e-9);
    EXPECT_NEAR(v->presentationCenter().x, 100, 1e-9);
    EXPECT_EQ(calls, 0);
    // Brings the clock to 0.76, just past the end at 0.75. The run loop is then drained so that a
    // completion queued for a later turn has run before the count is read.
    time.advance(0.26);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(finishedFlag);
    time.advance(5);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(v->presentationAlpha(), 0);

    // Taken over by a new animation of the same property: the first ends unfinished, once.
    int first = 0, second = 0;
    bool firstFinished = true;
    View::animate(
        1, [&] { v->setAlpha(1); }, [&](bool f) { ++first, firstFinished = f; });
    // Stops halfway through the first animation, so that the next one meets it still running on
    // the same property.
    time.advance(0.5);
    View::animate(
        1, [&] { v->setAlpha(0.2); }, [&](bool) { ++second; });
    // Long enough to pass the end both animations would have had. If the replaced one also
    // completed at its own end, the first count would be 2.
    time.advance(2);
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(firstFinished);
    EXPECT_EQ(second, 1);

    // Keyframes chain; a spring ends at its target.
    View::animateKeyframes(1, 0, 0, [&] {
        // Start and length are fractions of the one-second total. The first frame moves x from 150
        // to 200 during 0 to 0.5, so 0.25 seconds in it shows 175.
        View::addKeyframe(0, 0.5, [&] { v->setCenter(Point{200, 50}); });
        View::addKeyframe(0.5, 0.5, [&] { v->setCenter(Point{200, 250}); });
    });
    time.advance(0.25);
    EXPECT_NEAR(v->presentationCenter().x, 175, 1e-9);
    // At 0.75 seconds the second frame, which covers 0.5 to 1, is half done: y has gone from 50
    // towards 250 and shows 150.
    time.advance(0.5);
    EXPECT_NEAR(v->presentationCenter().y, 150, 1e-9);
    int springDone = 0;
    View::animateSpring(
        0.4, 0, 0.5, 0, 0, [&] { v->setTransform(AffineTransform::scale(2, 2)); },
        [&](bool) { ++springDone; });
    // Passes both the last quarter second of the keyframes and the 0.4 seconds of the spring. The
    // transform is compared exactly, so the spring must land on its target and not merely come
    // near it.
    time.advance(0.5);
    EXPECT_EQ(springDone, 1);
    EXPECT_EQ(v->presentationTransform(), AffineTransform::scale(2, 2));
    // Without animations (duration 0) the completion still comes, on the next turn.
    int instant = 0;
    // The flag is added as a number, so the sum is 1 only when the completion ran once and
    // reported finished. It must still be 0 right after the call, since the completion may not run
    // inside animate itself.
    View::animate(
        0, [&] { v->setAlpha(0.5); }, [&](bool f) { instant += f; });
    EXPECT_EQ(instant, 0);
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(instant, 1);
}

TEST(Animation, PropertyAnimatorEndsAndARemovedRepeatEndsUnfinished) {
    varnel_testing::VirtualTime time;
    // A property animator with a spring, and the view's layer stopping its animations.
    auto v = make<View>(Rect{0, 0, 10, 10});
    auto animator = std::make_shared<ViewPropertyAnimator>(0.4, 0.8, [&] { v->setCenter(Point{100, 100}); });
    int ends = 0;
    // Counts only an ending at the end position; a completion with another position would leave
    // the count at 0.
    animator->addCompletion(
        [&](ViewPropertyAnimator::Position p) { ends += p == ViewPropertyAnimator::Position::end; });
    animator->startAnimation();
    EXPECT_TRUE(animator->isRunning());
    time.advance(0.5);
    EXPECT_EQ(ends, 1);
    bool blinkFinished = true;
    int blinkEnds = 0;
    View::animate(
        0.5, 0, repeatOption | autoreverse, [&] { v->setAlpha(0); },
        [&](bool f) { ++blinkEnds, blinkFinished = f; });
    // Three seconds hold six passes of half a second, yet no completion may come between repeats.
    time.advance(3);
    EXPECT_EQ(blinkEnds, 0); // repeats for ever
    // The view's animation lives on its layer, so clearing the layer ends the repeat. The
    // completion is checked after the run loop has been drained and must report unfinished.
    v->layer().removeAllAnimations();
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(blinkEnds, 1);
    EXPECT_FALSE(blinkFinished);
}

TEST(Animation, DynamicAnimatorDropsItemsOntoTheFloor) {
    varnel_testing::VirtualTime time;
    auto reference = make<View>(Rect{0, 0, 300, 600});
    auto item = make<View>(Rect{100, 0, 40, 40});
    reference->addSubview(item);
    auto animator = std::make_shared<DynamicAnimator>(reference);
    bool paused = false;
    animator->onPause = [&] { paused = true; };
    auto collision = std::make_shared<CollisionBehavior>(std::vector<std::shared_ptr<View>>{item});
    // Turns the edges of the 300 by 600 reference view into walls. The floor is then at y = 600,
    // and the 40-point item comes to rest with its top near 560.
    collision->translatesReferenceBoundsIntoBoundary = true;
    animator->addBehavior(std::make_shared<GravityBehavior>(std::vector<std::shared_ptr<View>>{item}));
    animator->addBehavior(collision);
    EXPECT_TRUE(animator->isRunning());
    time.advance(0.3);
    // A loose lower bound: it shows that the item is falling without fixing the strength of
    // gravity.
    EXPECT_GT(item->frame().minY(), 20);
    time.advance(5);
    EXPECT_NEAR(item->frame().maxY(), 600, 0.5);
    // Once the item lies still the animator stops by itself and reports it through onPause;
    // nothing here stops it by hand.
    EXPECT_TRUE(paused);
    EXPECT_FALSE(animator->isRunning());
}

TEST(Animation, LayerAnimationsRunOnTheClockAndTellTheirDelegate) {
    varnel_testing::VirtualTime time;
    auto layer = std::make_shared<ShapeLayer>();
    // The model value equals the animation's end value, so the stroke does not jump when the
    // animation is dropped and the model value shows again.
    layer->setStrokeEnd(1);
    int stops = 0;
    bool finished = false;
    BasicAnimation draw;
    draw.keyPath = "strokeEnd";
    draw.fromValue = 0;
    draw.toValue = 1;
    draw.duration = 2;
    draw.onStop = [&](bool f) { ++stops, finished = f; };
    layer->addAnimation(draw, "draw");
    time.advance(0.5);
    // Half a second of two is a quarter of the way from 0 to 1.
    EXPECT_NEAR(layer->presentationValue("strokeEnd"), 0.25, 1e-9);
    time.advance(2);
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(finished);
    // A finished animation takes itself off the layer, so its key is gone and the presentation
    // value is the model's 1.
    EXPECT_TRUE(layer->animationKeys().empty());
    EXPECT_EQ(layer->presentationValue("strokeEnd"), 1);

    BasicAnimation spin;
    spin.keyPath = "transform.rotation.z";
    // No start value is given, so the turn begins at the layer's own rotation, 0. After 10.25
    // seconds ten whole turns are over and a quarter of the next is done: 2π / 4 = π / 2.
    spin.toValue = 2 * M_PI;
    spin.duration = 1;
    spin.repeatCount = HUGE_VAL;
    spin.onStop = [&](bool f) { ++stops, finished = f; };
    layer->addAnimation(spin, "spin");
    time.advance(10.25);
    EXPECT_NEAR(layer->presentationValue("transform.rotation.z"), M_PI / 2, 1e-6);
    // An endless animation ends only by removal. The stop counter is shared with the stroke
    // animation above, so it goes from 1 to 2, and the flag changes from true to false.
    layer->removeAnimation("spin");
    foundation::RunLoop::main().runUntilIdle();
    EXPECT_EQ(stops, 2);
    EXPECT_FALSE(finished);
}

// A shape layer's path moves point by point between outlines of the same elements; an outline of
// other elements shows at once; nothing is kept once the change ends.
TEST(Animation, PathChangesMovePointByPointOrJump) {
    varnel_testing::VirtualTime time;
    auto layer = std::make_shared<ShapeLayer>();
    const Path to = Path::rect({20, 0, 10, 10});
    layer->setPath(to);
    // Both cases end at the model path, whose left edge is 20. The rectangle has matching
    // elements, so halfway its left edge is (0 + 20) / 2 = 10. The oval is built of other elements
    // and cannot be blended, so 20 shows at once.
    for (auto [from, minX] :
         {std::pair{Path::rect({0, 0, 10, 10}), 10.0}, std::pair{Path::oval({0, 0, 10, 10}), 20.0}}) {
        BasicAnimation change;
        change.keyPath = "path";
        // Only the starting outline is set; the end is the path the layer already holds.
        change.fromPath = from;
        change.duration = 1;
        layer->addAnimation(change, "change");
        time.advance(0.5);
        EXPECT_DOUBLE_EQ(layer->presentationPath().bounds().minX(), minX);
        time.advance(1);
        foundation::RunLoop::main().runUntilIdle();
        EXPECT_TRUE(layer->animationKeys().empty());
        EXPECT_DOUBLE_EQ(layer->presentationPath().bounds().minX(), 20);
    }
}

TEST(Animation, KeyframesAndGroupsRunOnTheClockAndStopOnce) {
    varnel_testing::VirtualTime time;
    auto layer = std::make_shared<ShapeLayer>();
    layer->setStrokeEnd(1);
    layer->setOpacity(1);

    // Values 0, 1 and 0.5 at fractions 0, 0.25 and 1 of two seconds: opacity rises until 0.5
    // seconds and then falls until 2. At 1.25 seconds the fraction is 0.625, halfway through the
    // second stretch, which gives 0.75.
    KeyframeAnimation pulse("opacity", {0, 1, 0.5}, {0, 0.25, 1});
    pulse.duration = 2;
    int stops = 0;
    std::vector<bool> finished;
    pulse.onStop = [&](bool f) { ++stops, finished.push_back(f); };
    layer->addAnimation(pulse, "pulse");
    struct Sample {
        double at, opacity;
    };
    double clock = 0;
    for (Sample s : std::vector<Sample>{{0.25, 0.5}, {0.5, 1}, {1.25, 0.75}, {1.9, 1 - 0.5 * 0.7 / 0.75}}) {
        // Sample times count from the start of the animation, while the clock moves by steps, so
        // each step is the difference from the sample before.
        time.advance(s.at - clock);
        clock = s.at;
        EXPECT_NEAR(layer->presentationValue("opacity"), s.opacity, 1e-6) << s.at;
    }
    time.advance(0.2);
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(layer->presentationValue("opacity"), 1); // back to the model value

    // A group: the stroke draws in one second and holds, the fade runs on the group's clock, and
    // both stop at the group's 1.5 seconds with one stop message.
    BasicAnimation draw;
    draw.keyPath = "strokeEnd";
    draw.fromValue = 0;
    draw.toValue = 1;
    draw.duration = 1;
    int memberStops = 0;
    draw.onStop = [&](bool) { ++memberStops; };
    // Without key times the two values span the whole duration. The fade would need two seconds,
    // but the group cuts it at 1.5: it shows 0.75 at 0.5 seconds and 0.4 at 1.2.
    KeyframeAnimation fade("opacity", {1, 0});
    fade.duration = 2;
    AnimationGroup group({draw, fade}, 1.5);
    group.onStop = [&](bool f) { ++stops, finished.push_back(f); };
    layer->addAnimation(group, "group");
    time.advance(0.5);
    EXPECT_NEAR(layer->presentationValue("strokeEnd"), 0.5, 1e-6);
    EXPECT_NEAR(layer->presentationValue("opacity"), 0.75, 1e-6);
    time.advance(0.7);
    EXPECT_NEAR(layer->presentationValue("strokeEnd"), 1, 1e-6);
    EXPECT_NEAR(layer->presentationValue("opacity"), 0.4, 1e-6);
    // Reaches 1.6 seconds, past the group's end. Opacity returns to the model's 1 instead of going
    // on to 0.2, and the members' own stop callback has never run.
    time.advance(0.4);
    EXPECT_EQ(layer->presentationValue("opacity"), 1);
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(memberStops, 0);

    // Removed early: one stop message, not finished.
    layer->addAnimation(group, "group");
    time.advance(0.5);
    layer->removeAnimation("group");
    // Goes well past the time the group would have ended, so a second stop message after the
    // removal would be counted.
    time.advance(5);
    EXPECT_EQ(stops, 3);
    EXPECT_EQ(finished, (std::vector<bool>{true, true, false}));

    // Along a path: half way along an arc over the top is its top, a quarter of the way is paced by length.
    Path arc;
    arc.moveTo({0, 50});
    // From angle π to 0 around (50, 50): starts at (0, 50), passes the top at (50, 0), since y
    // grows downwards, and ends at (100, 50).
    arc.addArc({50, 50}, 50, M_PI, 0, true);
    KeyframeAnimation hop("position", arc);
    hop.duration = 1;
    hop.repeatCount = HUGE_VAL;
    layer->addAnimation(hop, "pathAnimation");
    BasicAnimation turn;
    turn.keyPath = "transform.rotation"; // the z rotation
    turn.fromValue = 0;
    turn.toValue = 2 * M_PI;
    turn.duration = 4;
    layer->addAnimation(turn, "rotateAnimation");
    // Two whole hops and half of the third, which puts the position at the top of the arc.
    time.advance(2.5);
    EXPECT_NEAR(layer->presentationValue("position.x"), 50, 0.1);
    EXPECT_NEAR(layer->presentationValue("position.y"), 0, 0.1);
    // Now at 3.25 seconds, a quarter into the fourth hop. That is 45 degrees along the half
    // circle, so x and y are both 50 - 50 · √0.5, about 14.6.
    time.advance(0.75);
    EXPECT_NEAR(layer->presentationValue("position.x"), 50 - 50 * std::sqrt(0.5), 0.1);
    EXPECT_NEAR(layer->presentationValue("position.y"), 50 - 50 * std::sqrt(0.5), 0.1);
    // Added under "transform.rotation" but read under "transform.rotation.z": both names reach the
    // same value. The turn takes four seconds and is still running at 3.25.
    EXPECT_NEAR(layer->presentationValue("transform.rotation.z"), 2 * M_PI * 3.25 / 4, 1e-6);
}

TEST(Animation, DynamicItemsLandOnWallsSpinAndLeaveThroughInsetBounds) {
    varnel_testing::VirtualTime time;
    auto reference = make<View>(Rect{0, 0, 300, 600});
    auto item = make<View>(Rect{100, 0, 20, 20});
    auto faller = make<View>(Rect{250, 0, 20, 20});
    reference->addSubview(item);
    reference->addSubview(faller);
    auto animator = std::make_shared<DynamicAnimator>(reference);
    const std::vector<std::shared_ptr<View>> both{item, faller};
    animator->addBehavior(std::make_shared<GravityBehavior>(both));
    auto spin = std::make_shared<DynamicItemBehavior>(std::vector<std::shared_ptr<View>>{item});
    spin->addAngularVelocity(1, item.get());
    spin->elasticity = 0.5;
    animator->addBehavior(spin);
    auto collision = std::make_shared<CollisionBehavior>(both);
    // A negative bottom inset moves the floor from 600 down to 800, so a falling view can leave
    // the visible area before it touches anything.
    collision->setTranslatesReferenceBoundsIntoBoundary({0, 0, -200, 0}); // 200 points below the floor
    // The ledge spans x from 50 to 200. The item at 100 to 120 lands on it, while the faller at
    // 250 to 270 passes beside it.
    collision->addBoundary("ledge", {50, 300}, {200, 300});
    std::vector<std::string> contacts;
    // The callback is stored in the behavior itself, so a strong capture would make the behavior
    // own itself and never be freed.
    std::weak_ptr<CollisionBehavior> weak = collision;
    collision->onBoundaryContact = [&](View& v, const std::string& id, Point) {
        contacts.push_back(id);
        // Tells the two contacts apart: on the ledge the item's top is near 280, on the lowered
        // floor the faller's is near 780. Only the faller is taken out of the view tree and the
        // behavior.
        if (v.frame().minY() > 600) { // gone below the screen
            v.removeFromSuperview();
            if (auto c = weak.lock()) c->removeItem(&v);
        }
    };
    animator->addBehavior(collision);
    time.advance(6);
    EXPECT_NEAR(item->center().y, 290, 0.5); // resting on the ledge
    EXPECT_NEAR(item->center().x, 110, 0.5);
    EXPECT_NE(item->transform(), AffineTransform::identity()); // it turned
    EXPECT_EQ(faller->superview(), nullptr);                   // missed the ledge, fell out
    EXPECT_EQ(collision->items().size(), 1u);
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), "ledge"), contacts.end());
    EXPECT_NE(std::find(contacts.begin(), contacts.end(), ""), contacts.end());
}

TEST(DropSession, ColoursComeOnlyFromHexTexts) {
    struct Case {
        const char* text;
        std::optional<graphics::Color> colour;
    };
    // A colour needs a # and exactly six hex digits, in either letter case, with white space
    // allowed around them. Whatever the outcome, the text itself stays in the session.
    for (const Case& c :
         {Case{"#FF0000", graphics::Color{1, 0, 0, 1}}, Case{" #00ff00\n", graphics::Color{0, 1, 0, 1}},
          Case{"FF0000", std::nullopt}, Case{"#FF00", std::nullopt}, Case{"#GG0000", std::nullopt},
          Case{"#FF0000 and more", std::nullopt}}) {
        const auto session = DropSession::fromText(c.text, {});
        EXPECT_EQ(session.texts.size(), 1u);
        EXPECT_EQ(session.canLoadColors(), c.colour.has_value()) << c.text;
        // The colour list is empty for the refused texts, and front() may not be called on an
        // empty vector.
        if (c.colour) {
            EXPECT_EQ(session.colors.front(), *c.colour) << c.text;
        }
    }
}
