#pragma once

#include "adventuremap/MapObjects.h"

namespace WendraGame {

/// Adds a disc of walkable ground around its map object, for instance where a lock stood once it has opened. The
/// disc is hidden and shows only while the walkable area is baked; whether it is on is saved with the object.
class NavMeshSpace : public SaveableScript {
public:
    static constexpr std::string_view DISC_TEMPLATE = "NavMeshDisc";
    static constexpr uint8_t RECORD_VERSION = 0;

    static void Describe(Description<NavMeshSpace>& d);

    void SetMakeNavMeshSpace(bool value, bool bake);
    void EnableSpace();
    void ToggleNavMeshDisc(bool visible);
    bool MakesNavMeshSpace() const { return makeNavMeshSpace; }

    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;

    bool makeNavMeshSpace = true;
    float navMeshDiscScale = 1;
    Ref<SceneObject> navMeshDisc;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    bool placed = false;
};

}
