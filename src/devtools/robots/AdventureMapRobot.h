#pragma once

#include "devtools/robots/Robot.h"

#include "engine/base/Math.h"

#include <map>

namespace WendraGame {

class AvatarNavigator;
class GameLevel;
class MapObjectClickable;
struct MapPath;
class Transform;

/// Walks the adventure map as a child would: answers banners, chests and talks, visits the shops and sticker books
/// near the way, taps the nearest level node and picks one of its levels, and once no level node is left on the map,
/// walks along the paths to the portal that leads on. Of the levels that a level node offers it takes one of a kind of
/// game it has played least in the run, so that a run meets every kind of game that the chooser offers it.
class AdventureMapRobot : public Robot {
public:
    /// Which of the offered levels the robot plays: one of a kind of game chosen least in the run, at random among
    /// those. Empty entries are passed over.
    static size_t ChooseLevel(const std::vector<std::shared_ptr<GameLevel>>& offered);

    /// Walks the figure to a point of the route's path at `index` that lies on the ground and in view; true when a
    /// walk started.
    static bool TryToFollowPath(const std::vector<MapPath*>& route, size_t index);
    /// Presses one of the buttons under the object, the way on more often than not.
    static void ClickSomeButtonUnder(const Transform& under);
    /// Whether the robot tapped the object lately. A shop or sticker book rests a minute after every visit, anything
    /// else five seconds more with every tap since the robot last came onto the map.
    static bool VisitedRecently(const MapObjectClickable& clickable);
    static void RememberVisit(const MapObjectClickable& clickable);

    /// The object tapped last whose tap has not yet taken effect, and the wait for it so far.
    Ref<MapObjectClickable> WaitingToClick;
    float WaitingToClickTimer = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine RunRobot(double delay);
    /// One look at the map; gives the pause before the next.
    double Pass();
    /// A screen over the map that wants an answer first; false when there is none.
    bool ServeScreens();
    bool Step();
    /// A chest near the way that the robot has not visited lately, or a shop, shopkeeper or sticker book that it has
    /// not visited in the run, if any; and until it has opened a sticker book, a place that still hides what it holds.
    /// A shop or sticker book is sought out from anywhere on the map for a while.
    static Ref<MapObjectClickable> Errand(const AvatarNavigator& avatar);
    /// Whether it is a shop or sticker book that the run has not visited, first sought out less than a minute ago.
    static bool DrawsFromAfar(const MapObjectClickable& clickable);
    /// Walks on along the paths towards the goal when nothing can be tapped; true when a walk started.
    static bool WalkTowards(const AvatarNavigator& avatar, int32_t goalID);
    void Click(const Ref<MapObjectClickable>& target);
    void WaitClickListener();
    void ClearWaitingToClick();
    /// With a quest under way: the quest's figure, key place or gate to go to next, if any.
    static Ref<MapObjectClickable> QuestTarget(const AvatarNavigator& avatar, int32_t& id);
    /// A far goal is walked to by way of the nodes on the paths' route to it; false when there is no such route.
    static bool StepAlongTheRoute(Vec3 here, Vec3 goal, Ref<MapObjectClickable>& target);

    static int32_t MapObjectIDOf(const MapObjectClickable& clickable);
    static bool Resting(const Ref<MapObjectClickable>& clickable) { return clickable && VisitedRecently(*clickable); }

    RoutineHandle robotRoutine;
    /// How often each shop, shopkeeper and sticker book was visited, kept for the run; how often each map object was
    /// tapped since the robot came onto the map; and until when (real seconds) it is not tapped again.
    static inline std::map<int32_t, int> VisitedTimes;
    static inline std::map<int32_t, int> tapsThisStay;
    static inline std::map<int32_t, double> recentVisits;
    /// Since when (real seconds) the robot has sought out each shop or sticker book that it has not yet visited.
    static inline std::map<int32_t, double> headingSince;
    /// Whether the robot has tapped a sticker book in the run.
    static inline bool openedStickerBook = false;
    /// When each quest object was last clicked, in game seconds; kept for the whole run.
    static inline std::map<int32_t, float> lastQuestClicks;
};

}
