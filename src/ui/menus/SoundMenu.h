#pragma once

#include "engine/input/PointerEvent.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class AudioSource;
class Slider;

/// A volume slider that plays a sample, at the volume it shows, while it has the keyboard.
class SoundVolumeSlider : public Component, public SelectionHandler {
public:
    static void Describe(Description<SoundVolumeSlider>& d);

    float volume() const;
    void SetVolume(float value);
    void UpdateVolume();
    void OnSelect() override;
    void OnDeselect() override;

private:
    Ref<Slider> slider;
    Ref<SceneObject> disabledIcon;
    Ref<AudioSource> audioSource;
    /// The gain parameter of the sample's mixer.
    std::string audioPropertyName;
};

/// The volumes of music and effects; they are saved when the menu is hidden.
class SoundMenu : public BaseMenu {
public:
    static void Describe(Description<SoundMenu>& d);

    void OnShowMenu() override;
    void OnHideMenu() override;
    void Save();

private:
    Ref<SoundVolumeSlider> music;
    Ref<SoundVolumeSlider> effects;
};

}
