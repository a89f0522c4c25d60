/*
 * Picks a random number when the named state is entered and hands it to the animator as an integer
 * parameter, remembering it so that the next entry can avoid it.
 */
#include "avatar/motion/RandomAnimBehaviour.h"

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(RandomAnimBehaviour);

void RandomAnimBehaviour::Describe(Description<RandomAnimBehaviour>& d) {
    d.Field("paramName", &RandomAnimBehaviour::paramName);
    d.Field("stateName", &RandomAnimBehaviour::stateName);
    d.Field("randomCount", &RandomAnimBehaviour::randomCount);
    d.Field("preventSameAnimationRepeat", &RandomAnimBehaviour::preventSameAnimationRepeat);
}

void RandomAnimBehaviour::OnStateEnter(Animator& animator, const AnimatorStateInfo& state, int) {
    constexpr int MAX_DRAWS = 10;
    if (state.name != stateName) return;
    int value = Random::Range(0, randomCount);
    // Without the limit this would never end when there is a single value to draw. After ten draws
    // in all, a repeat is accepted.
    for (int draws = 1; preventSameAnimationRepeat && value == previousValue && draws < MAX_DRAWS; draws++)
        value = Random::Range(0, randomCount);
    animator.SetInteger(paramName, value);
    previousValue = value;
}

}
