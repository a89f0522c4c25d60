/*
 * Checks animation from clip files to moving scene objects: state machines, single clips,
 * timelines, and head and hand goals. Each scene test loads the same figure with different
 * component text, advances time through the harness, and reads back transforms and the notes that
 * clip events left on the Puppet. The last two tests need no scene and build controllers straight
 * from data. Expected positions rest on the figure's layout, in which the body sits at z = 7 and
 * the right hand at (3, 1, 7).
 */
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "support/Harness.h"

namespace WendraGame {
namespace {

using testing::ElementsAre;

// Stands in for a game component that animation can reach by name. Tracks drive its described
// fields, clip events call its described operations, and it hands its goals to the animator
// whenever the IK callback comes. The goals stay in force until a test replaces them.
struct Puppet : Component, AnimatorListener {
    static void Describe(Description<Puppet>& d) {
        d.Field("tint", &Puppet::tint);
        d.Field("lit", &Puppet::lit);
        d.Operation("Note", &Puppet::Note);
        d.Operation("Vanish", &Puppet::Vanish);
    }

    void Note(const std::string& text) { notes.push_back(text); }
    // Destroys its own object immediately, in the middle of the event that called it, so the
    // player has to cope with losing its owner while it is firing events.
    void Vanish() { DestroyNow(sceneObject); }
    void OnAnimatorIK(int) override { GetComponent<Animator>()->ik = goals; }

    Color tint;
    bool lit = false;
    std::vector<std::string> notes;
    IKGoals goals;
};
WENDRA_COMPONENT(Puppet);

struct EntryCounter : StateBehaviour {
    static void Describe(Description<EntryCounter>& d) { d.Field("step", &EntryCounter::step); }

    // Adds to the total only for the Wave state on layer 1, matched by its full path. Entries to
    // other states are ignored.
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int layer) override {
        if (state.IsName("Arms.Wave") && layer == 1) total += step;
    }

    int step = 1;
    // Static because the test has no handle on the behaviour instance. It is not reset between
    // tests, so another test entering the same state in one process would upset the expected 2.
    static inline int total = 0;
};
WENDRA_COMPONENT(EntryCounter);

class AnimationTest : public testing::Test {
protected:
    /// `components` are lines of the figure's entry in the scene.
    void Load(const std::string& components) {
        // The literal ends with two spaces, which place the first component line at the level of
        // the figure's other keys. Further lines in the argument must bring their own indentation.
        harness.StartSceneText(R"(
- name: Figure
  Puppet: {}
  children:
    - name: Body
      position: [0, 0, 7]
      children:
        - {name: Head, position: [0, 2, 0]}
        - name: Arm
          position: [1, 1, 0]
          children: [{name: Forearm, position: [1, 0, 0], children: [{name: RightHand, position: [1, 0, 0]}]}]
  )" + components);
        figure = harness.Find("Figure");
        body = harness.Find("Body")->transform;
        puppet = figure->GetComponent<Puppet>();
        animator = figure->GetComponent<Animator>();
        player = figure->GetComponent<AnimationPlayer>();
    }

    Harness harness;
    Ref<SceneObject> figure;
    Ref<Transform> body;
    Ref<Puppet> puppet;
    Ref<Animator> animator;
    Ref<AnimationPlayer> player;
};

TEST_F(AnimationTest, ATriggerPlaysAStateWithItsEventsAndReturns) {
    Load("Animator: {controller: motion/Figure}");
    constexpr AnimationId JUMP("Jump");
    animator->SetTrigger(JUMP);
    EXPECT_TRUE(animator->GetBool("Jump"));
    harness.Step(3);
    EXPECT_FALSE(animator->GetBool("Jump"));
    // The trigger has been used up by now and the change is under way, yet the state being left
    // still counts as the current one.
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_TRUE(animator->CurrentState().IsName("Idle"));

    harness.Run(0.6);
    EXPECT_EQ(animator->CurrentState().fullPathHash, AnimationId("Base Layer.Jump"));
    EXPECT_NEAR(animator->CurrentState().normalizedTime, 0.63f, 0.02f);
    // The jump moves x alone; z keeps the 7 that the scene gave it.
    EXPECT_EQ(body->LocalPosition(), Vec3(2, 0, 7));
    EXPECT_THAT(puppet->notes, ElementsAre("off", "top"));

    harness.Run(1);
    EXPECT_EQ(animator->CurrentState().name, "Idle");
    EXPECT_EQ(body->LocalPosition(), Vec3(0, 0, 7));
    EXPECT_THAT(puppet->notes, ElementsAre("off", "top", "landed"));
}

TEST_F(AnimationTest, AnIncludedFileAddsAWeightedLayerOverABlend) {
    Load("Animator: {controller: motion/Figure}");
    animator->SetFloat("Speed", 1);
    harness.Step();
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.5f);

    animator->SetBool("Big Wave", true);
    harness.Run(0.5);
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 2.5f);
    EXPECT_EQ(EntryCounter::total, 2);
    // Before this the arm layer lifts the body by 2, from 0.5 to 2.5. At weight 1 the lift is 4,
    // so until now the layer counted by half.
    animator->SetLayerWeight(1, 1);
    harness.Step();
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 4.5f);
    animator->SetBool("Big Wave", false);
    harness.Run(0.5);
    EXPECT_FLOAT_EQ(body->LocalPosition().y, 0.5f);
}

TEST_F(AnimationTest, WrongNamesAndKindsAreHarmless) {
    Load("Animator: {controller: motion/Figure}");
    animator->SetTrigger("Nothing");
    animator->SetTrigger("Nothing");
    // The second use of the same unknown name adds no further log line.
    EXPECT_EQ(harness.CountLogged("no parameter 'Nothing'"), 1);
    animator->Play("Nowhere");
    animator->SetLayerWeight(9, 1);
    // A trigger can also be set as a bool, and it starts the jump in the same way.
    animator->SetBool("Jump", true);
    harness.Run(0.3);
    EXPECT_EQ(animator->CurrentState().name, "Jump");
}

TEST_F(AnimationTest, DisablingHoldsTheMachineAndDeactivatingRestartsIt) {
    Load("Animator: {controller: motion/Figure, fireEvents: false}");
    animator->SetEnabled(false);
    animator->Play("Jump", 0, 0.25f);
    harness.Run(1);
    // A disabled animator ignores the second of scene time but still obeys a direct call: 0.25 +
    // 0.5 = 0.75. With events switched off, the stretch played leaves no notes.
    animator->Advance(0.5f);
    EXPECT_FLOAT_EQ(animator->CurrentState().normalizedTime, 0.75f);
    EXPECT_EQ(body->LocalPosition().x, 2);
    EXPECT_TRUE(puppet->notes.empty());

    animator->SetEnabled(true);
    figure->SetActive(false);
    figure->SetActive(true);
    harness.Step();
    EXPECT_EQ(animator->CurrentState().name, "Idle");
    EXPECT_EQ(body->LocalPosition().x, 0);
}

TEST_F(AnimationTest, TracksDriveTransformsFieldsAndFlags) {
    Load(R"(AnimationPlayer:
    clips:
      All:
        length: 2
        Body position linear: {0: [0, 0], 2: [4, 8]}
        Body/Arm rotation linear: [0, 540]
        Head scale: [1, 3, 3.1, 1]
        Forearm active: {0: true, 1: false}
        Puppet.tint: {0: black, 2: white}
        Puppet.lit: [false, true]
        Head shape.Smile: [0, 100]
        Missing? position: 1
)");
    // Added before the first Sample, so the shape track can find it. Smile is the second shape,
    // which is why its weight is read at index 1.
    const Ref<MeshRenderer> face = harness.Find("Head")->AddComponent<MeshRenderer>();
    face->mesh = std::make_shared<Mesh>();
    face->mesh->blendShapes = {{"Frown"}, {"Smile"}};
    // Time 1 is the middle of the clip. Lists without times are spread evenly over the length, so
    // the four head scales fall at 0, 0.67, 1.33 and 2, and the sample lies between 3 and 3.1
    // without overshooting.
    player->Sample("All", 1);
    EXPECT_EQ(body->LocalPosition(), Vec3(2, 4, 7));
    // Angles are blended as plain numbers, so half of 540 is 270. Taking the shortest turn instead
    // would give 90.
    EXPECT_NEAR(harness.Find("Arm")->transform->LocalEulerAngles().z, 270, 0.01f);
    EXPECT_THAT(harness.Find("Head")->transform->LocalScale().y, testing::AllOf(testing::Gt(3), testing::Le(3.1f)));
    EXPECT_FALSE(figure->FindDescendant("Forearm")->ActiveSelf());
    EXPECT_EQ(puppet->tint, (Color{0.5f, 0.5f, 0.5f, 1}));
    // Flags do not blend: the value holds until the next key, which for this one is at 2.
    EXPECT_FALSE(puppet->lit);
    EXPECT_FLOAT_EQ(face->BlendShapeWeight(1), 50);
    // The question mark in the track name makes its target optional, so its absence is not logged.
    EXPECT_EQ(harness.CountLogged("finds no"), 0);

    player->Play();
    harness.Run(2.1);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_TRUE(puppet->lit);
    EXPECT_EQ(body->LocalPosition(), Vec3(4, 8, 7));
}

TEST_F(AnimationTest, ThePlayerCrossFadesQueuesAndFinishesALoop) {
    Load(R"(AnimationPlayer:
    clips:
      Low: {wrap: loop, length: 1, Body position.y: 0, events: {0: Note(low)}}
      High: {length: 1, Body position.y: 2, events: {1: Note(high)}}
      Last: {events: {0.1: Vanish, 0.1: Note(late)}}
)");
    player->Play("Low");
    harness.Run(1.5);
    player->CrossFade("High", 0.2f);
    player->PlayQueued("Low");
    harness.Run(0.1);
    // Halfway through the 0.2 second fade, heights 0 and 2 mix to 1.
    EXPECT_NEAR(body->LocalPosition().y, 1, 0.01f);
    harness.Run(2.4);
    // Low notes at 0 and 1, then fades out before its next pass. High notes at its end, and the
    // queued Low follows with two passes begun.
    EXPECT_THAT(puppet->notes, ElementsAre("low", "low", "high", "low", "low"));

    // Low is now 0.5 into a pass. Switching to Once lets that pass finish: at 0.8 it still plays,
    // at 1.1 it has ended.
    player->SetWrapMode(WrapMode::Once);
    harness.Run(0.3);
    EXPECT_TRUE(player->IsPlaying("Low"));
    harness.Run(0.3);
    EXPECT_FALSE(player->IsPlaying());

    player->Play("Last");
    harness.Run(0.2);
    // Both events of this clip share the time 0.1. The first destroys the figure, and the
    // reference then tests as false.
    EXPECT_FALSE(figure);
}

TEST_F(AnimationTest, TheHeadLooksAndTheHandReachesWithoutDrifting) {
    Load("Animator: {}");
    const Ref<Transform> head = harness.Find("Head")->transform;
    const Ref<Transform> hand = harness.Find("RightHand")->transform;
    puppet->goals.lookAt = {.position = {10, 2, 17}, .weight = 1, .headWeight = 0.5f};
    puppet->goals.rightHand = {.position = {1.5f, 2, 8}, .positionWeight = 1};
    harness.Run(1);
    // From the head at (0, 2, 7) the target lies 10 to the side and 10 ahead, a turn of 45
    // degrees, which the head weight halves. A full second of frames shows that the turn does not
    // add up.
    EXPECT_NEAR(head->EulerAngles().y, 22.5f, 0.1f);
    // The target is 1.5 from the shoulder at (1, 1, 7), and the two arm pieces reach 2, so the
    // hand can touch it.
    EXPECT_LT(glm::distance(hand->Position(), Vec3(1.5f, 2, 8)), 0.001f);

    puppet->goals.lookAt = {.position = {1, 2, -10}, .weight = 1};
    harness.Step();
    // The target is now almost straight behind, about 177 degrees round, but the head stops at 90.
    EXPECT_NEAR(head->EulerAngles().y, 90, 0.1f);

    puppet->goals = {};
    harness.Step();
    EXPECT_EQ(head->LocalRotation(), Math::NO_ROTATION);
    EXPECT_LT(glm::distance(hand->Position(), Vec3(3, 1, 7)), 0.001f);
}

TEST_F(AnimationTest, ATimelineDrivesWhateverItsOutputsAreBoundTo) {
    Load(R"(Animator: {controller: motion/Figure}
  TimelinePlayer:
    timeline:
      clips:
        Rise: {length: 1, Body position.y: 3, events: {0.5: Note(risen)}}
      animate:
        Actor: {0: Rise}
        Prop: {0.5: {position.x linear: {0: 0, 1: 6}}}
      activate:
        Prop: {0.5: 1.2}
)");
    const Ref<TimelinePlayer> timeline = figure->GetComponent<TimelinePlayer>();
    const Ref<SceneObject> prop = SceneObject::Create("Spoon");
    timeline->SetBinding("Actor", figure);
    timeline->SetBinding("Prop", prop);
    timeline->Play();
    // The prop's clip starts at 0.5 and lasts 1, so it sets the end at 1.5.
    EXPECT_FLOAT_EQ(timeline->Duration(), 1.5f);

    harness.Run(0.25);
    EXPECT_FALSE(prop->ActiveSelf());
    EXPECT_EQ(body->LocalPosition().y, 3);
    harness.Run(0.75);
    EXPECT_TRUE(prop->ActiveSelf());
    // At time 1 the prop is 0.5 into its move from 0 to 6.
    EXPECT_NEAR(prop->transform->Position().x, 3, 0.01f);
    harness.Run(1);
    EXPECT_FALSE(timeline->IsPlaying());
    EXPECT_EQ(prop->transform->Position().x, 6);
    // Once the timeline ends, the animator has the body back, while the prop, which nothing else
    // drives, stays where its clip left it.
    EXPECT_EQ(body->LocalPosition().y, 0);
    EXPECT_THAT(puppet->notes, ElementsAre("risen"));

    timeline->Play(timeline->timeline, WrapMode::Hold);
    harness.Run(5);
    // Hold keeps the timeline playing with its time resting at the end.
    EXPECT_TRUE(timeline->IsPlaying());
    EXPECT_FLOAT_EQ(timeline->PlaybackTime(), 1.5f);
}

TEST_F(AnimationTest, APatternIncludesTheFileOfItsNameInEachFolderButNotDeeper) {
    const AnimatorController controller = AnimatorController::FromData(
        DataNode::Parse("{states: {Idle: {}}, include: motion/games/*/Moves}", "figure"), {});
    EXPECT_GE(controller.FindParameter("Hop"), 0);
    EXPECT_GE(controller.layers[0].FindState("Hopping"), 0);
    // The star stands for exactly one folder level. A lookup that finds nothing returns a negative
    // index.
    EXPECT_LT(controller.layers[0].FindState("Deep"), 0);
}

TEST_F(AnimationTest, FaultyFilesFailWithTheirReason) {
    // Each pair is a faulty text and a part of the message it must cause. All are rejected on
    // reading, without a scene. The last two show that a clip name clashing with an included one
    // is an error, not an override.
    const std::pair<const char*, const char*> cases[] = {
        {"clips: {A: {Puppet.colour: 1}}", "nothing that a clip can drive"},
        {"clips: {A: {position: [0, 1]}}", "needs a 'length'"},
        {"clips: {A: {position.w: 1}}", "no such channel"},
        {"states: {A: {when: Go}}", "no parameter 'Go'"},
        {"states: {A: {then: B}}", "no state 'B'"},
        {"states: {A: {play: B}}", "no clip 'B'"},
        {"states: {A: {behaviours: {Puppet: {}}}}", "not a state behaviour"},
        {"{clips: {Wave: {}}, include: motion/moves/}", "already a clip 'Wave'"},
        {"{clips: {Hopping: {}}, include: motion/games/*/Moves}", "already a clip 'Hopping'"},
    };
    for (const auto& [yaml, reason] : cases) {
        EXPECT_THAT([&] { AnimatorController::FromData(DataNode::Parse(yaml, "faulty"), {}); },
                    testing::ThrowsMessage<FormatException>(testing::HasSubstr(reason)));
    }
}

}
}
