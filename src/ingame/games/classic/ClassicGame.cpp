/*
 * Runs trials in which the answers stand in a line, and rest trials that show only a skip button.
 * StartGame tells the sprite factory which area to leave free and, when there is no background
 * scene, starts the instructions itself. GenerateTrial then either lays out the active trial's
 * items or empties it for a rest, which SkipTrial ends.
 */
#include "ingame/games/classic/ClassicGame.h"

#include "adaptation/Trial.h"
#include "content/GameLevels.h"
#include "engine/render/Camera.h"
#include "engine/scene/Description.h"
#include "ingame/items/factories/BaseItemFactory.h"
#include "ingame/items/factories/PositioningItemFactory.h"
#include "ingame/level/LevelControls.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>
#include <limits>

namespace WendraGame {
namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
constexpr int TEST_ITEM_COUNT = 8;

bool IsRestMark(const TrialItemPtr& item) {
    return item->RichText() == "skipTrial";
}

}

WENDRA_COMPONENT(ClassicGame);

void ClassicGame::StartGame() {
    // The area is worked out each time the factory asks, so it follows the figure and the camera
    // as they are then.
    if (const Ref<SpriteItemFactory> factory = trialItemFactory().As<SpriteItemFactory>())
        factory->keepClearOf = [this] { return FigureArea(); };
    if (backgroundScenes() != BackgroundScene::None) return;
    UseTemplateBackground();
    PlayLevelInstructionsAndStartTrial(INSTRUCTIONS_DELAY);
}

std::optional<TrialItems> ClassicGame::GenerateTrial() {
    // A single rest mark turns the whole trial into a rest, whatever other items it holds.
    if (std::ranges::any_of(activeTrial()->items, IsRestMark)) {
        BeginRest();
    } else {
        SetTrialInstruction();
        trialItemFactory().As<PositioningItemFactory>()->GenerateLineTrial(*activeTrial(), 0,
                                                                           itemBehaviour()->ClickListener());
        PlayTrialInstruction();
    }
    return activeTrial()->items;
}

void ClassicGame::BeginRest() {
    activeTrial()->items.clear();
    activeTrial()->practiceTrial = true;
    activeTrial()->RemoveSoundInstructions();
    // Created at the first rest and reused afterwards; SkipTrial only hides it.
    if (!skipButton) skipButton = SkipButton::Create();
    skipButton->SetActive(true);
}

void ClassicGame::SkipTrial() {
    if (skipButton) skipButton->SetActive(false);
    // The button is hidden in any case, but a trial that is no longer active keeps the result it
    // has.
    if (trialBehaviour()->trialState() != TrialState::Active) return;
    SetTrialResult(TrialResult::Skipped);
    trialBehaviour()->EndTrial();
}

/// Where the background scene has put the child's figure, in the answers' logical units (from the screen's left and
/// top edges, -1 to 1), as the scene's camera shows it.
std::optional<Rect> ClassicGame::FigureArea() const {
    if (!sceneAvatar() || !sceneAvatar()->ActiveInHierarchy() || !sceneCam()) return std::nullopt;
    const Bounds world = GameObjectExtensions::GetBounds(sceneAvatar(), true, true);
    if (world.size == Vec3(0)) return std::nullopt;
    Vec2 min(std::numeric_limits<float>::max());
    Vec2 max(std::numeric_limits<float>::lowest());
    // The three bits of the number choose the low or high end of x, y and z: corner 5 is high x,
    // low y, high z. All eight are needed, as a tilted or perspective camera can put any of them
    // outermost.
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 pick(corner & 1, (corner >> 1) & 1, (corner >> 2) & 1);
        const Vec3 seen = sceneCam()->WorldToViewportPoint(glm::mix(world.Min(), world.Max(), pick));
        // Viewport points run from 0 to 1 with y upwards, so (0.25, 0.9) becomes (-0.5, -0.8).
        const Vec2 logical(seen.x * 2 - 1, 1 - seen.y * 2);
        min = glm::min(min, logical);
        max = glm::max(max, logical);
    }
    return Rect::FromMinMax(min, max);
}

std::shared_ptr<GameLevel> ClassicGame::GetLevelForTesting() {
    std::shared_ptr<GameLevel> level = GameLevels::Instance().GetFirstApplicableLevel([](const GameLevel& shipped) {
        return shipped.settings && shipped.moduleSettings().gameModule == IngameModule::ClassicGame;
    });
    if (level) {
        // Copied, because the feedback settings applied below would otherwise change the shipped
        // level itself.
        level = level->DeepCopy();
    } else {
        level = std::make_shared<GameLevel>("ClassicGame");
        level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
        AddTestLetters(*level, TEST_ITEM_COUNT);
    }
    ApplyFeedbackTestSettings(*level);
    return level;
}

}
