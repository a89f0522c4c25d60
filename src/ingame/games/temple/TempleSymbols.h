#pragma once

#include "engine/base/Color.h"
#include "engine/tween/Tween.h"
#include "ingame/items/effects/ItemFadeOut.h"
#include "ingame/items/objects/TrialObject.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {
class Animator;
class SphereCollider;
class SpriteRenderer;
struct Sprite;
}

namespace WendraGame::templegame {

class TempleGame;
class TempleTile;

/// An answer symbol that stands on a floor tile: its picture painted on the tile, a copy of it on a medallion that
/// turns to the camera and takes the taps, and a word on a plate for levels that show words instead of pictures.
class TempleTrialObject : public TrialObject {
public:
    static void Describe(Description<TempleTrialObject>& d);

    /// The sprite may be null.
    void SetSymbol(std::shared_ptr<Sprite> sprite, Ref<TempleGame> game);
    Ref<TempleTile> Tile() const { return tile; }
    /// Moves the symbol onto the tile.
    void SetTile(Ref<TempleTile> value);
    bool ShowSymbol() const;
    void SetShowSymbol(bool value);
    bool IsVisible() const { return isVisible; }
    /// Hides everything while the game is paused; afterwards each part comes back as it was.
    void SetIsVisible(bool value);
    Color BillboardColor() const;
    void SetBillboardColor(Color color);
    void AddClickHandler(const ItemClickListener& listener);
    void RemoveClickHandlers();
    /// Turns the medallion and the word to face as the camera does.
    void UpdateBillboard(const Transform& target);
    /// Sets the word in that size, in world units, and fits the plate and the plate's collider around it; the plate's
    /// foot stays at the same height above the stone.
    void FitPlate(float fontSize);

    void CorrectAnim(Color color);
    void WrongAnim(Color color);
    /// The puff of smoke of a wrong answer; the symbol's wrong-answer clip calls it.
    void SpawnWrongParticles();
    void StopRotationAnim();
    void ResetTrialObject() override;
    bool TextEnabled() const override;
    void SetTextEnabled(bool value) override;

    Ref<SpriteRenderer> symbolRenderer;
    Ref<Transform> symbolBillboard;
    Ref<SpriteRenderer> symbolBillboardRenderer;
    /// The plate behind the word; it turns with the word.
    Ref<Transform> textHolder;
    Ref<SpriteRenderer> plateBoard;
    float symbolSizeUnits = 1;
    float billboardSize = 1;
    Color activatedColor{1, 1, 1, 1};
    Color deactivatedColor{1, 1, 1, 1};
    bool needToFaceCamera = false;

protected:
    void OnCreate() override;
    void OnDestroy() override { StopRotationAnim(); }
    void Activate() override;
    void Disable() override;
    void Deactivate() override;

private:
    void SetClickable(bool clickable);
    void SetHoverPulse(bool enabled);
    void ApplyVisibility();

    float colliderSize = 0.5f;
    /// The word's colour as the template gives it, which a reset brings back.
    Color textColor{1, 1, 1, 1};
    Ref<SphereCollider> billboardCollider;
    Ref<Animator> animator;
    Tween rotationTween;
    Tween textTween;
    Ref<TempleGame> game;
    Ref<TempleTile> tile;
    bool isVisible = true;
    bool showSymbol = false;
    bool textEnabled = false;
};

/// How a symbol leaves when the trial takes it away: a distractor sinks out of sight and its word fades, while a
/// target stays where it is.
class TempleSymbolFadeOut : public ItemFadeOut {
public:
    void SetAlpha(float alpha) override;

private:
    float BeginFade(bool includeChildren) override;
    bool EndsWhenInterrupted() const override { return false; }

    Ref<Label> fadingText;
};

/// Turns right and wrong answers into the symbol's and the avatar's reactions.
class TempleGameItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<TempleGameItemBehaviour>& d);

    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) override;

    Color correctColor{0, 1, 0, 1};
    Color wrongColor{1, 1, 1, 1};

protected:
    void OnCreate() override;
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    Routine EnableItemsAfterDelay(float delay) override;
    void ScheduleForceCorrectAfterWrong() override;

private:
    Routine ForceCorrectAfterWrong();

    Ref<TempleGame> templeGame;
};

/// Clears the symbols' listeners and the hint as a trial ends, and changes the floor after a cancelled one.
class TempleGameTrialBehaviour : public BaseTrialBehaviour {
public:
    void EndTrial() override;

protected:
    void OnCreate() override;
    Routine PlayTrialEndAnimationRoutine() override;

private:
    Ref<TempleGame> templeGame;
};

}
