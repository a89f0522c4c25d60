/*
 * Covers the helpers that speak to the child or show something: the spoken lines, the starling,
 * the pelican with its bubble, the demonstration of a word, the wisp and the countdown. Tests
 * create an object from its prefab or menu, run the harness for a while, click as a child would,
 * and read the visible text, the sound queue or a listener's count. The sound queue is shared, so
 * speech queued by one part is what another reacts to or stops.
 */
#include "RewardsFixture.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "ingame/demonstration/TrialDemoShower.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/instructions/PelicanHead.h"
#include "ingame/instructions/SoundInstructor.h"
#include "ingame/timing/Countdown.h"
#include "ingame/wisp/Wisp.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {
namespace {

constexpr const char* INSTRUCTION = "Kuuntele tarkasti ja valitse kirjain, jonka kuulet.";

class Instructors : public RewardsFixture {
protected:
    static AudioClipPtr Speech() { return SoundInstructor::CreateInstructionClip(InstructionSound::choosecorrect); }

    RoutineHandle StartDemo() {
        const auto demo = std::make_shared<Trial>();
        // The first three are the parts and the last is the word they make, which is also the
        // target.
        for (const char* text : {"s", "u", "u", "suu"}) {
            demo->AddItem(TrialItem::FromText(text));
            demo->items.back()->InitItemSound(false);
        }
        demo->items.back()->SetTarget(true);
        const Ref<TrialDemoShower> shower = Instantiate("TrialDemoShower")->GetComponent<TrialDemoShower>();
        return shower->StartRoutine(shower->RunDemo(demo));
    }
};

TEST_F(Instructors, EveryInterfaceLineIsFound) {
    // UNDETERMINED lies outside this range and is checked below. The loop stops at PlayerPassCode,
    // so a line added after it needs a new end here.
    for (int value = 1; value <= static_cast<int>(InstructionSound::PlayerPassCode); value++) {
        const auto line = static_cast<InstructionSound>(value);
        EXPECT_TRUE(SoundInstructor::GetInstruction(line) && SoundInstructor::CreateInstruction(line))
            << EnumName(line);
    }
    EXPECT_FALSE(SoundInstructor::GetInstruction(InstructionSound::UNDETERMINED));
    EXPECT_THROW(SoundInstructor::CreateInstructionsClips({}), ArgumentException);
}

TEST_F(Instructors, TheStarlingTalksWhileItsLinePlaysAndThePlayButtonGoesOn) {
    const auto menu = MenuManager::Instance()->SwitchMenu("LevelInstructions")->GetComponent<LevelInstructions>();
    int finished = 0;
    menu->ShowInstructions(INSTRUCTION, {Speech()});
    menu->finishedListener = [&] { finished++; };
    harness.Run(0.8);
    harness.SaveScreenshot("Starling");
    const Ref<Animator> starling = harness.Find("Starling")->GetComponent<Animator>();
    EXPECT_TRUE(starling->GetBool("SoundPlaying"));
    // Waits for the line itself to end, so that the sound queued after this can only be the
    // repeat.
    EXPECT_TRUE(harness.RunUntil([&] { return !starling->GetBool("SoundPlaying"); }, 8));

    harness.Click("RepeatButton");
    EXPECT_TRUE(SoundEngine::Instance()->HasQueuedSounds());
    // Pressed while the repeat is still queued: going on must report once and also silence the
    // line.
    harness.Click("PlayButton");
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(SoundEngine::Instance()->HasQueuedSounds());
}

TEST_F(Instructors, ATapOnThePelicanSkipsItsLineAndTheBubbleWaitsForItsButton) {
    GameSettings::uiSettings.instructorType = InstructorType::Pelican;
    Instantiate("GUI/Pelican");
    const auto bubble = Instantiate("GUI/LevelInstructionsBubble")->GetComponent<InstructionsBubble>();
    int finished = 0;
    bubble->listener = [&] { finished++; };
    bubble->SetText(INSTRUCTION);
    // Without its button the bubble cannot be closed, so the tap on the head can only affect the
    // sound.
    bubble->SetShowButton(false);
    SoundEngine::Instance()->QueueSound(Speech());
    harness.Run(0.6);

    harness.Click("Head");
    harness.Step(2);
    EXPECT_TRUE(SoundEngine::Instance()->IsQueueEmpty());
    // Skipping the line is not the same as going on; the listener waits for the bubble's button.
    EXPECT_EQ(finished, 0);
    bubble->SetShowButton(true);
    // The queue is empty, so no sound moves the beak and the amplitude is handed over directly.
    FindComponent<PelicanHead>()->HandleAmplitudeChanged(0, 30);
    harness.Run(0.2);
    harness.SaveScreenshot("Pelican");
    harness.Click(Vec2(900, 100));
    EXPECT_EQ(finished, 1);
    // The click destroys the bubble, which empties the reference.
    EXPECT_FALSE(bubble);
}

TEST_F(Instructors, ADemonstrationJoinsThePartsIntoTheWordAndCanBeSeenAgain) {
    const RoutineHandle demo = StartDemo();
    harness.Run(1);
    harness.SaveScreenshot("Demonstration");
    // After a second the first part is coloured and the parts still stand apart; the spaces close
    // until the plain word is left.
    EXPECT_TRUE(TextOf("Word").starts_with("<#FF8000>s</color><space=7"));
    ASSERT_TRUE(harness.RunUntil([] { return Shows("RepeatButton"); }));
    EXPECT_EQ(TextOf("Word"), "suu");

    harness.Click("RepeatButton");
    // The repeat starts over, with the parts apart and no colour yet.
    EXPECT_TRUE(TextOf("Word").starts_with("s<space="));
    harness.Click("ContinueButton");
    EXPECT_TRUE(harness.RunUntil([&] { return !demo.IsRunning(); }, 1.6));
    // Seen twice but counted once, as the count belongs to the demonstration and not to its
    // showings.
    EXPECT_EQ(progress().GetSetting(ProgressID::SeenDemosCount, 0), 1);
}

TEST_F(Instructors, ADemonstrationCanBeLeftBeforeItBegins) {
    const RoutineHandle demo = StartDemo();
    // A single frame, so the click comes before the first part is shown.
    harness.Step();
    harness.Click("ContinueButton");
    EXPECT_TRUE(harness.RunUntil([&] { return !demo.IsRunning(); }, 2));
}

TEST_F(Instructors, TheWispHasItsStarsAndLeavesNothingBehind) {
    const Ref<Wisp> wisp = Instantiate("Wisp/Wisp")->GetComponent<Wisp>();
    const Ref<Countdown> countdown = Instantiate("GUI/Countdown", harness.Find("Canvas"))->GetComponent<Countdown>();
    // More stars than the wisp has are cut down to its five.
    wisp->SetActiveStars(9);
    EXPECT_EQ(wisp->ActiveStars(), 5);
    wisp->TargetPosOverride = {-0.9f, 0.3f, 0};
    countdown->Activate(true);
    harness.Run(0.6);
    EXPECT_EQ(TextOf("Number"), "2");
    harness.SaveScreenshot("WispAndCountdown");

    // The second call must change nothing, since a wisp may be told to go while it is already
    // going.
    wisp->Expire();
    wisp->Expire();
    harness.Run(3.2);
    // The reference is empty once the wisp is destroyed, and neither its burst nor the finished
    // countdown may stay on the screen.
    EXPECT_FALSE(wisp || Shows("WispBurst") || Shows("Countdown"));
}

}
}
