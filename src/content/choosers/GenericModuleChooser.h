#pragma once

#include "content/choosers/LevelChooser.h"

namespace WendraGame {

class RandomSource;

/// Gives `Generic` levels one of their possible kinds of game. A null `random` is the global random source.
class IGenericModuleChooser {
public:
    virtual ~IGenericModuleChooser() = default;

    /// For levels that are offered together; may remove some from the list.
    virtual void ChooseGenericModules(LevelList& availableLevels, RandomSource* random = nullptr) = 0;
    /// Leaves a level that already has its kind alone.
    virtual void ChooseGenericModule(GameLevel& level, RandomSource* random = nullptr) = 0;
};

/// Chooses at random, and keeps at most one level of each kind in a list so that the child has a real choice.
class DefaultGenericModuleChooser : public IGenericModuleChooser {
public:
    void ChooseGenericModules(LevelList& availableLevels, RandomSource* random = nullptr) override;
    void ChooseGenericModule(GameLevel& level, RandomSource* random = nullptr) override;

protected:
    /// Gives the level the last of `modules` that is not yet used, and marks that used. False when there is none.
    static bool SetRandomModule(GameLevel& level, const std::vector<IngameModule>& modules,
                                std::vector<IngameModule>& usedModules);
};

}
