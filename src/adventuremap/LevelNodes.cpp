/*
 * Drives the nodes of an adventure map: level markers, the circular menu that offers levels, and
 * the portals to other maps. A level node fetches the next levels from AdventureState and passes
 * them with a callback to the selector's RadialLevelMenu; the chosen level comes back through that
 * callback and is started for the node. While open, the menu holds the global time scale, an
 * escape handler and a closing hook, which ReleaseWorld gives back. Portals use no menu and ask
 * the selector directly to change maps. Level nodes and chain portals also save their state as
 * bytes, read back in the order written.
 */
#include "adventuremap/LevelNodes.h"

#include "adventuremap/AdventureMap.h"
#include "adventuremap/AdventureMapLevelSelector.h"
#include "adventuremap/AdventureState.h"
#include "adventuremap/AvatarNavigation.h"
#include "adventuremap/MapCamera.h"
#include "adventuremap/MapPaths.h"
#include "avatar/BaseAvatar.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "content/LevelIconCollection.h"
#include "content/ProgressCounters.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/base/Log.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/GInput.h"
#include "ui/limits/ExtraActivityLimits.h"

namespace WendraGame {

WENDRA_COMPONENT(MapLevelNode);
WENDRA_COMPONENT(RadialLevelMenu);
WENDRA_COMPONENT(MapPortalNode);
WENDRA_COMPONENT(CustomPortalNode);

namespace {

bool RestrictsRoaming() {
    return GameSettings::adventureMapSettings.RestrictPlayerFreeRoaming;
}

// The menu asks this before it slows the world, so the time scale stays untouched while the test
// robot is active.
bool RobotPlays() {
    const Ref<Tolvani> main = Tolvani::TolvaniInstance();
    return main && main->testRobotActive();
}

// Null when there is no map or the map carries no node manager, so callers must test the result; a
// node can be destroyed after its map is gone.
MapNodeManager* NodesOfMap() {
    AdventureMap* map = AdventureMap::Instance();
    return map ? map->GetComponent<MapNodeManager>().Get() : nullptr;
}

}

void MapLevelNode::Describe(Description<MapLevelNode>& d) {
    d.Base<MapNodeState>();
    d.Field("billboard", &MapLevelNode::billboard);
    d.Field("shadow", &MapLevelNode::shadow);
    d.Field("levelCompleteEffect", &MapLevelNode::levelCompleteEffect);
    d.Field("levelCompleteSound", &MapLevelNode::levelCompleteSound);
    d.Operation("ShowLevelMenu", &MapLevelNode::ShowLevelMenu);
}

// Runs from OnStart and again from DeserializeBytes, so the manager can be handed the same node
// more than once.
void MapLevelNode::Register() {
    if (MapNodeManager* nodes = NodesOfMap()) nodes->RegisterLevelStarNode(*this);
}

void MapLevelNode::OnStart() {
    // Nodes pop up in a wave that spreads from the figure: half a second plus a tenth per unit of
    // distance. A node 20 units away waits 0.5 + 2 = 2.5 seconds; without a navigator the wait is
    // 0.5.
    float delay = 0.5f;
    if (AvatarNavigator* avatar = AvatarNavigator::Instance())
        delay += 0.1f * glm::distance(avatar->transform->Position(), transform->Position());
    StartRoutine(PlayAppearAnimation(delay));
    Register();
}

void MapLevelNode::OnDestroy() {
    if (MapNodeManager* nodes = NodesOfMap()) nodes->UnregisterLevelStarNode(*this);
    StopTweens(sceneObject);
}

// The obstacle is disabled rather than removed, because RespawnLevelNode enables the same one
// again to close the path. Inactive children are searched too, so a hidden obstacle is found as
// well.
void MapLevelNode::UnblockPath() {
    if (const Ref<NavMeshObstacle> obstacle = GetComponentInChildren<NavMeshObstacle>(Inactive::Include))
        obstacle->SetEnabled(false);
}

// The path is looked up by its two end IDs at each call instead of being kept as a pointer, since
// the IDs are what gets saved. Null when the map or its path manager is absent, so callers must
// check.
MapPath* MapLevelNode::OwnerPath() const {
    AdventureMap* map = AdventureMap::Instance();
    const Ref<MapPathManager> paths = map ? map->GetComponent<MapPathManager>() : nullptr;
    return paths ? paths->GetPathBetween(ownerPathNodeA, ownerPathNodeB) : nullptr;
}

void MapLevelNode::SetOwnerPath(const MapPath& path) {
    ownerPathNodeA = path.fromID;
    ownerPathNodeB = path.toID;
}

void MapLevelNode::ShowLevelMenu() {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) {
        Log::Error("No AdventureMapLevelSelector!");
        return;
    }
    const LevelList& levels = AdventureState::Instance()->GetNextPlayLevels(LEVEL_CHOICES_TO_REQUEST);
    if (levels.empty()) {
        Log::Warning("No available levels to play?");
        return;
    }
    // The book has to open first: the transform it returns and its delay decide where and when the
    // menu grows.
    const LevelBook book = OpenLevelBook(*module->radialLevelMenu);
    // The choice may be made long after this call has returned, so the callback checks both the
    // node and the selector again before it starts the level.
    const Ref<MapLevelNode> self(this);
    module->radialLevelMenu->PresentLevels(
        levels,
        [self](std::shared_ptr<GameLevel> level) {
            if (self && AdventureMapLevelSelector::Instance())
                AdventureMapLevelSelector::Instance()->StartLevelNode(level, *self);
        },
        transform->Position(), AdventureMap::Instance() ? AdventureMap::Instance()->MapCamera() : Ref<Camera>(),
        book.follow, book.delay);
}

// Each early return gives an empty LevelBook, with no transform to follow and no delay, and the
// menu then grows at once over the node itself. This covers a missing figure, the old model, and a
// new model without its timeline player, parts or opening sequence.
MapLevelNode::LevelBook MapLevelNode::OpenLevelBook(RadialLevelMenu& menu) {
    AvatarNavigator* navigator = AvatarNavigator::Instance();
    const Ref<BaseAvatar> avatar = navigator ? navigator->GetComponentInChildren<BaseAvatar>() : Ref<BaseAvatar>();
    if (!avatar || !avatar->IsNewAvatarModel() || !avatar->ModelInstance()) return {};
    const Ref<SceneObject> model = avatar->ModelInstance();
    const Ref<NewAvatarCustomization> parts = model->GetComponentInChildren<NewAvatarCustomization>(Inactive::Include);
    const Ref<TimelinePlayer> player = model->GetComponent<TimelinePlayer>();
    if (!player || !parts || !parts->levelBookOpenSequence) return {};
    // The book opens in the figure's hands, and the menu grows out of it once it is half open.
    player->Play(parts->levelBookOpenSequence, WrapMode::Hold);
    // ReleaseWorld runs this hook once and empties it. The model may have been replaced while the
    // menu was open, so its parts are tested again.
    menu.onMenuClosing = [player, parts] {
        if (player && parts && parts->levelBookCloseSequence) player->Play(parts->levelBookCloseSequence);
    };
    // Half the opening sequence is the menu's delay: a sequence of 1.2 seconds gives 0.6.
    return {parts->levelBook, parts->levelBookOpenSequence->duration / 2};
}

Routine MapLevelNode::PlayAppearAnimation(float delay) {
    // `animated` stays set after a run, so later calls end here until RespawnLevelNode clears it.
    // OnLevelComplete sets it too, which keeps a late call from growing a node that is shrinking
    // away.
    if (animated || !billboard) co_return;
    shouldDeactivateRespawningLevel = false;
    const Vec3 target(BILLBOARD_SCALE);
    // A node that has already appeared and stands at full size needs no tween. One with the flag
    // set but another scale goes on and grows from its present size.
    if (appearAnimPlayed && Math::SqrMagnitude(billboard->transform->LocalScale() - target) < 0.001f) co_return;
    animated = true;
    // A first appearance starts tiny and two units below its place. This comes before the wait, so
    // the node does not show at full size during the delay.
    if (!appearAnimPlayed) {
        billboard->transform->SetLocalScale(Vec3(0.01f));
        if (shadow) shadow->transform->SetLocalScale(Vec3(0.01f));
        billboard->transform->SetLocalPosition({0, -2, 0});
    }
    co_await Seconds(delay);
    TweenScale(billboard->transform, target, 1).Ease(Ease::BackOut);
    if (shadow) TweenScale(shadow->transform, Vec3(SHADOW_SCALE), 1).Ease(Ease::BackOut);
    TweenLocalPosition(billboard->transform, Vec3(0), 0.7f).Ease(Ease::BackOut);
    // Waits out the longest of the tweens before the flag is set. A save made in between still
    // stores false, and the node appears anew when loaded.
    co_await Seconds(1);
    appearAnimPlayed = true;
}

// Takes a played node off the map. Where roaming is restricted the object is only switched off,
// ready for RespawnLevelNode; elsewhere it is deleted for good.
void MapLevelNode::OnLevelComplete() {
    // Comes first so that the node takes no further taps while it shrinks.
    if (const Ref<MapObjectClickable> clickable = GetComponentInChildren<MapObjectClickable>(Inactive::Include))
        clickable->SetEnabled(false);
    animated = true;
    const Ref<SceneObject> object = sceneObject;
    const bool restricted = RestrictsRoaming();
    // The shrink waits 0.4 seconds and lasts 0.75, so it ends at 1.15. Sound and effect come at
    // 1.05, just before the node is switched off or destroyed; if these times change, that order
    // must hold.
    Tween shrink = TweenScale(transform, Vec3(0.001f), 0.75f).Delay(0.4f).Ease(Ease::BackIn);
    CallAfter(1.05, [this] {
        if (levelCompleteSound && SoundEngine::HasInstance()) SoundEngine::Instance()->Play(levelCompleteSound);
        // The effect is a separate clone with its own lifetime of 3 seconds, because the node is
        // gone or inactive long before the effect has finished.
        if (levelCompleteEffect)
            Destroy(Clone(levelCompleteEffect, billboard ? billboard->transform->Position() : transform->Position(),
                          Math::NO_ROTATION),
                    3);
    });
    if (restricted) {
        // Set at once rather than at the end of the shrink, so a save made meanwhile already
        // records that the node has to be hidden on loading.
        shouldDeactivateRespawningLevel = true;
        shrink.OnComplete([object] {
            if (object) object->SetActive(false);
        });
        return;
    }
    // The map is asked to delete the object by its ID right away, without waiting for the shrink,
    // at the end of which the scene object is destroyed.
    if (const Ref<DynamicMapObject> dynamic = GetComponent<DynamicMapObject>())
        if (AdventureMap* map = AdventureMap::Instance()) map->DeleteMapObject(dynamic->mapObjectID);
    shrink.OnComplete([object] { Destroy(object); });
}

// Undoes UnblockPath and OnLevelComplete: the obstacle closes the path again, taps are accepted,
// and the scale returns from the 0.001 that the shrink left.
void MapLevelNode::RespawnLevelNode() {
    if (const Ref<NavMeshObstacle> obstacle = GetComponentInChildren<NavMeshObstacle>(Inactive::Include))
        obstacle->SetEnabled(true);
    if (const Ref<MapObjectClickable> clickable = GetComponentInChildren<MapObjectClickable>(Inactive::Include))
        clickable->SetEnabled(true);
    transform->SetLocalScale(Vec3(1));
    CanRespawn = false;
    // The object is made active before the routine is started on it; DeserializeBytes likewise
    // starts the routine only on an active object.
    sceneObject->SetActive(true);
    // All three flags must be cleared before the animation: `animated` would end it at once, and
    // `appearAnimPlayed` would skip the tiny starting size.
    appearAnimPlayed = shouldDeactivateRespawningLevel = animated = false;
    StartRoutine(PlayAppearAnimation(0));
}

// The leading byte is the format version, and the order of the fields has to match
// DeserializeBytes. A new field belongs at the end, with a higher version, so that older data can
// still be read.
std::optional<Bytes> MapLevelNode::SerializeBytes() {
    ByteWriter writer;
    writer.WriteByte(2);
    writer.WriteBool(appearAnimPlayed);
    writer.WriteInt32(ownerPathNodeA);
    writer.WriteInt32(ownerPathNodeB);
    writer.WriteBool(shouldDeactivateRespawningLevel);
    return std::move(writer.bytes);
}

void MapLevelNode::DeserializeBytes(ByteSpan bytes) {
    ownerPathNodeA = ownerPathNodeB = 0;
    shouldDeactivateRespawningLevel = false;
    // A single byte is the form without a version: it holds nothing but the appear flag, and the
    // path IDs keep the zeros set above.
    if (bytes.size() == 1) {
        appearAnimPlayed = bytes[0] == 1;
        return;
    }
    ByteReader reader(bytes);
    const int version = reader.ReadByte();
    appearAnimPlayed = reader.ReadBool();
    // Each version adds to the one before: 1 brings the path IDs, 2 the flag for hiding. Fields
    // that the data lacks keep the defaults set at the top.
    if (version >= 1) {
        ownerPathNodeA = reader.ReadInt32();
        ownerPathNodeB = reader.ReadInt32();
    }
    if (version >= 2) shouldDeactivateRespawningLevel = reader.ReadBool();
    Register();
    // The node may have been stored halfway through its shrink. A full scale of (1, 1, 1) has
    // length 1.73, so 0.9 is crossed at a uniform scale of about 0.52, and anything smaller is set
    // back to full size.
    if (glm::length(transform->LocalScale()) < 0.9f) transform->SetLocalScale(Vec3(1));
    // A played node is hidden only while roaming is still restricted. If that setting has been
    // switched off since, the node shows again, and PlayAppearAnimation clears the flag.
    if (shouldDeactivateRespawningLevel && RestrictsRoaming()) sceneObject->SetActive(false);
    if (sceneObject->ActiveInHierarchy()) StartRoutine(PlayAppearAnimation(0));
}

void RadialLevelMenu::Describe(Description<RadialLevelMenu>& d) {
    d.Field("radialLine", &RadialLevelMenu::radialLine);
    d.Field("radius", &RadialLevelMenu::radius);
    d.Field("levelButtonModel", &RadialLevelMenu::levelButtonModel);
    d.Field("contents", &RadialLevelMenu::contents);
    d.Field("buttonsHolder", &RadialLevelMenu::buttonsHolder);
    d.Field("blocker", &RadialLevelMenu::blocker);
    d.Field("animDuration", &RadialLevelMenu::animDuration);
    d.Field("followCamera", &RadialLevelMenu::followCamera);
}

void RadialLevelMenu::OnCreate() {
    if (!radialLine) radialLine = GetComponentInChildren<LineRenderer>(Inactive::Include);
    if (radialLine) {
        radialLine->positions.clear();
        // 48 points, 7.5 degrees apart, run clockwise from the top: k = 0 gives (0, radius) and k
        // = 12 gives (radius, 0). The loop flag joins the last point to the first, so the starting
        // point is not repeated.
        for (int k = 0; k < 48; ++k) {
            const float angle = static_cast<float>(k) * 2 * Math::PI / 48;
            radialLine->positions.emplace_back(std::sin(angle) * radius, std::cos(angle) * radius, 0);
        }
        radialLine->loop = true;
    }
    // The model serves only as the template for clones, so it is kept out of sight itself.
    if (levelButtonModel) levelButtonModel->SetActive(false);
}

// Stays true while the menu shrinks, since Close switches the contents off only when its tween is
// done; IsAnimating tells the two states apart.
bool RadialLevelMenu::IsOpen() const {
    return contents && contents->sceneObject->ActiveSelf();
}

void RadialLevelMenu::PresentLevels(const LevelList& levels, LevelChosen chosen, Vec3 worldPos, Ref<Camera> camera,
                                    Ref<Transform> follow, float delay) {
    // Despite its name, `tweenID` is a busy mark that takes only 0 and 1. While the menu grows or
    // shrinks, a new request is dropped.
    if (tweenID != 0) return;
    if (SoundEngine::HasInstance()) SoundEngine::Instance()->PlayClickEffect();
    if (!RobotPlays()) {
        Time::timeScale = 0.25f;
        holdsWorld = true;
    }
    // Buttons are kept and used again: the list grows to the largest number of levels asked for,
    // and those left over are hidden.
    while (levelButtons.size() < levels.size()) {
        const Ref<SceneObject> button = Clone(levelButtonModel, buttonsHolder->sceneObject);
        button->SetActive(true);
        levelButtons.push_back(button);
    }
    for (size_t i = levels.size(); i < levelButtons.size(); ++i)
        levelButtons[i]->SetActive(false);
    for (size_t i = 0; i < levels.size(); ++i) {
        // The buttons share the circle evenly, clockwise from the top. With three levels and a
        // radius of 300, the second stands at 120 degrees, about (260, -150).
        const float angle = static_cast<float>(i) * 2 * Math::PI / static_cast<float>(levels.size());
        levelButtons[i]->GetComponent<RectTransform>()->SetAnchoredPosition(
            {std::sin(angle) * radius, std::cos(angle) * radius});
        SetUpButton(levelButtons[i], levels[i]);
    }
    mapCamera = camera;
    followTransform = follow;
    presentWorldPos = worldPos;
    previousCameraPos = Vec3(0);
    // Puts the menu in place before it is shown, so that it does not appear for a frame where it
    // last stood.
    AlignToWorldPos(worldPos, true);
    GInput::OnEscapePressedEvent.Add(this, &RadialLevelMenu::OnEscapePressed);
    if (blocker) blocker->SetActive(true);
    onLevelChosen = std::move(chosen);
    contents->sceneObject->SetActive(true);
    contents->transform->SetLocalScale(Vec3(1));
    const Ref<CanvasGroup> group = contents->GetComponent<CanvasGroup>();
    // Taps on the buttons are held off until the menu has fully grown, because Close refuses to
    // work during the tween and a choice could not shut the menu.
    if (group) group->blocksRaycasts = false;
    contents->transform->SetLocalScale(Vec3(0));
    // Unscaled, because at a quarter of the world's speed the growth would take four times as
    // long.
    Tween grow = TweenScale(contents->transform, Vec3(1), animDuration).Ease(Ease::BackOut).Unscaled().Delay(delay);
    // Marks the menu busy from now on, through the delay as well as the growth itself.
    tweenID = 1;
    grow.OnComplete([this, group] {
        tweenID = 0;
        if (group) group->blocksRaycasts = true;
    });
    if (group) {
        group->alpha = 0;
        TweenField(group, group->alpha, 1.0f, animDuration).Unscaled().Delay(delay);
    }
}

void RadialLevelMenu::SetUpButton(const Ref<SceneObject>& button, const std::shared_ptr<GameLevel>& level) {
    button->SetActive(true);
    const Ref<SceneObject> icon = button->FindChild("Icon");
    const Ref<SceneObject> overlay = button->FindChild("Overlay");
    const Ref<SceneObject> progress = button->FindChild("Overlay 2");
    const Ref<Button> control = button->GetComponent<Button>();
    // A reused button still shows the pictures of its last level, so all three are hidden before
    // the fitting ones are switched on.
    for (const Ref<SceneObject>& picture : {icon, overlay, progress})
        if (picture) picture->SetActive(false);
    // An empty slot keeps its place on the circle as a button that cannot be pressed.
    if (!level) {
        control->SetInteractable(false);
        return;
    }
    control->SetInteractable(!level->IsGeneric());
    // Without this a reused button would also run the handler of the level it showed before.
    control->onClick.Clear();
    control->onClick.Add(this, [this, button, level] { Choose(button, level); });
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    const LevelIconCollection* icons = module && module->levelIcons ? module->levelIcons.get() : nullptr;
    const std::vector<std::shared_ptr<Sprite>> pictures = level->GetLevelPicture(icons);
    if (icon) {
        icon->SetActive(true);
        // The level's own picture comes first, then the collection's icon for a missing one, then
        // none when there is no collection.
        icon->GetComponent<Image>()->sprite = !pictures.empty() && pictures[0] ? pictures[0]
                                              : icons                          ? icons->missingLevelIcon
                                                                               : nullptr;
    }
    if (pictures.empty() || !pictures[0]) return;
    if (overlay && pictures.size() > 1 && pictures[1]) {
        overlay->SetActive(true);
        overlay->GetComponent<Image>()->sprite = pictures[1];
    }
    // The potion of the bar that the level would fill, while that bar has room.
    if (progress && ProgressCounters::GetProgressType(*level) >= 0 && ProgressCounters::CanGetProgress(*level)) {
        progress->SetActive(true);
        progress->GetComponent<Image>()->sprite = ProgressCounters::GetProgressIcon(*level);
    }
}

// The pressed button is replaced by a copy that lingers while the menu closes: it waits half a
// second, fades over the next half, and is destroyed after one. The copy has another parent, hence
// its position is set by hand, and it cannot be pressed.
void RadialLevelMenu::Choose(const Ref<SceneObject>& button, const std::shared_ptr<GameLevel>& level) {
    const Ref<SceneObject> ghost = Clone(button, contents->sceneObject);
    ghost->transform->SetPosition(button->transform->Position());
    ghost->GetComponent<Button>()->SetInteractable(false);
    const Ref<CanvasGroup> fade = ghost->AddComponent<CanvasGroup>();
    TweenField(fade, fade->alpha, 0.0f, 0.5f).Delay(0.5f).Unscaled();
    Destroy(ghost, 1);
    button->SetActive(false);
    SelectLevel(level);
}

void RadialLevelMenu::SelectLevel(std::shared_ptr<GameLevel> level) {
    // Has to run before Close, which empties the callback.
    if (onLevelChosen) onLevelChosen(std::move(level));
    Close(true);
}

// Gives back what the open menu holds. It may run twice, from Close and later from OnDestroy:
// `holdsWorld` limits the reset to a slowdown made by this menu, and the hook is emptied before it
// runs. The time scale returns to 1, not to an earlier value.
void RadialLevelMenu::ReleaseWorld() {
    if (holdsWorld) Time::timeScale = 1;
    holdsWorld = false;
    onLevelChosen = {};
    GInput::OnEscapePressedEvent.Remove(this);
    if (onMenuClosing) std::exchange(onMenuClosing, {})();
}

void RadialLevelMenu::Close(bool animated) {
    // A menu that is still growing cannot be closed; the request is dropped, not kept for later.
    if (tweenID != 0) return;
    // The world runs at full speed as soon as closing begins, without waiting for the menu to
    // shrink.
    ReleaseWorld();
    if (!contents) return;
    if (!animated) {
        contents->sceneObject->SetActive(false);
        if (blocker) blocker->SetActive(false);
        return;
    }
    if (blocker) blocker->SetActive(false);
    const Ref<CanvasGroup> group = contents->GetComponent<CanvasGroup>();
    if (group) {
        group->blocksRaycasts = false;
        TweenField(group, group->alpha, 0.0f, animDuration).Unscaled();
    }
    contents->transform->SetLocalScale(Vec3(1));
    tweenID = 1;
    TweenScale(contents->transform, Vec3(0), animDuration).Ease(Ease::BackIn).Unscaled().OnComplete([this] {
        tweenID = 0;
        contents->sceneObject->SetActive(false);
    });
}

void RadialLevelMenu::OnDestroy() {
    // Stops the tweens first, since their completion handlers use this object. ReleaseWorld is
    // then called directly, because Close would start new tweens on a menu that is going away.
    StopTweens(sceneObject);
    tweenID = 0;
    ReleaseWorld();
}

// Returns true even when Close declines because the menu is still growing.
bool RadialLevelMenu::OnEscapePressed() {
    if (IsOpen()) Close(true);
    return true;
}

void RadialLevelMenu::OnLateUpdate() {
    if (!followCamera || !mapCamera || !IsOpen()) return;
    // A followed transform can move by itself, so the menu is placed anew each frame. A fixed
    // point needs that only when the camera has moved.
    if (followTransform)
        AlignToWorldPos(followTransform->Position(), true);
    else
        AlignToWorldPos(presentWorldPos, false);
}

void RadialLevelMenu::AlignToWorldPos(Vec3 worldPos, bool alwaysUpdate) {
    if (!mapCamera) {
        Log::Error("No camera");
        return;
    }
    if (!contents) {
        Log::Error("No contents");
        return;
    }
    const Vec3 cameraPos = mapCamera->transform->Position();
    // The limit is squared: camera moves of less than 0.01 units are ignored.
    if (!alwaysUpdate && Math::SqrMagnitude(cameraPos - previousCameraPos) < 0.0001f) return;
    if (!parentCanvas) parentCanvas = GetComponentInParent<Canvas>();
    if (!parentCanvas) {
        Log::Error("No parent canvas");
        return;
    }
    const Vec3 screen = mapCamera->WorldToScreenPoint(worldPos);
    // Converts screen pixels to canvas units: pixel 800 on a canvas scaled by 2 becomes 400.
    contents->SetAnchoredPosition(Vec2(screen) / parentCanvas->ScaleFactor());
    previousCameraPos = cameraPos;
}

void CustomPortalNode::Describe(Description<CustomPortalNode>& d) {
    d.Base<MapNodeState>();
    d.Field("targetMap", &CustomPortalNode::targetMap);
    d.Field("goBackToPreviousMap", &CustomPortalNode::goBackToPreviousMap);
    d.Field("sound", &CustomPortalNode::sound);
}

void CustomPortalNode::OnActivate() {
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) {
        Log::Error("Couldn't find adventure map level selector!?");
        return;
    }
    // Going back takes precedence, so a target map set beside it is ignored.
    if (goBackToPreviousMap) return module->GotoPreviousMap(transform->Position(), sound);
    if (targetMap.empty()) {
        Log::Error("No target map set!");
        return;
    }
    // The name is checked before the journey starts, so a wrong one leaves the child on this map
    // with an error in the log.
    if (!module->mapScenes || !module->mapScenes->HasScene(targetMap)) {
        Log::Error("Target map scene {} is not available!", targetMap);
        return;
    }
    module->GotoMap(targetMap, transform->Position(), sound);
}

void MapPortalNode::Describe(Description<MapPortalNode>& d) {
    d.Base<MapNodeState>();
    d.Field("portalType", &MapPortalNode::portalType);
    d.Field("startPortalVisuals", &MapPortalNode::startPortalVisuals);
    d.Field("endPortalVisuals", &MapPortalNode::endPortalVisuals);
}

// Random shows neither set of visuals. OnStart calls this for the type set in the scene,
// DeserializeBytes for the saved one.
void MapPortalNode::SetPortalType(PortalType type) {
    portalType = type;
    if (startPortalVisuals) startPortalVisuals->SetActive(type == PortalType::Start);
    if (endPortalVisuals) endPortalVisuals->SetActive(type == PortalType::End);
}

void MapPortalNode::OnActivate() {
    // Where the child may not roam freely, going back is an extra activity; the way on always stays open.
    if (portalType == PortalType::Start && GameSettings::adventureMapSettings.RestrictPlayerFreeRoaming &&
        LimitExtraActivitiesHandler::HandleRestriction())
        return;
    AdventureMapLevelSelector* module = AdventureMapLevelSelector::Instance();
    if (!module) {
        Log::Error("Couldn't find adventure map level selector!?");
        return;
    }
    if (portalType == PortalType::Start)
        module->GotoPreviousMap(transform->Position(), nullptr);
    else
        module->GotoNextMap(transform->Position(), nullptr);
}

void MapPortalNode::OnUpdate() {
    AvatarNavigator* avatar = AvatarNavigator::Instance();
    if (portalType != PortalType::End || !endPortalVisuals || !avatar) return;
    Vec3 toAvatar = avatar->transform->Position() - endPortalVisuals->transform->Position();
    // Leaves only the turn about the vertical axis, so the portal stays upright. When the figure
    // stands in its centre there is no direction to face, and the last rotation is kept.
    toAvatar.y = 0;
    if (Math::SqrMagnitude(toAvatar) > 0.0001f) endPortalVisuals->transform->SetRotation(Math::LookRotation(toAvatar));
}

void MapPortalNode::DeserializeBytes(ByteSpan bytes) {
    // Without data the type set in the scene stands.
    if (bytes.empty()) return;
    SetPortalType(static_cast<PortalType>(bytes[0]));
    // With no earlier map to return to, the portal back would lead nowhere, so it is hidden.
    if (sceneObject->ActiveSelf() && portalType == PortalType::Start && AdventureState::HasInstance() &&
        !AdventureState::Instance()->HasEarlierMapHistory())
        sceneObject->SetActive(false);
}

}
