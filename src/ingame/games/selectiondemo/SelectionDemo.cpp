/*
 * Plays each content line as a trial: its items are laid out in a row and the trial's instruction
 * is played. The level's instructions come first and lead into the first trial.
 */
#include "ingame/games/selectiondemo/SelectionDemo.h"

#include "adaptation/Trial.h"
#include "content/GameLevel.h"
#include "core/LaunchConfig.h"
#include "engine/base/Exceptions.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;

}

WENDRA_COMPONENT(SelectionDemo);

void SelectionDemo::StartGame() {
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

// The items come from the active trial as they are; nothing is picked or shuffled here. The
// instruction is set before the row is built and played once it stands.
std::optional<TrialItems> SelectionDemo::GenerateTrial() {
    SetTrialInstruction();
    const Ref<PositioningItemFactory> factory = trialItemFactory().As<PositioningItemFactory>();
    // The cast gives null for a factory of another type, which stops the trial here with a clear
    // message.
    if (!factory) throw InvalidOperationException("The selection demonstration lays its answers out in a row");
    factory->GenerateLineTrial(*activeTrial(), 0, itemBehaviour()->ClickListener());
    PlayTrialInstruction();
    return activeTrial()->items;
}

std::shared_ptr<GameLevel> SelectionDemo::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("SelectionDemo");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    // The Finnish course has no clips of these English words; its line is of the same shape, in its own words.
    const bool finnish = LaunchConfig::Instance().Locale == LanguageCode::FI;
    level->contentRawData = {finnish ? "susi[susi] | aasi" : "top[mop] | map"};
    return level;
}

}
