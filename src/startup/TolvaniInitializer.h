#pragma once

#include "engine/scene/Component.h"
#include "shell/GameConstants.h"

namespace WendraGame {

/// Builds the runtime, once a run. The splash does that itself; every other scene carries this component, so that it
/// can be started directly.
class TolvaniInitializer : public Component {
public:
    static void Describe(Description<TolvaniInitializer>& d);
    static void Initialize();

private:
    void OnCreate() override;
};

}
