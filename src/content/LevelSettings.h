#pragma once

#include "content/params/Param.h"
#include "core/ItemCase.h"
#include "data/LevelEnums.h"
#include "engine/base/OrderedMap.h"
#include "shell/settings/SettingsEnums.h"

#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

struct LogEventParameter;

/// Setting names ("maxItems", "passSettings.levelTimeOut") with the text of their values, in file order.
using SettingOverrides = OrderedMap<std::string, std::string>;

/// Everything that says how one level is played, passed, rewarded, logged and introduced.
///
/// The tree is a plain value: a copy shares nothing with its source. An empty text means "not set".
/// A field that the levels file may set needs a row in LevelSettingsFields.cpp.
class LevelSettings {
public:
    struct ModuleSettings {
        IngameModule gameModule = IngameModule::Generic;
        /// The kinds a `Generic` level may be played with.
        std::vector<IngameModule> possibleGameModules;
        /// The most answers the game can show at once; -1 is no limit.
        int maxItemsOnScreen = 21;
        bool showSpeedFeedback = false;
        /// The progress counter that the level advances; below 0 is none.
        int progressType = -1;
        std::vector<int> blacklistedCardIDs;

        bool HasModuleParams() const { return !moduleParams.empty(); }
        bool HasSetting(ParamKey key) const { return Find(key) != nullptr; }
        void AddModuleParam(ParamKey key, ParamValue value);

        /// The key must match exactly: a member of the same name in another game's enumeration is another key.
        template <class T>
        T GetModuleParam(ParamKey key, T defaultValue) const {
            const ParamValue* value = Find(key);
            return value ? value->As<T>() : defaultValue;
        }
        std::string GetModuleParam(ParamKey key, const char* defaultValue) const {
            return GetModuleParam<std::string>(key, defaultValue);
        }

        bool operator==(const ModuleSettings&) const = default;

    private:
        const ParamValue* Find(ParamKey key) const;

        std::vector<Param> moduleParams;
    };

    struct AdaptationSettings {
        AdaptationType adaptation = AdaptationType::UNDEFINED;
        /// 0 or less lets the adaptation or the time-based estimate decide.
        int trialCount = 0;
        int maxItems = 8;
        int minItems = 2;
        /// How many copies of the trial's items a game puts on the screen.
        int itemCountMultiplier = 1;
        /// When above 0, the upper bound of the time-based trial estimate.
        int maximumTrialCount = 0;
        bool CountOnlyCorrectTrialsForLevelEnding = false;
        int practiceTrialsInBeginning = 0;

        bool HasAdaptationParams() const { return !adaptationParams.empty(); }
        /// Unlike reading, this tells apart keys of the same name.
        bool HasSetting(ParamKey key) const;
        /// Replaces any earlier value of the same name.
        void AddAdaptationParam(ParamKey key, ParamValue value);

        /// Matches by name alone, so an adaptation finds what a template stored for a related one.
        template <class T>
        T GetAdaptationParam(ParamKey key, T defaultValue) const {
            const ParamValue* value = Find(key.Name());
            return value ? value->As<T>() : defaultValue;
        }
        std::string GetAdaptationParam(ParamKey key, const char* defaultValue) const {
            return GetAdaptationParam<std::string>(key, defaultValue);
        }

        /// The key under which a parameter of that name is kept; empty when there is none.
        std::optional<ParamKey> FindKey(std::string_view name) const;
        std::vector<LogEventParameter> GetLoggableAdaptationParams() const;
        /// Warns of every name that occurs twice.
        void VerifyAdaptationParamNames(std::string_view levelName) const;

        bool operator==(const AdaptationSettings&) const = default;

    private:
        const ParamValue* Find(std::string_view name) const;

        std::vector<Param> adaptationParams;
    };

    struct RewardSettings {
        RewardType rewardType = RewardType::GameDefault;
        /// For example a number of coins.
        std::string rewardParameter;
        RewardType failedRewardType = RewardType::GameDefault;
        std::string failedRewardParameter;
        ScoreMeterType scoreMeterType = ScoreMeterType::GAME_DEFAULT;
        ScoreMeterProgressType scoreMeterProgressType = ScoreMeterProgressType::GAME_DEFAULT;

        bool operator==(const RewardSettings&) const = default;
    };

    /// Times are in seconds; a time or a limit of 0 is switched off.
    struct PassSettings {
        LevelPassType levelPassType = LevelPassType::Always;
        /// The count, percentage or number of mistakes that the pass type speaks of.
        int levelPassParameter = 0;
        int skipLevelAfterTries = 0;
        int maxMistakesPerItem = 0;
        float levelTimeOut = 0;
        /// Forbids trial cards, which would bend the time limit.
        bool strictLevelTimeOut = false;
        /// The playing time that the content should fill.
        float desiredContentTime = 0;
        /// A longer pause aborts the level.
        float levelPauseTimeout = 300;
        /// A longer pause cancels the active trial.
        float trialPauseTimeout = 15;
        bool unplayableAfterPassed = false;
        bool unplayableAfterMaxStars = false;

        bool operator==(const PassSettings&) const = default;
    };

    struct AnalysisSettings {
        LevelIntention levelIntention = LevelIntention::LEVEL;
        AnalysisMethod analysisMethod = AnalysisMethod::Default;
        bool logItems = true;
        std::string analysisType;
        ContentType contentType = ContentType::Undefined;

        bool operator==(const AnalysisSettings&) const = default;
    };

    /// Times are in seconds; 0 is never.
    struct TrialSettings {
        bool hourglassVisible = false;
        float trialTimeout = 0;
        /// Texts fade out as the trial's time runs.
        bool fadeTexts = false;
        /// The time-out follows the child's reading speed.
        bool adaptiveTimeout = false;
        float trialTimeoutDelay = 0;
        int allowedSoundReplays = 100;
        /// The stimulus is replayed once when a trial has lasted this long.
        double automatedReplayStimuliTime = 0;
        float autoPauseTime = 0;
        std::string soundFolder;
        std::string imageFolder;

        bool operator==(const TrialSettings&) const = default;
    };

    struct ItemSettings {
        std::string font;
        bool allowChangeItemCase = true;
        ItemCase overrideItemCase = ItemCase::Undefined;

        bool operator==(const ItemSettings&) const = default;
    };

    struct DemoSettings {
        std::string demoSequence;
        std::string joinDemo;
        std::string demoLevel;
        std::string demoInstructions;

        bool HasDemo() const { return !joinDemo.empty() || !demoLevel.empty() || !demoSequence.empty(); }

        bool operator==(const DemoSettings&) const = default;
    };

    struct InstructionSettings {
        std::string instructionSounds;
        std::string instructionsText;
        InstructorType instructorType = InstructorType::Default;
        bool repeatInstructionsEveryTrial = false;
        bool repeatInstructionsAfterWrong = false;

        bool operator==(const InstructionSettings&) const = default;
    };

    LevelSettings() = default;
    /// Throws for an empty name.
    explicit LevelSettings(std::string name);

    /// The tree of a named template, built on first use and kept for the run. Throws for an unknown name.
    static const LevelSettings& GetAddTemplate(std::string_view templateName);
    /// Keeps a tree under its name, which must be new.
    static const LevelSettings& AddTemplate(LevelSettings settings);
    /// Template trees depend on the edition, so they must be forgotten when another one is loaded.
    static void ClearTemplates();

    /// Throws unless the levels file may set the field of this name.
    static void CheckSettingKey(std::string_view key);
    /// Sets fields by name, in order. Throws at the first entry that fails; earlier ones stay applied.
    void ApplyOverrideSettings(const SettingOverrides& overrideSettingsRawData);

    LevelSettings DeepCopy() const { return *this; }
    bool AllowCards() const { return analysisSettings.levelIntention == LevelIntention::LEVEL; }
    /// Warns when a trial may hold more items than the game can show.
    void CheckMaxItems() const;

    bool operator==(const LevelSettings&) const = default;

    ModuleSettings moduleSettings;
    AdaptationSettings adaptationSettings;
    RewardSettings rewardSettings;
    PassSettings passSettings;
    AnalysisSettings analysisSettings;
    TrialSettings trialSettings;
    ItemSettings itemSettings;
    DemoSettings demoSettings;
    InstructionSettings instructionSettings;

    /// The template the tree came from.
    std::string Name;
    std::string description;
    /// Without one the game makes up a background.
    std::string background;
    /// Choosers pass over an inactive level.
    bool inactive = false;
    std::string theme;
    /// Levels to schedule when the child struggles with this one.
    std::string trainingLevels;
    std::string levelIcon;
    /// A second picture, drawn over the icon.
    std::string iconOverlay;
    bool isSupportLevel = false;
};

/// Settings that may be absent. Which levels have none is up to the levels file, so following an empty one throws.
class OptionalLevelSettings : public std::optional<LevelSettings> {
public:
    using optional::optional;
    using optional::operator=;

    LevelSettings& operator*() { return has_value() ? value() : ThrowMissing(); }
    const LevelSettings& operator*() const { return has_value() ? value() : ThrowMissing(); }
    LevelSettings* operator->() { return &**this; }
    const LevelSettings* operator->() const { return &**this; }

private:
    [[noreturn]] static LevelSettings& ThrowMissing();
};

}
