/*
 * Runs trials in which one of two letters is traced to answer. SetUpGame prepares the mask
 * textures, the font and the two traceable letters, which are reused from trial to trial.
 * GenerateTrial picks the target and a random side, and ShowTrial draws the target's mask and lays
 * the trace points over it. A finished trace arrives in OnTraceCompleted, which accepts one answer
 * for each trial and starts the routine for a right or a wrong one. The flag answered, reset by
 * GenerateTrial, ties these together.
 */
#include "ingame/games/lettertracing/LetterTracingGame.h"

#include "adaptation/Trial.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "engine/tween/Ease.h"
#include "ingame/games/lettertracing/TracePoint.h"
#include "ingame/games/lettertracing/TraceableObject.h"
#include "ingame/items/ItemPauseDisablers.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/layout/ViewFitters.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
// Also how long CorrectAnswerRoutine waits before it puts the faded letter back in its place.
constexpr float FADE_TIME = 0.5f;
/// The traced letter glides to the middle in this many seconds, and is heard again a second after.
constexpr float GLIDE_TIME = 1;
constexpr float LISTEN_AGAIN_TIME = 1;
constexpr float WIGGLE_DEGREES = 10;

/// The rich text of the item; empty without one.
std::string TextOf(const TrialItemPtr& item) {
    return item ? item->RichText() : std::string();
}

// Eases in and out between two values; t must lie in 0 to 1, which the caller ensures by clamping.
// From 0.25 to 0.5, a t of 0.25 gives about 0.289 and a t of 0.5 gives 0.375.
float SmoothStep(float from, float to, float t) {
    const float eased = t * t * (3 - 2 * t);
    return from + (to - from) * eased;
}

}

WENDRA_COMPONENT(LetterTracingFont);

void LetterTracingFont::Describe(Description<LetterTracingFont>& d) {
    d.Field("fontAsset", &LetterTracingFont::fontAsset);
    // Despite their names, this field and the next are assigned to a label's color in ChooseFont:
    // this one to the text drawn for the mask, the next to the two visible letters.
    d.Field("fontMaterialPlain", &LetterTracingFont::fontMaterialPlain);
    d.Field("fontMaterialOverlay", &LetterTracingFont::fontMaterialOverlay);
}

WENDRA_COMPONENT(LetterTracingGame);

void LetterTracingGame::Describe(Description<LetterTracingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("defaultFont", &LetterTracingGame::defaultFont);
    d.Field("rtText", &LetterTracingGame::rtText);
    d.Field("rtCamera", &LetterTracingGame::rtCamera);
    d.Field("maskTextureSize", &LetterTracingGame::maskTextureSize);
    d.Field("leftMask", &LetterTracingGame::leftMask);
    d.Field("rightMask", &LetterTracingGame::rightMask);
    d.Field("leftText", &LetterTracingGame::leftText);
    d.Field("rightText", &LetterTracingGame::rightText);
    d.Field("tracePointsHolderLeft", &LetterTracingGame::tracePointsHolderLeft);
    d.Field("tracePointsHolderRight", &LetterTracingGame::tracePointsHolderRight);
    d.Field("tracePointTemplate", &LetterTracingGame::tracePointTemplate);
    d.Field("correctLetterColor", &LetterTracingGame::correctLetterColor);
    d.Field("wrongLetterColor", &LetterTracingGame::wrongLetterColor);
    d.Operation("TestMasks", &LetterTracingGame::TestMasks);
}

void LetterTracingGame::SetUpGame() {
    CreateMaskTextures();
    ChooseFont();
    // Kept off between uses; RenderTextMask calls Render itself whenever it needs a picture.
    if (rtCamera) rtCamera->SetEnabled(false);
    LeftTraceObj = leftText ? leftText->GetComponentInParent<TraceableObject>() : nullptr;
    RightTraceObj = rightText ? rightText->GetComponentInParent<TraceableObject>() : nullptr;
    for (auto [letter, points] : {std::pair{LeftTraceObj, &leftPoints}, std::pair{RightTraceObj, &rightPoints}}) {
        if (!letter) continue;
        letter->OnTraceCompleted = [this](Ref<TraceableObject> traced) { OnTraceCompleted(traced); };
        letter->Game = this;
        // A pointer to the game's own list, so a letter sees the new points after each refill
        // without being told.
        letter->Points = points;
        letter->SetItemState(TrialItemState::DEACTIVATED);
    }
    if (leftMask) {
        const Ref<Transform> mask = leftMask->transform;
        // Packs the mask's x and y scale and its local y position into one vector.
        // GenerateTraceObjects uses these values of the left mask for the right one too.
        origMaskScalePos = {mask->LocalScale().x, mask->LocalScale().y, mask->LocalPosition().y};
    }
    if (const Ref<CustomItemPauseDisabler> hider = FindComponent<CustomItemPauseDisabler>())
        hider->onSetTrialItemsVisible.Add(this, &LetterTracingGame::OnSetTrialItemsVisible);
}

// Makes one blank square texture for each side. With a size out of range both stay null, and
// ShowTrial then draws no mask and lays no trace points.
void LetterTracingGame::CreateMaskTextures() {
    if (maskTextureSize <= 0 || maskTextureSize > static_cast<int>(Picture::MAX_SIDE)) {
        Log::Error("Unable to create textures for letter masks!");
        return;
    }
    leftTex = Texture::FromPicture(Picture(maskTextureSize, maskTextureSize));
    rightTex = Texture::FromPicture(Picture(maskTextureSize, maskTextureSize));
    leftTex->name = "LeftLetterTexture";
    rightTex->name = "RightLetterTexture";
}

void LetterTracingGame::ChooseFont() {
    Ref<LetterTracingFont> font = defaultFont;
    if (const Ref<SceneObject> overrider = Resources::LoadTemplate("LetterTracingFontOverride")) {
        // The override replaces the default font as a whole, colors included. A template without
        // the component changes nothing.
        if (const Ref<LetterTracingFont> found = overrider->GetComponent<LetterTracingFont>()) {
            Log::Info("Found font override!");
            font = found;
        }
    }
    if (!font) return;
    if (rtText) {
        // An empty font asset keeps the label's present font, while the color below is still
        // applied.
        if (!font->fontAsset.empty()) rtText->SetFont(font->fontAsset);
        rtText->color = font->fontMaterialPlain;
    }
    for (const Ref<WorldLabel>& label : {leftText, rightText}) {
        if (!label) continue;
        if (!font->fontAsset.empty()) label->SetFont(font->fontAsset);
        label->color = font->fontMaterialOverlay;
    }
}

void LetterTracingGame::StartGame() {
    // With a background scene, the instructions and the first trial are not started from here.
    if (backgroundScenes() == BackgroundScene::None) PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
    trialEvents().TrialEndingEvent.AddUnique(this, &LetterTracingGame::OnTrialEnding);
}

void LetterTracingGame::TearDownGame() {
    if (trialBehaviour()) trialEvents().TrialEndingEvent.Remove(this, &LetterTracingGame::OnTrialEnding);
    leftTex.reset();
    rightTex.reset();
}

void LetterTracingGame::UpdateGame() {
    if (!activeTrial()) return;
    // Entries can be null or disabled, so each point is tested before it is animated.
    for (std::vector<Ref<TracePoint>>* points : {&leftPoints, &rightPoints})
        for (const Ref<TracePoint>& point : *points)
            if (point && point->Enabled()) point->AnimatePoint();
}

std::shared_ptr<GameLevel> LetterTracingGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("LetterTracing");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->contentRawData = {"b | d", "i | l", "m | n"};
    ApplyFeedbackTestSettings(*level);
    return level;
}

std::optional<TrialItems> LetterTracingGame::GenerateTrial() {
    // Both sprites are dropped first, because ShowTrial makes one for the target's side only.
    // Otherwise the other letter would keep its mask from an earlier trial.
    leftRTSprite.reset();
    rightRTSprite.reset();
    for (const Ref<TraceableObject>& letter : {LeftTraceObj, RightTraceObj}) {
        if (!letter) continue;
        // The two letters outlive a trial, so each is added to the factory's list only when it is
        // not there yet; a second entry would list it twice.
        if (trialItemFactory() && !std::ranges::count(trialItemFactory()->activeTrialObjects, letter))
            trialItemFactory()->activeTrialObjects.push_back(letter);
        letter->sceneObject->SetActive(true);
        letter->SetItemState(TrialItemState::ACTIVE);
        letter->IsClickable = true;
        // In place before the markers are laid over it, not first at the frame's end.
        if (const auto positioner = letter->GetComponentInChildren<ScreenPercentagePositioner>())
            positioner->UpdatePosition();
    }

    answered = false;
    Trial& trial = *activeTrial();
    if (trial.items.size() != 2) Log::Warning("LetterTracingGame needs exactly two items, got {}!", trial.items.size());
    const TrialItems targets = trial.GetTargets();
    // Only the first target is traced, and the first item that is not it becomes the other letter.
    // Any further items are not shown.
    const TrialItemPtr target = targets.empty() ? nullptr : targets.front();
    if (!target) {
        Log::Warning("The tracing trial has no letter to trace; it is skipped.");
        return std::nullopt;
    }
    const auto found = std::ranges::find_if(trial.items, [&](const TrialItemPtr& item) { return item != target; });
    const TrialItemPtr other = found == trial.items.end() ? nullptr : *found;
    ShowTrial(target, other, Random::Value() > 0.5f);
    // Without a second letter the target stands alone, and its side's partner stays away.
    if (!other) {
        // ShowTrial has just given the lone target to one side and null to the other, so the side
        // without an item is the one to put away.
        const Ref<TraceableObject> alone = LeftTraceObj->Item() ? RightTraceObj : LeftTraceObj;
        std::erase(trialItemFactory()->activeTrialObjects, alone);
        alone->SetItemState(TrialItemState::DEACTIVATED);
    }
    SetTrialInstruction();
    PlayTrialInstruction(0);
    return trial.items;
}

// Puts the target on the chosen side and the other item, which may be null, on the opposite one.
// The order matters: the label sizes are settled before GenerateTraceObjects reads the font size,
// and the mask is drawn before its texture is read back for the samples.
void LetterTracingGame::ShowTrial(const TrialItemPtr& target, const TrialItemPtr& other, bool targetLeft) {
    const TrialItemPtr left = targetLeft ? target : other;
    const TrialItemPtr right = targetLeft ? other : target;
    if (leftTex && rightTex) {
        const std::shared_ptr<Sprite> mask = RenderTextMask(TextOf(target), targetLeft ? leftTex : rightTex);
        (targetLeft ? leftRTSprite : rightRTSprite) = mask;
    }
    leftText->text = TextOf(left);
    rightText->text = TextOf(right);
    // Full opacity again, whatever alpha an earlier trial left on the labels.
    leftText->color.a = rightText->color.a = 1;
    if (leftMask) leftMask->sprite = leftRTSprite;
    if (rightMask) rightMask->sprite = rightRTSprite;
    ItemTextResizer::NormalizeRichTextSize({leftText, rightText}, false);

    LeftTraceObj->ResetTrace();
    RightTraceObj->ResetTrace();
    const Ref<WorldLabel> targetText = targetLeft ? leftText : rightText;
    if (const std::shared_ptr<Texture>& tex = targetLeft ? leftTex : rightTex) {
        GenerateTraceObjects(ComputeLetterTracePoints(tex->ReadPixels()), targetText->GetComponent<RectTransform>(),
                             targetLeft ? tracePointsHolderLeft : tracePointsHolderRight,
                             targetLeft ? leftPoints : rightPoints);
    }
    LeftTraceObj->SetItem(left);
    RightTraceObj->SetItem(right);
    (targetLeft ? LeftTraceObj : RightTraceObj)->filledColor = correctLetterColor;
    (targetLeft ? RightTraceObj : LeftTraceObj)->filledColor = wrongLetterColor;
    // Turned upright again, in case a wrong answer's wiggle was cut short and left a letter
    // tilted.
    for (const Ref<TraceableObject>& letter : {LeftTraceObj, RightTraceObj})
        letter->transform->SetLocalRotation(Quat(1, 0, 0, 0));
}

Ref<TraceableObject> LetterTracingGame::OtherLetter(const Ref<TraceableObject>& letter) const {
    return letter == LeftTraceObj ? RightTraceObj : LeftTraceObj;
}

// Takes a finished trace as the trial's answer. A right answer ends the trial at once while its
// glide goes on; after a wrong one, WrongAnswerRoutine ends the trial when the wiggle is over.
void LetterTracingGame::OnTraceCompleted(Ref<TraceableObject> letter) {
    if (!activeTrial() || !letter) return;
    letter->IsClickable = false;
    // A trial takes one answer: a touch on the other letter while the traced one fills, or a fill that ends after a
    // wrong touch, would end the trial a second time.
    const Ref<TraceableObject> other = OtherLetter(letter);
    if (answered || (!letter->IsTarget() && other && other->FullyTraced())) return;
    answered = true;
    if (other) other->IsClickable = false;
    const Reaction reaction{.highlight = true, .highlightOffset = Vec3(0), .changeExpression = true};
    if (letter->IsTarget()) {
        // A result that is already set is left alone, and the reaction is not played; the glide
        // and the end of the trial follow all the same.
        if (trialResult() == TrialResult::Undetermined) {
            SetTrialResult(TrialResult::CorrectOnFirst);
            CorrectClicked(letter->sceneObject, 1, reaction);
        }
        StartRoutine(CorrectAnswerRoutine(letter));
        trialBehaviour()->EndTrial();
        return;
    }
    // Set before the trial ends, because OnTrialEnding reads the result to decide whether to clear
    // the traces.
    SetTrialResult(TrialResult::Wrong);
    LeftTraceObj->filledColor = RightTraceObj->filledColor = wrongLetterColor;
    WrongClicked(letter->sceneObject, reaction);
    StartRoutine(WrongAnswerRoutine(letter->transform));
}

// Clears the traces of both letters after a canceled or wrong trial. After a right answer they
// stay, since the traced letter is still gliding to the middle.
void LetterTracingGame::OnTrialEnding() {
    if (trialResult() != TrialResult::Canceled && trialResult() != TrialResult::Wrong) return;
    for (const Ref<TraceableObject>& letter : {LeftTraceObj, RightTraceObj})
        if (letter) letter->ResetTrace();
}

// Hides or shows the parts of both letters and leaves the letters themselves active. The list of
// objects passed in is not used.
void LetterTracingGame::OnSetTrialItemsVisible(const TrialObjects&, bool visible) {
    for (const Ref<SpriteMask>& mask : {leftMask, rightMask})
        if (mask) mask->SetEnabled(visible);
    for (const Ref<WorldLabel>& label : {leftText, rightText})
        if (label && label->renderer) label->renderer->SetEnabled(visible);
    // The markers show only inside a mask, so they go with it.
    for (const Ref<SceneObject>& holder : {tracePointsHolderLeft, tracePointsHolderRight})
        if (holder) holder->SetActive(visible);
}

// Fades the other letter, glides the traced one to the middle, replays the sounds, then fades it
// too and puts its position back. With the set times this takes about two and a half seconds.
Routine LetterTracingGame::CorrectAnswerRoutine(Ref<TraceableObject> letter) {
    if (const Ref<TraceableObject> other = OtherLetter(letter); other && other->sceneObject->ActiveInHierarchy())
        FadeAndResetTrialItem(other->sceneObject, false, FADE_TIME, 0);
    const Ref<ScreenPercentagePositioner> positioner = letter->GetComponentInChildren<ScreenPercentagePositioner>();
    const float startX = positioner ? positioner->horizontalPos : 0.5f;
    // Switched off for the glide, so that the position changes only through the calls made here.
    if (positioner) positioner->SetEnabled(false);
    trialBehaviour()->trialAnimPlaying = true;

    float elapsed = 0;
    while (elapsed < GLIDE_TIME) {
        elapsed += Time::deltaTime;
        if (positioner && letter) {
            // The clamp makes the last step land on exactly 0.5, however far the final frame
            // overshoots the glide time.
            positioner->horizontalPos = SmoothStep(startX, 0.5f, std::clamp(elapsed / GLIDE_TIME, 0.0f, 1.0f));
            positioner->UpdatePosition();
        }
        co_await NextFrame();
    }
    ReplayStimuli();
    co_await Seconds(LISTEN_AGAIN_TIME);

    trialBehaviour()->trialAnimPlaying = false;
    if (letter) FadeAndResetTrialItem(letter->sceneObject, false, FADE_TIME, 0);
    co_await Seconds(FADE_TIME);
    if (positioner) {
        // Put back only after the fade has had its time, so the jump is not seen. Without this the
        // letter would start its next trial in the middle, and that place would be read as its
        // startX.
        positioner->horizontalPos = startX;
        positioner->SetEnabled(true);
        positioner->UpdatePosition();
    }
}

// Wiggles the letter for about 0.2 seconds and then ends the trial. If the letter goes away
// meanwhile, the turns stop but the trial is still ended.
Routine LetterTracingGame::WrongAnswerRoutine(Ref<Transform> letter) {
    // Three eased turns about the letter's own angle: one way, the other, and back. The angle is set from the start
    // each frame, so that it never wraps around on its way back.
    struct Turn {
        float from, to, seconds;
    };
    constexpr Turn TURNS[] = {
        {0, WIGGLE_DEGREES, 0.05f}, {WIGGLE_DEGREES, -WIGGLE_DEGREES, 0.1f}, {-WIGGLE_DEGREES, 0, 0.05f}};
    // Remembered before the first wait, so that the check at the end can tell this trial from a
    // later one.
    const auto trial = activeTrial();
    const Vec3 start = letter->LocalEulerAngles();
    for (const Turn& turn : TURNS) {
        for (float elapsed = 0; letter;) {
            elapsed += Time::deltaTime;
            const float t = Eased(Ease::CubicInOut, std::clamp(elapsed / turn.seconds, 0.0f, 1.0f));
            letter->SetLocalEulerAngles(start + Vec3(0, 0, turn.from + (turn.to - turn.from) * t));
            // Leaves without waiting for a frame, so the next turn begins in the same frame. By
            // now t is 1, and the turn has reached its exact end angle.
            if (elapsed >= turn.seconds) break;
            co_await NextFrame();
        }
    }
    // The trial may have ended meanwhile, by its time running out or a pause's skip; then it is not ended again,
    // and a next trial is not ended in its place.
    if (trialBehaviour() && activeTrial() == trial && trialBehaviour()->trialState() != TrialState::Ending)
        trialBehaviour()->EndTrial();
}

}
