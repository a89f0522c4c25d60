/*
 * Gives the blocks of a cell their look and their state. Digging progress drives a diggable block
 * from fully shown, through a masked stage, to hidden; ResetBlock takes a block back to its
 * untouched state so that it can be used again. Colours come from Ground, so that has to be set
 * before a reset can paint properly. A foreground block also copies the sprite of the earth in its
 * own cell, which ties it to a BackgroundBlock under the same parent.
 */
#include "engine/base/Exceptions.h"
#include "engine/base/Random.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/digging/Blocks.h"

#include <cmath>

namespace WendraGame::digging {
namespace {

/// Below this a change of progress is not worth redrawing.
constexpr float PROGRESS_STEP = 0.000001f;

}

WENDRA_COMPONENT(SpriteBlock);
WENDRA_COMPONENT(BackgroundBlock);
WENDRA_COMPONENT(DiggableBlock);
WENDRA_COMPONENT(ForegroundBlock);
WENDRA_COMPONENT(ItemBlock);
WENDRA_COMPONENT(RockBlock);

void Block::Describe(Description<Block>&) {}

// A block does not store its cell: its parent is the cell's group, and the grid is searched for
// that group. It throws when Ground, the grid or the parent is absent, or when the parent is not a
// registered group.
Coordinate Block::GetCoordinate() const {
    const Ref<SceneObject> parent = sceneObject->Parent();
    const std::optional<Coordinate> at =
        Ground && Ground->grid && parent ? Ground->grid->TryGetCoordinate(parent->transform) : std::nullopt;
    if (!at)
        throw InvalidOperationException(fmt::format("Unable to read coordinate for clicked block group {0}",
                                                    parent ? parent->name : std::string("(none)")));
    return *at;
}

void SpriteBlock::Describe(Description<SpriteBlock>& d) {
    d.Base<Block>();
}

Ref<SpriteRenderer> SpriteBlock::CurrentRenderer() const {
    // The renderer is looked up on first use and then kept, so this also works before OnStart.
    // While none is found, each call looks again.
    if (!renderer) renderer = GetComponent<SpriteRenderer>();
    return renderer;
}

Bounds SpriteBlock::GetBounds() const {
    const Ref<SpriteRenderer> shown = CurrentRenderer();
    return shown && shown->sprite ? shown->LocalBounds() : Bounds();
}

void BackgroundBlock::Describe(Description<BackgroundBlock>& d) {
    d.Base<SpriteBlock>();
}

void BackgroundBlock::OnStart() {
    // The colour comes before the early return, so a ground without sprites still gets its blocks
    // painted.
    UpdateColor();
    const Ref<SpriteRenderer> shown = CurrentRenderer();
    if (!shown || !Ground || Ground->BlockSprites().empty()) return;
    shown->sprite = Ground->BlockSprites()[std::size_t(Random::Index(Ground->BlockSprites().size()))];
    // The two independent flips show each sprite in four ways, which makes repetition less
    // obvious.
    shown->flipX = Random::Value() < 0.5f;
    shown->flipY = Random::Value() < 0.5f;
}

void BackgroundBlock::SetIsDigged(bool value) {
    isDigged = value;
    UpdateColor();
}

// Only the dug state is undone; the randomly chosen sprite and its flips remain.
void BackgroundBlock::ResetBlock() {
    isDigged = false;
    UpdateColor();
}

void BackgroundBlock::UpdateColor() {
    if (const Ref<SpriteRenderer> shown = CurrentRenderer(); shown && Ground)
        shown->color = isDigged ? Ground->DiggedBlockColor : Ground->BlockColor;
}

void DiggableBlock::Describe(Description<DiggableBlock>& d) {
    d.Base<SpriteBlock>();
    d.Field("mask", &DiggableBlock::mask);
}

// At 0.4 the block is visible and its mask enabled with threshold 0.4; at 1 both renderer and mask
// are off. UseMask reads the stored progress, so the new value has to be assigned before that
// call.
void DiggableBlock::SetDiggingProgress(float value) {
    value = std::clamp(value, 0.0f, 1.0f);
    if (std::abs(value - progress) <= PROGRESS_STEP) return;
    progress = value;
    const bool gone = progress >= 1;
    if (const Ref<SpriteRenderer> shown = CurrentRenderer()) shown->SetEnabled(!gone);
    UseMask();
    if (!mask) return;
    // The mask's sprite is clear on the side the digger comes from and opaque on the far one, so a threshold that
    // follows the progress wipes the earth away from the digger on.
    mask->threshold = progress;
}

void DiggableBlock::SetDirection(DigStep value) {
    if (value == direction) return;
    direction = value;
    ApplyDirection();
}

void DiggableBlock::ApplyDirection() {
    if (!mask) return;
    // Unrotated, the mask suits a dig to the left, where the digger comes from the right. A turn
    // by 90 degrees brings the clear side to the top for a dig downward, and 180 degrees brings it
    // to the left for a dig to the right.
    const float degrees = direction == DigStep::Left ? 0.0f : direction == DigStep::Down ? 90.0f : 180.0f;
    mask->transform->SetLocalEulerAngles({0, 0, degrees});
}

void DiggableBlock::UseMask() {
    // Untouched, the block needs no mask: each mask in use costs the stencil a pass.
    const bool wiping = progress > 0 && progress < 1;
    if (mask) mask->SetEnabled(wiping);
    if (const Ref<SpriteRenderer> shown = CurrentRenderer(); shown && mask)
        shown->maskInteraction = wiping ? MaskInteraction::Inside : MaskInteraction::None;
}

void DiggableBlock::ResetBlock() {
    // Sets the field directly, since SetDiggingProgress returns early when progress is already 0
    // and would then leave a hidden renderer off.
    progress = 0;
    if (const Ref<SpriteRenderer> shown = CurrentRenderer()) shown->SetEnabled(true);
    if (mask) mask->threshold = 0;
    UseMask();
    // Likewise avoids SetDirection, which would skip turning the mask if the direction were
    // already Down.
    direction = DigStep::Down;
    ApplyDirection();
}

void ForegroundBlock::Describe(Description<ForegroundBlock>& d) {
    d.Base<DiggableBlock>();
}

// UpdateColor asks this method for the colour, so a derived block changes its colour by overriding
// it, as ItemBlock does.
Color ForegroundBlock::ForegroundColor() const {
    return Ground ? Ground->BlockColor : Color::WHITE;
}

void ForegroundBlock::OnStart() {
    UpdateColor();
}

void ForegroundBlock::UpdateColor() {
    if (const Ref<SpriteRenderer> shown = CurrentRenderer()) shown->color = ForegroundColor();
}

// Copies sprite and flips from the earth behind, so the covering shows the same pattern in its own
// colour. The BackgroundBlock must therefore already be in the group, otherwise this throws.
void ForegroundBlock::ResetBlock() {
    DiggableBlock::ResetBlock();
    UpdateColor();
    const Ref<SceneObject> group = sceneObject->Parent();
    const Ref<BackgroundBlock> earth = group ? Blocks::GetBlock<BackgroundBlock>(group->transform) : nullptr;
    if (!earth)
        throw InvalidOperationException(
            fmt::format("Unable to find BackgroundBlock for foreground block: {0}", sceneObject->name));
    const Ref<SpriteRenderer> behind = earth->CurrentRenderer();
    const Ref<SpriteRenderer> shown = CurrentRenderer();
    if (!behind || !shown) return;
    shown->sprite = behind->sprite;
    shown->flipX = behind->flipX;
    shown->flipY = behind->flipY;
}

void ItemBlock::Describe(Description<ItemBlock>& d) {
    d.Base<ForegroundBlock>();
}

Color ItemBlock::ForegroundColor() const {
    if (!Ground) return Color::WHITE;
    return isActive ? Ground->ItemBlockColor : Ground->BlockColor;
}

void ItemBlock::SetIsActive(bool value) {
    isActive = value;
    UpdateColor();
}

// The base class first paints with the old active state; SetIsActive then repaints the block as
// active.
void ItemBlock::ResetBlock() {
    ForegroundBlock::ResetBlock();
    SetIsActive(true);
}

void RockBlock::Describe(Description<RockBlock>& d) {
    d.Base<DiggableBlock>();
}

// A fully dug rock hands itself back to the ground, so the caller should expect it to have left
// its cell after this call. The base call comes first, so the block's own state is finished before
// that.
void RockBlock::SetDiggingProgress(float value) {
    DiggableBlock::SetDiggingProgress(value);
    if (value >= 1 && Ground) Ground->ReturnBlock(sceneObject);
}

// Reads the renderer's switch, the same one that digging progress turns off at 1.
bool RockBlock::IsVisible() const {
    const Ref<SpriteRenderer> shown = CurrentRenderer();
    return shown && shown->Enabled();
}

void RockBlock::SetIsVisible(bool value) {
    if (const Ref<SpriteRenderer> shown = CurrentRenderer()) shown->SetEnabled(value);
}

}
