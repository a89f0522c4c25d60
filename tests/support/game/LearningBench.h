#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/PlayerKnowledge.h"
#include "support/game/PlayerFixture.h"
#include "support/game/SimulatedChild.h"

#include <map>

namespace WendraGame {

/// Everything an adaptation needs around it: a running engine with no edition's content, a current player who sees
/// items as they are written, and a level to fill in.
class LearningBench {
public:
    LearningBench();

    /// Makes a player who knows nothing the current one.
    Player& NewPlayer(const std::string& name = "");
    /// Ships these files, by path, ahead of all others, until the next call.
    void UseFiles(std::map<std::string, std::string> files);
    static void Know(const std::vector<std::string>& items, float knowledge = 5);

    void SetAdaptationParam(ParamKey key, ParamValue value) {
        settings.adaptationSettings.AddAdaptationParam(key, value);
    }
    /// Starts a level with the present `settings`.
    std::shared_ptr<AdaptationBase> StartLevel(AdaptationType type, std::vector<std::string> content = {});
    template <class Adaptation>
    std::shared_ptr<Adaptation> StartLevel(AdaptationType type, std::vector<std::string> content = {}) {
        return std::dynamic_pointer_cast<Adaptation>(StartLevel(type, std::move(content)));
    }

    static std::vector<std::string> Texts(const TrialItems& items);
    /// The name of each trial's first target.
    static std::vector<std::string> Targets(const std::vector<TrialPtr>& trials);

    Harness harness;
    PlayerSession session;
    LevelSettings settings;
    const SimulatedChild ableChild{SimulatedChild::AlwaysRight};
    const SimulatedChild lostChild{SimulatedChild::AlwaysWrong};

private:
    int playerCount = 0;
    int layerCount = 0;
};

}
