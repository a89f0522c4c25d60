/*
 * Setting the flag at creation stops the system's own camera drawing; from then on each canvas
 * draw lays the particles out along this object's right and up axes, tinted by the graphic.
 */
#include "engine/particles/CanvasParticles.h"

#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(CanvasParticles);

void CanvasParticles::Describe(Description<CanvasParticles>& d) {
    d.Base<Graphic>();
    d.Requires<ParticleSystem>();
}

void CanvasParticles::OnCreate() {
    system = GetComponent<ParticleSystem>();
    system->drawnByCanvas = true;
}

void CanvasParticles::Draw(const GraphicContext& context) {
    if (system) system->DrawInPlane(context.painter, transform->Right(), transform->Up(), context.tint * color);
}

}
