/*
 * Holds the tint as a fade from one colour to another that is worked out when asked for:
 * CrossFadeColor only records the ends and the start time, and Tint reads the clock. The default
 * mask is the plain rectangle.
 */
#include "engine/canvas/Graphic.h"

#include "engine/canvas/Canvas.h"
#include "engine/canvas/Quads.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {
namespace {

double Now(bool ignoreTimeScale) {
    return ignoreTimeScale ? Time::realTime : Time::time;
}

}

WENDRA_COMPONENT(Graphic);

void Graphic::Describe(Description<Graphic>& d) {
    d.Requires<RectTransform>();
    d.Field("color", &Graphic::color);
    d.Field("raycastTarget", &Graphic::raycastTarget);
}

void Graphic::OnWired() {
    rectTransform = sceneObject->GetOrAddComponent<RectTransform>();
}

Color Graphic::Tint() const {
    const double elapsed = Now(fadeIgnoresTimeScale) - fadeStart;
    // A fade of zero seconds takes the first branch at once, so the division is not reached.
    return elapsed >= fadeSeconds ? tintTo : Color::Lerp(tintFrom, tintTo, static_cast<float>(elapsed / fadeSeconds));
}

void Graphic::CrossFadeColor(Color target, float seconds, bool ignoreTimeScale, bool useAlpha) {
    // Must come before the other assignments, because Tint reads those fields. A fade that
    // interrupts another thus starts from the colour now showing.
    tintFrom = Tint();
    // The alpha kept is the one the running fade is heading for, not the one it has reached.
    tintTo = useAlpha ? target : target.WithAlpha(tintTo.a);
    fadeStart = Now(ignoreTimeScale);
    fadeSeconds = seconds;
    fadeIgnoresTimeScale = ignoreTimeScale;
}

void Graphic::CrossFadeAlpha(float alpha, float seconds, bool ignoreTimeScale) {
    CrossFadeColor(tintTo.WithAlpha(alpha), seconds, ignoreTimeScale);
}

Ref<Canvas> Graphic::GetCanvas() const {
    return GetComponentInParent<Canvas>();
}

void Graphic::PopMask(const GraphicContext& context) {
    context.painter.PopMask();
}

void Graphic::PushMask(const GraphicContext& context) {
    std::vector<Vertex> quad;
    Quads::AddRect(quad, rectTransform->LocalRect());
    context.painter.PushMask({}, context.toWorld, quad);
}

}
