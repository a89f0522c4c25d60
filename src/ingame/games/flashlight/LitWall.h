#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <memory>
#include <optional>

namespace WendraGame {

class Material;
class MeshRenderer;
class MoveLightTarget;
class ZoomFill;

/// The cave wall, drawn only where it can be seen. While the dark covers the cave, the wall shows only through the
/// spot of light, and the black around the spot is opaque: the wall is then drawn over the spot's square alone, and a
/// second quad of it over the box of the figure in front of it, whose smoothed outline takes in the wall beside it
/// before the dark comes over; both with the stones where they lie on the whole wall, rather than over the whole
/// screen to be painted black again. The wall and the dark then cover the whole view, which is not cleared before
/// they are drawn. Once the dark goes, the whole wall is drawn again, and covers the view by itself. The wall is a quad
/// at the scene's root whose texture runs along it.
class LitWall : public Component {
public:
    static void Describe(Description<LitWall>& d);

    /// The dark with its spot of light.
    Ref<ZoomFill> dark;
    /// What stands in front of the wall and the dark, with its outline smoothed: the child's figure.
    Ref<SceneObject> figure;
    /// What carries the light along the line. Its end takes the dark away late in a frame, after this has cropped the
    /// wall, so the wall is made whole again then rather than a frame later.
    Ref<MoveLightTarget> light;

    /// Whether the wall is drawn over the spot's square and the figure's box alone now.
    bool Cropped() const { return cropped; }

protected:
    void OnStart() override;
    /// Once the light and the dark have moved.
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    /// Crops the wall to what can be seen of it now, or shows it whole.
    void Fit();
    bool DarkIsShown() const;
    /// Has one quad show the part of the wall from `low` to `high`, in world units, with its texture where it lies on
    /// the whole; none of it where that part is empty.
    void Show(MeshRenderer& quad, Vec2 low, Vec2 high) const;
    void ShowWhole();
    /// The main camera's view as it stands now, in world units and a little beyond its edges, where the camera looks
    /// straight at the wall, which is opaque and stands at the scene's root; none otherwise.
    std::optional<Rect> ViewFacingWall() const;
    /// Whether the whole wall holds the area from `low` to `high`, in world units.
    bool WholeWallHolds(Vec2 low, Vec2 high) const;
    /// Whether the wall under the spot and the dark around it, both opaque, cover every pixel of the main camera's
    /// view as it stands now.
    bool CoversView(const Bounds& spot) const;
    /// Whether the whole wall alone covers every pixel of the main camera's view as it stands now.
    bool WholeCoversView() const;
    /// Has the main camera's drawing not start by clearing its view while it shows the view of now, or again start so.
    void SetCoveredView(bool covered);

    Ref<MeshRenderer> wall;
    /// The wall's stones around the figure, made at the start from the wall's own mesh and material.
    Ref<MeshRenderer> besideFigure;
    /// The whole wall as the scene gives it.
    Vec3 wholePosition{0};
    Vec3 wholeScale{1};
    Vec2 wholeTextureScale{1};
    Vec2 wholeTextureOffset{0};
    bool started = false;
    bool cropped = false;
    /// Whether this told the main camera that its view is covered.
    bool coveringView = false;
};

}
