/*
 * Builds rows of colour buttons from a player's unlocked colours and writes the chosen colour into
 * the avatar's settings. The panel hands its avatar, and a player if it is given one, down to its
 * choosers, which build their buttons when they start and check them again when they are enabled.
 * A click goes from the button to the chooser above it, which colours the avatar and the picture
 * and then moves the highlight. Each chooser has one highlight, which becomes a child of the
 * chosen button and so must be moved away before the buttons are destroyed.
 */
#include "avatar/customization/ColorChoosers.h"

#include "avatar/AvatarColors.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/customization/SkinColorChooser.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Log.h"
#include "engine/canvas/Image.h"
#include "engine/scene/Description.h"
#include "player/PlayerHandler.h"
#include "shell/RobotClicks.h"
#include "ui/input/GInput.h"
#include "ui/limits/ExtraActivityLimits.h"

namespace WendraGame {

WENDRA_COMPONENT(ColorChoosers);
WENDRA_COMPONENT(HairColorChooser);
WENDRA_COMPONENT(ClothesColorChooser);
WENDRA_COMPONENT(PantsColorChooser);
WENDRA_COMPONENT(ConfigurableColorChooser);
WENDRA_COMPONENT(ColorSelectionButton);
WENDRA_COMPONENT(ColorChooserButton);

void ColorChoosers::Describe(Description<ColorChoosers>& d) {
    d.Field("avatar", &ColorChoosers::avatar);
    d.Field("useESCHandler", &ColorChoosers::useESCHandler);
    d.Field("onESCPressedEvent", &ColorChoosers::onESCPressedEvent);
}

// Builds no buttons itself: a chooser reads playerData in GetColors when it starts or is enabled.
void ColorChoosers::SetPlayer(const std::shared_ptr<Player>& player) {
    for (const auto& chooser : GetComponentsInChildren<BaseColorChooser>(Inactive::Include))
        chooser->playerData = player;
}

// Hands the avatar down early, so that the choosers have it when they build their buttons in
// OnStart. A SkinColorChooser must exist somewhere below the panel; it is set separately because
// it is not a BaseColorChooser.
void ColorChoosers::OnCreate() {
    GetComponentInChildren<SkinColorChooser>(Inactive::Include)->avatar = avatar;
    for (const auto& chooser : GetComponentsInChildren<BaseColorChooser>(Inactive::Include))
        chooser->avatar = avatar;
}

void ColorChoosers::OnEnable() {
    if (useESCHandler) GInput::OnEscapePressedEvent.Add(this, &ColorChoosers::OnEscPressed);
}

void ColorChoosers::OnDisable() {
    // Does not depend on useESCHandler, so clearing the flag while the panel is open leaves no
    // handler behind.
    GInput::OnEscapePressedEvent.Remove(this);
}

bool ColorChoosers::OnEscPressed() {
    onESCPressedEvent.Raise();
    return true;
}

void BaseColorChooser::Describe(Description<BaseColorChooser>& d) {
    d.Field("avatar", &BaseColorChooser::avatar);
    d.Field("selectionHighlight", &BaseColorChooser::selectionHighlight);
    d.Field("colorChooseButtonPrefab", &BaseColorChooser::colorChooseButtonPrefab);
    d.Field("colorsHolder", &BaseColorChooser::colorsHolder);
    d.Field("picture", &BaseColorChooser::picture);
}

void BaseColorChooser::OnStart() {
    if (!avatar) Log::Warning("No avatar set");
    // A player given through SetPlayer before the start takes precedence over the current one.
    if (!playerData) playerData = PlayerHandler::CurrentPlayer();
    // OnEnable builds nothing until this is set, so the first build waits until the player is
    // known.
    started = true;
    CreateColors(GetColors());
}

void BaseColorChooser::OnEnable() {
    if (started) CreateColors(GetColors());
}

std::vector<ColorUnlock> BaseColorChooser::GetColors() const {
    if (!playerData) return {};
    const AvatarColors& unlocked = *playerData->avatarColors();
    // Pants are offered the clothes colours, though GetDefaultColor and SetColor keep the two
    // apart.
    return Type() == ColorChooserType::Hair ? unlocked.GetHairColors() : unlocked.GetClothesColors();
}

ColorUnlock BaseColorChooser::GetDefaultColor() const {
    if (!avatar || !avatar->playerAvatarSettings()) return {};
    const PlayerAvatarSettings& look = *avatar->playerAvatarSettings();
    if (Type() == ColorChooserType::Hair) return look.HairColorUnlock();
    return Type() == ColorChooserType::Pants ? look.PantsColorUnlock() : look.ClothesColorUnlock();
}

void BaseColorChooser::SetColor(const ColorUnlock& color) {
    // The picture is tinted even when there is no avatar to colour.
    if (picture) picture->color = color.color;
    if (!avatar || !avatar->playerAvatarSettings()) return;
    PlayerAvatarSettings& look = *avatar->playerAvatarSettings();
    switch (Type()) {
    case ColorChooserType::Clothes: look.SetClothesColorUnlock(color); break;
    case ColorChooserType::Pants: look.SetPantsColorUnlock(color); break;
    case ColorChooserType::Hair: look.SetHairColorUnlock(color); break;
    }
}

void BaseColorChooser::SetSelected(Ref<SceneObject> button) {
    selectionHighlight->SetActive(false);
    // Without a button the highlight is parked under the chooser itself.
    selectionHighlight->SetParent(button ? button : sceneObject, Keep::LocalPose);
    selectionHighlight->SetActive(static_cast<bool>(button));
}

void BaseColorChooser::CreateColors(const std::vector<ColorUnlock>& colors) {
    // Going from 5 colours to 6, or changing the kind, rebuilds the row; an empty list leaves it
    // untouched.
    if (colors.empty() || (colors.size() == lastUnlockedColors && Type() == lastColorChooserType)) return;
    lastUnlockedColors = colors.size();
    lastColorChooserType = Type();
    // The highlight may be a child of one of the old buttons and would be destroyed with it.
    SetSelected(nullptr);
    for (const Ref<SceneObject>& button : colorsHolder->Children())
        DestroyNow(button);

    // Without an avatar there is no worn colour to look up, so the first one counts as current;
    // the list is not empty here.
    const ColorUnlock current = avatar ? GetDefaultColor() : colors.front();
    Ref<SceneObject> selected;
    for (int i = 0; i < std::ssize(colors); i++) {
        const Ref<SceneObject> button = CreateButton(colors[i], i, std::ssize(colors));
        if (colors[i] == current) selected = button;
    }
    // A worn colour that is not among those offered falls back to the first button, and the
    // SetColor below then puts that colour on the avatar.
    if (!selected) {
        Log::Warning("Could not find current color {}", current.prefabID);
        selected = colorsHolder->Child(0);
    }
    SetSelected(selected);
    SetColor(selected->GetComponent<ColorSelectionButton>()->colorUnlock);
}

Ref<SceneObject> BaseColorChooser::CreateButton(const ColorUnlock& color, int index, int count) {
    const Ref<SceneObject> button = Clone(colorChooseButtonPrefab, colorsHolder);
    button->name = fmt::format("Color_{}", index);
    button->GetComponent<Image>()->color = color.color;
    button->GetComponent<ColorSelectionButton>()->colorUnlock = color;
    // Splits the probability evenly: with 8 colours each button gets 0.125. The float literal
    // avoids an integer division, which would give 0 for two or more buttons.
    RobotClicks::SetProbability(button, 1.0f / count);
    button->SetActive(true);
    return button;
}

void ConfigurableColorChooser::Describe(Description<ConfigurableColorChooser>& d) {
    d.Base<BaseColorChooser>();
    d.Field("colorChooserType", &ConfigurableColorChooser::colorChooserType);
}

void ColorSelectionButton::Describe(Description<ColorSelectionButton>& d) {
    d.Operation("OnClick", &ColorSelectionButton::OnClick);
}

void ColorSelectionButton::OnStart() {
    // The search goes upwards, so colorsHolder has to lie below its chooser for the created
    // buttons to find it.
    baseColorChooser = GetComponentInParent<BaseColorChooser>();
    if (!baseColorChooser) throw InvalidOperationException("Could not find BaseColorChooser in parent hierarchy");
}

void ColorSelectionButton::OnClick() {
    baseColorChooser->SetColor(colorUnlock);
    baseColorChooser->SetSelected(sceneObject);
    SoundEngine::Instance()->PlayClickEffect();
}

void ColorChooserButton::Describe(Description<ColorChooserButton>& d) {
    d.Field("eventActivate", &ColorChooserButton::eventActivate);
    d.Operation("Toggle", &ColorChooserButton::Toggle);
}

void ColorChooserButton::Toggle(bool value) {
    // Only opening can be refused; closing goes through, so an open panel can still be shut under
    // a restriction.
    if (value && LimitExtraActivitiesHandler::HandleRestriction()) return;
    eventActivate.Raise(value);
}

}
