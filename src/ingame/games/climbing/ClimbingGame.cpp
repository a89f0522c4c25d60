/*
 * Runs the trials of a climbing level and moves the camera up the wall. GenerateTrial hangs each
 * answer before a rock and notes that rock in the stone's ClimbTarget; ItemSelected reads it back
 * to send a limb there, and a trial won at the first try starts ClimbRoutine. UpdateGame meanwhile
 * draws the camera after the climber and has the wall recycled around it. StartGame must come
 * first, as it sets the camera and builds the wall that the rest relies on. The ending shares the
 * camera's smoothing and follow flag.
 */
#include "ingame/games/climbing/ClimbingGame.h"

#include "adaptation/Trial.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/EyeFollower.h"
#include "content/GameLevel.h"
#include "content/params/AdaptationParams.h"
#include "core/util/CollectionExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/climbing/ClimbItems.h"
#include "ingame/games/climbing/Climber.h"
#include "ingame/items/ItemTextResizer.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/input/EventDispatcher.h"
#include "ui/objects/GameObjectExtensions.h"
#include "ui/visuals/scenery/SegmentedBackground.h"

#include <cmath>

namespace WendraGame::climbinggame {

namespace {

constexpr float OPENING_SECONDS = 2, OPENING_SMOOTHING = 1.5f, INSTRUCTIONS_DELAY = 0.2f;
constexpr float APPEAR_SECONDS = 0.8f, IN_FRONT_OF_ROCK = 0.05f;
constexpr float CHEER_DELAY = 0.2f, RETURN_DELAY = 0.2f, LEAN_ON_ANSWER = 0.5f;
constexpr int CLIMB_MOVES = 3;
constexpr float CLIMB_WAIT = 0.3f, CAMERA_RESTING_SPEED = 0.2f, CAMERA_WAIT = 3;
constexpr int SETTLING_STEPS = 10;
constexpr float FALLING_RESET_DELAY = 2;

}

WENDRA_COMPONENT(ClimbingGame);

void ClimbingGame::Describe(Description<ClimbingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("monkeyRobot", &ClimbingGame::monkeyRobot);
    d.Field("floorObj", &ClimbingGame::floorObj);
    d.Field("cliffTop", &ClimbingGame::cliffTop);
    d.Field("petTopPos", &ClimbingGame::petTopPos);
    d.Field("petSpawner", &ClimbingGame::petSpawner);
    d.Field("sunLight", &ClimbingGame::sunLight);
    d.Field("rockBreakingSounds", &ClimbingGame::rockBreakingSounds);
    d.Field("backgroundSegments", &ClimbingGame::backgroundSegments);
    d.Field("animateEndingClimbWithTween", &ClimbingGame::animateEndingClimbWithTween);
    d.Field("cloudSystem", &ClimbingGame::cloudSystem);
    d.Field("rockTemplates", &ClimbingGame::rockTemplates);
    d.Field("rocksHolder", &ClimbingGame::rocksHolder);
    d.Field("rockAmount", &ClimbingGame::rockAmount);
    d.Field("rockAreaWidth", &ClimbingGame::rockAreaWidth);
    d.Field("rockAreaHeight", &ClimbingGame::rockAreaHeight);
    d.Field("rockPosVariance", &ClimbingGame::rockPosVariance);
    d.Field("rockPatternSeed", &ClimbingGame::rockPatternSeed);
    d.Field("obstacleTemplates", &ClimbingGame::obstacleTemplates);
    d.Field("obstacleHolder", &ClimbingGame::obstacleHolder);
    d.Field("cameraTrackingSmooth", &ClimbingGame::cameraTrackingSmooth);
    // The wings' state lives in the mesh's blend shape and not in a member, so it is described
    // through a getter and a setter.
    d.Property(
        "RoboWingsShut", [](const ClimbingGame& game) { return game.RoboWingsShut(); },
        [](ClimbingGame& game, float value) { game.SetRoboWingsShut(value); });
}

// The order matters: the climber knows its game and the wall stands before Init takes the first
// grips. The level counts as animating until FinishOpening, 2 seconds later, starts the first
// trial.
void ClimbingGame::StartGame() {
    mainCam = sceneCam() ? sceneCam() : Camera::Main();
    monkeyRobot->GameModule = this;
    FindRoboWings();
    if (cliffTop) cliffTop->SetActive(false);
    if (cloudSystem) cloudSystem->SetActive(false);
    UpdateScreenCorner();
    BuildWall();
    monkeyRobot->Init();
    itemEvents().ItemSelectedEvent.AddUnique(this, &ClimbingGame::ItemSelected);
    // The set smoothing is kept in the scheduled call, as the opening overwrites the field with a
    // slower one: 0.2 becomes 1.5 and returns to 0.2 in FinishOpening.
    const float smoothing = cameraTrackingSmooth;
    cameraTrackingSmooth = OPENING_SMOOTHING;
    SetLevelAnimPlaying(true);
    EventScheduler::Instance()->ScheduleWeakEvent(
        this, [this, smoothing] { FinishOpening(smoothing); }, OPENING_SECONDS);
}

void ClimbingGame::FinishOpening(float smoothing) {
    SetLevelAnimPlaying(false);
    cameraTrackingSmooth = smoothing;
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

// Leaves the wings shut and hidden until the successful ending shows them. If they aren't found,
// the mesh stays null, and each use of it tests for that.
void ClimbingGame::FindRoboWings() {
    const Ref<SceneObject> avatar = SceneObject::FindWithTag("Player");
    const Ref<SceneObject> wings = avatar ? TransformExtensions::FindTransformInChildren(avatar, "RoboWings") : nullptr;
    roboWingsMesh = wings ? wings->GetComponentInChildren<SkinnedMeshRenderer>(Inactive::Include) : nullptr;
    if (!roboWingsMesh) return Log::Error("Didn't find RoboWings!");
    roboWingsMesh->SetBlendShapeWeight(0, 100);
    roboWingsMesh->SetEnabled(false);
}

// 100 is fully shut and 0 fully open; without a mesh the answer is 0.
float ClimbingGame::RoboWingsShut() const {
    return roboWingsMesh ? roboWingsMesh->BlendShapeWeight(0) : 0;
}

void ClimbingGame::SetRoboWingsShut(float value) {
    if (roboWingsMesh) roboWingsMesh->SetBlendShapeWeight(0, value);
}

void ClimbingGame::UpdateScreenCorner() {
    if (!mainCam) return;
    // The depth is the camera's distance from the plane z = 0: a camera at z = -10 asks for the
    // point 10 units ahead, which lies on that plane.
    screenTopLeft = mainCam->ViewportToWorldPoint({0, 1, -mainCam->transform->Position().z});
}

// Picks rocks that can carry an answer: active, well inside the view, at least 2.5 units from the
// climber, clear of its grips and 2 units from one another. In a view from height 0 to 10, rocks
// from 3 to 8.5 qualify. The result may be empty or shorter than the number of answers.
std::vector<Ref<SceneObject>> ClimbingGame::CandidateRocks(float left, float top, float right, float bottom) const {
    constexpr float ABOVE_BOTTOM = 3, BELOW_TOP = 1.5f, FROM_SIDES = 1.5f;
    constexpr float FROM_CLIMBER_SQUARED = 6.25f, FROM_GRIP_SQUARED = 1, APART_SQUARED = 4;
    // A copy is shuffled, so the order of `rocks` itself stays as it was.
    std::vector<Ref<SceneObject>> shuffled = rocks;
    CollectionExtensions::Shuffle(shuffled);
    const Vec3 m = monkeyRobot->transform->Position();
    std::vector<Ref<SceneObject>> candidates;
    for (const Ref<SceneObject>& rock : shuffled) {
        if (!rock || !rock->ActiveInHierarchy()) continue;
        const Vec3 p = rock->transform->Position();
        if (p.y < bottom + ABOVE_BOTTOM || p.y > top - BELOW_TOP || p.x > right - FROM_SIDES || p.x < left + FROM_SIDES)
            continue;
        if (Math::SqrMagnitude(p - m) < FROM_CLIMBER_SQUARED || monkeyRobot->IsGrabbingNearPos(p, FROM_GRIP_SQUARED))
            continue;
        // Of two rocks that lie too close, the one met first wins, so the shuffle decides: at 1.5
        // units apart the square is 2.25, below 4, and the second is dropped.
        if (std::ranges::any_of(candidates, [&](const Ref<SceneObject>& chosen) {
                return Math::SqrMagnitude(chosen->transform->Position() - p) < APART_SQUARED;
            }))
            continue;
        candidates.push_back(rock);
    }
    return candidates;
}

// Lays the answers out on a ring around the view's middle, then moves each to the nearest free
// candidate rock. The items are returned in their new order, targets first.
std::optional<TrialItems> ClimbingGame::GenerateTrial() {
    TrialItems items = activeTrial()->items;
    const Vec3 c = mainCam->transform->Position();
    screenTopLeft = mainCam->ViewportToWorldPoint({0, 1, -c.z});
    const Vec3 bottomRight = mainCam->ViewportToWorldPoint({1, 0, -c.z});
    const float left = screenTopLeft.x, top = screenTopLeft.y, right = bottomRight.x, bottom = bottomRight.y;
    std::vector<Ref<SceneObject>> candidates = CandidateRocks(left, top, right, bottom);

    // Targets first, so that the first target takes the ring's random starting point.
    for (size_t i = 1; i < items.size(); ++i)
        if (items[i]->IsTarget()) std::rotate(items.begin(), items.begin() + long(i), items.begin() + long(i) + 1);

    trialObjects.clear();
    const size_t n = items.size();
    // The ring starts at a random angle and is divided evenly: four items stand 90 degrees apart.
    float angle = Random::Value() * 2 * Math::PI;
    const float step = n > 0 ? 2 * Math::PI / float(n) : 0;
    std::vector<Ref<Label>> texts;
    for (const TrialItemPtr& item : items) {
        const Ref<ClimbTrialObject> stone = trialItemFactory()->CreateItem(item).As<ClimbTrialObject>();
        if (!stone) throw InvalidCastException("The climbing game's answers must be ClimbTrialObjects");
        stone->GameModule = this;
        trialObjects.push_back(stone);
        if (stone->text) texts.push_back(stone->text);
        // Removing the listener before adding it keeps a stone that already has it from answering
        // one click twice.
        EventDispatcher::RemoveEventListener<MouseClickedEvent>(stone->sceneObject, itemBehaviour().Get(),
                                                                &BaseItemBehaviour::ItemClicked);
        EventDispatcher::AddEventListener<MouseClickedEvent>(stone->sceneObject, itemBehaviour().Get(),
                                                             &BaseItemBehaviour::ItemClicked);
        // A stone that already has a link would otherwise keep the rock of an earlier trial. The
        // null stays if no candidate is left for it.
        const Ref<ClimbTarget> link = stone->sceneObject->GetOrAddComponent<ClimbTarget>();
        link->AttachedRock = nullptr;

        // The factors give the ellipse's full width and height, and the half turns them into
        // radii: a view 16 wide and 10 high gives 6 and 3.
        Vec3 q{c.x + (right - left) * 0.75f * 0.5f * std::cos(angle),
               c.y + (top - bottom) * 0.6f * 0.5f * std::sin(angle), 0};
        // With more answers than candidates, the remaining stones hang at their ring points, with
        // no rock behind them to grab.
        if (candidates.empty()) {
            stone->SetGraphicsVariant(Random::Range(0, 5));
        } else {
            auto nearest = candidates.begin();
            for (auto rock = candidates.begin(); rock != candidates.end(); ++rock)
                if (Math::SqrMagnitude((*rock)->transform->Position() - q) <
                    Math::SqrMagnitude((*nearest)->transform->Position() - q))
                    nearest = rock;
            // The rock is copied out before the erase, which invalidates the iterator. Erasing
            // keeps two stones from sharing a rock.
            const Ref<SceneObject> rock = *nearest;
            candidates.erase(nearest);
            q = rock->transform->Position();
            link->AttachedRock = rock->transform;
            // The look follows the last character of the rock's name: a name ending in 3 gives
            // variant 2. Rock names therefore have to end in a digit from 1 up.
            stone->SetGraphicsVariant(rock->name.empty() ? 0 : rock->name.back() - '1');
        }
        stone->transform->SetPosition(q + Vec3(0, 0, -IN_FRONT_OF_ROCK));
        stone->AppearAnimation(APPEAR_SECONDS);
        angle += step;
    }
    ItemTextResizer::NormalizeRichTextSize(texts, true);

    // The broken halves of earlier stones settle at once.
    Physics2D::autoSimulation = false;
    // With automatic simulation off, ten fixed steps run here within one frame; at 0.02 seconds a
    // step that would be 0.2 seconds of physics. It must be switched on again afterwards, or the
    // physics would stand still.
    for (int i = 0; i < SETTLING_STEPS; ++i)
        Physics2D::Simulate(Time::fixedDeltaTime);
    Physics2D::autoSimulation = true;

    SetTrialInstruction();
    PlayTrialInstruction(0, {}, false);
    return items;
}

// Does nothing if there is no avatar or it has no eyes to steer. The position is a fixed point, so
// a moving thing needs a new call.
void ClimbingGame::AvatarLooksAt(Vec3 position) const {
    if (const Ref<PlayerAvatar> avatar = const_cast<ClimbingGame*>(this)->playerAvatar())
        if (const Ref<EyeFollower> eyes = avatar->GetComponentInChildren<EyeFollower>())
            eyes->lookAtPosition = position;
}

void ClimbingGame::Cheer() {
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<Animator> animator = avatar ? avatar->GetAnimator() : nullptr;
    if (!animator) return;
    animator->SetTrigger("Correct");
    // The two reactions alternate: index 0 plays Correct1, index 1 Correct2. The index moves on
    // only when an animator was there to play one.
    animator->SetTrigger(correctReactionIndex % 2 == 0 ? "Correct1" : "Correct2");
    ++correctReactionIndex;
}

// Turns an answer into movement: the stone reacts, a limb grabs its rock, and the body leans.
// After that either a climb begins, or a wrongly sent limb goes back to its former grip.
void ClimbingGame::ItemSelected(Ref<BaseTrialObject> item, bool correct) {
    // Counts the targets that can still be clicked, before the stone's own reaction can change
    // that number.
    const int remaining =
        static_cast<int>(std::ranges::count_if(trialItemFactory()->activeTrialObjects, [](const auto& object) {
            return object && object->IsTarget() && GameObjectExtensions::IsClickable(object->sceneObject);
        }));
    AvatarLooksAt(item->transform->Position());
    const Ref<ClimbTrialObject> stone = item.As<ClimbTrialObject>();
    if (!stone) throw InvalidCastException("A climbing answer that is not a ClimbTrialObject");
    const bool firstTry = trialResult() == TrialResult::CorrectOnFirst;
    if (correct) {
        stone->CorrectAnswer();
        if (firstTry) EventScheduler::Instance()->ScheduleWeakEvent(this, [this] { Cheer(); }, CHEER_DELAY);
    } else {
        stone->WrongAnswer();
    }
    const int quadrant = FindQuadrantForPos(monkeyRobot->transform->Position(), stone->transform->Position());
    // Read before the grab below replaces it; a wrong answer needs the old grip to return to.
    const Ref<Transform> previous = monkeyRobot->GetLimbTarget(quadrant);
    const bool climb = correct && firstTry && remaining < 2;
    const Ref<ClimbTarget> link = stone->GetComponent<ClimbTarget>();
    monkeyRobot->GrabClimbTarget(link ? link->AttachedRock : nullptr, -1);
    // A stone to the left leans the body by +0.5, one to the right or exactly above by -0.5.
    monkeyRobot->ChangeBodyRotation(
        stone->transform->Position().x < monkeyRobot->transform->Position().x ? LEAN_ON_ANSWER : -LEAN_ON_ANSWER);
    if (climb) {
        StartRoutine(ClimbRoutine(quadrant, CLIMB_MOVES, true, monkeyRobot->climbAnimDelay, CLIMB_WAIT));
    } else if (!correct && previous) {
        // The limb visibly tries the wrong stone for 0.2 seconds before it is sent back. A limb
        // that held no target before has nothing to return to and is left alone.
        EventScheduler::Instance()->ScheduleWeakEvent(
            this, [this, previous, quadrant] { monkeyRobot->GrabClimbTarget(previous, quadrant); }, RETURN_DELAY);
    }
}

// Plays the moves one after another, each waiting for the climber's own routine to finish. The
// level counts as animating from the first move until the camera has settled.
Routine ClimbingGame::ClimbRoutine(int quadrant, int repeats, bool waitForCamera, float climbDelay, float climbWait) {
    SetLevelAnimPlaying(true);
    for (int i = 0; i < repeats; ++i) {
        // During the first move the eyes stay where the caller turned them; from the second on
        // they look up the wall.
        if (i > 0) AvatarLooksAt(monkeyRobot->transform->Position() + Vec3(0, 3, 0));
        monkeyRobot->StartClimbingAnim(climbDelay, quadrant, climbWait);
        // The given limb holds still in the first move only, having just taken its grip; later
        // moves use all four.
        quadrant = -1;
        while (monkeyRobot->IsClimbing())
            co_await NextFrame();
    }
    if (waitForCamera) {
        // The wait ends when the camera is slow enough, or after 3 seconds at the latest, so a
        // camera that never rests can't hold up the level.
        float safety = CAMERA_WAIT;
        while (std::abs(cameraVelocity) > CAMERA_RESTING_SPEED && safety > 0) {
            safety -= Time::deltaTime;
            co_await NextFrame();
        }
    }
    SetLevelAnimPlaying(false);
}

void ClimbingGame::UpdateGame() {
    if (!mainCam || !monkeyRobot) return;
    // Follows the climber, or rests 5 units above the cliff top once the ending has let go of it.
    const float target =
        cameraFollowsPlayer || !cliffTop ? monkeyRobot->transform->Position().y : cliffTop->transform->Position().y + 5;
    // In the first frame `shownHeight` is still infinite and so differs from any real height: the
    // damping then starts from where the camera stands.
    const Vec3 at = mainCam->transform->Position();
    // The camera damps from where it was, not from where it is shown; unless something else has moved it since.
    if (at.y != shownHeight) cameraHeight = at.y;
    cameraHeight = Math::SmoothDamp(cameraHeight, target, cameraVelocity, cameraTrackingSmooth, Time::deltaTime);
    shownHeight = OnWallPixels(cameraHeight);
    mainCam->transform->SetPosition({at.x, shownHeight, at.z});
    UpdateScreenCorner();
    // Comes after the camera's move, so that the wall is recycled for the height shown in this
    // frame.
    RecycleWall(shownHeight);
}

// Rounds a height to the nearest step of the view as seen at the wall's depth. If 1000 rows show
// 10 units, a pixel is 0.01; with steps of two pixels, 3.127 becomes 3.12. At least one row is
// assumed, which avoids a division by zero, and a step of 0 returns the height unchanged.
float ClimbingGame::OnWallPixels(float height) const {
    const float wallZ = backgroundSegments ? backgroundSegments->transform->Position().z : 0;
    const float rows = mainCam->PixelRect().height;
    const float pixel = 2 * mainCam->HalfViewSize(wallZ - mainCam->transform->Position().z).y / std::max(rows, 1.0f);
    // A step of the view is a step of the whole screen, drawn whole: taken in the steps that a window shows any calm
    // motion in, the hover costs a third fewer whole frames than in steps of one pixel, and looks the same.
    const float step = pixel * PictureProbe::CALM_STEP;
    return step > 0 ? std::round(height / step) * step : height;
}

// A falling stone gets 2 seconds whatever delay was asked for, so that its fall can be seen before
// the reset. An item that is null or no climbing stone keeps the given delay.
void ClimbingGame::ResetTrialItemAfterDelay(Ref<SceneObject> item, float delay) {
    const Ref<ClimbTrialObject> stone = item ? item->GetComponent<ClimbTrialObject>() : nullptr;
    BaseTrialGame::ResetTrialItemAfterDelay(item, stone && stone->Falling ? FALLING_RESET_DELAY : delay);
}

// Builds a small level in code: the four letters supply the four items that `minItems` asks for.
std::shared_ptr<GameLevel> ClimbingGame::GetLevelForTesting() {
    const auto level = std::make_shared<GameLevel>("ClimbingGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    auto& items = level->adaptationSettings();
    items.adaptation = AdaptationType::PseudoRandomAdaptation;
    items.minItems = 4;
    items.AddAdaptationParam(PseudoRandomAdaptationParams::itemOccurs, 5);
    for (const char* letter : {"a", "e", "i", "o"})
        level->AddContentRawData(letter);
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
