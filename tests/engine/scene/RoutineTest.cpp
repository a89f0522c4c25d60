/*
 * Checks how many frames routines wait, what ends them, and how tweens move a transform on the
 * same simulated frames. FramesOf starts a routine on the fixture's probe, steps the harness until
 * the handle no longer runs and returns the change in the frame counter, so waits are compared as
 * frame counts. The other tests step the harness by seconds or frames and then look at the probe,
 * its transform or a counter.
 */
#include "Probe.h"
#include "engine/base/Exceptions.h"
#include "engine/routine/Time.h"
#include "engine/tween/Tween.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

struct Routines : testing::Test {
    Routines() { probe->SetEnabled(false); }

    /// How many frames pass before the routine ends.
    int FramesOf(std::function<Routine()> body) {
        // The body already runs inside StartRoutine up to its first unmet wait, so one that never
        // has to wait is over before the count begins and gives 0.
        const RoutineHandle routine = probe->StartRoutine(std::move(body));
        const int64_t first = Time::frameCount;
        EXPECT_TRUE(harness.RunUntil([&] { return !routine.IsRunning(); }));
        return static_cast<int>(Time::frameCount - first);
    }

    // Declared before the probe, since members are built in this order and NewProbe needs the
    // harness standing.
    Harness harness;
    Ref<Probe> probe = NewProbe("A");
};

using Tweens = Routines;

// Taken by value, so the coroutine keeps its own copy once the caller's temporary is gone.
Routine Pause(Wait wait) {
    co_await wait;
}

TEST_F(Routines, EachWaitCostsItsFrames) {
    // A frame lasts a sixtieth of a second here: 0.5 seconds make 30 frames, 0.25 make 15.
    EXPECT_EQ(FramesOf([] { return Pause(Seconds(0.5)); }), 30);
    EXPECT_EQ(FramesOf([] { return Pause(Seconds(0)); }), 1);
    EXPECT_EQ(FramesOf([] { return Pause(Until([] { return true; })); }), 0);
    EXPECT_EQ(FramesOf([&]() -> Routine { co_await probe->StartRoutine(Pause(Seconds(0.5))); }), 30);
    // The inner routine is over before it is awaited, yet awaiting its handle costs a frame,
    // unlike the bare wait two lines up.
    EXPECT_EQ(FramesOf([&]() -> Routine { co_await probe->StartRoutine(Pause(Until([] { return true; }))); }), 1);
    EXPECT_EQ(FramesOf([&]() -> Routine { co_await TweenScale(probe->transform, Vec3(2), 0.25f); }), 15);
    // Set after the waits in game time, which now stands still; RealSeconds still ends, after 60
    // frames.
    Time::timeScale = 0;
    EXPECT_EQ(FramesOf([] { return Pause(NextFrame()); }), 1);
    EXPECT_EQ(FramesOf([] { return Pause(RealSeconds(1)); }), 60);
}

TEST_F(Routines, OneThatRemovesItsOwnObjectFinishesTheSlice) {
    const std::function<void(Ref<SceneObject>)> removals[] = {
        [](Ref<SceneObject> object) { object->SetActive(false); },
        [](Ref<SceneObject> object) { DestroyNow(object); },
    };
    for (const auto& remove : removals) {
        const auto owner = NewProbe("Owner");
        std::string steps;
        owner->StartRoutine([&]() -> Routine {
            remove(owner->sceneObject);
            steps += "slice";
            co_await NextFrame();
            steps += " and more";
        });
        // Two frames give the routine its chance to resume after NextFrame, which it must not
        // take.
        harness.Step(2);
        EXPECT_EQ(steps, "slice");
    }
}

TEST_F(Routines, StoppingOneLeavesThoseItStartedAndDelayedCalls) {
    RoutineHandle inner;
    const RoutineHandle outer = probe->StartRoutine([&]() -> Routine {
        inner = probe->StartRoutine(Pause(Seconds(5)));
        co_await inner;
    });
    outer.Stop();
    EXPECT_TRUE(inner.IsRunning());

    probe->CallAfter(1, [&] { probe->number = 1; });
    // Deactivating the object ends its routines, though disabling the probe did not keep them from
    // running; the delayed call still comes.
    probe->sceneObject->SetActive(false);
    EXPECT_FALSE(inner.IsRunning());
    harness.Run(1);
    EXPECT_EQ(probe->number, 1);
}

TEST_F(Routines, AnExceptionTravelsUpThroughInlineRoutinesAndIsLogged) {
    harness.ExpectError("planted");
    const auto failing = []() -> Routine {
        co_await NextFrame();
        throw Exception("planted");
    };
    FramesOf([&]() -> Routine {
        // Awaited directly, not through StartRoutine, so the exception surfaces here and ends the
        // outer routine too, which lets FramesOf return.
        co_await failing();
        ADD_FAILURE() << "the caller went on";
    });
}

TEST_F(Tweens, RunAfterTheirDelayAndCompleteOnce) {
    int completions = 0;
    probe->transform->SetLocalPosition({1, 0, 0});
    const Tween tween =
        TweenLocalPosition(probe->transform, {4, 0, 0}, 1).Relative().Delay(1).OnComplete([&] { ++completions; });
    // Less the delay of 1, half the tween has run: 1 + 4 * 0.5 = 3. Being relative, it ends at 1 +
    // 4 = 5.
    harness.Run(1.5);
    EXPECT_NEAR(probe->transform->Position().x, 3, 0.01);
    harness.Run(1);
    tween.Complete();
    EXPECT_EQ(probe->transform->Position().x, 5);
    EXPECT_EQ(completions, 1);

    TweenScale(probe->transform, Vec3(0), 1).From().Ease(Ease::BackOut).OnComplete([&] { ++completions; });
    // From puts the given value in place at once, before a frame has run.
    EXPECT_EQ(probe->transform->LocalScale().x, 0);
    StopTweens(probe->sceneObject);
    harness.Run(2);
    EXPECT_EQ(completions, 1);
}

TEST_F(Tweens, TurnTheLongWayAndDieWithTheirTarget) {
    probe->transform->SetLocalEulerAngles({0, 0, 350});
    const Tween tween = TweenLocalRotation(probe->transform, {0, 0, 10}, 1);
    harness.Run(0.5);
    // The angles are blended as plain numbers: 350 + (10 - 350) * 0.5 = 180, where the short way
    // would pass through 0.
    EXPECT_NEAR(probe->transform->LocalEulerAngles().z, 180, 0.1);
    DestroyNow(probe->sceneObject);
    EXPECT_FALSE(tween.IsRunning());
    harness.Step();
}

TEST(Eases, AllLeaveZeroAndReachOneWithoutAJump) {
    for (const Ease ease : EnumValues<Ease>()) {
        EXPECT_NEAR(Eased(ease, 1e-4f), 0, 0.02) << EnumName(ease);
        EXPECT_NEAR(Eased(ease, 1 - 1e-4f), 1, 0.02) << EnumName(ease);
    }
}

}
}
