/*
 * Varies a scene by choosing colours, materials and a child at random. RandomMeshColor takes a
 * pastel from the shared table, at random or through a counter, and paints it through SetColor32
 * and SetMeshColor. RandomMaterial can choose anew on each enabling, while RandomMeshColor and
 * EnableRandomChild choose once at start.
 */
#include "ui/visuals/effects/Randomizers.h"

#include "engine/base/Random.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Description.h"

namespace WendraGame {

namespace RandomItemColors {
namespace {

constexpr Color COLORS[] = {Color::BLUE, Color::CYAN, Color::MAGENTA, Color::FromHex(0xFFEB04)};
constexpr Color32 NICE_COLORS[] = {{255, 246, 99}, {255, 191, 108}, {99, 255, 178}, {140, 250, 243},
                                   {99, 194, 255}, {190, 144, 255}, {255, 153, 157}};

// Shared by the whole program and never reset, so the sequence carries on from one object or scene
// to the next.
size_t niceColorIndex = 0;

}

Color GetRandomColor() {
    return Random::Pick(COLORS);
}

Color GetNiceRandomColor() {
    return Random::Pick(NICE_COLORS);
}

Color GetNextNiceColor() {
    // The remainder wraps the count: with seven colours, the eighth call gives the first again.
    return NICE_COLORS[niceColorIndex++ % std::size(NICE_COLORS)];
}

}

WENDRA_COMPONENT(RandomMeshColor);

void RandomMeshColor::Describe(Description<RandomMeshColor>& d) {
    d.Field("sequentialColors", &RandomMeshColor::sequentialColors);
}

void RandomMeshColor::OnStart() {
    using namespace RandomItemColors;
    SetColor32(Color32::From(sequentialColors ? GetNextNiceColor() : GetNiceRandomColor()));
}

void RandomMeshColor::SetColor32(Color32 value) {
    // Repaints only on a real change. The stored colour starts with all parts 0, so setting that
    // first leaves the mesh untouched.
    if (std::exchange(meshColor, value) != value) SetMeshColor();
}

void RandomMeshColor::SetMeshColor() {
    const std::shared_ptr<Mesh> mesh = GetComponent<MeshRenderer>()->OwnMesh();
    if (!mesh) return;
    // `assign` also sets the length, so there is one colour per vertex even if the mesh had none
    // before.
    mesh->colors.assign(mesh->vertices.size(), meshColor);
    mesh->Changed();
}

WENDRA_COMPONENT(RandomMaterial);

void RandomMaterial::Describe(Description<RandomMaterial>& d) {
    d.Field("targetRenderer", &RandomMaterial::targetRenderer);
    d.Field("randomMaterials", &RandomMaterial::randomMaterials);
    d.Field("randomizeOnEnable", &RandomMaterial::randomizeOnEnable);
    d.Operation("SelectRandomMaterial", &RandomMaterial::SelectRandomMaterial);
}

void RandomMaterial::OnEnable() {
    if (randomizeOnEnable) SelectRandomMaterial();
}

void RandomMaterial::SelectRandomMaterial() {
    if (targetRenderer) targetRenderer->SetSharedMaterial(Random::Pick(randomMaterials));
}

WENDRA_COMPONENT(EnableRandomChild);

void EnableRandomChild::OnStart() {
    if (sceneObject->ChildCount() == 0) return;
    const Ref<SceneObject> child = Random::Pick(sceneObject->Children());
    // Shifts the child from where it was placed, by 0 to 15 along x and up to 10 either way along
    // z. Its siblings keep their state, so they must already be inactive if just one is to show.
    child->transform->Translate({Random::Range(0.0f, 15.0f), 0, Random::Range(-10.0f, 10.0f)});
    child->SetActive(true);
}

WENDRA_COMPONENT(CharacterRandomizer);

}
