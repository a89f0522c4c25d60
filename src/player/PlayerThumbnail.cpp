// The picture of the player's avatar that lists of players show.
#include "player/Player.h"

#include "core/files/DataStorage.h"
#include "engine/base/Format.h"
#include "engine/base/Log.h"
#include "engine/platform/Preferences.h"
#include "engine/render/Texture.h"
#include "player/records/PlayerProgress.h"
#include "player/records/ProgressOverview.h"
#include "player/records/RecordFile.h"

namespace WendraGame {

namespace {

/// A picture that cannot be had is no reason to stop: there is somewhere else to look, or a placeholder.
std::shared_ptr<Texture> TryPicture(const std::function<std::shared_ptr<Texture>()>& load) {
    try {
        return load();
    } catch (const std::exception& error) {
        Log::Warning("Could not load a player's picture: {}", error.what());
        return nullptr;
    }
}

}

std::string Player::GetThumbnailKey() const {
    return fmt::format("thumbpoints_{}", playerID());
}

std::filesystem::path Player::GetThumbnailFile() const {
    return DataStorage::Instance().GetPlayerGameFile(playerID(), AVATAR_THUMBNAIL_FILE);
}

bool Player::ThumbnailNeedsUpdating() const {
    const int64_t pointsWhenTaken = Format::TryParseLong(Preferences::GetString(GetThumbnailKey(), "-1")).value_or(0);
    if (pointsWhenTaken != LocalWendraPoints()) return true;
    if (RecordFile::HasData(GetThumbnailFile())) return false;
    Preferences::DeleteKey(GetThumbnailKey());
    return true;
}

void Player::SaveThumbnail(const std::shared_ptr<Texture>& picture) {
    if (!picture) {
        std::filesystem::remove(GetThumbnailFile());
        return;
    }
    const Bytes png = picture->ReadPixels().EncodePng();
    if (!RecordFile::TrySave("player picture", [&] { FileOperations::WriteBinaryFileRaw(GetThumbnailFile(), png); }))
        return;

    if (progressData && progressData->Contains(ProgressID::playerPicture))
        progressData->RemoveSetting(ProgressID::playerPicture, DataChangeImportance::DoesNotTriggerSaveToServer);
    progressOverview()->ClearPicture();
    Preferences::SetString(GetThumbnailKey(), std::to_string(LocalWendraPoints()));
}

std::shared_ptr<Texture> Player::LoadThumbnail() {
    const auto file = GetThumbnailFile();
    if (RecordFile::HasData(file)) {
        if (auto picture = TryPicture([&] { return Texture::FromEncoded(FileOperations::ReadBinaryFileRaw(file)); }))
            return picture;
    }

    // Older saves kept the picture in the overview, and the oldest in the progress. Records that are held already may
    // have unsaved changes, so they are not read again.
    if (auto picture = progressOverview()->picture()) return picture;
    if (!progressData) LoadLocalPlayerProgress();
    Bytes oldPicture = progressData->GetOldPictureData();
    if (oldPicture.empty()) return nullptr;
    return TryPicture([&] { return Texture::FromEncoded(std::move(oldPicture)); });
}

}
