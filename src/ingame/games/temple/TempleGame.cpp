/*
 * Runs the temple game: the avatar stands on a floor of stones, symbols or words hang over nearby
 * ones, and a correct answer takes it to the chosen stone. StartGame builds the floor, places the
 * avatar and picks a distant goal cell; GenerateTrial then puts each trial's items on stones near
 * the avatar and fills the hint. The answer routines play out over many frames and mark the game
 * as busy meanwhile. A correct answer changes the current cell before the floor is redrawn around
 * it, while a wrong one sinks the stone and sends the avatar home. The camera follows in the late
 * update.
 */
#include "ingame/games/temple/TempleGame.h"

#include "adaptation/tasks/TempleGameAdaptation.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/items/WearableItem.h"
#include "avatar/motion/AnimatorLookAtTarget.h"
#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "content/GameLevel.h"
#include "content/GameLevels.h"
#include "core/GameID.h"
#include "core/LaunchConfig.h"
#include "core/ResourceList.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/temple/TempleLadder.h"
#include "ingame/games/temple/TempleSymbols.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GInput.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame::templegame {

namespace {

constexpr float REACTION_WAIT = 0.5f;
/// In world units, a fifth of a pixel of the floor where the camera looks down on it at 1280x720. The damping nears its
/// goal ever more slowly: after a jump the camera would creep on for over half a second more by hundredths of a pixel
/// a frame, with the whole room drawn anew on every frame, since a view that moves is never shown from its picture.
constexpr float CAMERA_SETTLED_DISTANCE = 1.5e-3f;
constexpr float SET_OFF_WAIT = 0.3f;
constexpr float WRONG_STEP_WAIT = 0.35f;
constexpr float FLOOR_CHANGE_DELAY = 0.5f;
// Together with the swap chance below, a target not yet on the stone nearest the goal is moved
// there in about 72 of 100 trials (0.8 * 0.9).
constexpr float GOAL_STEERING_CHANCE = 0.8f;
constexpr float GOAL_SWAP_CHANCE = 0.9f;
constexpr float HORIZONTAL_PREFERENCE_ABOVE_ITEMS = 4;
constexpr float LOOK_HEIGHT = 0.5f;
constexpr float DELAYED_FOOTSTEP = 0.15f;
constexpr float DELAYED_LANDING = 0.25f;
constexpr int DYNAMIC_LIGHT_QUALITY = 2;
constexpr const char* TEST_LEVEL = "Stream 1:Level 43 TP";
/// An answer's capitals take this share of the screen's height, a little over the 6 % a beginning reader needs.
constexpr float WORD_CAPITAL_SHARE = 0.064f;
// Height of a capital letter as a share of the font size. On a screen 720 pixels high, capitals of
// 46 pixels need a font of about 65.
constexpr float CAPITAL_HEIGHT = 0.71f;
/// A generous width of a letter and the plate's size around a word, in ems, to keep plates apart before their
/// words are set.
constexpr float LETTER_WIDTH = 0.56f;
constexpr Vec2 PLATE_EMS{0.5f, 1.3f};
/// Where a plate's middle stands above its stone, near enough for keeping plates apart.
constexpr float PLATE_MIDDLE_HEIGHT = 0.62f;
/// Pixels between two plates, and between a plate and the edge of the view.
constexpr float PLATE_GAP = 10;

/// Stands the camera where it is heading while the symbols are placed, and puts it back.
class CameraAtGoal {
public:
    // Does nothing without a camera, which is how GenerateTrial switches it off for pictures.
    CameraAtGoal(Ref<Camera> camera, Vec3 goal) : camera(std::move(camera)) {
        // The parameter of the same name has been moved from by now, so the member has to be
        // reached through this.
        if (!this->camera) return;
        was = this->camera->transform->Position();
        this->camera->transform->SetPosition(goal);
    }
    ~CameraAtGoal() {
        // The exact old position has to come back: UpdateCamera compares the camera with the place
        // it last showed, and takes any difference as a move made by something else.
        if (camera) camera->transform->SetPosition(was);
    }
    // A copy would put the camera back a second time, when its own life ends.
    CameraAtGoal(const CameraAtGoal&) = delete;

private:
    Ref<Camera> camera;
    Vec3 was{0};
};

}

WENDRA_COMPONENT(TempleGame);

void TempleGame::Describe(Description<TempleGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("themes", &TempleGame::themes);
    d.Field("playerWrapper", &TempleGame::playerWrapper);
    d.Field("unusableTilesSpread", &TempleGame::unusableTilesSpread);
    d.Field("banner", &TempleGame::banner);
    d.Field("bannerText", &TempleGame::bannerText);
    d.Field("adaptationDistractorCurve", &TempleGame::adaptationDistractorCurve);
    d.Field("smokePuffTemplate", &TempleGame::smokePuffTemplate);
    d.Field("missingSymbolSprite", &TempleGame::missingSymbolSprite);
    d.Field("playerJumpCurve", &TempleGame::playerJumpCurve);
    d.Field("jumpDuration", &TempleGame::jumpDuration);
    d.Field("jumpHeight", &TempleGame::jumpHeight);
    d.Field("idleRotationDelay", &TempleGame::idleRotationDelay);
    d.Field("ladder", &TempleGame::ladder);
    d.Field("avatarHeadTrackingSpeed", &TempleGame::avatarHeadTrackingSpeed);
    d.Field("torchLight", &TempleGame::torchLight);
    d.Field("avatarForwardPoint", &TempleGame::avatarForwardPoint);
    d.Field("torchTemplate", &TempleGame::torchTemplate);
    d.Field("torchIKTarget", &TempleGame::torchIKTarget);
    d.Field("torchIKTargetNewAvatar", &TempleGame::torchIKTargetNewAvatar);
    d.Field("jumpSound", &TempleGame::jumpSound);
    d.Field("landingSound", &TempleGame::landingSound);
    d.Field("footstepSounds", &TempleGame::footstepSounds);
    d.Field("tileFallSound", &TempleGame::tileFallSound);
    d.Field("smokePuffSound", &TempleGame::smokePuffSound);
    d.Field("dynamicLight", &TempleGame::dynamicLight);
    d.Field("lightColorCorrect", &TempleGame::lightColorCorrect);
    d.Field("lightColorWrong", &TempleGame::lightColorWrong);
    d.Field("lightFadeDuration", &TempleGame::lightFadeDuration);
    d.Field("lightFadeDelay", &TempleGame::lightFadeDelay);
    d.Field("movingCamera", &TempleGame::movingCamera);
    d.Field("cameraExtentsMin", &TempleGame::cameraExtentsMin);
    d.Field("cameraExtentsMax", &TempleGame::cameraExtentsMax);
    d.Field("cameraOffsetFromPlayer", &TempleGame::cameraOffsetFromPlayer);
    d.Field("cameraTrackingSmooth", &TempleGame::cameraTrackingSmooth);
    d.Field("tileTemplates", &TempleGame::tileTemplates);
    d.Field("tileHolder", &TempleGame::tileHolder);
    d.Field("heightVariation", &TempleGame::heightVariation);
    d.Field("wallRenderers", &TempleGame::wallRenderers);
    d.Field("mapSizeInTiles", &TempleGame::mapSizeInTiles);
    d.Field("heightNoiseScale", &TempleGame::heightNoiseScale);
    d.Field("rotationVariation", &TempleGame::rotationVariation);
    d.Field("floorTileAnimDuration", &TempleGame::floorTileAnimDuration);
    d.Operation("OnSetTrialItemsVisible", &TempleGame::OnSetTrialItemsVisible);
}

bool TempleGame::IsJumpRequired(int playerX, int playerY, int targetX, int targetY) {
    const int dx = playerX - targetX, dy = playerY - targetY;
    // Both sides are squared measures, so no root is taken: a stone two across and one up counts 5
    // against the limit. A stone exactly at the limit is still walked to.
    return dx * dx + dy * dy > MIN_TILE_DISTANCE_FOR_JUMP;
}

// One game id prefers a level from the shipped list. If that level is not found, or for any other
// id, a small level of five trials with text items is put together here.
std::shared_ptr<GameLevel> TempleGame::GetLevelForTesting() {
    if (LaunchConfig::Instance().gameID == GameID::Tolvani_englanti)
        if (const std::shared_ptr<GameLevel> shipped = GameLevels::Instance().GetLevel(TEST_LEVEL, false))
            return shipped;

    const auto level = std::make_shared<GameLevel>("TempleGame");
    LevelSettings::AdaptationSettings& settings = level->adaptationSettings();
    settings.AddAdaptationParam(TempleGameAdaptationParams::contentFile, std::string("levels/TempleGameContent1.txt"));
    settings.AddAdaptationParam(TempleGameAdaptationParams::difficultyAdvanceMul, 1.0f);
    settings.AddAdaptationParam(TempleGameAdaptationParams::globalDifficultyAdvanceMul, 1.0f);
    settings.trialCount = 5;
    level->settings->itemSettings.allowChangeItemCase = true;
    level->moduleSettings().AddModuleParam(ModuleParams::useTextItems, true);
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    for (const char* symbol : {"worm", "apple", "umbrella", "ball", "sun", "hammer", "tree", "butterfly", "bat", "bird",
                               "bee", "shovel", "crown", "flower", "octopus", "lizard", "snail", "car"})
        level->AddContentRawData(symbol);
    ApplyFeedbackTestSettings(*level);
    return level;
}

void TempleGame::SetUpGame() {
    useTextItems = GetModuleParam(ModuleParams::useTextItems, false);
    templeAdaptation = dynamic_cast<TempleGameAdaptation*>(adaptation().get());
    // Hints and word forms are later read through this pointer without a check, so a level with
    // another kind of adaptation has to stop here.
    if (!templeAdaptation) throw InvalidOperationException("The temple game needs a TempleGameAdaptation");
    templeAdaptation->DistractorCurve = adaptationDistractorCurve;
}

// The order matters. The camera is found before the avatar is placed, because placing it also
// moves the camera. The floor exists before the theme colours it, the avatar has its cell before
// the goal is drawn at a distance from it, and the first wave of sinking stones spreads from that
// cell.
void TempleGame::StartGame() {
    if (!movingCamera) movingCamera = Camera::Main();
    playerWrapper->sceneObject->SetActive(true);
    if (banner) bannerGroup = banner->GetComponent<CanvasGroup>();
    SetBannerVisible(false);
    // Remembered before any fade runs, since each fade takes the light's own intensity down to
    // zero.
    if (dynamicLight) dynamicLightIntensity = dynamicLight->intensity;
    HideDynamicLight();
    SetUpAvatar();

    GenerateTileMap();
    if (!themes.empty()) {
        theme = themes[Random::Range(0, int(themes.size()))];
        ApplyTheme(*theme);
    }
    RandomPlayerPosition();
    RandomGoalPosition();
    StartRoutine(AnimateFloorTiles(0));
    PlayLevelInstructionsAndStartTrial(0.2f);
}

void TempleGame::SetUpAvatar() {
    avatarAdjuster = playerWrapper->GetComponentInChildren<AvatarAnimationAdjuster>();
    avatarAnimator = playerWrapper->GetComponentInChildren<Animator>();
    const Ref<PlayerAvatar> avatar = playerWrapper->GetComponentInChildren<PlayerAvatar>();
    if (avatarAnimator) {
        avatarIKTarget = avatarAnimator->sceneObject->AddComponent<AnimatorLookAtTarget>();
        avatarIKTarget->animator = avatarAnimator;
        avatarIKTarget->lookAtHeadWeight = 0.75f;
        avatarIKTarget->leftHandIKTarget =
            avatar && avatar->IsNewAvatarModel() ? torchIKTargetNewAvatar : torchIKTarget;
        avatarIKTarget->leftHandIKWeight = 0.75f;
    }
    // An avatar that already holds something in its left hand keeps it. The slot is read again
    // afterwards, so torch is whatever is held there, whether it was just put on or not.
    if (avatar && torchTemplate && !avatar->GetEquippedVisibleItem(AvatarSlot::leftHandItem))
        avatar->WearItem(torchTemplate, false, false);
    if (avatar)
        if (const Ref<WearableItem> item = avatar->GetEquippedVisibleItem(AvatarSlot::leftHandItem))
            torch = item->transform;
    if (!torch) Log::Warning("The avatar carries no torch.");
}

std::optional<Rect> TempleGame::CharacterOnScreen() const {
    if (!playerWrapper || !movingCamera) return std::nullopt;
    return GameObjectExtensions::GetScreenRect(playerWrapper->sceneObject, *movingCamera);
}

// Fills nearTiles, nearest first, with usable stones in view. There may still be fewer stones than
// items, and GenerateTrial copes with that.
void TempleGame::SearchTilesForTrial(size_t itemCount) {
    const bool horizontal = float(itemCount) > HORIZONTAL_PREFERENCE_ABOVE_ITEMS;
    FindNearTiles(currentPlayerX, currentPlayerY, nearTiles, SEARCH_RADIUS, true, true, horizontal);
    if (!nearTiles.empty()) return;
    Log::Error("Didn't find any usable tiles near player, pos: {},{}", currentPlayerX, currentPlayerY);
    // A trial without a single symbol could not be answered: the tiles around the avatar rise again.
    std::vector<Ref<TempleTile>> around;
    // This search accepts sunken stones too, and the nearest of them are raised, as many as there
    // are items.
    FindNearTiles(currentPlayerX, currentPlayerY, around, SEARCH_RADIUS, true, false, horizontal);
    for (size_t i = 0; i < around.size() && i < itemCount; ++i)
        around[i]->SetUsable(true);
    // SetUsable takes effect at once, so the raised stones are found here although they have yet
    // to rise.
    FindNearTiles(currentPlayerX, currentPlayerY, nearTiles, SEARCH_RADIUS, true, true, horizontal);
}

// Item i goes to stone i, so the target is moved by swapping items and the stones keep their
// order. With three stones, the target at index 2 and stone 0 nearest the goal, items 0 and 2
// change places.
void TempleGame::SteerTargetToGoal(TrialItems& items, size_t placed) const {
    const auto target = std::ranges::find_if(items, [](const TrialItemPtr& item) { return item->IsTarget(); });
    // With nothing placed there is no stone to choose, and the random draw further down would have
    // an empty range.
    if (target == items.end() || placed == 0) return;
    const size_t targetIndex = size_t(target - items.begin());

    if (Random::Value() < GOAL_STEERING_CHANCE) {
        const Vec3 goal = GetWorldPosForTile(goalTileX, goalTileY, 0);
        size_t nearest = 0;
        float best = Math::INFINITE;
        for (size_t i = 0; i < placed; ++i) {
            const Vec3 at = nearTiles[i]->OriginalPos();
            const float distance = (at.x - goal.x) * (at.x - goal.x) + (at.z - goal.z) * (at.z - goal.z);
            // Only a strictly smaller distance wins, so of two equally near stones the earlier one
            // in the list is taken.
            if (distance < best) {
                best = distance;
                nearest = i;
            }
        }
        if (nearest != targetIndex && Random::Value() < GOAL_SWAP_CHANCE) {
            std::swap(items[nearest], items[targetIndex]);
            return;
        }
    }
    // With fewer tiles than items the target must still be among those placed.
    if (targetIndex >= placed) std::swap(items[Random::Range(0, int(placed))], items[targetIndex]);
}

// Places the symbols of the next trial and sets its hint. It returns all the items in their final
// order, including those that found no stone.
std::optional<TrialItems> TempleGame::GenerateTrial() {
    // Works on a copy, so shuffling and swapping leave the trial's own list in order.
    TrialItems items = activeTrial()->items;
    Random::Shuffle(items);
    trialSymbols.clear();
    SearchTilesForTrial(items.size());

    // Word sizes and overlaps depend on the view, so they are worked out for where the camera will
    // come to rest. The camera stays there until this method returns. Pictures need no such
    // measure.
    const CameraAtGoal settled(useTextItems ? movingCamera : nullptr, CameraGoal());
    if (useTextItems) KeepWordsApart(items);
    // Counted only now, because KeepWordsApart can shorten the list of stones.
    const size_t placed = std::min(items.size(), nearTiles.size());
    SteerTargetToGoal(items, placed);
    // Stays at -1 if no target is placed, and the hint then takes its wording for a near stone.
    int targetX = -1, targetY = -1;
    std::vector<Ref<Label>> texts;
    for (size_t i = 0; i < placed; ++i) {
        const Ref<TempleTrialObject> symbol = PlaceSymbol(items[i], nearTiles[i], texts);
        if (targetX < 0 && items[i]->IsTarget()) GetTileForWorldPos(nearTiles[i]->OriginalPos(), targetX, targetY);
        trialSymbols.push_back(symbol);
    }
    if (nearTiles.size() < items.size())
        Log::Error("Didn't find usable tiles for all trial items: {} vs {}!", nearTiles.size(), items.size());

    TrialItemPtr target;
    TrialItems distractors;
    for (const Ref<TempleTrialObject>& symbol : trialSymbols) {
        // The first target found is the one the hint speaks of; a second one would be listed with
        // the distractors.
        if (!target && symbol->IsTarget())
            target = symbol->Item();
        else
            distractors.push_back(symbol->Item());
    }

    std::string hint = target ? templeAdaptation->GetCurrentHintText(*target, distractors) : std::string();
    FormatHintText(targetX, targetY, hint);
    if (bannerText) bannerText->text = hint;
    StartRoutine(ActivateBannerRoutine());
    return items;
}

Ref<TempleTrialObject> TempleGame::PlaceSymbol(const TrialItemPtr& item, const Ref<TempleTile>& tile,
                                               std::vector<Ref<Label>>& texts) {
    std::shared_ptr<Sprite> picture = item->image.empty() ? nullptr : ResourceList::Instance().GetSprite(item->image);
    if (!picture) {
        Log::Warning("Did't find sprite for symbol {}", item->ToString());
        picture = missingSymbolSprite;
    }
    const Ref<TempleTrialObject> symbol = trialItemFactory()->CreateItem(item).As<TempleTrialObject>();
    // The factory decides what is created, and everything below needs this type, so another one is
    // refused at once.
    if (!symbol) throw InvalidCastException("The temple game's answers must be TempleTrialObjects");
    symbol->SetItem(item);
    // The handler holds a plain pointer to the game, so the game has to outlive the taps its
    // symbols can pass on.
    symbol->AddClickHandler([this](const BaseEvent& e) { ItemClicked(e); });
    symbol->SetSymbol(picture, this);
    symbol->SetTile(tile);
    // Set for pictures as well, so a symbol made for them has its text switched off.
    symbol->SetTextEnabled(useTextItems);
    if (useTextItems) {
        if (symbol->text) {
            symbol->text->text = WordOf(*item);
            // Each plate gets its own size, so that near and far words look alike and none gives itself away.
            symbol->FitPlate(ReadableWordSize(symbol->textHolder
                                                  ? symbol->textHolder->Position()
                                                  : tile->OriginalPos() + Vec3(0, PLATE_MIDDLE_HEIGHT, 0)));
            texts.push_back(symbol->text);
        }
        symbol->SetShowSymbol(false);
    }
    tile->Item = symbol;
    return symbol;
}

// Prefers the nominative from the adaptation's word forms, and falls back on the item's own text
// when it has none for that name.
std::string TempleGame::WordOf(const TrialItem& item) const {
    const TempleGameAdaptation::ItemWithWordForms* forms = templeAdaptation->GetItemWordForms(item.name, 0);
    return forms ? forms->GetForm(WordForm::Nominative) : item.RichText();
}

// Gives the font size in world units that looks equally large at any distance. On a screen 720
// pixels high with a 60 degree view, the focal length is about 624 pixels; a word 10 units deep
// then needs about 65 * 10 / 624, or 1.04 units.
float TempleGame::ReadableWordSize(Vec3 at) const {
    const float fontPixels = WORD_CAPITAL_SHARE * float(Screen::Height()) / CAPITAL_HEIGHT;
    if (!movingCamera) return fontPixels / 100;
    const Transform& eye = *movingCamera->transform;
    // Depth is measured along the view direction, because that is what perspective divides by, and
    // not the straight distance. The near plane as lower limit keeps the size above zero for a
    // point beside or behind the camera.
    const float depth = std::max(glm::dot(at - eye.Position(), eye.Forward()), movingCamera->nearClip);
    const float focal = movingCamera->PixelRect().height / (2 * std::tan(glm::radians(movingCamera->fieldOfView) / 2));
    return fontPixels * depth / focal;
}

// Thins nearTiles to at most one stone per item, choosing stones whose word plates would not
// overlap on the screen. It must run before the symbols are placed and while the camera stands at
// its goal.
void TempleGame::KeepWordsApart(const TrialItems& items) {
    if (!movingCamera || nearTiles.empty()) return;
    // Every plate is taken to be as wide as the longest word, since SteerTargetToGoal may still
    // change which word goes to which stone.
    int letters = 1;
    for (const TrialItemPtr& item : items)
        letters = std::max(letters, Text::Length(WordOf(*item)));
    const float font = WORD_CAPITAL_SHARE * float(Screen::Height()) / CAPITAL_HEIGHT;
    // Half a plate in pixels, with half the gap on each side, so that two plates that just miss
    // each other are a full gap apart. Five letters at a font of 65 pixels make about 107 + 5
    // across and 42 + 5 up.
    const Vec2 half = 0.5f * (Vec2(float(letters) * LETTER_WIDTH, 0) + PLATE_EMS) * font + PLATE_GAP / 2;
    const Rect view = movingCamera->PixelRect();
    const std::optional<Rect> avatar = CharacterOnScreen();
    std::vector<Rect> taken;
    std::vector<Ref<TempleTile>> kept;
    const auto keep = [&](bool besideTheAvatar) {
        for (const Ref<TempleTile>& tile : nearTiles) {
            if (kept.size() == items.size()) return;
            // A later pass goes through the same stones again and must not take one twice.
            if (std::ranges::find(kept, tile) != kept.end()) continue;
            const Vec3 at = movingCamera->WorldToScreenPoint(tile->OriginalPos() + Vec3(0, PLATE_MIDDLE_HEIGHT, 0));
            const Rect plate = Rect::FromMinMax(Vec2(at) - half, Vec2(at) + half);
            // A point behind the camera can still project into the view, so its depth has to be
            // positive as well.
            const bool inView = at.z > 0 && plate.Min().x >= view.Min().x && plate.Min().y >= view.Min().y &&
                                plate.Max().x <= view.Max().x && plate.Max().y <= view.Max().y;
            if (!inView || (besideTheAvatar && avatar && avatar->Overlaps(plate)) ||
                std::ranges::any_of(taken, [&](const Rect& other) { return other.Overlaps(plate); }))
                continue;
            taken.push_back(plate);
            kept.push_back(tile);
        }
    };
    // A plate over the avatar hides some of it, which is better than an item left without a stone; and crowded
    // words are still better than that.
    keep(true);
    keep(false);
    for (const Ref<TempleTile>& tile : nearTiles)
        if (kept.size() < items.size() && std::ranges::find(kept, tile) == kept.end()) kept.push_back(tile);
    // The list can stay shorter than the items when the search found too few stones to begin with.
    nearTiles = std::move(kept);
}

// Fills the first bracket of the form (near/far) in the hint with one option from the side that
// fits the target's distance. "Hop to (this, the/that) ball" becomes "Hop to that ball" when the
// target needs a jump, and otherwise has "this" or "the" in that place.
void TempleGame::FormatHintText(int targetX, int targetY, std::string& hint) const {
    const size_t open = hint.find('(');
    const size_t slash = hint.find('/', open == std::string::npos ? 0 : open);
    const size_t close = hint.find(')', slash == std::string::npos ? 0 : slash);
    // A hint without a complete bracket, in this order, is an ordinary sentence and stays as it
    // is. This also covers the empty hint of a trial without a target.
    if (open == std::string::npos || slash == std::string::npos || close == std::string::npos || open >= slash ||
        slash >= close)
        return;
    const bool far = targetX >= 0 && targetY >= 0 && IsJumpRequired(currentPlayerX, currentPlayerY, targetX, targetY);
    const std::string side = far ? hint.substr(slash + 1, close - slash - 1) : hint.substr(open + 1, slash - open - 1);
    std::vector<std::string> options;
    for (const std::string& option : Text::Split(Text::Trim(side), ','))
        if (!Text::Trim(option).empty()) options.push_back(Text::Trim(option));
    // A side with nothing on it leaves nothing in the sentence.
    const std::string chosen = options.empty() ? std::string() : options[Random::Range(0, int(options.size()))];
    hint = hint.substr(0, open) + chosen + hint.substr(close + 1);
}

void TempleGame::SetBannerVisible(bool visible) {
    if (visible)
        StartRoutine(ActivateBannerRoutine());
    else if (banner)
        banner->SetActive(false);
}

// The banner is active but fully transparent for one frame and shows only on the next. Without a
// CanvasGroup it is seen at once.
Routine TempleGame::ActivateBannerRoutine() {
    if (!banner) co_return;
    banner->SetActive(true);
    if (bannerGroup) bannerGroup->alpha = 0;
    co_await NextFrame();
    if (bannerGroup) bannerGroup->alpha = 1;
}

// A tap can land on a part of a symbol, so the sender is replaced by the symbol's own object
// before the tap goes on. The event is copied because the one received is constant.
void TempleGame::ItemClicked(const BaseEvent& e) {
    BaseEvent routed = e;
    if (e.sender)
        if (const Ref<TempleTrialObject> symbol = e.sender->GetComponentInParent<TempleTrialObject>())
            routed.sender = symbol->sceneObject;
    // The trial switches the symbol's own clickability; its medallion and word only take the tap.
    if (routed.sender && !GameObjectExtensions::IsClickable(routed.sender)) return;
    itemBehaviour()->ItemClicked(routed);
}

Routine TempleGame::CorrectAnswerAnimRoutine(Ref<TempleTrialObject>, Vec3 targetPos) {
    // Looks at a point somewhat above the stone, which is also where the light appears.
    FacePlayer(targetPos + Vec3(0, LOOK_HEIGHT, 0));
    ShowDynamicLightAt(targetPos + Vec3(0, LOOK_HEIGHT, 0), lightColorCorrect, lightFadeDuration, lightFadeDelay);
    // The busy flag goes up before the first wait, so the idle turn in UpdateGame cannot start in
    // the middle of the answer.
    SetLevelAnimPlaying(true);
    co_await Seconds(REACTION_WAIT);

    int tx = 0, ty = 0;
    GetTileForWorldPos(targetPos, tx, ty);
    // The distance has to be judged here, while the current cell is still the old one; after the
    // exchange below it would be zero.
    const bool jump = IsJumpRequired(currentPlayerX, currentPlayerY, tx, ty);
    // The cell being left becomes the last one, which FindNearTiles does not offer, so the next
    // trial cannot send the avatar straight back.
    lastPlayerX = std::exchange(currentPlayerX, tx);
    lastPlayerY = std::exchange(currentPlayerY, ty);
    // The avatar keeps its own height, whatever the height of the stone.
    const Vec3 destination{targetPos.x, playerWrapper->Position().y, targetPos.z};
    if (avatarAdjuster) avatarAdjuster->targetPosition = destination;
    cameraTargetPos = destination;
    co_await Seconds(SET_OFF_WAIT);

    if (jump)
        co_await JumpRoutine(destination);
    else
        co_await Seconds(jumpDuration);

    // The timer is compared before it is lowered. With a timer of 2 the next two correct answers
    // leave the goal alone, and the third draws a new one.
    if (newGoalTimer-- < 1) RandomGoalPosition();
    // Runs after the move, so the stones sink and rise around the avatar's new cell.
    co_await AnimateFloorTiles(FLOOR_CHANGE_DELAY);
    // AnimateFloorTiles returns with the flag still set if the level ends during its delay, so the
    // flag is cleared here in any case.
    SetLevelAnimPlaying(false);
    idleRotationTimer = idleRotationDelay;
}

void TempleGame::PlayCorrectAnswerAnim(Ref<TempleTrialObject> symbol, Vec3 targetPos) {
    StartRoutine(CorrectAnswerAnimRoutine(std::move(symbol), targetPos));
}

void TempleGame::PlayWrongAnswerAnim(Ref<TempleTrialObject> symbol, Vec3 targetPos, Ref<TempleTile> tile) {
    StartRoutine(WrongAnswerAnimRoutine(std::move(symbol), targetPos, std::move(tile)));
}

Routine TempleGame::JumpRoutine(Vec3 target) {
    if (avatarAnimator) avatarAnimator->SetTrigger("JumpTrigger");
    // The adjuster is off during the jump, because this routine writes the position itself on
    // every frame.
    if (avatarAdjuster) avatarAdjuster->SetEnabled(false);
    // Read only now, as the avatar may already have set off in the short wait before the jump.
    const Vec3 start = playerWrapper->Position();
    PlaySound(jumpSound, 1, 0.9f, 1.1f);
    // A duration of zero skips the loop, so the division inside never meets it.
    for (float timer = 0; timer < jumpDuration; timer += Time::deltaTime) {
        const float t = std::clamp(timer / jumpDuration, 0.0f, 1.0f);
        const Vec3 flat = start + (target - start) * t;
        // Moves evenly across the floor while the curve alone shapes the height, scaled by
        // jumpHeight.
        playerWrapper->SetPosition({flat.x, target.y + playerJumpCurve.Evaluate(t) * jumpHeight, flat.z});
        co_await NextFrame();
    }
    // The last frame of the loop rarely falls on the very end of the jump, so the avatar is set
    // exactly on its target.
    playerWrapper->SetPosition(target);
    if (avatarAdjuster) {
        // The adjuster gets the landing place before it is switched on again, so it does not start
        // out towards some other point.
        avatarAdjuster->targetPosition = target;
        avatarAdjuster->SetEnabled(true);
    }
    PlaySound(landingSound, 1, 0.9f, 1.1f);
    EventScheduler::Instance()->ScheduleWeakEvent(
        this, [this] { PlaySound(footstepSounds, 1, 0.9f, 1.1f); }, DELAYED_FOOTSTEP);
}

// The avatar steps towards the wrong stone, the stone sinks, and the avatar returns. The current
// cell does not change, so the same trial can go on from the same place.
Routine TempleGame::WrongAnswerAnimRoutine(Ref<TempleTrialObject>, Vec3 targetPos, Ref<TempleTile> tile) {
    trialBehaviour()->trialAnimPlaying = true;
    FacePlayer(targetPos + Vec3(0, LOOK_HEIGHT, 0));
    ShowDynamicLightAt(targetPos + Vec3(0, LOOK_HEIGHT, 0), lightColorWrong, lightFadeDuration, lightFadeDelay);
    co_await Seconds(REACTION_WAIT);

    // Home comes from the cell and not from where the avatar stands, so small errors cannot add up
    // over several wrong answers.
    const Vec3 home = GetWorldPosForTile(currentPlayerX, currentPlayerY, 0);
    const float height = playerWrapper->Position().y;
    if (avatarAdjuster) avatarAdjuster->targetPosition = {targetPos.x, height, targetPos.z};
    co_await Seconds(WRONG_STEP_WAIT);

    // From here on the stone counts as unusable, and later searches for usable stones pass it over
    // until the floor raises it again.
    if (tile) tile->SetUsable(false);
    PlaySound(tileFallSound, 0.3f, 0.8f, 1.0f);
    if (avatarAnimator) avatarAnimator->SetTrigger("WrongAnswer");
    if (avatarAdjuster) {
        avatarAdjuster->targetPosition = {home.x, height, home.z};
        // Switched off for the way back and on again after the wait below, so both lines have to
        // stay together.
        avatarAdjuster->AllowRotationWhileMoving = false;
    }
    EventScheduler::Instance()->ScheduleWeakEvent(
        this, [this] { PlaySound(footstepSounds, 1, 0.9f, 1.1f); }, DELAYED_FOOTSTEP);
    EventScheduler::Instance()->ScheduleWeakEvent(
        this, [this] { PlaySound(landingSound, 0.8f, 0.9f, 1.1f); }, DELAYED_LANDING);
    co_await Seconds(GameSettings::generalSettings.defaultWaitAfterWrong + 1);

    if (avatarAdjuster) avatarAdjuster->AllowRotationWhileMoving = true;
    trialBehaviour()->trialAnimPlaying = false;
    idleRotationTimer = idleRotationDelay;
}

// Stays silent without a sound set or while there is no sound engine. The pitch is drawn anew on
// each call, so repeated sounds differ a little.
void TempleGame::PlaySound(const std::shared_ptr<SoundSet>& sound, float volume, float minPitch, float maxPitch) const {
    if (sound && SoundEngine::HasInstance())
        SoundEngine::Instance()->Play(sound, volume, Random::Range(minPitch, maxPitch));
}

Vec3 TempleGame::CameraGoal() const {
    Vec3 goal = cameraTargetPos + cameraOffsetFromPlayer;
    // The extents are flat, so their y limits the world's z below. The inner max is needed because
    // clamp requires a lower limit no greater than the upper: with limits of 2 and -1 the camera
    // simply stays at 2.
    goal.x = std::clamp(goal.x, cameraExtentsMin.x, std::max(cameraExtentsMin.x, cameraExtentsMax.x));
    goal.z = std::clamp(goal.z, cameraExtentsMin.y, std::max(cameraExtentsMin.y, cameraExtentsMax.y));
    return goal;
}

// Three positions are at work: the goal, the exact damped position, and the one shown, which may
// lag behind the damped one by less than a step.
void TempleGame::UpdateCamera(bool smoothly) {
    if (!movingCamera) return;
    const Vec3 goal = CameraGoal();
    const Ref<Transform> camera = movingCamera->transform;
    if (!smoothly) {
        // Any speed left from an earlier move is dropped, or the next smooth update would carry
        // the camera away from the goal.
        cameraVelocity = Vec3(0);
        cameraSmoothed = cameraShown = goal;
        camera->SetPosition(goal);
        return;
    }
    // The camera damps from where it was, not from where it is shown; unless something else has moved it since.
    if (camera->Position() != cameraShown) cameraSmoothed = camera->Position();
    cameraSmoothed = Math::SmoothDamp(cameraSmoothed, goal, cameraVelocity, cameraTrackingSmooth, Time::deltaTime);
    // The damping only nears the goal; once the rest can no longer be seen the camera stands still there, and so does
    // the picture of the room.
    if (glm::distance(cameraSmoothed, goal) < CAMERA_SETTLED_DISTANCE) {
        cameraVelocity = Vec3(0);
        cameraSmoothed = goal;
    }
    // As it creeps to a stop it is shown in the steps of any calm motion, as a window would show it: each step has the
    // whole room drawn and then painted into its picture, and between steps the room is shown from the picture. Over
    // the last second of a jump's follow, at a pixel or less a frame, the room is drawn on a fifth of the frames.
    const float pixel = 2 * movingCamera->HalfViewSize(glm::length(cameraOffsetFromPlayer)).y /
                        std::max(movingCamera->PixelRect().height, 1.0f);
    const bool calm = glm::length(cameraVelocity) < PictureProbe::CALM_SPEED * pixel;
    // Reaching the goal always counts as a step, since the last remainder may be smaller than one
    // and would otherwise never be shown.
    if (!calm || cameraSmoothed == goal ||
        glm::distance(cameraSmoothed, cameraShown) >= PictureProbe::CALM_STEP * pixel)
        cameraShown = cameraSmoothed;
    camera->SetPosition(cameraShown);
}

void TempleGame::OnLateUpdate() {
    // The camera moves first, so that the symbols turn towards where it stands in this very frame.
    UpdateCamera(true);
    if (!movingCamera) return;
    for (const Ref<TempleTrialObject>& symbol : trialSymbols)
        if (symbol) symbol->UpdateBillboard(*movingCamera->transform);
}

void TempleGame::UpdateGame() {
    // Escape works here only once the level has ended; it asks the closing animation to stop and
    // lifts the busy flag.
    if (GInput::GetKeyDown(KeyCode::Escape) && levelEnded()) {
        abortEndAnimation = true;
        SetLevelAnimPlaying(false);
    }
    const bool busy = levelAnimPlaying() || (trialBehaviour() && trialBehaviour()->trialAnimPlaying);
    // The timer runs only while nothing is playing and acts once: it falls to zero or below, and
    // the answer routines have to set it again before the avatar turns another time.
    if (idleRotationTimer > 0 && !busy) {
        idleRotationTimer -= Time::deltaTime;
        if (idleRotationTimer <= 0) FacePlayer(playerWrapper->Position() + Vec3(0, LOOK_HEIGHT, -1));
    }
    for (const Ref<TempleTile>& tile : tiles)
        if (tile) tile->UpdateTile();
}

void TempleGame::FacePlayer(Vec3 target) {
    if (const Ref<EyeFollower> eyes = playerWrapper->GetComponentInChildren<EyeFollower>()) {
        // The eyes are to rest on a fixed point, so a transform they were following is let go
        // first.
        eyes->lookAt = nullptr;
        eyes->lookAtPosition = target;
    }
    if (!avatarAdjuster) return;
    if (!avatarAdjuster->facingTarget) {
        avatarAdjuster->facingTarget = SceneObject::Create("FacingTarget", sceneObject)->transform;
    }
    avatarAdjuster->facingTarget->SetPosition(target);
}

// Hands over the transform itself, so the gaze keeps up as the target moves, where FacePlayer
// fixes a single point. With eyesOnly the body's direction stays as it was.
void TempleGame::FacePlayerAndFollow(Ref<Transform> target, bool eyesOnly) {
    if (const Ref<EyeFollower> eyes = playerWrapper->GetComponentInChildren<EyeFollower>()) eyes->lookAt = target;
    if (!eyesOnly && avatarAdjuster) avatarAdjuster->facingTarget = target;
}

void TempleGame::ShowDynamicLightAt(Vec3 position, Color color, float fadeDuration, float fadeDelay) {
    // A fade still running from the last answer would go on dimming the light, and switch it off
    // at its end, so it is stopped first.
    HideDynamicLight();
    if (!dynamicLight || Quality::Level() < DYNAMIC_LIGHT_QUALITY) return;
    dynamicLight->sceneObject->SetActive(true);
    dynamicLight->transform->SetPosition(position);
    // The previous fade may have left the intensity at zero, so it is put back to the value kept
    // in StartGame.
    dynamicLight->intensity = dynamicLightIntensity;
    dynamicLight->color = color;
    // With the cubic ease the light holds at first and then drops quickly: halfway through the
    // fade it still has 87.5 percent of its intensity.
    lightTween = TweenField(dynamicLight, dynamicLight->intensity, 0.0f, fadeDuration)
                     .Delay(fadeDelay)
                     .Ease(Ease::CubicIn)
                     .OnComplete([this] {
                         // An inactive object costs nothing in the room's lighting, while a light
                         // at zero intensity would remain part of it.
                         if (dynamicLight) dynamicLight->sceneObject->SetActive(false);
                     });
}

void TempleGame::HideDynamicLight() {
    lightTween.Stop();
    if (dynamicLight) dynamicLight->sceneObject->SetActive(false);
}

void TempleGame::OnSetTrialItemsVisible(bool visible) {
    // Reaches the symbols of the current trial only, as GenerateTrial empties this list each time.
    for (const Ref<TempleTrialObject>& symbol : trialSymbols)
        if (symbol) symbol->SetIsVisible(visible);
}

}
