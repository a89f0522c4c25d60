/*
 * Runs the finds and gem showers of the map. `GemSpawner` pays coins into the player's progress
 * and has `CollectibleRewards` play matching gems, whose pickups merely move the displayed count
 * from the old balance to the new one. `FindableMushroom` speaks, vanishes and then collects its
 * `MapCollectibleNode`, which counts the find per map visit and shows it with `MapText`.
 * `FluffNode` shows a random effect, may pay gems through a `GemSpawner` on the same object and
 * then removes itself.
 */
#include "adventuremap/rewards/Collectibles.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/LevelNodes.h"
#include "adventuremap/MapDecoration.h"
#include "adventuremap/MapPaths.h"
#include "adventuremap/quests/Banners.h"
#include "adventuremap/quests/QuestTexts.h"
#include "content/choosers/LevelChooser.h"
#include "core/sound/SoundEngine.h"
#include "core/text/Language.h"
#include "economy/coins/CoinCounterNew.h"
#include "economy/shop/ShopContents.h"
#include "engine/animation/AnimationPlayer.h"
#include "engine/animation/Animator.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/navigation/Navigation.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Scenes.h"
#include "engine/text/CanvasLabel.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/level/BaseTrialGame.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"

#include <cmath>

namespace WendraGame {

WENDRA_COMPONENT(MapCollectibleNode);
WENDRA_COMPONENT(MapText);
WENDRA_COMPONENT(CollectibleRewards);
WENDRA_COMPONENT(GemSpawner);
WENDRA_COMPONENT(FindableMushroom);
WENDRA_COMPONENT(FluffNode);

namespace {

// Null without a player, so callers check it. The pointer is borrowed from the player; the callers
// here use it at once and do not keep it.
PlayerProgress* CurrentProgress() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    return player ? player->progress().get() : nullptr;
}

int CurrentCoins() {
    const PlayerProgress* progress = CurrentProgress();
    return progress ? progress->CoinCount() : 0;
}

// Drops the height, so that distances and scatter count on the ground plane alone.
Vec3 Flat(Vec3 v) {
    return {v.x, 0, v.z};
}

/// How far above the figure's feet the floating counter stands, in map units.
constexpr float FLOATING_COUNTER_HEIGHT = 3.2f;

/// A material of the object's own to fade: a renderer's, moved to the interface's sorting layer, or a picture's.
std::shared_ptr<Material> TakeFadingMaterial(const Ref<SceneObject>& object) {
    if (!object) return {};
    if (const Ref<Renderer> renderer = object->GetComponent<Renderer>()) {
        renderer->sortingLayer = SortingLayer::GUI;
        return renderer->OwnMaterial();
    }
    const Ref<Image> image = object->GetComponent<Image>();
    if (!image) return {};
    // The picture gets a copy, because fading a shared material would fade the other pictures that
    // use it as well.
    image->material = image->material ? std::make_shared<Material>(*image->material) : std::make_shared<Material>();
    return image->material;
}

}

void MapCollectibleNode::Describe(Description<MapCollectibleNode>& d) {
    d.Base<MapNodeState>();
    d.Field("textTemplate", &MapCollectibleNode::textTemplate);
    d.Field("sprite", &MapCollectibleNode::sprite);
    d.Field("collectibleID", &MapCollectibleNode::collectibleID);
    d.Field("sound", &MapCollectibleNode::sound);
    d.Field("allFoundBannerName", &MapCollectibleNode::allFoundBannerName);
    d.Operation("Collect", &MapCollectibleNode::Collect);
}

void MapCollectibleNode::Collect() {
    // Stays 1 without a level selector or a player, so the find then shows as the first one.
    int found = 1;
    if (AdventureMapLevelSelector::HasInstance()) {
        if (collectibleID.empty()) Log::Error("Collectible must have an ID");
        if (sound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(sound, 1, 1);
        // The count belongs to the map instance and the ID together: instance "m1" and ID "egg"
        // give "m1-egg", so the same ID on another instance is counted separately.
        const std::string key = AdventureState::Instance()->CurrentMapInstance().value_or("") + "-" + collectibleID;
        if (PlayerProgress* progress = CurrentProgress()) {
            found = progress->GetFromDictionary<std::string, int32_t>(ProgressID::CollectiblesFromMap, key) + 1;
            progress->PutToDictionary<std::string, int32_t>(ProgressID::CollectiblesFromMap, key, found);
        }
    }
    // Earlier finds have been destroyed, so the size of the set is what still stands, this node
    // included, plus the finds before this one. For the third of five, 3 nodes stand and `found`
    // is 3, so the total is 3 + 2 = 5 and the text reads "3/5". At the fifth it is 1 + 4 = 5,
    // which opens the banner.
    int sameSet = 0;
    for (const Ref<MapCollectibleNode>& node : FindComponents<MapCollectibleNode>(Inactive::Include))
        if (node->collectibleID == collectibleID) ++sameSet;
    const int total = sameSet + (found - 1);
    MapText::ShowText(textTemplate, fmt::format("{}/{}", found, total), sprite, transform->Position());
    if (found < total)
        PointsCounter::Increase(POINTS_PER_FIND);
    else
        CollectibleCompletionBanner::Open(BANNER_DELAY, allFoundBannerName);
    // Taken out of the registry first, so that the map's content is saved without it.
    if (const Ref<IdentifiableMapObject> identity = GetComponent<IdentifiableMapObject>())
        if (identity->ParentMap() && identity->mapObjectID != 0)
            identity->ParentMap()->DeleteMapObject(identity->mapObjectID);
    // Comes last, since the search for nodes above must still count this one and the text needs
    // its position.
    Destroy(sceneObject);
}

void MapText::Describe(Description<MapText>& d) {
    d.Field("popupPart", &MapText::popupPart);
    d.Field("label", &MapText::label);
    d.Field("picture", &MapText::picture);
}

Ref<MapText> MapText::ShowText(const Ref<SceneObject>& textTemplate, const std::string& text,
                               const std::shared_ptr<Sprite>& sprite, Vec3 worldPos) {
    if (!textTemplate) return {};
    const Ref<SceneObject> shown = Clone(textTemplate);
    shown->transform->SetPosition(worldPos);
    const Ref<MapText> mapText = shown->GetComponent<MapText>();
    if (mapText && mapText->picture) {
        if (sprite) mapText->picture->sprite = sprite;
        // Without a sprite the picture's object is hidden, so the template's own picture does not
        // show.
        mapText->picture->sceneObject->SetActive(sprite != nullptr);
    }
    if (mapText && mapText->label) mapText->label->text = text;
    // The clone is filled in first and activated last, so an inactive template never shows its
    // placeholder text.
    shown->SetActive(true);
    return mapText;
}

void MapText::OnStart() {
    // The text removes itself, so callers of `ShowText` need not keep the result.
    Destroy(sceneObject, LIFETIME);
}

void MapText::OnUpdate() {
    // Moves by a share of what remains, so the rise slows towards the end: a frame of 0.02 seconds
    // covers about 4% of the rest.
    if (popupPart)
        popupPart->SetLocalPosition(Math::Slerp(popupPart->LocalPosition(), POPUP_HEIGHT, 2 * Time::deltaTime));
}

void CollectibleRewards::Describe(Description<CollectibleRewards>& d) {
    d.Field("collectibleTemplate", &CollectibleRewards::collectibleTemplate);
    d.Field("avatarEffectTemplate", &CollectibleRewards::avatarEffectTemplate);
    d.Field("rotationSpeed", &CollectibleRewards::rotationSpeed);
    d.Field("collectDistance", &CollectibleRewards::collectDistance);
    d.Field("collectPower", &CollectibleRewards::collectPower);
    d.Field("terrainLayer", &CollectibleRewards::terrainLayer);
    d.Field("heightOffset", &CollectibleRewards::heightOffset);
    d.Field("flightCurve", &CollectibleRewards::flightCurve);
    d.Field("hoverCurve", &CollectibleRewards::hoverCurve);
    d.Field("coinCounter", &CollectibleRewards::coinCounter);
    d.Field("fadingCoinCounter", &CollectibleRewards::fadingCoinCounter);
    d.Field("collectSounds", &CollectibleRewards::collectSounds);
    d.Field("landingSounds", &CollectibleRewards::landingSounds);
    d.Field("startPitch", &CollectibleRewards::startPitch);
    d.Field("endPitch", &CollectibleRewards::endPitch);
    d.Operation("MakeGemsVisible", &CollectibleRewards::MakeGemsVisible);
}

void CollectibleRewards::OnCreate() {
    // Without a running shower there is nothing to update; `SpawnCollectibles` switches the
    // component on, and `OnUpdate` or `ResetCollectibles` switches it off again.
    SetEnabled(false);
    const int shown = AdventureState::HasInstance() ? AdventureState::Instance()->LastCoinCount() : CurrentCoins();
    if (coinCounter) {
        coinCounter->counterType = CoinCounterNew::CounterType::Static;
        coinCounter->SetCoinCount(shown);
    }
    TakeFadingCounter(shown);
}

void CollectibleRewards::TakeFadingCounter(int coins) {
    if (!fadingCoinCounter) return;
    fadingCounterAnimator = fadingCoinCounter->GetComponent<Animator>();
    fadingCounterText = fadingCoinCounter->GetComponentInChildren<CanvasLabel>(Inactive::Include);
    canvasGroup = fadingCoinCounter->GetComponent<CanvasGroup>();
    fadingCoinCounter->SetActive(false);
    if (fadingCounterText) fadingCounterText->text = fmt::format("{}", coins);
    // The gem is faded by its materials, which the counter's group does not reach when it is a model.
    if (const Ref<SceneObject> gem = fadingCoinCounter->FindChild("Gem")) {
        fadingGemMat = TakeFadingMaterial(gem);
        // The first child of the gem is taken as its outline and fades along with it.
        const std::vector<Ref<SceneObject>> outline = gem->Children();
        if (!outline.empty()) fadingGemOutlineMat = TakeFadingMaterial(outline.front());
    }
}

// Empty unless the counter can be seen: its object and parents must be active, and a group faded
// to 0.01 or less counts as hidden.
std::optional<std::string> CollectibleRewards::FloatingCount() const {
    if (!fadingCoinCounter || !fadingCoinCounter->ActiveInHierarchy() || !fadingCounterText) return std::nullopt;
    if (canvasGroup && canvasGroup->alpha <= 0.01f) return std::nullopt;
    return fadingCounterText->text;
}

// Starts a shower or adds to one that still has gems. A fresh shower resets the counters and keeps
// `previousCoins` as the start of the count. An addition leaves that start alone: with 100 coins,
// a reward of 20 and then one of 30 while gems still lie there, the display runs from 100 to 150.
void CollectibleRewards::SpawnCollectibles(int previousCoins, int coins, Vec3 source, Vec3 centre, float delay) {
    if (collectibles.empty()) {
        soundPitchCounter = collectedRewards = visualGems = 0;
        previousPlayerMoney = previousCoins;
        // While waiting, gems are created hidden and `OnUpdate` returns early, until
        // `MakeGemsVisible` changes the state.
        currentState = delay > 0 ? State::Waiting : State::CollectingRewards;
    } else {
        // Added gems show at once, even with a delay. Hidden ones of a shower that was still
        // waiting are skipped by `Simulate` until `MakeGemsVisible` runs.
        currentState = State::CollectingRewards;
    }
    // Rounded up, so a small reward still shows a gem when the multiplier is above zero: 5 coins
    // at 0.3 make 1.5 and thus 2 gems.
    const int n = static_cast<int>(
        std::ceil(static_cast<float>(coins) * GameSettings::adventureMapSettings.CollectibleGemsMultiplier));
    visualGems = std::min(visualGems + n, MAX_GEM_OBJECTS);
    avatarNav = Ref<AvatarNavigator>(AvatarNavigator::Instance());
    // Gems are not drawn in until the figure has walked from where it stands now; otherwise those
    // landing beside it would vanish before the child saw them.
    avatarHasMoved = false;
    if (avatarNav) avatarStartPos = avatarNav->transform->Position();
    // Made once and kept for later showers. As a child of the figure it follows along, set off by
    // the template's local position.
    if (!avatarEffect && avatarEffectTemplate && avatarNav) {
        const Ref<SceneObject> effect = Clone(avatarEffectTemplate, avatarNav->sceneObject);
        effect->transform->SetPosition(avatarNav->transform->Position() +
                                       avatarEffectTemplate->transform->LocalPosition());
        effect->SetActive(true);
        avatarEffect = effect->GetComponent<ParticleSystem>();
    }
    for (int i = 0; i < n; ++i)
        SpawnGem(source, centre, currentState == State::Waiting);
    SetEnabled(true);
    if (delay > 0) EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { MakeGemsVisible(); }, delay);
}

void CollectibleRewards::SpawnGem(Vec3 source, Vec3 centre, bool hidden) {
    if (!collectibleTemplate) return;
    // A random point within 6 units of the centre; its height is replaced by the centre's for the
    // search below.
    const Vec3 aim = centre + Random::InsideUnitSphere() * 6.0f;
    Vec3 landing;
    if (const std::optional<NavHit> hit =
            Navigation::SamplePosition({aim.x, centre.y, aim.z}, 7, AvatarNavigator::WalkableMask())) {
        // The extra scatter of up to 2 units spreads gems whose aims were moved to the same
        // walkable spot.
        landing = hit->position + Vec3(0, heightOffset, 0) + Flat(Random::InsideUnitSphere() * 2.0f);
    } else {
        // With no walkable spot within 7 units, a ray from 10 units above the aim looks for the
        // terrain. If that misses too, the gem lands at the centre's height.
        const std::optional<RaycastHit> ground = Physics::Raycast({aim + Vec3(0, 10, 0), Math::DOWN}, 50, terrainLayer);
        landing = (ground ? ground->point : Vec3(aim.x, centre.y, aim.z)) + Vec3(0, heightOffset, 0);
    }
    Collectible gem;
    gem.go = Clone(collectibleTemplate, sceneObject);
    gem.go->transform->SetPosition(source);
    gem.go->SetActive(!hidden);
    const std::vector<Ref<SceneObject>> children = gem.go->Children();
    // The first child carries hover and spin, so the gem's own position remains the resting point
    // from which the hover is measured.
    gem.graphicsTr = children.empty() ? gem.go->transform : children.front()->transform;
    gem.spawnPos = source;
    gem.landingPos = landing;
    gem.flightHeight = Random::Range(0.75f, 1.5f);
    // Higher and farther flights take longer: height 1 and 10 units of ground at 0.1 take 0.5 + 1
    // = 1.5 seconds. The height is at least 0.75, so the duration is at least 0.375 and `Simulate`
    // can divide by it.
    gem.flightDuration = 0.5f * gem.flightHeight + glm::length(Flat(landing - source)) * Random::Range(0.05f, 0.1f);
    gem.graphicsTr->SetLocalRotation(Math::Euler(rotationSpeed * Random::Value() * 2.0f));
    collectibles.push_back(std::move(gem));
}

void CollectibleRewards::MakeGemsVisible() {
    // `ResetCollectibles` may have switched the component off during the delay; a late event must
    // not set the state going again.
    if (!Enabled()) return;
    for (Collectible& gem : collectibles)
        if (gem.go) gem.go->SetActive(true);
    currentState = State::CollectingRewards;
}

// Moves the shower through its states. `PickedUp` sets Finishing at the last gem; when the hide
// time runs out, the counter starts to fade and the state becomes Deactivating; when it runs out
// again, the component switches itself off. If the time runs out while gems still lie about, the
// counter merely fades and the next pickup brings it back.
void CollectibleRewards::OnUpdate() {
    // A long frame counts as at most 0.1 seconds, so that gems do not leap after a stall.
    const float dt = std::min(Time::deltaTime, 0.1f);
    if (currentState == State::Waiting) return;
    const bool shown = fadingCoinCounter && fadingCoinCounter->ActiveSelf();
    if (shown && LevelMenuOpen()) fadingCoinCounter->SetActive(false);
    if (shown && (currentState != State::Deactivating || hideTimer > 0)) SettleFadingCounter();
    // Stays true once the figure has gone more than 0.4 units, even if it comes back; the next
    // `SpawnCollectibles` clears it.
    if (avatarNav && glm::distance(avatarNav->transform->Position(), avatarStartPos) > 0.4f) avatarHasMoved = true;
    if (currentState == State::CollectingRewards) Simulate(dt);
    if (hideTimer <= 0) return;
    hideTimer -= dt;
    if (hideTimer > 0) return;
    if (fadingCounterAnimator) fadingCounterAnimator->SetBool(VISIBLE, false);
    if (currentState == State::Finishing) {
        // The same time is waited once more with the component still on, because the gem's
        // materials need `SettleFadingCounter` during the fade.
        hideTimer = COIN_COUNTER_TIME_TO_HIDE;
        currentState = State::Deactivating;
    } else if (currentState == State::Deactivating) {
        SetEnabled(false);
        if (avatarEffect) avatarEffect->Stop();
        HideFadingCounter();
    }
}

void CollectibleRewards::SettleFadingCounter() {
    // The pop after each pickup springs back to the counter's size.
    const Ref<Transform> counter = fadingCoinCounter->transform;
    // Runs on unscaled time, so the pop settles at the same pace whatever the time scale.
    // `scaleAnimVel` carries the speed from frame to frame.
    counter->SetLocalScale(
        Math::SmoothDamp(counter->LocalScale(), Vec3(1), scaleAnimVel, 0.25f, Time::unscaledDeltaTime, 1.0f));
    const float alpha = canvasGroup ? canvasGroup->alpha : 1;
    if (fadingGemOutlineMat) fadingGemOutlineMat->color.a = alpha;
    if (fadingGemMat) fadingGemMat->SetFloat(FADE, alpha);
}

void CollectibleRewards::OnLateUpdate() {
    // It stands over the figure's head wherever the camera has gone this frame.
    if (!fadingCoinCounter || !fadingCoinCounter->ActiveSelf() || !avatarNav) return;
    const Ref<RectTransform> body = fadingCoinCounter->GetComponent<RectTransform>();
    const Ref<Camera> camera = AdventureMap::Instance() ? AdventureMap::Instance()->MapCamera() : Camera::Main();
    const Ref<Canvas> canvas = body ? body->GetComponentInParent<Canvas>() : Ref<Canvas>();
    if (!camera || !canvas) return;
    const Vec3 screen =
        camera->WorldToScreenPoint(avatarNav->transform->Position() + Vec3(0, FLOATING_COUNTER_HEIGHT, 0));
    // Screen pixels become canvas units: 960 pixels at a scale factor of 2 are 480 units.
    body->SetAnchoredPosition(Vec2(screen) / canvas->ScaleFactor());
}

void CollectibleRewards::HideFadingCounter() {
    if (fadingCoinCounter) fadingCoinCounter->SetActive(false);
    // A timer left running would take `OnUpdate` through another hiding step.
    hideTimer = 0;
}

void CollectibleRewards::Simulate(float dt) {
    // Squared once here, so that the comparisons below need no square root.
    const float reach = collectDistance * collectDistance;
    // Runs backwards because a picked-up gem is erased inside the loop: the gems that move down a
    // place have already been handled.
    for (int i = static_cast<int>(collectibles.size()) - 1; i >= 0; --i) {
        Collectible& gem = collectibles[i];
        if (!gem.go || !gem.go->ActiveSelf()) continue;
        if (!gem.landed) {
            gem.flightTimer += dt;
            const float t = std::clamp(gem.flightTimer / gem.flightDuration, 0.0f, 1.0f);
            // A straight line from source to landing point, with the curve's arch, scaled by this
            // gem's height, laid on top.
            gem.go->transform->SetPosition(Math::Lerp(gem.spawnPos, gem.landingPos, t) +
                                           Vec3(0, flightCurve.Evaluate(t) * gem.flightHeight, 0));
            if (gem.flightTimer >= gem.flightDuration) {
                gem.landed = true;
                // From here on the timer is the hover clock. It starts somewhere from -1 to 0, so
                // the gems begin to hover at different moments and lie still for up to a second
                // first.
                gem.flightTimer = -Random::Value();
                // Landing and pickup sounds share `lastSoundTime`, which keeps a landing sound at
                // least 0.1 seconds behind the last of either kind.
                if (landingSounds && Time::time - lastSoundTime > 0.1f && SoundEngine::HasInstance()) {
                    SoundEngine::Instance()->Play(landingSounds, 0.5f, Random::Range(0.9f, 1.1f));
                    lastSoundTime = Time::time;
                }
            }
            continue;
        }
        gem.flightTimer += dt;
        // The hover curve repeats each second; taking off 1 instead of setting 0 keeps the
        // remainder, so 1.02 goes on at 0.02.
        if (gem.flightTimer > 1) gem.flightTimer -= 1;
        if (gem.flightTimer >= 0)
            gem.graphicsTr->SetPosition(gem.go->transform->Position() +
                                        Vec3(0, hoverCurve.Evaluate(gem.flightTimer), 0));
        gem.graphicsTr->SetLocalRotation(gem.graphicsTr->LocalRotation() * Math::Euler(rotationSpeed * dt));
        // A gem cannot be drawn in before the figure has moved and the gem's own wait after
        // landing is over.
        if (!avatarHasMoved || gem.flightTimer < 0 || !avatarNav) continue;
        const Vec3 toAvatar =
            avatarNav->transform->Position() + Vec3(0, heightOffset, 0) - gem.go->transform->Position();
        const float d2 = Math::SqrMagnitude(toAvatar);
        if (d2 > reach) continue;
        // The pull grows as the gem gets nearer: at half the collecting distance `d2 / reach` is
        // 0.25, so 75% of `collectPower` acts. The test keeps a gem lying almost on the target
        // from having a zero-length vector normalised.
        if (d2 > 0.0001f)
            gem.go->transform->SetPosition(gem.go->transform->Position() +
                                           Math::Normalized(toAvatar) * (1 - d2 / reach) * dt * collectPower);
        // Squared as well, so a gem is picked up within half a unit. The distance was taken before
        // this frame's pull, which therefore counts from the next frame.
        if (d2 < 0.25f) {
            PickedUp(gem);
            collectibles.erase(collectibles.begin() + i);
        }
    }
}

void CollectibleRewards::PickedUp(Collectible& gem) {
    Destroy(gem.go);
    collectedRewards += 1;
    // The caller erases the gem after this call, so it is still in the list and a size of 1 means
    // that it was the last.
    if (collectibles.size() <= 1) currentState = State::Finishing;
    if (avatarEffect) avatarEffect->Emit(1);
    const int real = CurrentCoins();
    // The displayed count follows the share of gems collected, not a value per gem. From 100 to
    // 150 coins with 10 gems, the third pickup shows 100 + 0.3 * 50 = 115. The balance is read
    // afresh at each pickup, so the last one ends at the current value.
    const float share = visualGems > 0 ? std::clamp(static_cast<float>(collectedRewards) / visualGems, 0.0f, 1.0f) : 1;
    int shown = static_cast<int>(
        std::ceil(Math::Lerp(static_cast<float>(previousPlayerMoney), static_cast<float>(real), share)));
    if (shown > real) {
        Log::Error("Something wrong with gem counting? currentMoney: {} vs real: {}", shown, real);
        shown = real;
    }
    if (previousPlayerMoney >= real)
        Log::Error("Something wrong with gem counting? realMoney: {} vs previous: {}", real, previousPlayerMoney);
    if (coinCounter) coinCounter->SetCoinCount(shown);
    if (fadingCounterText) fadingCounterText->text = fmt::format("{}", shown);
    ShowCounter();
    if (Time::time - lastSoundTime > 0.1f) {
        // After more than a second of silence the rise in pitch starts again from `startPitch`.
        if (Time::time - lastSoundTime > 1) soundPitchCounter = 0;
        // The pitch climbs over the shower: with 10 gems and 5 pickups counted it is halfway
        // between the two ends.
        const float pitch =
            startPitch + (endPitch - startPitch) *
                             std::clamp(static_cast<float>(soundPitchCounter) / std::max(visualGems, 1), 0.0f, 1.0f);
        if (collectSounds && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(collectSounds, 1, pitch);
        lastSoundTime = Time::time;
    }
    // Pickups too close together to sound are counted as well, so the pitch keeps pace with the
    // gems.
    soundPitchCounter += 1;
}

bool CollectibleRewards::LevelMenuOpen() {
    if (!AdventureMapLevelSelector::HasInstance()) return false;
    const Ref<RadialLevelMenu> menu = AdventureMapLevelSelector::Instance()->radialLevelMenu;
    return menu && menu->IsOpen();
}

void CollectibleRewards::ShowCounter() {
    // While the child chooses a level round the figure only the screen's own counter counts on.
    if (fadingCoinCounter && !LevelMenuOpen()) {
        fadingCoinCounter->SetActive(true);
        if (fadingCounterAnimator) fadingCounterAnimator->SetBool(VISIBLE, true);
        fadingCoinCounter->transform->SetLocalScale(Vec3(1.333f));
        // Clears the speed left over from the previous pop, which would otherwise carry into this
        // one.
        scaleAnimVel = Vec3(0);
        // Places the counter at once, since its position is not updated while it is inactive.
        OnLateUpdate();
    }
    // Restarted at each pickup, also while the level menu hides the counter, because the way from
    // Finishing to switching off depends on this timer.
    hideTimer = COIN_COUNTER_TIME_TO_HIDE;
}

// Breaks off the show without touching the balance, which was paid when the gems were spawned; the
// static counter jumps to the real value.
void CollectibleRewards::ResetCollectibles() {
    SetEnabled(false);
    collectibles.clear();
    // `SpawnGem` puts the gems under this object, so clearing its children removes those still
    // flying or lying there.
    for (const Ref<SceneObject>& child : sceneObject->Children())
        Destroy(child);
    if (coinCounter) coinCounter->SetCoinCount(CurrentCoins());
    HideFadingCounter();
    avatarEffect = {};
    avatarNav = {};
    currentState = State::Waiting;
}

void GemSpawner::Describe(Description<GemSpawner>& d) {
    d.Field("spawnTransform", &GemSpawner::spawnTransform);
    d.Field("spawnSound", &GemSpawner::spawnSound);
    d.Field("spawnDelay", &GemSpawner::spawnDelay);
    d.Field("spawnAroundAvatar", &GemSpawner::spawnAroundAvatar);
    d.Operation("SpawnRewardGems", &GemSpawner::SpawnRewardGems);
    d.Operation("GiveGemReward", &GemSpawner::GiveGemReward);
}

void GemSpawner::SpawnRewardGems(int amount) {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (module && module->collectibleRewards) {
        if (spawnSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(spawnSound, 1, 1);
        const Vec3 from = spawnTransform ? spawnTransform->Position() : transform->Position();
        const AvatarNavigator* avatar = AvatarNavigator::Instance();
        // The gems fly from the spawner in either case; the setting decides whether they land
        // around the figure or around their source.
        const Vec3 centre = spawnAroundAvatar && avatar ? avatar->transform->Position() : from;
        // The balance must be read before the payment below. With 100 coins and a reward of 20 the
        // display runs from 100 to 120; read afterwards, it would start at 120 and `PickedUp`
        // would log an error.
        module->collectibleRewards->SpawnCollectibles(CurrentCoins(), amount, from, centre, spawnDelay);
    }
    // Paid in full at once, also when no show is possible. Picking up gems pays nothing, so gems
    // left lying cost the child nothing.
    if (PlayerProgress* progress = CurrentProgress()) progress->ChangeCoinCount(amount);
}

void GemSpawner::GiveGemReward() {
    SpawnRewardGems(ShopContents::ConvertCardPrice(10, "", CardPriceCategory::LOW, false));
}

void FindableMushroom::Describe(Description<FindableMushroom>& d) {
    d.Field("model", &FindableMushroom::model);
    d.Operation("Clicked", &FindableMushroom::Clicked);
}

// Takes the lines in turn, with a separate count in the progress for readers and non-readers. With
// 3 lines and a count of 4 it returns index 1, the second line. Without a player the count is 0
// and the first line comes each time.
std::string FindableMushroom::NextLine(bool reader) {
    PlayerProgress* progress = CurrentProgress();
    const int said =
        progress ? progress->GetFromDictionary<bool, int32_t>(ProgressID::HideAndSeekMushroomTalk, reader) : 0;
    const std::vector<std::string> lines =
        Text::Split(Language::Get(reader ? "map_hideandseekHarder" : "map_hideandseek", QuestTexts::SHEET), '\n');
    if (progress) progress->PutToDictionary<bool, int32_t>(ProgressID::HideAndSeekMushroomTalk, reader, said + 1);
    return lines.empty() ? "" : lines[static_cast<size_t>(said) % lines.size()];
}

void FindableMushroom::Clicked() {
    // A second click during the talk or the animation would start the sequence again and could
    // count the find twice.
    if (clicked) return;
    clicked = true;
    // Stays false when the level settings are missing or the question throws, which selects the
    // text for non-readers.
    bool reader = false;
    try {
        reader = GameSettings::levelSelection && GameSettings::levelSelection->levelChooser &&
                 GameSettings::levelSelection->levelChooser->CanRead(ContentType::Sentences);
    } catch (const std::exception&) {
        Log::Info("Mushroom needs to know if player can read or not to give proper sentences.");
    }
    // The map may have removed the mushroom by the time the text ends, so the callback tests the
    // reference before using it.
    const Ref<FindableMushroom> self(this);
    QuestTexts::DisplayQuestText(NextLine(reader), {}, sceneObject, [self] {
        if (self) self->StartRoutine(self->Vanish());
    });
}

Routine FindableMushroom::Vanish() {
    co_await Seconds(0.35);
    if (model) model->Play("Death");
    // With the first wait this makes 1.5 seconds between the end of the text and the find, time
    // for the animation to play before `Collect` destroys its object.
    co_await Seconds(1.15);
    if (const Ref<MapCollectibleNode> find = GetComponentInChildren<MapCollectibleNode>(Inactive::Include))
        find->Collect();
}

void FluffTemplate::Describe(Description<FluffTemplate>& d) {
    // The member ends in an underscore because `template` is a C++ keyword; the described name is
    // a string and needs none.
    d.Field("template", &FluffTemplate::template_);
    d.Field("sound", &FluffTemplate::sound);
    d.Field("autoDestroyAfterSeconds", &FluffTemplate::autoDestroyAfterSeconds);
    d.Field("posOffset", &FluffTemplate::posOffset);
}

void FluffNode::Describe(Description<FluffNode>& d) {
    d.Base<MapNodeState>();
    d.Field("rewardGems", &FluffNode::rewardGems);
    d.Field("fluffTemplates", &FluffNode::fluffTemplates);
}

void FluffNode::OnStart() {
    // A node beside a closed path has a level queued in its place. This is done while its identity
    // still exists, as the end of the method removes the object.
    const Ref<IdentifiableMapObject> identity = GetComponent<IdentifiableMapObject>();
    if (identity && identity->ParentMap())
        if (const Ref<MapPathManager> paths = identity->ParentMap()->GetComponent<MapPathManager>();
            paths && paths->IsNextToAClosedPath(identity.Get()) && AdventureState::HasInstance())
            AdventureState::Instance()->QueueLevelCreation(*identity);
    // Without templates the method ends here: no gems are paid and the object stays.
    if (fluffTemplates.empty()) return;
    const FluffTemplate& chosen = fluffTemplates[Random::Index(fluffTemplates.size())];
    if (chosen.template_) {
        // Cloned without a parent, so the effect outlives this node, which is removed in the same
        // call.
        const Ref<SceneObject> shown = Clone(chosen.template_);
        shown->transform->SetPosition(transform->Position() + chosen.posOffset);
        shown->SetActive(true);
        // A time of 0 sets no removal here.
        if (chosen.autoDestroyAfterSeconds > 0) Destroy(shown, chosen.autoDestroyAfterSeconds);
        if (chosen.sound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play3D(chosen.sound, shown);
    }
    if (rewardGems > 0) {
        if (const Ref<GemSpawner> gems = GetComponent<GemSpawner>()) {
            // With fixed prices the reward is converted like a level's coins, otherwise like a
            // card's price, so its worth follows the shop's price system.
            const int amount = GameSettings::shopSettings.priceSystem == ShopSettings::ShopPriceType::Fixed
                                   ? BaseTrialGame::ConvertRewardCoins(rewardGems)
                                   : ShopContents::ConvertCardPrice(rewardGems, "", CardPriceCategory::TRASH, false);
            Log::Info("Giving money from fluff: {}", amount);
            gems->SpawnRewardGems(amount);
        } else {
            Log::Warning("Missing GemSpawner-component to give reward gems!");
        }
    }
    // The gems hang under the `CollectibleRewards` object and not under this one, so the shower
    // goes on after the node is gone.
    DynamicMapObject::DestroyDynamic(sceneObject);
}

}
