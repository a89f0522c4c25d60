#pragma once

#include "content/LevelSettings.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace WendraGame {

class LevelIconCollection;
struct Sprite;

/// One level of the levels file: its names, its settings and the content lines that its adaptation reads.
///
/// Levels are shared. Those of the database are for reading: take a `DeepCopy` to change or play one.
class GameLevel {
public:
    GameLevel() = default;
    /// A level without content, named after the template that gives its settings.
    explicit GameLevel(std::string templateName);

    /// "Stream:Level", or the level's name alone when it has no stream.
    const std::string& FullName() const { return fullName; }
    const std::string& StreamName() const { return streamName; }
    const std::string& LevelName() const { return levelName; }
    /// The name shown to users: the level's name unless another is set.
    const std::string& VisibleName() const { return visibleName ? *visibleName : levelName; }
    void SetFullName(std::string name);
    void SetStreamName(std::string name);
    void SetLevelName(std::string name);
    void SetVisibleName(std::string name) { visibleName = std::move(name); }
    const std::string& ToString() const { return fullName; }

    LevelSettings::ModuleSettings& moduleSettings() { return settings->moduleSettings; }
    const LevelSettings::ModuleSettings& moduleSettings() const { return settings->moduleSettings; }
    LevelSettings::AdaptationSettings& adaptationSettings() { return settings->adaptationSettings; }
    const LevelSettings::AdaptationSettings& adaptationSettings() const { return settings->adaptationSettings; }
    LevelSettings::AnalysisSettings& analysisSettings() { return settings->analysisSettings; }
    const LevelSettings::AnalysisSettings& analysisSettings() const { return settings->analysisSettings; }

    bool IsSupportLevel() const { return settings && settings->isSupportLevel; }
    bool IsReference() const { return !referenceLevel.empty() || !referenceFile.empty(); }
    /// True while the level waits for a generic-module chooser to give it a game.
    bool IsGeneric() const { return moduleSettings().gameModule == IngameModule::Generic; }

    /// Adds one trimmed content line, or for "file: path" every line of that text resource.
    void AddContentRawData(std::string_view data);
    /// Fills the content with the names of sounds in the level's sound folder.
    void AddTestItems(int numItems);

    /// The icon (null when it is missing) and then its overlay, if the level has one. Empty for a placeholder.
    /// `iconCollection`, which may be null, is searched before the resources.
    std::vector<std::shared_ptr<Sprite>> GetLevelPicture(const LevelIconCollection* iconCollection) const;
    /// The icon alone, with stand-ins for a missing one.
    std::shared_ptr<Sprite> GetLevelPicture(const LevelIconCollection* iconCollection,
                                            std::shared_ptr<Sprite> missingLevelIcon,
                                            std::shared_ptr<Sprite> demoLevelIcon) const;
    std::shared_ptr<Sprite> GetLevelPicture(std::string_view spriteName) const;

    std::shared_ptr<GameLevel> DeepCopy() const { return std::make_shared<GameLevel>(*this); }

    std::string description;
    std::string templateName;
    /// Marks a placeholder: a copy of its stream holds the least played level of the named stream in its place.
    std::string referenceNextFromStream;
    /// The full name of the level whose settings and content this one took.
    std::string referenceLevel;
    /// The text resource whose only level this one took.
    std::string referenceFile;
    /// The level's weight in random draws.
    float levelProbabilityMultiplier = 1;
    bool IsFromLevelQueue = false;
    /// The level's own setting lines, kept so that they can be applied again over a chosen game's base settings.
    SettingOverrides overrideSettingsRawData;
    std::vector<std::string> contentRawData;
    /// The level's "adaptationParams:" lines by line number.
    std::map<int, std::string> adaptationParamsRawData;
    /// Absent only in placeholders.
    OptionalLevelSettings settings;

private:
    void JoinNames();

    std::string fullName;
    std::string streamName;
    std::string levelName;
    std::optional<std::string> visibleName;
};

using LevelList = std::vector<std::shared_ptr<GameLevel>>;

}
