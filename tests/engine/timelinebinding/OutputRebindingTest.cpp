/*
 * Checks how a list of rules assigns scene objects to a timeline's outputs, and that the timeline
 * then drives those objects. Both tests use a scene in which no object bears an output's name, so
 * the effects seen come from bindings made by rules or by hand. They rebind first, play after
 * that, and run the harness to see the result.
 */
#include "engine/timelinebinding/OutputRebinding.h"
#include "engine/animation/TimelinePlayer.h"
#include "support/Harness.h"

#include <gtest/gtest.h>

namespace WendraGame {
namespace {

using Kind = Timeline::OutputKind;

/// A director whose one timeline moves a stand-in "Target", switches a "Tool" on and plays a sound on "Audio".
class OutputRebinding : public testing::Test {
protected:
    OutputRebinding() {
        harness.StartSceneText(R"(
- name: Director
  TimelinePlayer:
    timeline:
      animate:
        Target: {0: {position.x linear: {0: 0, 1: 4}}}
      activate:
        Tool: {0: 1}
      sound:
        Audio: {0.5: games/bubble/plop}
- name: Ladle
- name: Speaker
  AudioSource: {}
)");
        director = harness.Find("Director")->GetComponent<TimelinePlayer>();
    }

    Harness harness;
    Ref<TimelinePlayer> director;
};

TEST_F(OutputRebinding, TheFirstRuleOfAFittingNameAndKindBindsEachOutput) {
    // Rules are tried in order, and an unset name or kind fits anything: the first rule takes
    // "Audio" by kind alone, and the third takes "Target" after the second fails on kind.
    const OutputRule rules[] = {
        {.kind = Kind::Sound, .target = harness.Find("Speaker")},
        {.name = "Target", .kind = Kind::Activation, .target = harness.Find("Speaker")},
        {.name = "Target", .target = harness.Find("Ladle")},
        {.name = "Tool", .target = nullptr},
    };
    // Binding to null counts as a binding, so "Tool" makes the third.
    EXPECT_EQ(RebindOutputs(*director, *director->timeline, rules), 3);
    EXPECT_EQ(director->GetBinding("Target"), harness.Find("Ladle"))
        << "the animation output skips the activation rule";
    EXPECT_EQ(director->GetBinding("Audio"), harness.Find("Speaker"));
    EXPECT_FALSE(director->GetBinding("Tool")) << "an output bound to none stays silent";

    director->Play();
    // Runs past the last key at 1 second, where x has reached 4.
    harness.Run(1.1);
    EXPECT_NEAR(harness.Find("Ladle")->transform->Position().x, 4, 0.01f);
}

TEST_F(OutputRebinding, OutputsThatNoRuleFitsKeepTheirBindings) {
    const Ref<SceneObject> knife = SceneObject::Create("Spare");
    // Bound by hand beforehand; the only rule names "Target", so this binding must come through
    // untouched.
    director->SetBinding("Tool", knife);
    const OutputRule rules[] = {{.name = "Target", .target = harness.Find("Ladle")}};
    RebindAndPlay(*director, director->timeline, rules);
    EXPECT_EQ(director->GetBinding("Tool"), knife);
    harness.Run(0.5);
    EXPECT_TRUE(knife->ActiveSelf());
}

}
}
