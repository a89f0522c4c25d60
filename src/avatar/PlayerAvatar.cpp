/*
 * Ties a player's figure to a saved look and to the player's timed scaling. OnCreate settles on
 * one record, lets the base class build the figure from it, then revives the scaling and starts
 * passing worn items to EquipItem.
 */
#include "avatar/PlayerAvatar.h"

#include "avatar/PlayerAvatarSettings.h"
#include "avatar/TimedAvatarScaler.h"
#include "avatar/items/WearableItem.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"

namespace WendraGame {

WENDRA_COMPONENT(PlayerAvatar);

void PlayerAvatar::Describe(Description<PlayerAvatar>& d) {
    d.Base<BaseAvatar>();
    d.Field("useCurrentPlayerAvatar", &PlayerAvatar::useCurrentPlayerAvatar);
}

Ref<SceneObject> PlayerAvatar::FindActivePlayerAvatar() {
    for (const Ref<SceneObject>& object : SceneObject::FindAllWithTag("Player")) {
        if (object->GetComponent<PlayerAvatar>()) return object;
    }
    return nullptr;
}

void PlayerAvatar::SetPlayerAvatarSettings(std::shared_ptr<PlayerAvatarSettings> settings) {
    avatarSettings = std::move(settings);
    if (initialized && sceneObject->ActiveInHierarchy()) {
        UpdateGender(false);
        UpdateItemsAndColors(true);
    } else {
        updated = Colors;
    }
}

void PlayerAvatar::OnCreate() {
    if (!playerData) playerData = PlayerHandler::CurrentPlayer();
    // A record given beforehand is kept as it is; just the player's own record has its gender
    // brought in line with the player.
    if (!avatarSettings && useCurrentPlayerAvatar && playerData && playerData->avatarSettings()) {
        avatarSettings = playerData->avatarSettings();
        avatarSettings->SetGender(playerData->gender());
    }
    if (!avatarSettings) avatarSettings = std::make_shared<PlayerAvatarSettings>();
    // avatarCustomization is a bare pointer, so this second owner keeps its record alive when
    // SetPlayerAvatarSettings later replaces avatarSettings.
    shownSettings = avatarSettings;
    avatarCustomization = shownSettings.get();

    BaseAvatar::OnCreate();
    initialized = true;
    RestoreScaleEffect();
    itemEquipListener = std::bind_front(&PlayerAvatar::EquipItem, this);
}

void PlayerAvatar::EquipItem(WearableItem& item, bool worn) {
    if (worn)
        avatarSettings->EquipItem(item.prefabID);
    else
        avatarSettings->UnEquipItem(item.prefabID);
}

void PlayerAvatar::RestoreScaleEffect() {
    // Revive uses the progress without checking it, so it must exist here.
    if (restoreScalerEffect && playerData && playerData->progress()) TimedAvatarScaler::Revive(*playerData);
}

}
