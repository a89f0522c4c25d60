/*
 * Runs a word-building demonstration as several routines that write to one label. RunDemo fades
 * the backdrop in, starts RunDemoInternal and polls DemoRunning until ContinueButtonPressed clears
 * it, then fades out and removes the word box. RunDemoInternal lets MoveLetters narrow the gaps
 * while PlayLetterSounds sounds the parts, and LetterSoundsPlayed tells MoveLetters when to close
 * up. A replay starts the presentation again with a new word box.
 */
#include "ingame/demonstration/TrialDemoShower.h"

#include "core/sound/BaseSoundEngine.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/TrialSpeech.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"

namespace WendraGame {

WENDRA_COMPONENT(TrialDemoShower);

namespace {

std::string Highlighted(const std::string& text) {
    return "<#FF8000>" + text + "</color>";
}

/// The first sound of each part; empty unless every part has one that can be timed.
std::vector<AudioClipPtr> TimedClips(const TrialItems& parts) {
    std::vector<AudioClipPtr> clips;
    for (const TrialItemPtr& part : parts) {
        const AudioClipPtr clip = part->HasItemSound() ? BaseSoundEngine::LoadClip(part->itemSounds.front()) : nullptr;
        // One part without a usable clip rejects them all, so PlayLetterSounds never mixes timed
        // and queued parts in one round.
        if (!clip || clip->Length() <= 0) return {};
        clips.push_back(clip);
    }
    return clips;
}

}

void TrialDemoShower::Describe(Description<TrialDemoShower>& d) {
    d.Field("backGround", &TrialDemoShower::backGround);
    d.Field("trialDemoItem", &TrialDemoShower::trialDemoItem);
    d.Field("canvas", &TrialDemoShower::canvas);
    d.Field("continueButton", &TrialDemoShower::continueButton);
    d.Field("replayButton", &TrialDemoShower::replayButton);
    d.Field("DemoEndSoundEffect", &TrialDemoShower::DemoEndSoundEffect);
    d.Operation("ContinueButtonPressed", &TrialDemoShower::ContinueButtonPressed);
    d.Operation("ReplayButtonPressed", &TrialDemoShower::ReplayButtonPressed);
}

Routine TrialDemoShower::RunDemo(TrialPtr demo) {
    // Counted at the start, so a demonstration that is cut short counts too.
    PlayerHandler::CurrentPlayer()->progress()->ChangeCounter(ProgressID::SeenDemosCount, 1);
    trialDemo = std::move(demo);
    soundEngine = CurrentSpeechEngine();
    continueButton->SetActive(true);
    replayButton->SetActive(false);
    // A fade of no length makes the backdrop transparent at once, so the next one rises from
    // nothing.
    backGround->CrossFadeAlpha(0, 0);
    backGround->CrossFadeAlpha(0.8f, 0.5f);
    canvas->SetEnabled(true);
    DemoRunning = true;

    co_await Seconds(0.5);
    // Continue may already have been pressed during the wait, and then no presentation starts.
    if (DemoRunning) RunningDemo = StartRoutine(RunDemoInternal());
    while (DemoRunning)
        co_await Seconds(0.2);

    if (DemoEndSoundEffect) DemoEndSoundEffect->Play();
    // There is no label yet if Continue came before the first presentation.
    if (text) text->CrossFadeAlpha(0, 0.25f);
    backGround->CrossFadeAlpha(0, 0.25f);
    // Longer than the quarter-second fades, so the canvas and the word box go only once they are
    // invisible.
    co_await Seconds(0.5);
    canvas->SetEnabled(false);
    Destroy(target);
    co_await Seconds(0.75);
}

void TrialDemoShower::ContinueButtonPressed() {
    continueButton->SetActive(false);
    replayButton->SetActive(false);
    // Cleared before the sounds stop, so a routine that wakes because its sound was cut plays no
    // further part.
    DemoRunning = false;
    soundEngine->StopAllSounds();
}

void TrialDemoShower::ReplayButtonPressed() {
    RunningDemo.Stop();
    RunningDemo = StartRoutine(RunDemoInternal());
}

Routine TrialDemoShower::RunDemoInternal() {
    // The routines keep this local label for good, while the member moves on to the next
    // presentation's, so that RunDemo fades the current one.
    const Ref<Label> label = text = Create();
    const TrialItems parts = trialDemo->GetDistractors();
    const auto gaps = static_cast<float>(parts.size()) - 1;
    // A fifth of the canvas height is shared among the gaps: 3 parts on a height of 1000 get 200 /
    // 2 = 100 each. With one part or none the gap is 0 and MoveLetters ends at once.
    spacingOriginal = gaps >= 1 ? 0.2f * canvas->rectTransform->Height() / gaps : 0;
    LetterSoundsPlayed = 0;
    Highlight(label, parts, -1);

    // Not awaited here, so the parts drift while they are sounded for the first time.
    const RoutineHandle sliding = StartRoutine(MoveLetters(label, parts));
    co_await Seconds(0.4);
    co_await PlayLetterSounds(label, parts, 0.5f);
    // A count of 1 is the signal for MoveLetters to close the gaps. Waiting for it next means that
    // the second round sounds the parts when they already stand together.
    LetterSoundsPlayed++;
    co_await sliding;
    // The negative pause starts each part 0.2 seconds before the previous one ends: a clip of 0.5
    // seconds is followed after 0.3.
    co_await PlayLetterSounds(label, parts, -0.2f);
    LetterSoundsPlayed++;

    for (int time = 0; time < 2; time++) {
        co_await Seconds(1);
        if (!label) co_return;
        co_await SayWord(label, trialDemo->firstTarget());
    }
}

Ref<Label> TrialDemoShower::Create() {
    // Removed at once, so routines left from the previous presentation find their label gone and
    // end.
    DestroyNow(target);
    target = Clone(trialDemoItem, canvas->sceneObject);
    target->SetActive(true);

    const Ref<Label> label = target->GetComponentInChildren<Label>();
    const float height = label->fontSize + 40;
    // Measured while the label still has the template's text. A font size of 60 gives a height of
    // 100, and a preferred width of 300 then gives a box of 350.
    target->GetComponent<RectTransform>()->SetSize({label->PreferredWidth() + height / 2, height});
    return label;
}

std::string TrialDemoShower::SpaceText(float spacing, const TrialItems& parts) const {
    std::string spaced;
    for (int i = 0; i < std::ssize(parts); i++) {
        // A gap this small is left out, so closed parts read as one word without tags between
        // them.
        if (i > 0 && spacing > 0.01f) spaced += fmt::format("<space={}>", spacing);
        spaced += i == highlightedIndex ? Highlighted(parts[i]->PlainText()) : parts[i]->PlainText();
    }
    return spaced;
}

void TrialDemoShower::Highlight(Ref<Label> label, const TrialItems& parts, int index) {
    if (!label) return;
    highlightedIndex = index;
    // Uses the current gap rather than the starting one, so a change of colour during the slide
    // does not make the parts jump.
    label->text = SpaceText(spacingOriginal, parts);
}

Routine TrialDemoShower::PlayLetterSounds(Ref<Label> label, TrialItems parts, float timeInBetweenSounds) {
    const std::vector<AudioClipPtr> clips = TimedClips(parts);
    // With no clips the loop below runs zero times, so the parts are not sounded twice. The pause
    // between sounds applies to timed clips only.
    if (clips.empty()) co_await QueueLetterSounds(label, parts);

    for (int i = 0; i < std::ssize(clips) && label && DemoRunning; i++) {
        Highlight(label, parts, i);
        soundEngine->PlayIndependent(clips[i]);
        co_await Seconds(clips[i]->Length() + timeInBetweenSounds);
        Highlight(label, parts, -1);
    }
}

Routine TrialDemoShower::QueueLetterSounds(Ref<Label> label, TrialItems parts) {
    for (int i = 0; i < std::ssize(parts) && label && DemoRunning; i++) {
        // Shared with the callback, which may still write to it after this routine has gone.
        const auto played = std::make_shared<bool>(false);
        const auto started = [=, this] { Highlight(label, parts, i); };
        soundEngine->LoadAndQueueSounds(parts[i]->itemSounds, {.playedListener = [played] { *played = true; },
                                                               .startedListener = Bind(this, started),
                                                               .waitBetweenSounds = 1.5});
        co_await Until([played] { return *played; });
        Highlight(label, parts, -1);
    }
}

Routine TrialDemoShower::MoveLetters(Ref<Label> label, TrialItems parts) {
    float speed = 0;
    while (label && spacingOriginal > 0) {
        // The parts only drift until they have been sounded once.
        const bool closing = LetterSoundsPlayed == 1;
        // While drifting, speed creeps towards 0.7 and the gap hardly changes; when closing, it
        // heads quickly for 10 and the gap collapses.
        speed = Math::Lerp(speed, closing ? 10 : 0.7f, Time::deltaTime * (closing ? 2 : 0.047f));
        spacingOriginal = Math::Lerp(spacingOriginal, 0, Time::deltaTime * speed);
        // The interpolation alone nears 0 without reaching it. Below 10 a further 10 units a
        // second are taken off, so the loop ends within about a second.
        if (spacingOriginal < 10) spacingOriginal = std::max(0.0f, spacingOriginal - Time::deltaTime * 10);
        label->text = SpaceText(spacingOriginal, parts);
        co_await NextFrame();
    }
}

Routine TrialDemoShower::SayWord(Ref<Label> label, TrialItemPtr word) {
    label->text = Highlighted(word->PlainText());
    if (!DemoRunning) co_return;

    const auto played = std::make_shared<bool>(false);
    const auto finish = [=] {
        *played = true;
        // The sound can finish after a replay has replaced the word box.
        if (label) label->text = word->PlainText();
    };
    soundEngine->LoadAndQueueSounds(word->itemSounds, {.playedListener = finish});
    while (!*played)
        co_await Seconds(0.2);
    // Continue may have been pressed while the word was spoken, and then Replay must stay hidden.
    replayButton->SetActive(DemoRunning);
}

}
