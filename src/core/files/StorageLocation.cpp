/*
 * Picks the folders for an edition's data from the standard folders that the platform reports.
 * Find builds a Finder and runs the one method that fits the platform; each has its own order of
 * preference. Candidates are tested by creating a folder and writing to it, or by looking for one
 * from an earlier start. On Android and OSX, data from an older place is copied over before the
 * folder is chosen.
 */
#include "core/files/StorageLocation.h"

#include "core/LaunchConfig.h"
#include "core/files/DataStorage.h"
#include "core/files/FileErrors.h"
#include "core/files/FileOperations.h"
#include "engine/base/Log.h"
#include "engine/base/Text.h"
#include "engine/platform/Platform.h"

#include <fstream>

namespace WendraGame {

namespace {

namespace fs = std::filesystem;
using Folders = std::vector<fs::path>;

constexpr std::string_view PREVIOUS_ANDROID_PACKAGE = "org.wendragame.tolvani";
// Its presence alone tells that a migration is complete; the text in it isn't read.
constexpr std::string_view MIGRATION_MARKER = "migrated.txt";

// A path that can't be examined counts as missing, so the search goes on to the next candidate
// instead of throwing.
bool Exists(const fs::path& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

/// Leaves out the standard folders that this system lacks.
Folders Candidates(Folders folders) {
    std::erase_if(folders, [](const fs::path& folder) { return folder.empty(); });
    return folders;
}

// Finds out by really writing a file. The error of create_directories can be ignored, because the
// probe then fails to open.
bool CreateWritable(const fs::path& folder) {
    std::error_code error;
    fs::create_directories(folder, error);
    std::ofstream probe(folder / "test.txt");
    probe << "Testing write access";
    probe.close();
    fs::remove(folder / "test.txt", error);
    // A stream keeps its failure state, so this one test covers opening, writing and the flush on
    // closing.
    return probe.good();
}

fs::path ResultsFolderUnder(const fs::path& root) {
    return root / DataStorage::WENDRAGAME_PUBLIC_FOLDER_NAME / "results";
}

StorageLocation WithResultsInside(const fs::path& common) {
    FileOperations::CreateDirectory(common / "results");
    return {common, common / "results"};
}

// The marker comes after the copy: if copying throws, there is no marker and the next start tries
// again.
void Migrate(const fs::path& from, const fs::path& to, const fs::path& marker) {
    Log::Info("data migration from previous bundle");
    FileOperations::DirectoryCopy(from, to, true);
    FileOperations::WriteTextFile(marker, "true");
    Log::Info("migration finished");
}

// Holds what the platform methods share. The edition's folder lies inside a private folder common
// to all editions, and this relative path is appended to whichever root is chosen.
class Finder {
public:
    explicit Finder(const LaunchConfig& launchConfig)
        : useCommonStorage(launchConfig.UseCommonStorage),
          settingsFolder(fs::path(DataStorage::WENDRAGAME_PRIVATE_FOLDER_NAME) / launchConfig.DataFolderName) {}

    StorageLocation InitLinux() const {
        const Folders candidates = Candidates(
            {facts.applicationData, facts.documents, facts.commonApplicationData, facts.localApplicationData});
        for (const fs::path& candidate : candidates) {
            if (CreateWritable(candidate / settingsFolder)) return WithResultsInside(candidate / settingsFolder);
        }
        // A full disk fails the probe too, but the saves on it can still be read, and the game warns of it later.
        for (const fs::path& candidate : candidates) {
            const fs::path common = candidate / settingsFolder;
            std::error_code error;
            // Existing results show that the edition has run here before. If the space can't be
            // found out, `available` is the largest possible number, so an error isn't taken for a
            // full disk.
            if (Exists(common / "results") && fs::space(common, error).available == 0)
                return {common, common / "results"};
        }
        throw IOException("No writable folder for " + settingsFolder.string());
    }

    StorageLocation InitAndroid() const {
        // Comes first, so that the old data is in place before the game opens the folder. With
        // common storage the package's own folder isn't used for it.
        if (!useCommonStorage) MigratePreviousPackage();
        const fs::path common = (useCommonStorage ? ExternalStorageRoot() : facts.persistentData) / settingsFolder;
        FileOperations::CreateDirectory(common);
        if (!Exists(common)) throw IOException("Could not access data directory " + common.string());
        // Results go to external storage in both modes, even when the common data stays in the
        // app's own folder.
        return {common, ResultsFolderUnder(ExternalStorageRoot())};
    }

    StorageLocation InitWindows() const {
        const fs::path common = FindOrCreate(Candidates(
            {facts.applicationData, facts.documents, facts.localApplicationData, facts.commonApplicationData}));
        // The private data and the results are chosen separately: the results go to the public
        // user's folder, or to the documents when there is none.
        if (!facts.publicUser.empty()) return {common, ResultsFolderUnder(facts.publicUser)};
        Log::Warning("Could not find public path, using {}", facts.documents.string());
        return {common, ResultsFolderUnder(facts.documents)};
    }

    StorageLocation InitOSX() const {
        const Folders candidates = Candidates({facts.documents, facts.applicationData, facts.commonApplicationData,
                                               facts.localApplicationData, facts.persistentData});
        // Has to run before the search. The old folder is itself under the last candidate, and
        // without the copy in a better place the search could find it there and settle on it.
        MigrateTemporaryOSXData(candidates);
        return WithResultsInside(FindOrCreate(candidates));
    }

    StorageLocation InitIOS() const {
        if (useCommonStorage)
            Log::Warning("Common storage is not implemented for iOS, using the persistent data folder");
        return WithResultsInside(facts.persistentData / settingsFolder);
    }

private:
    // Folders from earlier starts go before new ones, so that an edition doesn't lose sight of its
    // saves when another candidate becomes writable.
    fs::path FindOrCreate(const Folders& candidates) const {
        const std::optional<fs::path> existing = FindExistingPath(candidates);
        return existing ? *existing : InitPath(candidates);
    }

    /// The edition's own folder wherever it is; failing that, a new one beside those of other editions.
    std::optional<fs::path> FindExistingPath(const Folders& candidates) const {
        for (const fs::path& candidate : candidates) {
            if (Exists(candidate / settingsFolder)) return candidate / settingsFolder;
        }
        // A second pass, not a test within the first: another edition's folder under an early
        // candidate mustn't hide this edition's own folder under a later one.
        for (const fs::path& candidate : candidates) {
            const fs::path folder = candidate / settingsFolder;
            // The parent is the private folder that the editions share.
            if (!Exists(folder.parent_path())) continue;
            FileOperations::CreateDirectory(folder);
            Log::Info("Created folder {}", folder.string());
            return folder;
        }
        return std::nullopt;
    }

    fs::path InitPath(const Folders& candidates) const {
        for (const fs::path& candidate : candidates) {
            if (CreateWritable(candidate / settingsFolder)) return candidate / settingsFolder;
        }
        // The last resort is returned without a write test.
        return facts.persistentData / settingsFolder;
    }

    /// Early releases kept their data in a cache folder, which the system may empty.
    void MigrateTemporaryOSXData(const Folders& candidates) const {
        const fs::path old = facts.persistentData / settingsFolder;
        // Applies only where the persistent folder lies in the cache. The marker goes into the old
        // folder, which stays where it is, and stops a second copy.
        if (!Text::Contains(old.string(), "Library/Caches") || !Exists(old) || Exists(old / MIGRATION_MARKER)) return;
        try {
            Migrate(old, InitPath(candidates), old / MIGRATION_MARKER);
        } catch (const std::exception& error) {
            Log::Error("{}", error.what());
        }
    }

    /// The beginner edition was first published under another package name.
    void MigratePreviousPackage() const {
        const fs::path& own = facts.persistentData;
        // Two levels up from this package's folder is the place where packages lie side by side,
        // and the old one is looked for there.
        const fs::path old = own.parent_path().parent_path() / PREVIOUS_ANDROID_PACKAGE / "files";
        // The marker is kept in the new folder here, so data already copied isn't copied over
        // newer saves.
        if (!Text::Contains(own.string(), "Pimora") || Exists(own / MIGRATION_MARKER) || !Exists(old)) return;
        try {
            Migrate(old, own, own / MIGRATION_MARKER);
        } catch (const std::exception& error) {
            Log::Info("Migration put off until the next start: {}", error.what());
        }
    }

    // The platform call may throw, and the persistent folder then stands in for the external one.
    fs::path ExternalStorageRoot() const {
        try {
            return Text::Trim(facts.externalStorageRoot().string());
        } catch (const std::exception& error) {
            Log::Error("Error trying to use Environment.getExternalStorageDirectory()");
            Log::Exception(error);
            Log::Warning("Falling back to the persistent data folder");
            return facts.persistentData;
        }
    }

    const PlatformFacts& facts = Platform::Facts();
    bool useCommonStorage;
    fs::path settingsFolder;
};

}

StorageLocation StorageLocation::Find(const LaunchConfig& launchConfig) {
    const Finder finder(launchConfig);
    switch (Platform::Kind()) {
    case PlatformKind::Linux: return finder.InitLinux();
    case PlatformKind::Android: return finder.InitAndroid();
    case PlatformKind::Windows: return finder.InitWindows();
    case PlatformKind::OSX: return finder.InitOSX();
    case PlatformKind::IOS: return finder.InitIOS();
    case PlatformKind::Other: break;
    }
    // A platform kind without a case of its own ends here too.
    throw NotSupportedException("Data storage is not implemented for this platform");
}

}
