#pragma once

#include "engine/platform/Screen.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {

class CanvasGroup;
class Image;
class Label;
class ScrollView;
class Slider;
class Toggle;

/// The display mode and the graphics quality. A new mode is taken back unless it is confirmed within ten seconds,
/// in case it shows nothing.
class ResolutionMenu : public BaseMenu {
public:
    static void Describe(Description<ResolutionMenu>& d);

    /// Such as "16:9", or else the ratio to two decimals.
    static std::string AspectName(int width, int height);

    void OnShowMenu() override;
    void OnHideMenu() override;
    void SelectResolution(int width, int height);
    void ApplySettings();
    void AcceptResolution();
    void RevertResolution();
    void CancelRevert() { revertTimer = -1; }

private:
    void OnCreate() override;
    void OnLateUpdate() override;
    void ListResolutions();
    void SetConfirming(bool confirming);

    Ref<SceneObject> resolutionPanel;
    Ref<SceneObject> resolutionContents;
    Ref<Toggle> resolutionLinePrefab;
    Ref<ScrollView> resolutionScroll;
    Ref<Slider> qualitySlider;
    Ref<Toggle> fullScreenToggle;
    Ref<Label> helpText;
    /// What is switched off while the confirmation shows.
    Ref<CanvasGroup> form;
    Ref<SceneObject> confirmDialog;
    /// Empties as the time to confirm runs out.
    Ref<Image> countdown;

    /// In the order of the lines.
    std::vector<Resolution> resolutionList;
    Resolution selected;
    Resolution previous;
    bool previousFullScreen = false;
    int previousQualityLevel = 0;
    /// Real seconds; negative when there is no countdown.
    float revertTimer = -1;
    int64_t confirmingSetOnFrame = -1;
};

/// Opens the resolution menu; hidden during a level.
class ResolutionButton : public Component {
    void OnCreate() override;
};

}
