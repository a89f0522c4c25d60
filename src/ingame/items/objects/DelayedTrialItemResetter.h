#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class BaseItemFactory;

/// Returns its answer object to the pool after a while. A reset by any other way cancels it.
class DelayedTrialItemResetter : public Component {
public:
    /// A second call starts the wait again. An inactive object cannot wait, and is reset at once. Without a factory
    /// the object only resets itself.
    static void AddDelayedResetToTarget(Ref<SceneObject> target, Ref<BaseItemFactory> factory, float delay);

    void StopDelayedReset() { resetRoutine.Stop(); }
    bool IsResetting() const { return resetRoutine.IsRunning(); }

private:
    Routine ResetRoutine(Ref<BaseItemFactory> factory, float delay);

    RoutineHandle resetRoutine;
};

}
