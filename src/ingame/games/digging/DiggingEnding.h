#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace WendraGame::digging {

class DiggingGame;

/// The end of a digging level: the figure digs one cell deeper and finds a diamond, which rises to the middle of the
/// screen, grows and sparkles while the figure smiles and dances to the tune of the find.
class DiggingGameCinematic : public Component {
public:
    static void Describe(Description<DiggingGameCinematic>& d);

    Routine EndCinematic(Ref<DiggingGame> module);

    Ref<SceneObject> diamondTemplate;
    float diamondEndScale = 1;
    /// The rise and the growth; the other times of the ending follow from it.
    float diamondEndGrowthTime = 2;
    Ref<SceneObject> diamond;
};

/// The buried stone: a colour of its own each time, highlights that grow in and turn, and sparkles.
class Diamond : public Component {
public:
    static void Describe(Description<Diamond>& d);

    void ChooseDiamondColor();
    void GrowHighlights(float time);
    Routine StartSparkling();
    Color StoneColor() const { return stoneColor; }

    /// Its renderer's material takes the colour.
    Ref<SceneObject> diamond;
    /// The first has a sprite renderer that takes the colour.
    std::vector<Ref<Transform>> highlights;
    std::vector<Vec3> highlightScales;
    /// Degrees a second about each highlight's z axis.
    float highlightRotationSpeed = 1;
    bool brighten = false;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;

    Color stoneColor = Color::WHITE;
};

}
