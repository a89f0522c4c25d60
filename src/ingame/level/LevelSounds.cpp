/*
 * Loads the default effects in the constructor and gives each a field name, so that a scene's
 * description can replace it.
 */
#include "ingame/level/LevelSounds.h"

#include "engine/scene/Description.h"

namespace WendraGame {

void LevelSounds::Describe(Description<LevelSounds>& d) {
    d.Field("itemClickedSound", &LevelSounds::itemClickedSound);
    d.Field("wrongItemSound", &LevelSounds::wrongItemSound);
    d.Field("correctItemSound", &LevelSounds::correctItemSound);
    d.Field("correctOnFirstSound", &LevelSounds::correctOnFirstSound);
    d.Field("victoryMusic", &LevelSounds::victoryMusic);
}

// The sound for wrong answers is a set, here with a single clip, while the others are plain clips.
// Describe's names must stay in step with the scenes that use them.
LevelSounds::LevelSounds()
    : itemClickedSound(Resources::Load<AudioClip>("sound/effects/pop")),
      wrongItemSound(std::make_shared<SoundSet>(SoundSet{{Resources::Load<AudioClip>("sound/effects/wrong")}})),
      correctItemSound(Resources::Load<AudioClip>("sound/effects/pickup")),
      correctOnFirstSound(Resources::Load<AudioClip>("sound/effects/right")),
      victoryMusic(Resources::Load<AudioClip>("sound/effects/fanfare")) {}

}
