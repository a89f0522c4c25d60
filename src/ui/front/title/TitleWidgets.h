#pragma once

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace WendraGame {

class Image;
class Selectable;
struct Sprite;

/// An icon for what is going on between the device and the servers.
class ServerAnimation : public Component {
public:
    enum class AnimStatus { Uploading, Downloading, Synchronizing, Local };

    static void Describe(Description<ServerAnimation>& d);

    AnimStatus Status() const { return status; }
    void SetStatus(AnimStatus value);

private:
    std::shared_ptr<Sprite> UploadingIcon, DownloadingIcon, SynchronizingIcon, LocalIcon;
    Ref<Image> icon;
    AnimStatus status = AnimStatus::Local;
};

/// Reminds a child who has just been chosen to put the headphones on, then slides away.
class HeadPhoneReminder : public Component {
public:
    static inline bool newPlayerSelected = false;

    static void Describe(Description<HeadPhoneReminder>& d);

private:
    void OnStart() override;
    void OnUpdate() override;

    Ref<SceneObject> headphones;
    float timer = 0;
    Vec3 currentVelocity{0};
};

/// Makes a control unusable while no adult is signed in.
class DisableForLocalUser : public Component {
public:
    static void Describe(Description<DisableForLocalUser>& d);

private:
    void OnStart() override;

    Ref<Selectable> selectable;
    bool alsoDeactivate = false;
};

/// Shows the edition's template "TitleSprite": as a child or, with `replaceImage`, in this object's own image.
class LoadTitleLogo : public Component {
public:
    static void Describe(Description<LoadTitleLogo>& d);

private:
    void OnCreate() override;

    bool replaceImage = false;
};

/// Puts the edition's picture of that name into this object's image.
class LoadTitleLogoSprite : public Component {
public:
    static void Describe(Description<LoadTitleLogoSprite>& d);

private:
    void OnCreate() override;

    std::string filename = "logo_wide";
};

}
