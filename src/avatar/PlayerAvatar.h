#pragma once

#include "avatar/BaseAvatar.h"

namespace WendraGame {

class Player;
class PlayerAvatarSettings;

/// The figure of a player: the current one, unless it is given a record before it first becomes active. What it puts
/// on or takes off with `saveToProfile` goes into that record.
class PlayerAvatar : public BaseAvatar {
public:
    static void Describe(Description<PlayerAvatar>& d);

    /// The first active object tagged "Player" that has one.
    static Ref<SceneObject> FindActivePlayerAvatar();

    /// Whether a figure that wakes up revives the player's timed scaling. Off while nobody is playing.
    static inline bool restoreScalerEffect = true;

    const std::shared_ptr<PlayerAvatarSettings>& playerAvatarSettings() const { return avatarSettings; }
    /// After waking up, this redraws the figure, but from the record that it woke up with.
    void SetPlayerAvatarSettings(std::shared_ptr<PlayerAvatarSettings> settings);

    bool useCurrentPlayerAvatar = true;
    bool initialized = false;
    std::shared_ptr<Player> playerData;

protected:
    void OnCreate() override;

private:
    void EquipItem(WearableItem& item, bool worn);
    void RestoreScaleEffect();

    std::shared_ptr<PlayerAvatarSettings> avatarSettings;
    std::shared_ptr<PlayerAvatarSettings> shownSettings;
};

}
