/*
 * Shows a sentence with its words run together and takes pins in the gaps where spaces belong.
 * Each trial measures the spacing that closes the spaces, lays out the sentence and fills a tray
 * with the pins needed. Pins reach the text by drag or tap, and the list of used pins is what
 * ApplyPins judges: wrong pins fly back, while right ones are remembered in case the same sentence
 * comes again. After a right answer the spaces can open, and the game then waits for
 * ContinueFinishingTrial. Gaps are found in the text's own space, but pins are placed in world
 * space.
 */
#include "ingame/games/segmentation/SegmentationTask.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/run/Game.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/layout/Layout.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/segmentation/SegmentationText.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/SentenceItemBehaviour.h"
#include "ingame/trial/TrialEvents.h"
#include "ingame/wisp/WispTarget.h"
#include "shell/settings/GameSettings.h"

#include <algorithm>

namespace WendraGame {

namespace {

/// After the curtain has lifted, in seconds, as after the instructions of other games.
constexpr float FIRST_TRIAL_DELAY = 0.5f;
constexpr float HIDE_DELAY = 0.66f;
// Seconds for which the sentence stays run together before its spaces start to open.
constexpr float SPACES_WAIT = 0.5f;
constexpr float SPACES_OPEN = 0.75f;
/// A tray of this many pins or more lays them out in two rows.
constexpr int PINS_FOR_TWO_ROWS = 12;
/// World units a second.
constexpr float PIN_GLIDE_SPEED = 7;
constexpr float PIN_RETURN_SPEED = 5;
// A pin close to its place in the tray still takes this long to return, so that its full turn can
// be seen.
constexpr float PIN_RETURN_MIN_SECONDS = 0.25f;
// Limits for the level's font size parameter: 0 is raised to 0.1, and 3 is lowered to 2.
constexpr float FONT_SIZE_MUL_MIN = 0.1f;
/// Canvas units between the pins and the cushion's edge.
constexpr float CUSHION_PADDING = 12;
constexpr float FONT_SIZE_MUL_MAX = 2;

// Tolerates a null object, so callers can pass scene references that have not been set.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void ShowButton(const Ref<Button>& button, bool shown) {
    if (button) button->sceneObject->SetActive(shown);
}

}

WENDRA_COMPONENT(Pin);
WENDRA_COMPONENT(WordClickListener);
WENDRA_COMPONENT(SegmentationTask);
WENDRA_COMPONENT(SegmentationTrialBehaviour);

// The pins.

void Pin::Describe(Description<Pin>& d) {
    d.Field("segmentationModule", &Pin::segmentationModule);
}

void Pin::OnCreate() {
    pinIndex = -1;
    positioned = false;
}

// The tweens' callbacks hold a plain pointer to this pin, so none may run once it is gone.
void Pin::OnDestroy() {
    StopFlights();
}

// Every new flight begins here, so that an older one does not keep pulling the pin elsewhere.
// Stopping a return flight early means the pin is not put back under the tray by that flight.
void Pin::StopFlights() {
    placementTween.Stop();
    turnTween.Stop();
    scaleTween.Stop();
    placementTween = {};
    turnTween = {};
    scaleTween = {};
}

void Pin::SetTakesInput(bool value) {
    takesInput = value;
}

// Moves the pin under the container of used pins, where TrayPins no longer finds it. The world
// pose is kept so that it does not jump, then the scale is set to 1, because pins in a crowded
// tray are drawn smaller.
void Pin::LeaveTray() {
    if (!segmentationModule || !segmentationModule->usedPinsContainer) return;
    sceneObject->SetParent(segmentationModule->usedPinsContainer->sceneObject, Keep::WorldPose);
    transform->SetLocalScale(Vec3(1));
}

// Later drag events act only if this one has set the flag, so a pin that refuses input here stays
// put for the whole gesture.
void Pin::OnBeginDrag(PointerEvent&) {
    if (!segmentationModule || !segmentationModule->AllowAdjustPins() || !takesInput) return;
    dragged = true;
    LeaveTray();
}

void Pin::OnDrag(PointerEvent& event) {
    if (!dragged || !segmentationModule || !segmentationModule->AllowAdjustPins()) return;
    // Decided anew on each move: over a free gap the pin snaps into it, elsewhere it follows the
    // pointer. OnEndDrag acts on the last outcome.
    positioned = false;
    const Vec3 pointer = segmentationModule->ScreenToWorld(event.position);
    if (const auto gap = segmentationModule->HandlePinPosition(pointer, pinIndex)) {
        positioned = true;
        pinIndex = gap->newPinIndex;
        transform->SetPosition(gap->pinPosition);
    } else {
        transform->SetPosition(pointer);
        // Away from a gap the pin is kept in its parent's plane, whatever depth the pointer's
        // world position had.
        const Vec3 local = transform->LocalPosition();
        transform->SetLocalPosition({local.x, local.y, 0});
    }
}

// Does not ask whether pins may still be adjusted: a drag that has begun must end with the pin
// either in the used list or on its way to the tray.
void Pin::OnEndDrag(PointerEvent&) {
    if (!dragged || !segmentationModule) return;
    if (positioned) {
        segmentationModule->AddUsedPin(this);
        segmentationModule->PlayPinSound(true);
    } else {
        segmentationModule->RemoveUsedPin(this);
        BackToContainer();
    }
    segmentationModule->UpdateWisp();
    dragged = false;
}

// A tap on a placed pin sends it back. A pin that is being dragged, is in flight or was restored
// from the last try does not react.
void Pin::OnPointerClick(PointerEvent&) {
    if (!segmentationModule || !segmentationModule->AllowAdjustPins() || dragged || !positioned || !takesInput) return;
    segmentationModule->RemoveUsedPin(this);
    BackToContainer();
    segmentationModule->UpdateWisp();
}

void Pin::AnimateIntoPlace(Vec3 target) {
    StopFlights();
    SetTakesInput(false);
    // Speed is constant, so the time grows with the distance: 3.5 units take half a second.
    const float seconds = glm::distance(transform->Position(), target) / PIN_GLIDE_SPEED;
    placementTween = TweenPosition(transform, target, seconds).Ease(Ease::CubicInOut).OnComplete([this] {
        placementTween = {};
        SetTakesInput(true);
    });
}

void Pin::BackToContainer() {
    if (!segmentationModule) return;
    StopFlights();
    positioned = false;
    SetTakesInput(false);
    segmentationModule->PlayPinSound(false);
    // At 5 units a second a distance of 1 would take 0.2 seconds and is stretched to 0.25, while a
    // distance of 5 takes a full second.
    const float seconds =
        std::max(PIN_RETURN_MIN_SECONDS, glm::distance(transform->Position(), containerPosition) / PIN_RETURN_SPEED);
    // A whole turn, clockwise or the other way at random, so the pin ends as upright as it
    // started.
    const float turn = Random::Value() > 0.5f ? 360.0f : -360.0f;
    turnTween = TweenLocalRotation(transform, Vec3(0, 0, turn), seconds).Relative().Ease(Ease::CubicInOut);
    // The pin is still outside the tray while it flies, so it has to take on the tray's scale
    // itself. Once it lands under the tray, its own scale can be 1 again without a visible jump.
    if (segmentationModule->pinContainer)
        scaleTween = TweenScale(transform, segmentationModule->pinContainer->transform->LocalScale(), seconds)
                         .Ease(Ease::CubicInOut);
    // Only on landing does the pin join the tray again and take input, so a tap on the text cannot
    // pick a pin that is still flying back.
    placementTween = TweenPosition(transform, containerPosition, seconds).Ease(Ease::CubicInOut).OnComplete([this] {
        placementTween = {};
        transform->SetLocalRotation(Quat(1, 0, 0, 0));
        SetTakesInput(true);
        if (segmentationModule && segmentationModule->pinContainer) {
            sceneObject->SetParent(segmentationModule->pinContainer->sceneObject, Keep::WorldPose);
            transform->SetLocalScale(Vec3(1));
        }
    });
}

// Taps on the text.

void WordClickListener::Describe(Description<WordClickListener>& d) {
    d.Field("segmentationModule", &WordClickListener::segmentationModule);
}

// A tap on the text places a pin from the tray; the end of a drag across it does not.
void WordClickListener::OnPointerClick(PointerEvent& event) {
    if (dragging || !Enabled() || !segmentationModule || !segmentationModule->AllowAdjustPins()) return;
    segmentationModule->PlacePinByTap(event.position);
}

// The game.

void SegmentationTask::Describe(Description<SegmentationTask>& d) {
    d.Base<BaseTrialGame>();
    d.Field("trialText", &SegmentationTask::trialText);
    d.Field("wordClickListener", &SegmentationTask::wordClickListener);
    d.Field("applyButton", &SegmentationTask::applyButton);
    d.Field("continueFinishingButton", &SegmentationTask::continueFinishingButton);
    d.Field("smokeParticles", &SegmentationTask::smokeParticles);
    d.Field("pinContainer", &SegmentationTask::pinContainer);
    d.Field("usedPinsContainer", &SegmentationTask::usedPinsContainer);
    d.Field("pinTemplate", &SegmentationTask::pinTemplate);
    d.Field("levelCanvas", &SegmentationTask::levelCanvas);
    d.Field("pinPlacedSound", &SegmentationTask::pinPlacedSound);
    d.Field("pinReturnedSound", &SegmentationTask::pinReturnedSound);
    d.Field("showSpaceAnimation", &SegmentationTask::showSpaceAnimation);
    d.Operation("ApplyPins", &SegmentationTask::ApplyPins);
    d.Operation("ContinueFinishingTrial", &SegmentationTask::ContinueFinishingTrial);
}

std::shared_ptr<GameLevel> SegmentationTask::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("SegmentationTask");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    level->settings->instructionSettings.instructionSounds = "sound/instructions/segment";
    level->settings->moduleSettings.AddModuleParam(ModuleParams::fontSize, 1.0f);
    level->adaptationSettings().adaptation = AdaptationType::SentenceAdaptation;
    level->adaptationSettings().AddAdaptationParam(SentenceAdaptationParams::fixedOrder, true);
    level->adaptationSettings().AddAdaptationParam(SentenceAdaptationParams::playItemSounds, false);
    // A sentence, a sentence of two words, an instruction, one broken over two lines, and one of several lines.
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {
            "Kummitus pelkää hämähäkkejä.",
            "Yksi väli!",
            "Merkitse välit nastoilla!",
            "Vain lause\\nkahdella rivillä.",
            "Tämä on aika pitkä lause, jonka pitäisi jakautua usealle tekstiriville.",
        };
    else
        level->contentRawData = {
            "The ghost is afraid of spiders.",
            "One space!",
            "Mark the spaces with the pins!",
            "Just a sentence\\non two lines.",
            "This is a quite long sentence which should result in several lines of text.",
        };
    ApplyFeedbackTestSettings(*level);
    return level;
}

void SegmentationTask::SetUpGame() {
    trialEvents().TrialEndingEvent.AddUnique(this, &SegmentationTask::OnTrialEnding);
    // The scene's sizes are kept as the base for StartGame, which multiplies them rather than the
    // current ones, so that the factor is not applied twice.
    if (trialText) {
        baseFontSize = trialText->fontSize;
        baseFontSizeMin = trialText->fontSizeMin;
        baseFontSizeMax = trialText->fontSizeMax;
    }
    if (wordClickListener) wordClickListener->segmentationModule = this;
    SetActive(levelCanvas, false);
}

void SegmentationTask::StartGame() {
    showSpaceAnimation = GetModuleParam(ModuleParams::showSpaceAnimation, true);
    fontSizeMul = std::clamp(GetModuleParam(ModuleParams::fontSize, 1.0f), FONT_SIZE_MUL_MIN, FONT_SIZE_MUL_MAX);
    if (trialText) {
        // The lower limit follows only a reduction. With a factor of 0.5, limits of 20 and 60
        // become 10 and 30; with a factor of 2 they become 20 and 120, so a long sentence can
        // still shrink as far as before.
        if (fontSizeMul < 1) trialText->fontSizeMin = baseFontSizeMin * fontSizeMul;
        trialText->fontSizeMax = baseFontSizeMax * fontSizeMul;
        trialText->fontSize = baseFontSize * fontSizeMul;
    }
    SetAllowAdjustPins(false);
}

void SegmentationTask::BackgroundSceneLoaded() {
    // Only noted here, because the instructions are spoken over the first sentence, which
    // GenerateTrial has yet to show.
    instructionsPending = true;
    trialBehaviour()->BeginNextTrialSequence(FIRST_TRIAL_DELAY);
}

void SegmentationTask::SpeakInstructionsOverTrial() {
    SetAllowAdjustPins(false);
    SetLevelAnimPlaying(true);
    // Pins stay locked until the sound ends. If the level has ended in the meantime, they are not
    // unlocked again.
    PlayLevelInstructionsThen(0, Bind(this, [this] {
                                  SetLevelAnimPlaying(false);
                                  if (!levelEnded()) SetAllowAdjustPins(true);
                              }));
}

void SegmentationTask::TearDownGame() {
    trialEvents().TrialEndingEvent.Remove(this, &SegmentationTask::OnTrialEnding);
}

Ref<SentenceItemBehaviour> SegmentationTask::Answers() const {
    return itemBehaviour().As<SentenceItemBehaviour>();
}

// Needs trialText to be set, as do the conversions below. The characters and lines it returns are
// in the text's own space.
const TextLayout& SegmentationTask::Layout() const {
    return trialText->GetLayout();
}

Vec3 SegmentationTask::LocalToWorld(Vec2 local) const {
    return trialText->transform->TransformPoint(Vec3(local, 0));
}

Vec3 SegmentationTask::ScreenToWorld(Vec2 screenPoint) const {
    return trialText->GetComponent<RectTransform>()->ScreenToWorld(screenPoint);
}

Vec2 SegmentationTask::WorldToScreen(Vec3 world) const {
    return trialText->GetComponent<RectTransform>()->LocalToScreen(
        Vec2(trialText->transform->InverseTransformPoint(world)));
}

void SegmentationTask::PlayPinSound(bool placed) const {
    const AudioClipPtr& clip = placed ? pinPlacedSound : pinReturnedSound;
    if (clip) SoundEngine::Instance()->PlayIndependent(clip, 1, 1);
}

// The one switch for all handling of pins: drags, taps and ApplyPins ask for the flag, and the
// listener on the text is enabled along with it.
void SegmentationTask::SetAllowAdjustPins(bool value) {
    allowAdjustPins = value;
    if (wordClickListener) wordClickListener->SetEnabled(value);
}

/// The width of a space as a share of the font's size, with the letters' own spacing, so that a word spacing of
/// minus that share draws the words run together and letters stand as far apart across a word's end as within it.
void SegmentationTask::MeasureRunTogetherSpacing() {
    const float spacing = trialText->wordSpacing;
    // Both samples are measured with no extra word spacing, since what the last trial left would
    // otherwise count as part of the space.
    trialText->wordSpacing = 0;
    const auto widthOf = [this](const char* text) {
        trialText->text = text;
        const TextLayout& layout = trialText->ForceLayout();
        if (layout.characters.empty() || layout.fontSize <= 0) return 0.0f;
        return (layout.characters.back().advanceEnd - layout.characters.front().origin) / layout.fontSize;
    };
    // The two samples differ only by the space. If "a a" is 1.25 font sizes wide and "aa" is 1,
    // the share is 0.25 and the word spacing becomes -25, as it is given in hundredths of the font
    // size. If no width can be measured, the earlier spacing stays.
    const float share = widthOf("a a") - widthOf("aa");
    trialText->wordSpacing = share > 0 ? -100 * share : spacing;
    runTogetherSpacing = trialText->wordSpacing;
}

std::optional<TrialItems> SegmentationTask::GenerateTrial() {
    SetActive(levelCanvas, true);
    DestroyUsedPins();
    // An opening animation that is still running would overwrite the word spacing measured below.
    spacesRoutine.Stop();
    const TrialItems& items = activeTrial()->items;
    if (items.empty() || !items.front()) {
        Log::Error("A segmentation trial has no sentence");
        return std::nullopt;
    }

    // Must come before the sentence is set, because measuring replaces the label's text with its
    // samples.
    MeasureRunTogetherSpacing();
    sentence = SegmentationText::ShownSentence(items.front()->RichText());
    trialText->text = sentence;
    // Pins are counted from the layout, so it has to be up to date with the new text and spacing.
    trialText->ForceLayout();

    // A practice trial hands out no pins: it only shows how the spaces open and then waits for the
    // arrow.
    if (activeTrial()->practiceTrial) {
        SetActive(pinContainer ? pinContainer->sceneObject : nullptr, false);
        SetAllowAdjustPins(false);
        ShowButton(applyButton, false);
        ShowButton(continueFinishingButton, false);
        ShowSmokePuffs();
        // While the spaces open, the arrow stays locked until the animation calls ShowContinue.
        // Without the animation, ShowSmokePuffs has already shown it.
        if (continueFinishingButton) continueFinishingButton->SetInteractable(!showSpaceAnimation);
        // Scheduled rather than called, so that the trial ends only after this method has returned
        // its items.
        EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { trialBehaviour()->EndTrial(); }, 0);
        lastTrialCorrectPinPositions.clear();
        pinsHandedOut = 0;
        return items;
    }

    SetActive(pinContainer ? pinContainer->sceneObject : nullptr, true);
    pinsHandedOut = CountPinsNeeded(*trialText);
    CreatePins(pinsHandedOut);
    SetAllowAdjustPins(true);
    ShowButton(applyButton, true);
    ShowButton(continueFinishingButton, false);
    // Right pins are put back only into the sentence they were right in.
    if (!lastTrialCorrectPinPositions.empty() && lastTrialSentence == sentence)
        RestoreCorrectPins();
    else
        lastTrialCorrectPinPositions.clear();
    // The exchange clears the flag, so the instructions are spoken once. A practice trial returns
    // before this point and leaves them for the first trial with pins. They lock the pins that
    // were unlocked above.
    if (std::exchange(instructionsPending, false)) SpeakInstructionsOverTrial();
    return items;
}

int SegmentationTask::CountPinsNeeded(Label& text) {
    return SegmentationText::CountPinsNeeded(text.GetLayout());
}

void SegmentationTask::DestroyUsedPins() {
    for (auto pin = pins.rbegin(); pin != pins.rend(); ++pin)
        if (*pin) Destroy((*pin)->sceneObject);
    pins.clear();
    // Pins that are held or flying back are not in the list but still hang under this container.
    // Those in the tray are removed by CreatePins.
    if (usedPinsContainer)
        for (const Ref<SceneObject>& child : usedPinsContainer->sceneObject->Children())
            if (child->GetComponent<Pin>()) Destroy(child);
}

void SegmentationTask::CreatePins(int count) {
    if (!pinContainer || !pinTemplate) return;
    // The old pins have to go before the layout is rebuilt, or they would take up places among the
    // new ones.
    for (const Ref<SceneObject>& child : pinContainer->sceneObject->Children())
        DestroyNow(child);
    const Ref<GridLayoutGroup> grid = pinContainer->GetComponent<GridLayoutGroup>();
    const Ref<ContentSizeFitter> fitter = pinContainer->GetComponent<ContentSizeFitter>();
    if (grid) {
        grid->SetEnabled(true);
        // 11 pins lie in one row, 12 in two.
        grid->constraintCount = count < PINS_FOR_TWO_ROWS ? 1 : 2;
    }
    if (fitter) fitter->SetEnabled(true);
    for (int i = 0; i < count; ++i) {
        const Ref<SceneObject> object = Clone(pinTemplate, pinContainer->sceneObject);
        object->name = "Pin";
        object->SetActive(true);
        object->GetComponent<Pin>()->segmentationModule = this;
    }
    pinContainer->transform->SetLocalScale(Vec3(1));
    Layout::Rebuild(pinContainer->sceneObject);
    // The order matters: the rebuild gives the tray its size, the fit scales it, and only then are
    // the pins where they will stay.
    FitTrayToCushion();
    // With the layout switched off, the remaining pins keep their places when one is taken out,
    // and the positions stored below stay valid for its return.
    if (grid) grid->SetEnabled(false);
    if (fitter) fitter->SetEnabled(false);
    for (const Ref<Pin>& pin : TrayPins())
        pin->containerPosition = pin->transform->Position();
}

/// Many pins lie smaller in the cushion, to stay inside it; out of it, each has its full size.
void SegmentationTask::FitTrayToCushion() {
    const Ref<RectTransform> cushion = pinContainer->ParentRect();
    const Vec2 needs = pinContainer->Size();
    if (!cushion || needs.x <= 0 || needs.y <= 0) return;
    // For example, a tray of 300 by 40 in a cushion of 264 by 64 has room for 240 by 40 and is
    // scaled to 0.8. A tray that fits keeps scale 1, as it does when the padding leaves no room at
    // all.
    const Vec2 room = cushion->Size() - Vec2(2 * CUSHION_PADDING);
    const float scale = std::min({1.0f, room.x / needs.x, room.y / needs.y});
    if (scale > 0) pinContainer->transform->SetLocalScale(Vec3(scale, scale, 1));
}

std::vector<Ref<Pin>> SegmentationTask::TrayPins() const {
    std::vector<Ref<Pin>> tray;
    if (!pinContainer) return tray;
    for (const Ref<SceneObject>& child : pinContainer->sceneObject->Children())
        if (const Ref<Pin> pin = child->GetComponent<Pin>()) tray.push_back(pin);
    return tray;
}

void SegmentationTask::RestoreCorrectPins() {
    for (const PinPos& remembered : lastTrialCorrectPinPositions) {
        // Read again on each pass, because LeaveTray takes the first pin out of the tray.
        const std::vector<Ref<Pin>> tray = TrayPins();
        if (tray.empty()) break;
        const Ref<Pin> pin = tray.front();
        pin->positioned = true;
        pin->LeaveTray();
        pin->pinIndex = remembered.index;
        pin->transform->SetPosition(remembered.pos);
        // A restored pin is known to be right, so it can be neither dragged nor tapped away. It
        // still counts towards the pins that ApplyPins expects.
        pin->SetTakesInput(false);
        pins.push_back(pin);
    }
    lastTrialCorrectPinPositions.clear();
    UpdateWisp();
}

// Finds the gap for a point of the world, passing over those held by other pins. Returns nothing
// if no gap fits, which leaves a dragged pin loose and makes a tap do nothing.
std::optional<SegmentationTask::FoundGap> SegmentationTask::HandlePinPosition(Vec3 worldPoint, int currentIndex) {
    if (!trialText) return std::nullopt;
    const Vec2 local(trialText->transform->InverseTransformPoint(worldPoint));
    const auto gap =
        SegmentationText::FindGap(Layout(), local, [&](int index) { return IndexReserved(currentIndex, index); });
    if (!gap) return std::nullopt;
    return FoundGap{.newPinIndex = gap->index, .pinPosition = LocalToWorld(gap->position)};
}

bool SegmentationTask::IndexReserved(int currentIndex, int newIndex) const {
    // The caller's own index does not count as taken, so a dragged pin can settle again in the gap
    // it came from. Callers without a pin pass -1.
    if (newIndex == currentIndex) return false;
    return std::ranges::any_of(pins, [&](const Ref<Pin>& pin) { return pin && pin->pinIndex == newIndex; });
}

void SegmentationTask::AddUsedPin(Ref<Pin> pin) {
    // A pin moved from one gap to another is already in the list. A second entry would upset the
    // count that ApplyPins and the button compare with the pins handed out.
    if (std::ranges::find(pins, pin) == pins.end()) pins.push_back(pin);
}

void SegmentationTask::RemoveUsedPin(Ref<Pin> pin) {
    std::erase(pins, pin);
}

void SegmentationTask::PlacePinByTap(Vec2 screenPoint) {
    if (!AllowAdjustPins() || !usedPinsContainer) return;
    std::vector<Ref<Pin>> tray = TrayPins();
    // Pins that refuse input are left out, so that none is picked before it is ready.
    std::erase_if(tray, [](const Ref<Pin>& pin) { return !pin->TakesInput(); });
    if (tray.empty()) return;
    // The gap is sought before a pin leaves the tray, so a tap that misses changes nothing.
    const auto gap = HandlePinPosition(ScreenToWorld(screenPoint), -1);
    if (!gap) return;
    // Takes the leftmost pin of the tray.
    Ref<Pin> pin = tray.front();
    for (const Ref<Pin>& other : tray)
        if (other->transform->Position().x < pin->transform->Position().x) pin = other;
    pin->positioned = true;
    pin->LeaveTray();
    pin->pinIndex = gap->newPinIndex;
    pin->AnimateIntoPlace(gap->pinPosition);
    // The pin counts as used from the start of its glide, so its gap is reserved at once and no
    // second tap can fill it.
    AddUsedPin(pin);
    PlayPinSound(true);
    UpdateWisp();
}

std::string SegmentationTask::GetFormedSentence() {
    std::vector<int> indices;
    for (const Ref<Pin>& pin : pins)
        if (pin) indices.push_back(pin->pinIndex);
    const std::string formed = SegmentationText::FormedSentence(trialText->text, Layout(), indices);
    Log::Info("Segmented text: '{}'", formed);
    return formed;
}

void SegmentationTask::ApplyPins() {
    if (!AllowAdjustPins() || !activeTrial() || trialBehaviour()->trialState() != TrialState::Active) return;
    // Judges only when every pin handed out is in use, the same condition under which UpdateGame
    // enables the button.
    if (static_cast<int>(pins.size()) != pinsHandedOut) return;
    std::ranges::stable_sort(pins, [](const Ref<Pin>& a, const Ref<Pin>& b) { return a->pinIndex < b->pinIndex; });
    const std::string formed = GetFormedSentence();
    bool correct = formed == SegmentationText::ModelAnswer(sentence);
    lastTrialCorrectPinPositions.clear();
    // Indices count UTF-16 units, not bytes: in "Tämä on" the space is at 4, though it is byte 6
    // in UTF-8.
    const std::u16string model = Text::ToUtf16(sentence);
    // Runs backwards so that erasing a wrong pin does not shift those still to be checked. In "One
    // space!" a pin at 3 is on the space and stays, while one at 5 flies back and makes the answer
    // wrong.
    for (int i = static_cast<int>(pins.size()) - 1; i >= 0; --i) {
        const Ref<Pin> pin = pins[i];
        const int index = pin->pinIndex;
        if (index >= 0 && index < static_cast<int>(model.size()) && model[index] == u' ') {
            Highlight(pin->transform->Position(), true);
            lastTrialCorrectPinPositions.push_back({pin->transform->Position(), index});
        } else {
            Highlight(pin->transform->Position(), false);
            pins.erase(pins.begin() + i);
            pin->BackToContainer();
            correct = false;
        }
    }
    SetAllowAdjustPins(false);
    UpdateTrialResult(correct);
    if (correct) {
        for (const Ref<Pin>& pin : pins) {
            // A pin placed by a tap may still be gliding when the answer is judged.
            pin->placementTween.Stop();
            Highlight(pin->transform->Position(), true);
            Destroy(pin->sceneObject);
        }
        pins.clear();
        lastTrialCorrectPinPositions.clear();
        CorrectClicked(nullptr, 1, {.highlight = false});
    } else {
        // Stored with the remembered positions, so that GenerateTrial can tell whether they belong
        // to the sentence it shows next.
        lastTrialSentence = sentence;
        WrongClicked(nullptr, {.highlight = false});
    }
    // The formed sentence is reported while the trial is still open, before EndTrial.
    if (const Ref<SentenceItemBehaviour> answers = Answers()) answers->SentenceFormed(formed, correct);
    trialBehaviour()->EndTrial();
    if (!correct) ShowContinue();
}

void SegmentationTask::Highlight(Vec3 worldPoint, bool correct) {
    HighlightPoint(nullptr, false, !correct, worldPoint);
}

void SegmentationTask::ShowContinue() {
    if (!continueFinishingButton) return;
    continueFinishingButton->sceneObject->SetActive(true);
    continueFinishingButton->SetInteractable(true);
}

// Opens the spaces, either gradually or at once. In the second case every character of the new
// layout gets a puff of smoke and the arrow appears immediately.
void SegmentationTask::ShowSmokePuffs() {
    if (showSpaceAnimation) {
        trialText->text = sentence;
        spacesRoutine = StartRoutine(ShowSpacesAnimRoutine());
        return;
    }
    trialText->wordSpacing = 0;
    // Laid out again first, so that the puffs appear where the letters stand with the spaces open.
    const TextLayout& layout = trialText->ForceLayout();
    const int count = static_cast<int>(layout.characters.size());
    for (const TextLine& line : layout.lines) {
        if (line.firstCharacterIndex >= count) continue;
        const int last = std::min(line.lastCharacterIndex, count - 1);
        // One height for the whole line, midway between its descender and ascender, keeps the
        // puffs level whatever the letters' shapes.
        const float y = (line.descender + line.ascender) / 2;
        for (int i = line.firstCharacterIndex; i <= last; ++i) {
            const TextCharacter& character = layout.characters[i];
            SmokePuff(LocalToWorld({(character.BottomLeft().x + character.BottomRight().x) / 2, y}));
        }
    }
    ShowContinue();
}

Routine SegmentationTask::ShowSpacesAnimRoutine() {
    co_await Seconds(SPACES_WAIT);
    const float from = trialText->wordSpacing;
    for (float t = 0; t < SPACES_OPEN; t += Time::deltaTime) {
        const float share = t / SPACES_OPEN;
        // Eases in and out. Starting from -25, the spacing is about -21 after a quarter of the
        // time, -12.5 at half and close to 0 near the end.
        trialText->wordSpacing = from + (0 - from) * share * share * (3 - 2 * share);
        co_await NextFrame();
    }
    // The loop stops at the first frame past the end, so the exact final value is set here.
    trialText->wordSpacing = 0;
    ShowContinue();
}

void SegmentationTask::SmokePuff(Vec3 worldPoint) {
    if (!smokeParticles) return;
    smokeParticles->Emit({.position = smokeParticles->transform->InverseTransformPoint(worldPoint)});
}

Routine SegmentationTask::HideTrialItemsAfterDelay(bool, float) {
    ShowButton(applyButton, false);
    SetAllowAdjustPins(false);
    SetLevelAnimPlaying(true);
    // Whatever ended the trial, the arrow lets the child go on; after a right answer it comes once the spaces open.
    if (!spacesRoutine.IsRunning()) ShowContinue();
    // Lasts until ContinueFinishingTrial clears the flag, however long that takes, rather than for
    // the given delay.
    co_await While([this] { return levelAnimPlaying(); });
}

// Releases the wait in HideTrialItemsAfterDelay. The canvas stays hidden until GenerateTrial shows
// it for the next sentence.
void SegmentationTask::ContinueFinishingTrial() {
    ShowButton(continueFinishingButton, false);
    SetLevelAnimPlaying(false);
    SetActive(levelCanvas, false);
}

// A canceled trial gets no end animation and no arrow, so its pins and canvas are cleared away
// here.
void SegmentationTask::OnTrialEnding() {
    if (trialResult() != TrialResult::Canceled) return;
    SetAllowAdjustPins(false);
    DestroyUsedPins();
    ContinueFinishingTrial();
}

void SegmentationTask::UpdateGame() {
    if (Game::Paused() || !applyButton) return;
    applyButton->SetInteractable(AllowAdjustPins() && static_cast<int>(pins.size()) == pinsHandedOut);
}

std::string SegmentationTask::GetTrialInfoString() {
    return SegmentationText::ModelAnswer(sentence);
}

// The next useful click: first a pin that is not on a space, to send it back, then the first space
// without a pin. Returns nothing when all is in place or the text takes no taps.
std::optional<ITextClickingModule::RobotClick> SegmentationTask::GetRobotClickPosition() {
    if (!wordClickListener || !wordClickListener->Enabled() || !trialText) return std::nullopt;
    const std::u16string model = Text::ToUtf16(sentence);
    const auto isSpace = [&](int index) {
        return index >= 0 && index < static_cast<int>(model.size()) && model[index] == u' ';
    };
    for (const Ref<Pin>& pin : pins)
        if (pin && pin->TakesInput() && !isSpace(pin->pinIndex))
            return RobotClick{pin->sceneObject, WorldToScreen(pin->transform->Position())};
    const TextLayout& layout = Layout();
    const int count = static_cast<int>(layout.characters.size());
    for (const TextLine& line : layout.lines)
        for (int k = std::max(line.firstCharacterIndex, 1); k < line.lastCharacterIndex && k + 1 < count; ++k) {
            if (!isSpace(k) || IndexReserved(-1, k)) continue;
            // Aims midway between the letters on either side of the space. The loop's bounds leave
            // out the ends of a line, so both neighbours exist.
            const Vec3 before = layout.characters[k - 1].BottomRight();
            const Vec3 after = layout.characters[k + 1].TopLeft();
            return RobotClick{trialText->sceneObject, WorldToScreen(LocalToWorld(Vec2((before + after) / 2.0f)))};
        }
    return std::nullopt;
}

Ref<WispTarget> SegmentationTask::GetWispTarget() {
    if (!wispTarget) {
        wispTarget = SceneObject::Create("WispTarget");
        wispTarget->AddComponent<WispTarget>();
    }
    // The wisp points at the same spot as the next useful click. With none left, it points at the
    // apply button.
    const auto click = GetRobotClickPosition();
    if (click)
        wispTarget->transform->SetPosition(ScreenToWorld(click->position));
    else if (applyButton)
        wispTarget->transform->SetPosition(applyButton->transform->Position());
    return wispTarget->GetComponent<WispTarget>();
}

// The end of a trial.

Routine SegmentationTrialBehaviour::PlayTrialEndAnimationRoutine() {
    co_await While([this] { return trialAnimPlaying; });
    const TrialResult result = baseModule->trialResult();
    if (result == TrialResult::Canceled) co_return;
    const bool showCorrect = result == TrialResult::CorrectOnFirst && feedback.HasCorrectTrialFeedback();
    const Ref<SegmentationTask> game = baseModule.As<SegmentationTask>();
    // Must come before the wait below, which shows the arrow at once unless it finds the spaces
    // already opening.
    if (showCorrect && game) game->ShowSmokePuffs();
    co_await baseModule->HideTrialItemsAfterDelay(showCorrect, HIDE_DELAY);
}

}
