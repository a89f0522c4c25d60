/*
 * Gives flights a starting point in the trail's own space and the sparks they leave behind.
 */
#include "ingame/scorebar/Flight.h"

#include "engine/base/Random.h"
#include "engine/canvas/RectTransform.h"
#include "engine/input/Input.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/Screen.h"

namespace WendraGame::Flight {

Vec2 PointerIn(const ParticleSystem& trail) {
    // The clamp must come before the conversion, because its limits are in screen units.
    const Vec2 pointer = glm::clamp(Input::MousePosition(), Vec2(0), Vec2(Screen::Width(), Screen::Height()));
    return trail.GetComponent<RectTransform>()->ScreenToLocal(pointer);
}

void LeaveSpark(ParticleSystem& trail, Vec2 position) {
    // A small random drift spreads the sparks around the path.
    const Vec3 drift(Random::InsideUnitCircle() * 0.1f, 0);
    trail.Emit({.position = Vec3(position, 0), .velocity = drift, .size = 0.1f, .lifetime = 0.15f});
}

}
