/*
 * Keeps the picture's first colour from OnCreate, which Activate puts back after Disable has
 * darkened it.
 */
#include "ingame/games/memorytaskcolours/TrialColorObject.h"

#include "engine/scene/Description.h"

#include <algorithm>

namespace WendraGame {

WENDRA_COMPONENT(TrialColorObject);

void TrialColorObject::OnCreate() {
    SpriteTrialObject::OnCreate();
    colorOnAwake = FrontSpriteColor();
}

void TrialColorObject::SetItem(TrialItemPtr item) {
    // Asked before the move below, which leaves item empty.
    const bool hasPicture = item && !item->image.empty();
    SpriteTrialObject::SetItem(std::move(item));
    if (hasPicture) SetBackSprite(nullptr);
}

void TrialColorObject::Activate() {
    SpriteTrialObject::Activate();
    SetFrontSpriteColor(colorOnAwake);
}

void TrialColorObject::Disable() {
    SpriteTrialObject::Disable();
    const Color color = FrontSpriteColor();
    // A channel of 0.8 becomes 0.3, and 0.2 stops at 0; alpha is kept.
    const auto darker = [](float channel) { return std::clamp(channel - colorValueDecrement, 0.0f, 1.0f); };
    SetFrontSpriteColor({darker(color.r), darker(color.g), darker(color.b), color.a});
}

}
