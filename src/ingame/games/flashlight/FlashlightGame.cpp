/*
 * Moves a spot of light along a sentence on a wall, then asks a question about it in a dialog or
 * among pictures. GenerateTrial fills the texts, lays out the sentence, sets the light's path and
 * time, and places camera and player; MovementFinished then puts out the light and opens the
 * answer panel. When a trial finishes, its result goes to the speed adjuster, which sets the
 * light's time in the next one. Whether the sentence fits the screen decides if camera and player
 * stand still or follow the light.
 */
#include "ingame/games/flashlight/FlashlightGame.h"

#include "avatar/motion/AnimatorLookAtTarget.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/flashlight/FlashlightMotion.h"
#include "ingame/items/factories/UIItemFactory.h"
#include "ingame/items/objects/TextAnswerObjects.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/layout/ZoomFill.h"

#include <cmath>

namespace WendraGame {

namespace {

/// Seconds after a trial's end, beyond the framework's delay, before its answers go.
constexpr float ANSWERS_LINGER = 1;
/// Seconds from the light's arrival to the dialog.
constexpr float DIALOG_DELAY = 0.3f;
/// The floor's pattern repeats after this many units, so it may be moved back by as much unseen.
constexpr float GROUND_WRAP = 10;
constexpr float LOOK_AT_BODY_WEIGHT = 0.125f;

}

WENDRA_COMPONENT(FlashlightGame);

// The strings are the names that scene data binds to. MovementFinished is exposed as an operation,
// so it can be called by name when the light's movement ends.
void FlashlightGame::Describe(Description<FlashlightGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("spotlightSizeCurve", &FlashlightGame::spotlightSizeCurve);
    d.Field("wallText", &FlashlightGame::wallText);
    d.Field("lightTarget", &FlashlightGame::lightTarget);
    d.Field("spotLightMask", &FlashlightGame::spotLightMask);
    d.Field("dialogContainer", &FlashlightGame::dialogContainer);
    d.Field("dialogueText", &FlashlightGame::dialogueText);
    d.Field("imageSelection", &FlashlightGame::imageSelection);
    d.Field("imageText", &FlashlightGame::imageText);
    d.Field("dialogTrials", &FlashlightGame::dialogTrials);
    d.Field("imageTrials", &FlashlightGame::imageTrials);
    d.Field("ground", &FlashlightGame::ground);
    d.Field("spotlightFollow", &FlashlightGame::spotlightFollow);
    d.Field("playerFollow", &FlashlightGame::playerFollow);
    d.Field("cameraFollow", &FlashlightGame::cameraFollow);
    d.Operation("MovementFinished", &FlashlightGame::MovementFinished);
}

// The trial type is read here because the choice of factory depends on it; FillItems and
// MovementFinished use it again later. If neither answer panel offers a factory, the base class
// sets one up.
void FlashlightGame::InitItemFactory() {
    trialType = GetModuleParam(ModuleParams::TrialType, TrialType::Dialog);
    if (const Ref<UIItemFactory> chosen = TextAnswerPanels::ChooseFactory(trialType, dialogTrials, imageTrials))
        return UseItemFactory(chosen);
    BaseTrialGame::InitItemFactory();
}

void FlashlightGame::SetUpGame() {
    trialBehaviour()->trialEvents.TrialFinishedEvent.Add(this, &FlashlightGame::UpdateTrialSpeed);
    // Clamped before the curve is evaluated, so a level's parameter can't ask for a size outside
    // the supported limits.
    flashlightSize =
        std::clamp(GetModuleParam(ModuleParams::FlashlightSize, 3.3333f), SPOTLIGHT_MIN_SIZE, SPOTLIGHT_MAX_SIZE);
    if (spotLightMask) {
        spotLightMask->zoom = spotlightSizeCurve.Evaluate(flashlightSize);
        // Only the height is scaled, from 0 to 1, so the spot can be made flatter but not taller.
        spotLightMask->scaleMul =
            Vec3(1, std::clamp(GetModuleParam(ModuleParams::FlashlightHeight, 1.0f), 0.0f, 1.0f), 1);
        // The mask stays off until a trial has put the light at its start.
        spotLightMask->sceneObject->SetActive(false);
    }
    speedAdjuster = std::make_unique<ReadingSpeedAjuster>();
    // The default of -1 stands for no fixed speed, so 0 still counts as a fixed value.
    if (const float fixed = GetModuleParam(ModuleParams::ReadingSpeedValue, -1.0f); fixed >= 0)
        speedAdjuster->SetFixedValue(fixed);
    HideAnswerPanels();
}

void FlashlightGame::StartGame() {
    HoldTheFlashlight();
    if (ground) {
        // Kept as the upper limit for the floor's x, to which GenerateTrial wraps it back.
        originalGroundX = ground->transform->Position().x;
        const std::shared_ptr<Material> material = ground->SharedMaterial();
        // Without a material, or with a texture scale of 0, one repeat over the whole floor is
        // assumed, which avoids dividing by zero.
        const float tiling = material && material->textureScale.x != 0 ? material->textureScale.x : 1;
        // The width of one repeat of the pattern: a floor scaled to 40 with a tiling of 4 repeats
        // every 10 units.
        groundTileSize = ground->transform->LocalScale().x / tiling;
    }
    flashlightHalo = SceneObject::Find("Halo");
    if (flashlightHalo) flashlightHalo->SetActive(false);
    PlayLevelInstructionsAndStartTrial(0.2f);
}

// Adds a look-at component beside the avatar's animator, to turn the body towards one scene object
// and take the left hand to another. Each target is optional, and without an avatar the game logs
// a warning and goes on.
void FlashlightGame::HoldTheFlashlight() {
    const Ref<SceneObject> avatar = sceneAvatar();
    const Ref<Animator> animator = avatar ? avatar->GetComponentInChildren<Animator>() : nullptr;
    if (!animator) return Log::Warning("The flashlight game has no avatar to hold the flashlight");
    lookAt = animator->sceneObject->AddComponent<AnimatorLookAtTarget>();
    lookAt->animator = animator;
    if (const Ref<SceneObject> target = SceneObject::Find("PlayerLookTarget")) lookAt->lookAtTarget = target->transform;
    if (const Ref<SceneObject> hand = SceneObject::Find("FlashlightIKPosition"))
        lookAt->leftHandIKTarget = hand->transform;
    lookAt->lookAtBodyWeight = LOOK_AT_BODY_WEIGHT;
}

// Each group holds a sentence for the wall (PREVIEW), a question (MODEL) and the answers, with the
// right one marked as target. The Finnish and English lists follow the same pattern, and the last
// sentence is much longer than the rest, to try out wide text.
std::shared_ptr<GameLevel> FlashlightGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("FlashlightGameDialog");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->adaptationSettings().adaptation = AdaptationType::GroupedSetsAdaptation;
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::fixedOrder, true);
    level->adaptationSettings().AddAdaptationParam(GroupedSetsAdaptationParams::noItemSounds, true);
    level->moduleSettings().AddModuleParam(ModuleParams::TrialType, TrialType::Dialog);
    // From the game's own random source, so that a seeded run (a test, a benchmark) shows the same spot each time.
    level->moduleSettings().AddModuleParam(ModuleParams::FlashlightSize,
                                           Random::Range(SPOTLIGHT_MIN_SIZE, SPOTLIGHT_MAX_SIZE));
    level->moduleSettings().AddModuleParam(ModuleParams::FlashlightHeight, Random::Range(0.5f, 1.0f));
    if (LaunchConfig::Instance().Locale == LanguageCode::FI) {
        level->contentRawData = {
            "group:",
            R"(Aurinko on kuuma. itemType="PREVIEW")",
            R"(Onko se totta? itemType="MODEL")",
            R"(kyllä target="true")",
            "ei",
            "group:",
            R"(Kala osaa lentää. itemType="PREVIEW")",
            R"(Onko se totta? itemType="MODEL")",
            "kyllä",
            R"(ei target="true")",
            "group:",
            R"(Näetkö lepakon? itemType="PREVIEW")",
            R"(Mikä oli kysymys? itemType="MODEL")",
            R"(Näetkö lepakon? target="true")",
            "Nukkuuko lepakko?",
            "group:",
            R"(Tomi ja hänen koiransa menivät lampun kanssa luolaan, ja sen perältä he löysivät laatikollisen kultaa. itemType="PREVIEW")",
            R"(Mitä he löysivät? itemType="MODEL")",
            R"(kultaa target="true")",
            "kissan",
            "hatun",
            "sängyn",
        };
        ApplyFeedbackTestSettings(*level);
        return level;
    }
    level->contentRawData = {
        "group:",
        R"(The sun is hot. itemType="PREVIEW")",
        R"(Is that true? itemType="MODEL")",
        R"(yes target="true")",
        "no",
        "group:",
        R"(Fish can fly. itemType="PREVIEW")",
        R"(Is that true? itemType="MODEL")",
        "yes",
        R"(no target="true")",
        "group:",
        R"(Do you see the bat? itemType="PREVIEW")",
        R"(What was the question? itemType="MODEL")",
        R"(Do you see the bat? target="true")",
        "Is the bat asleep?",
        "group:",
        R"(Tom and his dog went down into the cave with a lamp, and at the end of it they found a box of gold. itemType="PREVIEW")",
        R"(What did they find? itemType="MODEL")",
        R"(gold target="true")",
        "a cat",
        "a hat",
        "a bed",
    };
    ApplyFeedbackTestSettings(*level);
    return level;
}

// The order matters: texts first, then layout, then the light's path, and the floor only after the
// camera has moved. The reading itself goes on after this returns, until MovementFinished.
std::optional<TrialItems> FlashlightGame::GenerateTrial() {
    // Makes a dialog still waiting from the previous trial stay closed.
    ++trialSerial;
    imageText->text.clear();
    dialogueText->text.clear();
    // MovementFinished switched the wall text off, so it has to be enabled again for the new
    // sentence.
    wallText->renderer->SetEnabled(true);
    FillItems();

    // World positions of the line's two ends. The light starts before the left one and stops
    // beyond the right one, so the first and last letters are passed over completely.
    const auto [left, right] = LayOutWallText();
    const float y = wallText->transform->Position().y;
    lightTarget->start = Vec3(left - LIGHT_LEAD_IN, y, 0);
    lightTarget->end = Vec3(right + LIGHT_LEAD_OUT, y, 0);
    const TextLayout& layout = wallText->GetLayout();
    const int words = static_cast<int>(layout.words.size());
    // As laid out: tags are not counted, spaces are.
    lightTarget->moveTime = speedAdjuster->GetValue(static_cast<int>(layout.characters.size()), words);

    // Taken before the camera jumps back to the start, for comparison with the phase afterwards.
    const float phaseBefore = GroundPhase();
    // Both followers are switched off while they are placed by hand; they come back on below only
    // if the text is too wide.
    if (playerFollow) playerFollow->SetEnabled(false);
    if (cameraFollow) cameraFollow->SetEnabled(false);
    if (GameSettings::logging.fullLogs) {
        LogTrialEvent(GameLogEventType::AdaptationParams, {{"rawSpeedValue", speedAdjuster->GetRawSpeedValue()},
                                                           {"textShowTime", lightTarget->moveTime},
                                                           {"flashlightSize", flashlightSize}});
    }
    PlaceFollowers(lightTarget->start);

    if (ground) {
        // Shifts the floor so that its pattern keeps its place relative to the camera, and the
        // jump back isn't seen. With a repeat of 10, floor at 0 and camera going from 23 to -4,
        // the phase goes from -3 to 4; x becomes -7, and -7 + 4 is -3 again.
        float x = ground->transform->Position().x + (phaseBefore - GroundPhase());
        while (x > originalGroundX)
            x -= GROUND_WRAP;
        const Vec3 position = ground->transform->Position();
        ground->transform->SetPosition(Vec3(x, position.y, position.z));
    }

    lightTarget->SetEnabled(true);
    if (spotLightMask) spotLightMask->sceneObject->SetActive(true);
    if (flashlightHalo) flashlightHalo->SetActive(true);
    // A wide text needs camera and player to travel with the light. The player is put at the
    // light's start first, so that following doesn't begin with a leap from the last trial's
    // place.
    if (!textFits) {
        if (cameraFollow) cameraFollow->SetEnabled(true);
        if (playerFollow) {
            playerFollow->transform->SetPosition(lightTarget->start + playerFollow->offset);
            playerFollow->SetEnabled(true);
        }
    }

    // Cleared in MovementFinished; until then the trial counts as still being presented.
    trialBehaviour()->trialAnimPlaying = true;
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationStart);
    return activeTrial()->items;
}

// Sorts items by role: the preview goes on the wall, the model becomes the question in the panel
// that matches the trial type, and the rest are made into answers by the factory.
void FlashlightGame::FillItems() {
    for (const TrialItemPtr& item : activeTrial()->items) {
        if (item->itemType == ItemType::PREVIEW)
            wallText->text = item->RichText();
        else if (item->itemType == ItemType::MODEL)
            (trialType == TrialType::ImageSelection ? imageText : dialogueText)->text = item->RichText();
        else
            trialItemFactory()->CreateItem(item);
    }
}

// Lays the text out twice: once to see whether it fits, and again after alignment and pivot have
// changed, since both move the line. Returns the world x of the first line's left and right ends
// and leaves the verdict in textFits.
std::pair<float, float> FlashlightGame::LayOutWallText() {
    const Ref<Camera> camera = Camera::Main();
    const Ref<RectTransform> rect = wallText->GetComponent<RectTransform>();
    const auto firstLine = [&] {
        const TextLayout& layout = wallText->ForceLayout();
        // An empty text has no lines; its ends are both 0, so it has no width and counts as
        // fitting.
        if (layout.lines.empty()) return std::pair(0.0f, 0.0f);
        const Rect extents = layout.lines.front().extents;
        return std::pair(extents.x, extents.x + extents.width);
    };

    const auto [left, right] = firstLine();
    textFits = true;
    if (camera) {
        // Viewport coordinates run from 0 to 1 across the screen, so the difference of the two
        // ends is the share of its width that the text takes up.
        const float from = camera->WorldToViewportPoint(wallText->transform->TransformPoint(Vec3(left, 0, 0))).x;
        const float to = camera->WorldToViewportPoint(wallText->transform->TransformPoint(Vec3(right, 0, 0))).x;
        textFits = std::abs(to - from) <= FITTING_SHARE;
    }
    if (textFits)
        Log::Info("The text DOES fit the screen!");
    else
        Log::Info("The text does NOT fit the screen!");
    const Vec3 position = wallText->transform->Position();
    wallText->transform->SetPosition(Vec3(0, position.y, position.z));
    // Fitting text is centred around x = 0; wide text begins there and runs to the right, the way
    // the light goes.
    wallText->alignment = textFits ? TextAlignment::Center : TextAlignment::Left;
    if (rect) rect->SetPivot(textFits ? Vec2(0.5f, 0.5f) : Vec2(0, 0.5f));

    // The first measurement no longer holds after the changes above, so the light's path is taken
    // from a fresh layout.
    const auto [newLeft, newRight] = firstLine();
    return {wallText->transform->TransformPoint(Vec3(newLeft, 0, 0)).x,
            wallText->transform->TransformPoint(Vec3(newRight, 0, 0)).x};
}

// How far the floor is from the camera within one repeat of its pattern. fmod keeps the sign, so
// two phases may differ by a whole repeat, which looks the same. Without floor, camera or tile
// size it is 0, and GenerateTrial then makes no phase correction.
float FlashlightGame::GroundPhase() const {
    const Ref<Camera> camera = Camera::Main();
    if (!ground || !camera || groundTileSize == 0) return 0;
    return std::fmod(ground->transform->Position().x - camera->transform->Position().x, groundTileSize);
}

// The spotlight begins at the light's start in either case. With fitting text, camera and player
// are placed by the label and stay there; otherwise the camera begins at the light, and
// GenerateTrial places the player.
void FlashlightGame::PlaceFollowers(Vec3 start) {
    if (spotlightFollow) spotlightFollow->transform->SetPosition(start + spotlightFollow->offset);
    const Vec3 label = wallText->transform->Position();
    if (cameraFollow) cameraFollow->transform->SetPosition((textFits ? label : start) + cameraFollow->offset);
    if (textFits && playerFollow) playerFollow->transform->SetPosition(label + playerFollow->offset);
}

void FlashlightGame::MovementFinished() {
    if (GameSettings::logging.fullLogs) LogTrialEvent(GameLogEventType::TrialAnimationEnd);
    // The sentence goes before the question appears, so it must be answered from memory.
    wallText->renderer->SetEnabled(false);
    trialBehaviour()->trialAnimPlaying = false;
    if (flashlightHalo) flashlightHalo->SetActive(false);
    if (spotLightMask) spotLightMask->sceneObject->SetActive(false);
    lightTarget->SetEnabled(false);
    if (trialType == TrialType::ImageSelection) {
        imageSelection->SetActive(true);
        return;
    }
    // The dialog opens a moment later, and by then another trial or the level's end may have come,
    // so the serial is checked again when the delay is over. The picture panel above opens at once
    // and needs no such check.
    const int serial = trialSerial;
    EventScheduler::Instance()->ScheduleWeakEvent(
        Ref<Object>(this),
        [this, serial] {
            if (serial == trialSerial && !levelEnded()) dialogContainer->SetActive(true);
        },
        DIALOG_DELAY);
}

// Runs when a trial finishes, so a changed speed first shows in the moveTime of the next trial.
void FlashlightGame::UpdateTrialSpeed() {
    speedAdjuster->UpdateValue(trialResult());
}

// Waits a second longer than asked, so the answers can still be seen after the trial's end, then
// resets them before their panels are hidden.
Routine FlashlightGame::HideTrialItemsAfterDelay(bool, float delay) {
    co_await Seconds(delay + ANSWERS_LINGER);
    if (const Ref<BaseItemFactory> factory = trialItemFactory()) factory->ResetTrialItems();
    HideAnswerPanels();
}

void FlashlightGame::HideAnswerPanels() {
    TextAnswerPanels::Hide(dialogContainer, imageSelection);
}

}
