#include "ingame/TrialSpeech.h"

#include "core/sound/SoundEngine.h"

namespace WendraGame {

Ref<BaseSoundEngine> CurrentSpeechEngine() {
    // PENDING(ingame): the trialSoundEngine of GameModule::FindModule<BaseTrialGame>(), when there is one
    return SoundEngine::Instance();
}

}
