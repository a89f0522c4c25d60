#pragma once

#include "engine/animation/Timeline.h"
#include "engine/base/Curve.h"
#include "ingame/games/cooking/CookingItems.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class AudioSource;
class Button;
class CanvasGroup;
class Label;
class NewAvatarExpressions;
class ParticleSystem;
class Renderer;
class SpriteRenderer;
class TimelinePlayer;
struct SoundSet;

namespace cookinggame {

/// The kitchen: each trial is one step of a recipe. The child reads the step on the banner, switches on the
/// ingredients and perhaps the one tool that it names, and presses Done; then the avatar cooks them into the soup,
/// which rises and takes their colours, and reacts gladly or the dish goes wrong. At the end the avatar tastes it.
class CookingGame : public BaseTrialGame {
public:
    using RecipeItemType = CookingGameAdaptation::RecipeItemType;

    static void Describe(Description<CookingGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine PlayEndingAnimationRoutine() override;

    /// Judges the step.
    void DoneButtonClicked();
    void ItemSelected(Ref<CookingTrialObject> button, bool on);
    /// With `hideIngredients` the ingredient panels go too.
    void SetBannerVisible(bool visible, bool hideIngredients);

    /// 0 is an empty pot and 1 a full one.
    void UpdateSoupLevel(float level);
    /// Moves the next of the four colour layers most of the way to a softened `color`.
    void AddColorToSoup(Color color);
    /// The mean of layers `layerStart` + 1 to `layerEnd`.
    Color GetSoupColorAverage(int layerStart, int layerEnd) const;
    Color SoupLayerColor(int layer) const;

    /// The buttons of the trial in its item order, then the ingredients and the tools among them.
    std::vector<Ref<CookingTrialObject>> trialItems;
    std::vector<Ref<CookingTrialObject>> ingredients;
    std::vector<Ref<CookingTrialObject>> tools;
    Ref<Button> doneButton;
    /// What the soup is on its way to, and what it shows now.
    float soupLevel = 0;
    float currentSoupLevel = 0;
    int correctAnimIndex = 0;
    int wrongEffectIndex = 0;
    int colorAddIndex = 0;
    Ref<SceneObject> currentToolObject;
    Ref<SceneObject> ingredientPlaceholder;
    Ref<Transform> recipeSteps;
    Color currentStepColor = Color::WHITE;
    Color correctStepColor{0, 1, 0, 1};
    Color wrongStepColor{1, 0, 0, 1};
    std::vector<std::shared_ptr<const Timeline>> endingAnimations;
    Ref<TimelinePlayer> avatarDirector;

    const CookingGameAdaptation& cooking() const;

private:
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    // CookingGame.cpp
    void StartIntro();
    void EndIntro();
    void CreateRecipeSteps();
    void ColorStep(int index, Color color);
    Ref<CookingTrialObject> CreateButton(const TrialItemPtr& item);
    Routine BannerRoutine();
    void OnTrialEnding();
    bool IsAnswerCorrect() const;
    void UpdateSplash();
    void SetSoupLayerColor(int layer, Color color);

    // CookingGameAnimations.cpp
    Routine TriggerCookAnimationRoutine(Ref<CookingTrialObject> tool);
    Routine AddIngredientsRoutine(CookingGameAdaptation::RecipeItemPtr tool);
    Routine GrateIngredientsRoutine(CookingGameAdaptation::RecipeItemPtr tool);
    Routine ThrowIngredientsRoutine(CookingGameAdaptation::RecipeItemPtr tool);
    Routine ChoppingParticlesRoutine(std::vector<Color> colors, float duration, float interval, float delay, bool chop);
    Routine CorrectAnswerAnimationRoutine(Ref<CookingTrialObject> tool);
    Routine WrongAnswerAnimationRoutine(Ref<CookingTrialObject> tool);
    Routine SniffRoutine(int repeats);
    Routine EatFastRoutine(int repeats);
    /// Plays on the avatar's director, with the avatar, the effects, the ingredient and the tool bound.
    float BindAvatarTimelineAndPlay(const std::shared_ptr<const Timeline>& timeline);
    void PreparePlaceholderSprite(const CookingTrialObject& button);
    std::vector<Ref<CookingTrialObject>> PicturedIngredientsOn() const;
    float StepShare() const;
    std::optional<Color> ColorOf(const CookingTrialObject& button) const;
    Ref<SceneObject> WearTool(const CookingGameAdaptation::RecipeItemPtr& tool);
    void TakeOffTool(bool leftHand);
    Ref<NewAvatarExpressions> AvatarFace();
    void Express(const std::string& expression, float seconds);
    void ExpressLater(float delay, std::string expression, float seconds);

    Ref<CanvasGroup> levelCanvasGroup;
    Ref<SceneObject> banner;
    Ref<Label> bannerText;
    Ref<SceneObject> itemsPanel;
    Ref<SceneObject> ingredientsPanel;
    Ref<SceneObject> toolsPanel;
    Ref<SceneObject> thoughtBubblesPanel;
    Ref<SceneObject> recipeStepDotModel;
    Ref<SceneObject> ingredientButtonTemplate;
    Ref<SceneObject> toolButtonTemplate;
    std::shared_ptr<CookingTools> cookingTools;
    std::shared_ptr<NamedColors> namedColors;
    float ingredientSpriteScale = 1;

    std::shared_ptr<const Timeline> addIngredientPlayable;
    std::shared_ptr<const Timeline> throwIngredientsPlayable;
    std::shared_ptr<const Timeline> stirThePotPlayable;
    std::shared_ptr<const Timeline> grateIngredientPlayable;
    std::vector<std::shared_ptr<const Timeline>> correctAnimations;
    std::vector<std::shared_ptr<const Timeline>> wrongAnimations;
    std::vector<Ref<TimelinePlayer>> wrongEffects;

    std::shared_ptr<SoundSet> splashSounds;
    std::shared_ptr<AudioClip> cookingSound;
    Ref<SceneObject> spoonItem;
    Ref<SceneObject> chefAvatar;
    Ref<Renderer> soupRenderer;
    Ref<Transform> soupLevelTransform;
    float soupMinY = 0;
    AnimationCurve soupScaleCurve{{{0, 1}, {1, 1}}};
    Ref<ParticleSystem> rippleParticles;
    Ref<ParticleSystem> maskingParticles;
    Ref<ParticleSystem> choppingParticles;
    Ref<ParticleSystem> gratingParticles;
    Ref<ParticleSystem> soupSplashParticles;
    Ref<AudioSource> effectAudioSource;
    /// The soup that a wrong answer splashes on the wall; it takes the soup's colour.
    Ref<SpriteRenderer> splatProjector;
    Color sicklyGreenColor{0, 1, 0, 1};
    Color burntColor1 = Color::BLACK;
    Color burntColor2 = Color::BLACK;

    Ref<BaseAvatarExpressions> chefExpressions;
    bool recipeStepsCreated = false;
    Vec3 soupMaxPosition{0};
    float soupLevelVelo = 0;
    bool needToPlaySplashSound = false;
    bool introPlaying = false;
    /// The level's own way out, hidden while the cook speaks.
    Ref<SceneObject> exitButton;
    Ref<SceneObject> levelCorner;
};

/// Offers the robot and the tests the buttons to press: the targets still off, then Done.
class CookingTrialBehaviour : public BaseTrialBehaviour {
public:
    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;
};

/// Stands for the Done button among the answers that a robot may press.
class CookingDoneButton : public BaseTrialObject {
protected:
    void Activate() override {}
    void Disable() override {}
};

}

}
