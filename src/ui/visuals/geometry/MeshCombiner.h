#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class MeshRenderer;

/// When created, merges the meshes of its active descendants into its own object's, so that they draw as one with
/// that object's material. With nothing to merge it removes itself.
class MeshCombiner : public Component {
public:
    static void Describe(Description<MeshCombiner>& d);

private:
    void OnCreate() override;
    void OnDestroy() override;

    /// Set once the meshes are merged into it.
    Ref<MeshRenderer> combined;
};

}
