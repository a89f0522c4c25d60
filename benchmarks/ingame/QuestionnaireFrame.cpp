#include "GameFrame.h"

#include "engine/canvas/widgets/Button.h"
#include "ingame/instructions/InstructionsBubble.h"

namespace {

/// Once the test level's written instruction has been closed, as a child closes it, and the first sentence is shown.
void QuestionnaireFrame(benchmark::State& state) {
    using namespace WendraGame;
    GameFrameWhen(state, "QuestionnaireGame", [] {
        if (const Ref<InstructionsBubble> bubble = FindComponent<InstructionsBubble>(); bubble && bubble->ShowButton())
            bubble->GetComponentInChildren<Button>()->Press();
        return GameModule::FindModule<BaseTrialGame>()->HasIngameItems();
    });
}

}

BENCHMARK(QuestionnaireFrame)->Apply(GameFrameOptions);
