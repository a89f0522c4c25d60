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
/// A figure small on the screen may have its meshes a pixel from their smooth surfaces: on a figure that small the
/// edge filter blends that pixel into its neighbours, and no eye can tell it from the smooth one.
class DetailLevels {
public:
    /// In pixels on the screen.
    static constexpr float TOLERANCE = 0.5f;
    static constexpr float SMALL_FIGURE_TOLERANCE = 1;
    /// A figure lower than this on the screen is small; a near one, as in the wardrobe or on a level's summary, is
    /// higher, and keeps its fine forms.
    static constexpr float SMALL_FIGURE_PIXELS = 240;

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
    /// Whether a figure that many pixels high is small, `wasSmall` being what it was last judged: a near figure is
    /// judged small only once it has shrunk a margin below the edge, and stays so until it has grown back to it.
    static bool IsSmallFigure(float figurePixels, bool wasSmall);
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
