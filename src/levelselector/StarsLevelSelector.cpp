/*
 * Runs the selector in which streams and levels unlock one after the other and stars open treasure
 * chests. It switches between two views: InitStreamView fills the stream buttons, and
 * InitLevelView shows one stream's levels, chests and the way to the next stream. Both start with
 * ClearLevelsView and reuse the buttons already in their panels. AddLevelButtons works out the
 * star totals and whether the stream is passed, which the chests and the next-stream button then
 * rely on. The current stream's name is static, so that a new selector can reopen the stream last
 * on view.
 */
#include "levelselector/StarsLevelSelector.h"

#include "accounts/UserHandler.h"
#include "avatar/pets/PlayerPets.h"
#include "content/GameLevel.h"
#include "content/GameLevelStream.h"
#include "content/GameLevels.h"
#include "core/crypto/EncryptionTool.h"
#include "core/run/Game.h"
#include "economy/cards/TreasureChest.h"
#include "economy/inventory/InventoryActivator.h"
#include "economy/shop/ShopInventory.h"
#include "economy/shop/ShopScreen.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/layout/LayoutElement.h"
#include "engine/canvas/layout/LayoutGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/text/CanvasLabel.h"
#include "ingame/GameHandler.h"
#include "levelselector/stats/StreamStats.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/records/PlayerProgress.h"
#include "shell/Tolvani.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/layout/CanvasFitters.h"
#include "ui/visuals/motion/Pulses.h"

namespace WendraGame {

WENDRA_COMPONENT(StarsLevelSelector);

namespace {

PlayerProgress& Progress() {
    return *PlayerHandler::CurrentPlayer()->progress();
}

PlayedLevels& Played() {
    return *PlayerHandler::CurrentPlayer()->playedLevels();
}

bool IsAssessment(const GameLevel& level) {
    return level.analysisSettings().levelIntention == LevelIntention::ASSESSMENT_LEVEL;
}

/// A level that counts against a stream's advance: it can earn several stars, is no assessment, and has too few.
bool HoldsStreamBack(const GameLevel& level, const LevelStars& stars) {
    // With a requirement of 2, a level at 1 of 3 stars holds the stream back, and one at 2 of 3
    // does not. A level worth a single star is left out, as it could not reach such a requirement.
    const int required = GameSettings::levelSelection->streamAdvanceRequirement;
    return stars.maxStars > 1 && !IsAssessment(level) && stars.stars < required;
}

// The comma expression turns the subscription into a value for a constant, so it happens once,
// when the program's statics are set up, and not once per selector.
const bool PLAYER_LISTENED = (PlayerHandler::PlayerChangedEvent.Add(&StarsLevelSelector::PlayerChanged), true);

}

// Gives each generic level a concrete module, avoiding those already in use. Without a random
// source it draws from the shared Random, so the choice then cannot be repeated from a seed.
void StarsGenericModuleChooser::ChooseGenericModules(LevelList& availableLevels, RandomSource* random) {
    std::vector<IngameModule> usedModules;
    // Walks from the last level to the first, so a fixed module counts against the generic levels
    // before it in the list but not against those after it.
    for (auto level = availableLevels.rbegin(); level != availableLevels.rend(); ++level) {
        if (!(*level)->IsGeneric()) {
            usedModules.push_back((*level)->moduleSettings().gameModule);
            continue;
        }
        // A copy, because the shuffle below reorders it and the level's own list should keep its
        // order.
        std::vector<IngameModule> modules = (*level)->moduleSettings().possibleGameModules;
        // A Fisher-Yates shuffle: each step swaps a random entry among the first n into place n -
        // 1. With three modules it settles slot 2, then slot 1, and slot 0 is what remains.
        for (int n = static_cast<int>(modules.size()); n > 1; --n)
            std::swap(modules[random ? random->Range(0, n) : Random::Range(0, n)], modules[n - 1]);
        // When no module can be set against the used ones, the record is emptied and the same
        // level tried again, so that modules may repeat from there on.
        if (!SetRandomModule(**level, modules, usedModules)) {
            usedModules.clear();
            SetRandomModule(**level, modules, usedModules);
        }
    }
}

void StarsLevelSelector::StreamMembersHolder::Describe(Description<StreamMembersHolder>& d) {
    d.Field("streamViewObject", &StreamMembersHolder::streamViewObject);
    d.Field("streamsPanel", &StreamMembersHolder::streamsPanel);
    d.Field("streamButtonPrefab", &StreamMembersHolder::streamButtonPrefab);
    d.Field("streamsScroll", &StreamMembersHolder::streamsScroll);
    d.Field("streamsColor", &StreamMembersHolder::streamsColor);
    d.Field("pulse", &StreamMembersHolder::pulse);
}

void StarsLevelSelector::LevelMembersHolder::Describe(Description<LevelMembersHolder>& d) {
    d.Field("levelViewObject", &LevelMembersHolder::levelViewObject);
    d.Field("streamNameText", &LevelMembersHolder::streamNameText);
    d.Field("streamDescriptionText", &LevelMembersHolder::streamDescriptionText);
    d.Field("levelButtonPrefab", &LevelMembersHolder::levelButtonPrefab);
    d.Field("levelButtonsPanel", &LevelMembersHolder::levelButtonsPanel);
    d.Field("starsText", &LevelMembersHolder::starsText);
    d.Field("starsAnimationPrefab", &LevelMembersHolder::starsAnimationPrefab);
    d.Field("starModel", &LevelMembersHolder::starModel);
    d.Field("pulse", &LevelMembersHolder::pulse);
    d.Field("bronzeChest", &LevelMembersHolder::bronzeChest);
    d.Field("silverChest", &LevelMembersHolder::silverChest);
    d.Field("goldChest", &LevelMembersHolder::goldChest);
    d.Field("levelsCanvas", &LevelMembersHolder::levelsCanvas);
    d.Field("cardsParent", &LevelMembersHolder::cardsParent);
    d.Field("statsButton", &LevelMembersHolder::statsButton);
    d.Field("prevStreamButton", &LevelMembersHolder::prevStreamButton);
    d.Field("nextStreamButton", &LevelMembersHolder::nextStreamButton);
}

void StarsLevelSelector::Describe(Description<StarsLevelSelector>& d) {
    d.Base<BaseLevelSelector>();
    d.Field("backButton", &StarsLevelSelector::backButton);
    d.Field("streamMembers", &StarsLevelSelector::streamMembers);
    d.Field("levelMembers", &StarsLevelSelector::levelMembers);
    d.Field("coinCounter", &StarsLevelSelector::coinCounter);
    d.Field("shopButton", &StarsLevelSelector::shopButton);
    d.Field("stickerBookButton", &StarsLevelSelector::stickerBookButton);
    d.Field("greyOutMaterial", &StarsLevelSelector::greyOutMaterial);
    d.Field("fullyPassedLevelMaterial", &StarsLevelSelector::fullyPassedLevelMaterial);
    d.Field("playerNameText", &StarsLevelSelector::playerNameText);
    d.Field("onlinePlayerIndicator", &StarsLevelSelector::onlinePlayerIndicator);
    d.Field("petHolder", &StarsLevelSelector::petHolder);
    d.Field("inventoryActivator", &StarsLevelSelector::inventoryActivator);
    d.Field("streamStats", &StarsLevelSelector::streamStats);
    d.Field("showAllLevels", &StarsLevelSelector::showAllLevels);
    d.Operation("InitStreamView", &StarsLevelSelector::InitStreamView);
    d.Operation("SkipStream", &StarsLevelSelector::SkipStream);
    d.Operation("OpenShop", &StarsLevelSelector::OpenShop);
    d.Operation("OpenStickerBook", &StarsLevelSelector::OpenStickerBook);
    d.Operation("Back", &StarsLevelSelector::ExitModule);
    d.Operation("ShowCurrentStreamStats", &StarsLevelSelector::ShowCurrentStreamStats);
}

// Gives null when no such module is found; the buttons check for this before they use it.
Ref<StarsLevelSelector> StarsLevelSelector::Instance() {
    return GameModule::FindModule<StarsLevelSelector>();
}

// The chooser is made on first use and then kept for the life of the selector.
IGenericModuleChooser& StarsLevelSelector::genericModuleChooser() {
    if (!moduleChooserInUse) moduleChooserInUse = std::make_unique<StarsGenericModuleChooser>();
    return *moduleChooserInUse;
}

// Fills the header, gathers the streams and picks the opening view. streamsCopy has to be complete
// before either view is built, since the stream buttons are made from it.
void StarsLevelSelector::OnStart() {
    BaseLevelSelector::OnStart();
    (void)PLAYER_LISTENED;
    if (playerNameText) {
        std::string name = PlayerHandler::CurrentPlayer()->playerName();
        // Works on a local copy, so the player's stored name keeps its underscores; "red_fox" is
        // shown as "red fox".
        std::ranges::replace(name, '_', ' ');
        playerNameText->text = name;
    }
    if (onlinePlayerIndicator)
        onlinePlayerIndicator->SetActive(UserHandler::Exists() && UserHandler::Instance().CurrentUser() &&
                                         !UserHandler::Instance().CurrentUser()->isLocal());
    streamsCopy.clear();
    for (const std::shared_ptr<GameLevelStream>& stream : GameLevels::Instance().GetStreamsCopy(false))
        if (!stream->streamLevels.empty()) streamsCopy.push_back(stream);

    const auto known = std::ranges::find(streamsCopy, currentStreamName, &GameLevelStream::StreamName);
    // Returns the player to the stream last on view. If that name is empty or no longer among the
    // streams, the stream view opens instead and clears it.
    if (!currentStreamName.empty() && known != streamsCopy.end())
        InitLevelView((*known)->DeepCopy());
    else
        InitStreamView();

    if (inventoryActivator)
        inventoryActivator->InventoryClosedListeners.Add(this, &StarsLevelSelector::OnInventoryClosed);
    // Parts that the settings rule out are removed: the shop and sticker book buttons are
    // destroyed, while the coin counter is only hidden.
    if (GameSettings::shopSettings.shopSystem == ShopSettings::ShopSystemType::NoShops && shopButton)
        Destroy(shopButton);
    if (!GameSettings::rewardSettings.useStickerBook && stickerBookButton) Destroy(stickerBookButton);
    if (GameSettings::rewardSettings.defaultReward == RewardType::None && coinCounter) coinCounter->SetActive(false);
}

void StarsLevelSelector::OnInventoryClosed() {
    if (petHolder) petHolder->ActivatePet();
}

// Shows every stream, open up to and including the first that is not passed and locked after it.
// With showAllLevels nothing is locked. Clearing the stream's name also makes a later selector
// start in this view.
void StarsLevelSelector::InitStreamView() {
    state = StarsLevelSelectorState::StreamView;
    currentStreamName.clear();
    if (backButton) backButton->SetActive(false);
    if (exitButton) exitButton->SetActive(true);
    ClearLevelsView();
    StreamMembersHolder& members = streamMembers;
    // The view stays hidden while its buttons are refilled, and comes back before the padding and
    // scroll position are set.
    members.streamViewObject->SetActive(false);
    // SetStream adds the glows of perfect streams again below, so the targets of the last visit
    // have to go first.
    if (members.pulse) members.pulse->Clear();
    latestStreamButton = nullptr;
    latestLevelButton = nullptr;

    const int count = static_cast<int>(streamsCopy.size());
    int latestIndex = -1;
    float elementWidth = 0;
    bool locked = false;
    std::vector<Ref<StarsStreamButton>> buttons;
    for (int i = 0; i < count; ++i) {
        // Asked for anew on each pass, because a clone made in the previous pass has added a
        // child. Button i reuses child i, so the panel is expected to hold nothing but stream
        // buttons.
        const auto& children = members.streamsPanel->Children();
        const Ref<StarsStreamButton> streamButton = i < static_cast<int>(children.size())
                                                        ? children[i]->GetComponent<StarsStreamButton>()
                                                        : Clone(members.streamButtonPrefab, members.streamsPanel);
        streamButton->sceneObject->SetActive(true);
        if (streamButton->image)
            streamButton->image->color =
                members.streamsColor.Evaluate(count > 1 ? static_cast<float>(i) / (count - 1) : 0);
        bool passed = false;
        streamButton->SetStream(streamsCopy[i], locked && !showAllLevels, members.pulse, passed);
        // The first stream not passed is the one to play now. It was filled as open just above,
        // and setting locked affects only the streams after it.
        if (!passed && !locked && !showAllLevels) {
            latestStreamButton = streamButton->button;
            latestIndex = i;
            locked = true;
        }
        // The first positive preferred width stands for all the buttons when the row's padding is
        // worked out.
        if (const Ref<LayoutElement> layout = streamButton->GetComponent<LayoutElement>();
            layout && elementWidth <= 0 && layout->preferredWidth > 0)
            elementWidth = layout->preferredWidth;
        buttons.push_back(streamButton);
    }
    const auto& children = members.streamsPanel->Children();
    // Buttons left over from a longer list are hidden and kept for reuse.
    for (size_t i = count; i < children.size(); ++i)
        children[i]->SetActive(false);
    // Nothing was marked, so either every stream is passed or all are shown; any stream will do.
    // latestIndex stays at -1, which leaves the row at its start.
    if (!latestStreamButton && count > 0) latestStreamButton = buttons[Random::Range(0, count)]->button;

    members.streamViewObject->SetActive(true);
    if (const Ref<HorizontalLayoutGroup> row = members.streamsPanel->GetComponent<HorizontalLayoutGroup>())
        HorizontalLayoutGroupExtensions::SetAutoPadding(*row, elementWidth);
    if (members.streamsScroll)
        members.streamsScroll->SetHorizontalPosition(
            latestIndex > 0 && count > 1 ? static_cast<float>(latestIndex) / (count - 1) : 0);
}

// Switches to one stream's levels. The name must be set before the chests load, because their
// identifiers contain it, and AddLevelButtons must run before the chests and the next-stream
// button, because it decides currentStreamPassed and the star totals.
void StarsLevelSelector::InitLevelView(std::shared_ptr<GameLevelStream> stream) {
    ClearLevelsView();
    latestStreamButton = nullptr;
    // AddLevelButtons takes a null latestLevelButton to mean that no unpassed level was found, so
    // a value left from another stream would make this one look unfinished.
    latestLevelButton = nullptr;
    if (backButton) backButton->SetActive(true);
    if (exitButton) exitButton->SetActive(false);
    LevelMembersHolder& members = levelMembers;
    members.currentStream = stream;
    currentStreamName = stream->StreamName();
    state = StarsLevelSelectorState::LevelView;
    streamMembers.streamViewObject->SetActive(false);
    members.levelViewObject->SetActive(true);
    if (members.streamNameText)
        members.streamNameText->text = stream->description.empty() ? stream->StreamName() : stream->description;
    AddLevelButtons(*stream);
    LoadTreasureChests();
    if (members.prevStreamButton) members.prevStreamButton->SetActive(true);
    if (members.statsButton) members.statsButton->SetActive(true);
    if (currentStreamPassed) ShowNextStreamButton();
}

// Called once all levels are passed. The button appears even when stars are lacking, but then it
// cannot be pressed, and the arrow on the first level holding the stream back shows where to earn
// more.
void StarsLevelSelector::ShowNextStreamButton() {
    const Ref<SceneObject>& next = levelMembers.nextStreamButton;
    if (!next) return;
    Ref<StarsLevelButton> holding;
    // A requirement of 1 or less skips the search, so passing the levels is enough to open the
    // next stream.
    if (GameSettings::levelSelection->streamAdvanceRequirement > 1)
        for (const Ref<StarsLevelButton>& levelButton : levelButtons)
            if (HoldsStreamBack(*levelButton->level, levelButton->levelStars)) {
                holding = levelButton;
                break;
            }
    next->SetActive(true);
    if (const Ref<Button> widget = next->GetComponent<Button>()) widget->SetInteractable(!holding);
    // Only a button that can be pressed pulses.
    if (!holding && levelMembers.pulse) levelMembers.pulse->AddTarget(next);
    if (holding && holding->tutorialArrow) holding->tutorialArrow->SetActive(true);
}

// Brings the level view back to a neutral state before either view is built: chests lose their
// listeners, the pulse its targets, and cards still lying about are destroyed.
void StarsLevelSelector::ClearLevelsView() {
    LevelMembersHolder& members = levelMembers;
    if (members.statsButton) members.statsButton->SetActive(false);
    members.levelViewObject->SetActive(false);
    if (members.pulse) members.pulse->Clear();
    if (members.prevStreamButton) members.prevStreamButton->SetActive(false);
    if (members.nextStreamButton) members.nextStreamButton->SetActive(false);
    ResetChest(members.bronzeChest);
    ResetChest(members.silverChest);
    ResetChest(members.goldChest);
    if (members.cardsParent) {
        // A copy of the list, so that destroying cards cannot disturb the walk over it.
        const std::vector<Ref<SceneObject>> cards = members.cardsParent->Children();
        for (auto card = cards.rbegin(); card != cards.rend(); ++card)
            Destroy(*card);
    }
    // Drops only the references. The button objects stay in their panel, where CreateLevelButton
    // picks them up again.
    levelButtons.clear();
}

// Builds the buttons of all active levels in order and gathers what the rest of the view needs:
// the star totals, the button to play next and whether the stream is passed.
void StarsLevelSelector::AddLevelButtons(GameLevelStream& stream) {
    LevelList levels;
    // The levels are copied because the module chooser changes generic ones and StartLevel may
    // take away a level's reward.
    for (const std::shared_ptr<GameLevel>& level : stream.streamLevels)
        if (!level->settings->inactive) levels.push_back(level->DeepCopy());
    currentStreamPassed = false;
    // The seed is derived from the stream's name, which ties the choice of modules to the stream
    // rather than to the shared Random.
    random = std::make_unique<RandomSource>(static_cast<uint32_t>(EncryptionTool::GetRandomSeed(stream.StreamName())));
    genericModuleChooser().ChooseGenericModules(levels, random.get());
    // Both totals start at zero here, since CreateLevelButton adds each level's stars to them.
    levelMembers.starsCount = levelMembers.maxStars = 0;
    const std::optional<LastFinishedLevelInfo> lastInfo = GameHandler::Instance().UseLastFinishedLevelInfo();
    // Passed by reference: CreateLevelButton sets it at the first level not yet passed, and the
    // levels after that come out locked.
    bool locked = false;
    for (int i = 0; i < static_cast<int>(levels.size()); ++i)
        levelButtons.push_back(CreateLevelButton(levels[i], i, locked, lastInfo));
    const std::vector<Ref<SceneObject>> children = levelMembers.levelButtonsPanel->Children();
    int buttons = 0;
    for (const Ref<SceneObject>& child : children)
        if (child->GetComponent<StarsLevelButton>() && buttons++ >= static_cast<int>(levels.size()))
            child->SetActive(false);
    // CreateLevelButton marks a button when its level is open and not passed. No mark therefore
    // means that all levels are passed; a stream with no active levels stays unpassed.
    if (!latestLevelButton && !levelButtons.empty()) {
        currentStreamPassed = true;
        // In a passed stream the first level with stars still missing is suggested, and a random
        // one when none is missing.
        const auto unfinished = std::ranges::find_if(levelButtons, [](const Ref<StarsLevelButton>& levelButton) {
            return levelButton->levelStars.stars < levelButton->levelStars.maxStars;
        });
        latestLevelButton = unfinished != levelButtons.end()
                                ? (*unfinished)->button
                                : levelButtons[Random::Range(0, static_cast<int>(levelButtons.size()))]->button;
    }
    if (levelMembers.starsText)
        levelMembers.starsText->text = fmt::format("{} / {}", levelMembers.starsCount, levelMembers.maxStars);
    // The maximum must be above zero, or a stream without stars would pulse as complete.
    if (levelMembers.starModel && levelMembers.pulse && levelMembers.starsCount >= levelMembers.maxStars &&
        levelMembers.maxStars > 0)
        levelMembers.pulse->AddTarget(levelMembers.starModel);
}

// Fills the button for one level, reusing the one at that position if there is one. It also adds
// to the star totals, may mark latestLevelButton and may set locked, so the levels have to be
// passed in order and once each.
Ref<StarsLevelButton> StarsLevelSelector::CreateLevelButton(const std::shared_ptr<GameLevel>& level, int levelIndex,
                                                            bool& locked,
                                                            const std::optional<LastFinishedLevelInfo>& lastInfo) {
    const Ref<SceneObject>& panel = levelMembers.levelButtonsPanel;
    std::vector<Ref<StarsLevelButton>> existing;
    // Only level buttons are collected, so a chest in the panel does not shift the numbering.
    for (const Ref<SceneObject>& child : panel->Children())
        if (const Ref<StarsLevelButton> found = child->GetComponent<StarsLevelButton>()) existing.push_back(found);
    const Ref<StarsLevelButton> levelButton = levelIndex < static_cast<int>(existing.size())
                                                  ? existing[levelIndex]
                                                  : Clone(levelMembers.levelButtonPrefab, panel);
    levelButton->sceneObject->SetActive(true);
    levelButton->sceneObject->name = "LevelButton " + level->LevelName();
    levelButton->level = level;
    // Switched off on reuse; ShowNextStreamButton may switch it on again after all buttons are
    // made.
    if (levelButton->tutorialArrow) levelButton->tutorialArrow->SetActive(false);
    if (levelButton->levelNumber) levelButton->levelNumber->text = fmt::format("{}", levelIndex + 1);
    if (levelButton->levelIcon) {
        const std::vector<std::shared_ptr<Sprite>> pictures = level->GetLevelPicture(levelIcons.get());
        if (!pictures.empty() && pictures.front()) levelButton->levelIcon->sprite = pictures.front();
    }
    const std::optional<ProtoPlayedLevelResult> best = Played().GetBestResult(level->FullName());
    const LevelStars stars = Played().GetLevelStars(*level, best);
    // Added before the locked branch returns, so locked levels count towards the total. Three
    // levels of 3 stars, with only the first passed at 2 stars, read "2 / 9".
    levelMembers.maxStars += stars.maxStars;
    levelButton->levelStars = stars;
    Button& widget = *levelButton->button;

    // What is changed here has to be undone in the open branch below, because the same button may
    // show an open level next time.
    if (locked && !showAllLevels) {
        widget.SetInteractable(false);
        if (levelButton->levelIcon) levelButton->levelIcon->material = greyOutMaterial;
        widget.colors.disabled = Color(0.6f, 0.6f, 0.6f, 1);
        if (levelButton->lockIcon) levelButton->lockIcon->SetActive(true);
        if (levelButton->starsPanel) levelButton->starsPanel->SetActive(false);
        if (levelButton->levelNumber) levelButton->levelNumber->color = Color::GRAY;
        if (levelButton->timesPlayedText) levelButton->timesPlayedText->sceneObject->SetActive(false);
        return levelButton;
    }
    widget.SetInteractable(true);
    if (levelButton->levelIcon) levelButton->levelIcon->material = nullptr;
    if (levelButton->lockIcon) levelButton->lockIcon->SetActive(false);
    if (levelButton->levelNumber) levelButton->levelNumber->color = Color::FromHex(0x2B2A4C);
    // A level closed further down for being finished is also disabled, and white keeps it from
    // being dimmed like a locked one.
    widget.colors.disabled = Color::WHITE;
    const int passed = Played().GetTimesPassed(level->FullName());
    // The first level not passed stays open and becomes the one to play next. Setting locked
    // closes the ones after it, unless showAllLevels is set.
    if (passed < 1) {
        latestLevelButton = levelButton->button;
        if (levelButton->starsPanel) levelButton->starsPanel->SetActive(stars.maxStars > 0);
        levelButton->ShowStars(stars.stars, stars.maxStars);
        locked = true;
    } else {
        if (levelButton->starsPanel) levelButton->starsPanel->SetActive(stars.maxStars >= 1);
        if (stars.maxStars >= 1) {
            const float before =
                lastInfo && lastInfo->previousBestResult ? lastInfo->previousBestResult->Percentage() : 0;
            const float now = best ? best->Percentage() : 0;
            // Stars are revealed one by one only for the level just finished, and only if its best
            // result rose. Going from 60 to 80 animates; a weaker replay leaves the best at 80,
            // the two values are equal, and the stars simply appear. No earlier result counts as
            // 0.
            if (lastInfo && lastInfo->levelName == level->FullName() && before < now)
                ShowStarsAnim(*levelButton, stars.stars, stars.maxStars);
            else
                levelButton->ShowStars(stars.stars, stars.maxStars);
            levelMembers.starsCount += stars.stars;
        }
        const LevelSettings::PassSettings& pass = level->settings->passSettings;
        // A level can be closed for good after its first pass, or only once all its stars are
        // earned.
        if (pass.unplayableAfterPassed || (pass.unplayableAfterMaxStars && stars.stars >= stars.maxStars)) {
            widget.SetInteractable(false);
            if (levelButton->levelIcon) levelButton->levelIcon->material = fullyPassedLevelMaterial;
        }
    }
    if (levelButton->timesPlayedText) {
        // An open level not passed yet hides its counter rather than showing x0.
        levelButton->timesPlayedText->sceneObject->SetActive(passed > 0);
        levelButton->timesPlayedText->text = fmt::format("x{}", passed);
    }
    return levelButton;
}

// LoadChest puts each chest at the end of the panel, so this order places gold after bronze.
void StarsLevelSelector::LoadTreasureChests() {
    LoadChest(levelMembers.bronzeChest, ChestLevel::bronze);
    LoadChest(levelMembers.goldChest, ChestLevel::gold);
    if (levelMembers.silverChest) levelMembers.silverChest->sceneObject->SetActive(false);
}

// This string is what the player's progress stores. For a stream named "animals" and a chest level
// with the value 2 it is "animals_2", so renaming a stream or renumbering ChestLevel would make
// opened chests count as unopened.
std::string StarsLevelSelector::ChestIdentifier(ChestLevel chestLevel) const {
    return currentStreamName + "_" + std::to_string(static_cast<int>(chestLevel));
}

// Shows a chest in one of three states: already opened, ready to open, or closed for now. Without
// rewards the chest is hidden.
void StarsLevelSelector::LoadChest(const Ref<TreasureChest>& chest, ChestLevel chestLevel) {
    if (!chest) return;
    if (GameSettings::rewardSettings.defaultReward == RewardType::None) {
        chest->sceneObject->SetActive(false);
        return;
    }
    // The chest joins the level buttons and goes last, so it follows the stream's levels.
    // ResetChest takes it out again.
    chest->sceneObject->SetParent(levelMembers.levelButtonsPanel);
    chest->sceneObject->SetAsLastSibling();
    chest->sceneObject->SetActive(true);
    if (IsChestOpened(chestLevel)) {
        // Returns before a listener is added, since an opened chest has nothing left to record.
        chest->SetAlreadyOpened(true, false);
        return;
    }
    const bool canOpen = CanOpenChest(chestLevel);
    chest->SetAlreadyOpened(false, canOpen);
    // The opening is recorded once the chest has stored its cards, so that leaving before then loses nothing.
    if (canOpen)
        chest->ClosedListeners.Add(this, chestLevel == ChestLevel::gold ? &StarsLevelSelector::GoldChestClosed
                                                                        : &StarsLevelSelector::BronzeChestClosed);
}

void StarsLevelSelector::BronzeChestClosed(Ref<TreasureChest>) {
    ChestOpened(ChestIdentifier(ChestLevel::bronze));
}

void StarsLevelSelector::GoldChestClosed(Ref<TreasureChest>) {
    ChestOpened(ChestIdentifier(ChestLevel::gold));
}

bool StarsLevelSelector::IsChestOpened(ChestLevel chestLevel) const {
    const auto opened = Progress().GetSetting<std::vector<std::string>>(ProgressID::treasureChest);
    return std::ranges::find(opened, ChestIdentifier(chestLevel)) != opened.end();
}

// Bronze asks for all levels passed, gold for all stars as well. Silver asks for one star per
// level plus half of the rest: with 10 levels and 30 stars that is 10 + 20 / 2 = 20.
bool StarsLevelSelector::CanOpenChest(ChestLevel chestLevel) const {
    switch (chestLevel) {
    case ChestLevel::bronze: return currentStreamPassed;
    case ChestLevel::gold: return currentStreamPassed && levelMembers.starsCount >= levelMembers.maxStars;
    case ChestLevel::silver: {
        const int count = static_cast<int>(levelButtons.size());
        return currentStreamPassed && levelMembers.starsCount >= count + (levelMembers.maxStars - count) / 2;
    }
    case ChestLevel::none: return false;
    }
    return false;
}

// Speaks about the stream on view, because the passed flag, the star totals and the name inside
// the chest identifiers are those that InitLevelView set up.
bool StarsLevelSelector::HasOpenableChests() const {
    return (currentStreamPassed && !IsChestOpened(ChestLevel::bronze)) ||
           (CanOpenChest(ChestLevel::gold) && !IsChestOpened(ChestLevel::gold));
}

// Reads the stored list, extends it and writes it back. An identifier already in the list is not
// added twice.
void StarsLevelSelector::ChestOpened(const std::string& chestIdentifier) {
    auto opened = Progress().GetSetting<std::vector<std::string>>(ProgressID::treasureChest);
    if (std::ranges::find(opened, chestIdentifier) == opened.end()) opened.push_back(chestIdentifier);
    Progress().SetSetting(ProgressID::treasureChest, opened);
}

// Undoes LoadChest. An inactive chest is skipped: LoadChest activates a chest before it adds a
// listener, so there is none to remove.
void StarsLevelSelector::ResetChest(const Ref<TreasureChest>& chest) {
    if (!chest || !chest->sceneObject->ActiveSelf()) return;
    chest->ClearOpenListeners();
    chest->ClosedListeners.Remove(this, &StarsLevelSelector::BronzeChestClosed);
    chest->ClosedListeners.Remove(this, &StarsLevelSelector::GoldChestClosed);
    chest->sceneObject->SetActive(false);
    // Out of the button panel, the chest no longer takes a place among the levels.
    if (levelMembers.levelsCanvas) chest->sceneObject->SetParent(levelMembers.levelsCanvas);
}

// Without an animation prefab the stars are shown at once, so the score appears either way.
void StarsLevelSelector::ShowStarsAnim(StarsLevelButton& levelButton, int stars, int maxStars) {
    if (!levelMembers.starsAnimationPrefab) return levelButton.ShowStars(stars, maxStars);
    const Ref<LevelStarsAnimation> animation =
        Clone(levelMembers.starsAnimationPrefab, levelButton.sceneObject)->GetComponent<LevelStarsAnimation>();
    // Activated before the reveal routine is started on it.
    animation->sceneObject->SetActive(true);
    animation->ShowStarsAnimation(Ref<StarsLevelButton>(&levelButton), stars, maxStars);
}

// With cheats on, records a pass for each level that has none and rebuilds the view. The rebuild
// is needed because locks, chests and the next-stream button are worked out only there. Levels
// already passed keep their records.
void StarsLevelSelector::SkipStream() {
    if (state != StarsLevelSelectorState::LevelView || currentStreamPassed || !Tolvani::CheatsEnabled()) return;
    for (const std::shared_ptr<GameLevel>& level : levelMembers.currentStream->streamLevels)
        if (Played().GetTimesPassed(level->FullName()) < 1) Played().AddTimes(level->FullName(), 1, 1);
    InitLevelView(levelMembers.currentStream);
}

void StarsLevelSelector::StartLevel(std::shared_ptr<GameLevel> level) {
    const LevelStars stars = Played().GetLevelStars(*level);
    // A level with nothing left to earn gives no reward: 3 of 3 stars drops it, 2 of 3 keeps it.
    // This writes into the level's settings, which is one reason the buttons hold copies.
    if (stars.stars >= stars.maxStars) level->settings->rewardSettings.rewardType = RewardType::None;
    BaseLevelSelector::StartLevel(std::move(level));
}

// Goes back one step at a time: an open statistics panel is closed first, the level view leads to
// the stream view, and only the stream view leaves the selector.
bool StarsLevelSelector::ExitModule() {
    if (streamStats && streamStats->sceneObject->ActiveSelf()) {
        streamStats->Hide();
        return false;
    }
    if (state == StarsLevelSelectorState::StreamView) {
        BaseLevelSelector::ExitModule();
        return true;
    }
    InitStreamView();
    return true;
}

void StarsLevelSelector::ProcessLevelCheat() {
    Game::Instance()->ActivateModule(SceneName::ListLevelSelector);
}

void StarsLevelSelector::OpenShop() {
    // The inventory is a static of ShopScreen, so it is set before the screen is activated.
    ShopScreen::shopInventory = Resources::LoadTemplate("shops/ClothesShop")->GetComponent<ShopInventory>();
    Game::Instance()->ActivateModule(SceneName::ShopScreen);
}

void StarsLevelSelector::OpenStickerBook() {
    Game::Instance()->ActivateModule(SceneName::StickerBook);
}

// Does nothing without a stream or when the scene has no statistics panel.
void StarsLevelSelector::ShowStreamStats(std::shared_ptr<GameLevelStream> stream) {
    if (stream && streamStats) streamStats->Show(std::move(stream));
}

// Finds the stream by name among the selector's own copies. In the stream view the name has been
// cleared, so no named stream matches and nothing opens.
void StarsLevelSelector::ShowCurrentStreamStats() {
    for (const std::shared_ptr<GameLevelStream>& stream : streamsCopy)
        if (stream->StreamName() == currentStreamName) return ShowStreamStats(stream);
}

}
