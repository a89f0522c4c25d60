/*
 * Demonstrates how pieces join into a word: they appear and are said one by one, move halfway to
 * the word's place, then spin into it while the word grows and is said twice. GenerateTrial
 * dresses and places the objects with the pieces hidden, and starts AppearRoutine, after the
 * instruction if there is one. The routine ends by queueing the second saying, whose listener
 * brings up the buttons. These end the trial through Finish, with a wrong result for a replay and
 * a right one for the next trial. The routine is stopped when the level ends.
 */
#include "ingame/games/joindemo/JoinDemo.h"

#include "core/LaunchConfig.h"
#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Log.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/WorldLabel.h"
#include "engine/tween/Tween.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/objects/TrialObject.h"
#include "shell/settings/GameSettings.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

namespace {

constexpr float SHORT_WAIT = 0.2f;
constexpr float MIDDLE_WAIT = 0.5f;
constexpr float MOVE_TIME = 0.6f;
constexpr float ROW_START = -0.75f;
constexpr float ROW_WIDTH = 1.5f;
constexpr float ROW_Y = -0.66f;
constexpr float EFFECT_SECONDS = 2;
constexpr float SECOND_SAYING_DELAY = 0.75f;
constexpr int SPEECH_PRIORITY = 128;
/// How much of its card a piece's or the word's letters may fill.
constexpr Vec2 PIECE_TEXT_SHARE{0.8f, 0.72f};
constexpr Vec2 MODEL_TEXT_SHARE{0.82f, 0.62f};

/// The factory reuses any object of its pool for a piece or for the word, and the join has turned and shrunk them.
void Dress(const Ref<BaseTrialObject>& object, const std::shared_ptr<Sprite>& sprite, Vec2 size, Vec2 textShare) {
    object->sceneObject->transform->SetLocalScale(Vec3(1));
    object->sceneObject->transform->SetLocalEulerAngles(Vec3(0));
    const Ref<SpriteTrialObject> card = object.As<SpriteTrialObject>();
    // Objects of other kinds only have their scale and rotation reset.
    if (!card) return;
    if (sprite) card->SetBackSprite(sprite);
    if (card->backSpriteRenderer) card->backSpriteRenderer->size = size;
    if (card->text)
        if (const Ref<RectTransform> box = card->text->GetComponent<RectTransform>())
            box->SetSizeDelta(size * textShare);
}

void SetSorting(const Ref<BaseTrialObject>& object, int sprite, int text) {
    if (const Ref<SpriteTrialObject> card = object.As<SpriteTrialObject>(); card && card->backSpriteRenderer)
        card->backSpriteRenderer->sortingOrder = sprite;
    if (const Ref<WorldLabel> label = object->text.As<WorldLabel>(); label && label->renderer)
        label->renderer->sortingOrder = text;
}

}

WENDRA_COMPONENT(JoinDemo);
WENDRA_COMPONENT(JoinDemoTrialBehaviour);

void JoinDemo::Describe(Description<JoinDemo>& d) {
    d.Base<BaseTrialGame>();
    d.Field("appearEffect", &JoinDemo::appearEffect);
    d.Field("buttons", &JoinDemo::buttons);
    d.Field("modelSprite", &JoinDemo::modelSprite);
    d.Field("modelSize", &JoinDemo::modelSize);
    d.Field("pieceSize", &JoinDemo::pieceSize);
    d.Operation("ReplayTrial", &JoinDemo::ReplayTrial);
    d.Operation("NextTrial", &JoinDemo::NextTrial);
}

void JoinDemo::SetUpGame() {
    LevelEndedEvent().AddUnique(this, &JoinDemo::StopDemo);
}

void JoinDemo::ProcessModuleCheat() {
    // A skip stops every routine before the level's end is announced, so the demonstration is stopped first.
    StopDemo();
    SkipLevel(false);
}

void JoinDemo::StartGame() {
    joinItems.clear();
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(SHORT_WAIT);
}

void JoinDemo::StopDemo() {
    // Both the level's end and a skip may call this, so a demonstration that is not running is
    // passed over.
    if (!appearRoutine.IsRunning()) return;
    Log::Info("stopping demo!");
    appearRoutine.Stop();
}

Vec2 JoinDemo::PiecePosition(int index, int count) {
    // Spreads the pieces evenly from -0.75 to 0.75: three lie at -0.75, 0 and 0.75. A single piece
    // stays at the row's start, which also avoids dividing by zero.
    const float x =
        count > 1 ? ROW_START + static_cast<float>(index) * ROW_WIDTH / static_cast<float>(count - 1) : ROW_START;
    return {x, ROW_Y};
}

std::optional<TrialItems> JoinDemo::GenerateTrial() {
    // The objects of the last trial are let go first, as the factory may hand out the same ones
    // again.
    joinItems.clear();
    model = nullptr;
    // Needs an active trial. A MODEL item becomes the word and any other a piece, in the trial's
    // order; of several MODEL items the last is kept. Items for which the factory gives no object
    // are left out.
    for (const TrialItemPtr& item : activeTrial()->items) {
        const Ref<BaseTrialObject> object = trialItemFactory()->CreateItem(item);
        if (!object) continue;
        (item->itemType == ItemType::MODEL ? model : joinItems.emplace_back()) = object;
    }
    const int count = static_cast<int>(joinItems.size());
    for (int index = 0; index < count; ++index) {
        const Ref<SpriteTrialObject> card = joinItems[index].As<SpriteTrialObject>();
        Dress(joinItems[index], card ? card->baseSprite : nullptr, pieceSize, PIECE_TEXT_SHARE);
        const Vec2 at = PiecePosition(index, count);
        GameObjectExtensions::SetLogicalPosition(joinItems[index]->sceneObject, at.x, at.y);
        SetSorting(joinItems[index], -1, 1);
    }
    // Comes after Dress, which sets the text boxes the letters have to fit.
    ItemTextResizer::NormalizeTextSize(joinItems);
    // AppearRoutine switches them on one at a time.
    for (const Ref<BaseTrialObject>& piece : joinItems)
        piece->sceneObject->SetActive(false);
    if (model) {
        Dress(model, modelSprite, modelSize, MODEL_TEXT_SHARE);
        // Both numbers lie above those of the pieces, -1 and 1, so the word covers them as they
        // fly into it.
        SetSorting(model, 3, 4);
        model->sceneObject->transform->SetLocalPosition(Vec3(0, 0, -0.2f));
        model->SetItemState(TrialItemState::DEACTIVATED);
    }
    if (activeTrial()->HasInstructions())
        PlayTrialInstruction(SHORT_WAIT, Bind(this, [this] { StartAppearing(); }), false);
    else
        StartAppearing();
    return activeTrial()->items;
}

void JoinDemo::StartAppearing() {
    // The level may have ended while the instruction was playing.
    if (levelEnded()) return;
    // Kept so that StopDemo can stop it.
    appearRoutine = StartRoutine(AppearRoutine());
}

void JoinDemo::QueueSound(const Ref<BaseTrialObject>& object, QueueOptions options) {
    options.priority = SPEECH_PRIORITY;
    // A null object counts as one without a sound, so a trial without a word still gets its
    // listener called and its buttons shown.
    const std::optional<RandomSound> sound = object && object->Item() ? object->Item()->FirstItemSound() : std::nullopt;
    // Without a sound the engine calls the listener at once.
    trialSoundEngine()->LoadAndQueueSound(sound, std::move(options));
}

// Takes the piece by value, so the routine holds its own reference while it waits.
Routine JoinDemo::SayAndWait(Ref<BaseTrialObject> piece, float silentWait) {
    if (piece->Item() && piece->Item()->HasItemSound()) {
        QueueSound(piece);
        // Asks the engine as a whole, so it waits for any other sound still playing there too.
        while (trialSoundEngine()->IsPlaying())
            co_await NextFrame();
    } else {
        co_await Seconds(silentWait);
    }
}

Routine JoinDemo::AppearRoutine() {
    co_await Seconds(MIDDLE_WAIT);
    // These loops keep references into joinItems across their waits, so the list must not change
    // while the routine runs. A piece without a sound shows for 0.5 + 0.5 = 1 second before the
    // next.
    for (const Ref<BaseTrialObject>& piece : joinItems) {
        piece->sceneObject->SetActive(true);
        piece->SetItemState(TrialItemState::ACTIVE);
        co_await SayAndWait(piece, MIDDLE_WAIT);
        co_await Seconds(MIDDLE_WAIT);
        piece->SetItemState(TrialItemState::DISABLED);
    }
    co_await Seconds(MIDDLE_WAIT);

    // Without a word the pieces meet at the world's origin.
    const Vec3 centre = model ? model->sceneObject->transform->Position() : Vec3(0);
    for (const Ref<BaseTrialObject>& piece : joinItems) {
        const Vec3 from = piece->sceneObject->transform->Position();
        // Halfway to the centre: from x -0.75 to -0.375 when the centre is at 0. The move is not
        // awaited, so the piece glides while it is said. A silent piece waits 0.7 s, a little
        // longer than the move of 0.6 s.
        TweenPosition(piece->sceneObject->transform, (from + centre) / 2.0f, MOVE_TIME);
        piece->SetItemState(TrialItemState::ACTIVE);
        co_await SayAndWait(piece, MIDDLE_WAIT + SHORT_WAIT);
        piece->SetItemState(TrialItemState::DISABLED);
    }
    co_await Seconds(SHORT_WAIT);

    // This time nothing is awaited between the pieces, so they all set off together, making two
    // full turns while shrinking to a tenth.
    for (const Ref<BaseTrialObject>& piece : joinItems) {
        const Ref<Transform> transform = piece->sceneObject->transform;
        TweenPosition(transform, centre, MOVE_TIME);
        TweenLocalRotation(transform, Vec3(0, 0, 720), MOVE_TIME);
        TweenScale(transform, Vec3(0.1f), MOVE_TIME);
    }
    if (appearEffect) {
        const Ref<SceneObject> effect = Clone(appearEffect, nullptr);
        effect->transform->SetPosition(centre);
        effect->SetActive(true);
        Destroy(effect, EFFECT_SECONDS);
    }
    if (model) {
        // The word grows from a tenth to full size in the time the pieces take to shrink, so one
        // seems to turn into the other.
        model->sceneObject->transform->SetLocalScale(Vec3(0.1f));
        TweenScale(model->sceneObject->transform, Vec3(1), MOVE_TIME);
        model->SetItemState(TrialItemState::ACTIVE);
        QueueSound(model);
    }
    // Lets the moves end before the pieces are deactivated.
    co_await Seconds(MOVE_TIME);

    for (const Ref<BaseTrialObject>& piece : joinItems)
        piece->SetItemState(TrialItemState::DEACTIVATED);
    // Says the word a second time, after a pause. The listener can run when the routine is already
    // over and StopDemo has nothing left to stop, so it checks for the level's end itself.
    QueueSound(model, {.playedListener = Bind(this,
                                              [this] {
                                                  if (levelEnded()) return;
                                                  if (model) model->SetItemState(TrialItemState::DISABLED);
                                                  if (buttons) buttons->SetActive(true);
                                              }),
                       .waitSecondsBeforePlaying = SECOND_SAYING_DELAY});
}

void JoinDemo::Finish(TrialResult result) {
    // A second press, or one outside an active trial, must not end a trial again.
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active) return;
    // The result is set first, so that it stands when EndTrial runs.
    SetTrialResult(result);
    if (buttons) buttons->SetActive(false);
    trialBehaviour()->EndTrial();
}

void JoinDemo::ReplayTrial() {
    Finish(TrialResult::Wrong);
}

void JoinDemo::NextTrial() {
    Finish(TrialResult::CorrectOnFirst);
}

std::shared_ptr<GameLevel> JoinDemo::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("JoinDemo");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // Three two-letter words, each joined from its letters, and a word joined from two words.
    if (LaunchConfig::Instance().Locale == LanguageCode::FI)
        level->contentRawData = {"ui ai oi", "lumi,ukko"};
    else
        level->contentRawData = {"at in up", "sun,set"};
    return level;
}

void JoinDemoTrialBehaviour::Describe(Description<JoinDemoTrialBehaviour>& d) {
    d.Base<BaseTrialBehaviour>();
}

// Nothing is played at a trial's end: the items are reset at once, and the routine ends a frame
// later.
Routine JoinDemoTrialBehaviour::PlayTrialEndAnimationRoutine() {
    if (baseModule->trialItemFactory()) baseModule->trialItemFactory()->ResetTrialItems();
    co_await NextFrame();
}

}
