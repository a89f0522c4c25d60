#pragma once

#include "engine/render/Renderer.h"

namespace WendraGame {

/// A band along a chain of points that always faces the camera, with soft edges. Its width is in world units. The
/// material's texture, if any, runs along it.
class RibbonRenderer : public Renderer {
public:
    static void Describe(Description<RibbonRenderer>& d);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;

    float startWidth = 0.05f;
    float endWidth = 0.05f;
    Color startColor;
    Color endColor;
    bool roundEnds = true;
    /// The length in world units after which the texture repeats; 0 stretches it over the whole band.
    float tileLength = 0;

protected:
    void Draw(Painter& painter) override;

    virtual std::vector<Vec3> WorldPoints() const = 0;
};

/// A line through given points.
class LineRenderer final : public RibbonRenderer {
public:
    static void Describe(Description<LineRenderer>& d);

    std::vector<Vec3> positions;
    /// Otherwise `positions` are in the object's space.
    bool useWorldSpace = true;
    bool loop = false;

protected:
    std::vector<Vec3> WorldPoints() const override;
};

/// A line that follows its object, starting at the object.
class TrailRenderer final : public RibbonRenderer {
public:
    static void Describe(Description<TrailRenderer>& d);

    TrailRenderer();

    /// Forgets the way so far, as after a jump to another place.
    void Clear() { marks.clear(); }

    /// Game seconds for which a place stays in the trail.
    float time = 0.5f;
    float minVertexDistance = 0.02f;
    bool emitting = true;

protected:
    void OnLateUpdate() override;
    void OnDisable() override;
    std::vector<Vec3> WorldPoints() const override;

private:
    struct Mark {
        Vec3 position;
        double time;
    };

    /// Oldest first.
    std::vector<Mark> marks;
};

}
