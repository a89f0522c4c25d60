#pragma once

#include "engine/render/mesh/Shape.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace WendraGame {

/// The coarser forms of a mesh made of shapes, for where it is small on the screen. Each is built from the same
/// shapes with fewer segments: for each shape as few as keep its surface within `TOLERANCE` pixels of the smooth
/// surface that its normals describe, so that no eye can tell the forms apart. A part of a few pixels, such as a far
/// figure's pupil, is then a handful of triangles. Blend shapes and skin ranges are built with each form.
///
/// What a form costs is measured when first needed, and forms are kept with the mesh. Scales are taken in steps of a
/// power of two, so a moving camera meets only a few forms; a mesh whose size hovers about the edge of a step keeps
/// the finer form until it has shrunk a margin past the edge, so that it does not flip between two forms.
///
/// A figure small on the screen may have its meshes a pixel or two from their smooth surfaces: the most that a form
/// lies from the smooth surface is in the middle of its faces, whose light follows the smooth normals, and the figure's
/// outline lies about half as far from its smooth one, which the edge filter blends into the neighbouring pixels.
class DetailLevels {
public:
    /// In pixels on the screen.
    static constexpr float TOLERANCE = 0.5f;
    /// A figure lower than `pixels` on the screen may lie `tolerance` pixels from its smooth surfaces. A near one, as
    /// in the wardrobe or on a level's summary, is higher, and keeps within TOLERANCE.
    struct FigureStep {
        float pixels;
        float tolerance;
    };
    static constexpr FigureStep SMALL_FIGURES[] = {{240, 1}, {160, 2}};

    explicit DetailLevels(std::vector<MeshPart> parts);

    /// These forms with the vertices of each moved as `move` moves them: the forms of a mesh whose vertices alone were
    /// moved so, as hair is pressed down under a hat. `move` is called whenever a form is first built.
    std::shared_ptr<DetailLevels> Moved(std::function<Vec3(Vec3)> move) const;

    /// The form to draw where a unit of the mesh is that many pixels long at its nearest; null when that is the mesh
    /// itself, as it is wherever the mesh is large.
    const Mesh* At(float pixelsPerUnit);

    /// The step of scales to draw the mesh at where a unit of it is that many pixels long, for its surface to keep
    /// within `tolerance` pixels; `shown` being the step it was last drawn at, if any: kept while it is still fine
    /// enough and the mesh has not shrunk a margin below it.
    static int StepFor(float pixelsPerUnit, std::optional<int> shown, float tolerance = TOLERANCE);
    /// The tolerance for the meshes of a figure that many pixels high, `shown` being the one they were last drawn
    /// with (0 for none): a figure takes a larger one only once it has shrunk a margin below the edge of its step, and
    /// keeps it until it has grown back to the edge.
    static float FigureTolerance(float figurePixels, float shown);
    /// The form for a step of scales: null when that is the mesh itself.
    const Mesh* AtStep(int step);

    /// How far a mesh's surface may lie from the smooth surface through its corners that its normals describe, in
    /// its units: the most by which the middle of an edge falls short of the curve between its ends.
    static float Deviation(const Mesh& mesh);

private:
    /// The coarser choices of segments for one part, from the most to the fewest, with how far the surface of each
    /// then lies from the smooth one, once measured.
    struct PartSteps {
        bool listed = false;
        std::vector<int> segments;
        std::vector<std::optional<float>> deviations;
    };

    /// The most segments that a part may lose at that scale.
    int SegmentsAt(size_t part, float scale);
    void ListSteps(size_t part);
    float DeviationOf(size_t part, size_t step);
    const Mesh* Built(const std::vector<int>& segments);

    std::vector<MeshPart> parts;
    /// Null for the forms as the parts give them.
    std::function<Vec3(Vec3)> move;
    std::vector<PartSteps> steps;
    /// By the power of two at or above the scale.
    std::map<int, const Mesh*> byScale;
    std::map<std::vector<int>, std::unique_ptr<Mesh>> bySegments;
};

}
