#pragma once

#include "adaptation/tasks/CookingGameAdaptation.h"
#include "engine/base/Color.h"
#include "ingame/items/objects/UITrialObject.h"

namespace WendraGame {

class AudioClip;
class AvatarAnimationAdjuster;
struct Sprite;
class Toggle;

/// Turns the colour words of the cooking content ("red", "dark green") into colours for the soup.
struct NamedColors {
    struct NamedColor {
        static void Describe(Description<NamedColor>& d);

        std::string name;
        std::string synonym;
        Color color = Color::WHITE;
    };

    static void Describe(Description<NamedColors>& d);

    /// The colour whose name or synonym matches, ignoring case; white when none does. "bright" and "light" add
    /// 0.25 to each channel, "dark" and "dim" take it away.
    Color GetColor(const std::string& name, const std::string& modifier) const;
    /// "dark red" is the modifier "dark" and the name "red"; "red" has no modifier.
    Color ParseColor(const std::string& descriptor) const;

    std::vector<NamedColor> colors;
};

/// A tool of the kitchen: its button's picture, what the avatar holds while using it, and its sound.
struct CookingTool {
    static void Describe(Description<CookingTool>& d);

    std::string id;
    std::shared_ptr<Sprite> buttonSprite;
    /// A template with a WearableItem.
    Ref<SceneObject> wearableItem;
    std::shared_ptr<AudioClip> audio;
};

/// The catalogue of tools that recipe items name by their tool identifier.
struct CookingTools {
    static void Describe(Description<CookingTools>& d);

    /// Ignores case; logs and gives none for an unknown identifier.
    const CookingTool* Get(const std::string& id) const;

    std::vector<CookingTool> tools;
};

/// One ingredient or tool button: a toggle with a picture, or with the item's word where there is no picture.
class CookingTrialObject : public UITrialObject {
public:
    static void Describe(Description<CookingTrialObject>& d);

    bool IsSelected() const;
    void SetSelected(bool on);
    bool HasIcon() const;
    bool IconEnabled() const;
    void SetIconEnabled(bool enabled);
    std::shared_ptr<Sprite> GetIcon() const;
    /// Shows the icon exactly when there is a sprite.
    void SetIcon(std::shared_ptr<Sprite> sprite);
    void SetIcon(const std::string& resourcePath);

    Ref<Image> icon;
    Ref<Toggle> toggle;
    CookingGameAdaptation::RecipeItemPtr RecipeItem;

protected:
    /// Takes the object's own toggle when the template names none; a button may be made under a hidden panel.
    void OnWired() override;
};

/// Shows several ingredient pictures side by side, and spreads them apart while the avatar throws them in.
class SpriteGroup : public Component {
public:
    static void Describe(Description<SpriteGroup>& d);

    /// Shows the sprites and starts the spread over again.
    void SetSprites(const std::vector<std::shared_ptr<Sprite>>& sprites);

    /// A template with a SpriteRenderer, and perhaps an AutoRotation.
    Ref<SceneObject> spriteModel;
    float horizontalSpreadStart = 1;
    float horizontalSpreadEnd = 2;
    float spriteSize = 1;
    float spreadDuration = 1;
    float spreadDelay = 1;
    std::vector<Ref<Transform>> children;
    std::vector<float> childOffset;
    float timer = 0;

private:
    void OnUpdate() override;
};

/// Walks a figure between fixed points, idling a while at each.
class SimplePatrol : public Component {
public:
    static void Describe(Description<SimplePatrol>& d);

    std::vector<Vec3> patrolPoints;
    int currentPoint = 0;
    Ref<AvatarAnimationAdjuster> movement;
    float timer = 0;
    float idleTime = 0;
    float idleTimeMin = 2;
    float idleTimeMax = 5;
    bool alwaysTurnWhenIdle = true;

private:
    void OnStart() override;
    void OnUpdate() override;
};

}
