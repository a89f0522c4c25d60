/*
 * Runs a game in which a figure hangs from a bunch of balloons that carry the answers. At the
 * start it works out how many balloons to hang and ties them in arcs above the hand; each trial
 * then deals its items to the farthest ones. A tap reaches the item behaviour, which starts the
 * click routine: the bird dashes at the balloon, or in multiple choice the balloon reacts at once.
 * The bird's hit calls back into the game, which pops or pushes the balloon and ends the
 * animation. The list `balloons` drives the layout, the bird's resting place and the end of the
 * level, so a counted balloon leaves it first.
 */
#include "ingame/games/balloon/BalloonGame.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/Trial.h"
#include "avatar/PlayerAvatar.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/tween/Tween.h"
#include "ingame/games/balloon/Balloon.h"
#include "ingame/games/balloon/BalloonGameCinematic.h"
#include "ingame/games/balloon/CharacterHangerHinge.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/effects/ItemHighlighter.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "ingame/trial/TrialCountBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/visuals/geometry/GradientMesh.h"
#include "ui/visuals/lighting/LightmapManager.h"

#include <algorithm>
#include <limits>

namespace WendraGame {

namespace balloongame {

namespace {

constexpr int HANGING_LAYER = 1;
constexpr int DEFAULT_BALLOON_COUNT = 10;
constexpr float PUSH = 10;
// Compared with squared distances, so the blast reaches 0.6 units.
constexpr float BLAST_REACH_SQUARED = 0.36f;
constexpr float HANGER_SMOOTHING = 0.2f;
constexpr float MOST_AVATAR_SCALE = 1.25f;
constexpr float INFLATE_FROM = 0.1f, INFLATE_SECONDS = 0.75f;
constexpr float WRONG_FLASH_SECONDS = 0.75f, CLICKABLE_AFTER_WRONG = 1;
constexpr Color WRONG_COLOR{1, 0, 0, 1};
constexpr Color RIGHT_COLOR{0, 1, 0, 1};
/// Where the bird may rest, as a share of the view: clear of the buttons along the bottom edge and in the corners.
constexpr Vec2 HOME_VIEW_LOW{0.03f, 0.2f}, HOME_VIEW_HIGH{0.97f, 0.86f};
// The grid has about 1,600 places, and the search may go through it for up to three sizes of
// flight, so a finer step costs time quickly.
constexpr float HOME_VIEW_STEP = 0.02f;
/// Units between its flight and the nearest balloon that are enough; a place farther off is no better.
constexpr float HOME_CLEARANCE = 0.12f;
/// How far its body bobs about its flight, in units.
constexpr float BIRD_BOB = 0.02f;
/// The ovals' rows across the top of the view, in units: their margins, the gap between two, and the pause button's
/// corner, top left, which an oval must leave free for the touch that it is there for.
constexpr float OVAL_TOP_MARGIN = 0.05f, OVAL_GAP = 0.02f, OVAL_SIDE_MARGIN = 0.03f, OVAL_CORNER = 0.28f;

// A missing object, or one without a sprite, counts as 0.15 units to each side of its centre.
Vec3 SpriteExtents(const Ref<SceneObject>& object) {
    const Ref<SpriteRenderer> sprite = object ? object->GetComponent<SpriteRenderer>() : nullptr;
    return sprite ? sprite->WorldBounds().Extents() : Vec3(0.15f);
}

}

WENDRA_COMPONENT(BalloonGame);
WENDRA_COMPONENT(BalloonGameItemBehaviour);
WENDRA_COMPONENT(BalloonGameTrialBehaviour);

void BalloonGame::Describe(Description<BalloonGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("aidingBird", &BalloonGame::aidingBird);
    d.Field("characterHanger", &BalloonGame::characterHanger);
    d.Field("characterAnchor", &BalloonGame::characterAnchor);
    d.Field("groundLevelTarget", &BalloonGame::groundLevelTarget);
    d.Field("ground", &BalloonGame::ground);
    d.Field("minBalloonDistance", &BalloonGame::minBalloonDistance);
    d.Field("maxBalloonDistance", &BalloonGame::maxBalloonDistance);
    d.Field("balloonZOffset", &BalloonGame::balloonZOffset);
    d.Field("backgroundGradient", &BalloonGame::backgroundGradient);
    d.Field("cinematic", &BalloonGame::cinematic);
    d.Field("popEffect", &BalloonGame::popEffect);
    d.Field("balloonPop", &BalloonGame::balloonPop);
    d.Field("boingSound", &BalloonGame::boingSound);
    d.Field("showStartCinematic", &BalloonGame::showStartCinematic);
}

void BalloonGame::SetUpGame() {
    // White leaves colours as they are when multiplied, so nothing is tinted until the lighting
    // reports a change.
    balloonColorTint = Color::WHITE;
    LightmapManager::OnLightingChanged.AddUnique(this, &BalloonGame::LightingChanged);
}

void BalloonGame::LightingChanged(Ref<LightmapManager> manager) {
    // The tint is read when a balloon is made and when the level is prepared, so balloons already
    // hanging keep their colour. Lighting without a gradient leaves the present one in place.
    balloonColorTint = manager->globalTint;
    if (!manager->backgroundGradient) return;
    backgroundGradient = manager->backgroundGradient;
    backgroundGradient->SetEnabled(true);
}

void BalloonGame::TearDownGame() {
    StopAllTweens();
}

void BalloonGame::PrepareLevel() {
    // Each field is passed as its own fallback, so a level that does not set the parameter keeps
    // the field's value.
    requireMinimumItemCount = GetModuleParam(ModuleParams::RequireMinimumItemCount, requireMinimumItemCount);
    regenerateBalloons = GetModuleParam(ModuleParams::RegenerateBalloons, regenerateBalloons);
    minimumTrialEndingDelay = GetModuleParam(ModuleParams::MinimumTrialEndingDelay, minimumTrialEndingDelay);
    if (!cinematic) cinematic = GetComponent<BalloonGameCinematic>();
    // The bird takes the tint squared, so a channel of 0.8 darkens it to 0.64. The factor
    // multiplies the colours the sprites have now, and a second run would darken them again.
    // Inactive sprites are included so that a part shown later matches the rest.
    const Color tint = balloonColorTint * balloonColorTint;
    for (const Ref<SpriteRenderer>& renderer : aidingBird->GetComponentsInChildren<SpriteRenderer>(Inactive::Include))
        renderer->color = renderer->color * tint;
}

// The order matters here. The balloon count must be known before the way down is divided by it,
// and the row distances must be set before `SetupBalloons` asks for the layout.
void BalloonGame::StartGame() {
    rows.minBalloonDistance = minBalloonDistance;
    rows.maxBalloonDistance = maxBalloonDistance;
    InitializeTrialCount();
    // Negative while the ground lies below the hand: from 1 down to -2 with ten balloons, each
    // right answer lowers the figure by 0.3. When balloons are replaced the figure stays at its
    // height, and the step is worked out only in the ending.
    movementPerBalloon =
        regenerateBalloons ? 0
                           : (groundLevelTarget->Position().y - characterHanger->Position().y) / float(balloonsAtStart);
    // All sinking is an offset from this point, so the smoothing in `UpdateGame` cannot add up
    // errors.
    characterHangerOriginalPosition = characterHanger->Position();
    correctDashListener = std::bind_front(&BalloonGame::CorrectItemAnim, this);
    wrongDashListener = std::bind_front(&BalloonGame::WrongItemAnim, this);
    setClickableAfterWrongListener = [this] { SetClickableAfterWrong(); };
    SetupBalloons();

    if (showStartCinematic && cinematic) {
        cinematic->ShowStartCinematic([this] { StartInstructions(INSTRUCTIONS_DELAY); });
    } else {
        aidingBird->CinematicStateChange();
        aidingBird->StopAllRoutines();
        // Only a background scene's arrival would start the level otherwise.
        if (backgroundScenes() == BackgroundScene::None) StartInstructions(INSTRUCTIONS_DELAY);
    }

    character = SceneObject::FindWithTag("Player");
    // Switched on only after `SetupBalloons` has tied the balloons to it.
    characterAnchor->GetComponent<CharacterHangerHinge>()->SetEnabled(true);
    if (const Ref<PlayerAvatar> avatar = playerAvatar()) avatarAnimator = avatar->GetAnimator();
    // The hanging pose lies over the rest on the figure's second layer, which the landing turns down.
    if (avatarAnimator) avatarAnimator->SetLayerWeight(HANGING_LAYER, 1);
}

void BalloonGame::UpdateGame() {
    // The offset jumps by a whole step when a balloon pops, and the hand eases after it.
    // `characterHangerSpeed` carries the speed from one frame to the next and must not be reset in
    // between.
    const Vec3 target = characterHangerOriginalPosition + Vec3(0, characterHangerOffsetPosition, 0);
    characterHanger->SetPosition(
        Math::SmoothDamp(characterHanger->Position(), target, characterHangerSpeed, HANGER_SMOOTHING, Time::deltaTime));
}

void BalloonGame::OnLateUpdate() {
    KeepBirdClear();
}

// Without replacement each right answer uses up a balloon, so there is one for each trial. With a
// required minimum the last trial still needs its full set: 8 trials of at least 3 items take 8 +
// 2 = 10 balloons, and after 7 pops 3 are left. With replacement the number is the largest trial,
// say 4 items times a multiplier of 2, held to what the screen may show.
void BalloonGame::InitializeTrialCount() {
    const auto& items = levelSettings().adaptationSettings;
    int trials = trialCountBehaviour()->GetTrialsLeft(true);
    if (trials < 1) trials = items.trialCount;
    int count = 0;
    if (regenerateBalloons) {
        count = items.maxItems * items.itemCountMultiplier;
        const int limit = levelSettings().moduleSettings.maxItemsOnScreen;
        if (limit < count) {
            Log::Warning("BalloonGame can only show {} balloons, limiting from {}", limit, count);
            count = limit;
        }
    } else {
        // Reached with no trials left and none set in the level, this falls back to ten balloons.
        // The upper limit below applies only when it is above 0.
        count = trials < 1 ? DEFAULT_BALLOON_COUNT : trials;
        if (requireMinimumItemCount) count += items.minItems - 1;
        if (items.maximumTrialCount > 0) count = std::min(count, items.maximumTrialCount);
    }
    balloonsAtStart = count;
}

float BalloonGame::RowWidth() const {
    const Ref<Camera> camera = sceneCam() ? sceneCam() : Camera::Main();
    // The width is taken at the depth of the hand, since a perspective camera sees more the
    // farther off it looks.
    const float depth = std::abs(camera->transform->Position().z - characterAnchor->transform->Position().z);
    return camera->ViewportToWorldPoint({1, 0.5f, depth}).x - camera->ViewportToWorldPoint({0, 0.5f, depth}).x;
}

float BalloonGame::BalloonRadius() {
    // A radius of 0 or less means that none has been set, and the template's circle at the present
    // scale is used.
    if (_radius <= 0)
        _radius = trialItemFactory()->ItemTemplate()->GetComponent<CircleCollider2D>()->radius * _balloonScale;
    return _radius;
}

void BalloonGame::SetBalloonRadius(float value) {
    if (std::abs(value - BalloonRadius()) <= std::numeric_limits<float>::min()) return;
    _radius = value;
    // Radius and scale always change together: a radius of 0.3 for a template circle of 0.4 gives
    // a scale of 0.75.
    _balloonScale = value / trialItemFactory()->ItemTemplate()->GetComponent<CircleCollider2D>()->radius;
}

// The layout is worked out on the first call and kept, so the count passed later has no effect.
// That first call also sets the balloons' radius and scale, and must therefore come before
// anything that places or sizes a balloon.
const std::vector<int>& BalloonGame::GetBalloonRowStructure(int balloonCount) {
    if (!_balloonRowStructure) {
        float radius = 0;
        rows.CalculateBalloonRowStructure(balloonCount, RowWidth(), radius, _balloonRowStructure.emplace());
        SetBalloonRadius(radius);
    }
    return *_balloonRowStructure;
}

int BalloonGame::GetBalloonRowCount(int balloonCount) {
    return static_cast<int>(GetBalloonRowStructure(balloonCount).size());
}

int BalloonGame::GetBalloonCountForRow(int row, int balloonCount) {
    const std::vector<int>& structure = GetBalloonRowStructure(balloonCount);
    // A row outside the layout simply has no places, so callers need not check the index.
    return row >= 0 && row < std::ssize(structure) ? structure[row] : 0;
}

// Needs the layout to exist, since it reads the stored rows directly. Rows of 3, 5 and 0 places
// give 1; if all are empty the answer is still 0.
int BalloonGame::TopRow() const {
    int top = static_cast<int>(_balloonRowStructure->size()) - 1;
    while (top > 0 && (*_balloonRowStructure)[top] < 1)
        --top;
    return top;
}

void BalloonGame::SetupBalloons() {
    balloons.clear();
    const Ref<SpriteItemFactory> factory = trialItemFactory().As<SpriteItemFactory>();
    if (!factory) throw InvalidCastException("The balloon game needs a SpriteItemFactory");
    factory->lastLayout = LayoutParameter{.customLayout = true};

    int left = balloonsAtStart;
    // The outer rows are filled first. Sharing out may leave the outermost ones empty, and those are passed over.
    GetBalloonRowCount(left);
    // One above the top row, because the loop steps down before it uses the index. Running past
    // row 0 means that the layout has fewer places than balloons, and that throws.
    int row = TopRow() + 1;
    const Vec3 anchor = characterAnchor->transform->Position();
    while (left > 0) {
        if (--row < 0) throw InvalidOperationException("Invalid row index: " + std::to_string(row));
        int count = GetBalloonCountForRow(row, balloonsAtStart);
        if (count < 1) {
            Log::Error("Row {} doesn't have \"slots\" for balloons. Left: {}", row, left);
            break;
        }
        count = std::min(count, left);
        const float distance = GetBalloonDistanceForRow(row, BalloonRadius());
        // Seen from the hand, a circle of this radius takes up this angle to each side of its
        // centre, so neighbours spaced at twice the angle just touch. With radius 0.5 at distance
        // 1 it is 30 degrees, and three balloons hang at -60, 0 and 60 degrees from straight up.
        // The row must be at least a radius away, or the arcsine has no value.
        const float halfAngle = std::asin(BalloonRadius() / distance);
        for (int j = 0; j < count; ++j) {
            const float angle = -float(count - 1) * halfAngle + 2 * halfAngle * float(j);
            CreateBalloon()->transform->SetPosition(
                anchor + Vec3(distance * std::sin(angle), distance * std::cos(angle), balloonZOffset));
        }
        left -= count;
    }
    // Tied only when every balloon of the bunch is in its place.
    characterAnchor->GetComponent<CharacterHangerHinge>()->AttachToBalloons(BalloonRadius());
}

// Makes a balloon without an answer, disabled and without text, and adds it to the end of
// `balloons`. The caller must still place it and tie it to the hand; `GenerateTrial` gives it an
// item later.
Ref<BaseTrialObject> BalloonGame::CreateBalloon() {
    const Ref<BaseTrialObject> trialObject = trialItemFactory()->CreateItem(nullptr);
    const Ref<SceneObject> balloon = balloons.emplace_back(trialObject->sceneObject);
    EventDispatcher::AddEventListener<MouseClickedEvent>(balloon, &*itemBehaviour(), &BaseItemBehaviour::ItemClicked);
    trialObject->SetItemState(TrialItemState::DISABLED);
    trialObject->SetTextEnabled(false);
    trialItemFactory()->SetTrialItemParent(balloon, false, Keep::WorldPose);

    const Ref<Balloon> look = balloon->GetComponent<Balloon>();
    // The tinted colour becomes the balloon's own, so that a flash or a reset returns to it and
    // not to the untinted one.
    const Color tinted = look->OriginalColor * balloonColorTint;
    look->hilighter->baseColor = tinted;
    look->OriginalColor = tinted;
    look->SetColor(tinted);
    look->SetBalloonScale(BalloonScale());
    return trialObject;
}

// Sorts the balloons into rows by where they are now, because they drift after they are tied. The
// border between two rows lies halfway between their squared distances: rows at 1 and 2 units
// divide at 2.5, which is about 1.58 units. The innermost and outermost rows are open-ended, so no
// balloon is left out. Within a row they run from left to right.
std::vector<std::vector<Ref<SceneObject>>> BalloonGame::BalloonsByRow(int top) {
    std::vector<float> squared(top + 1);
    for (int row = 0; row <= top; ++row)
        squared[row] = std::pow(GetBalloonDistanceForRow(row, BalloonRadius()), 2.f);
    const Vec3 anchor = characterAnchor->transform->Position();

    std::vector<std::vector<Ref<SceneObject>>> byRow(top + 1);
    for (const Ref<SceneObject>& balloon : balloons) {
        const Vec3 offset = balloon->transform->Position() - anchor;
        const float distance = glm::dot(offset, offset);
        for (int row = 0; row <= top; ++row) {
            const float low = row == 0 ? -std::numeric_limits<float>::infinity()
                                       : squared[row] - (squared[row] - squared[row - 1]) / 2;
            const float high = row == top ? std::numeric_limits<float>::infinity()
                                          : squared[row] + (squared[row + 1] - squared[row]) / 2;
            if (distance < low || distance >= high) continue;
            auto& row_ = byRow[row];
            row_.insert(std::ranges::find_if(row_,
                                             [&](const Ref<SceneObject>& other) {
                                                 return other->transform->Position().x >
                                                        balloon->transform->Position().x;
                                             }),
                        balloon);
            break;
        }
    }
    return byRow;
}

// Looks for a place from the outermost row inwards and takes the first row with room. If the top
// row has 5 of 5 and the next 3 of 4, the new balloon joins the next row, at its left or right end
// by chance. An empty inner row takes its direction from the left end of the top row. When all
// rows are full the balloon goes to the left end of the top row.
Ref<BaseTrialObject> BalloonGame::GenerateNewBalloon() {
    // A single balloon has already left the list when its replacement is made, so an empty bunch is no error here.
    const int top = TopRow();
    const std::vector<std::vector<Ref<SceneObject>>> byRow = BalloonsByRow(top);
    const Vec3 anchor = characterAnchor->transform->Position();
    const Ref<SceneObject> topFirst = byRow[top].empty() ? nullptr : byRow[top].front();
    int chosen = top;
    Ref<SceneObject> neighbour = topFirst;
    float side = -1;
    for (int row = top; row >= 0; --row) {
        const auto& here = byRow[row];
        if (row < top && here.empty() && byRow[row + 1].empty()) continue;
        if (here.empty()) {
            chosen = row;
            neighbour = row == top ? nullptr : topFirst;
            side = -1;
            break;
        }
        if (std::ssize(here) < GetBalloonCountForRow(row, balloonsAtStart)) {
            chosen = row;
            const bool left = Random::Range(0.f, 1.f) > 0.5f;
            neighbour = left ? here.front() : here.back();
            side = left ? -1 : 1;
            break;
        }
        if (row == 0) {
            chosen = top;
            neighbour = topFirst;
            side = -1;
        }
    }

    const Ref<BaseTrialObject> trialObject = CreateBalloon();
    const Ref<SceneObject> balloon = trialObject->sceneObject;
    Vec3 direction{0, 1, 0};
    if (neighbour) {
        // The knot points at the hand, so its right side runs along the arc. The neighbour's place
        // moved one radius that way gives only a direction; the distance comes from the chosen
        // row. With no neighbour the balloon goes straight up.
        const Vec3 along = glm::normalize(side * neighbour->FindChild("Stub")->transform->Right());
        const Vec3 beside = neighbour->transform->Position() + along * BalloonRadius() - anchor;
        direction = glm::normalize(Vec3(Vec2(beside), 0));
        // A neighbour that drifted to the end of its row must not lead the new balloon round below the hand.
        const float halfArc = glm::radians(rows.balloonGroupAngle / 2);
        const float angle = std::clamp(std::atan2(direction.x, direction.y), -halfArc, halfArc);
        direction = {std::sin(angle), std::cos(angle), 0};
    }
    // The balloon stays upright, unlike its direction from the hand, so that its answer reads level.
    balloon->transform->SetPosition(anchor + direction * GetBalloonDistanceForRow(chosen, BalloonRadius()) +
                                    Vec3(0, 0, balloonZOffset));
    // Tied at its full size, so that the rope ends at its bottom however small it starts.
    characterAnchor->SetActive(true);
    const auto hinge = characterAnchor->GetComponent<CharacterHangerHinge>();
    hinge->joints.push_back(hinge->AttachBalloon(balloon, BalloonRadius()));
    const Ref<Balloon> look = balloon->GetComponent<Balloon>();
    // The full size is read as an argument, before the routine shrinks the balloon to its starting
    // size.
    StartRoutine(look->Inflate(INFLATE_FROM, look->Scale(), INFLATE_SECONDS));
    PlaceBirdHome();
    return trialObject;
}

void BalloonGame::StartInstructions(float delay) {
    PlaceBirdHome();
    aidingBird->SetFlying(true);
    PlayLevelInstructionsAndStartTrial(delay);
}

// Drops wrong answers from the end until the items fit, and never a target. With three balloons,
// target, wrong, wrong, target, wrong becomes target, wrong, target. If the targets alone
// outnumber the balloons the list stays too long, and the caller deals only as many as there are
// balloons.
TrialItems BalloonGame::ItemsThatFit(const TrialItems& items) const {
    TrialItems shown = items;
    for (auto item = shown.end(); std::ssize(shown) > std::ssize(balloons) && item != shown.begin();) {
        --item;
        if (!(*item)->IsTarget()) item = shown.erase(item);
    }
    return shown;
}

std::optional<TrialItems> BalloonGame::GenerateTrial() {
    SetTrialInstruction();
    // A reference, so moving the first target to the front changes the trial itself. As the
    // balloons are sorted farthest first, that target always lands on the outermost balloon when
    // balloons are not replaced.
    TrialItems& items = activeTrial()->items;
    if (!regenerateBalloons) {
        if (const TrialItemPtr first = activeTrial()->firstTarget(); first && items.front() != first) {
            std::erase(items, first);
            items.insert(items.begin(), first);
        }
    }
    const Vec3 anchor = characterAnchor->transform->Position();
    std::ranges::sort(balloons, std::greater(), [&](const Ref<SceneObject>& balloon) {
        const Vec3 offset = balloon->transform->Position() - anchor;
        return glm::dot(offset, offset);
    });

    // A bunch cut down to what the screen holds may have fewer balloons than the trial has items.
    const TrialItems shown = ItemsThatFit(items);
    std::vector<Ref<Label>> labels;
    for (size_t i = 0; i < std::min(balloons.size(), shown.size()); ++i) {
        const Ref<BaseTrialObject> trialObject = balloons[i]->GetComponent<BaseTrialObject>();
        trialObject->SetItem(shown[i]);
        ItemFactory::SetText(balloons[i], shown[i]->RichText(), activeTrial()->overrideFont);
        trialItemFactory().As<ItemFactory>()->SetTrialItemEnabled(trialObject, true);
        balloons[i]->name = shown[i]->name;
        labels.push_back(trialObject->text);
    }
    if (labels.empty())
        Log::Error("Balloongame has 0 balloons left, and we're still trying to start a new trial. The level should "
                   "already have ended.");
    // The sizes are first brought together, and only then compared with the readable size, because
    // the next call looks at the first label alone.
    ItemTextResizer::NormalizeRichTextSize(labels, true);
    KeepAnswersReadable(labels);
    // Placed after the faces have their new widths. Ovals may still be gliding at this point, and
    // `KeepBirdClear` checks again as they move.
    PlaceBirdHome();
    PlayTrialInstruction(0, {}, false);
    return shown;
}

/// The bird rests where the whole of its flight keeps clear of every balloon, so that it never sits in front of an
/// answer. Of the places clear enough it takes the one nearest its present home, so that it does not hop about. Where
/// a full bunch leaves no such place, it flutters in a smaller area, and at the last it only hovers.
void BalloonGame::PlaceBirdHome() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !aidingBird) return;
    BirdScript& bird = *aidingBird;
    // Kept from the first call, because the bird's own bounds are overwritten below and would
    // otherwise shrink further with each call.
    if (!designedFlight) designedFlight = {bird.flightBoundX, bird.flightBoundMinY, bird.flightBoundMaxY};
    const std::vector<Rect> faces = BalloonFaces();
    const Vec3 current = bird.Home();
    const float depth = current.z - camera->transform->Position().z;
    for (const float share : {1.f, 0.5f, 0.f}) {
        bird.flightBoundX = designedFlight->x * share;
        bird.flightBoundMinY = designedFlight->y * share;
        bird.flightBoundMaxY = designedFlight->z * share;
        // The present home comes first, so that it stays when no other place is better.
        Vec3 best = current;
        // Clearance is capped, so places 0.15 and 0.3 units clear both count as 0.12 and the
        // nearer one wins. The present home has distance 0 and therefore stays if it reaches the
        // cap.
        float bestClearance = std::min(HOME_CLEARANCE, Clearance(BirdFlightArea(current), faces)), bestDistance = 0;
        for (float x = HOME_VIEW_LOW.x; x <= HOME_VIEW_HIGH.x; x += HOME_VIEW_STEP) {
            for (float y = HOME_VIEW_LOW.y; y <= HOME_VIEW_HIGH.y; y += HOME_VIEW_STEP) {
                const Vec3 home = camera->ViewportToWorldPoint({x, y, depth});
                const Rect flight = BirdFlightArea(home);
                // The whole flight must lie within the allowed part of the view, not just the
                // home, or the bird would flutter over the buttons.
                const Vec3 viewLow = camera->WorldToViewportPoint(Vec3(flight.Min(), home.z));
                const Vec3 viewHigh = camera->WorldToViewportPoint(Vec3(flight.Max(), home.z));
                if (viewLow.x < HOME_VIEW_LOW.x || viewLow.y < HOME_VIEW_LOW.y || viewHigh.x > HOME_VIEW_HIGH.x ||
                    viewHigh.y > HOME_VIEW_HIGH.y)
                    continue;
                const float clearance = std::min(HOME_CLEARANCE, Clearance(flight, faces));
                const float distance = glm::distance(Vec2(home), Vec2(current));
                // Clearances within 0.0001 of each other count as equal, so rounding cannot
                // outweigh the distance.
                if (clearance > bestClearance + 1e-4f || (clearance > bestClearance - 1e-4f && distance < bestDistance))
                    std::tie(best, bestClearance, bestDistance) = std::tuple(home, clearance, distance);
            }
        }
        // A clearance of 0 is enough, since the flight then touches a face without covering it.
        // The last round, with no flutter at all, takes its best place even if that overlaps, so a
        // home is always set.
        if (bestClearance >= 0 || share == 0) {
            bird.SetHome(best);
            return;
        }
    }
}

/// Pushed balloons drift, new ones grow and the bunch sinks: when one comes into the bird's flight, the bird moves on.
void BalloonGame::KeepBirdClear() {
    // A bird that is dashing or not flying is left alone, because a new home would cut across its
    // animation.
    if (!aidingBird || !aidingBird->Flying() || aidingBird->Dashing() || levelEnded()) return;
    if (Clearance(BirdFlightArea(aidingBird->Home()), BalloonFaces()) < 0) PlaceBirdHome();
}

// The area that the body can cover around a home: its flight bounds, widened by half the sprite
// and the bob. A bound of 0.5 with a half width of 0.15 reaches 0.67 to either side.
// `flightBoundMinY` is added as it stands, so a limit below the home is negative.
Rect BalloonGame::BirdFlightArea(Vec3 home) const {
    const BirdScript& bird = *aidingBird;
    const Ref<SceneObject> sprite = bird.sceneObject->FindChild("Sprite");
    const Vec2 half = Vec2(SpriteExtents(sprite)) + BIRD_BOB;
    // The body flies where its sprite is: the bob adds up over a level and carries it off the bird's own place.
    const Ref<SpriteRenderer> body = sprite ? sprite->GetComponent<SpriteRenderer>() : nullptr;
    const Vec2 centre = Vec2(home) + (body ? Vec2(body->WorldBounds().center - bird.transform->Position()) : Vec2(0));
    return Rect::FromMinMax(centre + Vec2(-bird.flightBoundX - half.x, bird.flightBoundMinY - half.y),
                            centre + Vec2(bird.flightBoundX + half.x, bird.flightBoundMaxY + half.y));
}

std::vector<Rect> BalloonGame::BalloonFaces() const {
    std::vector<Rect> faces;
    for (const Ref<SceneObject>& balloon : balloons) {
        // The drawn bounds grow by the ratio of the layout's scale to the present one: a balloon
        // at 0.1 of a final 0.8 counts eight times as large. The ratio never falls below 1, and
        // the floor of 0.01 keeps the division finite.
        const Bounds bounds = balloon->GetComponent<SpriteRenderer>()->WorldBounds();
        // One still inflating is measured at the size it is growing to.
        const float growth = std::max(1.f, BalloonScale() / std::max(balloon->GetComponent<Balloon>()->Scale(), 0.01f));
        const Vec2 extents = Vec2(bounds.Extents()) * growth;
        faces.push_back(Rect::FromMinMax(Vec2(bounds.center) - extents, Vec2(bounds.center) + extents));
    }
    return faces;
}

// The gap to the nearest face, taken along the axis where the two are farther apart. An area from
// 0 to 1 both ways and a face from 1.2 to 2 across and 0.5 to 1.5 up are 0.2 apart; with the
// face's left edge at 0.9 the result is -0.1. It is negative only when they overlap on both axes,
// and infinite when there are no faces.
float BalloonGame::Clearance(const Rect& area, const std::vector<Rect>& faces) {
    float clearance = std::numeric_limits<float>::infinity();
    for (const Rect& face : faces)
        clearance = std::min(clearance, std::max(std::max(face.x - area.Max().x, area.x - face.Max().x),
                                                 std::max(face.y - area.Max().y, area.y - face.Max().y)));
    return clearance;
}

/// A round balloon of the layout's size holds a letter or a syllable large enough for a beginning reader, but a longer
/// word would come out smaller. Then the letters take the readable size and every balloon of the trial stretches
/// sideways into an oval that holds the widest of them, all to one width so that no shape gives an answer away.
void BalloonGame::KeepAnswersReadable(const std::vector<Ref<Label>>& labels) const {
    if (labels.empty()) return;
    // A balloon that is still inflating asks for larger letters in its own units than it will need at its size.
    float readable = std::numeric_limits<float>::infinity();
    for (const Ref<Label>& label : labels)
        readable = std::min(readable, ItemTextResizer::ReadableFontSize(*label));
    // All labels have one size by now, so the first stands for the rest. If it is large enough the
    // balloons stay round.
    if (labels.front()->fontSize >= readable) return;
    for (const Ref<Label>& label : labels)
        label->fontSize = readable;
    // Measured after the letters have their final size, since the width depends on it.
    const float width = ItemTextResizer::WidestText(labels);
    std::vector<Ref<SceneObject>> ovals;
    // Stretches the balloons with a share of the room and tells whether their rows stay above the
    // hand. The list is emptied each time, so that it holds the ovals of the last attempt. If no
    // share is small enough, the closing call with 1 gives the letters their full room back.
    const auto fit = [&](float roomShare) {
        ovals.clear();
        for (const Ref<Label>& label : labels) {
            if (const Ref<Balloon> balloon = label->GetComponentInParent<Balloon>()) {
                // A text that a round face still holds leaves its balloon round, on its row.
                if (balloon->FitText(width, roomShare)) ovals.push_back(balloon->sceneObject);
            }
        }
        return ovals.empty() || OvalRowsFor(ovals).bottom >= characterAnchor->transform->Position().y;
    };
    // In a narrow window the ovals may come one to a row and reach down over the figure. Less room beside the letters
    // can bring one more to a row, and so the rows up above the hand.
    if (!fit(1) && !fit(0.8f) && !fit(0.6f)) fit(1);
    PlaceOvals(ovals);
}

float BalloonGame::OvalRows::Width(int count) const {
    return float(count) * size.x + float(count - 1) * OVAL_GAP;
}

// Expects at least one oval, and takes the first one's size for all. It reads the sizes as drawn
// now, so it must run after `FitText`. The result serves both to test a width and to place the
// ovals.
BalloonGame::OvalRows BalloonGame::OvalRowsFor(const std::vector<Ref<SceneObject>>& ovals) const {
    const Ref<Camera> camera = sceneCam() ? sceneCam() : Camera::Main();
    const Vec3 centre = camera->transform->Position();
    const float halfHeight = camera->orthographicSize, halfWidth = halfHeight * camera->Aspect();
    OvalRows rows;
    rows.size = Vec2(ovals.front()->GetComponent<SpriteRenderer>()->WorldBounds().size);
    rows.left = centre.x - halfWidth + OVAL_SIDE_MARGIN;
    rows.right = centre.x + halfWidth - OVAL_SIDE_MARGIN;
    // A gap is added to both sides of the division because n ovals have only n - 1 gaps between
    // them. In 3 units, ovals of 0.7 give 3.02 / 0.72, so 4 to a row, and those take up 2.86. An
    // oval wider than the view still gets a row to itself.
    rows.perRow = std::max(1, static_cast<int>((rows.right - rows.left + OVAL_GAP) / (rows.size.x + OVAL_GAP)));
    // The top row moves right of the corner where it can, and else all rows start below it.
    rows.besideCorner =
        rows.Width(std::min(rows.perRow, static_cast<int>(ovals.size()))) <= rows.right - rows.left - OVAL_CORNER;
    rows.top = centre.y + halfHeight - (rows.besideCorner ? OVAL_TOP_MARGIN : OVAL_CORNER);
    // Rounded up, so five ovals at four to a row make two rows.
    const int count = (static_cast<int>(ovals.size()) + rows.perRow - 1) / rows.perRow;
    rows.bottom = rows.top - float(count) * rows.size.y - float(count - 1) * OVAL_GAP;
    return rows;
}

/// Ovals do not fit on the arcs of round balloons, and pushed about among them they come to lie over one another or in
/// front of the figure. So they float to rows of their own across the top of the view, each row as full as the view is
/// wide and as near above the hand as the view allows, and they hold still there while they carry their answers.
void BalloonGame::PlaceOvals(std::vector<Ref<SceneObject>> ovals) const {
    constexpr float GLIDE_SECONDS = 0.3f;
    if (ovals.empty()) return;
    const OvalRows layout = OvalRowsFor(ovals);
    const int perRow = layout.perRow;
    const Vec2 size = layout.size;
    // Dealt out by their present place from left to right, so that ovals within a row do not cross
    // as they glide.
    std::ranges::sort(ovals, std::less(), [](const Ref<SceneObject>& oval) { return oval->transform->Position().x; });
    const Vec3 anchor = characterAnchor->transform->Position();
    for (int row = 0; row * perRow < std::ssize(ovals); ++row) {
        const int count = std::min(perRow, static_cast<int>(std::ssize(ovals)) - row * perRow);
        const float width = layout.Width(count);
        // The row's centre lies over the hand unless that would push an end out of the view or
        // into the corner. In a row too wide for its space the right limit would fall left of the
        // left one, so the limit is raised to keep the clamp's range valid.
        const float from = (row == 0 && layout.besideCorner ? layout.left + OVAL_CORNER : layout.left) + width / 2;
        const float x = std::clamp(anchor.x, from, std::max(from, layout.right - width / 2));
        const float y = layout.top - size.y / 2 - float(row) * (size.y + OVAL_GAP);
        for (int i = 0; i < count; ++i) {
            const Ref<SceneObject>& oval = ovals[row * perRow + i];
            const float at = x - width / 2 + size.x / 2 + float(i) * (size.x + OVAL_GAP);
            TweenPosition(oval->transform, {at, y, oval->transform->Position().z}, GLIDE_SECONDS);
        }
    }
}

void BalloonGame::ClickCinematic(Ref<SceneObject> balloon, bool counts) {
    StartRoutine(ClickCinematicRoutine(balloon, counts));
}

Routine BalloonGame::ClickCinematicRoutine(Ref<SceneObject> balloon, bool counts) {
    trialItemFactory()->SetTrialItemParent(balloon, false, Keep::WorldPose);
    // Taken off the list before the wait, so that the next trial, the bird's resting place and the
    // test for the end no longer count it. A wrong answer that stays keeps its place.
    if (counts) std::erase(balloons, balloon);
    // `ClickCinematic` is called before the base class handles the tap; this wait puts the
    // reaction after that handling.
    co_await NextFrame();

    targetBalloon = balloon;
    // The bird flies for a single choice only, and the level counts as animating until it has hit.
    // In multiple choice the balloon pops or flashes at once, so that the next tap need not wait
    // for a flight.
    if (!activeTrial() || !activeTrial()->isMultipleChoice) {
        SetLevelAnimPlaying(true);
        StartRoutine(BirdDash(counts));
    } else if (counts) {
        TriggerAvatar("Correct");
        DestroyBalloon(balloon, true);
        GenerateBalloonAfterCorrectAnswer();
        characterHangerOffsetPosition += movementPerBalloon;
    } else {
        TriggerAvatar("Wrong");
        const Ref<Balloon> look = balloon->GetComponent<Balloon>();
        StartRoutine(look->ChangeColors(WRONG_COLOR, WRONG_FLASH_SECONDS));
        EventScheduler::Instance()->ScheduleWeakEvent(this, setClickableAfterWrongListener, CLICKABLE_AFTER_WRONG);
    }
}

// Waits so that the hit falls no earlier than the minimum delay: with a delay of 1.5 seconds and a
// dash of 0.5, the bird leaves after 1 second. A replacement starts to grow as the bird sets off,
// while a wrong balloon flashes for as long as the dash lasts.
Routine BalloonGame::BirdDash(bool correct) {
    const float wait = MinimumTrialEndingDelay() - aidingBird->dashTime;
    if (wait > 0) co_await Seconds(wait);
    if (correct) {
        GenerateBalloonAfterCorrectAnswer();
    } else if (targetBalloon) {
        const Ref<Balloon> look = targetBalloon->GetComponent<Balloon>();
        StartRoutine(look->ChangeColors(WRONG_COLOR, aidingBird->dashTime));
    }
    // Must come before the dash, since the flutter and the dash both move the bird.
    aidingBird->SetFlying(false);
    aidingBird->Dash(targetBalloon, correct, correct ? correctDashListener : wrongDashListener, 0);
}

void BalloonGame::TriggerAvatar(const char* trigger) const {
    if (!avatarAnimator) return;
    // Cleared first, so that a trigger still pending from an earlier answer does not carry over.
    avatarAnimator->ResetTrigger(trigger);
    avatarAnimator->SetTrigger(trigger);
}

// Called when the bird reaches the right balloon. It must be the one that was tapped, and a
// mismatch throws before anything changes. Ending the level animation comes last, because
// `PlayEndingAnimationRoutine` waits for it.
void BalloonGame::CorrectItemAnim(Ref<SceneObject> balloon, Vec2) {
    if (balloon != targetBalloon)
        throw ArgumentException("Mismatching balloon targets: " + balloon->name + " & " +
                                (targetBalloon ? targetBalloon->name : "null"));
    DestroyBalloon(targetBalloon, true);
    TriggerAvatar("Correct");
    characterHangerOffsetPosition += movementPerBalloon;
    SetLevelAnimPlaying(false);
}

void BalloonGame::WrongItemAnim(Ref<SceneObject> balloon, Vec2 direction) {
    if (balloon != targetBalloon)
        throw ArgumentException("Mismatching balloon targets: " + balloon->name + " & " +
                                (targetBalloon ? targetBalloon->name : "null"));
    StartRoutine(aidingBird->WrongAnswerAnimation());
    SoundEngine::Instance()->Play(boingSound, 1, 1);
    const Ref<Balloon> look = balloon->GetComponent<Balloon>();
    StartRoutine(look->BalloonDownScaling());
    TriggerAvatar("Wrong");
    // The push acts where the bird is, so a hit off the centre can also turn the balloon.
    balloon->GetComponent<RigidBody2D>()->AddForceAtPosition(direction * PUSH, aidingBird->transform->Position());
    // When the child must still find the right answer, the balloons take taps again only after the
    // bird's daze has passed. With other feedback the follow-up runs at once.
    if (trialBehaviour()->feedback.wrong == TrialWrongFeedback::ForceCorrect)
        EventScheduler::Instance()->ScheduleWeakEvent(this, setClickableAfterWrongListener,
                                                      aidingBird->dazedAfterWrong);
    else if (afterWrongAnwerAnimations)
        afterWrongAnwerAnimations();
}

void BalloonGame::SetClickableAfterWrong() {
    if (afterWrongAnwerAnimations) afterWrongAnwerAnimations();
}

// Both callers come here after the answered balloon has left the list, so the count is of those
// still hanging. Nothing grows once the level has ended.
void BalloonGame::GenerateBalloonAfterCorrectAnswer() {
    if (!regenerateBalloons || levelEnded()) return;
    const auto& items = levelSettings().adaptationSettings;
    if (std::ssize(balloons) <= items.maxItems * items.itemCountMultiplier) GenerateNewBalloon();
}

// Unties a balloon, pops it and removes it. The joint and the factory's record go before the
// object itself, and the position is read first because the effect and the blast need it. Removing
// it from the list does nothing if the tap has already done so.
void BalloonGame::DestroyBalloon(Ref<SceneObject> balloon, bool applyBlast) {
    const Vec3 position = balloon->transform->Position();
    std::erase(balloons, balloon);
    const auto hinge = characterAnchor->GetComponent<CharacterHangerHinge>();
    hinge->RemoveBalloon(balloon);
    // With nothing left to hang from, the hinge is switched off; `GenerateNewBalloon` switches it
    // on again.
    if (balloons.empty()) hinge->sceneObject->SetActive(false);

    if (popEffect) Destroy(Clone(popEffect, position, balloon->transform->Rotation()), 1);
    SoundEngine::Instance()->Play(balloonPop, 1, 1);
    trialItemFactory().As<ItemFactory>()->RemoveItemObject(balloon->GetComponent<BaseTrialObject>());
    Destroy(balloon);
    if (!applyBlast) return;
    for (const Ref<SceneObject>& other : balloons) {
        const Vec2 offset = other->transform->Position() - position;
        const float squared = glm::dot(offset, offset);
        // A balloon at exactly the same place has no direction to be pushed in, and normalising a
        // zero offset would give no valid force.
        if (squared > BLAST_REACH_SQUARED || squared == 0) continue;
        // The push weakens with the squared distance: a neighbour 0.3 units away gets 1 - 0.09 /
        // 0.36, or three quarters of the full force.
        other->GetComponent<RigidBody2D>()->AddForce(glm::normalize(offset) * PUSH *
                                                     (1 - squared / BLAST_REACH_SQUARED));
    }
}

bool BalloonGame::IsGameOver() const {
    return !regenerateBalloons && balloons.empty();
}

Routine BalloonGame::PlayEndingAnimationRoutine() {
    // Lets a dash still under way pop its balloon first, so that the count below is final.
    while (levelAnimPlaying())
        co_await NextFrame();
    SetLevelAnimPlaying(true);
    if (levelWasSkipped() || !cinematic) {
        co_await NextFrame();
        co_return;
    }
    // An empty bunch means that the figure has already come down. Otherwise a flock pops the
    // remaining balloons, and each hit comes back through `BalloonHitHandler`.
    if (balloons.empty())
        co_await cinematic->LevelEndCinematic();
    else
        co_await cinematic->LevelEndCinematicWithBirdFlock(std::bind_front(&BalloonGame::BalloonHitHandler, this));
}

void BalloonGame::BalloonHitHandler(Ref<SceneObject> balloon, Vec2 direction) {
    if (balloons.size() <= 1) return LastItemAnim(balloon, direction);
    // With replacement the step starts at 0, and since a step downwards is negative it is worked
    // out again at each hit: 3 units of height and 6 balloons give 0.5 down. Dividing by the
    // present count is sound because the last balloon is handled above.
    if (regenerateBalloons && movementPerBalloon <= 0)
        movementPerBalloon = (groundLevelTarget->Position().y - characterHanger->Position().y) / float(balloons.size());
    DestroyBalloon(balloon, false);
    characterHangerOffsetPosition += movementPerBalloon;
}

void BalloonGame::LastItemAnim(Ref<SceneObject> balloon, Vec2) {
    DestroyBalloon(balloon, false);
    // Set outright and not added, so that the figure ends exactly at ground level whatever the
    // steps before came to.
    characterHangerOffsetPosition = groundLevelTarget->Position().y - characterHangerOriginalPosition.y;
}

bool BalloonGame::OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) {
    // Caps each axis of the whole figure at 1.25; the scales of single body parts pass unchanged.
    if (bodyPart == AvatarBodyPart::Avatar) scaleMul = glm::min(scaleMul, Vec3(MOST_AVATAR_SCALE));
    return true;
}

std::shared_ptr<GameLevel> BalloonGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>(
        LaunchConfig::Instance().gameID == GameID::Pimora ? "BalloonGame" : "BalloonGameContinuous");
    auto& items = level->adaptationSettings();
    items.adaptation = AdaptationType::PseudoRandomAdaptation;
    items.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 1);
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    items.minItems = 1;
    items.maxItems = 3;
    items.trialCount = 3;
    items.itemCountMultiplier = 1;
    level->settings->moduleSettings.AddModuleParam(ModuleParams::RequireMinimumItemCount, true);
    level->settings->rewardSettings.scoreMeterProgressType = ScoreMeterProgressType::CORRECT_AND_INCORRECT;
    AddTestLetters(*level, items.maxItems);
    ApplyFeedbackTestSettings(*level);
    return level;
}

void BalloonGameItemBehaviour::OnStart() {
    scheduleEvents = false;
    // The game calls this when its own animation of a wrong answer is over: after the bird's hit,
    // after its daze, or after the pause in multiple choice.
    Game()->afterWrongAnwerAnimations = [this] { AfterWrongAnswer(); };
}

void BalloonGameItemBehaviour::AfterWrongAnswer() {
    baseModule->SetLevelAnimPlaying(false);
    const TrialWrongFeedback wrong = baseModule->trialBehaviour()->feedback.wrong;
    // The animation flag is cleared for any feedback, but only these two go on to the next step
    // with the answers that remain.
    if (wrong == TrialWrongFeedback::DisableAnswer || wrong == TrialWrongFeedback::ForceCorrect)
        AfterWrongAnswersFaded();
}

void BalloonGameItemBehaviour::CorrectItemClicked(Ref<SceneObject> gameItem) {
    Game()->ClickCinematic(gameItem, true);
    BaseItemBehaviour::CorrectItemClicked(gameItem);
}

void BalloonGameItemBehaviour::WrongItemClicked(Ref<SceneObject> gameItem) {
    // When a wrong answer ends the trial without feedback it counts like a right one: the bird
    // pops the balloon and the figure sinks, so nothing tells the child that it was wrong.
    Game()->ClickCinematic(gameItem, baseModule->trialBehaviour()->feedback.wrong == TrialWrongFeedback::EndNoFeedback);
    BaseItemBehaviour::WrongItemClicked(gameItem);
}

void BalloonGameItemBehaviour::MarkSelectedItem(Ref<BaseTrialObject> trialObject) {
    if (!trialObject || !trialObject->Item()) return;
    // A wrong answer is reset and loses its item, while a target turns green. Only the shown
    // colour changes, so the next reset brings the balloon's own colour back.
    if (!trialObject->IsTarget()) return baseModule->trialItemFactory()->ResetItemObject(trialObject);
    trialObject->GetComponent<Balloon>()->hilighter->SetSpriteColors(RIGHT_COLOR);
}

void BalloonGameItemBehaviour::DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) {
    baseModule->trialItemFactory()->SetTrialItemParent(itemObject, false, Keep::WorldPose);
    BaseItemBehaviour::DisableTrialItem(itemObject, fadeTime, delay);
    baseModule->FadeItem(itemObject, false, fadeTime, delay);
}

void BalloonGameItemBehaviour::HandleDisablingTargetsAfterShowCorrect() {
    // A copy, so that the loop holds even if changing a parent alters the factory's list.
    const TrialObjects active = baseModule->trialItemFactory()->activeTrialObjects;
    for (const Ref<BaseTrialObject>& trialObject : active)
        baseModule->trialItemFactory()->SetTrialItemParent(trialObject->sceneObject, false, Keep::WorldPose);
    baseModule->SetLevelAnimPlaying(false);
}

Routine BalloonGameTrialBehaviour::PlayTrialEndAnimationRoutine() {
    while (trialAnimPlaying)
        co_await NextFrame();
    // Only once the animation is over, because the reset takes the answers off. The balloons
    // themselves stay in the air, veiled until the next trial.
    baseModule->trialItemFactory()->ResetTrialItems();
}

}

}
