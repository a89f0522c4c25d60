/*
 * Plays the end of the digging game, in which the figure digs down to a diamond that then grows
 * into the middle of the view, and gives that stone its colour, glow and sparkle. `EndCinematic`
 * is one routine that runs the scene in order, mixing steps it waits for with tweens that run on
 * beside it. The stone prepares itself when created, with its highlights shrunk to nothing, and
 * the routine makes them grow once it is dug free.
 */
#include "ingame/games/digging/DiggingEnding.h"

#include "avatar/face/EyeFollower.h"
#include "core/util/ColorExtensions.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"
#include "ingame/games/digging/BlockDigger.h"
#include "ingame/games/digging/Blocks.h"
#include "ingame/games/digging/DiggingAvatar.h"
#include "ingame/games/digging/DiggingGame.h"

namespace WendraGame::digging {
namespace {

constexpr float SPARKLE_DELAY = 1;
constexpr float LAST_TURN = 150, LAST_TURN_SECONDS = 4, LAST_WAIT = 1;
constexpr Vec3 MODEL_TURN{-100, 0, 0};

}

WENDRA_COMPONENT(DiggingGameCinematic);
WENDRA_COMPONENT(Diamond);

void DiggingGameCinematic::Describe(Description<DiggingGameCinematic>& d) {
    d.Field("diamondTemplate", &DiggingGameCinematic::diamondTemplate);
    d.Field("diamondEndScale", &DiggingGameCinematic::diamondEndScale);
    d.Field("diamondEndGrowthTime", &DiggingGameCinematic::diamondEndGrowthTime);
}

Routine DiggingGameCinematic::EndCinematic(Ref<DiggingGame> module) {
    const Ref<BlockDigger> digger = module->digger;
    const Ref<Blocks> blocks = module->blocks;
    // The last step must be over before `Center` is read, or the diamond could be placed beneath a
    // cell that the avatar is just leaving.
    while (digger->isDigging || digger->isWalking)
        co_await NextFrame();

    const Coordinate at = blocks->Center();
    const Ref<Transform> endCell = blocks->grid->AddOrGetBlockGroup(at.row + 1, at.column);
    // Whatever can be dug in the cell below is used as it is, a rock included; plain earth is
    // added only where there is nothing to dig.
    Ref<DiggableBlock> endBlock = Blocks::GetBlock<DiggableBlock>(endCell);
    if (!endBlock) endBlock = blocks->CreateForegroundBlock(endCell);
    // The diamond sits on the border of two cells: from row 4, the dug cell is row 5 and this one
    // is row 6. The block here is for the scene only and goes back to its pool after the dig.
    const Ref<Transform> extraCell = blocks->grid->AddOrGetBlockGroup(at.row + 2, at.column);
    const Ref<ForegroundBlock> extraBlock = blocks->CreateForegroundBlock(extraCell);

    const float cellHeight = blocks->grid->BlockSize().y;
    diamond = Clone(diamondTemplate, blocks->sceneObject);
    // The template's scale is meant for a cell one unit high.
    diamond->transform->SetLocalScale(diamond->transform->LocalScale() * cellHeight);
    diamond->transform->SetPosition(endBlock->transform->Position() + Vec3(0, 0, 0.25f) +
                                    Vec3(0, -0.5f * cellHeight, 0));
    diamond->SetActive(true);

    co_await digger->MoveThrough(endCell, DigStep::Down, true);

    blocks->ReturnBlock(extraBlock->sceneObject);
    const Ref<DiggingGameAvatar> avatar = module->avatarScript;
    if (avatar) {
        if (avatar->avatarEyes) avatar->avatarEyes->lookAt = diamond->transform;
        avatar->Smile();
    }
    const Ref<Diamond> stone = diamond->GetComponent<Diamond>();
    if (stone) stone->GrowHighlights(diamondEndGrowthTime * 0.5f);

    const Ref<Camera> camera = Camera::Main();
    const Vec3 middle = camera ? camera->transform->Position() : Vec3(0);
    // Only x and y move to the camera's position; the stone keeps its depth. Without a camera it
    // goes to the origin.
    TweenPosition(diamond->transform, {middle.x, middle.y, diamond->transform->Position().z}, diamondEndGrowthTime)
        .Ease(Ease::QuadInOut);
    TweenScale(diamond->transform, Vec3(diamondEndScale), diamondEndGrowthTime).Ease(Ease::QuadInOut);
    // The parts are centred on the stone while each keeps its own local depth, so their order in z
    // doesn't change.
    for (const Ref<SceneObject>& child : diamond->Children()) {
        const float z = child->transform->LocalPosition().z;
        if (child->name == "Model") {
            TweenLocalRotation(child->transform, MODEL_TURN, diamondEndGrowthTime).Ease(Ease::QuadIn);
            TweenLocalPosition(child->transform, {0, 0.05f, z}, diamondEndGrowthTime).Ease(Ease::QuadInOut);
        } else {
            TweenLocalPosition(child->transform, {0, 0, z}, diamondEndGrowthTime).Ease(Ease::QuadInOut);
        }
    }

    // This wait and the later one add up to the growth time. With 4 s, the highlights are full at
    // 2 s, the victory and its music start at 1 s, and the last turn begins at 4 s, when the other
    // tweens are due to end.
    co_await Seconds(diamondEndGrowthTime * 0.25f);
    module->PlayVictorySequence(true, avatar ? avatar->avatarAnimator : Ref<Animator>(), "Dance", true);
    if (module->sounds) module->sounds->PlayDiamondFoundMusic();

    co_await Seconds(diamondEndGrowthTime * 0.75f);
    // Relative, so the 150 degrees are added to the rotation the child has by then. The turn takes
    // 4 s but the routine waits for 1, so it ends while the stone is still turning.
    if (diamond->ChildCount() > 0)
        TweenLocalRotation(diamond->Child(0)->transform, {0, 0, LAST_TURN}, LAST_TURN_SECONDS).Relative();
    co_await Seconds(LAST_WAIT);
}

void Diamond::Describe(Description<Diamond>& d) {
    d.Field("diamond", &Diamond::diamond);
    d.Field("highlights", &Diamond::highlights);
    d.Field("highlightRotationSpeed", &Diamond::highlightRotationSpeed);
    d.Field("brighten", &Diamond::brighten);
}

void Diamond::OnCreate() {
    ChooseDiamondColor();
    highlightScales.clear();
    for (const Ref<Transform>& highlight : highlights) {
        highlightScales.push_back(highlight ? highlight->LocalScale() : Vec3(1));
        if (highlight) highlight->SetLocalScale(Vec3(0));
    }
}

// A random hue at full saturation, slightly lighter with `brighten`. Only the first highlight
// takes the colour; the others keep theirs.
void Diamond::ChooseDiamondColor() {
    stoneColor = ColorExtensions::HSLToColor(Random::Value(), 1, brighten ? 0.55f : 0.5f);
    if (diamond)
        if (const Ref<MeshRenderer> mesh = diamond->GetComponent<MeshRenderer>())
            mesh->OwnMaterial()->color = stoneColor;
    if (!highlights.empty() && highlights[0])
        if (const Ref<SpriteRenderer> sprite = highlights[0]->GetComponent<SpriteRenderer>())
            sprite->color = stoneColor;
}

void Diamond::OnStart() {
    StartRoutine(StartSparkling());
}

// Runs from `OnStart`, after `OnCreate` has chosen `stoneColor`, so the sparkles match the stone.
// They are coloured before they play.
Routine Diamond::StartSparkling() {
    co_await Seconds(SPARKLE_DELAY);
    const Ref<ParticleSystem> sparkles = GetComponentInChildren<ParticleSystem>(Inactive::Include);
    if (!sparkles) co_return;
    sparkles->startColor = stoneColor;
    sparkles->Play();
}

void Diamond::OnUpdate() {
    for (const Ref<Transform>& highlight : highlights)
        if (highlight) highlight->Rotate({0, 0, highlightRotationSpeed * Time::deltaTime});
}

// Bounded by both lists, so a highlight added after `OnCreate`, which has no stored scale, is
// passed over.
void Diamond::GrowHighlights(float time) {
    for (std::size_t i = 0; i < highlights.size() && i < highlightScales.size(); ++i)
        if (highlights[i]) TweenScale(highlights[i], highlightScales[i], time);
}

}
