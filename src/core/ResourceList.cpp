/*
 * Builds two maps from an index of resource paths, one for sounds and one for pictures, keyed by
 * the lower-case file name without its extension. Searches by name pick versions from these maps
 * and compare their folders as normalized, lower-case keys. Loading by path does not use the maps:
 * it trims the path and asks Resources directly, so a file can load without standing in the index.
 * The shared list is built on first use and lasts until DeInit or the next ForceInit.
 */
#include "core/ResourceList.h"

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace WendraGame {

namespace {

// Entries here and below are in lower case and include the dot, because GetExtensionType compares
// them with the lower-cased text from the last dot on.
constexpr std::string_view SOUND_EXTENSIONS[] = {".mp3", ".ogg", ".wav"};
constexpr std::string_view IMAGE_EXTENSIONS[] = {".png", ".jpg", ".psd", ".tiff", ".gif"};
constexpr char VARIANT_MARK = '$';

// Null before the first use and after DeInit. ForceInit and DeInit destroy the old list, so a
// reference from Instance() must not be kept across them.
std::unique_ptr<ResourceList> instance;

// Backslashes are turned first, so that mixed runs shrink as well: "a\/b//c" becomes "a/b/c".
std::string WithSingleSlashes(std::string_view path) {
    std::string result;
    for (const char character : Text::Replace(path, "\\", "/")) {
        if (character != '/' || !result.ends_with('/')) result += character;
    }
    return result;
}

/// The form in which folders are compared.
std::string FolderKey(std::string_view directory) {
    // The closing slash makes a prefix test stop at a folder's border: "sounds/a/" does not match
    // "sounds/ab/". An empty folder gives "/", the key of files that have no folder.
    return Text::ToLower(ResourceListHelper::NormalizeDirectory(directory)) + '/';
}

// Without a dot, rfind gives npos and the whole text is kept. "good.old.wav" becomes "good.old".
std::string BeforeLastDot(const std::string& text) {
    return text.substr(0, text.rfind('.'));
}

/// The folder, without its slash, and the file name.
std::pair<std::string, std::string> SplitPath(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    if (slash == std::string_view::npos) return {"", std::string(path)};
    return {std::string(path.substr(0, slash)), std::string(path.substr(slash + 1))};
}

// The part after the last dot goes, whatever it is, so a name with a dot of its own needs its
// extension: "1.5.wav" gives "1.5", but "1.5" gives "1". A name with illegal characters is logged
// and returned unchanged.
std::string SoundNameWithoutExtension(const std::string& name) {
    if (name.ends_with('.')) return name;
    // Taken as unsigned char so that UTF-8 bytes above 127 do not turn negative and count as
    // control characters.
    const auto isIllegal = [](unsigned char character) { return character < ' ' || std::strchr("\"<>|", character); };
    if (std::ranges::none_of(name, isIllegal)) return BeforeLastDot(name);
    Log::Error("Invalid sound name: '{}', is the item/level defined correctly? Illegal characters in path.", name);
    return name;
}

void WarnOfMissingFile(std::string_view path) {
    Log::Warning("File \"{0}\" (resource path: {0}) does not exist", path);
}

}

std::string ResourceListHelper::NormalizeDirectory(std::string_view directory) {
    std::string normal = WithSingleSlashes(directory);
    // Removing one slash is enough, since runs were shrunk above. "/" alone becomes empty.
    if (normal.ends_with('/')) normal.pop_back();
    return normal;
}

// Lines with another extension or none, blank lines included, are skipped.
ResourceList::ResourceList(std::string_view index) {
    for (const std::string& line : Text::SplitLines(index)) {
        const ExtensionType type = GetExtensionType(line);
        if (type == ExtensionType::SOUND) Add(soundFileNames, line);
        if (type == ExtensionType::IMAGE) Add(imageFileNames, line);
    }
}

void ResourceList::Add(FilesByName& files, const std::string& filePath) {
    const auto [folder, fileName] = SplitPath(filePath);
    // The set owns the folder key and the version only views it. Set nodes do not move when others
    // are inserted, and a folder seen before yields its existing key, so the view stays valid as
    // long as the list.
    const ResourceVersion version{filePath, *directories.insert(FolderKey(folder)).first};
    const std::string name = Text::ToLower(BeforeLastDot(fileName));
    // Cut at the first mark: "Good$2.wav" is filed under "good" here and under "good$2" below.
    // Both entries hold the same path.
    if (const size_t mark = name.find(VARIANT_MARK); mark != std::string::npos)
        files[name.substr(0, mark)].push_back(version);
    files[name].push_back(version);
}

ResourceList& ResourceList::Instance() {
    if (!instance) ForceInit();
    return *instance;
}

void ResourceList::ForceInit() {
    std::string index;
    // The line break keeps the last path of one layer from running into the first of the next. The
    // order of the layers matters, since FindImage takes the first match.
    for (const ResourceFile* file : Resources::FindInEveryLayer("resources", "txt"))
        index += file->ReadAll() + "\n";
    // The new list is complete before it replaces the old one, so an exception while reading
    // leaves the old list in place.
    instance = std::make_unique<ResourceList>(index);
}

void ResourceList::DeInit() {
    instance.reset();
}

// Folder "Sounds/FI" and name "Words\Good.wav" give the folder key "sounds/fi/words/" and the name
// "good". That finds good.wav and good$2.wav there and in deeper folders.
std::optional<RandomSound> ResourceList::GetRandomSound(std::string_view soundFolder,
                                                        std::string_view soundName) const {
    const auto [subfolder, fileName] = SplitPath(ResourceListHelper::NormalizeDirectory(Text::ToLower(soundName)));
    const std::string base = ResourceListHelper::NormalizeDirectory(soundFolder);
    // With an empty base no slash may be put in front: "/words/" would not match the stored key
    // "words/".
    const std::string folder = FolderKey(base.empty() ? subfolder : base + '/' + subfolder);

    const std::vector<ResourceVersion>* versions = soundFileNames.TryGet(SoundNameWithoutExtension(fileName));
    if (!versions) return std::nullopt;
    RandomSound found;
    for (const ResourceVersion& version : *versions) {
        if (version.directoryPath.starts_with(folder)) found.sounds.push_back(version.filePath);
    }
    // An unknown name and a name found only in other folders both give nullopt, so a returned
    // RandomSound has at least one path.
    return found.sounds.empty() ? std::nullopt : std::optional(std::move(found));
}

// The picture's name must come without an extension, as the map's keys have none. The folder is
// only lower-cased, not normalized: it needs forward slashes, and "pics/an" also matches
// "pics/animals/".
std::optional<std::string> ResourceList::FindImage(std::string_view imageFolder, std::string_view image) const {
    const std::vector<ResourceVersion>* versions = imageFileNames.TryGet(Text::ToLower(image));
    if (!versions) return std::nullopt;
    const std::string folder = Text::ToLower(imageFolder);
    for (const ResourceVersion& version : *versions) {
        if (version.directoryPath.starts_with(folder)) return version.filePath;
    }
    return std::nullopt;
}

std::vector<std::string> ResourceList::List(const FilesByName& files, std::string_view directory,
                                            bool includeSubDirectories, bool removeExtensions) {
    const std::string folder = FolderKey(directory);
    std::vector<std::string> paths;
    for (const auto& [name, versions] : files) {
        for (const ResourceVersion& version : versions) {
            // For "Sounds", a file in "sounds/fi/" is listed only with subfolders included. The
            // paths returned keep the letter case of the index.
            if (includeSubDirectories ? version.directoryPath.starts_with(folder) : version.directoryPath == folder)
                paths.push_back(removeExtensions ? BeforeLastDot(version.filePath) : version.filePath);
        }
    }
    return paths;
}

std::vector<std::string> ResourceList::ListSoundsInDirectory(std::string_view directory, bool includeSubDirectories,
                                                             bool removeExtensions) const {
    return List(soundFileNames, directory, includeSubDirectories, removeExtensions);
}

std::vector<std::string> ResourceList::ListImagesInDirectory(std::string_view directory, bool includeSubDirectories,
                                                             bool removeExtensions) const {
    return List(imageFileNames, directory, includeSubDirectories, removeExtensions);
}

// The path goes to Resources without its extension and in the letter case given.
std::shared_ptr<AudioClip> ResourceList::GetSound(std::string_view resourcePath) const {
    const std::string path = TrimResourcePath(resourcePath, true);
    std::shared_ptr<AudioClip> clip = Resources::Load<AudioClip>(path);
    if (!clip) WarnOfMissingFile(path);
    return clip;
}

std::shared_ptr<Sprite> ResourceList::GetSprite(std::string_view resourcePath) const {
    // An empty path is an error here, while GetSoundResource and GetResource answer it with null.
    if (resourcePath.empty()) throw ArgumentException("No sprite file name given");
    const std::string path = TrimResourcePath(resourcePath, true);
    std::shared_ptr<Sprite> sprite = Resources::Load<Sprite>(path);
    if (!sprite) Log::Warning("Sprite \"{}\" (resource path: {}) does not exist", resourcePath, path);
    return sprite;
}

std::optional<std::string> ResourceList::GetText(std::string_view resourcePath) const {
    const std::string path = TrimResourcePath(resourcePath, true);
    std::optional<std::string> text = Resources::LoadText(path);
    if (!text) WarnOfMissingFile(path);
    return text;
}

std::shared_ptr<AudioClip> ResourceList::GetSoundResource(std::string_view fileName) const {
    return fileName.empty() ? nullptr : GetSound(fileName);
}

std::shared_ptr<AudioClip> ResourceList::GetResource(std::string_view resourcePath, bool complainIfNotFound) const {
    if (resourcePath.empty()) return nullptr;
    std::shared_ptr<AudioClip> clip = GetSound(resourcePath);
    // The flag only adds this line; the warning from GetSound comes either way.
    if (!clip && complainIfNotFound) Log::Info("--------------ResourceLoader cannot find resource: {}", resourcePath);
    return clip;
}

bool ResourceList::ExistsSoundResource(std::string_view resourcePath) const {
    // Loads the clip to find out, so a missing sound logs a warning even though the caller only
    // asks.
    return GetSound(resourcePath) != nullptr;
}

bool ResourceList::Exists(std::string_view fileName) const {
    if (fileName.empty()) return false;
    if (IsSoundResource(fileName)) return ExistsSoundResource(fileName);
    Log::Error("Only sound file names are stored in the resource list");
    return false;
}

// "GOOD.WAV" is a SOUND, "notes.txt" is OTHER and "good" is NONE.
ResourceList::ExtensionType ResourceList::GetExtensionType(std::string_view fileName) {
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return ExtensionType::NONE;
    const std::string extension = Text::ToLower(fileName.substr(dot));
    if (std::ranges::count(SOUND_EXTENSIONS, extension)) return ExtensionType::SOUND;
    return std::ranges::count(IMAGE_EXTENSIONS, extension) ? ExtensionType::IMAGE : ExtensionType::OTHER;
}

std::string ResourceList::TrimResourcePath(std::string_view resourcePath, bool removeExtension) {
    std::string path = WithSingleSlashes(resourcePath);
    if (path.starts_with('/')) path.erase(0, 1);
    // Searching for a slash as well keeps a dot in a folder name from passing for an extension:
    // "v1.2/word" stays whole, while "v1.2/word.wav" loses ".wav".
    const size_t lastMark = path.find_last_of("./");
    if (removeExtension && lastMark != std::string::npos && path[lastMark] == '.') path.erase(lastMark);
    return path;
}

}
