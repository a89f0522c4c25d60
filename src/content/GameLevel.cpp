/*
 * Holds a level's names, gathers its content lines and finds its pictures. The full name and its
 * two parts are stored side by side, and the setters rebuild one from the other so that they
 * agree. Content comes from given lines, from text resources or, for testing, from the names of
 * sound files. Pictures are looked up first in the caller's icon collection and then in the
 * resources.
 */
#include "content/GameLevel.h"

#include "content/LevelIconCollection.h"
#include "content/templates/LevelSettingsExtensions.h"
#include "core/LaunchConfig.h"
#include "core/ResourceList.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"

namespace WendraGame {

namespace {

// The level's own icon wins, then the one shared by its kind of game, and last a path made from
// the name of that kind.
std::string IconPath(const LevelSettings& settings) {
    if (!settings.levelIcon.empty()) return settings.levelIcon;
    const IngameModule kind = settings.moduleSettings.gameModule;
    const std::string_view sharedIcon = LevelSettingsExtensions::GetOverrideLevelIcon(kind);
    return sharedIcon.empty() ? "LevelIcons/" + EnumName(kind) : std::string(sharedIcon);
}

// An empty folder gives "sound" and "words" gives "sound/words", while "sound/words" stays as it
// is.
std::string SoundFolderPath(const std::string& soundFolder) {
    if (soundFolder.empty()) return "sound";
    return soundFolder.starts_with("sound") ? soundFolder : "sound/" + soundFolder;
}

/// "sound/words/cat$2.wav" is a recording of "cat".
std::string ItemNameOf(std::string_view soundPath) {
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole path is kept.
    const std::string_view file = soundPath.substr(soundPath.rfind('/') + 1);
    const size_t variant = file.find('$');
    // "dog.wav" has no variant mark and is cut at the dot. With neither mark nor dot the name
    // stays whole.
    return std::string(file.substr(0, variant != std::string_view::npos ? variant : file.find('.')));
}

}

GameLevel::GameLevel(std::string templateName)
    : templateName(templateName), settings(LevelSettings::GetAddTemplate(templateName)) {
    // The parameter hides the member of the same name, and it is moved from only here, after both
    // initialisers have read it.
    SetFullName(std::move(templateName));
}

void GameLevel::SetFullName(std::string name) {
    if (name == fullName) return;
    fullName = std::move(name);
    const size_t colon = fullName.find(':');
    // Only the first colon divides: "Farm:Cows:2" is level "Cows:2" of stream "Farm". A leading
    // colon names no stream, so ":Cows" is a level name as a whole.
    const bool hasStream = colon != std::string::npos && colon > 0;
    streamName = hasStream ? fullName.substr(0, colon) : "";
    levelName = hasStream ? fullName.substr(colon + 1) : fullName;
}

void GameLevel::SetStreamName(std::string name) {
    streamName = std::move(name);
    JoinNames();
}

void GameLevel::SetLevelName(std::string name) {
    levelName = std::move(name);
    JoinNames();
}

// Must follow any change to one of the parts, or FullName() would still give the old name.
void GameLevel::JoinNames() {
    fullName = streamName.empty() ? levelName : streamName + ":" + levelName;
}

void GameLevel::AddContentRawData(std::string_view data) {
    constexpr std::string_view FILE_KEY = "file:";
    std::string line = Text::Trim(data);
    if (!line.starts_with(FILE_KEY)) {
        contentRawData.push_back(std::move(line));
        return;
    }

    const std::string path = Text::Trim(line.substr(FILE_KEY.size()));
    const std::string text = ResourceList::Instance().GetText(path).value_or("");
    if (text.empty()) {
        Log::Error("Levels file refers to the file \"{}\" but it was not found.", path);
        return;
    }
    // These lines go in as they are split, without the trimming above, and a "file:" among them is
    // not followed.
    std::ranges::move(Text::SplitLines(text), std::back_inserter(contentRawData));
}

void GameLevel::AddTestItems(int numItems) {
    // A reference, so the folder chosen below stays in the level's settings after this call. The
    // level must have settings.
    std::string& soundFolder = settings->trialSettings.soundFolder;
    if (LaunchConfig::Instance().gameID == GameID::WendraGame_French) soundFolder = "sound/stream1";

    const std::string folder = SoundFolderPath(soundFolder);
    for (const std::string& path : ResourceList::Instance().ListSoundsInDirectory(folder, true, false)) {
        // Lines that were there before count towards the limit: with 3 present and a limit of 5,
        // at most 2 are added.
        if (std::ssize(contentRawData) >= numItems) break;
        std::string item = ItemNameOf(path);
        // Several recordings of one word give a single item.
        if (std::ranges::count(contentRawData, item) == 0) contentRawData.push_back(std::move(item));
    }

    if (!contentRawData.empty()) {
        Log::Info("Added {} test items", contentRawData.size());
        return;
    }
    Log::Warning("Could not find any items in {}, faking items", folder);
    // Reached only when the content is still empty; a limit of 3 gives "1", "2" and "3".
    for (int item = 1; item <= numItems; ++item)
        contentRawData.push_back(std::to_string(item));
}

std::vector<std::shared_ptr<Sprite>> GameLevel::GetLevelPicture(const LevelIconCollection* iconCollection) const {
    if (!settings) return {};

    const auto find = [&](const std::string& path) {
        auto icon = iconCollection ? iconCollection->GetLevelIcon(path) : nullptr;
        return icon ? icon : GetLevelPicture(path);
    };
    // With settings present the list has at least this entry, even if it is null, and the overload
    // below relies on that when it calls front().
    std::vector pictures{find(IconPath(*settings))};
    if (!settings->iconOverlay.empty()) pictures.push_back(find(settings->iconOverlay));
    return pictures;
}

std::shared_ptr<Sprite> GameLevel::GetLevelPicture(const LevelIconCollection* iconCollection,
                                                   std::shared_ptr<Sprite> missingLevelIcon,
                                                   std::shared_ptr<Sprite> demoLevelIcon) const {
    if (!settings) return missingLevelIcon;
    if (auto icon = GetLevelPicture(iconCollection).front()) return icon;
    const bool isDemo = analysisSettings().levelIntention == LevelIntention::DEMO;
    return isDemo && demoLevelIcon ? demoLevelIcon : missingLevelIcon;
}

std::shared_ptr<Sprite> GameLevel::GetLevelPicture(std::string_view spriteName) const {
    try {
        return ResourceList::Instance().GetSprite(spriteName);
    } catch (const Exception&) {
        Log::Error("No sprite for level {}", fullName);
        // The log adds the level's name, which the lookup doesn't know; the exception still
        // reaches the caller.
        throw;
    }
}

}
