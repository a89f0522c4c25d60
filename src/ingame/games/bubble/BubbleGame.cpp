/*
 * Runs the bubble trials: timed spawning, taps, escapes, the pace and the final verdict.
 * GenerateTrial resets the timers and opens with a few bubbles; from then on UpdateGame spawns,
 * clears and finally ends the trial once `bubbles` is empty. A tap goes from the bubble's listener
 * to the item behaviour, which calls back into BubbleGame::ItemClicked and counts it. Those
 * counters, together with the escapes counted by the game, are what the trial behaviour's EndTrial
 * judges. The pace lives in the global Physics2D::gravity, so StartGame saves the physics settings
 * and TearDownGame puts them back.
 */
#include "ingame/games/bubble/BubbleGame.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "avatar/face/AvatarExpressions.h"
#include "content/GameLevels.h"
#include "core/LaunchConfig.h"
#include "core/sound/BaseSoundEngine.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "ingame/games/bubble/BubbleTrialObject.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/scorebar/CoinCollector.h"
#include "ingame/scorebar/ScoreBarSystem.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>

namespace WendraGame::bubblegame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
constexpr int OPENING_BUBBLES = 6;
constexpr float OPENING_OFFSET = 1.5f;
// Before the level's multiplier, one wrong tap or escaped target takes back as much pace as five
// right taps give.
constexpr float SLOWER = -0.05f;
constexpr float FASTER = 0.01f;
constexpr float SLEEP_SECONDS = 0.1f;
constexpr float LOST_BELOW = -1.25f;
// Points down, against the world's gravity, which points up during the game; it is what makes
// collected bubbles fall.
constexpr Vec2 COLLECTED_WEIGHT{0, -0.098f};
constexpr float PASS_RATIO = 0.7f;
constexpr float ITALIC_SHIFT = -0.0125f;

/// The bytes of the first character of UTF-8 text.
size_t FirstCharacterLength(std::string_view text) {
    if (text.empty()) return 0;
    const auto lead = static_cast<unsigned char>(text[0]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return std::min(length, text.size());
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): "myös" has five bytes but
// four characters.
size_t CharacterCount(std::string_view text) {
    return std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; });
}

std::string Capitalized(const std::string& text) {
    // A lone letter is returned as it is, so this never changes the case of a single-letter item;
    // "pot" becomes "Pot".
    if (CharacterCount(text) < 2) return text;
    const size_t first = FirstCharacterLength(text);
    return Text::ToUpper(text.substr(0, first)) + text.substr(first);
}

// Only the item's text is put in upper case, so `letter` must be given in upper case already.
bool PlainTextIs(const TrialItemPtr& item, std::string_view letter) {
    return Text::ToUpper(item->PlainText()) == letter;
}

// Works on the characters of the label's current layout, so the text has to be final before this
// is called.
void PaintLetters(Label& text, const std::array<Color, 4>& corners) {
    const int count = static_cast<int>(text.GetLayout().characters.size());
    for (int i = 0; i < count; ++i)
        text.SetCharacterColors(i, corners);
}

}

WENDRA_COMPONENT(BubbleGame);
WENDRA_COMPONENT(BubbleGameTrialBehaviour);
WENDRA_COMPONENT(BubbleGameItemBehaviour);

void BubbleGame::Describe(Description<BubbleGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("bubbleAppearInterval", &BubbleGame::bubbleAppearInterval);
    d.Field("targetProbability", &BubbleGame::targetProbability);
    d.Field("maxBubbles", &BubbleGame::maxBubbles);
    d.Field("burstingBubbleSprite", &BubbleGame::burstingBubbleSprite);
    d.Field("highlightedBubbleSprite", &BubbleGame::highlightedBubbleSprite);
    d.Field("correctBubbleColor", &BubbleGame::correctBubbleColor);
    d.Field("wrongBubbleColor", &BubbleGame::wrongBubbleColor);
    d.Field("bubbleSpawnAreaMin", &BubbleGame::bubbleSpawnAreaMin);
    d.Field("bubbleSpawnAreaMax", &BubbleGame::bubbleSpawnAreaMax);
    d.Field("topMargin", &BubbleGame::topMargin);
    d.Field("sandTop", &BubbleGame::sandTop);
    d.Field("funnelTransform", &BubbleGame::funnelTransform);
    d.Field("funnelParticles", &BubbleGame::funnelParticles);
    d.Field("fontNames", &BubbleGame::fontNames);
    d.Field("inks", &BubbleGame::inks);
    d.Field("textColors", &BubbleGame::textColors);
    d.Field("collectedBubble", &BubbleGame::collectedBubble);
    d.Field("collectedBubbleHolder", &BubbleGame::collectedBubbleHolder);
    d.Field("popSound", &BubbleGame::popSound);
    d.Field("suckSound", &BubbleGame::suckSound);
    d.Field("plopSound", &BubbleGame::plopSound);
}

void BubbleGame::SetUpGame() {
    bubblingDuration = GetModuleParam(ModuleParams::bubblingDuration, bubblingDuration);
    repeatTargetSoundAfterWrong =
        GetModuleParam(ModuleParams::repeatTargetSoundAfterWrong, repeatTargetSoundAfterWrong);
    flowSpeedMultiplier = GetModuleParam(ModuleParams::flowSpeedMultiplier, flowSpeedMultiplier);
    highlightMissedBubbles = GetModuleParam(ModuleParams::highlightMissedBubbles, highlightMissedBubbles);
    allowFontChange = GetModuleParam(ModuleParams::allowFontChange, allowFontChange);
    // Every font gets the same ink list. The entries are appended, and RandomizeTextAppearance
    // draws from them, so this must run once and before the first bubble.
    for (size_t i = 0; i < fontNames.size(); ++i)
        fonts.push_back({fontNames[i], inks});
}

void BubbleGame::StartGame() {
    // Kept because right taps shrink the interval; a wrong tap returns to this value.
    defaultBubbleAppearInterval = bubbleAppearInterval;
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);

    // Each world setting is read before it is overwritten, since TearDownGame has only these
    // copies to restore from.
    defaultGravity = Physics2D::gravity;
    Physics2D::gravity = {0, MIN_GRAVITY};
    // Gives the first trial a base to build on: if it is passed, the next one starts at 0.0981 +
    // 0.00981 = 0.10791.
    trialBehaviour().As<BubbleGameTrialBehaviour>()->LastTrialGravity = Physics2D::gravity;

    defaultLayer = Layers::Index("Default");
    collectedLayer = collectedBubble ? collectedBubble->layer : defaultLayer;
    defaultTimeToSleep = Physics2D::timeToSleep;
    Physics2D::timeToSleep = SLEEP_SECONDS;
    // Must be read before the next statement, which would otherwise make the saved value always
    // true.
    ignoreCollisionsDefault = Physics2D::layerCollisions.Ignores(defaultLayer, collectedLayer);
    Physics2D::layerCollisions.Ignore(defaultLayer, collectedLayer);
    physicsSettingsTaken = true;

    trialEvents().TrialEndingEvent.AddUnique(this, &BubbleGame::OnTrialEnding);
}

void BubbleGame::TearDownGame() {
    removeBubblesRoutine.Stop();
    // If StartGame never ran, the saved values are only the fields' initial ones, and restoring
    // them would set the world's gravity to zero. Clearing the flag at the end makes a second call
    // harmless.
    if (!physicsSettingsTaken) return;
    Physics2D::gravity = defaultGravity;
    Physics2D::layerCollisions.Ignore(defaultLayer, collectedLayer, ignoreCollisionsDefault);
    Physics2D::timeToSleep = defaultTimeToSleep;
    physicsSettingsTaken = false;
}

std::optional<TrialItems> BubbleGame::GenerateTrial() {
    bubbles.clear();
    // At zero, the first active update spawns a bubble at once instead of waiting a whole
    // interval.
    newBubbleTimer = 0;
    bubblingTimer = bubblingDuration;
    trialSoundEngine()->ClearQueue(true);
    // A clearing routine left from the trial before would go on popping bubbles from the list that
    // the new trial fills.
    removeBubblesRoutine.Stop();

    const TrialItems& items = activeTrial()->items;
    dontChangeCase = !levelSettings().itemSettings.allowChangeItemCase;
    // Even where the level allows a change of case, a trial that holds both letters keeps its
    // items as written: "l | i j" is locked, "b | d p" is not.
    if (!dontChangeCase) {
        // A capital I and a small l look alike.
        dontChangeCase = std::ranges::any_of(items, [](const auto& item) { return PlainTextIs(item, "I"); }) &&
                         std::ranges::any_of(items, [](const auto& item) { return PlainTextIs(item, "L"); });
    }

    SetTrialInstruction();
    PlayTrialInstruction(0, {}, false);
    StartRoutine(CreateInitialBubblesRoutine(OPENING_BUBBLES));
    return items;
}

// Makes one bubble per frame. The first is a target whenever the trial has one and starts in the
// normal spawn area; the others start OPENING_OFFSET higher, so the water is not empty at the
// start.
Routine BubbleGame::CreateInitialBubblesRoutine(int count) {
    CreateBubble(0, true);
    for (int i = 1; i < count; ++i) {
        co_await NextFrame();
        CreateBubble(OPENING_OFFSET, false);
    }
}

bool BubbleGame::AnyTargetBubble() const {
    return std::ranges::any_of(bubbles, [](const Ref<BubbleTrialObject>& bubble) { return bubble->IsTarget(); });
}

// Picks the target if forced, or if fewer than MINIMUM_AVAILABLE_TARGETS are up and the draw falls
// below targetProbability. Otherwise any item of the trial is drawn, and that may be the target
// too. With one target among four items and a probability of 0.7, a target comes up with a chance
// of 0.7 + 0.3 / 4 = 0.775, and with 0.25 once three are up. A trial without a target always takes
// the random draw.
void BubbleGame::CreateBubble(float offsetY, bool forceTarget) {
    const Shared<Trial>& trial = activeTrial();
    if (!trial || trial->items.empty()) return;
    const auto targetsUp = std::ranges::count_if(bubbles, [](const auto& bubble) { return bubble->IsTarget(); });
    TrialItemPtr item = trial->firstTarget();
    if (!item || (!forceTarget && (targetsUp >= MINIMUM_AVAILABLE_TARGETS || Random::Value() >= targetProbability)))
        item = Random::Pick(trial->items);
    // Cloned because the same trial item can be on several bubbles at once.
    CreateBubbleObject(item->Clone(), offsetY);
}

void BubbleGame::CreateBubbleObject(const TrialItemPtr& item, float offsetY) {
    const Ref<BubbleTrialObject> bubble = trialItemFactory()->CreateItem(item).As<BubbleTrialObject>();
    if (!bubble) return Log::Error("The bubble game's item template must be a BubbleTrialObject");
    bubble->GameModule = this;
    if (bubble->text) RandomizeTextAppearance(*bubble->text, item->PlainText());

    const Vec3 position(Random::Range(bubbleSpawnAreaMin.x, bubbleSpawnAreaMax.x),
                        Random::Range(bubbleSpawnAreaMin.y, bubbleSpawnAreaMax.y) + offsetY,
                        bubble->transform->Position().z);
    bubble->AppearAt(position, Random::Range(0.5f, 1.0f));
    // Appending keeps the list in order of age, which both GetTargetAnswerObject and the clearing
    // routine rely on.
    bubbles.push_back(bubble);
    // Removed before it is added, so an object that already carries the listener does not report
    // one tap twice.
    EventDispatcher::RemoveEventListener<MouseClickedEvent>(bubble->sceneObject, this, &BubbleGame::BubbleClicked);
    EventDispatcher::AddEventListener<MouseClickedEvent>(bubble->sceneObject, this, &BubbleGame::BubbleClicked);
}

void BubbleGame::BubbleClicked(const BaseEvent& e) {
    itemBehaviour()->ItemClicked(e);
}

// Gives a bubble's label a random face, colour, spacing, style and case, so that the child has to
// know the letter and not its look. `plain` is the item's bare text, from which the case variants
// are made.
void BubbleGame::RandomizeTextAppearance(Label& text, const std::string& plain) {
    // Without allowFontChange the first font is used for every bubble; with no fonts at all the
    // label keeps its own.
    const FontDef* font = fonts.empty() ? nullptr : &fonts[allowFontChange ? Random::Index(fonts.size()) : 0];
    if (font) text.SetFont(font->font);
    text.color = font && !font->materials.empty() ? Random::Pick(font->materials) : text.color;

    // Half of the labels get corner colours. When presets exist, half of those take one and the
    // rest a two-tone blend from top to bottom; without presets, all of them take the blend.
    std::optional<std::array<Color, 4>> corners;
    if (Random::Chance(0.5f)) {
        if (Random::Chance(0.5f) && !gradients.empty()) {
            corners = Random::Pick(gradients);
        } else {
            const Color top = textColors.Evaluate(Random::Value());
            const Color bottom = textColors.Evaluate(Random::Value());
            corners = {top, top, bottom, bottom};
        }
    }
    // When the gradient has keys, its colour replaces the ink chosen above, and only the alpha is
    // kept.
    if (!textColors.keys.empty()) text.color = textColors.Evaluate(Random::Value()).WithAlpha(text.color.a);
    text.characterSpacing = Random::Chance(0.333f) ? Random::Range(5.0f, 15.0f) : 0;

    // Undoes what an earlier call may have left on this label; otherwise the italic shift or a
    // style would carry over to an item that draws neither.
    text.transform->SetLocalPosition(Vec3(0));
    text.bold = text.italic = false;
    bool capitals = false;
    switch (Random::Range(0, 7)) {
    // Bold has two of the numbers, so it comes up twice as often as italic or bold italic.
    case 1:
    case 2: text.bold = true; break;
    case 3:
        text.italic = true;
        text.transform->SetLocalPosition({ITALIC_SHIFT, 0, 0});
        break;
    case 4:
        text.bold = text.italic = true;
        text.transform->SetLocalPosition({ITALIC_SHIFT, 0, 0});
        break;
    case 5: capitals = !dontChangeCase; break;
    default: break;
    }

    // With the case locked, the label's text is not touched at all. Otherwise it is capitalised,
    // put in upper or lower case, or left as it was.
    if (!dontChangeCase) {
        if (capitals) {
            text.text = Capitalized(plain);
        } else {
            switch (Random::Range(0, 3)) {
            case 2: text.text = Text::ToUpper(plain); break;
            case 1: text.text = Text::ToLower(plain); break;
            default:
                if (Random::Chance(0.333f)) text.text = Capitalized(plain);
                break;
            }
        }
    }
    // Comes last, because the corner colours are set per laid-out character and the text may have
    // just changed.
    if (corners) PaintLetters(text, *corners);
}

// Spawning and ending need an active trial, but escapes and hiding run always, so bubbles still
// afloat outside one are cleared too. Bubble comes first: a bubble made in this frame gets its
// buried state in the same frame, and an escape that empties the list is counted before the next
// frame ends the trial.
void BubbleGame::UpdateGame() {
    if (activeTrial() && trialBehaviour()->trialState() == TrialState::Active) Bubble();
    CheckEscapes();
    HideBuriedBubbles();
}

void BubbleGame::Bubble() {
    if (bubblingTimer > 0) bubblingTimer -= Time::deltaTime;
    // The spawn timer stands still while the water is full, and goes on from where it stopped when
    // there is room.
    if (bubblingTimer > 0 && std::ssize(bubbles) < maxBubbles) {
        newBubbleTimer -= Time::deltaTime;
        if (newBubbleTimer <= 0) {
            // Adding the interval, not setting it, keeps the overshoot: at -0.02 with an interval
            // of 1, the next wait is 0.98.
            newBubbleTimer += bubbleAppearInterval;
            CreateBubble(0, false);
        }
    }
    if (bubblingTimer > 0) return;
    // After the time is up, the targets still afloat can be tapped or escape; the clearing starts
    // when none is left. The IsRunning check prevents a new routine from being started in every
    // frame of the delay.
    if (!AnyTargetBubble() && !removeBubblesRoutine.IsRunning())
        removeBubblesRoutine = StartRoutine(RemoveRemainingBubblesRoutine(2));
    if (bubbles.empty()) {
        trialBehaviour()->EndTrial();
        Log::Info("<color=lime>ENDING TRIAL: {}</color>", trialResult());
    }
}

void BubbleGame::CheckEscapes() {
    const Ref<BubbleGameItemBehaviour> counter = itemBehaviour().As<BubbleGameItemBehaviour>();
    // Runs backwards because entries are erased on the way, with a signed index so that the loop
    // can pass zero and stop.
    for (auto i = std::ssize(bubbles) - 1; i >= 0; --i) {
        const Ref<BubbleTrialObject> bubble = bubbles[i];
        if (!bubble) {
            bubbles.erase(bubbles.begin() + i);
            continue;
        }
        const float y = bubble->transform->Position().y;
        // The limits grow with the bubble: with topMargin 1 and Scale 1, it is marked above 0.75
        // and gone above 1.333. Only an escaped target counts as missed and slows the pace; other
        // bubbles leave without any effect on the score.
        if (y > topMargin + 0.333f * bubble->Scale) {
            if (bubble->IsTarget()) {
                ++counter->MissedTargets;
                ChangeGravity(flowSpeedMultiplier * SLOWER);
            }
            trialItemFactory()->ResetItemObject(bubble);
            bubbles.erase(bubbles.begin() + i);
        } else if (bubble->IsTarget() && !bubble->Hilighted && y > topMargin - 0.25f * bubble->Scale) {
            bubble->Mark(highlightedBubbleSprite, highlightMissedBubbles);
        }
    }
}

void BubbleGame::HideBuriedBubbles() {
    // With the default `sandTop` of minus infinity, no bubble counts as buried.
    for (const Ref<BubbleTrialObject>& bubble : bubbles)
        if (bubble) bubble->SetBuried(bubble->Top() < sandTop);
}

void BubbleGame::ChangeGravity(float delta) {
    // Clamped so that the bubbles never stop or sink: from 0.12, a change of -0.05 ends at 0.0981,
    // not at 0.07.
    Physics2D::gravity.y = std::clamp(Physics2D::gravity.y + delta, MIN_GRAVITY, MAX_GRAVITY);
}

void BubbleGame::OnFixedUpdate() {
    for (auto i = std::ssize(collectedBubbles) - 1; i >= 0; --i) {
        const Ref<RigidBody2D> body = collectedBubbles[i];
        if (!body || body->Position().y < LOST_BELOW) {
            if (body) Destroy(body->sceneObject);
            collectedBubbles.erase(collectedBubbles.begin() + i);
        } else if (!body->IsSleeping()) {
            // Has to be applied in every physics step, as a force lasts for one step only.
            // Sleeping bodies are left out, because a push would wake them and the heap would
            // never come to rest.
            body->AddForce(COLLECTED_WEIGHT, ForceMode::Force);
        }
    }
}

// Reached from the item behaviour after it has judged the tap. Feedback and counting come first,
// then the bubble is moved and the pace and the spawn interval change.
void BubbleGame::ItemClicked(Ref<SceneObject> itemObject, bool correct) {
    HandleFeedback(itemObject, correct);
    const Ref<BubbleTrialObject> bubble = itemObject->GetComponent<BubbleTrialObject>();
    if (!correct) {
        // The instruction is repeated only when nothing is queued, so quick wrong taps do not pile
        // up repeats.
        if (repeatTargetSoundAfterWrong && trialSoundEngine()->IsQueueEmpty()) PlayTrialInstruction(1.5f);
        bubbleAppearInterval = defaultBubbleAppearInterval;
        if (popSound) SoundEngine::Instance()->Play(popSound);
        RemoveBubble(bubble, false, true);
        ChangeGravity(flowSpeedMultiplier * SLOWER);
        return;
    }
    // A target already marked near the top bursts on the spot as a right answer: it does not go to
    // the funnel, and the pace stays the same.
    if (bubble->Hilighted) {
        RemoveBubble(bubble, true, true);
    } else {
        // The bubble stays in `bubbles` on its way to the funnel and is taken out in
        // BubbleVacuumed, so the trial does not end under it. Without a funnel, its own position
        // is the goal.
        bubble->VacuumToFunnel(funnelTransform ? funnelTransform->Position() : bubble->transform->Position());
        if (funnelParticles) funnelParticles->Play();
        if (suckSound) SoundEngine::Instance()->Play(suckSound);
        ChangeGravity(flowSpeedMultiplier * FASTER);
    }
    // Each right tap shortens the wait by 4%: an interval of 1 is about 0.815 after five in a row.
    // It carries over into the next trial, as only a wrong tap resets it.
    bubbleAppearInterval *= 0.96f;
}

// Counting, coins and mistakes come before the feedback checks, so a level that shows no feedback
// still scores every tap.
void BubbleGame::HandleFeedback(Ref<SceneObject> itemObject, bool correct) {
    const BaseTrialBehaviour::Feedback& feedback = trialBehaviour()->feedback;
    const Ref<BaseAvatarExpressions> face = PlayerAvatarExpressions();
    constexpr float EXPRESSION_SECONDS = 1.5f;
    if (correct) {
        CountAnswer(true);
        GiveCoinsForCoinsReward(1);
        // In a level that collects its coins as it goes, the counter pays a trial's first answer as every game's does.
        if (coinCollector() && trialResultBefore() == TrialResult::Undetermined) coinCollector()->CorrectClick();
        if (!feedback.HasCorrectTrialFeedback()) return;
        if (levelSounds().correctItemSound) SoundEngine::Instance()->Play(levelSounds().correctItemSound);
        HighlightPoint(itemObject, true, false);
        if (face) face->SetRandomHappyExpression(EXPRESSION_SECONDS);
        return;
    }
    RecordItemMistake();
    CountAnswer(false);
    if (!feedback.HasWrongTrialFeedback()) return;
    HighlightPoint(itemObject, false, true);
    if (levelSounds().wrongItemSound) SoundEngine::Instance()->Play(levelSounds().wrongItemSound);
    if (face) face->SetRandomSadExpression(EXPRESSION_SECONDS);
}

void BubbleGame::RecordItemMistake() {
    const Shared<Trial>& trial = activeTrial();
    if (!trial) return Log::Error("activeTrial is null");
    if (trial->practiceTrial) return;
    // The mistake is booked on the trial's target, not on the bubble that was tapped; EndTrial
    // looks it up under the same name for the limit on mistakes.
    if (const TrialItemPtr target = trial->firstTarget())
        CountItemMistake(target->loggingName());
    else
        Log::Warning("No target in trial, can't record mistake!");
}

// Bursts and fades the bubble, then resets its object when the fade is over: after 0.7 + 0.25 =
// 0.95 seconds for a right one, 0.25 for a wrong one. Pass `removeFromList` as false when looping
// over `bubbles` or when the entry is already out, since erasing inside a range loop would
// invalidate it. A null bubble is ignored.
void BubbleGame::RemoveBubble(Ref<BubbleTrialObject> bubble, bool correct, bool removeFromList) {
    if (!bubble) return;
    const float delay = correct ? 0.7f : 0;
    bubble->Explode(correct, delay);
    FadeItem(bubble->sceneObject, false, 0.25f, delay);
    ResetTrialItemAfterDelay(bubble->sceneObject, delay + 0.25f);
    if (removeFromList) std::erase(bubbles, bubble);
}

// Ends the way of a sucked bubble: it leaves the list, its object is reset without delay, and a
// separate copy drops into the holder in its place.
void BubbleGame::BubbleVacuumed(Ref<BubbleTrialObject> bubble) {
    std::erase(bubbles, bubble);
    ResetTrialItemAfterDelay(bubble->sceneObject, 0);
    SpawnCollectedBubble();
}

void BubbleGame::SpawnCollectedBubble() {
    if (!collectedBubble || !collectedBubbleHolder) return;
    // The small sideways spread keeps the collected bubbles from landing exactly on top of one
    // another.
    const Vec3 at = collectedBubbleHolder->Position() + Vec3(Random::Range(-0.04f, 0.04f), 0, 0);
    const Ref<SceneObject> copy = Clone(collectedBubble, at, Math::NO_ROTATION, collectedBubbleHolder->sceneObject);
    copy->SetActive(true);
    if (const Ref<RigidBody2D> body = copy->GetComponent<RigidBody2D>()) collectedBubbles.push_back(body);
    if (plopSound) SoundEngine::Instance()->Play(plopSound);
}

// Pushes the neighbours away from a burst, with a force that falls with the square of the distance
// and reaches zero at 0.75 times the bubble's size. For size 1 and a neighbour 0.375 away, the
// impulse is 1.5 * (1 - 0.25) = 1.125.
void BubbleGame::HandleBubbleExplosion(Ref<BubbleTrialObject> bubble) {
    const float size = bubble->Scale;
    const float r = 0.75f * size;
    const Vec2 centre(bubble->transform->Position());
    for (const Ref<BubbleTrialObject>& other : bubbles) {
        if (!other || other == bubble || !other->Body) continue;
        const Vec2 v = Vec2(other->transform->Position()) - centre;
        const float squared = glm::dot(v, v);
        // A neighbour at exactly the same spot has no direction, and normalising a zero vector
        // would give NaN.
        if (squared > r * r || squared == 0) continue;
        other->Body->AddForce(glm::normalize(v) * size * size * 1.5f * (1 - squared / (r * r)), ForceMode::Impulse);
    }
}

void BubbleGame::OnTrialEnding() {
    // Goes on if either the present or the previous result is Canceled; any other ending leaves
    // the bubbles alone.
    if (trialResult() != TrialResult::Canceled && trialResultBefore() != TrialResult::Canceled) return;
    Log::Info("Trial canceled, removing bubbles..");
    for (const Ref<BubbleTrialObject>& bubble : bubbles)
        RemoveBubble(bubble, false, false);
    bubbles.clear();
}

void BubbleGame::CancelTrial() {
    // Comes before the clear, since OnTrialEnding can burst only those bubbles that are still in
    // the list.
    BaseTrialGame::CancelTrial();
    bubbles.clear();
}

// Pops what is left, newest first. It starts when no target is afloat and no more are coming, so
// nothing it removes counts as missed. `trialAnimPlaying` stays true through the last pause, and
// PlayTrialEndAnimationRoutine waits for it even though the trial ends as soon as the list is
// empty.
Routine BubbleGame::RemoveRemainingBubblesRoutine(float delay) {
    BaseTrialBehaviour& behaviour = *trialBehaviour();
    behaviour.trialAnimPlaying = true;
    if (delay > 0) co_await Seconds(delay);
    // Fixed once, after the delay, so a long list does not take much longer: four bubbles take 0.4
    // seconds, ten take 0.5.
    const float step = bubbles.size() < 5 ? 0.1f : 0.05f;
    while (!bubbles.empty()) {
        const Ref<BubbleTrialObject> newest = bubbles.back();
        bubbles.pop_back();
        if (popSound) SoundEngine::Instance()->Play(popSound);
        RemoveBubble(newest, false, false);
        co_await Seconds(step);
    }
    behaviour.trialAnimPlaying = false;
}

std::shared_ptr<GameLevel> BubbleGame::GetLevelForTesting() {
    if (LaunchConfig::Instance().gameID == GameID::VisperaNewGame) {
        if (std::shared_ptr<GameLevel> level = GameLevels::Instance().GetLevel("Testing:BubbleGame")) {
            // Copied so that the test settings below do not change the level held by GameLevels.
            level = level->DeepCopy();
            level->settings->passSettings.levelTimeOut = 30;
            ApplyFeedbackTestSettings(*level);
            return level;
        }
    }
    const auto level = std::make_shared<GameLevel>("BubbleGame");
    LevelSettings::AdaptationSettings& settings = level->adaptationSettings();
    settings.adaptation = AdaptationType::GroupedSetsAdaptation;
    settings.minItems = 3;
    settings.itemCountMultiplier = 1;
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // A word among its own letters mixed up, letters among letters of their shape or sound, and a word among words
    // one letter apart.
    const bool finnish = LaunchConfig::Instance().Locale == LanguageCode::FI;
    // In each line the target stands before the bar and the wrong items after it.
    const std::initializer_list<const char*> lines =
        finnish ? std::initializer_list<const char*>{"myös | möys vain niin näin", "l | i j", "a | u i o", "m | n l k",
                                                     "voin | vian vain niin"}
                : std::initializer_list<const char*>{"pot | top opt pit", "b | d p", "e | a i o", "m | n w h",
                                                     "ten | tin tan net"};
    for (const char* line : lines)
        level->AddContentRawData(line);
    level->settings->passSettings.levelTimeOut = 0;
    level->settings->moduleSettings.AddModuleParam(ModuleParams::bubblingDuration, 10.0f);
    ApplyFeedbackTestSettings(*level);
    return level;
}

void BubbleGameTrialBehaviour::EndTrial() {
    BubbleGame& game = *baseModule.As<BubbleGame>();
    BubbleGameItemBehaviour& counts = *game.itemBehaviour().As<BubbleGameItemBehaviour>();
    if (game.trialResult() == TrialResult::Canceled) {
        // A cancelled trial is neither judged nor scored; the ending event bursts what is left of it.
        game.trialSoundEngine()->ClearQueue(true);
        BaseTrialBehaviour::EndTrial();
        counts.ResetCounters();
        return;
    }
    // Missed targets weigh as much as wrong taps: 7 right, 2 wrong and 1 missed give 0.7, which
    // just passes. With nothing counted the ratio is 0 and the trial is wrong.
    const int total = counts.CorrectClicks + counts.WrongClicks + counts.MissedTargets;
    float ratio = total >= 1 ? static_cast<float>(counts.CorrectClicks) / static_cast<float>(total) : 0;

    TrialResult result = TrialResult::Wrong;
    const int limit = game.levelSettings().passSettings.maxMistakesPerItem;
    const TrialItemPtr target = game.activeTrial() ? game.activeTrial()->firstTarget() : nullptr;
    const int mistakes = target && game.itemMistakes().contains(target->loggingName())
                             ? game.itemMistakes().at(target->loggingName())
                             : 0;
    // Overrides a good ratio: with a limit of 3, the fourth mistake on the target fails the trial.
    // A limit of 0 switches the rule off. The -1 only makes the case visible in the log.
    if (limit > 0 && mistakes > limit) {
        Log::Info(" - too many mistakes on {}, {} > {}", target->loggingName(), mistakes, limit);
        ratio = -1;
    } else if (ratio >= PASS_RATIO) {
        // Goes back to the pace stored at the last pass before adding the tenth, so the ups and
        // downs within this trial are dropped. The stored value is read back after the clamp and
        // so never exceeds MAX_GRAVITY. A failed trial leaves both the current pace and the stored
        // one as they are.
        Physics2D::gravity = LastTrialGravity;
        BubbleGame::ChangeGravity(LastTrialGravity.y * 0.1f);
        LastTrialGravity = Physics2D::gravity;
        result = TrialResult::CorrectOnFirst;
    }

    // The adaptation learns of every trial: one in which no bubble was tapped counts as its target missed.
    if (game.trialResult() == TrialResult::Undetermined && target)
        game.adaptation()->PlayerSelectedAnswer({.selectedItem = target->loggingName(), .correct = false});

    // Read before the new result is set, so that the log shows the state before this verdict.
    const TrialResult before = game.trialResultBefore();
    game.SetTrialResult(result);
    if (const Ref<ScoreBarSystem>& bar = game.scoreBar(); bar && game.IsCountedTrial()) {
        if (result == TrialResult::CorrectOnFirst)
            bar->CorrectClick(TrialResult::Undetermined, TrialResult::CorrectOnFirst, false);
        else
            bar->WrongClick(TrialResult::Undetermined, TrialResult::Wrong, false);
    }
    Log::Info("CORRECT PERCENTAGE: {}, trial -> {}, trial result before: {}\nCorrect: {}, wrong: {}, missed: {}", ratio,
              result, before, counts.CorrectClicks, counts.WrongClicks, counts.MissedTargets);

    game.trialSoundEngine()->ClearQueue(true);
    BaseTrialBehaviour::EndTrial();
    // Last, because the ratio and the log need the counts, and the next trial must start from
    // zero.
    counts.ResetCounters();
}

Ref<BaseTrialObject> BubbleGameTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    const Ref<Camera> camera = Camera::Main();
    for (const Ref<BubbleTrialObject>& bubble : baseModule.As<BubbleGame>()->bubbles) {
        if (!bubble || bubble->IsTarget() != target || bubble->ItemState() != TrialItemState::ACTIVE) continue;
        if (testClickability && !GameObjectExtensions::IsClickable(bubble->sceneObject)) continue;
        // Without a camera the middle of the view is assumed, so the position check passes for
        // every bubble.
        const Vec3 seen = camera ? camera->WorldToViewportPoint(bubble->transform->Position()) : Vec3(0.5f);
        if (seen.x > 0.05f && seen.x < 0.95f && seen.y > 0.22f && seen.y < 0.9f) return bubble;
    }
    return {};
}

Routine BubbleGameTrialBehaviour::PlayTrialEndAnimationRoutine() {
    // The clearing routine may still be in its last pause here.
    co_await While([this] { return trialAnimPlaying; });
    co_await Seconds(defaultTrialDelay);
    if (baseModule->trialResult() == TrialResult::Canceled) co_await baseModule->HideTrialItemsAfterDelay(true, 0.66f);
}

void BubbleGameItemBehaviour::OnCreate() {
    BaseItemBehaviour::OnCreate();
    game = baseModule.As<BubbleGame>();
    // The click handlers use `game` without a check, so a wrong module has to fail at creation and
    // not at the first tap.
    if (!game) throw std::logic_error("The bubble game's item behaviour needs a BubbleGame");
}

void BubbleGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    // Locked before anything else, so a second tap on a bubble on its way to the funnel is not
    // counted as another right answer.
    SetCanClickItem(gameItem, false);
    GameObjectExtensions::SetClickable(gameItem, false);
    game->ItemClicked(gameItem, true);
    // A sucked bubble leaves by the funnel, so the framework's feedback only marks it and never fades it away.
    if (baseModule->trialBehaviour()->feedback.HasCorrectTrialFeedback())
        MarkSelectedItem(gameItem->GetComponent<BaseTrialObject>());
    ++CorrectClicks;
}

void BubbleGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    game->ItemClicked(gameItem, false);
    ++WrongClicks;
}

void BubbleGameItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    const Ref<BubbleTrialObject> bubble = trialObject.As<BubbleTrialObject>();
    if (!bubble) return;
    // The bubble was made unclickable just before, and must show the right-answer colour rather
    // than the look of a disabled item.
    bubble->SetIgnoreDisabledGreyout(true);
    bubble->SetBackSprite(game->highlightedBubbleSprite);
    bubble->SetBackSpriteColor(game->correctBubbleColor);
    bubble->PaintLetters(Color::WHITE);
}

}
