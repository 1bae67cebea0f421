/*
 * Checks in which frame the parts of a sequence run and what it leaves behind when it loops, is
 * killed or loses its target. The fixture runs a headless engine; Run advances the frame counter
 * and then the host, and callbacks made by Mark note their name with that counter. Tests build a
 * sequence, run a known number of frames and compare the notes or the node's values. Times convert
 * at 60 frames a second, so 0.1 s is 6 frames.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/host/headless/HeadlessHost.h"
#include "engine/tween/TweenSystem.h"

namespace {

using engine::Ease;
using engine::LoopType;
using engine::Node;
using engine::RotateMode;
using engine::SceneObject;
using engine::Sequence;
using engine::Tween;
using engine::Vec3;

// The members are initialised from one another, so host must come first, then the engine, its
// tween system, the object and its node.
class SequenceTest : public ::testing::Test {
public:  // the case table builds sequences through the fixture
    engine::HeadlessHost host;
    engine::Engine& e = host.GetEngine();
    engine::TweenSystem& tweens = e.GetService<engine::TweenSystem>();
    SceneObject& object = e.CreateObject("object");
    Node& node = object.GetNode();
    int frame = 0;
    std::vector<std::pair<std::string, int>> fired;

    // The name is copied, but the frame is read when the callback fires, not when it is made.
    std::function<void()> Mark(std::string name) {
        return [this, name] { fired.emplace_back(name, frame); };
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted before the host runs, so that a callback in the first frame notes 1, not 0.
            ++frame;
            host.RunFrame();
        }
    }
    // Frame of the first firing, or -1 if the name was not noted, which matches no row of the
    // table.
    int FrameOf(const std::string& name) const {
        for (const auto& [n, f] : fired)
            if (n == name) return f;
        return -1;
    }
};

struct OffsetCase {
    const char* name;
    std::function<void(SequenceTest&, Sequence&)> build;
    int frame;  // frame in which the element marked "x" fires; frame 1 follows the making
};

class SequenceOffsetTest : public SequenceTest, public ::testing::WithParamInterface<OffsetCase> {};

TEST_P(SequenceOffsetTest, ElementsFireInTheFirstFrameTheirTimeIsReached) {
    // The sequence is made in the middle of a run; resetting the counter makes the next frame
    // number 1.
    Run(2);
    frame = 0;
    Sequence s = tweens.NewSequence();
    GetParam().build(*this, s);
    Run(120);
    EXPECT_EQ(FrameOf("x"), GetParam().frame) << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, SequenceOffsetTest,
    ::testing::Values(
        OffsetCase{"callback at zero",
                   [](SequenceTest& t, Sequence& s) { s.AppendCallback(t.Mark("x")); }, 1},
        OffsetCase{"after a tween",
                   [](SequenceTest& t, Sequence& s) {
                       s.Append(t.tweens.LocalMoveX(t.node, 1, 0.1f)).AppendCallback(t.Mark("x"));
                   },
                   6},
        OffsetCase{"after an interval",
                   [](SequenceTest& t, Sequence& s) {
                       s.AppendInterval(0.5f).AppendCallback(t.Mark("x"));
                   },
                   30},
        OffsetCase{"inserted callback",
                   [](SequenceTest& t, Sequence& s) {
                       s.AppendInterval(1.0f).InsertCallback(0.25f, t.Mark("x"));
                   },
                   15},
        OffsetCase{"prepended interval moves everything",
                   [](SequenceTest& t, Sequence& s) {
                       // Prepending shifts what is already there: 0.1 + 0.2 = 0.3 s, frame 18.
                       s.InsertCallback(0.1f, t.Mark("x")).PrependInterval(0.2f);
                   },
                   18},
        OffsetCase{"joined tween starts with the last element",
                   [](SequenceTest& t, Sequence& s) {
                       // Join takes the start of the 0.3 s tween, at 0.1 s, so the joined one ends
                       // at 0.2 s, frame 12, while the longer one is still running.
                       s.AppendInterval(0.1f)
                           .Append(t.tweens.LocalMoveX(t.node, 1, 0.3f))
                           .Join(t.tweens.LocalMoveY(t.node, 1, 0.1f).OnComplete(t.Mark("x")));
                   },
                   12},
        OffsetCase{"inserted tween",
                   [](SequenceTest& t, Sequence& s) {
                       // Inserted past the end of an empty sequence, the tween leaves a gap before
                       // it: it runs from 0.5 to 0.6 s, frame 36.
                       s.Insert(0.5f, t.tweens.LocalMoveX(t.node, 1, 0.1f).OnComplete(t.Mark("x")));
                   },
                   36},
        OffsetCase{"prepended tween pushes a callback back",
                   [](SequenceTest& t, Sequence& s) {
                       s.AppendCallback(t.Mark("x")).Prepend(t.tweens.LocalMoveX(t.node, 1, 0.2f));
                   },
                   12},
        OffsetCase{
            "sequence delay",
            [](SequenceTest& t, Sequence& s) { s.AppendCallback(t.Mark("x")).SetDelay(0.1f); }, 6},
        OffsetCase{"completion of the whole",
                   [](SequenceTest& t, Sequence& s) {
                       // The trailing interval counts towards the whole: 0.1 + 0.2 s ends in frame
                       // 18, not 6.
                       s.Append(t.tweens.LocalMoveX(t.node, 1, 0.1f))
                           .AppendInterval(0.2f)
                           .OnComplete(t.Mark("x"));
                   },
                   18}),
    [](const auto& info) {
        // gtest accepts no spaces in a test name.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

TEST_F(SequenceTest, LockOpeningTimeline) {
    // Quarter turn (0.1 s), did-open-half, 0.5 s pause, will-open-latter-half starting a turn
    // back (0.1 s) whose completion is did-open: 0.1, 0.6 and 0.7 s.
    Node& cylinder = e.CreateObject("cylinder").GetNode();
    // The callbacks hold the cylinder, and further down this lambda too, by reference and run
    // later, inside Run, so both must stay in scope until then.
    auto quarterOpen = [&] {
        fired.emplace_back("will open", frame);
        const Vec3 a = cylinder.EulerAngles();
        tweens.NewSequence()
            .Append(tweens.Rotate(cylinder, {90, a.y, a.z}, 0.1f, RotateMode::Literal))
            .AppendCallback(Mark("did open half"))
            .AppendInterval(0.5f)
            .AppendCallback([&] {
                fired.emplace_back("will open latter half", frame);
                // Read when the callback runs, after the first quarter turn, so the turn back
                // starts from the angles reached.
                const Vec3 b = cylinder.EulerAngles();
                tweens.Rotate(cylinder, {b.x - 90, b.y, b.z}, 0.1f, RotateMode::Literal)
                    .OnComplete(Mark("did open"));
            });
    };
    // Called before a frame has been counted, hence frame 0. The tween made in frame 36 moves from
    // frame 37 and ends in 42.
    quarterOpen();
    Run(60);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"will open", 0},
                                                               {"did open half", 6},
                                                               {"will open latter half", 36},
                                                               {"did open", 42}}));

    // The forced opening: a jerk to −10° the short way (0.2 s), a 0.2 s pause, then the same.
    fired.clear();
    frame = 0;
    const Vec3 a = cylinder.EulerAngles();
    tweens.NewSequence()
        .Append(tweens.Rotate(cylinder, {-10, a.y, a.z}, 0.2f))
        .AppendInterval(0.2f)
        .AppendCallback([&] {
            fired.emplace_back("will force open", frame);
            quarterOpen();
        });
    // 0.2 + 0.2 s puts the forced callback in frame 24. The sequence it makes there counts from
    // that frame: 24 + 6 = 30, 24 + 36 = 60 and 24 + 42 = 66.
    Run(90);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"will force open", 24},
                                                               {"will open", 24},
                                                               {"did open half", 30},
                                                               {"will open latter half", 60},
                                                               {"did open", 66}}));
}

TEST_F(SequenceTest, EachTweenStartsWhereThePreviousEnded) {
    node.SetPosition({5, 0, 0});
    tweens.NewSequence()
        .Append(tweens.MoveX(node, 5.01f, 0.05f))
        .Append(tweens.MoveX(node, 5.0f, 0.05f));
    // 0.05 s is 3 frames, so this stops exactly on the joint between the two moves.
    Run(3);
    EXPECT_EQ(node.Position().x, 5.01f);
    Run(3);
    EXPECT_EQ(node.Position().x, 5.0f);
}

TEST_F(SequenceTest, RestartLoopsRewindAndFireTheirCallbacksEveryCycle) {
    int ticks = 0, steps = 0, completes = 0;
    Sequence s = tweens.NewSequence();
    s.AppendInterval(0.1f)
        .AppendCallback([&] { ++ticks; })
        .Append(tweens.LocalMoveX(node, 1, 0.1f))
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    // One cycle is 0.1 s of waiting and 0.1 s of moving, 12 frames; the 12, 1 and 23 frames run
    // here add up to three cycles.
    Run(12);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(steps, 1);
    Run(1);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);  // rewound: the second cycle begins in the interval
    Run(23);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(completes, 1);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayBackAndFirePassedCallbacks) {
    Sequence s = tweens.NewSequence();
    // Linear makes half the time half the way. The middle is passed in frame 3 going out and in
    // frame 6 + 3 = 9 coming back.
    s.Append(tweens.LocalMoveX(node, 1, 0.1f).SetEase(Ease::Linear))
        .InsertCallback(0.05f, Mark("middle"))
        .SetLoops(2, LoopType::Yoyo);
    Run(6);
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
    Run(3);
    EXPECT_NEAR(node.LocalPosition().x, 0.5f, 1e-4f);
    Run(3);
    EXPECT_EQ(node.LocalPosition().x, 0.0f);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{{"middle", 3}, {"middle", 9}}));
}

TEST_F(SequenceTest, AppealPulseLoopsForeverAndStopsWhereItStands) {
    // 1.6 s cycles: wait 0.5, to 0.9, wait 0.3, to 1.1, wait 0.5, to 1.0.
    Sequence s = tweens.NewSequence();
    s.AppendInterval(0.5f)
        .Append(tweens.Scale(node, 0.9f, 0.1f))
        .AppendInterval(0.3f)
        .Append(tweens.Scale(node, 1.1f, 0.1f))
        .AppendInterval(0.5f)
        .Append(tweens.Scale(node, 1.0f, 0.1f))
        .SetLoops(-1);
    EXPECT_FLOAT_EQ(s.Duration(), 1.6f);
    Run(36);
    EXPECT_EQ(node.LocalScale().x, 0.9f);
    Run(60 + 36);  // one more cycle and the same point again
    EXPECT_EQ(node.LocalScale().x, 0.9f);
    // 18 frames for the 0.3 s wait and 3 of the 6 that scale up.
    Run(21);  // halfway up to 1.1
    s.Kill();
    const float where = node.LocalScale().x;
    Run(60);
    EXPECT_EQ(node.LocalScale().x, where);
    EXPECT_GT(where, 0.9f);
}

TEST_F(SequenceTest, KillStopsEverythingInsideAndCompleteRunsTheRestInOrder) {
    auto build = [&] {
        // Puts the node back, since the killed first run leaves it part of the way.
        node.SetLocalPosition({});
        return tweens.NewSequence()
            .Append(tweens.LocalMoveX(node, 1, 0.1f).OnComplete(Mark("a")))
            .AppendCallback(Mark("b"))
            .Append(tweens.LocalMoveY(node, 1, 0.1f).OnComplete(Mark("c")))
            .OnComplete(Mark("done"));
    };
    Sequence s = build();
    Run(3);
    s.Kill();
    Run(20);
    EXPECT_TRUE(fired.empty());
    EXPECT_LT(node.LocalPosition().x, 1.0f);

    Sequence t = build();
    Run(3);
    // Completing happens inside the call, with no frame run: the counter stands at 3 + 20 + 3 =
    // 26, so the four callbacks note 26. The y move, not yet started, lands on its end too.
    t.Kill(true);
    EXPECT_EQ(node.LocalPosition(), (Vec3{1, 1, 0}));
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{
                         {"a", 26}, {"b", 26}, {"c", 26}, {"done", 26}}));
    Run(20);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(SequenceTest, DestroyedTargetsKillTheWholeSequenceSilently) {
    struct Owner : engine::Component {
        int calls = 0;
    };
    // The sequence's own target.
    SceneObject& modal = e.CreateObject("modal");
    Owner& owner = modal.AddComponent<Owner>();
    // The callback holds a bare reference to the component; SetTarget is what lets the sequence
    // end with it.
    tweens.NewSequence()
        .AppendInterval(0.2f)
        .AppendCallback([&owner] { ++owner.calls; })
        .SetTarget(owner);
    // A tween inside: once it is reached on a dead target, nothing after it runs.
    SceneObject& customer = e.CreateObject("customer");
    tweens.NewSequence()
        .AppendInterval(0.1f)
        .Append(tweens.MoveX(customer.GetNode(), 100, 0.5f))
        .AppendCallback(Mark("after"))
        .OnComplete(Mark("complete"));
    // Frame 3 comes before both callbacks and before the inner move, which would begin at 0.1 s,
    // frame 6.
    Run(3);
    e.Destroy(modal);
    e.Destroy(customer);
    Run(60);
    EXPECT_TRUE(fired.empty());
    EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(SequenceTest, NestedSequencesKeepTheirOffsets) {
    Sequence inner = tweens.NewSequence();
    inner.AppendCallback(Mark("inner start"))
        .Append(tweens.LocalMoveX(node, 1, 0.1f))
        .AppendCallback(Mark("inner end"));
    // The inner offsets shift by 0.2 s: start 12, end 12 + 6 = 18. Both ends fall in one frame,
    // the inner one first.
    tweens.NewSequence().AppendInterval(0.2f).Append(inner).AppendCallback(Mark("outer end"));
    Run(40);
    EXPECT_EQ(fired, (std::vector<std::pair<std::string, int>>{
                         {"inner start", 12}, {"inner end", 18}, {"outer end", 18}}));
}

TEST_F(SequenceTest, ASequenceIsBuiltBeforeItPlaysAndHoldsItsTweens) {
    Tween t = tweens.LocalMoveX(node, 1, 0.1f);
    Sequence s = tweens.NewSequence();
    s.Append(t);
    s.Append(t);  // already inside: refused
    EXPECT_FLOAT_EQ(s.Duration(), 0.1f);
    EXPECT_EQ(tweens.ActiveCount(), 1);  // the tween is driven by the sequence
    t.Kill();                            // a tween inside a sequence goes with its sequence
    EXPECT_TRUE(t.IsActive());
    Run(1);
    EXPECT_TRUE(t.IsPlaying());
    s.AppendInterval(1.0f);  // playing already: refused
    EXPECT_FLOAT_EQ(s.Duration(), 0.1f);
    s.Pause();
    EXPECT_FALSE(t.IsPlaying());
    s.Play();
    // With the frame run above this makes 6, the full 0.1 s; an accepted extra interval would keep
    // the sequence active.
    Run(5);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(node.LocalPosition().x, 1.0f);
}

TEST_F(SequenceTest, AnEndlessTweenInsideASequencePlaysOnce) {
    Sequence s = tweens.NewSequence();
    // The endless loop count is cut to a single pass; otherwise the callback after it would have
    // no time to fire at.
    s.Append(tweens.LocalMoveX(node, 1, 0.1f).SetLoops(-1)).AppendCallback(Mark("x"));
    Run(10);
    EXPECT_EQ(FrameOf("x"), 6);
}

TEST_F(SequenceTest, ASequenceMadeInACallbackStartsInTheNextFrame) {
    // The outer callback fires in frame 6. The new sequence has no wait of its own, yet its
    // callback comes in frame 7, not in the frame that made it.
    tweens.NewSequence().AppendInterval(0.1f).AppendCallback(
        [&] { tweens.NewSequence().AppendCallback(Mark("second")); });
    Run(10);
    EXPECT_EQ(FrameOf("second"), 7);
}

}  // namespace
