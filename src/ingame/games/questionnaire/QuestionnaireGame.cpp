/*
 * Runs trials that show one sentence and up to two answer buttons. StartGame wires the buttons
 * once and hides them; GenerateTrial fills them from the active trial, and a click passes through
 * AnswerClicked to the item behaviour. EndTrial and PlayTrialEndAnimationRoutine then clear the
 * buttons and the sentence, keeping the right answer longer where the level shows it after a wrong
 * one. Two flags time this: trialAnimPlaying is raised while the trial's instruction plays, and
 * levelAnimPlaying holds back the end routine.
 */
#include "ingame/games/questionnaire/QuestionnaireGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "engine/base/Exceptions.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/questionnaire/QuestionnaireButtonKeyInput.h"
#include "ingame/instructions/InstructionsBubble.h"
#include "ingame/instructions/LevelInstructions.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/UITrialObject.h"
#include "ingame/trial/TrialEvents.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/menus/MenuManager.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
/// Seconds for which the right answer stays after a wrong one, when the level shows it.
constexpr float RIGHT_ANSWER_STAYS = 1;
// Seconds added after the base class has shown the correct answers, before trialAnimPlaying is
// lowered.
constexpr float SHOWN_CORRECT_LINGERS = 2;

}

WENDRA_COMPONENT(QuestionnaireGame);
WENDRA_COMPONENT(QuestionnaireTrialBehaviour);
WENDRA_COMPONENT(QuestionnaireItemBehaviour);

void QuestionnaireGame::Describe(Description<QuestionnaireGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("questionText", &QuestionnaireGame::questionText);
    d.Field("question", &QuestionnaireGame::question);
    d.Field("trueButton", &QuestionnaireGame::trueButton);
    d.Field("falseButton", &QuestionnaireGame::falseButton);
}

// Builds a small level in Finnish or English, with the same four groups in both languages. A
// change to one list has to be repeated in the other to keep them alike.
std::shared_ptr<GameLevel> QuestionnaireGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("FluencyTest");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    const bool finnish = LaunchConfig::Instance().Locale == LanguageCode::FI;
    level->settings->instructionSettings.instructionsText =
        finnish ? "Lue lause ja vastaa, onko lause totta vai ei. Yritä saada mahdollisimman monta oikeaa vastausta "
                  "ennen kuin aika loppuu!"
                : "Read the sentence and answer whether it is true or not. Try to give as many right answers as you "
                  "can before the time runs out!";
    level->settings->instructionSettings.instructionSounds = "sound/instructions/truesentence";
    level->adaptationSettings().adaptation = AdaptationType::GroupedSetsAdaptation;
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, true);
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::fixedOrderItems, true);
    level->adaptationSettings().practiceTrialsInBeginning = 1;
    if (!finnish) {
        // In each group the MODEL item is the sentence and the others are answers. GenerateTrial
        // assigns answers by position, so "Right." has to come before "Wrong." to land on
        // trueButton; target="true" marks the correct one. The break has a single answer, which
        // leaves falseButton hidden.
        level->contentRawData = {
            "group:",
            R"("You can drink milk." itemType="MODEL")",
            R"("Right." target="true" sound="")",
            R"("Wrong.")",
            "group:",
            R"("A ball is round." itemType="MODEL")",
            R"("Right." target="true" sound="")",
            R"("Wrong.")",
            "group:",
            R"("A break." itemType="MODEL")",
            R"("Let's go on..." image="-" target="true" sound="")",
            "group:",
            R"("A square is round." itemType="MODEL")",
            R"("Right.")",
            R"("Wrong." target="true" sound="")",
        };
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {
        "group:",
        R"("Maitoa voi juoda." itemType="MODEL")",
        R"("Oikein." target="true" sound="")",
        R"("Väärin.")",
        "group:",
        R"("Pallo on pyöreä." itemType="MODEL")",
        R"("Oikein." target="true" sound="")",
        R"("Väärin.")",
        "group:",
        R"("Väliaika." itemType="MODEL")",
        R"("Jatketaan..." image="-" target="true" sound="")",
        "group:",
        R"("Neliö on pyöreä." itemType="MODEL")",
        R"("Oikein.")",
        R"("Väärin." target="true" sound="")",
    };
    ApplyFeedbackTestSettings(*level);
    return level;
}

void QuestionnaireGame::StartGame() {
    // A spacing of zero or less leaves the labels as they are. Inactive labels are included, so
    // parts of the question that are hidden now get the spacing too.
    if (const float spacing = GetModuleParam(ModuleParams::textCharacterSpacing, 0.0f); spacing > 0 && question)
        for (const Ref<Label>& label : question->GetComponentsInChildren<Label>(Inactive::Include))
            label->characterSpacing = spacing;
    pauseClockBetweenTrials = GetModuleParam(ModuleParams::pauseTimeOutTimerWhenTrialIsNotActive, false);
    for (const Ref<TrialQuestionnaireObject>& button : {trueButton, falseButton}) {
        if (!button) continue;
        button->sceneObject->GetOrAddComponent<ItemHolder>();
        if (const Ref<Button> widget = button->GetComponent<Button>()) {
            // Clearing first keeps a click from being handled twice if the game is started again.
            // It also drops listeners that others have added to the button.
            widget->onClick.Clear();
            widget->onClick.Add(this, [this, button] { AnswerClicked(button); });
        }
        // The buttons stay hidden through the level's instructions, until SetItem shows those that
        // have an answer.
        button->sceneObject->SetActive(false);
    }
    if (question) question->SetActive(false);
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
    if (const Ref<MenuManager> menus = MenuManager::Instance())
        menus->OnEnteringMenusListener.Add(this, &QuestionnaireGame::AddKeyInputToLevelInstructions);
}

// Takes back the listener that StartGame added, so that menus opened later no longer call this
// game.
void QuestionnaireGame::TearDownGame() {
    if (const Ref<MenuManager> menus = MenuManager::Instance())
        menus->OnEnteringMenusListener.Remove(this, &QuestionnaireGame::AddKeyInputToLevelInstructions);
}

// Lets Return and Space start the level from its instructions menu. Other menus are ignored, and a
// play button that already has the component is left alone, so entering the same menu again adds
// nothing. The edition needs no check here, as the component switches itself off where keys aren't
// used.
void QuestionnaireGame::AddKeyInputToLevelInstructions(Ref<SceneObject> menu) {
    if (!menu || !menu->GetComponentInChildren<LevelInstructions>(Inactive::Include)) return;
    const Ref<SceneObject> play = menu->FindDescendant("PlayButton");
    if (!play || play->GetComponent<QuestionnaireButtonKeyInput>()) return;
    play->AddComponent<QuestionnaireButtonKeyInput>()->keys = {KeyCode::Return, KeyCode::Space};
}

void QuestionnaireGame::AnswerClicked(Ref<TrialQuestionnaireObject> button) {
    // A button without an item has nothing to answer with, so its click is dropped.
    if (button && button->Item()) itemBehaviour()->ItemClicked({button->sceneObject});
}

// The shared way to remove an answer, used by both the trial and the item behaviour. The object
// goes inactive at once, without a fade.
void QuestionnaireGame::TakeAway(Ref<BaseTrialObject> button) {
    if (!button) return;
    button->SetItemState(TrialItemState::DISABLED);
    button->sceneObject->SetActive(false);
}

void QuestionnaireGame::SetQuestionText(const std::string& text) {
    // Empty text is stored as a single space, so after clearing, QuestionText gives " " and not an
    // empty string.
    if (questionText) questionText->text = text.empty() ? " " : text;
}

// Returns a reference to the label's own text, so what the caller holds changes with the next
// SetQuestionText; copy it to keep it. The static string gives the reference something to point to
// when there is no label.
const std::string& QuestionnaireGame::QuestionText() const {
    static const std::string none;
    return questionText ? questionText->text : none;
}

// Prepares a button for the new trial. A null item is valid and hides the button, which is how a
// trial with one answer works.
void QuestionnaireGame::SetItem(const Ref<TrialQuestionnaireObject>& button, TrialItemPtr item) {
    if (!button) return;
    button->ResetTrialObject();
    // Noted before the item is moved into the button, because the pointer can't be relied on
    // afterwards.
    const bool shown = static_cast<bool>(item);
    button->SetItem(std::move(item));
    button->SetItemState(shown ? TrialItemState::ACTIVE : TrialItemState::DEACTIVATED);
    button->sceneObject->SetActive(shown);
    // The last trial faded it away.
    if (const Ref<CanvasGroup> group = button->GetComponent<CanvasGroup>()) group->alpha = 1;
    if (shown && trialItemFactory()) trialItemFactory()->SetTrialItemParent(button->sceneObject, true);
    itemBehaviour()->SetCanClickItem(button->sceneObject, shown);
}

std::optional<TrialItems> QuestionnaireGame::GenerateTrial() {
    if (question) question->SetActive(true);
    SetQuestionText("");
    const TrialItems& items = activeTrial()->items;
    // The first MODEL item supplies the sentence. Further ones are neither shown nor offered as
    // answers.
    for (const TrialItemPtr& item : items)
        if (item->itemType == ItemType::MODEL) {
            SetQuestionText(item->RichText());
            break;
        }
    if (questionText) questionText->SetEnabled(true);

    std::vector<TrialItemPtr> answers;
    for (const TrialItemPtr& item : items)
        if (item->itemType != ItemType::MODEL) answers.push_back(item);
    // The first answer goes to trueButton and the second to falseButton. More than two are not
    // shown, though the returned items still contain them.
    SetItem(trueButton, answers.size() > 0 ? answers[0] : nullptr);
    SetItem(falseButton, answers.size() > 1 ? answers[1] : nullptr);

    // Raised before the instruction starts, so that a callback that comes back at once still has
    // the last word and lowers it.
    trialBehaviour()->trialAnimPlaying = true;
    PlayTrialInstruction(0, [this](const QueuedSound&) { trialBehaviour()->trialAnimPlaying = false; });
    return items;
}

void QuestionnaireGame::OnPauseInternal(bool paused, PauseCause) {
    // A paused game never shows the sentence, nor the level's instructions that may stand beside it.
    const Ref<InstructionsBubble> bubble = FindComponent<InstructionsBubble>(Inactive::Include);
    const Ref<SceneObject> instructionText = bubble ? bubble->sceneObject : Ref<SceneObject>();
    // The activity of both objects is remembered before they are hidden, so resuming doesn't
    // reveal something that was already hidden. This relies on pause and resume alternating, as a
    // second pause in a row would record the hidden state.
    if (paused) {
        questionActivityBeforePause = question && question->ActiveSelf();
        instructionTextActivityBeforePause = instructionText && instructionText->ActiveSelf();
        if (question) question->SetActive(false);
        if (instructionText) instructionText->SetActive(false);
    } else {
        if (question) question->SetActive(questionActivityBeforePause);
        if (instructionText) instructionText->SetActive(instructionTextActivityBeforePause);
    }
}

// The trial behaviour.

void QuestionnaireTrialBehaviour::OnCreate() {
    BaseTrialBehaviour::OnCreate();
    // Checked once here, so that Module can dereference the cast without checking it again.
    if (!baseModule.As<QuestionnaireGame>())
        throw InvalidCastException("A QuestionnaireTrialBehaviour needs a QuestionnaireGame");
    trialEvents.TrialEndingEvent.AddUnique(this, &QuestionnaireTrialBehaviour::HandleTrialEndingEvent);
    trialEvents.TrialActiveEvent.AddUnique(this, &QuestionnaireTrialBehaviour::HandleTrialStartedEvent);
}

QuestionnaireGame& QuestionnaireTrialBehaviour::Module() const {
    return *baseModule.As<QuestionnaireGame>();
}

// Leaves out buttons that aren't set, so callers can use each entry without a null check.
std::vector<Ref<TrialQuestionnaireObject>> QuestionnaireTrialBehaviour::Buttons() const {
    std::vector<Ref<TrialQuestionnaireObject>> buttons;
    for (const Ref<TrialQuestionnaireObject>& button : {Module().trueButton, Module().falseButton})
        if (button) buttons.push_back(button);
    return buttons;
}

// Works as a pair with HandleTrialEndingEvent: when the level asks for it, the time-out clock runs
// while a trial is active and stands still from its end until the next one becomes active.
void QuestionnaireTrialBehaviour::HandleTrialStartedEvent() {
    if (Module().PauseTimeOutTimerWhenTrialIsNotActive()) baseModule->SetPauseTimeOutTimer(false);
}

void QuestionnaireTrialBehaviour::HandleTrialEndingEvent() {
    if (Module().PauseTimeOutTimerWhenTrialIsNotActive()) baseModule->SetPauseTimeOutTimer(true);
}

void QuestionnaireTrialBehaviour::EndTrial() {
    const bool showRight =
        feedback.wrong == TrialWrongFeedback::EndShowCorrect && baseModule->trialResult() == TrialResult::Wrong;
    for (const Ref<TrialQuestionnaireObject>& button : Buttons()) {
        // The right answer keeps its place under the item factory for now;
        // PlayTrialEndAnimationRoutine releases it later.
        if (showRight && button->Item() && button->Item()->IsTarget()) continue;
        if (baseModule->trialItemFactory())
            baseModule->trialItemFactory()->SetTrialItemParent(button->sceneObject, false);
    }
    // The flag goes up before the base class ends the trial, so the end routine finds it raised
    // and waits. It falls again after one second.
    if (showRight) {
        baseModule->SetLevelAnimPlaying(true);
        EventScheduler::Instance()->ScheduleWeakEvent(
            this, [this] { baseModule->SetLevelAnimPlaying(false); }, RIGHT_ANSWER_STAYS);
    }
    BaseTrialBehaviour::EndTrial();
}

// Clears the screen after a trial. For a shown right answer the waits add up: the second for which
// EndTrial holds levelAnimPlaying, then another second here in which that button stands alone.
Routine QuestionnaireTrialBehaviour::PlayTrialEndAnimationRoutine() {
    co_await While([this] { return baseModule->levelAnimPlaying(); });
    // After a wrong answer that the level shows, the right one stays a moment longer than the rest.
    const bool showRight =
        feedback.wrong == TrialWrongFeedback::EndShowCorrect && baseModule->trialResult() == TrialResult::Wrong;
    std::vector<Ref<TrialQuestionnaireObject>> lingering;
    for (const Ref<TrialQuestionnaireObject>& button : Buttons()) {
        if (baseModule->trialItemFactory())
            baseModule->trialItemFactory()->SetTrialItemParent(button->sceneObject, false);
        // A button that was already taken away is inactive and isn't kept for the extra second.
        if (showRight && button->sceneObject->ActiveSelf() && button->Item() && button->Item()->IsTarget())
            lingering.push_back(button);
        else
            QuestionnaireGame::TakeAway(button);
    }
    if (!lingering.empty()) co_await Seconds(RIGHT_ANSWER_STAYS);
    for (const Ref<TrialQuestionnaireObject>& button : lingering)
        QuestionnaireGame::TakeAway(button);
    // The sentence goes last, so it can still be read beside the right answer while that one
    // lingers.
    Module().SetQuestionText("");
    co_await BaseTrialBehaviour::PlayTrialEndAnimationRoutine();
}

// The item behaviour.

void QuestionnaireItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    // A chosen answer is marked by making its button disappear.
    if (trialObject) QuestionnaireGame::TakeAway(trialObject);
}

// Both float arguments are ignored, as the button vanishes at once. Clicks are blocked first, then
// the item is released from the factory and the button taken away.
void QuestionnaireItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float, float) {
    SetCanClickItem(itemObject, false);
    baseModule->trialItemFactory()->SetTrialItemParent(itemObject, false);
    if (const Ref<BaseTrialObject> button = itemObject->GetComponent<BaseTrialObject>())
        QuestionnaireGame::TakeAway(button);
}

Routine QuestionnaireItemBehaviour::ShowCorrectAnswersAndEndTrial() {
    co_await BaseItemBehaviour::ShowCorrectAnswersAndEndTrial();
    if (baseModule->trialBehaviour()->feedback.wrong == TrialWrongFeedback::EndShowCorrect)
        co_await Seconds(SHOWN_CORRECT_LINGERS);
    // Lowered whichever feedback the level uses; only the wait before it depends on
    // EndShowCorrect.
    baseModule->trialBehaviour()->trialAnimPlaying = false;
}

}
