/*
 * Runs the quiz from the opening flight to the credits. StartGame dresses the studio and
 * subscribes to trial events, while the level itself waits until CameraPathFinished plays the
 * instructions and starts the first trial. A trial then passes through GenerateTrial, which fills
 * the grid and the title, through QuizGameItemBehaviour, which handles the answer, and through
 * HideTrialItemsAfterDelay, which empties grid and title again. The cut-away shots share camTimer,
 * which the event handlers set and UpdateGame counts down. PlayEndingAnimationRoutine brings back
 * the mix, music, dancing and flight of the opening.
 */
#include "ingame/games/quizgame/QuizGame.h"

#include "adaptation/Trial.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/text/Language.h"
#include "engine/animation/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/camerapath/CameraPath.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "shell/settings/GameSettings.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(QuizGame);
WENDRA_COMPONENT(QuizGameItemBehaviour);
WENDRA_COMPONENT(QuizGameTrialBehaviour);

namespace {

constexpr float CUT_AWAY_SECONDS = 2;
constexpr float REMOVE_SECONDS = 1.6f;
constexpr float CLAP_FADE_SECONDS = 8;
constexpr float RADIAL_TURN_SPEED = 45;
constexpr float ENDING_SECONDS = 4.5f;

// The quiz depends on GenerateGridTrial of this factory, so a scene with another factory fails
// here with a readable message instead of at an empty reference later.
Ref<UIItemFactory> UIFactory(const Ref<BaseItemFactory>& factory) {
    const Ref<UIItemFactory> ui = factory.As<UIItemFactory>();
    if (!ui) throw InvalidCastException("The quiz lays its answers out with a UIItemFactory");
    return ui;
}

}

// The scene's values reach the fields through these names, so renaming one here means renaming it
// in the scene. CameraPathFinished is registered as an operation because nothing in this class
// calls it.
void QuizGame::Describe(Description<QuizGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("grid", &QuizGame::grid);
    d.Field("titleText", &QuizGame::titleText);
    d.Field("titleTextHolder", &QuizGame::titleTextHolder);
    d.Field("helpText", &QuizGame::helpText);
    d.Field("extraCameras", &QuizGame::extraCameras);
    d.Field("zoomCameraPath", &QuizGame::zoomCameraPath);
    d.Field("endCredits", &QuizGame::endCredits);
    d.Field("endCreditsText", &QuizGame::endCreditsText);
    d.Field("endCreditsRadial", &QuizGame::endCreditsRadial);
    d.Field("quizHost", &QuizGame::quizHost);
    d.Field("titleMusic", &QuizGame::titleMusic);
    d.Field("correctClap", &QuizGame::correctClap);
    d.Field("wrongClap", &QuizGame::wrongClap);
    d.Field("audience", &QuizGame::audience);
    d.Field("stageRim", &QuizGame::stageRim);
    d.Operation("CameraPathFinished", &QuizGame::CameraPathFinished);
}

// The eight letters match maxItems, so even a trial of the largest size can show eight different
// answers.
std::shared_ptr<GameLevel> QuizGame::GetLevelForTesting() {
    // PENDING(content): in the edition WendraGame_French, the level "TestLevels:QuizGame-Regular" of the levels file
    const auto level = std::make_shared<GameLevel>("QuizGame-Regular");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    LevelSettings::AdaptationSettings& adaptation = level->adaptationSettings();
    adaptation.adaptation = AdaptationType::PseudoRandomAdaptation;
    adaptation.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 2);
    adaptation.AddAdaptationParam(PseudoRandomAdaptationParams::increaseItemsNeededCount, 1);
    adaptation.trialCount = 16;
    adaptation.minItems = 3;
    adaptation.maxItems = 8;
    level->contentRawData = {"A", "E", "I", "O", "U", "M", "S", "T"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

// What is set here for the flight, namely the intro mix, the dancing and laughing host and the
// corner lighting, is undone piece by piece in CameraPathFinished. Anything added for the opening
// needs its counterpart there.
void QuizGame::StartGame() {
    if (titleMusic) titleMusic->Play();
    if (titleTextHolder) titleTextHolder->SetActive(false);
    if (endCreditsText) {
        endCreditsText->text = Language::Get("quiz_credits");
        // A text resource of this name replaces the translated credits as a whole; without it the
        // translation set above stays.
        if (const std::optional<std::string> credits = Resources::LoadText("QuizGameCreditsOverride"))
            endCreditsText->text = *credits;
    }
    // The value from the scene is the fallback, so a level that sets no help text keeps the
    // scene's.
    helpText = GetModuleParam(ModuleParams::HelpText, helpText);
    if (audience) {
        audience->SwitchMixerSnapshot(true);
        // The music borrows one of the audience's own sources. Later reactions use the others, but
        // when none is free they cut off the one that has played longest, which can be this one.
        if (const Ref<AudioSource> source = audience->GetAudioSource(); source && levelSounds().victoryMusic) {
            source->SetClip(levelSounds().victoryMusic);
            source->Play();
        }
    }
    // The three handlers share out a trial's camera work: an answer shows the player or the host,
    // the trial's end shows the audience, and the next trial becoming active clears whatever is
    // still on.
    trialEvents().TrialActiveEvent.AddUnique(this, &QuizGame::HideExtraCameras);
    trialEvents().TrialEndingEvent.AddUnique(this, &QuizGame::Clap);
    itemEvents().TrialSelectedEvent.AddUnique(this, &QuizGame::ShowPlayerReaction);
    HostDances(true);
    if (quizHost) Laugh(quizHost->GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include));
    LightInFlightAtCorners(true);
}

// Inactive renderers are included, so a fan switched on later is lit like the rest. All material
// slots are visited, since a fan with several materials would otherwise be lit partly one way and
// partly the other.
void QuizGame::LightInFlightAtCorners(bool atCorners) {
    std::vector<Ref<MeshRenderer>> lit;
    if (audience) lit = audience->GetComponentsInChildren<MeshRenderer>(Inactive::Include);
    if (stageRim) lit.push_back(stageRim);
    for (const Ref<MeshRenderer>& renderer : lit) {
        for (int material = 0; material < renderer->MaterialCount(); material++)
            renderer->OwnMaterial(material)->lightPerVertex = atCorners;
    }
}

// The animator keeps the parameter until the next call, so one call at the start keeps the host
// dancing for the whole flight. A missing host or animator is passed over.
void QuizGame::HostDances(bool dancing) {
    if (!quizHost) return;
    if (const Ref<Animator> animator = quizHost->GetComponentInChildren<Animator>(Inactive::Include))
        animator->SetBool("Dance", dancing);
}

// Accepts an empty reference, because the callers pass on whatever their search for a face found.
// The hold put on the host's face is taken off again in CameraPathFinished.
void QuizGame::Laugh(Ref<BaseAvatarExpressions> expressions) {
    if (!expressions) return;
    expressions->SetCurrentExpression(ExpressionName::Laugh);
    expressions->holdExpression = true;
}

// The same camera path flies again at the end of the level, so without this guard a second finish
// would play the instructions and start the trials anew.
void QuizGame::CameraPathFinished() {
    if (alreadyStarted) return Log::Warning("CameraPathFinished called again");
    alreadyStarted = true;
    if (zoomCameraPath) {
        // Paused and not stopped, because the ending resumes the path from this point in reverse.
        // The listeners are emptied so that the closing flight does not call back here when it
        // finishes.
        zoomCameraPath->Pause();
        zoomCameraPath->onFinished.boundCalls.clear();
        zoomCameraPath->onFinished.Clear();
    }
    PlayLevelInstructionsAndStartTrial(0.2f);
    HostDances(false);
    if (quizHost)
        if (const Ref<BaseAvatarExpressions> expressions =
                quizHost->GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include)) {
            expressions->holdExpression = false;
            expressions->SetCurrentExpression(ExpressionName::Normal);
        }
    if (audience) audience->SwitchMixerSnapshot(false);
    LightInFlightAtCorners(false);
}

// The result is a reference, so a scene without a title label needs an empty string that outlives
// the call; the static one serves.
const std::string& QuizGame::TitleText() const {
    static const std::string NONE;
    return titleText ? titleText->text : NONE;
}

// An empty title also hides the holder, which is how HideTrialItemsAfterDelay takes the question
// off the screen.
void QuizGame::ShowTitle(const std::string& title) {
    if (titleText) titleText->text = title;
    // Shown whenever there is a title at all, the help text included.
    if (titleTextHolder) titleTextHolder->SetActive(!title.empty());
}

// The title comes from an instruction item with text, else from the trial's text instruction, else
// from the help text. With the items "Which is a vowel?" (an instruction), "A" and "M" and the
// text instruction "Pick one", the title is "Which is a vowel?" and the answers are A and M.
std::optional<TrialItems> QuizGame::GenerateTrial() {
    // A reference and not a copy: the instruction items erased below leave the active trial
    // itself, so later readers of the trial find the answers alone.
    TrialItems& items = activeTrial()->items;
    std::string title = activeTrial()->textInstruction;
    // Going backwards lets the first instruction with text win, as it is visited last and
    // overwrites the others. It also keeps erasing simple: erase returns the element after the
    // removed one, which was already handled, and the next round steps back from there.
    for (auto item = items.end(); item != items.begin();) {
        --item;
        if ((*item)->itemType != ItemType::INSTRUCTION) continue;
        if (!(*item)->RichText().empty()) title = (*item)->RichText();
        item = items.erase(item);
    }

    // Only cells with an answer are collected, so the empty filler cells have no say in the common
    // text size.
    std::vector<Ref<Label>> texts;
    // The grid has to be set in the scene, as it is dereferenced here without a test.
    for (const Ref<UITrialObject>& answer : UIFactory(trialItemFactory())->GenerateGridTrial(items, *grid, true)) {
        // An earlier trial may have left the button red or green, and a button used again would
        // otherwise show that colour before it is clicked.
        if (answer->itemBackground) answer->itemBackground->color = Color::WHITE;
        if (answer->Item() && answer->text) texts.push_back(answer->text);
        // The cells that only fill the grid keep their place but show nothing.
        if (const Ref<CanvasGroup> group = answer->GetComponent<CanvasGroup>()) {
            group->alpha = answer->Item() ? 1.0f : 0.0f;
            // Transparency alone does not stop clicks, so raycasts are switched off with it. Both
            // values are set for answers too, because a cell that was filler in one trial may hold
            // an answer in the next.
            group->blocksRaycasts = static_cast<bool>(answer->Item());
        }
    }
    if (!helpText.empty() && title.empty()) title = helpText;
    ShowTitle(title);

    SetTrialInstruction();
    PlayTrialInstruction(0, {}, false);
    ItemTextResizer::NormalizeRichTextSize(texts, true);
    return items;
}

// Works on the factory's active list, from which DisableTrialItem removes buttons, so answers
// already taken away no longer affect the size of the others.
void QuizGame::Resize() {
    ItemTextResizer::NormalizeTextSize(trialItemFactory()->activeTrialObjects);
}

// Both arguments are ignored: the shot is an even toss between player and host, so it tells
// nothing about whether the answer was right.
void QuizGame::ShowPlayerReaction(const std::string&, bool) {
    if (extraCameras) extraCameras->ShowCamera(Random::Chance(0.5f) ? ExtraCamName::player : ExtraCamName::host);
    camTimer = CUT_AWAY_SECONDS;
}

void QuizGame::Clap() {
    const BaseTrialBehaviour::Feedback& feedback = trialBehaviour()->feedback;
    if (trialResult() == TrialResult::CorrectOnFirst && feedback.HasCorrectTrialFeedback()) {
        if (correctClap) correctClap->Play();
    } else if (feedback.HasWrongTrialFeedback()) {
        if (wrongClap) wrongClap->Play();
    }
    // The audience is shown whether or not a clap was played. Setting the timer anew restarts the
    // count: with an answer at 0 seconds and the trial's end at 1.5, this shot stays until 3.5.
    if (extraCameras) extraCameras->ShowCamera(ExtraCamName::audience);
    camTimer = CUT_AWAY_SECONDS;
}

// The timer is cleared along with the cameras, so a cut ended early by the next trial is not ended
// a second time by UpdateGame.
void QuizGame::HideExtraCameras() {
    camTimer = 0;
    if (extraCameras) extraCameras->ShowCamera(ExtraCamName::none);
}

void QuizGame::UpdateGame() {
    // Zero means that no cut is running. Testing before subtracting makes the end fire once: with
    // 0.01 left and a frame of 0.016 the timer drops below zero, the cameras go off and the timer
    // returns to zero.
    if (camTimer > 0) {
        camTimer -= Time::deltaTime;
        if (camTimer <= 0) HideExtraCameras();
    }
    if (endCredits && endCredits->ActiveInHierarchy() && endCreditsRadial)
        endCreditsRadial->transform->Rotate({0, 0, RADIAL_TURN_SPEED * Time::deltaTime});
}

// Ignores both arguments and works out its own time: 1.6 seconds after a right first answer, or
// 3.2 after another result when the level gives feedback on wrong answers.
Routine QuizGame::HideTrialItemsAfterDelay(bool, float) {
    float removeTime = REMOVE_SECONDS;
    if (trialResult() != TrialResult::CorrectOnFirst && trialBehaviour()->feedback.HasWrongTrialFeedback())
        removeTime *= 2;
    // The scheduler does the clearing, so it does not depend on this routine running to its end.
    // The lambda uses the quiz itself, which is why the event is tied to it weakly.
    EventScheduler::Instance()->ScheduleWeakEvent(
        this,
        [this] {
            trialItemFactory()->ResetTrialItems();
            ShowTitle({});
        },
        removeTime);
    // Holds whoever awaits this routine for the same time, so the next step does not run ahead of
    // the clearing.
    co_await Seconds(removeTime);
}

// Lowers the volume evenly at a rate of one full volume per given time. With 8 seconds, a source
// at volume 1 stops after 8 seconds and one at 0.5 after 4. The source is tested anew in each
// round, as it may go away between frames. The volume is not put back, so a later Play on the
// source would be silent.
Routine QuizGame::FadeOut(Ref<AudioSource> sound, float time) {
    while (sound && sound->volume > 0) {
        sound->volume -= Time::deltaTime / time;
        if (sound->volume <= 0) {
            sound->Stop();
            co_return;
        }
        co_await NextFrame();
    }
}

Routine QuizGame::PlayEndingAnimationRoutine() {
    Log::Info("Play ending anim routine");
    if (endCredits) endCredits->SetActive(true);
    if (audience) audience->SwitchMixerSnapshot(true);
    if (titleMusic) titleMusic->Play();
    for (const Ref<AudioSource>& clap : {correctClap, wrongClap}) {
        if (!clap) continue;
        // Looped, so that a clip shorter than the fade does not run out before it; FadeOut does
        // the stopping.
        clap->loop = true;
        clap->Play();
        // The fades run beside this routine, which ends after 4.5 seconds, while a clap that
        // starts at full volume needs 8.
        StartRoutine(FadeOut(clap, CLAP_FADE_SECONDS));
    }
    HostDances(true);
    const Ref<PlayerAvatar> avatar = playerAvatar();
    PlayVictorySequence(false, avatar ? avatar->GetAnimator() : Ref<Animator>(), "Dance", true);
    if (quizHost) Laugh(quizHost->GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include));
    Laugh(PlayerAvatarExpressions());
    // The direction and the loop have to be set before the ShowCamera below, because that call is
    // what starts the glide.
    if (extraCameras && extraCameras->audienceCameraPath) {
        extraCameras->audienceCameraPath->Stop();
        extraCameras->audienceCameraPath->loop = true;
        extraCameras->audienceCameraPath->reverse = true;
    }
    if (extraCameras) extraCameras->ShowCamera(ExtraCamName::audience);
    // The closing flight is the opening one flown back out of the studio.
    if (zoomCameraPath) {
        // Resume continues from the point where CameraPathFinished paused the path. The camera is
        // moving again, so the cheaper lighting of the flight returns with it.
        zoomCameraPath->reverse = true;
        zoomCameraPath->Resume();
        LightInFlightAtCorners(true);
    }
    co_await Seconds(ENDING_SECONDS);
    Log::Info("Ending anim done");
}

// SwitchMixerSnapshot would spread the change over a second, so the snapshot is switched here
// directly and without a transition. The ending has put the intro mix on again by the time a
// finished level gets here.
void QuizGame::TearDownGame() {
    // The studio's opening mix must not outlast the studio.
    if (audience && audience->mixer.mixer)
        if (const AudioMixerSnapshot normal = audience->mixer.mixer->FindSnapshot("Default")) normal.TransitionTo(0);
}

void QuizGameItemBehaviour::Describe(Description<QuizGameItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
    d.Field("audience", &QuizGameItemBehaviour::audience);
    d.Field("correctColor", &QuizGameItemBehaviour::correctColor);
    d.Field("wrongColor", &QuizGameItemBehaviour::wrongColor);
}

// React gets the level's feedback setting and not a plain true. Where feedback on right answers is
// off, a right answer draws a gasp just like a wrong one, so the audience gives nothing away.
void QuizGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    BaseItemBehaviour::CorrectItemClicked(gameItem);
    if (audience) audience->React(baseModule->trialBehaviour()->feedback.HasCorrectTrialFeedback());
}

// The button turns red before the base class handles the click, and only if the level tells the
// child about wrong answers.
void QuizGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    const bool told = baseModule->trialBehaviour()->feedback.HasWrongTrialFeedback();
    if (told)
        if (const Ref<UITrialObject> button = gameItem->GetComponent<UITrialObject>(); button && button->itemBackground)
            button->itemBackground->color = wrongColor;
    BaseItemBehaviour::WrongItemClicked(gameItem);
    // A wrong answer is met with a gasp, never with the "ooh" of a right one.
    if (audience) audience->React(false);
}

// The colour depends on the item alone and not on the feedback settings. Filler cells have no item
// and are left as they are.
void QuizGameItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    if (!trialObject || !trialObject->Item()) return;
    if (const Ref<UITrialObject> button = trialObject.As<UITrialObject>(); button && button->itemBackground)
        button->itemBackground->color = trialObject->IsTarget() ? correctColor : wrongColor;
}

// The button leaves the active list before the base class starts to fade it, so Resize does not
// count a button that is on its way out.
void QuizGameItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    std::erase(baseModule->trialItemFactory()->activeTrialObjects, itemObject->GetComponent<BaseTrialObject>());
    BaseItemBehaviour::DisableTrialItem(itemObject, fadeTime, delay);
}

// The flag is up for exactly the span of the base routine, so code that asks it finds the trial
// still animating until the answers have been enabled.
Routine QuizGameItemBehaviour::EnableItemsAfterDelay(float delay) {
    baseModule->trialBehaviour()->trialAnimPlaying = true;
    co_await BaseItemBehaviour::EnableItemsAfterDelay(delay);
    baseModule->trialBehaviour()->trialAnimPlaying = false;
}

void QuizGameTrialBehaviour::Describe(Description<QuizGameTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

// Searches the grid's children instead of the factory's list, so the first match in screen order
// wins. In a grid of a filler, a wrong "M" and the right "A", asking for the target gives A and
// asking for a non-target gives M. The result is null if no answer fits. Without a quiz or a grid
// the base class searches.
Ref<BaseTrialObject> QuizGameTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    const Ref<QuizGame> quiz = baseModule.As<QuizGame>();
    if (!quiz || !quiz->grid) return BaseTrialBehaviour::GetTargetAnswerObject(target, testClickability);
    // Clickability counts only if both the caller and the behaviour's own switch ask for it; a
    // matching answer that cannot be clicked is then passed over and the search goes on.
    const bool mustBeClickable = testClickability && getTargetAnswerRequiresClickable;
    for (const Ref<SceneObject>& child : quiz->grid->sceneObject->Children()) {
        if (!child->ActiveSelf()) continue;
        const Ref<UITrialObject> answer = child->GetComponent<UITrialObject>();
        if (!answer || !answer->Item() || answer->IsTarget() != target) continue;
        if (!mustBeClickable || GameObjectExtensions::IsClickable(child)) return answer;
    }
    return nullptr;
}

}
