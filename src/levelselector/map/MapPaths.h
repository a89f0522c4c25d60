#pragma once

#include "engine/base/Color.h"
#include "levelselector/map/MapObjectContainer.h"
#include "levelselector/map/MapScreenGrid.h"

namespace WendraGame {

class BezierCurve;
class MapLevelCreator;
class SpriteRenderer;
struct Sprite;

namespace levelselector {

/// A way through grid cells, and the smooth curve through their centres. The adventure map has paths of its own.
class MapPath : public Component {
public:
    static void Describe(Description<MapPath>& d);

    const std::vector<MapScreenGrid::Coordinate>& PathCoordinates() const { return pathCoordinates; }
    virtual void SetPathCoordinates(const std::vector<MapScreenGrid::Coordinate>& cells);
    std::vector<Vec3> PathWorldPoints() const;
    Ref<BezierCurve> Curve() const { return curve; }
    virtual float Progress() const { return progress; }
    virtual void SetProgress(float value) { progress = value; }

    Ref<MapScreenGrid> grid;

protected:
    void OnCreate() override;

    std::vector<MapScreenGrid::Coordinate> pathCoordinates;
    Ref<BezierCurve> curve;
    float progress = 0;
};

}

/// A path drawn as evenly spaced steps, shown up to a fraction of its length and shaded from first to last.
class StepPath : public levelselector::MapPath {
public:
    static constexpr float INVALID_ALPHA_VALUE = -1;

    static void Describe(Description<StepPath>& d);

    void SetPathCoordinates(const std::vector<MapScreenGrid::Coordinate>& cells) override;
    float Progress() const override { return t; }
    void SetProgress(float value) override;
    std::shared_ptr<Sprite> StepSprite() const { return stepSprite; }
    void SetStepSprite(std::shared_ptr<Sprite> sprite);
    int StepCount() const;
    float FirstStepAlpha() const;
    float LastStepAlpha() const;
    void SetFirstStepAlpha(float value);
    void SetLastStepAlpha(float value);
    float Alpha() const { return LastStepAlpha(); }
    /// Moves the whole shading so that the last step gets the value.
    void SetAlpha(float value);
    void SetAlpha(float firstStepAlpha, float lastStepAlpha);
    const std::vector<Ref<SpriteRenderer>>& Steps() const { return steps; }

    float relativeStepSpace = 0.5f;
    Color stepColor = Color::WHITE;
    Vec3 stepScale{1};

protected:
    virtual void PositionStep(SpriteRenderer& step, int stepIndex, int stepCount, float stepLength);
    Vec3 GridForward() const;

private:
    void UpdatePath();

    std::shared_ptr<Sprite> stepSprite;
    float t = 1;
    std::vector<Ref<SpriteRenderer>> steps;
    int stepCount = 0;
};

/// Steps that fall left and right of the way, as feet do.
class FootstepPath : public StepPath {
public:
    static void Describe(Description<FootstepPath>& d);

    float relativeLegDistance = 0.85f;

protected:
    void PositionStep(SpriteRenderer& step, int stepIndex, int stepCount, float stepLength) override;
};

class PathFactory : public Component {
public:
    static void Describe(Description<PathFactory>& d);

    Ref<levelselector::MapPath> CreatePath(const std::vector<MapScreenGrid::Coordinate>& cells,
                                           Ref<MapScreenGrid> grid);

    Ref<levelselector::MapPath> pathPrefab;
};

/// The paths of one batch of the map, with one progress for all of them.
class PathCreator : public MapObjectContainer<StepPath> {
public:
    static void Describe(Description<PathCreator>& d);

    /// Leaves out those that the running fade will destroy. The list is refilled on every call.
    const std::vector<Ref<StepPath>>& Paths();
    void SetPaths(const std::vector<Ref<StepPath>>& paths);
    float Progress() const { return progressValue; }
    void SetProgress(float value);
    int StepCount() const;
    Routine ProgressTo(float progress, std::vector<Ref<StepPath>> targetPaths, float duration);
    /// The caller owns the new path; it is not one of the container's.
    Ref<levelselector::MapPath> AddFootstepPath(const std::vector<MapScreenGrid::Coordinate>& cells,
                                                Ref<MapScreenGrid> grid);

    Ref<PathFactory> footstepPathFactory;
    Ref<PathFactory> linePathFactory;

protected:
    float GetObjectAlpha(StepPath& path) override { return path.LastStepAlpha(); }
    void SetObjectAlpha(StepPath& path, float alpha) override { path.SetAlpha(alpha); }

private:
    Tween progressTween;
    std::vector<Ref<StepPath>> progressTargets;
    float progressValue = 0;
    std::vector<Ref<StepPath>> pathPool;
};

/// Keeps about the last thirty footprints of the map in view, the newest opaque.
class FootstepPathFader : public Component {
public:
    static constexpr int MAX_STEPS_TO_SHOW = 30;

    static void Describe(Description<FootstepPathFader>& d);

    Ref<MapLevelCreator> LevelCreator();
    Ref<FootstepPath> Path();

    Ref<MapLevelCreator> creator;
    Ref<FootstepPath> path;

private:
    void OnLateUpdate() override;

    std::vector<Ref<StepPath>> pathPool;
    static inline int lastUpdatedFrame = -1;
};

/// The flat shadow under a decoration, fainter the higher the decoration is above the ground.
class DecoratorShadow : public Component {
public:
    static constexpr float SHADOW_ALPHA = 0.66f;
    static constexpr float FADE_DISTANCE = 6.0f;
    static constexpr float FADE_AMOUNT = 0.6f;

    static void Describe(Description<DecoratorShadow>& d);

    bool ApplyOffset() const { return applyOffset; }
    void SetApplyOffset(bool value);

    Ref<Transform> target;
    Vec3 offset{0};
    Vec3 up{0, 0, 1};

private:
    void OnStart() override;
    void OnLateUpdate() override;

    Ref<SpriteRenderer> spriteRenderer;
    float origAlpha = 1;
    bool applyOffset = false;
};

}
