#pragma once

#include "engine/animation/StateBehaviour.h"

namespace WendraGame {

/// On a state of a controller: draws a number into an integer parameter whenever the state is entered.
class RandomAnimBehaviour : public StateBehaviour {
public:
    static void Describe(Description<RandomAnimBehaviour>& d);

    void OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int layer) override;

private:
    std::string paramName;
    std::string stateName;
    int randomCount = 1;
    bool preventSameAnimationRepeat = false;
    int previousValue = -1;
};

}
