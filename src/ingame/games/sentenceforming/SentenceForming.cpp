/*
 * Runs trials in which words are put in a row to form a model sentence. GenerateTrial takes the
 * model out of the items and builds the rest, TrialShown opens the trial for input, and
 * ApplySentence compares the row with the model. A right answer ends the trial; a wrong one has
 * the panel remove the incorrect words and then goes on in RetryAfterWrong. The trialAnimPlaying
 * flag is the lock between these steps: while it is set, the forward button stays hidden and
 * ApplySentence does nothing.
 */
#include "ingame/games/sentenceforming/SentenceForming.h"

#include "adaptation/Trial.h"
#include "core/LaunchConfig.h"
#include "engine/base/Text.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/games/sentenceforming/SentenceBehaviours.h"
#include "ingame/sentence/SentenceItemFactory.h"
#include "ingame/sentence/SentencePanel.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/SentenceItemBehaviour.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(SentenceForming);

void SentenceForming::Describe(Description<SentenceForming>& d) {
    d.Base<BaseTrialGame>();
    d.Field("sentencePanel", &SentenceForming::sentencePanel);
    d.Field("freestyle", &SentenceForming::freestyle);
    d.Operation("ApplySentence", &SentenceForming::ApplySentence);
}

// Hands the reading direction and the freestyle setting on to the panel, which keeps its own
// copies; a later change of `freestyle` here would not reach it.
void SentenceForming::SetUpGame() {
    if (!sentencePanel) return;
    sentencePanel->rightToLeft = GetModuleParam(ModuleParams::RightToLeft, false);
    sentencePanel->freestyle = freestyle;
    sentencePanel->HideSpeechBubbles();
}

// Called by SentenceTrialBehaviour when a trial becomes active.
void SentenceForming::SetupWordHolders() {
    sentencePanel->SetupWordHolders();
}

std::optional<TrialItems> SentenceForming::GenerateTrial() {
    SentenceItemFactory& factory = *trialItemFactory().As<SentenceItemFactory>();
    // Locks the trial until TrialShown, so that no sentence can be applied while the bubbles are
    // still appearing.
    trialBehaviour()->trialAnimPlaying = true;
    factory.SetItemsHoldersEnabled(false);

    TrialItems items = activeTrial()->items;
    // Searched from the back, so the last model item is taken if there are several.
    const auto model = std::find_if(items.rbegin(), items.rend(),
                                    [](const TrialItemPtr& item) { return item->itemType == ItemType::MODEL; });
    if (model != items.rend()) {
        modelSentence = (*model)->PlainText();
        activeTrial()->AddSoundInstruction((*model)->itemSounds);
        // The base of a reverse iterator lies one past its element, hence the step. With the model
        // last of four, model.base() is the end and next(model).base() is index 3. The erase
        // invalidates `model`, so its text and sounds are read before it.
        items.erase(std::next(model).base());
    }
    for (const TrialItemPtr& item : items) {
        if (item->itemType == ItemType::SELECTION || item->itemType == ItemType::DISTRACTOR)
            factory.CreateItem(item);
        else if (item->itemType == ItemType::PREVIEW)
            factory.AddWordHolder();
    }
    // A second pass, so that all the holders have been added before a preview is placed by its
    // index.
    for (const TrialItemPtr& item : items)
        if (item->itemType == ItemType::PREVIEW) factory.AddPreviewItem(item, item->originalIndex);

    sentencePanel->ShowThoughtBubbles([this] { TrialShown(); });
    return items;
}

// Runs when the panel reports its bubbles shown. The holders are switched on before the lock is
// lifted.
void SentenceForming::TrialShown() {
    PlayTrialInstruction(0, {}, false);
    trialItemFactory().As<SentenceItemFactory>()->SetItemsHoldersEnabled(true);
    trialBehaviour()->trialAnimPlaying = false;
}

// Checks every update whether the row is complete, and touches the button only when its state has
// to change.
void SentenceForming::UpdateGame() {
    if (!forwardButton || !sentencePanel) return;
    const bool ready = !trialBehaviour()->trialAnimPlaying && sentencePanel->SentenceReady();
    if (forwardButton->ActiveSelf() != ready) forwardButton->SetActive(ready);
}

// Presses that come outside an active trial or during an animation are dropped, so one sentence is
// not judged twice while its feedback plays.
void SentenceForming::ApplySentence() {
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active || trialBehaviour()->trialAnimPlaying)
        return;
    bool allTargets = false;
    const std::string sentence = sentencePanel->GetCurrentSentence(allTargets);
    const std::string loggingSentence = sentencePanel->GetCurrentLoggingSentence();
    // The text decides, without regard to case: "The dog runs" matches "the dog runs".
    const bool correct = Text::EqualsIgnoreCase(modelSentence, sentence);

    UpdateTrialResult(correct);
    const Ref<SentenceItemBehaviour> behaviour = itemBehaviour().As<SentenceItemBehaviour>();
    if (behaviour) behaviour->SentenceFormed(loggingSentence, correct);
    // Locked again for the feedback. After a wrong answer RetryAfterWrong lifts this; after a
    // right one it holds until the next trial is shown.
    trialBehaviour()->trialAnimPlaying = true;
    if (correct) {
        CorrectClicked(forwardButton, 1, {.highlight = true, .changeExpression = true});
        sentencePanel->HideSpeechBubbles();
        trialBehaviour()->EndTrial();
        return;
    }
    WrongClicked(forwardButton, {.highlight = true, .changeExpression = true});
    trialBehaviour()->SetTrialItemsClickable(false);
    // The words take no clicks from here until the panel has finished removing the incorrect ones
    // and calls back.
    sentencePanel->StartRoutine(sentencePanel->RemoveIncorrect(modelSentence, [this] { RetryAfterWrong(); }));
}

// The lock is lifted even if the trial is over, but clicks and the repeated instruction come back
// only in an active one.
void SentenceForming::RetryAfterWrong() {
    trialBehaviour()->trialAnimPlaying = false;
    // A time-out may have ended the trial meanwhile.
    if (trialBehaviour()->trialState() != TrialState::Active) return;
    trialBehaviour()->SetTrialItemsClickable(true);
    if (trialBehaviour()->feedback.repeatSoundAfterWrong) PlayTrialInstruction(0, {}, false);
}

// Counts the whole model sentence as the mistaken item. A practice trial counts only from a
// tryCount of 2, and a trial whose earlier result was already wrong is not counted again.
void SentenceForming::RecordItemMistake() {
    if (!activeTrial()) return;
    if (activeTrial()->practiceTrial && activeTrial()->tryCount < 2) return;
    if (trialResultBefore() == TrialResult::Wrong) return;
    CountItemMistake(modelSentence);
}

std::shared_ptr<GameLevel> SentenceForming::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("SentenceForming");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // Words with a marked letter, a word of its letters, one of its syllables, a sentence with a mark, one with an
    // escaped comma, and one of groups with two that do not belong.
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {
            "kis{s}a juo mai{t}oa |",
            "koira on pihalla |",
            "h e v o n e n |",
            "ha* jo si ko |",
            "minä sanoin ei !* |",
            "laukussani on penaali\\, kynä ja hiusharja |",
            "prinssi, komea*, ratsastaa, mustalla, hevosella | ratsasti, musta",
        };
    else
        level->contentRawData = {
            "the do{g} ru{n}s |",
            "she is in bed |",
            "h o r s e |",
            "rab* bit |",
            "I said no !* |",
            "in my bag\\, there is a pen and a brush |",
            "the prince, kind*, rides, on, his horse, brown | rode, hors",
        };
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
