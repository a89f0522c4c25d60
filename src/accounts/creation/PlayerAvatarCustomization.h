#pragma once

#include "core/run/SceneName.h"
#include "net/protocol/WendraStatusCode.h"
#include "shell/GameModule.h"

namespace WendraGame {

class ColorChoosers;
class Player;
class PlayerAvatar;

/// The last step of making a player: the child colours the figure, and the player is registered.
class PlayerAvatarCustomization : public GameModule {
public:
    static void Describe(Description<PlayerAvatarCustomization>& d);

    /// Where leaving without registering leads.
    static void SetPreviousModule(SceneName scene) { nextModule = scene; }

    void Apply();
    bool ExitModule() override;
    bool OnAvatarScale(Vec3& scaleMul, AvatarBodyPart bodyPart) override { return false; }

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void Dress(const std::shared_ptr<Player>& player);
    void CreatePlayer();
    void RegisterPlayerCallback(WendraStatusCode status, std::shared_ptr<Player> player, int64_t oldID, int64_t newID);
    void RegistrationFailed(WendraStatusCode status);

    static inline SceneName nextModule = SceneName::none;

    /// Its object starts inactive, so that it wakes up with the new player's look.
    Ref<PlayerAvatar> playerAvatar;
    Ref<ColorChoosers> colorChoosers;
    /// The path of the spoken instructions.
    std::string instructions;
};

class ApplyAvatarButton : public Component {
public:
    static void Describe(Description<ApplyAvatarButton>& d);

    void OnClick() { module->Apply(); }

protected:
    void OnStart() override;

private:
    Ref<PlayerAvatarCustomization> module;
};

}
