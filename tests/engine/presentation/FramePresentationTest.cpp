/*
 * Steps a harness frame by frame to check that a presentation ends after the frames asked for,
 * reports how long it was shown, and can be cancelled. Callbacks write to locals, which are read
 * once the steps are done.
 */
#include "engine/presentation/FramePresentation.h"

#include "engine/base/Exceptions.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {

TEST(FramePresentation, HidesAfterTheFramesAskedAndTellsTheTimeOnScreen) {
    Harness harness;
    // At 60 frames a second 0.035 s is 2.1 frames, giving 2; zero still gives one frame.
    EXPECT_EQ(FramePresentation::FramesFor(0.035), 2);
    EXPECT_EQ(FramePresentation::FramesFor(0.5), 30);
    EXPECT_EQ(FramePresentation::FramesFor(0), 1);

    int hiddenAfter = 0;
    std::optional<FramePresentation::Shown> shown;
    int frames = 0;
    const int id =
        FramePresentation::Present(3, [&] { hiddenAfter = frames; }, [&](FramePresentation::Shown s) { shown = s; });
    // The count rises after each step, so a callback run during the fourth step still reads 3.
    for (; frames < 6; ++frames)
        harness.Step();
    EXPECT_EQ(hiddenAfter, 3) << "hidden before the fourth frame's logic";
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->frames, 3);
    EXPECT_NEAR(shown->seconds, 3.0 / 60, 1e-9);
    EXPECT_FALSE(FramePresentation::IsPresenting(id));

    bool called = false;
    const int cancelled = FramePresentation::Present(1, [&] { called = true; }, [&](auto) { called = true; });
    FramePresentation::Cancel(cancelled);
    FramePresentation::Cancel(cancelled); // a stale id is harmless
    harness.Step(3);
    EXPECT_FALSE(called);
}

TEST(FramePresentation, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
    Harness harness;
    harness.ExpectError("no word");
    bool second = false;
    // Registered first and due at the same time as the next one, which would be lost if the
    // exception escaped.
    FramePresentation::Present(1, [] { throw InvalidOperationException("no word"); });
    FramePresentation::Present(1, [&] { second = true; });
    harness.Step(3);
    EXPECT_TRUE(second);
}

}
