/*
 * Runs a cooking level from the opening conversation through the judging of each recipe step to
 * the state of the soup. StartGame prepares the scene and schedules the instructions, which lead
 * to StartIntro and, by whichever way the intro finishes, to EndIntro, where the first trial is
 * started. GenerateTrial rebuilds the buttons, their toggles report to ItemSelected, and
 * DoneButtonClicked judges the choice, ends the trial and hands over to an animation routine. The
 * flag trialAnimPlaying on the trial behaviour blocks a second answer meanwhile. Apart from that,
 * UpdateGame eases the shown soup level towards soupLevel and watches for the splash.
 */
#include "ingame/games/cooking/CookingGame.h"

#include "adaptation/Trial.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/face/AvatarExpressions.h"
#include "core/sound/BaseSoundEngine.h"
#include "core/sound/SoundEngine.h"
#include "core/util/ColorExtensions.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "shell/settings/GameSettings.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/visuals/motion/PulseAnimation.h"

namespace WendraGame::cookinggame {
namespace {

constexpr float INSTRUCTIONS_DELAY = 0.2f;
constexpr float FIRST_TRIAL_DELAY = 0.5f;
constexpr float INTRO_DELAY = 0.5f;
constexpr float SOUP_SMOOTHING = 0.5f;
constexpr float CHEF_EXPRESSION_SECONDS = 2;
constexpr float SPLASH_DIRECTOR_TIME = 1;
constexpr float SPLASH_HEIGHT = 0.1f;
constexpr int SOUP_LAYERS = 4;
constexpr float SOUP_COLOR_SHARE = 0.6f;
constexpr float SOUP_COLOR_SECONDS = 0.5f;

// Layers count from 1, so the four soup colours are the material properties _Color1 to _Color4.
std::string LayerProperty(int layer) {
    return fmt::format("_Color{}", layer);
}

void DestroyChildren(const Ref<SceneObject>& panel) {
    if (!panel) return;
    // Works on its own copy of the list, so destroying a child cannot disturb the iteration.
    std::vector<Ref<SceneObject>> children = panel->Children();
    for (auto child = children.rbegin(); child != children.rend(); ++child)
        DestroyNow(*child);
}

// Accepts null, so scene parts that were not assigned can be passed without a check.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

}

WENDRA_COMPONENT(CookingGame);
WENDRA_COMPONENT(CookingTrialBehaviour);
WENDRA_COMPONENT(CookingDoneButton);

void CookingGame::Describe(Description<CookingGame>& d) {
    d.Base<BaseTrialGame>();
    d.Field("levelCanvasGroup", &CookingGame::levelCanvasGroup);
    d.Field("banner", &CookingGame::banner);
    d.Field("bannerText", &CookingGame::bannerText);
    d.Field("itemsPanel", &CookingGame::itemsPanel);
    d.Field("ingredientsPanel", &CookingGame::ingredientsPanel);
    d.Field("toolsPanel", &CookingGame::toolsPanel);
    d.Field("thoughtBubblesPanel", &CookingGame::thoughtBubblesPanel);
    d.Field("doneButton", &CookingGame::doneButton);
    d.Field("recipeStepDotModel", &CookingGame::recipeStepDotModel);
    d.Field("recipeSteps", &CookingGame::recipeSteps);
    d.Field("currentStepColor", &CookingGame::currentStepColor);
    d.Field("correctStepColor", &CookingGame::correctStepColor);
    d.Field("wrongStepColor", &CookingGame::wrongStepColor);
    d.Field("ingredientButtonTemplate", &CookingGame::ingredientButtonTemplate);
    d.Field("toolButtonTemplate", &CookingGame::toolButtonTemplate);
    d.Field("cookingTools", &CookingGame::cookingTools);
    d.Field("ingredientPlaceholder", &CookingGame::ingredientPlaceholder);
    d.Field("ingredientSpriteScale", &CookingGame::ingredientSpriteScale);
    d.Field("addIngredientPlayable", &CookingGame::addIngredientPlayable);
    d.Field("throwIngredientsPlayable", &CookingGame::throwIngredientsPlayable);
    d.Field("stirThePotPlayable", &CookingGame::stirThePotPlayable);
    d.Field("grateIngredientPlayable", &CookingGame::grateIngredientPlayable);
    d.Field("correctAnimations", &CookingGame::correctAnimations);
    d.Field("wrongAnimations", &CookingGame::wrongAnimations);
    d.Field("endingAnimations", &CookingGame::endingAnimations);
    d.Field("splashSounds", &CookingGame::splashSounds);
    d.Field("cookingSound", &CookingGame::cookingSound);
    d.Field("spoonItem", &CookingGame::spoonItem);
    d.Field("chefAvatar", &CookingGame::chefAvatar);
    d.Field("soupRenderer", &CookingGame::soupRenderer);
    d.Field("soupLevelTransform", &CookingGame::soupLevelTransform);
    d.Field("soupMinY", &CookingGame::soupMinY);
    d.Field("soupScaleCurve", &CookingGame::soupScaleCurve);
    d.Field("rippleParticles", &CookingGame::rippleParticles);
    d.Field("maskingParticles", &CookingGame::maskingParticles);
    d.Field("choppingParticles", &CookingGame::choppingParticles);
    d.Field("gratingParticles", &CookingGame::gratingParticles);
    d.Field("soupSplashParticles", &CookingGame::soupSplashParticles);
    d.Field("wrongEffects", &CookingGame::wrongEffects);
    d.Field("namedColors", &CookingGame::namedColors);
    d.Field("effectAudioSource", &CookingGame::effectAudioSource);
    d.Field("splatProjector", &CookingGame::splatProjector);
    d.Field("sicklyGreenColor", &CookingGame::sicklyGreenColor);
    d.Field("burntColor1", &CookingGame::burntColor1);
    d.Field("burntColor2", &CookingGame::burntColor2);
    d.Operation("DoneButtonClicked", &CookingGame::DoneButtonClicked);
}

// Fetches the adaptation anew on each call and throws when it is null or of another type, so
// callers can use the reference without a test.
const CookingGameAdaptation& CookingGame::cooking() const {
    const auto* found = dynamic_cast<const CookingGameAdaptation*>(adaptation().get());
    if (!found) throw InvalidOperationException("The cooking game needs a cooking adaptation.");
    return *found;
}

// Brings the scene to its state before the first trial: panels hidden, Done off, the pot empty.
// The time-out timer is paused here and runs again from EndIntro.
void CookingGame::StartGame() {
    SetBannerVisible(false, true);
    if (doneButton) {
        doneButton->interactable = false;
        // AddUnique keeps one click from being handled twice if the handler is already attached.
        doneButton->onClick.AddUnique(this, &CookingGame::DoneButtonClicked);
    }
    // The search includes inactive objects, so a director that is switched off at this moment is
    // found too.
    if (const Ref<PlayerAvatar> avatar = playerAvatar())
        avatarDirector = avatar->sceneObject->GetComponentInChildren<TimelinePlayer>(Inactive::Include);
    SetActive(ingredientPlaceholder, false);
    if (splatProjector) {
        splatProjector->sceneObject->SetActive(false);
        splatProjector->OwnMaterial();
    }
    // The bound is at least 1, so an empty list still gives a valid range and the index 0. Whoever
    // uses the index still has to check that the list has entries.
    wrongEffectIndex = Random::Range(0, std::max<int>(1, static_cast<int>(wrongEffects.size())));
    correctAnimIndex = Random::Range(0, std::max<int>(1, static_cast<int>(correctAnimations.size())));
    colorAddIndex = Random::Range(0, SOUP_LAYERS);
    // The full height has to be read before UpdateSoupLevel(0) below moves the transform down.
    // Read afterwards, the empty position would count as full and the soup could not rise.
    if (soupLevelTransform) soupMaxPosition = soupLevelTransform->LocalPosition();
    soupLevel = currentSoupLevel = 0;
    UpdateSoupLevel(0);
    for (const Ref<TimelinePlayer>& effect : wrongEffects)
        if (effect) effect->sceneObject->SetActive(false);
    if (chefAvatar) chefExpressions = chefAvatar->GetComponentInChildren<BaseAvatarExpressions>(Inactive::Include);
    trialEvents().TrialEndingEvent.AddUnique(this, &CookingGame::OnTrialEnding);

    SetPauseTimeOutTimer(true);
    EventScheduler::Instance()->ScheduleEvent(Bind(this,
                                                   [this] {
                                                       // The level may have ended during the delay, and
                                                       // then neither instructions nor intro should start.
                                                       if (!levelEnded())
                                                           PlayLevelInstructions(Bind(this, [this] { StartIntro(); }));
                                                   }),
                                              INSTRUCTIONS_DELAY);
}

// Undoes the subscription made in StartGame, so that trial events no longer reach this game.
void CookingGame::TearDownGame() {
    trialEvents().TrialEndingEvent.Remove(this, &CookingGame::OnTrialEnding);
}

// Without intro texts or a conversation system the intro is skipped, but still by way of EndIntro,
// since that is where the timer resumes and the first trial begins.
void CookingGame::StartIntro() {
    const std::optional<std::vector<std::string>>& intros = cooking().IntroTexts();
    if (!intros || intros->empty() || !ConversationSystem::HasInstance()) return EndIntro();
    const CookingGameAdaptation::Recipe& recipe = cooking().CurrentRecipe();
    // Puts the recipe's partitive name in place of the word RECIPE in a text picked at random.
    const std::string intro = Text::Replace(Random::Pick(*intros), "RECIPE", recipe.partitiveName);
    introPlaying = true;
    exitButton = SceneObject::Find("LevelExitButton");
    // The conversation takes the bottom of the screen, where the coins and the score ring would peek out beside it.
    levelCorner = SceneObject::Find("rightlayout");
    // The lambda holds the two objects themselves and not the game, and SetActive copes with
    // either one not being found. EndIntro shows them again.
    EventScheduler::Instance()->ScheduleNextFrame([exit = exitButton, corner = levelCorner] {
        SetActive(exit, false);
        SetActive(corner, false);
    });
    // The text and the recipe name are captured by value because the call runs after this method
    // has returned, when its locals are gone.
    CallAfter(INTRO_DELAY, [this, intro, recipe = recipe.name] {
        const Ref<ConversationSystem> conversation = ConversationSystem::Instance();
        // A text that cannot be parsed ends the intro at once; otherwise the level would wait for
        // a conversation that never starts.
        if (!conversation || !conversation->ParseDialogue("(title=" + recipe + ") " + intro)) return EndIntro();
        const Ref<PlayerAvatar> avatar = playerAvatar();
        conversation->SetParticipantPortraits(chefAvatar, avatar ? avatar->sceneObject : nullptr);
        conversation->BeginConversation(Bind(this, [this] { EndIntro(); }));
    });
}

// Also runs when no conversation took place. The exit button and the corner are then still null,
// or not yet looked up, and SetActive passes over them.
void CookingGame::EndIntro() {
    introPlaying = false;
    SetPauseTimeOutTimer(false);
    SetActive(exitButton, true);
    SetActive(levelCorner, true);
    if (!levelEnded()) trialBehaviour()->BeginNextTrialSequence(FIRST_TRIAL_DELAY);
}

// Runs for each new trial and rebuilds the buttons from the trial's items. The old objects are
// destroyed and the three lists cleared together, so that none of them keeps a button of the
// previous step.
std::optional<TrialItems> CookingGame::GenerateTrial() {
    if (!recipeStepsCreated) CreateRecipeSteps();
    ColorStep(cooking().CurrentRecipeStepIndex(), currentStepColor);

    DestroyChildren(ingredientsPanel);
    DestroyChildren(toolsPanel);
    trialItems.clear();
    ingredients.clear();
    tools.clear();
    // CreateButton returns null when a template or panel is missing, and such an item gets no
    // entry. The entries of trialItems can therefore be used without a null check elsewhere.
    for (const TrialItemPtr& item : activeTrial()->items)
        if (const Ref<CookingTrialObject> button = CreateButton(item)) trialItems.push_back(button);

    for (const Ref<TimelinePlayer>& effect : wrongEffects)
        if (effect) effect->sceneObject->SetActive(false);
    if (bannerText) bannerText->text = activeTrial()->textInstruction;
    StartRoutine(BannerRoutine());
    // Lifts the lock that DoneButtonClicked put on the whole canvas group. Done itself stays off
    // until ItemSelected finds an ingredient switched on.
    if (levelCanvasGroup) levelCanvasGroup->interactable = true;
    if (doneButton) doneButton->interactable = false;
    return activeTrial()->items;
}

// Makes one dot for each step of the recipe. When the model or the row is missing,
// recipeStepsCreated stays false and ColorStep finds nothing to colour or no matching dot.
void CookingGame::CreateRecipeSteps() {
    if (!recipeStepDotModel || !recipeSteps) return;
    const Ref<SceneObject> row = recipeSteps->sceneObject;
    for (std::size_t i = 0; i < cooking().CurrentRecipe().steps.size(); ++i) {
        const Ref<SceneObject> dot = Clone(recipeStepDotModel, row);
        dot->name = fmt::format("Step{}", i);
        dot->SetActive(true);
    }
    // ColorStep takes the step number as the child index, so a model left in the row would shift
    // the dots. With the model gone this method cannot run twice, which recipeStepsCreated guards.
    DestroyNow(recipeStepDotModel);
    recipeStepsCreated = true;
}

// An index outside the row is ignored, as is a dot without an image.
void CookingGame::ColorStep(int index, Color color) {
    if (!recipeSteps || index < 0 || index >= recipeSteps->sceneObject->ChildCount()) return;
    const Ref<SceneObject> dot = recipeSteps->sceneObject->Children()[index];
    if (const Ref<Image> image = dot->GetComponentInChildren<Image>()) image->color = color;
}

// An item of type MODEL becomes a tool and anything else an ingredient; that choice decides
// template, panel, list and where the icon comes from. The button is entered in `tools` or
// `ingredients` here, while the caller adds it to trialItems.
Ref<CookingTrialObject> CookingGame::CreateButton(const TrialItemPtr& item) {
    const CookingGameAdaptation::RecipeItemPtr recipeItem = cooking().GetRecipeItem(item->name);
    const bool isTool = item->itemType == ItemType::MODEL;
    const Ref<SceneObject> model = isTool ? toolButtonTemplate : ingredientButtonTemplate;
    const Ref<SceneObject> panel = isTool ? toolsPanel : ingredientsPanel;
    if (!model || !panel) return nullptr;
    const Ref<SceneObject> object = Clone(model, panel);
    object->name = item->name;
    object->SetActive(true);
    const Ref<CookingTrialObject> button = object->GetComponent<CookingTrialObject>();
    button->SetItem(item);
    if (isTool) {
        // The shared group makes the tools exclude one another; ingredients get no group here and
        // can be combined.
        if (const Ref<ToggleGroup> group = toolsPanel->GetComponent<ToggleGroup>()) button->toggle->SetGroup(group);
        tools.push_back(button);
        const CookingTool* tool =
            cookingTools && recipeItem && recipeItem->toolID ? cookingTools->Get(*recipeItem->toolID) : nullptr;
        button->SetIcon(tool ? tool->buttonSprite : nullptr);
    } else {
        ingredients.push_back(button);
        button->SetIcon(item->image);
    }
    // The name serves as a fallback: it shows when the button has no icon, for instance a tool
    // without an entry in cookingTools.
    button->SetTextEnabled(!button->HasIcon());
    if (button->text) button->text->text = item->name;
    // Clearing first drops listeners that came along with the template, so that a switch is
    // reported once.
    button->toggle->onValueChanged.Clear();
    button->toggle->onValueChanged.Add(this, [this, button](bool on) { ItemSelected(button, on); });
    button->RecipeItem = recipeItem;
    return button;
}

// Switches the panels on but keeps the banner's group transparent until the next frame, so the new
// content is not seen during its first frame.
Routine CookingGame::BannerRoutine() {
    SetActive(banner, true);
    SetActive(itemsPanel, true);
    SetActive(toolsPanel, true);
    SetActive(thoughtBubblesPanel, true);
    const Ref<CanvasGroup> group = banner ? banner->GetComponentInParent<CanvasGroup>() : nullptr;
    if (group) group->alpha = 0;
    co_await NextFrame();
    if (group) group->alpha = 1;
}

// Showing brings back all panels, whatever hideIngredients says. Hiding takes the banner and the
// tools away, and the ingredients and thought bubbles just on request.
void CookingGame::SetBannerVisible(bool visible, bool hideIngredients) {
    if (visible) {
        StartRoutine(BannerRoutine());
        return;
    }
    SetActive(banner, false);
    SetActive(toolsPanel, false);
    if (!hideIngredients) return;
    SetActive(itemsPanel, false);
    SetActive(thoughtBubblesPanel, false);
}

// Done depends on the ingredients alone: a tool without an ingredient cannot be submitted, and
// switching the last ingredient off disables Done again.
void CookingGame::ItemSelected(Ref<CookingTrialObject> button, bool on) {
    if (doneButton)
        doneButton->interactable = std::ranges::any_of(ingredients, [](const Ref<CookingTrialObject>& ingredient) {
            return ingredient && ingredient->IsSelected();
        });
    if (button) {
        if (const Ref<PulseAnimation> pulse =
                button->sceneObject->GetComponentInChildren<PulseAnimation>(Inactive::Include))
            pulse->SetEnabled(on);
    }
    // No click is heard when a toggle changes while the cooking animation plays.
    if (!trialBehaviour()->trialAnimPlaying) SoundEngine::Instance()->PlayClickEffect();
}

// A step is right when no distractor is on, every required target is on, and at least one optional
// target is on if any were offered. With flour required and milk or water optional, flour and milk
// pass, flour alone fails, and flour, milk and water pass as well.
bool CookingGame::IsAnswerCorrect() const {
    const int distractors = static_cast<int>(std::ranges::count_if(
        trialItems, [](const Ref<CookingTrialObject>& b) { return b->IsSelected() && !b->IsTarget(); }));
    Log::Info(" distractors selected: {}", distractors);
    if (distractors > 0) return false;

    const CookingGameAdaptation::RecipeStep& step = cooking().CurrentRecipeStep();
    const auto holds = [](const std::vector<CookingGameAdaptation::RecipeItemPtr>& list,
                          const CookingGameAdaptation::RecipeItemPtr& item) {
        // Compares the pointers, not the contents, so a button's RecipeItem has to be the same
        // object that the step lists.
        return std::ranges::find(list, item) != list.end();
    };
    bool allPassed = true;
    int optionalOffered = 0;
    int optionalOn = 0;
    for (const Ref<CookingTrialObject>& button : trialItems) {
        if (!button->IsTarget()) continue;
        const bool optional = holds(step.optionalTargets, button->RecipeItem);
        bool passed = true;
        // An optional target never fails by itself; it is just counted, and the counts are judged
        // together after the loop.
        if (optional) {
            ++optionalOffered;
            if (button->IsSelected()) ++optionalOn;
        } else {
            passed = button->IsSelected() && holds(step.targets, button->RecipeItem);
        }
        Log::Info(" target: {}, OK: {}, optional: {}", button->RecipeItem ? button->RecipeItem->ToString() : "-",
                  passed ? "True" : "False", optional ? "True" : "False");
        if (!passed) {
            allPassed = false;
            // Leaving early means that the optional counts in the last log line may be incomplete
            // after a failure. The result is already settled by then.
            break;
        }
    }
    const bool correct = allPassed && (optionalOn > 0 || optionalOffered == 0);
    Log::Info("All targets OK: {}, optional targets: {}/{}", correct ? "True" : "False", optionalOn, optionalOffered);
    return correct;
}

// Judges the selection, reports it, ends the trial and then starts the animation. A click outside
// an active trial, or while an animation is still playing, does nothing.
void CookingGame::DoneButtonClicked() {
    if (!activeTrial() || trialBehaviour()->trialState() != TrialState::Active || trialBehaviour()->trialAnimPlaying)
        return;
    // Judged before anything else changes, because the check reads the current recipe step and the
    // toggles.
    const bool correct = IsAnswerCorrect();
    // Stays locked until GenerateTrial sets up the next step, so the selection cannot change while
    // it is being cooked.
    if (levelCanvasGroup) levelCanvasGroup->interactable = false;
    trialBehaviour()->trialAnimPlaying = true;

    // The names are joined in the order of trialItems, not in the order in which they were
    // pressed.
    std::vector<std::string> chosen;
    for (const Ref<CookingTrialObject>& button : trialItems)
        if (button->IsSelected()) chosen.push_back(button->Item()->loggingName());
    adaptation()->PlayerSelectedAnswer({.selectedItem = Text::Join(",", chosen), .correct = correct});
    if (correct) {
        CorrectClicked(doneButton->sceneObject, 1, {.highlight = false, .changeExpression = false});
        // The feedback goes to the Done button, and after a right answer each chosen button is
        // highlighted as well. A wrong answer highlights Done instead, without showing which
        // choice was at fault.
        for (const Ref<CookingTrialObject>& button : trialItems)
            if (button->IsSelected()) HighlightPoint(button->sceneObject, true, false);
    } else {
        WrongClicked(doneButton->sceneObject, {.highlight = true, .changeExpression = false});
    }
    if (chefExpressions) {
        if (correct)
            chefExpressions->SetRandomHappyExpression(CHEF_EXPRESSION_SECONDS);
        else
            chefExpressions->SetRandomAngryExpression(CHEF_EXPRESSION_SECONDS);
    }
    UpdateTrialResult(correct);
    itemEvents().TrialSelectedEvent.Raise(Text::Join(",", chosen), correct);

    // The index is taken before EndTrial so that the colour goes to the dot of the step just
    // answered, even if ending the trial moves the recipe on.
    const int answered = cooking().CurrentRecipeStepIndex();
    trialBehaviour()->EndTrial();
    ColorStep(answered, correct ? correctStepColor : wrongStepColor);

    // Takes the first tool that is on. The reference stays null when the step was done without
    // one, and both animation routines receive it that way.
    Ref<CookingTrialObject> tool;
    for (const Ref<CookingTrialObject>& button : trialItems) {
        if (button->IsSelected() && button->RecipeItem && button->RecipeItem->type == RecipeItemType::Tool) {
            tool = button;
            break;
        }
    }
    if (tool && cookingTools && tool->RecipeItem->toolID) {
        const CookingTool* entry = cookingTools->Get(*tool->RecipeItem->toolID);
        if (entry && entry->audio) SoundEngine::Instance()->Play(entry->audio, 1, 1);
    }
    StartRoutine(correct ? CorrectAnswerAnimationRoutine(tool) : WrongAnswerAnimationRoutine(tool));
}

// Clears the screen after a canceled trial. Other endings keep their panels at this point, as an
// animation may follow.
void CookingGame::OnTrialEnding() {
    if (trialResult() == TrialResult::Canceled || trialResultBefore() == TrialResult::Canceled)
        SetBannerVisible(false, true);
}

void CookingGame::UpdateGame() {
    // A frame without elapsed time, as in a pause, leaves the soup and the splash as they are.
    if (Time::deltaTime <= 0) return;
    // soupLevelVelo carries the speed from frame to frame, so the level keeps its momentum when
    // soupLevel changes on the way.
    currentSoupLevel = Math::SmoothDamp(currentSoupLevel, soupLevel, soupLevelVelo, SOUP_SMOOTHING, Time::deltaTime);
    UpdateSoupLevel(currentSoupLevel);
    UpdateSplash();
}

// Waits for the moment when the ingredient, carried by the avatar's timeline, reaches the soup.
// All conditions are checked each frame, and the pending flag is dropped just when the splash
// really happens.
void CookingGame::UpdateSplash() {
    if (!needToPlaySplashSound || !ingredientPlaceholder || !ingredientPlaceholder->ActiveInHierarchy()) return;
    // The first second of the timeline is ignored, so a placeholder that starts out low does not
    // set off the splash too early.
    if (!avatarDirector || avatarDirector->PlaybackTime() <= SPLASH_DIRECTOR_TIME || !soupLevelTransform) return;
    const Vec3 placeholder = ingredientPlaceholder->transform->Position();
    const float surface = soupLevelTransform->Position().y;
    // With the surface at y 1.0 the splash comes as soon as the placeholder is below 1.1.
    if (placeholder.y >= surface + SPLASH_HEIGHT) return;
    // Cleared before the sound, so one drop gives one splash, however long the ingredient stays
    // under the surface.
    needToPlaySplashSound = false;
    if (splashSounds) SoundEngine::Instance()->Play(splashSounds, 1, Random::Range(0.9f, 1.1f));
    if (!rippleParticles) return;
    // The ripple lies slightly above the surface, so that the soup does not cover it. The point is
    // worked out in world space and then converted into the particle system's own space.
    const Vec3 world(placeholder.x, surface + 0.01f, placeholder.z - 0.1f);
    rippleParticles->Emit({.position = rippleParticles->transform->InverseTransformPoint(world),
                           .size = 0.7f,
                           .lifetime = 1,
                           .color = Color::WHITE});
}

// Moves the surface between soupMinY and the height remembered in StartGame; x and z do not
// change. With soupMinY at -1 and the full height at 1, level 0.5 puts it at 0. Levels outside 0
// to 1 are clamped, while the curve sets the scale for the same level.
void CookingGame::UpdateSoupLevel(float level) {
    if (!soupLevelTransform) return;
    const float t = std::clamp(level, 0.0f, 1.0f);
    const Vec3 empty(soupMaxPosition.x, soupMinY, soupMaxPosition.z);
    soupLevelTransform->SetLocalPosition(glm::mix(empty, soupMaxPosition, t));
    soupLevelTransform->SetLocalScale(Vec3(soupScaleCurve.Evaluate(t)));
}

// Returns the colour from the first material that has the layer, or white when there is none. It
// reads the shared material, so asking for a colour does not create a separate one.
Color CookingGame::SoupLayerColor(int layer) const {
    if (!soupRenderer) return Color::WHITE;
    const std::string property = LayerProperty(layer);
    for (int i = 0; i < soupRenderer->MaterialCount(); ++i) {
        const std::shared_ptr<Material> material = soupRenderer->SharedMaterial(i);
        if (material && material->HasProperty(property)) return material->GetColor(property);
    }
    return Color::WHITE;
}

void CookingGame::SetSoupLayerColor(int layer, Color color) {
    if (!soupRenderer) return;
    const std::string property = LayerProperty(layer);
    for (int i = 0; i < soupRenderer->MaterialCount(); ++i) {
        const std::shared_ptr<Material> shared = soupRenderer->SharedMaterial(i);
        // The shared material is just asked whether it has the layer; the colour is written to the
        // renderer's own copy, so other users of the material keep theirs. Unlike the reading,
        // this covers every material with the property.
        if (shared && shared->HasProperty(property)) soupRenderer->OwnMaterial(i)->SetColor(property, color);
    }
}

// The layers take turns from the random start set in StartGame: an index of 3 gives layer 4, and
// the next call gives layer 1.
void CookingGame::AddColorToSoup(Color color) {
    const int layer = colorAddIndex++ % SOUP_LAYERS + 1;
    const ColorExtensions::HSL hsl = ColorExtensions::ColorToHSL(color);
    // Takes a fifth off the saturation and 10 to 30 percent off the lightness, so even a bright
    // ingredient gives a muted soup.
    const Color softened =
        ColorExtensions::HSLToColor(hsl.hue, hsl.saturation * 0.8f, hsl.lightness * Random::Range(0.7f, 0.9f));
    // Goes 60 percent of the way from the layer's present colour: a red of 0.2 with a softened red
    // of 0.7 ends at 0.5. The old colour therefore still shows through.
    const Color target = Color::Lerp(SoupLayerColor(layer), softened.WithAlpha(1), SOUP_COLOR_SHARE);
    if (!soupRenderer) return;
    TweenValue(
        soupRenderer, [this, layer] { return SoupLayerColor(layer); },
        [this, layer](Color value) { SetSoupLayerColor(layer, value); }, target, SOUP_COLOR_SECONDS);
}

// The range 0 to 4 covers all four layers and 2 to 4 just the layers 3 and 4. An empty range gives
// opaque black, as the divisor is at least 1.
Color CookingGame::GetSoupColorAverage(int layerStart, int layerEnd) const {
    Vec3 sum(0);
    for (int layer = layerStart + 1; layer <= layerEnd; ++layer) {
        const Color color = SoupLayerColor(layer);
        sum += Vec3(color.r, color.g, color.b);
    }
    const float count = static_cast<float>(std::max(1, layerEnd - layerStart));
    return {sum.x / count, sum.y / count, sum.z / count, 1};
}

std::shared_ptr<GameLevel> CookingGame::GetLevelForTesting() {
    auto level = std::make_shared<GameLevel>("CookingGame");
    level->settings->trialSettings.soundFolder = GameSettings::defaultSoundFolder();
    ApplyFeedbackTestSettings(*level);
    return level;
}

// Returns one button per call, and the caller presses it and asks again. With `target` set it
// names the missing targets first and then Done; otherwise it names the distractors that are off
// and then Done. Null means that nothing can be pressed now.
Ref<BaseTrialObject> CookingTrialBehaviour::GetTargetAnswerObject(bool target, bool testClickability) {
    const Ref<CookingGame> game = GameModule::FindModule<CookingGame>();
    if (!game || trialState() != TrialState::Active || trialAnimPlaying) return nullptr;
    const CookingGameAdaptation::RecipeStep& step = game->cooking().CurrentRecipeStep();
    // A step without optional targets counts as having its optional choice made, which matches
    // IsAnswerCorrect.
    bool optionalOn = step.optionalTargets.empty();
    for (const Ref<CookingTrialObject>& button : game->trialItems)
        if (button->IsSelected() && button->IsTarget() &&
            std::ranges::find(step.optionalTargets, button->RecipeItem) != step.optionalTargets.end())
            optionalOn = true;
    for (const Ref<CookingTrialObject>& button : game->trialItems) {
        if (button->IsSelected() || button->IsTarget() != target) continue;
        const bool optional = std::ranges::find(step.optionalTargets, button->RecipeItem) != step.optionalTargets.end();
        // One optional target is enough. With flour required and milk or water optional,
        // successive calls give flour, milk and then Done, if they stand in that order; water is
        // passed over.
        if (target && optional && optionalOn) continue;
        return button;
    }
    // Done is disabled while no ingredient is on, so it is not offered for a wrong answer in that
    // state.
    if (!target && std::ranges::none_of(game->ingredients, &CookingTrialObject::IsSelected)) return nullptr;
    return game->doneButton ? game->doneButton->sceneObject->GetComponent<CookingDoneButton>() : nullptr;
}

}
