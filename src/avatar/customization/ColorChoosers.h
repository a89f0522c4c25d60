#pragma once

#include "avatar/AvatarCustomization.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

class Image;
class Player;
class PlayerAvatar;

/// A panel of choosers, all of which colour the same figure.
class ColorChoosers : public Component {
public:
    static void Describe(Description<ColorChoosers>& d);

    /// Whose unlocked colours are offered; the current player's unless this is called.
    void SetPlayer(const std::shared_ptr<Player>& player);

    Ref<PlayerAvatar> avatar;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    bool OnEscPressed();

    bool useESCHandler = false;
    Event<> onESCPressedEvent;
};

WENDRA_ENUM(ColorChooserType, int32_t, Clothes, Pants, Hair);

/// Offers a button for each of the player's unlocked colours of one kind, and marks the one that is worn.
class BaseColorChooser : public Component {
public:
    static void Describe(Description<BaseColorChooser>& d);

    void SetColor(const ColorUnlock& color);
    /// Moves the mark to the button, or hides it.
    void SetSelected(Ref<SceneObject> button);

    Ref<PlayerAvatar> avatar;
    std::shared_ptr<Player> playerData;
    /// Optional: a picture of what the chooser colours, drawn in white and greys, shown in the colour chosen.
    Ref<Image> picture;

protected:
    virtual ColorChooserType Type() const = 0;

    void OnStart() override;
    void OnEnable() override;

private:
    std::vector<ColorUnlock> GetColors() const;
    /// The one that the figure wears now.
    ColorUnlock GetDefaultColor() const;
    void CreateColors(const std::vector<ColorUnlock>& colors);
    Ref<SceneObject> CreateButton(const ColorUnlock& color, int index, int count);

    Ref<SceneObject> selectionHighlight;
    /// With an Image and a ColorSelectionButton.
    Ref<SceneObject> colorChooseButtonPrefab;
    Ref<SceneObject> colorsHolder;
    /// What the buttons were last built for.
    size_t lastUnlockedColors = 0;
    ColorChooserType lastColorChooserType{};
    bool started = false;
};

class HairColorChooser : public BaseColorChooser {
    ColorChooserType Type() const override { return ColorChooserType::Hair; }
};

class ClothesColorChooser : public BaseColorChooser {
    ColorChooserType Type() const override { return ColorChooserType::Clothes; }
};

class PantsColorChooser : public BaseColorChooser {
    ColorChooserType Type() const override { return ColorChooserType::Pants; }
};

/// Its kind may be changed while it is hidden.
class ConfigurableColorChooser : public BaseColorChooser {
public:
    static void Describe(Description<ConfigurableColorChooser>& d);

    ColorChooserType colorChooserType = ColorChooserType::Clothes;

private:
    ColorChooserType Type() const override { return colorChooserType; }
};

class ColorSelectionButton : public Component {
public:
    static void Describe(Description<ColorSelectionButton>& d);

    void OnClick();

    ColorUnlock colorUnlock;

protected:
    void OnStart() override;

private:
    Ref<BaseColorChooser> baseColorChooser;
};

/// Opens and closes a panel of choosers.
class ColorChooserButton : public Component {
public:
    static void Describe(Description<ColorChooserButton>& d);

    void Toggle(bool value);

private:
    Event<bool> eventActivate;
};

}
