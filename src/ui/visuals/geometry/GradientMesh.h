#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Material;
class Mesh;

/// A flat rectangle coloured by a gradient, such as a sky. It is built anew whenever it is enabled.
class GradientMesh : public Component {
public:
    static void Describe(Description<GradientMesh>& d);

    /// Fills `mesh`, or a new one, with a row of two vertices for each key and for each edge that has no key.
    std::shared_ptr<Mesh> GenerateMesh(float halfWidth, float halfHeight, std::shared_ptr<Mesh> mesh = {}) const;
    void SetupGradient();

    /// Time 0 is the top edge.
    Gradient gradient;
    float meshWidth = 1;
    float meshHeight = 1;
    std::string meshName = "GradientPlane";
    /// Without one, the colours are drawn unlit.
    std::shared_ptr<Material> customMaterial;
    bool generateUVs = false;

private:
    void OnEnable() override { SetupGradient(); }
};

}
