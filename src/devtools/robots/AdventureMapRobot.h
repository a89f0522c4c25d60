#pragma once

#include "devtools/robots/Robot.h"

#include "engine/base/Math.h"

#include <map>

namespace WendraGame {

class AvatarNavigator;
class GameLevel;
class MapObjectClickable;
struct MapPath;
class MapPathManager;
class Transform;

/// Walks the adventure map as a child would: answers banners, chests and talks, taps the nearest thing in view that
/// it has not tapped lately, and when nothing is in view walks on: to the place its quest sends it, or else to the
/// portal that leads on, straight when it can and along the paths when it cannot. It never takes the way back. Of the
/// levels that a level node offers it takes one of a kind of game it has played least in the run, so that a run meets
/// every kind of game that the chooser offers it.
class AdventureMapRobot : public Robot {
public:
    /// Which of the offered levels the robot plays: one of a kind of game chosen least in the run, at random among
    /// those. Empty entries are passed over.
    static size_t ChooseLevel(const std::vector<std::shared_ptr<GameLevel>>& offered);

    /// The fewest paths from the path under the figure to the map object `targetID`, the path under it first; empty
    /// when none leads there.
    static std::vector<MapPath*> RouteTowards(MapPathManager& paths, MapPath& under, int32_t targetID);
    /// Gives the pause of the pass.
    static double WalkTowards(AvatarNavigator& avatar, int32_t targetID);
    /// Walks the figure to a point of the route's path at `index` that lies on the ground and in view; true when a
    /// walk started.
    static bool TryToFollowPath(const std::vector<MapPath*>& route, size_t index);
    /// Presses one of the buttons under the object, the way on more often than not.
    static void ClickSomeButtonUnder(const Transform& under);
    /// Whether the robot tapped the object lately. A shop or sticker book rests a minute after every visit, anything
    /// else five seconds more with every tap since the robot last came onto the map.
    static bool VisitedRecently(const MapObjectClickable& clickable);
    static void RememberVisit(const MapObjectClickable& clickable);
    /// Whether it is the portal by which the map was entered.
    static bool IsBackPortal(const MapObjectClickable& clickable);
    /// Where to walk when nothing is in view: the quest object already headed for; with a quest under way, one of
    /// its places, drawn at random and then headed for; else the portal that leads on. 0 for nowhere.
    static int32_t WalkingTarget();

    /// The object tapped last whose tap has not yet taken effect, and the wait for it so far.
    Ref<MapObjectClickable> WaitingToClick;
    float WaitingToClickTimer = 0;
    /// The map object of the quest that the robot is heading for, 0 for none; kept for the run.
    static inline int32_t GoingToQuestObjectPathNode = 0;

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine RunRobot(double delay);
    /// One look at the map; gives the pause before the next.
    double Pass();
    /// Forgets the quest object once the figure has come near it, or when it is gone.
    static void CheckQuestObjectReached(const AvatarNavigator& avatar);
    /// A screen over the map that wants an answer first; false when there is none.
    bool ServeScreens();
    /// Gives the pause of the pass, without the one that every pass ends with.
    double Step();
    /// The nearest thing in view to tap, if any.
    static Ref<MapObjectClickable> NearestToClick(const AvatarNavigator& avatar);
    void Click(const Ref<MapObjectClickable>& target);
    void WaitClickListener();
    void ClearWaitingToClick();

    static int32_t MapObjectIDOf(const MapObjectClickable& clickable);

    RoutineHandle robotRoutine;
    /// How often each shop, shopkeeper and sticker book was visited, kept for the run; how often each map object was
    /// tapped since the robot came onto the map; and until when (real seconds) it is not tapped again.
    static inline std::map<int32_t, int> VisitedTimes;
    static inline std::map<int32_t, int> tapsThisStay;
    static inline std::map<int32_t, double> recentVisits;
};

}
