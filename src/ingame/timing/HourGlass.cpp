#include "ingame/timing/HourGlass.h"

#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/SceneObject.h"
#include "ingame/level/LevelControls.h"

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
