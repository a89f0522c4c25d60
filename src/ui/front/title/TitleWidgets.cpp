/*
 * Holds small, independent components for the title screens: a server status icon, a headphone
 * reminder, a lock for controls and two logo loaders. Most do their work once, on creation or
 * start, from values set in the scene. Two depend on outside code: SetStatus has to be called for
 * the icon to change, and the reminder appears only if newPlayerSelected was set before it starts.
 */
#include "ui/front/title/TitleWidgets.h"

#include "accounts/UserHandler.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Selectable.h"
#include "engine/render/Sprite.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "ingame/instructions/SoundInstructor.h"
#include "shell/settings/GameSettings.h"

namespace WendraGame {

WENDRA_COMPONENT(ServerAnimation);
WENDRA_COMPONENT(HeadPhoneReminder);
WENDRA_COMPONENT(DisableForLocalUser);
WENDRA_COMPONENT(LoadTitleLogo);
WENDRA_COMPONENT(LoadTitleLogoSprite);

void ServerAnimation::Describe(Description<ServerAnimation>& d) {
    d.Field("UploadingIcon", &ServerAnimation::UploadingIcon);
    d.Field("DownloadingIcon", &ServerAnimation::DownloadingIcon);
    d.Field("SynchronizingIcon", &ServerAnimation::SynchronizingIcon);
    d.Field("LocalIcon", &ServerAnimation::LocalIcon);
    d.Field("icon", &ServerAnimation::icon);
}

void ServerAnimation::SetStatus(AnimStatus value) {
    // The status starts as Local, so a first call with Local leaves the icon as the scene has it.
    if (std::exchange(status, value) == value) return;
    // The order must match AnimStatus: Synchronizing is 2 and takes the third sprite. A status
    // added without an icon makes at() throw.
    const std::array icons{UploadingIcon, DownloadingIcon, SynchronizingIcon, LocalIcon};
    icon->sprite = icons.at(static_cast<size_t>(value));
}

void HeadPhoneReminder::Describe(Description<HeadPhoneReminder>& d) {
    d.Field("headphones", &HeadPhoneReminder::headphones);
}

void HeadPhoneReminder::OnStart() {
    // The flag is used up here, so one choice of player gives one reminder. With the setting off,
    // the exchange is not reached and the flag stays as it was.
    if (!GameSettings::uiSettings.showHeadPhoneReminder || !std::exchange(newPlayerSelected, false))
        return Destroy(sceneObject);
    headphones->SetActive(true);
    // The child cannot read the card yet.
    if (const auto reminder = SoundInstructor::CreateInstruction(InstructionSound::headphones))
        SoundEngine::Instance()->LoadAndPlay(*reminder);
}

void HeadPhoneReminder::OnUpdate() {
    // Unscaled time keeps the reminder moving even when game time is slowed or stopped. It stands
    // still for three seconds, slides for two and is then destroyed.
    timer += Time::unscaledDeltaTime;
    if (timer > 5) return Destroy(sceneObject);
    if (timer <= 3) return;
    transform->SetPosition(
        Math::SmoothDamp(transform->Position(), Vec3(0, -50, 0), currentVelocity, 2, Time::unscaledDeltaTime));
}

void DisableForLocalUser::Describe(Description<DisableForLocalUser>& d) {
    d.Field("selectable", &DisableForLocalUser::selectable);
    d.Field("alsoDeactivate", &DisableForLocalUser::alsoDeactivate);
}

void DisableForLocalUser::OnStart() {
    if (!selectable) return;
    // Read once, at the start: a later change of user does not alter the control. A current user
    // must exist by then.
    selectable->interactable = !UserHandler::Instance().CurrentUser()->isLocal();
    if (alsoDeactivate) selectable->sceneObject->SetActive(selectable->interactable);
}

void LoadTitleLogo::Describe(Description<LoadTitleLogo>& d) {
    d.Field("replaceImage", &LoadTitleLogo::replaceImage);
}

void LoadTitleLogo::OnCreate() {
    const Ref<SceneObject> title = Resources::LoadTemplate("TitleSprite");
    if (!title) return Log::Info("TitleSprite not found?!");
    // Takes only the picture of the first image in the template, inactive ones included. This
    // object then needs an image of its own, whereas cloning does not.
    if (replaceImage)
        GetComponent<Image>()->sprite = title->GetComponentInChildren<Image>(Inactive::Include)->sprite;
    else
        Clone(title, sceneObject);
}

void LoadTitleLogoSprite::Describe(Description<LoadTitleLogoSprite>& d) {
    d.Field("filename", &LoadTitleLogoSprite::filename);
}

void LoadTitleLogoSprite::OnCreate() {
    const std::shared_ptr<Sprite> logo = Resources::Load<Sprite>(filename);
    // If the picture is missing, the image keeps the sprite it already has.
    if (!logo) return Log::Info("TitleSprite not found?!");
    GetComponent<Image>()->sprite = logo;
}

}
