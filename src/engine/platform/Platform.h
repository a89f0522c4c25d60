#pragma once

#include "engine/base/Enum.h"

#include <filesystem>
#include <functional>
#include <string>

namespace WendraGame {

WENDRA_ENUM(PlatformKind, int, Linux, Windows, OSX, Android, IOS, Other);
WENDRA_ENUM(DeviceType, int, Unknown, Handheld, Console, Desktop);

/// The store's service that delivers the file holding an Android build's assets. Empty where there is none.
struct ExpansionFileService {
    std::function<void(const std::string& publicKey)> initialize;
    /// Both give an empty path for "none".
    std::function<std::filesystem::path()> folder;
    std::function<std::filesystem::path(const std::filesystem::path& folder)> mainFile;
    std::function<void()> fetch;
};

/// What the game may ask of the machine it runs on. Filled in from the real one on first use; a test, or a
/// launch option, overwrites the fields it cares about.
struct PlatformFacts {
    PlatformKind kind = PlatformKind::Linux;
    bool isMobile = false;
    bool isDebugBuild = false;
    /// Running with nobody watching.
    bool isBatchMode = false;
    /// Dots per inch; 0 when unknown.
    float screenDensity = 0;
    /// How the user's region writes a date, as a pattern for DateTime::ToString.
    std::string shortDatePattern = "MM/dd/yyyy";

    DeviceType deviceType = DeviceType::Desktop;
    std::string deviceName;
    std::string deviceModel;
    std::string operatingSystem;
    std::string processorType;
    int processorCount = 1;
    int systemMemoryMegabytes = 0;
    /// Set by the renderer once it has a device.
    std::string graphicsDeviceName;
    int graphicsMemoryMegabytes = 0;

    /// The standard folders. None is created here, and one that the system lacks is empty.
    std::filesystem::path applicationData;
    std::filesystem::path localApplicationData;
    std::filesystem::path commonApplicationData;
    std::filesystem::path documents;
    /// The folder all users of the machine share; the environment variable "public".
    std::filesystem::path publicUser;
    /// These two belong to this application alone.
    std::filesystem::path persistentData;
    std::filesystem::path temporaryCache;

    /// Throws where the system has no external storage.
    std::function<std::filesystem::path()> externalStorageRoot;
    /// Whether any network other than loopback is up.
    std::function<bool()> internetReachable;
    /// Hands a link or a file to the user's own program for it; false when that could not be started.
    std::function<bool(const std::string& url)> openUrl;
    /// Shows the system's own one-button alert, which works before the game can draw.
    std::function<void(const std::string& message, const std::string& title, const std::string& buttonText,
                       std::function<void()> onPressed)>
        showNativeMessage;
    /// Tells the system's media index about a new file; does nothing on a desktop.
    std::function<void(const std::filesystem::path& file)> scanMediaFile;
    ExpansionFileService expansionFiles;
};

namespace Platform {

/// Change the facts only while no other thread reads them.
PlatformFacts& Facts();

PlatformKind Kind();
bool IsMobile();
bool InternetReachable();
bool OpenUrl(const std::string& url);

/// Points every standard folder at `root`, so that nothing is stored anywhere else.
void SetStorageRoot(const std::filesystem::path& root);

/// The folder of the running program.
std::filesystem::path ExecutableFolder();

}

}
