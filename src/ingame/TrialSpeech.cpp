/*
 * Asks the scene for its trial game anew on each call, so a game without an engine falls through
 * to the global one.
 */
#include "ingame/TrialSpeech.h"

#include "core/sound/SoundEngine.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

Ref<BaseSoundEngine> CurrentSpeechEngine() {
    const Ref<BaseTrialGame> game = GameModule::FindModule<BaseTrialGame>();
    if (game && game->trialSoundEngine()) return game->trialSoundEngine();
    return SoundEngine::Instance();
}

}
