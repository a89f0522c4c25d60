#pragma once

#include "core/sound/BaseSoundEngine.h"

namespace WendraGame {

/// The effects with which a level answers the child. They start as the usual ones; a scene may name others, or `~` for
/// silence, and a level's module parameters replace the first four.
struct LevelSounds {
    static void Describe(Description<LevelSounds>& d);

    LevelSounds();

    /// For an answer of which the child is not told whether it was right.
    AudioClipPtr itemClickedSound;
    std::shared_ptr<SoundSet> wrongItemSound;
    /// After a wrong answer, or when there is no `correctOnFirstSound`.
    AudioClipPtr correctItemSound;
    AudioClipPtr correctOnFirstSound;
    AudioClipPtr victoryMusic;
};

}
