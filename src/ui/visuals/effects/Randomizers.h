// Colours, materials and props that differ from one visit of a scene to the next.
#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Material;
class Renderer;

namespace RandomItemColors {

/// Blue, cyan, magenta or yellow.
Color GetRandomColor();
/// One of seven pastels.
Color GetNiceRandomColor();
/// The pastels in turn; all callers share the turn.
Color GetNextNiceColor();

}

/// At start, gives every vertex of its object's mesh one pastel colour.
class RandomMeshColor : public Component {
public:
    static void Describe(Description<RandomMeshColor>& d);

    Color32 color32() const { return meshColor; }
    void SetColor32(Color32 value);
    void SetMeshColor();

    bool sequentialColors = false;

private:
    void OnStart() override;

    Color32 meshColor{0, 0, 0, 0};
};

class RandomMaterial : public Component {
public:
    static void Describe(Description<RandomMaterial>& d);

    void SelectRandomMaterial();

    Ref<Renderer> targetRenderer;
    std::vector<std::shared_ptr<Material>> randomMaterials;
    bool randomizeOnEnable = true;

private:
    void OnEnable() override;
};

/// At start, activates one of its children and moves it to a random place nearby.
class EnableRandomChild : public Component {
private:
    void OnStart() override;
};

/// Marks a character whose look may vary.
class CharacterRandomizer : public Component {};

}
