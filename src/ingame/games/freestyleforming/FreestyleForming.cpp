/*
 * Runs a game in which the player forms several words from one set of letters, each hinted at by a
 * partly masked word. GenerateTrial builds the set once and then hands out the same items again
 * after each found word, until ReallyFinishTrial clears reuseTrial. ApplySentence judges the
 * formed word and starts the removal of its letters, whose callback, NewWordFound or
 * WrongWordFormed, carries on. The flag trialAnimPlaying holds back input in between, so each path
 * that sets it needs a later step that clears it. The trial behaviour's reallyFinished decides
 * whether a trial's end only returns the letters or resets everything.
 */
#include "ingame/games/freestyleforming/FreestyleForming.h"

#include "adaptation/tasks/FreestyleFormingAdaptation.h"
#include "content/FreeStyleItemKnownChecker.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/games/freestyleforming/HintWord.h"
#include "ingame/sentence/SentenceItemFactory.h"
#include "ingame/sentence/SentencePanel.h"
#include "ingame/trial/SentenceItemBehaviour.h"
#include "shell/CanvasGroupFade.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float ITEMS_FADE_DELAY = 0.25f;
constexpr float ITEMS_FADE_SECONDS = 1;
constexpr char16_t BULLET = u'\u2022';

}

WENDRA_COMPONENT(FreestyleForming);
WENDRA_COMPONENT(FreestyleTrialBehaviour);

void FreestyleForming::Describe(Description<FreestyleForming>& d) {
    d.Base<BaseTrialGame>();
    d.Field("sentencePanel", &FreestyleForming::sentencePanel);
    d.Field("hintWordsPanel", &FreestyleForming::hintWordsPanel);
    d.Field("hintWordTemplate", &FreestyleForming::hintWordTemplate);
    d.Field("unknownColor", &FreestyleForming::unknownColor);
    d.Field("knownColor", &FreestyleForming::knownColor);
    d.Field("itemsCanvas", &FreestyleForming::itemsCanvas);
    d.Operation("ApplySentence", &FreestyleForming::ApplySentence);
}

void FreestyleForming::SetUpGame() {
    if (sentencePanel) {
        sentencePanel->rightToLeft = GetModuleParam(ModuleParams::RightToLeft, false);
        sentencePanel->freestyle = true;
        sentencePanel->HideSpeechBubbles();
    }
    freestyleMatches.clear();
    const ParamValue::Object store = levelSettings().adaptationSettings.GetAdaptationParam(
        FreestyleFormingAdaptationParams::itemKnownChecker, ParamValue::Object{});
    // The store decides which words start out revealed and takes in the found ones, so the game
    // cannot run without it.
    if (!store) throw InvalidOperationException("A free-style forming level needs a known-word store");
    itemKnownChecker = store;
    LevelTimeOutEvent().AddUnique(this, &FreestyleForming::LevelTimedOut);
}

void FreestyleForming::LevelTimedOut() {
    Log::Info("TIMEOUT!");
}

// Called by FreestyleTrialBehaviour whenever a trial becomes active, so also when the same letters
// are used again.
void FreestyleForming::SetupWordHolders() {
    sentencePanel->SetupWordHolders();
}

void FreestyleForming::UpdateGame() {
    // A letter set may last longer than the level's minute, which the framework checks only between trials.
    if (levelSettings().passSettings.strictLevelTimeOut && trialBehaviour()->trialState() == TrialState::Active &&
        !trialBehaviour()->trialAnimPlaying)
        CheckLevelTimeOut();
    if (!forwardButton || !sentencePanel) return;
    // The button shows only while a sentence is ready and no animation runs. SetActive is called
    // only on a change, not in every frame.
    const bool ready = !trialBehaviour()->trialAnimPlaying && sentencePanel->SentenceReady();
    if (forwardButton->ActiveSelf() != ready) forwardButton->SetActive(ready);
}

// Letters in square brackets stay readable and the others become bullets: "[p]at" gives p and two
// bullets. The brackets themselves are dropped, and a hint without them is masked completely.
std::string FreestyleForming::MaskedWord(const std::string& hint) {
    std::u16string shown;
    bool visible = false;
    for (const char16_t unit : Text::ToUtf16(hint)) {
        if (unit == u'[') {
            visible = true;
        } else if (unit == u']') {
            visible = false;
        } else {
            shown += visible ? unit : BULLET;
        }
    }
    return Text::FromUtf16(shown);
}

std::optional<TrialItems> FreestyleForming::GenerateTrial() {
    // After a found word the next trial is the same set, so the matches, the count and the hint
    // words have to stay as they are.
    if (reuseTrial) {
        Log::Info("<color=orange>Reusing earlier trial</color>");
        return activeTrial()->items;
    }
    const Ref<FreestyleTrialBehaviour> behaviour = trialBehaviour().As<FreestyleTrialBehaviour>();
    if (behaviour) behaviour->reallyFinished = false;
    // Locks the input until TrialShown, which the panel calls back once the thought bubbles are
    // shown.
    trialBehaviour()->trialAnimPlaying = true;
    reuseTrial = true;
    SentenceItemFactory& factory = *trialItemFactory().As<SentenceItemFactory>();
    factory.SetItemsHoldersEnabled(false);

    const TrialItems items = activeTrial()->items;
    freestyleMatches.clear();
    knownAnswers = 0;
    // The items that are not MODEL become objects to form words with; the MODEL items are the
    // words to find and become hints only.
    for (const TrialItemPtr& item : items)
        if (item->itemType != ItemType::MODEL) factory.CreateItem(item);
    for (const TrialItemPtr& item : items)
        if (item->itemType == ItemType::MODEL) AddHintWord(*item);

    sentencePanel->ShowThoughtBubbles([this] { TrialShown(); });
    Log::Info("<color=orange>Generated new trial - {}/{}</color>", knownAnswers, freestyleMatches.size());
    return items;
}

// The cleaned word is the key under which ApplySentence looks up an answer, so both must be
// spelled alike. A word the store already knows for this trial is revealed and counted at once.
void FreestyleForming::AddHintWord(const TrialItem& item) {
    const Ref<HintWord> hint = GetHintWord();
    const std::string word = FreestyleFormingAdaptation::CleanWord(item.PlainText());
    if (itemKnownChecker->IsKnown(activeTrial()->trialName, word)) SetWordKnown(*hint, word);
    hint->sceneObject->SetParent(hintWordsPanel, Keep::LocalPose);
    // SetWordKnown has already written out a known word, which the mask must not replace.
    if (!hint->isKnown) hint->Show(MaskedWord(item.RichText()));
    freestyleMatches[word] = hint;
}

void FreestyleForming::TrialShown() {
    PlayTrialInstruction(0, {}, false);
    trialItemFactory().As<SentenceItemFactory>()->SetItemsHoldersEnabled(true);
    hintWordsPanel->SetActive(true);
    trialBehaviour()->trialAnimPlaying = false;
}

Ref<HintWord> FreestyleForming::GetHintWord() {
    for (const Ref<SceneObject>& child : hintWordsPanel->Children()) {
        // Tests the child's own flag, as the panel is still switched off while a new set is built.
        // A test of the whole hierarchy would take hints just handed out for free ones.
        if (child->ActiveSelf()) continue;
        const Ref<HintWord> hint = child->GetComponent<HintWord>();
        if (!hint) continue;
        // A used hint may still carry its old word, the known colour and the known mark, so all
        // three are reset.
        hint->Show("");
        if (hint->image) hint->image->color = unknownColor;
        hint->isKnown = false;
        child->SetActive(true);
        return hint;
    }
    if (!hintWordTemplate) throw InvalidOperationException("The free-style game has no template for its hint words");
    // The clone becomes a child of the panel, and so can be used again once ReallyFinishTrial has
    // switched it off.
    const Ref<SceneObject> made = Clone(hintWordTemplate->sceneObject, hintWordsPanel);
    made->SetActive(true);
    return made->GetComponent<HintWord>();
}

// Adds to the count on each call, so it may run only once for a hint. ApplySentence ensures this
// by returning early for a known word.
void FreestyleForming::SetWordKnown(HintWord& hint, const std::string& word) {
    hint.isKnown = true;
    if (hint.image) hint.image->color = knownColor;
    hint.Show(word);
    ++knownAnswers;
}

void FreestyleForming::ApplySentence() {
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active || trialBehaviour()->trialAnimPlaying)
        return;
    bool allTargets = false;
    // The panel separates the pieces with bars: "a|t" becomes "at", the form of the keys in
    // freestyleMatches.
    const std::string answer = Text::Replace(sentencePanel->GetCurrentSentence(allTargets), "|", "");
    std::string loggingSentence = sentencePanel->GetCurrentLoggingSentence();
    // Drops only the bars at the end: "a|t||" is logged as "a|t".
    while (loggingSentence.ends_with('|'))
        loggingSentence.pop_back();

    const Ref<HintWord>* found = freestyleMatches.TryGet(answer);
    // A word found before only blinks and clicks. It counts neither as right nor as wrong, and its
    // letters stay in place.
    if (found && *found && (*found)->isKnown) {
        (*found)->AnimateBlink(FOUND_TINT);
        if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
        return;
    }
    // Off while the letters fly back; WrongWordFormed switches it on again if the trial goes on.
    trialBehaviour()->SetTrialItemsClickable(false);
    const Ref<SentenceItemBehaviour> behaviour = itemBehaviour().As<SentenceItemBehaviour>();
    if (found && *found) {
        // The word is counted here, before the animation, so NewWordFound compares a count that
        // includes it.
        SetWordKnown(**found, answer);
        (*found)->AnimateBlink(FOUND_TINT);
        UpdateTrialResult(true);
        if (behaviour) behaviour->SentenceFormed(loggingSentence, true);
        CorrectClicked(forwardButton, 1, {.highlight = true, .changeExpression = true});
        trialBehaviour()->trialAnimPlaying = true;
        sentencePanel->StartRoutine(
            sentencePanel->RemoveAll(FOUND_TINT, [this, hint = *found, answer] { NewWordFound(hint, answer); }));
        return;
    }
    if (behaviour) behaviour->SentenceFormed(loggingSentence, false);
    WrongClicked(forwardButton, {.highlight = true, .changeExpression = true});
    trialBehaviour()->trialAnimPlaying = true;
    sentencePanel->StartRoutine(
        sentencePanel->RemoveAll(WRONG_TINT, [this, loggingSentence] { WrongWordFormed(loggingSentence); }));
}

void FreestyleForming::NewWordFound(Ref<HintWord> hint, std::string word) {
    trialBehaviour()->trialAnimPlaying = false;
    // Stored under the same trial name and spelling that AddHintWord asks for, so the word is
    // shown as known when the set comes back.
    itemKnownChecker->SetKnown(activeTrial() ? activeTrial()->trialName : "", word, true);
    Log::Info("<color=orange>{}/{}!</color>", knownAnswers, freestyleMatches.size());
    // With three words, one of them known from the start, the count goes from 1 to 3 in two finds
    // and the set is done. This must come before EndTrial, as the trial's end animation reads
    // reallyFinished.
    if (knownAnswers >= std::ssize(freestyleMatches)) ReallyFinishTrial();
    // The level's time may have run out meanwhile.
    if (trialBehaviour()->trialState() == TrialState::Active) trialBehaviour()->EndTrial();
}

void FreestyleForming::WrongWordFormed(std::string) {
    trialBehaviour()->trialAnimPlaying = false;
    // A wrong word does not end the trial. If the level has not timed out and the trial is still
    // active, the player goes on with the same letters.
    if (CheckLevelTimeOut() || trialBehaviour()->trialState() != TrialState::Active) return;
    trialBehaviour()->SetTrialItemsClickable(true);
    if (trialBehaviour()->feedback.repeatSoundAfterWrong) PlayTrialInstruction(0, {}, false);
}

// Lets go of the letter set: the adaptation may give a new trial, and the next GenerateTrial
// builds afresh. NewWordFound must have compared the counts before, since the matches are cleared
// here.
void FreestyleForming::ReallyFinishTrial() {
    Log::Info("<color=orange>REALLY moving to a new trial now, {}/{}!</color>", knownAnswers, freestyleMatches.size());
    if (auto* freestyle = dynamic_cast<FreestyleFormingAdaptation*>(adaptation().get()))
        freestyle->readyForNewTrial = true;
    if (const Ref<FreestyleTrialBehaviour> behaviour = trialBehaviour().As<FreestyleTrialBehaviour>())
        behaviour->reallyFinished = true;
    // Locks the input again, which NewWordFound had just released; the next TrialShown unlocks it.
    trialBehaviour()->trialAnimPlaying = true;
    sentencePanel->HideSpeechBubbles();
    freestyleMatches.clear();
    reuseTrial = false;
    // The hints are switched off, not destroyed, which is how GetHintWord recognises the free
    // ones.
    for (const Ref<SceneObject>& child : hintWordsPanel->Children())
        child->SetActive(false);
    hintWordsPanel->SetActive(false);
}

Routine FreestyleForming::PlayEndingAnimationRoutine() {
    // Without a level summary, or without a canvas, the items are left as they are.
    if (GameSettings::rewardSettings.levelSummary == LevelSummaryType::None || !itemsCanvas) co_return;
    Ref<CanvasGroup> group = itemsCanvas->GetComponent<CanvasGroup>();
    if (!group) group = itemsCanvas->AddComponent<CanvasGroup>();
    group->alpha = 1;
    const Ref<CanvasGroupFade> fade = itemsCanvas->AddComponent<CanvasGroupFade>();
    // The fade is started by hand below, after its group and times have been set.
    fade->automatic = false;
    fade->canvasGroup = group;
    fade->delay = ITEMS_FADE_DELAY;
    fade->fadeTime = ITEMS_FADE_SECONDS;
    fade->StartFadeout();
    // Waits as long as the delay and the fade take together, 1.25 seconds, so the canvas is
    // switched off only when it has faded. It may have gone by then, hence the second check.
    co_await Seconds(ITEMS_FADE_DELAY + ITEMS_FADE_SECONDS);
    if (itemsCanvas) itemsCanvas->SetActive(false);
}

// In the raw data the letters stand before the bar and the words to find after it, with the part
// to be shown in brackets.
std::shared_ptr<GameLevel> FreestyleForming::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("FreestyleForming");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {"a i e | [a]ie [e]i", "s a u | [s]au [u]s"};
    else
        level->contentRawData = {"a t p | [a]t [p]at", "s i t | [s]it [i]t"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

void FreestyleTrialBehaviour::Describe(Description<FreestyleTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
    d.Field("sentencePanel", &FreestyleTrialBehaviour::sentencePanel);
}

void FreestyleTrialBehaviour::OnStart() {
    BaseTrialBehaviour::OnStart();
    trialEvents.TrialActiveEvent.AddUnique(this, &FreestyleTrialBehaviour::TrialActive);
}

void FreestyleTrialBehaviour::TrialActive() {
    if (const Ref<FreestyleForming> game = baseModule.As<FreestyleForming>()) game->SetupWordHolders();
}

// The wanted answer is the visible object whose original index equals the first free place: with
// places 0 and 1 filled, the one with index 2. There is none when no place is free or when a wrong
// answer is asked for.
Ref<BaseTrialObject> FreestyleTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    const int free = sentencePanel ? sentencePanel->GetFirstFreePosIndex() : -1;
    if (free < 0 || !target) return nullptr;
    for (const Ref<BaseTrialObject>& object : baseModule->trialItemFactory()->activeTrialObjects)
        if (object && object->sceneObject->ActiveInHierarchy() && object->Item() &&
            object->Item()->originalIndex == free)
            return object;
    return nullptr;
}

Routine FreestyleTrialBehaviour::PlayTrialEndAnimationRoutine() {
    // While words are left, only the letters go back from the panel, and the items and holders
    // stay for the next round.
    if (!reallyFinished) {
        co_await sentencePanel->RemoveAll(Color(1, 1, 1, 1), {});
        co_await NextFrame();
        co_return;
    }
    if (const Ref<SentenceItemFactory> factory = baseModule->trialItemFactory().As<SentenceItemFactory>()) {
        // The set is done, so the items and word holders are reset to make room for new ones.
        factory->ResetTrialItems();
        factory->ResetWordHolders();
    }
    co_await NextFrame();
}

}
