/*
 * Builds a train of answer carts for each trial, moves it every frame, and counts right and wrong
 * carts until the trial can end. StartGame prepares the factory, lights and star row that
 * GenerateTrial then relies on. Taps and missed carts both pass through TrainGameItemBehaviour
 * into ItemClicked, so the count, the stars and the result change in one place. The vector train
 * holds the carts from front to back; UpdateGame moves them and refills the rear while the trial
 * is active. Once the trial is ending, trialAnimPlaying stays set until the last cart has left,
 * and HideTrialItemsAfterDelay then empties the train.
 */
#include "ingame/games/traingame/TrainGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/canvas/Image.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/traingame/TrainGameItems.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {

WENDRA_COMPONENT(TrainGame);
WENDRA_COMPONENT(TrainGameItemBehaviour);

namespace {

// Carts a new train is filled up to, with short or with long carts. These are lower bounds, since
// a trial with more items gets a cart for each of them.
constexpr int SHORT_TRAIN = 9;
constexpr int LONG_TRAIN = 7;
/// How far apart two carts stand, as a share of one cart's length.
constexpr float CART_STEP = 0.95f;

}

// The values named here are the ones the scene supplies. correctAnswersRequired and
// repeatTargetSoundAfterWrong are absent because StartGame takes them from the level's parameters.
void TrainGame::Describe(Description<TrainGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("trainWrapper", &TrainGame::trainWrapper);
    d.Field("trainEngine", &TrainGame::trainEngine);
    d.Field("trainWheels", &TrainGame::trainWheels);
    d.Field("trainSmokeParticles", &TrainGame::trainSmokeParticles);
    d.Field("gateBeamFront", &TrainGame::gateBeamFront);
    d.Field("gateBeamBack", &TrainGame::gateBeamBack);
    d.Field("trainIncomingSound", &TrainGame::trainIncomingSound);
    d.Field("sunLight", &TrainGame::sunLight);
    d.Field("trainLight", &TrainGame::trainLight);
    d.Field("cameraStartPos", &TrainGame::cameraStartPos);
    d.Field("itemCutoffPoint", &TrainGame::itemCutoffPoint);
    d.Field("trainStartX", &TrainGame::trainStartX);
    d.Field("trainSpeed", &TrainGame::trainSpeed);
    d.Field("trainSpeedUpPerAnswer", &TrainGame::trainSpeedUpPerAnswer);
    d.Field("correctAnswerMarkerModel", &TrainGame::correctAnswerMarkerModel);
    d.Field("filledSprite", &TrainGame::filledSprite);
    d.Field("emptySprite", &TrainGame::emptySprite);
    d.Field("correctAnswerMarkersLayout", &TrainGame::correctAnswerMarkersLayout);
}

std::shared_ptr<GameLevel> TrainGame::GetLevelForTesting() {
    // PENDING(content): in the edition VisperaNewGame, the level "Testing:TrainGame" of the levels file when it has one
    const auto level = std::make_shared<GameLevel>("TrainGame");
    level->adaptationSettings().adaptation = AdaptationType::PseudoRandomAdaptation;
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    const std::vector<std::string> words = LaunchConfig::Instance().Locale == LanguageCode::FI
                                               ? std::vector<std::string>{"mato", "susi", "aasi"}
                                               : std::vector<std::string>{"cat", "dog", "pig"};
    // Single letters lead to short carts and words of three or four letters to long ones, so test
    // levels exercise both kinds.
    level->contentRawData = Random::Chance(0.5f) ? std::vector<std::string>{"A", "E", "I", "U"} : words;
    ApplyFeedbackTestSettings(*level);
    return level;
}

// Runs before the first trial and stores what later code uses unchecked: the factory, the engine's
// length and the starting speed.
void TrainGame::StartGame() {
    // The field's present value goes in as the fallback for a level that does not set the
    // parameter.
    correctAnswersRequired = GetModuleParam(ModuleParams::correctAnswersRequired, correctAnswersRequired);
    repeatTargetSoundAfterWrong =
        GetModuleParam(ModuleParams::repeatTargetSoundAfterWrong, repeatTargetSoundAfterWrong);

    if (sunLight && trainLight) sunLight->transform->SetRotation(trainLight->transform->Rotation());
    factory = trialItemFactory().As<TrainGameItemFactory>();
    if (!factory) throw InvalidCastException("The train game makes its carts with a TrainGameItemFactory");
    trainEngineLength = GameObjectExtensions::GetBounds(trainEngine, true, true).size.x;
    trainEngine->SetActive(false);

    trialEvents().TrialEndingEvent.AddUnique(this, &TrainGame::OnTrialEnding);
    // The drive-off at the end of a trial raises trainSpeed itself, so GenerateTrial needs this
    // copy to start the next train at normal speed.
    originalTrainSpeed = trainSpeed;

    for (int i = 0; i < correctAnswersRequired; ++i)
        Clone(correctAnswerMarkerModel, correctAnswerMarkersLayout);
    correctAnswerMarkerModel->SetActive(false);
    correctAnswerMarkersLayout->SetActive(false);

    const Ref<Transform> camera = Camera::Main()->transform;
    TweenPosition(camera, cameraStartPos, 4).From().Delay(0.5f).Ease(Ease::QuadInOut);
    TurnGates(-90, 0);
    if (trainIncomingSound)
        SoundEngine::Instance()->QueueSound(
            trainIncomingSound, {.waitSecondsBeforePlaying = 0.5, .allowToQueueUpToCount = 2, .priority = 128});
    PlayLevelInstructionsAndStartTrial(2);
}

void TrainGame::TurnGates(float angle, float delay) {
    for (const Ref<SceneObject>& beam : {gateBeamFront, gateBeamBack})
        if (beam)
            TweenLocalRotation(beam->transform, {0, 0, angle}, GATE_ANIM_DURATION).Delay(delay).Ease(Ease::QuadInOut);
}

// Puts the engine back at the start, lays the carts out behind it and returns the items of all
// carts, clones included. It needs an active trial, which it dereferences without a check.
std::optional<TrialItems> TrainGame::GenerateTrial() {
    Trial& trial = *activeTrial();
    TrialItems carried = trial.items;
    trial.isMultipleChoice = true;

    int maxLength = 0;
    for (const TrialItemPtr& item : carried)
        maxLength = std::max(maxLength, Text::Length(item->RichText()));
    // The longest text decides for the whole train: "A" and "E" give short carts, while a single
    // "cat" among them, with three characters, makes every cart long.
    const bool shortCarts = maxLength < 3;
    if (shortCarts != factory->UseShortTrainCarts) {
        factory->UseShortTrainCarts = shortCarts;
        // Pooled carts were made for the other length and must not turn up in this train.
        factory->ClearPooledItemObjects();
    }

    trainWrapper->transform->SetPosition(
        {trainStartX, trainWrapper->transform->Position().y, trainWrapper->transform->Position().z});
    // MoveTrain shifts the engine by itself and leaves the wrapper where it is, so resetting only
    // the wrapper would keep the engine at its old offset.
    trainEngine->transform->SetLocalPosition(Vec3(0));
    trainEngine->SetActive(true);
    if (trainSmokeParticles) trainSmokeParticles->Play();

    trainSpeed = originalTrainSpeed;
    correctAnswersInTrial = 0;
    for (int i = 1; i <= correctAnswersRequired; ++i)
        ShowMarker(i, false, 1, 0);
    correctAnswerMarkersLayout->SetActive(true);

    train.clear();
    cartLength = factory->GetCurrentCartLength();
    Vec3 position = trainEngine->transform->Position();
    // With the engine at x = 3 and both lengths 1, the first cart stands at 3.85 and the second at
    // 4.8.
    position.x += 0.85f * trainEngineLength;
    std::vector<Ref<Label>> texts;
    Random::Shuffle(carried);
    for (const TrialItemPtr& item : carried) {
        CreateTrainCart(item, position, &texts, shortCarts);
        position.x += CART_STEP * cartLength;
    }
    const int total = shortCarts ? SHORT_TRAIN : LONG_TRAIN;
    TrialItems cycle = trial.items;
    Random::Shuffle(cycle);
    // Clones fill the remaining places in turn, so no item gets more than one clone above another.
    // Four items on short carts get five clones, taken from places 0, 1, 2, 3 and 0 of the
    // shuffled cycle. An empty cycle ends the loop before the modulo could divide by zero.
    for (size_t i = 0; std::ssize(train) < total && !cycle.empty(); ++i) {
        const TrialItemPtr clone = cycle[i % cycle.size()]->Clone();
        CreateTrainCart(clone, position, &texts, shortCarts);
        carried.push_back(clone);
        position.x += CART_STEP * cartLength;
    }
    // The queue for replacement carts starts with each item of the trial once; ReplaceLeadingCart
    // takes from it and refills it.
    itemQueue = trial.items;
    Random::Shuffle(itemQueue);

    // This has to wait until every cart exists, because the labels are brought to a common size
    // together.
    ItemTextResizer::NormalizeRichTextSize(texts, false);
    SetTrialInstruction();
    PlayTrialInstruction(0, {}, false);
    return carried;
}

// Makes a cart and appends it to the train's end. With a texts list the label is collected for
// joint sizing; with null, as for a replacement cart, it copies the size and wrapping of the cart
// now in front.
Ref<TrainTrialObject> TrainGame::CreateTrainCart(TrialItemPtr item, Vec3 position, std::vector<Ref<Label>>* texts,
                                                 bool shortTrainCarts) {
    const Ref<TrainTrialObject> cart = factory->CreateItem(item).As<TrainTrialObject>();
    if (!cart) throw InvalidCastException("The carts of the train must be TrainTrialObjects");
    cart->transform->SetPosition(position);
    cart->SetIsShortCart(shortTrainCarts);
    // A cart from the pool may still have its listener, and a second one would count one tap
    // twice.
    if (!EventDispatcher::ExistsEventListener<MouseClickedEvent>(cart->sceneObject))
        EventDispatcher::AddEventListener<MouseClickedEvent>(cart->sceneObject, itemBehaviour().Get(),
                                                             &BaseItemBehaviour::ItemClicked);
    if (cart->text) {
        if (texts) {
            texts->push_back(cart->text);
        } else if (!train.empty() && train.front()->text) {
            cart->text->autoSize = false;
            cart->text->fontSize = train.front()->text->fontSize;
            cart->text->wordWrapping = train.front()->text->wordWrapping;
        }
    }
    train.push_back(cart);
    return cart;
}

void TrainGame::UpdateGame() {
    // The emptiness check also covers MoveTrain and the code below, which use front() and back()
    // directly.
    if (Time::deltaTime <= 0 || train.empty()) return;
    if (wrongAnswerPause > 0) {
        wrongAnswerPause -= Time::deltaTime;
        if (wrongAnswerPause > 0) return;
    }
    // With a speed of 1, a gain of 0.1 and three right answers, the train moves 1.3 units a
    // second. A wrong answer lowers the count and thereby the speed.
    MoveTrain(Time::deltaTime * (trainSpeed + trainSpeedUpPerAnswer * static_cast<float>(correctAnswersInTrial)));

    const TrialState state = trialBehaviour()->trialState();
    // A cart is gone only well past the point where a miss is counted. With a cutoff of -3 and a
    // cart length of 1, a target is missed beyond -3 and replaced beyond -4.1.
    const float gone = itemCutoffPoint - 1.1f * cartLength;
    if (state == TrialState::Active && train.front()->transform->Position().x < gone) {
        ReplaceLeadingCart();
    } else if (state == TrialState::Ending && trialBehaviour()->trialAnimPlaying) {
        // No cart is replaced in this state, so the train runs out. From 1 plus five gains of 0.1,
        // the speed climbs from 1.5 to 8.5 in one second.
        trainSpeed += 7 * Time::deltaTime;
        if (train.back()->transform->Position().x < gone) trialBehaviour()->trialAnimPlaying = false;
    }
}

// Moves the engine and the carts left by the same distance, then looks for targets that got away.
// The train must not gain or lose carts during the loop, which is why UpdateGame replaces the
// leading cart only afterwards.
void TrainGame::MoveTrain(float move) {
    if (trainEngine->ActiveSelf()) {
        Vec3 at = trainEngine->transform->Position();
        at.x -= move;
        trainEngine->transform->SetPosition(at);
        // Once hidden, the engine is skipped by this block until GenerateTrial switches it on
        // again.
        if (at.x < itemCutoffPoint - trainEngineLength) {
            trainEngine->SetActive(false);
            if (trainSmokeParticles) trainSmokeParticles->Stop();
        }
        for (const Ref<SceneObject>& wheel : trainWheels)
            if (wheel) wheel->transform->SetLocalEulerAngles({0, 0, train.front()->WheelRotation});
    }

    bool reported = false;
    for (const Ref<TrainTrialObject>& cart : train) {
        Vec3 at = cart->transform->Position();
        at.x -= move;
        cart->transform->SetPosition(at);
        cart->AnimateTrainCart(move);
        // At most one miss is reported per step, but the carts behind it still move, so the
        // spacing holds.
        if (reported || trialBehaviour()->trialState() != TrialState::Active) continue;
        // A right cart that rolls out of reach unanswered counts as a wrong answer, and the train stops a moment.
        if (!cart->Marked && cart->IsTarget() && at.x < itemCutoffPoint) {
            reported = true;
            // This must be set before the call below, because ItemClicked reads it and clears it
            // again.
            targetWasMissed = true;
            itemBehaviour().As<TrainGameItemBehaviour>()->WrongItemClicked(cart->sceneObject);
            wrongAnswerPause = 1;
        }
    }
}

void TrainGame::ReplaceLeadingCart() {
    const Ref<TrainTrialObject> leaving = train.front();
    // The cart leaves the vector before its delayed reset, so HideTrialItemsAfterDelay cannot hand
    // it back a second time.
    train.erase(train.begin());
    ResetTrialItemAfterDelay(leaving->sceneObject, 0.1f);
    if (itemQueue.empty()) {
        itemQueue = activeTrial()->items;
        // From the second round on, the first target is queued once more. With four items and one
        // target, two of five new carts are right instead of one of four.
        if (const TrialItemPtr target = activeTrial()->firstTarget()) itemQueue.push_back(target);
        Random::Shuffle(itemQueue);
    }
    const TrialItemPtr next = itemQueue.front()->Clone();
    itemQueue.erase(itemQueue.begin());
    Vec3 position = leaving->transform->Position();
    // The new cart is placed from the rear cart's current position, so it joins without a gap
    // however far the train has moved.
    position.x = (train.empty() ? position.x : train.back()->transform->Position().x) + CART_STEP * cartLength;
    CreateTrainCart(next, position, nullptr, factory->UseShortTrainCarts);
}

// Shows one star filled or empty. Indices run from 1 to the number of answers required, child 0 of
// the layout is never touched, and an index out of range does nothing. With seconds at 0 the star
// takes full size at once and fromScale is ignored.
void TrainGame::ShowMarker(int index, bool filled, float fromScale, float seconds) {
    const std::vector<Ref<SceneObject>> markers = correctAnswerMarkersLayout->Children();
    if (index < 1 || index >= std::ssize(markers)) return;
    const Ref<SceneObject> marker = markers[index];
    if (const Ref<Image> image = marker->GetComponent<Image>()) image->sprite = filled ? filledSprite : emptySprite;
    if (seconds <= 0) return marker->transform->SetLocalScale(Vec3(1));
    marker->transform->SetLocalScale(Vec3(fromScale));
    TweenScale(marker->transform, Vec3(1), seconds).Ease(Ease::CubicOut);
}

void TrainGame::ItemClicked(Ref<SceneObject> item, bool correct) {
    if (correct) {
        CorrectClicked(item, 1, {.highlight = false, .highlightOffset = Vec3(0), .changeExpression = true});
        correctAnswersInTrial++;
        ShowMarker(correctAnswersInTrial, true, 1.3f, 0.5f);
        if (correctAnswersInTrial >= correctAnswersRequired) {
            const TrialResult result = trialResult();
            // One mistake is forgiven: a trial marked Wrong still becomes CorrectOnFirst if at
            // most one wrong answer was counted, while after two it stays Wrong.
            if (result == TrialResult::Undetermined ||
                (result == TrialResult::Wrong && wrongAnswerClickedTimesOnTrial() <= 1))
                SetTrialResult(TrialResult::CorrectOnFirst);
            // Set before EndTrial so that the flag already stands when the ending begins;
            // UpdateGame speeds the train up only while it is set.
            trialBehaviour()->trialAnimPlaying = true;
            trialBehaviour()->EndTrial();
            for (const Ref<TrainTrialObject>& cart : train) {
                if (!cart->Marked && cart->IsTarget()) cart->MarkAnswer(true);
                GameObjectExtensions::SetClickable(cart->sceneObject, false);
            }
        }
    } else {
        if (repeatTargetSoundAfterWrong && trialSoundEngine()->IsQueueEmpty())
            PlayTrialInstruction(targetWasMissed ? 0 : 1.5f, {}, false);
        WrongClicked(item, {.highlight = false, .highlightOffset = Vec3(0), .changeExpression = true});
        // The last filled star is emptied before the count drops: with three right answers star 3
        // is cleared and the count becomes 2. At zero, ShowMarker ignores the index and the count
        // stays put.
        ShowMarker(correctAnswersInTrial, false, 1.4f, 1);
        if (correctAnswersInTrial > 0) correctAnswersInTrial--;
        SetTrialResult(TrialResult::Wrong);
    }
    targetWasMissed = false;
}

void TrainGame::OnTrialEnding() {
    EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { correctAnswerMarkersLayout->SetActive(false); }, 2);
    // A cancelled trial does not pass through the final right answer in ItemClicked, so the flag
    // that lets the train drive off is raised here.
    if (trialResult() == TrialResult::Canceled || trialResultBefore() == TrialResult::Canceled)
        trialBehaviour()->trialAnimPlaying = true;
}

Routine TrainGame::HideTrialItemsAfterDelay(bool, float) {
    // The carts have driven away; they go back to the pool at once, without fading.
    for (const Ref<TrainTrialObject>& cart : train)
        factory->ResetItemObject(cart);
    // An empty train also makes UpdateGame return early until the next trial fills it.
    train.clear();
    co_return;
}

Routine TrainGame::PlayEndingAnimationRoutine() {
    // A skipped level gets neither the avatar's turn nor the gates, but the base class's ending
    // runs in both cases.
    if (!levelWasSkipped()) {
        if (const Ref<SceneObject> avatar = sceneAvatar())
            TweenRotation(avatar->transform, {0, -105, 0}, 2).Ease(Ease::CubicInOut);
        TurnGates(0, 0.5f);
    }
    co_await BaseTrialGame::PlayEndingAnimationRoutine();
}

void TrainGameItemBehaviour::Describe(Description<TrainGameItemBehaviour>& d) {
    d.Base<BaseItemBehaviour>();
}

void TrainGameItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    game = baseModule.As<TrainGame>();
    // Failing here lets both click handlers use game without a null check.
    if (!game) throw InvalidCastException("The train's item behaviour belongs to a TrainGame");
}

void TrainGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    GameObjectExtensions::SetClickable(gameItem, false);
    // The cart is marked before the game counts it, because the final answer makes ItemClicked
    // mark the targets that are still unmarked.
    if (const Ref<TrainTrialObject> cart = gameItem->GetComponent<TrainTrialObject>()) cart->MarkAnswer(true);
    game->ItemClicked(gameItem, true);
    HandleCorrectAnswer(gameItem);
}

// MoveTrain also calls this for a missed target, so the cart marked as wrong here may carry a
// right item.
void TrainGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    GameObjectExtensions::SetClickable(gameItem, false);
    if (const Ref<TrainTrialObject> cart = gameItem->GetComponent<TrainTrialObject>()) cart->MarkAnswer(false);
    game->ItemClicked(gameItem, false);
}

}
