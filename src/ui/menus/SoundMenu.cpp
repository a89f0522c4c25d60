/*
 * Shows the stored volumes of music and effects on two sliders and stores them again when the menu
 * closes. The music is paused while the menu is open, and a slider plays its own sample while it
 * is selected. Moving a slider changes only the mixer of its sample; the sound engines are brought
 * up to date in Save.
 */
#include "ui/menus/SoundMenu.h"

#include "core/files/LocalSettingsManager.h"
#include "core/run/Game.h"
#include "core/sound/MusicEngine.h"
#include "core/sound/SoundEngine.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(SoundVolumeSlider);
WENDRA_COMPONENT(SoundMenu);

void SoundVolumeSlider::Describe(Description<SoundVolumeSlider>& d) {
    d.Field("slider", &SoundVolumeSlider::slider);
    d.Field("disabledIcon", &SoundVolumeSlider::disabledIcon);
    d.Field("audioSource", &SoundVolumeSlider::audioSource);
    d.Field("audioPropertyName", &SoundVolumeSlider::audioPropertyName);
    d.Operation("UpdateVolume", &SoundVolumeSlider::UpdateVolume);
}

float SoundVolumeSlider::volume() const {
    return slider->Value();
}

// Sets the slider silently and then updates once by hand, so icon and mixer are right even if the
// value has not changed.
void SoundVolumeSlider::SetVolume(float value) {
    slider->SetValueWithoutNotify(value);
    UpdateVolume();
}

void SoundVolumeSlider::UpdateVolume() {
    // The icon marks a volume of zero.
    disabledIcon->SetActive(volume() <= 0);
    audioSource->output.mixer->SetFloat(audioPropertyName, BaseSoundEngine::VolumeToGain(volume()));
}

void SoundVolumeSlider::OnSelect() {
    audioSource->Play();
}

void SoundVolumeSlider::OnDeselect() {
    audioSource->Stop();
}

void SoundMenu::Describe(Description<SoundMenu>& d) {
    d.Base<BaseMenu>();
    d.Field("music", &SoundMenu::music);
    d.Field("effects", &SoundMenu::effects);
}

void SoundMenu::OnShowMenu() {
    MusicEngine::Instance()->PauseMusic(true);
    music->SetVolume(LocalSettingsManager::Instance().MusicVolume());
    effects->SetVolume(LocalSettingsManager::Instance().EffectsVolume());
}

void SoundMenu::OnHideMenu() {
    // Resumed first: saving takes music that is not playing for music that has to be started.
    if (!Game::Exited()) MusicEngine::Instance()->PauseMusic(false);
    Save();
}

// The order matters: both values are in the settings before the engines are told to load their
// volumes, and MusicToggled comes last, once the music volume has been loaded.
void SoundMenu::Save() {
    LocalSettingsManager& settings = LocalSettingsManager::Instance();
    settings.SetMusicVolume(music->volume());
    settings.SetEffectsVolume(effects->volume());
    settings.SaveChanges();
    SoundEngine::Instance()->LoadEffectsVolume();
    MusicEngine::Instance()->LoadMusicVolume();
    MusicEngine::Instance()->MusicToggled();
}

}
