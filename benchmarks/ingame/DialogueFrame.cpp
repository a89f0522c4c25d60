#include "GameFrame.h"
#include "engine/canvas/widgets/Button.h"
#include "ingame/instructions/InstructionsBubble.h"

// While the child reads the dialogue, its instruction closed: the two speakers and their lines over the background.
static void DialogueFrame(benchmark::State& state) {
    using namespace WendraGame;
    int frames = 0;
    GameFrameWhen(state, "DialogueGame", [&] {
        if (const Ref<InstructionsBubble> bubble = FindComponent<InstructionsBubble>(); bubble && bubble->ShowButton())
            if (const Ref<Button> button = bubble->GetComponentInChildren<Button>()) button->Press();
        return !FindComponent<InstructionsBubble>() && ++frames > 60;
    });
}
BENCHMARK(DialogueFrame)->Apply(GameFrameOptions);
