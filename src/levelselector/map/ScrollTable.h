#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

#include <memory>

namespace WendraGame {

class Mesh;
class MeshRenderer;
class Scroll;

/// The table that the paper map lies on, less what the paper hides: a software rasteriser would go over every pixel
/// of the table under the paper only to find it hidden there. The table's flat mesh is cut around the paper, its
/// picture lying on it as on the whole table, and a band `inset` wide stays under the paper's rim, where the paper,
/// which lies a little above the table, lets the table be seen from the side.
class ScrollTable : public Component {
public:
    static void Describe(Description<ScrollTable>& d);

    Ref<Scroll> scroll;
    float inset = 0.2f;

private:
    void OnCreate() override;
    /// The table is whole again.
    void OnDisable() override;
    /// After the scroll has rolled in the frame, before the frame is drawn.
    void OnLateUpdate() override;
    /// The paper's box in the table's space, without the band; empty where it leaves no hole.
    Rect Hole() const;
    void Cut(const Rect& hole);

    Ref<MeshRenderer> meshRenderer;
    /// The table's own mesh, and the one cut from it.
    std::shared_ptr<Mesh> whole, cut;
    Rect cutAround;
};

}
