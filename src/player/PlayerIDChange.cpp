// Everything on the device that carries a player's identifier follows when the player gets a new one.
#include "avatar/PlayerAvatarSettings.h"
#include "core/files/DataStorage.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "player/Adults.h"
#include "player/PlayerGroup.h"
#include "player/PlayerHandler.h"
#include "player/User.h"
#include "player/logs/GameLog.h"
#include "player/logs/MiniLogs.h"
#include "player/records/AnalysisData.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "player/records/RecordFile.h"
#include "shell/Tolvani.h"

namespace WendraGame {

namespace {

namespace fs = std::filesystem;

// File names that RewriteFile passes over without an error. A new kind of file in a game folder
// needs an entry here or a branch there, or it is logged as unhandled.
constexpr std::string_view FILES_WITHOUT_ID[] = {ProgressOverview::OVERVIEW_FILE_NAME, Player::WENDRAPOINTS_FILE,
                                                 Player::AVATAR_THUMBNAIL_FILE, MiniLogs::MINILOGS_CURSOR_FILE};
// Subfolders that RewriteSubfolder skips silently, leaving their files as they are.
constexpr std::string_view FOLDERS_LEFT_ALONE[] = {DataStorage::LOGS_DIR_SYNCHED, MiniLogs::SYNCHED_MINILOGS_DIR,
                                                   MiniLogs::UNSYNCHED_MINILOGS_DIR};

std::vector<fs::path> Subfolders(const fs::path& folder) {
    std::vector<fs::path> folders;
    // With an error code the iterator does not throw on opening: a folder that cannot be opened
    // simply yields no subfolders.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        if (entry.is_directory(error)) folders.push_back(entry.path());
    }
    return folders;
}

/// False, leaving only the old folder, when its content could not be brought over.
bool MoveFolder(const fs::path& oldFolder, const fs::path& newFolder) {
    std::error_code error;
    // The quick way, which can fail, for instance, between file systems. The copy below is the
    // fallback.
    fs::rename(oldFolder, newFolder, error);
    if (!error) return true;
    Log::Error("Exception when moving player dir: {}", error.message());

    const bool copied =
        RecordFile::TrySave("the player's folder", [&] { FileOperations::DirectoryCopy(oldFolder, newFolder, true); });
    // Removes the source after a full copy, or the partial target after a failed one. A partial
    // target left behind would make ChangePlayerID take the move as done on the next attempt.
    fs::remove_all(copied ? oldFolder : newFolder, error);
    return copied;
}

/// Writes the new identifier into the files of a player's folder. One that fails does not stop the others.
struct FolderRewriter {
    void RewritePlayerFolder(const fs::path& folder) const {
        for (const fs::path& gameFolder : Subfolders(folder)) {
            // Game folders are named by a number; others are noted and left alone. The player's
            // own file lies one level higher and is handled by ChangePlayerID.
            if (!Format::TryParseInt(gameFolder.filename().string())) {
                Log::Info("{} is not a proper player game folder", gameFolder.string());
                continue;
            }
            for (const fs::path& subfolder : Subfolders(gameFolder))
                RewriteSubfolder(subfolder);
            for (const fs::path& file : RecordFile::List(gameFolder))
                TryRewriteFile(file);
        }
    }

    void RewriteSubfolder(const fs::path& folder) const {
        const std::string name = folder.filename().string();
        if (std::ranges::count(FOLDERS_LEFT_ALONE, name)) return;
        if (name != DataStorage::LOGS_DIR_UNSYNCHED)
            return Log::Error("Unhandled player game directory {}", folder.string());
        try {
            // The logs get the research codes as well as the identifiers, unlike the records,
            // which get only the new identifier.
            for (const fs::path& log : RecordFile::List(folder))
                GameLog::ChangePlayerID(log, oldID, newID, oldResearchCode, newResearchCode);
        } catch (const std::exception& error) {
            Log::Error("Error processing player game dir {}: {}", folder.string(), error.what());
        }
    }

    // Catches everything derived from std::exception, so that the loop in RewritePlayerFolder
    // reaches the remaining files.
    void TryRewriteFile(const fs::path& file) const {
        try {
            RewriteFile(file);
        } catch (const DiskFullException& error) {
            // An error already marked as handled is only logged; otherwise the player is warned
            // too, provided a game instance exists.
            if (error.handled) return Log::Error("Disk full - player ID change failed");
            Log::Exception(error, file.string());
            if (const Ref<Tolvani> game = Tolvani::TolvaniInstance()) game->DiskSpaceWarning();
        } catch (const std::exception& error) {
            Log::Error("Error processing player game file {}: {}", file.string(), error.what());
        }
    }

    // Chooses the record type by file name, since the type decides how the content is read and
    // written.
    void RewriteFile(const fs::path& file) const {
        const std::string name = file.filename().string();
        if (name == AnalysisData::FILE_NAME)
            RewriteRecord<AnalysisData>(file, FileFlags::Compression);
        else if (name == PlayerAvatarSettings::FILE_NAME)
            RewriteRecord<PlayerAvatarSettings>(file, FileOperations::DefaultFileFlags());
        else if (name == PlayerProgress::PROGRESS_FILE_NAME)
            RewriteRecord<PlayerProgress>(file, FileOperations::DefaultFileFlags());
        else if (!std::ranges::count(FILES_WITHOUT_ID, name))
            Log::Error("Unhandled player game file {}", file.string());
    }

    // Loads the record, changes its identifier and writes it over the same file. The flags belong
    // to the kind of file: the analysis is compressed only, the others use the default.
    template <class Record>
    void RewriteRecord(const fs::path& file, FileFlags flags) const {
        const std::shared_ptr<Record> record = Record::LoadFromFile(file);
        // Nothing could be loaded, so the file is left untouched instead of being replaced by an
        // empty record.
        if (!record) return;
        record->SetPlayerID(newID);
        FileOperations::WriteBinaryFileAuto(record->Serialize(), file, flags);
    }

    // ChangePlayerID fills these fields by position, so keep their order: swapped identifiers
    // would still compile.
    int64_t oldID;
    int64_t newID;
    std::optional<std::string> oldResearchCode;
    std::optional<std::string> newResearchCode;
};

}

// Returns false only when the folder could not be moved, and then the player object is unchanged.
// The files move first, then the object, the cache and the groups follow.
bool Player::ChangePlayerID(int64_t oldPlayerID, int64_t newPlayerID, const std::optional<std::string>& oldResearchCode,
                            const std::optional<std::string>& newResearchCode) {
    const fs::path oldFolder = DataStorage::Instance().GetPlayerDir(oldPlayerID);
    const fs::path newFolder = DataStorage::Instance().GetPlayerDir(newPlayerID);
    if (fs::exists(oldFolder)) {
        // With equal identifiers the folder is already there, so nothing moves and only its
        // content is rewritten.
        if (!fs::exists(newFolder) && !MoveFolder(oldFolder, newFolder)) return false;
        FolderRewriter{oldPlayerID, newPlayerID, oldResearchCode, newResearchCode}.RewritePlayerFolder(newFolder);
    }

    // Remembers a local identifier and discards a server one: -638 stays -638, while 7 becomes 0.
    SetLocalPlayerID(std::min<int64_t>(oldPlayerID, 0));
    // Must precede the save, which takes the file name from the player's current identifier. It
    // also ends the detour when SavePlayerToDisk called this method for identifier 0.
    SetPlayerID(newPlayerID);
    RecordFile::TrySave("the player", [&] {
        PlayerHandler::SavePlayerToDisk(*this);
        // The old file goes only after the new one is written, so a failed write leaves it in
        // place. With equal identifiers both names are the same, and removing would delete what
        // was just saved.
        if (oldPlayerID != newPlayerID) fs::remove(newFolder / PlayerHandler::GetPlayerFileName(oldPlayerID));
    });
    // Empty when no shared pointer owns this player, in which case there is nothing to cache.
    if (const auto self = weak_from_this().lock()) PlayerHandler::CachePlayer(self);
    UpdatePlayerIDInGroups(oldPlayerID, newPlayerID);
    return true;
}

void Player::UpdatePlayerIDInGroups(int64_t oldID, int64_t newID) {
    // Goes through the group files on disk, whether or not a group is loaded. One that fails is
    // logged and the rest still follow.
    for (const fs::path& file : RecordFile::List(DataStorage::Instance().GetPlayerGroupsDir(), ".proto")) {
        try {
            PlayerGroup::FixPlayerID(file, oldID, newID);
        } catch (const std::exception& error) {
            Log::Exception(error, file.string());
        }
    }
    // Comes after the files, so that a group fetched from now on can reflect the new identifier.
    Adults::Instance().CurrentUser()->ResetCurrentPlayerGroup();
}

}
