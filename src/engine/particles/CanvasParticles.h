#pragma once

#include "engine/canvas/Graphic.h"

namespace WendraGame {

class ParticleSystem;

/// Has the canvas, rather than the cameras, draw the particle system on its object. It never catches the pointer.
class CanvasParticles final : public Graphic {
public:
    static void Describe(Description<CanvasParticles>& d);

    void Draw(const GraphicContext& context) override;
    bool CatchesPointer() const override { return false; }

private:
    void OnCreate() override;

    Ref<ParticleSystem> system;
};

}
