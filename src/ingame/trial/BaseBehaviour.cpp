#include "ingame/trial/BaseBehaviour.h"

#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

void BaseBehaviour::OnWired() {
    baseModule = GetComponent<BaseTrialGame>();
}

void BaseBehaviour::OnCreate() {
    if (!baseModule) throw InvalidOperationException(ClassName() + " must be on an object with a trial game module");
}

}
