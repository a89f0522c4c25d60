#include "engine/animation/AnimationDriver.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/Guarded.h"

namespace WendraGame {

namespace {

/// A driver that leaves only empties its place, since that may happen during the walk.
std::vector<AnimationDriver*> firstDrivers;
std::vector<AnimationDriver*> otherDrivers;

void AdvanceEach(std::vector<AnimationDriver*>& drivers) {
    std::erase(drivers, nullptr);
    // By index, so that a driver which another one switches on is posed before it is first drawn.
    for (size_t i = 0; i < drivers.size(); ++i) {
        AnimationDriver* driver = drivers[i];
        if (!driver) continue;
        const float seconds = driver->unscaledTime ? Time::unscaledDeltaTime : Time::deltaTime;
        Guarded(driver, "Advance", [&] { driver->Advance(seconds); });
    }
}

}

void AnimationDriver::Describe(Description<AnimationDriver>& d) {
    d.Base<Component>();
    d.Field("speed", &AnimationDriver::speed);
    d.Field("unscaledTime", &AnimationDriver::unscaledTime);
}

void AnimationDriver::AdvanceAll() {
    AdvanceEach(firstDrivers);
    AdvanceEach(otherDrivers);
}

void AnimationDriver::OnEnable() {
    (AdvancesFirst() ? firstDrivers : otherDrivers).push_back(this);
}

void AnimationDriver::OnDisable() {
    std::ranges::replace(AdvancesFirst() ? firstDrivers : otherDrivers, this, nullptr);
}

}
