#pragma once

#include "core/sound/RandomSound.h"
#include "engine/base/OrderedMap.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace WendraGame {

class AudioClip;
struct Sprite;

namespace ResourceListHelper {

/// With forward slashes, none of them doubled and none at the end.
std::string NormalizeDirectory(std::string_view directory);

}

/// Finds the build's sounds and pictures by name, and loads them and texts by path.
///
/// Names and folders ignore letter case. A file named "good$2.wav" is a variant: it answers to "good" as well as to
/// "good$2".
class ResourceList {
public:
    enum class ExtensionType { NONE, SOUND, IMAGE, OTHER };

    /// Over an index text: one resource path a line, with its extension.
    explicit ResourceList(std::string_view index);
    ResourceList(const ResourceList&) = delete;
    ResourceList& operator=(const ResourceList&) = delete;

    /// The list of the text assets "resources" of all layers, read on first use.
    static ResourceList& Instance();
    /// Reads the index now, also when it has been read before.
    static void ForceInit();
    static void DeInit();

    /// The variants of a sound in the folder and its subfolders. The name may have a folder part and an extension.
    std::optional<RandomSound> GetRandomSound(std::string_view soundFolder, std::string_view soundName) const;
    /// The path of the first picture of that name whose folder begins with `imageFolder`.
    std::optional<std::string> FindImage(std::string_view imageFolder, std::string_view image) const;

    /// A variant is listed twice, once for each of its names.
    std::vector<std::string> ListSoundsInDirectory(std::string_view directory, bool includeSubDirectories,
                                                   bool removeExtensions) const;
    std::vector<std::string> ListImagesInDirectory(std::string_view directory, bool includeSubDirectories,
                                                   bool removeExtensions) const;

    /// These warn of a resource that does not exist, and give nothing.
    std::shared_ptr<AudioClip> GetSound(std::string_view resourcePath) const;
    std::shared_ptr<Sprite> GetSprite(std::string_view resourcePath) const;
    std::optional<std::string> GetText(std::string_view resourcePath) const;

    /// GetSound, except that an empty path gives nothing without a warning.
    std::shared_ptr<AudioClip> GetSoundResource(std::string_view fileName) const;
    std::shared_ptr<AudioClip> GetResource(std::string_view resourcePath, bool complainIfNotFound) const;

    bool ExistsSoundResource(std::string_view resourcePath) const;
    /// For the file name of a sound, with its extension; any other name is an error.
    bool Exists(std::string_view fileName) const;

    static ExtensionType GetExtensionType(std::string_view fileName);
    static bool IsSoundResource(std::string_view path) { return GetExtensionType(path) == ExtensionType::SOUND; }
    static bool IsImageResource(std::string_view path) { return GetExtensionType(path) == ExtensionType::IMAGE; }
    /// With forward slashes, none of them doubled and none in front.
    static std::string TrimResourcePath(std::string_view resourcePath, bool removeExtension);

private:
    struct ResourceVersion {
        std::string filePath;
        std::string_view directoryPath; ///< In lower case, with a slash at the end.
    };
    using FilesByName = OrderedMap<std::string, std::vector<ResourceVersion>>;

    void Add(FilesByName& files, const std::string& filePath);
    static std::vector<std::string> List(const FilesByName& files, std::string_view directory,
                                         bool includeSubDirectories, bool removeExtensions);

    FilesByName soundFileNames;
    FilesByName imageFileNames;
    std::set<std::string> directories;
};

}
