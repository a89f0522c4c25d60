/*
 * Lays a curve through grid cells, draws it as a row of sprites, and keeps those sprites shaded as
 * the map grows. PathFactory clones a prefab and gives it a grid and cells; MapPath turns the
 * cells into curve points, and StepPath places steps along the curve up to its progress, with
 * FootstepPath shifting them sideways. PathCreator moves the progress of a group of paths, while
 * FootstepPathFader goes over the paths of all batches each frame and sets their alpha.
 * DecoratorShadow stands apart and follows a target's position over the ground.
 */
#include "levelselector/map/MapPaths.h"

#include "engine/base/Exceptions.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "levelselector/map/BezierCurve.h"
#include "levelselector/map/MapLevelCreator.h"

namespace WendraGame {

WENDRA_COMPONENT(StepPath);
WENDRA_COMPONENT(FootstepPath);
WENDRA_COMPONENT(PathFactory);
WENDRA_COMPONENT(PathCreator);
WENDRA_COMPONENT(FootstepPathFader);
WENDRA_COMPONENT(DecoratorShadow);

void levelselector::MapPath::Describe(Description<levelselector::MapPath>& d) {
    d.Field("grid", &levelselector::MapPath::grid);
}

void levelselector::MapPath::OnCreate() {
    curve = GetComponent<BezierCurve>();
}

// The grid must be set and OnCreate must have found the curve before this runs, since both are
// used without a check.
void levelselector::MapPath::SetPathCoordinates(const std::vector<MapScreenGrid::Coordinate>& cells) {
    pathCoordinates = cells;
    std::vector<Vec3> points;
    for (const MapScreenGrid::Coordinate& cell : cells)
        points.push_back(grid->GetWorldPositionOnCoordinates(cell));
    curve->SetPoints(points);
}

std::vector<Vec3> levelselector::MapPath::PathWorldPoints() const {
    return curve->Points();
}

void StepPath::Describe(Description<StepPath>& d) {
    d.Base<levelselector::MapPath>();
    d.Property("stepSprite", &StepPath::StepSprite, &StepPath::SetStepSprite);
    d.Field("relativeStepSpace", &StepPath::relativeStepSpace);
    d.Field("stepColor", &StepPath::stepColor);
    d.Field("stepScale", &StepPath::stepScale);
}

void StepPath::SetPathCoordinates(const std::vector<MapScreenGrid::Coordinate>& cells) {
    // The base call rebuilds the curve first, because UpdatePath measures its length and takes
    // positions from it.
    levelselector::MapPath::SetPathCoordinates(cells);
    UpdatePath();
}

void StepPath::SetProgress(float value) {
    // The comparison is with the last applied value, so small changes add up: from 0.5, a call
    // with 0.5005 is ignored and a later one with 0.502 is applied.
    if (std::abs(t - value) <= 0.001f) return;
    t = value;
    UpdatePath();
}

void StepPath::SetStepSprite(std::shared_ptr<Sprite> sprite) {
    stepSprite = std::move(sprite);
    // Before OnCreate there is no curve, so the sprite is just stored and the steps appear once
    // the coordinates are set.
    if (curve) UpdatePath();
}

int StepPath::StepCount() const {
    // steps is a pool that may hold more renderers than are shown, and stepCount says how many of
    // them, from the front, are in use. The opposite case would make the loops over steps run past
    // the end.
    if (static_cast<int>(steps.size()) < stepCount)
        throw OutOfRangeException("Step count is larger than the allocated step array.");
    return stepCount;
}

float StepPath::FirstStepAlpha() const {
    return stepCount > 0 ? steps.front()->color.a : INVALID_ALPHA_VALUE;
}

float StepPath::LastStepAlpha() const {
    return stepCount > 0 ? steps[stepCount - 1]->color.a : INVALID_ALPHA_VALUE;
}

void StepPath::SetFirstStepAlpha(float value) {
    if (value != FirstStepAlpha()) SetAlpha(value, LastStepAlpha());
}

void StepPath::SetLastStepAlpha(float value) {
    if (value != LastStepAlpha()) SetAlpha(FirstStepAlpha(), value);
}

void StepPath::SetAlpha(float value) {
    if (value == LastStepAlpha()) return;
    // The difference between the ends is kept as far as the range allows: with first 0.2 and last
    // 0.8, a value of 0.5 asks for a first alpha of -0.1, which is clamped to 0.
    SetAlpha(Math::Clamp01(value - (LastStepAlpha() - FirstStepAlpha())), value);
}

void StepPath::SetAlpha(float firstStepAlpha, float lastStepAlpha) {
    // The ramp divides by the count, so it would stop short of the last value; the last step is
    // therefore set directly. Four steps from 0 to 1 get 0, 0.25, 0.5 and 1.
    const int count = StepCount();
    for (int i = 0; i < count; ++i)
        steps[i]->color.a =
            i == count - 1 ? lastStepAlpha : firstStepAlpha + i * (lastStepAlpha - firstStepAlpha) / count;
}

Vec3 StepPath::GridForward() const {
    return grid ? grid->transform->Forward() : Math::FORWARD;
}

// Brings the pool of renderers in line with curve, sprite and progress. With length 10, sprite
// height 1 and relativeStepSpace 0.5 the spacing is 1.5, so total is 6, and at progress 0.5 the
// first 3 steps are shown. Without a sprite or a measurable length the steps stay as they were.
void StepPath::UpdatePath() {
    const float length = curve ? curve->Length() : 0;
    if (length <= 0.001f || !stepSprite) return;
    const float height = stepSprite->LocalBounds().size.y;
    const float spacing = height * relativeStepSpace + height;
    const int shown = static_cast<int>(length * t / spacing);
    const int total = static_cast<int>(length / spacing);
    for (int i = 0; i < shown; ++i) {
        if (i < static_cast<int>(steps.size())) {
            const Ref<SpriteRenderer>& step = steps[i];
            // A step that is already visible keeps its place; one taken back from the hidden part
            // of the pool is placed anew, as the curve may have changed since.
            if (!step->sceneObject->ActiveSelf()) {
                step->sceneObject->SetActive(true);
                PositionStep(*step, i, total, spacing);
            }
            continue;
        }
        const Ref<SceneObject> object = SceneObject::Create("Step " + std::to_string(i), sceneObject);
        object->transform->SetLocalScale(stepScale);
        const Ref<SpriteRenderer> step = object->AddComponent<SpriteRenderer>();
        step->sprite = stepSprite;
        step->sortingLayer = SortingLayer::Background;
        step->sortingOrder = 0;
        step->color = stepColor;
        steps.push_back(step);
        PositionStep(*step, i, total, spacing);
    }
    // Surplus steps are hidden and not destroyed, so progress can go back and forth without
    // creating objects again.
    for (size_t i = shown; i < steps.size(); ++i)
        steps[i]->sceneObject->SetActive(false);
    // The count must be set before the shading below, because FirstStepAlpha, LastStepAlpha and
    // SetAlpha all read it. The shading is redone since the steps just shown carry an alpha of
    // their own.
    stepCount = shown;
    if (shown > 0) SetAlpha(FirstStepAlpha(), LastStepAlpha());
}

void StepPath::PositionStep(SpriteRenderer& step, int stepIndex, int count, float) {
    // The fraction is taken of the full count and not of the shown one, so a step doesn't slide
    // along the curve while progress grows.
    const float at = static_cast<float>(stepIndex) / static_cast<float>(count);
    step.transform->SetPosition(curve->PointAt(at));
    step.transform->SetRotation(Math::LookRotation(-GridForward(), curve->DirectionAt(at)));
}

void FootstepPath::Describe(Description<FootstepPath>& d) {
    d.Base<StepPath>();
    d.Field("relativeLegDistance", &FootstepPath::relativeLegDistance);
}

void FootstepPath::PositionStep(SpriteRenderer& step, int stepIndex, int count, float stepLength) {
    StepPath::PositionStep(step, stepIndex, count, stepLength);
    const float at = static_cast<float>(stepIndex) / static_cast<float>(count);
    const Vec3 direction = curve->DirectionAt(at);
    const bool even = stepIndex % 2 == 0;
    // Even steps face the opposite way with the same up direction, which shows the sprite
    // mirrored, like the other foot.
    if (even) step.transform->SetRotation(Math::LookRotation(GridForward(), direction));
    const float width = StepSprite()->LocalBounds().size.x;
    const Vec3 side = Math::Normalized(glm::cross(-GridForward(), direction));
    // The base class has put the step on the curve, and this moves it off to one side. With a
    // width of 0.4 and a relativeLegDistance of 0.85 the feet land 0.34 to either side.
    step.transform->SetPosition(step.transform->Position() +
                                side * width * relativeLegDistance * (even ? 1.0f : -1.0f));
}

void PathFactory::Describe(Description<PathFactory>& d) {
    d.Field("pathPrefab", &PathFactory::pathPrefab);
}

Ref<levelselector::MapPath> PathFactory::CreatePath(const std::vector<MapScreenGrid::Coordinate>& cells,
                                                    Ref<MapScreenGrid> grid) {
    const Ref<levelselector::MapPath> path = Clone(pathPrefab);
    path->sceneObject->SetActive(true);
    // The grid has to be in place before SetPathCoordinates, which asks it for the world position
    // of each cell.
    path->grid = std::move(grid);
    path->SetPathCoordinates(cells);
    return path;
}

void PathCreator::Describe(Description<PathCreator>& d) {
    d.Field("footstepPathFactory", &PathCreator::footstepPathFactory);
    d.Field("linePathFactory", &PathCreator::linePathFactory);
}

const std::vector<Ref<StepPath>>& PathCreator::Paths() {
    pathPool.clear();
    for (const Ref<StepPath>& path : containerObjects) {
        // Fading objects remain in containerObjects until the fade ends, so those marked for
        // destruction are recognised by the flag together with the target list.
        const bool dying = destroyAlphaTargetsAfterFading && alphaTargets &&
                           std::ranges::find(*alphaTargets, path) != alphaTargets->end();
        if (!dying) pathPool.push_back(path);
    }
    return pathPool;
}

// Paths missing from the new list are dropped without being destroyed, unlike with RemoveObjectAt,
// so whoever still holds them stays responsible for them. Paths already present keep their place,
// and new ones are added behind them.
void PathCreator::SetPaths(const std::vector<Ref<StepPath>>& paths) {
    for (int i = Count() - 1; i >= 0; --i)
        if (std::ranges::find(paths, containerObjects[i]) == paths.end())
            containerObjects.erase(containerObjects.begin() + i);
    for (const Ref<StepPath>& path : paths)
        if (std::ranges::find(containerObjects, path) == containerObjects.end()) AddObject(path);
}

void PathCreator::SetProgress(float value) {
    // This reaches the targets of the last ProgressTo, not the whole container; before the first
    // ProgressTo it merely stores the value.
    for (const Ref<StepPath>& path : progressTargets)
        if (path) path->SetProgress(value);
    progressValue = value;
}

int PathCreator::StepCount() const {
    int count = 0;
    for (const Ref<StepPath>& path : containerObjects)
        if (path) count += path->StepCount();
    return count;
}

Routine PathCreator::ProgressTo(float progress, std::vector<Ref<StepPath>> targetPaths, float duration) {
    progressTween.Stop();
    progressTargets = std::move(targetPaths);
    if (duration <= 0) {
        SetProgress(progress);
        co_return;
    }
    // The tween starts from the progress stored here and not from that of the target paths, so new
    // targets first jump to the stored value.
    progressTween = TweenValue(
        Ref<Object>(this), [this] { return progressValue; }, [this](float value) { SetProgress(value); }, progress,
        duration);
    while (progressTween.IsRunning())
        co_await NextFrame();
}

Ref<levelselector::MapPath> PathCreator::AddFootstepPath(const std::vector<MapScreenGrid::Coordinate>& cells,
                                                         Ref<MapScreenGrid> grid) {
    const Ref<levelselector::MapPath> path = footstepPathFactory->CreatePath(cells, std::move(grid));
    // The path becomes a child object but doesn't enter containerObjects, so fades, Paths and
    // StepCount pass over it.
    path->sceneObject->SetParent(sceneObject);
    return path;
}

void FootstepPathFader::Describe(Description<FootstepPathFader>& d) {
    d.Field("creator", &FootstepPathFader::creator);
    d.Field("path", &FootstepPathFader::path);
}

Ref<MapLevelCreator> FootstepPathFader::LevelCreator() {
    if (!creator) creator = FindComponent<MapLevelCreator>();
    return creator;
}

Ref<FootstepPath> FootstepPathFader::Path() {
    if (!path) path = GetComponent<FootstepPath>();
    return path;
}

void FootstepPathFader::OnLateUpdate() {
    // lastUpdatedFrame is static, so the first fader to run in a frame does the work for all of
    // them. The LevelCreator call also fills creator, which is used directly below.
    if (lastUpdatedFrame == static_cast<int>(Time::frameCount) || !LevelCreator()) return;
    lastUpdatedFrame = static_cast<int>(Time::frameCount);
    pathPool.clear();
    int sum = 0;
    const auto& batches = creator->levelBatches;
    // Batches and their paths are walked from the back, so pathPool starts with the latest
    // footprints.
    for (auto batch = batches.rbegin(); batch != batches.rend(); ++batch) {
        if (!*batch || !(*batch)->pathCreator) continue;
        const std::vector<Ref<StepPath>> paths = (*batch)->pathCreator->Paths();
        for (auto step = paths.rbegin(); step != paths.rend(); ++step) {
            if (!*step || !dynamic_cast<FootstepPath*>(step->Get())) continue;
            // The sum is tested before the path's own steps are added, so a path that begins
            // within the limit is taken whole. With paths of 12 steps the sums are 0, 12, 24 and
            // 36: three are kept and the fourth becomes invisible.
            if (sum < MAX_STEPS_TO_SHOW)
                pathPool.push_back(*step);
            else
                (*step)->SetAlpha(0);
            sum += (*step)->StepCount();
        }
    }
    // Each path starts at the alpha where the newer one ended, losing about 1/30 per step. Three
    // paths of 12 steps run from 1 to 0.6, 0.6 to 0.2 and 0.2 to 0.
    float x = 1;
    for (const Ref<StepPath>& step : pathPool) {
        step->SetLastStepAlpha(x);
        x = std::max(0.0f, x - step->StepCount() * 0.033333335f);
        step->SetFirstStepAlpha(x);
    }
}

void DecoratorShadow::Describe(Description<DecoratorShadow>& d) {
    d.Field("target", &DecoratorShadow::target);
    d.Field("offset", &DecoratorShadow::offset);
    d.Field("up", &DecoratorShadow::up);
}

void DecoratorShadow::OnStart() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    // The starting alpha is remembered because OnLateUpdate overwrites the renderer's colour and
    // must not build on its own result.
    origAlpha = spriteRenderer ? spriteRenderer->color.a : 1;
    applyOffset = true;
}

void DecoratorShadow::SetApplyOffset(bool value) {
    if (!value) transform->SetLocalPosition(Vec3(1));
    applyOffset = value;
}

void DecoratorShadow::OnLateUpdate() {
    if (!target) return;
    // Keeps the direction the shadow faces and fixes its roll by up, so a turning parent doesn't
    // spin it.
    transform->SetRotation(Math::LookRotation(transform->Forward(), up));
    const Vec3 p = target->Position();
    if (applyOffset) transform->SetLocalPosition(Vec3(offset.x, offset.z, 0));
    transform->SetPosition(Vec3(p.x, offset.y, p.z));
    if (!spriteRenderer) return;
    // Beyond FADE_DISTANCE the shadow gets no fainter. With origAlpha 1, a height of 3 gives (1 -
    // 0.3) * 0.66 = 0.462, and from 6 upward it stays at 0.4 * 0.66 = 0.264.
    const float height = std::min(std::abs(p.y - offset.y), FADE_DISTANCE);
    spriteRenderer->color = Color(0, 0, 0, (origAlpha - FADE_AMOUNT * height / FADE_DISTANCE) * SHADOW_ALPHA);
}

}
