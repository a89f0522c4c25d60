#pragma once

#include "content/choosers/GenericModuleChooser.h"
#include "engine/audio/AudioClip.h"
#include "engine/base/Color.h"
#include "engine/base/Curve.h"
#include "levelselector/BaseLevelSelector.h"
#include "player/records/PlayedLevels.h"

namespace WendraGame {

class AudioSource;
class Button;
class CanvasLabel;
class GameLevelStream;
class Image;
class InventoryActivator;
class Material;
class ParticleSystem;
class PetSpawner;
class PulseAnimationSynched;
class ScrollView;
class Slider;
class StarsLevelButton;
class StarsStreamButton;
class StreamStats;
class StreamStatsButton;
class TreasureChest;
struct ProtoPlayedLevelResult;
struct LastFinishedLevelInfo;

/// Plays the generic levels of a stream with a generator seeded by the stream's name, so that a stream shows the same
/// games on every visit; it never takes a level out of the list.
class StarsGenericModuleChooser : public DefaultGenericModuleChooser {
public:
    void ChooseGenericModules(LevelList& availableLevels, RandomSource* random = nullptr) override;
};

/// The streams as a row of cards that open one after another, and a stream's levels as a grid of buttons with their
/// stars, which also open one after another; a bronze chest for passing a stream and a gold one for all its stars.
class StarsLevelSelector : public BaseLevelSelector {
public:
    WENDRA_NESTED_ENUM(StarsLevelSelectorState, int32_t, StreamView, LevelView);
    WENDRA_NESTED_ENUM(ChestLevel, uint8_t, none, bronze, silver, gold);

    struct StreamMembersHolder {
        static void Describe(Description<StreamMembersHolder>& d);

        Ref<SceneObject> streamViewObject;
        Ref<SceneObject> streamsPanel;
        Ref<StarsStreamButton> streamButtonPrefab;
        Ref<ScrollView> streamsScroll;
        Gradient streamsColor;
        Ref<PulseAnimationSynched> pulse;
    };

    struct LevelMembersHolder {
        static void Describe(Description<LevelMembersHolder>& d);

        Ref<SceneObject> levelViewObject;
        Ref<CanvasLabel> streamNameText;
        Ref<CanvasLabel> streamDescriptionText;
        Ref<StarsLevelButton> levelButtonPrefab;
        Ref<SceneObject> levelButtonsPanel;
        Ref<CanvasLabel> starsText;
        Ref<SceneObject> starsAnimationPrefab;
        Ref<SceneObject> starModel;
        Ref<PulseAnimationSynched> pulse;
        Ref<TreasureChest> bronzeChest;
        Ref<TreasureChest> silverChest;
        Ref<TreasureChest> goldChest;
        Ref<SceneObject> levelsCanvas;
        Ref<SceneObject> cardsParent;
        Ref<SceneObject> statsButton;
        Ref<SceneObject> prevStreamButton;
        Ref<SceneObject> nextStreamButton;
        int32_t starsCount = 0;
        int32_t maxStars = 0;
        std::shared_ptr<GameLevelStream> currentStream;
    };

    static void Describe(Description<StarsLevelSelector>& d);

    static Ref<StarsLevelSelector> Instance();
    /// The stream of the level view, kept for the whole run so that play comes back to it; empty in the stream view.
    static inline std::string currentStreamName;
    static void PlayerChanged() { currentStreamName.clear(); }

    StarsLevelSelectorState State() const { return state; }
    IGenericModuleChooser& genericModuleChooser() override;
    void InitStreamView();
    void InitLevelView(std::shared_ptr<GameLevelStream> stream);
    void ShowStreamLevels(std::shared_ptr<GameLevelStream> stream) { InitLevelView(std::move(stream)); }
    /// The streams that have active levels, in the file's order.
    const std::vector<std::shared_ptr<GameLevelStream>>& Streams() const { return streamsCopy; }
    void ClearLevelsView();
    void LoadTreasureChests();
    bool IsChestOpened(ChestLevel chestLevel) const;
    bool CanOpenChest(ChestLevel chestLevel) const;
    bool HasOpenableChests() const;
    void ShowStarsAnim(StarsLevelButton& levelButton, int stars, int maxStars);
    void SkipStream();
    void OnInventoryClosed();
    using BaseLevelSelector::StartLevel;
    /// A level that has all its stars is played without a reward.
    void StartLevel(std::shared_ptr<GameLevel> level) override;
    bool ExitModule() override;
    void ProcessLevelCheat() override;
    void OpenShop();
    void OpenStickerBook();
    /// Nothing for no stream.
    void ShowStreamStats(std::shared_ptr<GameLevelStream> stream);
    void ShowCurrentStreamStats();

    Ref<Button> latestStreamButton;
    Ref<Button> latestLevelButton;
    bool currentStreamPassed = false;
    bool showAllLevels = false;
    const std::vector<Ref<StarsLevelButton>>& LevelButtons() const { return levelButtons; }
    LevelMembersHolder levelMembers;
    StreamMembersHolder streamMembers;

    Ref<SceneObject> backButton;
    Ref<SceneObject> coinCounter;
    Ref<SceneObject> shopButton;
    Ref<SceneObject> stickerBookButton;
    std::shared_ptr<Material> greyOutMaterial;
    std::shared_ptr<Material> fullyPassedLevelMaterial;
    Ref<CanvasLabel> playerNameText;
    Ref<SceneObject> onlinePlayerIndicator;
    Ref<PetSpawner> petHolder;
    Ref<InventoryActivator> inventoryActivator;
    Ref<StreamStats> streamStats;

private:
    void OnStart() override;
    void AddLevelButtons(GameLevelStream& stream);
    Ref<StarsLevelButton> CreateLevelButton(const std::shared_ptr<GameLevel>& level, int levelIndex, bool& locked,
                                            const std::optional<LastFinishedLevelInfo>& lastLevelInfo);
    void ResetChest(const Ref<TreasureChest>& treasureChest);
    void LoadChest(const Ref<TreasureChest>& treasureChest, ChestLevel chestLevel);
    std::string ChestIdentifier(ChestLevel chestLevel) const;
    void ChestOpened(const std::string& chestIdentifier);
    void BronzeChestClosed(Ref<TreasureChest> chest);
    void GoldChestClosed(Ref<TreasureChest> chest);
    void ShowNextStreamButton();

    StarsLevelSelectorState state = StarsLevelSelectorState::StreamView;
    std::vector<std::shared_ptr<GameLevelStream>> streamsCopy;
    std::vector<Ref<StarsLevelButton>> levelButtons;
    std::unique_ptr<RandomSource> random;
};

/// One level of the level view: its number, picture and stars, and a lock until the level before it is passed.
class StarsLevelButton : public Component {
public:
    static void Describe(Description<StarsLevelButton>& d);

    void StartLevel();
    void ShowStars(int stars, int maxStars);
    void SetStarsVisible(int stars, int maxStars);
    static void ShowStarGlow(const Ref<Image>& star, const Ref<PulseAnimationSynched>& pulse);

    std::shared_ptr<GameLevel> level;
    Ref<Image> levelIcon;
    Ref<SceneObject> starsPanel;
    std::vector<Ref<Image>> stars;
    Ref<SceneObject> lockIcon;
    Ref<CanvasLabel> levelNumber;
    Ref<CanvasLabel> timesPlayedText;
    Ref<Button> button;
    Color starBrightColor{1, 1, 1, 1};
    Color starDimColor{0.5f, 0.5f, 0.5f, 1};
    Ref<SceneObject> tutorialArrow;
    LevelStars levelStars;
};

/// One stream of the stream view, in its colour, with how far the child has come and the stars collected.
class StarsStreamButton : public Component {
public:
    static void Describe(Description<StarsStreamButton>& d);

    void SetStream(std::shared_ptr<GameLevelStream> newStream, bool locked, Ref<PulseAnimationSynched> pulse,
                   bool& streamPassed);
    void SelectStream();
    const std::shared_ptr<GameLevelStream>& Stream() const { return stream; }

    Ref<CanvasLabel> streamName;
    Ref<CanvasLabel> streamDescription;
    Ref<SceneObject> starsPanel;
    Ref<CanvasLabel> starCount;
    Ref<Image> progressBar;
    Ref<SceneObject> lockImage;
    Ref<Button> button;
    Ref<Image> image;
    Ref<SceneObject> perfectGlow;
    Ref<SceneObject> passedMark;
    Ref<Image> star;
    Color allStarsColor{1, 0.84f, 0.29f, 1};
    Color greydStarColor{0.7f, 0.7f, 0.7f, 1};
    Ref<SceneObject> starGlow;
    Ref<StreamStatsButton> streamStatsButton;

private:
    std::shared_ptr<GameLevelStream> stream;
};

/// Opens the statistics of its stream, or of the stream on show when it has none, for an adult past the gate.
class StreamStatsButton : public Component {
public:
    static void Describe(Description<StreamStatsButton>& d);

    void ShowStreamStats();

    std::shared_ptr<GameLevelStream> stream;
};

/// Goes to the stream before or after the one on show, among those with levels.
class StreamChangeButton : public Component {
public:
    static void Describe(Description<StreamChangeButton>& d);

    void Init();
    void OnClick();

    bool previous = false;
    Ref<CanvasLabel> buttonText;
    Ref<SceneObject> tutorialArrow;

private:
    void OnEnable() override { Init(); }

    std::string streamName;
};

/// The stars lighting up one by one after a better result.
class LevelStarsAnimation : public Component {
public:
    static void Describe(Description<LevelStarsAnimation>& d);

    void ShowStarsAnimation(Ref<StarsLevelButton> levelButton, int stars, int maxStars);

    AudioClipPtr starBling;
    Ref<ParticleSystem> particles;

private:
    Routine StarsRevealRoutine(Ref<StarsLevelButton> levelButton, int stars, int maxStars);
};

}
