#pragma once

#include "devtools/robots/Robot.h"

#include "engine/base/Math.h"

#include <map>

namespace WendraGame {

class AvatarNavigator;
class MapObjectClickable;

/// Walks the adventure map as a child would: taps the nearest level node, picks one of its levels, and once no level
/// node is left on the map, taps the portal that leads on.
class AdventureMapRobot : public Robot {
private:
    void OnEnable() override;
    Routine RunRobot();
    static bool Step();
    /// With a quest under way: the quest's figure, key place or gate to go to next, if any.
    static Ref<MapObjectClickable> QuestTarget(const AvatarNavigator& avatar, int32_t& id);
    /// A far goal is walked to by way of the nodes on the paths' route to it; false when there is no such route.
    static bool StepAlongTheRoute(Vec3 here, Vec3 goal, Ref<MapObjectClickable>& target);

    static int32_t MapObjectIDOf(const Ref<MapObjectClickable>& clickable);
    static bool Resting(const Ref<MapObjectClickable>& clickable);
    static void Visit(const Ref<MapObjectClickable>& clickable);

    /// How often each map object was clicked, and until when it is not clicked again; kept for the whole run.
    static inline std::map<int32_t, int> visitedTimes;
    static inline std::map<int32_t, double> restUntil;
    /// When each quest object was last clicked, in game seconds; kept for the whole run.
    static inline std::map<int32_t, float> lastQuestClicks;
};

}
