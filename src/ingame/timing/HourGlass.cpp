#include "ingame/timing/HourGlass.h"

#include "engine/Engine.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/render/FramePacing.h"
#include "engine/scene/SceneObject.h"
#include "ingame/level/LevelControls.h"

#include <utility>

namespace WendraGame {

HourGlass::HourGlass(HourGlassType type) : Type(type), hourGlassObj(SceneObject::Find(INSTANCE_NAME)) {
    if (!hourGlassObj) hourGlassObj = Instantiate(INSTANCE_NAME, FindLevelCanvas());
    slider = hourGlassObj->GetComponent<Slider>();
    slider->SetValue(1);
    fillImage = hourGlassObj->FindChild("Fill Area/Fill")->GetComponent<Image>();
    SetVisible(true);
}

void HourGlass::StartHourglass(float seconds) {
    maxTime = seconds;
    SetCurrentTime(0);
}

void HourGlass::SetCurrentTime(float seconds) {
    currentTime = seconds;
    // The fill runs down steadily, which the frame pacer would show on each of its steady beats, in a frame of its own
    // where nothing else moves. Shown anew on every other one, fifteen times a second, it runs down as smoothly to the
    // eye, and its steps fall on the frames of what else moves on those beats (a figure posed on them). Full and empty
    // are shown at once.
    const double now = Engine::PresentationTime();
    const std::int64_t beat = onCalmBeat ? PictureProbe::BeatAt(now) : PictureProbe::SteadyBeatAt(now) / SHOWN_BEATS;
    const bool newBeat = beat != std::exchange(shownBeat, beat);
    if (!newBeat && seconds > 0 && seconds < maxTime) return;
    slider->SetValue(1 - Math::InverseLerp(0, maxTime, seconds));
}

Color HourGlass::color() const {
    return fillImage->color;
}

void HourGlass::SetColor(Color value) {
    fillImage->color = value;
}

bool HourGlass::visible() const {
    return hourGlassObj->ActiveSelf();
}

void HourGlass::SetVisible(bool value) {
    hourGlassObj->SetActive(value);
}

}
