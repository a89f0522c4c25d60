/*
 * Plays the avatar's part of the cooking game as coroutines: the cooking itself, the reaction to a
 * right or wrong answer, and the ending of a level. Both answer routines first await
 * TriggerCookAnimationRoutine, which chooses adding, grating or throwing by the tool's id; that
 * step uses up the selected ingredient buttons, tints the soup and raises soupLevel. Timelines
 * start through BindAvatarTimelineAndPlay, and the length it returns is what the routines wait
 * for. currentToolObject and ingredientPlaceholder are shared state read at that call, so the tool
 * has to be worn and the placeholder prepared beforehand. The answer routines clear
 * trialAnimPlaying near their end.
 */
#include "avatar/PlayerAvatar.h"
#include "avatar/face/BlendShapeEyeBlinker.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "core/sound/SoundEngine.h"
#include "engine/animation/Animator.h"
#include "engine/animation/TimelinePlayer.h"
#include "engine/base/Random.h"
#include "engine/input/KeyCode.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/routine/Time.h"
#include "engine/scene/SceneObject.h"
#include "engine/timelinebinding/OutputRebinding.h"
#include "engine/tween/Tween.h"
#include "ingame/EventScheduler.h"
#include "ingame/games/cooking/CookingGame.h"
#include "ui/input/GInput.h"
#include "ui/visuals/motion/Movers.h"

namespace WendraGame::cookinggame {
namespace {

constexpr std::string_view COOKING_FLAG = "Cooking";
// Seconds between raising the animator flag and the first cooking step.
constexpr float COOKING_LEAD = 0.5f;
constexpr float PLAIN_COOKING_SECONDS = 1;
constexpr float SPRITE_TILT = 15;
constexpr float GRATE_MASK_DELAY = 1.5f;
constexpr float THROW_MASK_DELAY = 2.05f;
constexpr float THROW_LOOK_DELAY = 0.7f;
constexpr float HAPPY_SECONDS = 1.5f;
// Caps how many colours one throw mixes into the soup; the chopping particles still use all of
// them.
constexpr int MAX_THROWN_COLORS = 4;
// A good ending needs at least this share of correct trials and fewer than two wrong ones.
constexpr float GOOD_SHARE = 0.8f;
constexpr float BAD_SHARE = 0.4f;

// The values index endingAnimations directly, so their order has to match that list.
enum Ending { BAD = 0, MIDDLING = 1, GOOD = 2 };

// A missing item or a missing tool id counts as no match, so callers may pass null.
bool IsTool(const CookingGameAdaptation::RecipeItemPtr& item, std::string_view id) {
    return item && item->toolID && Text::EqualsIgnoreCase(*item->toolID, id);
}

}

// The amount of soupLevel one recipe step is worth: a recipe of four steps gives 0.25. A recipe
// without steps gives 0 instead of dividing by zero.
float CookingGame::StepShare() const {
    const std::size_t steps = cooking().CurrentRecipe().steps.size();
    return steps > 0 ? 1.0f / static_cast<float>(steps) : 0;
}

// Selected ingredients that have a sprite to show. The adding and grating routines use the count
// as the divisor for the step's share, and throwing takes its sprites from here.
std::vector<Ref<CookingTrialObject>> CookingGame::PicturedIngredientsOn() const {
    std::vector<Ref<CookingTrialObject>> pictured;
    for (const Ref<CookingTrialObject>& button : trialItems)
        if (button->IsSelected() && button->HasIcon() && button->RecipeItem &&
            button->RecipeItem->type == RecipeItemType::Ingredient)
            pictured.push_back(button);
    return pictured;
}

// Gives no value when the item has no colour text or no colour table is set; callers then leave
// the soup's colour alone.
std::optional<Color> CookingGame::ColorOf(const CookingTrialObject& button) const {
    if (!button.RecipeItem || !button.RecipeItem->color || button.RecipeItem->color->empty() || !namedColors)
        return std::nullopt;
    return namedColors->ParseColor(*button.RecipeItem->color);
}

// Connects the timeline's outputs to the avatar, sound source, placeholder and tool, starts it and
// returns its duration. Without a timeline or director it returns 0, so a caller awaiting the
// result simply has nothing to wait for.
float CookingGame::BindAvatarTimelineAndPlay(const std::shared_ptr<const Timeline>& timeline) {
    if (!timeline || !avatarDirector) return 0;
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<SceneObject> figure = avatar ? avatar->sceneObject : nullptr;
    const Ref<Animator> animator = avatar ? avatar->GetAnimator() : nullptr;
    // The targets are taken as they are at this moment. A tool put on after the call would not be
    // the one bound to "Tool".
    const OutputRule rules[] = {
        {.name = "AvatarAnimator",
         .kind = Timeline::OutputKind::Animation,
         .target = animator ? animator->sceneObject : figure},
        {.kind = Timeline::OutputKind::Sound, .target = effectAudioSource ? effectAudioSource->sceneObject : nullptr},
        {.name = "Avatar", .target = figure},
        {.name = "Target", .target = ingredientPlaceholder},
        {.name = "Tool", .target = currentToolObject},
    };
    RebindAndPlay(*avatarDirector, timeline, rules);
    return timeline->duration;
}

// Dresses the shared placeholder as one ingredient, with a random tilt and spin so repeated
// ingredients don't look alike.
void CookingGame::PreparePlaceholderSprite(const CookingTrialObject& button) {
    if (!ingredientPlaceholder) return;
    const Ref<SpriteRenderer> renderer =
        ingredientPlaceholder->GetComponentInChildren<SpriteRenderer>(Inactive::Include);
    if (!renderer) return;
    renderer->sprite = button.GetIcon();
    const Vec2 size = renderer->sprite ? renderer->sprite->Size() : Vec2(1);
    // Scaling by the larger side gives sprites of different sizes the same extent: a 2 by 4 sprite
    // is scaled by ingredientSpriteScale / 4. The tiny lower bound keeps an empty sprite from
    // dividing by zero.
    const float larger = std::max({size.x, size.y, 1e-4f});
    renderer->transform->SetLocalScale(Vec3(ingredientSpriteScale / larger));
    // Throwing may have switched this renderer off, so it is switched on again here.
    renderer->sceneObject->SetActive(true);
    renderer->transform->SetLocalEulerAngles({0, 0, Random::Range(-SPRITE_TILT, SPRITE_TILT)});
    if (const Ref<AutoRotation> rotation = renderer->sceneObject->GetComponent<AutoRotation>())
        rotation->autoRotationSpeed = {0, 0, Random::Range(-SPRITE_TILT, SPRITE_TILT)};
}

// Puts the tool's wearable on the avatar and remembers it for the timeline binding. When the id,
// the table entry or the wearable is missing it returns null and leaves currentToolObject as it
// was.
Ref<SceneObject> CookingGame::WearTool(const CookingGameAdaptation::RecipeItemPtr& tool) {
    const Ref<PlayerAvatar> avatar = playerAvatar();
    if (!tool || !tool->toolID || !cookingTools || !avatar) return nullptr;
    const CookingTool* entry = cookingTools->Get(*tool->toolID);
    if (!entry || !entry->wearableItem) return nullptr;
    currentToolObject = avatar->WearItem(entry->wearableItem, false, false);
    return currentToolObject;
}

// The caller must name the hand that holds the item: stirring and throwing use the left, grating
// and the ending the right. The shared reference is dropped even when there is no avatar.
void CookingGame::TakeOffTool(bool leftHand) {
    if (const Ref<PlayerAvatar> avatar = playerAvatar())
        avatar->UnWearItem(leftHand ? AvatarSlot::leftHandItem : AvatarSlot::rightHandItem, false);
    currentToolObject = nullptr;
}

// Null when the avatar's face is of another kind. Callers need this type only to adjust timing
// fields; Express works through the base class and doesn't depend on it.
Ref<NewAvatarExpressions> CookingGame::AvatarFace() {
    const Ref<BaseAvatarExpressions> face = PlayerAvatarExpressions();
    return face ? Ref<NewAvatarExpressions>(dynamic_cast<NewAvatarExpressions*>(face.Get())) : nullptr;
}

void CookingGame::Express(const std::string& expression, float seconds) {
    if (const Ref<BaseAvatarExpressions> face = PlayerAvatarExpressions())
        face->SetCurrentExpression(expression, seconds);
}

// The lambda owns a copy of the expression name, because this call returns before the delay has
// passed.
void CookingGame::ExpressLater(float delay, std::string expression, float seconds) {
    EventScheduler::Instance()->ScheduleWeakEvent(
        this, [this, expression, seconds] { Express(expression, seconds); }, delay);
}

// Wraps one cooking step in the animator's cooking flag. The flag is cleared only after the chosen
// routine has finished, so that routine must be awaited rather than started alongside.
Routine CookingGame::TriggerCookAnimationRoutine(Ref<CookingTrialObject> tool) {
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<Animator> animator = avatar ? avatar->GetAnimator() : nullptr;
    if (animator) animator->SetBool(std::string(COOKING_FLAG), true);
    co_await Seconds(COOKING_LEAD);
    // With no tool the item stays null, fails both id checks and ends up in the adding routine,
    // which then plays plain cooking.
    const CookingGameAdaptation::RecipeItemPtr item = tool ? tool->RecipeItem : nullptr;
    if (IsTool(item, "knife"))
        co_await ThrowIngredientsRoutine(item);
    else if (IsTool(item, "grater"))
        co_await GrateIngredientsRoutine(item);
    else
        co_await AddIngredientsRoutine(item);
    if (animator) animator->SetBool(std::string(COOKING_FLAG), false);
}

// Drops the pictured ingredients in one after another, then stirs with the tool if there is one.
// The step's share is split evenly: with four steps and two ingredients each adds 0.25 / 2 =
// 0.125.
Routine CookingGame::AddIngredientsRoutine(CookingGameAdaptation::RecipeItemPtr tool) {
    const float share = StepShare();
    const int pictures = static_cast<int>(PicturedIngredientsOn().size());
    // With nothing to picture the loop has no share to hand out, so the whole step is credited
    // here.
    if (pictures == 0) soupLevel += share;
    // Iterates over a copy, since trialItems could change while the loop is suspended in a wait.
    const std::vector<Ref<CookingTrialObject>> buttons = trialItems;
    for (const Ref<CookingTrialObject>& button : buttons) {
        if (!button || !button->RecipeItem || button->RecipeItem->type != RecipeItemType::Ingredient) continue;
        // Ingredients without a picture get no animation, but a selected one still has to be
        // deselected.
        if (!button->IsSelected() || !button->HasIcon()) {
            button->SetSelected(false);
            continue;
        }
        PreparePlaceholderSprite(*button);
        // Raised anew for each ingredient rather than once before the loop.
        needToPlaySplashSound = true;
        co_await Seconds(BindAvatarTimelineAndPlay(addIngredientPlayable));
        // Checked again because the button may have gone during the wait; its colour and share are
        // then left out.
        if (!button) continue;
        button->SetSelected(false);
        if (const std::optional<Color> color = ColorOf(*button)) AddColorToSoup(*color);
        soupLevel += share / static_cast<float>(pictures);
    }
    if (tool) {
        // Worn only after the ingredients are in, yet before binding, so that the stirring
        // timeline finds the tool.
        WearTool(tool);
        co_await Seconds(BindAvatarTimelineAndPlay(stirThePotPlayable));
        TakeOffTool(true);
    } else {
        if (cookingSound) SoundEngine::Instance()->Play(cookingSound, 1, 1);
        co_await Seconds(PLAIN_COOKING_SECONDS);
    }
}

// Like adding, but the grater is worn first and kept on through the whole loop, with one grating
// timeline per ingredient.
Routine CookingGame::GrateIngredientsRoutine(CookingGameAdaptation::RecipeItemPtr tool) {
    const float share = StepShare();
    const int pictures = static_cast<int>(PicturedIngredientsOn().size());
    if (pictures == 0) soupLevel += share;
    WearTool(tool);
    // Set before the loop, since each Play below relies on the delay being in place.
    if (maskingParticles) maskingParticles->startDelay = GRATE_MASK_DELAY;
    const float grateLength = grateIngredientPlayable ? grateIngredientPlayable->duration : 0;
    const std::vector<Ref<CookingTrialObject>> buttons = trialItems;
    for (const Ref<CookingTrialObject>& button : buttons) {
        if (!button || !button->RecipeItem || button->RecipeItem->type != RecipeItemType::Ingredient) continue;
        if (!button->IsSelected() || !button->HasIcon()) {
            button->SetSelected(false);
            continue;
        }
        if (maskingParticles) {
            maskingParticles->sceneObject->SetActive(true);
            maskingParticles->Play();
        }
        // Holds one colour or none. An empty list makes the particle routine run without emitting
        // anything.
        std::vector<Color> colors;
        if (const std::optional<Color> color = ColorOf(*button)) colors.push_back(*color);
        // Started, not awaited, so the particles run alongside the timeline. They begin 60% of the
        // way in: after 1.2 seconds of a 2 second timeline.
        StartRoutine(ChoppingParticlesRoutine(colors, 0.8f, 0.07f, 0.6f * grateLength, false));
        PreparePlaceholderSprite(*button);
        co_await Seconds(BindAvatarTimelineAndPlay(grateIngredientPlayable));
        if (!button) continue;
        // The soup is tinted only after the timeline has ended, when the ingredient has been
        // grated.
        if (!colors.empty()) AddColorToSoup(colors.front());
        button->SetSelected(false);
        soupLevel += share / static_cast<float>(pictures);
    }
    TakeOffTool(false);
}

// Handles all selected ingredients in a single timeline, unlike the other two routines. Buttons,
// colours and soupLevel are therefore settled together after the one wait.
Routine CookingGame::ThrowIngredientsRoutine(CookingGameAdaptation::RecipeItemPtr tool) {
    if (maskingParticles) {
        maskingParticles->sceneObject->SetActive(true);
        maskingParticles->startDelay = THROW_MASK_DELAY;
        maskingParticles->Play();
    }
    std::vector<std::shared_ptr<Sprite>> sprites;
    for (const Ref<CookingTrialObject>& button : PicturedIngredientsOn())
        sprites.push_back(button->GetIcon());
    const Ref<SpriteGroup> group =
        ingredientPlaceholder ? ingredientPlaceholder->GetComponentInChildren<SpriteGroup>(Inactive::Include) : nullptr;
    // This search can also find a renderer that belongs to the sprite group, which is why the
    // parent is compared below.
    const Ref<SpriteRenderer> single =
        ingredientPlaceholder ? ingredientPlaceholder->GetComponentInChildren<SpriteRenderer>(Inactive::Include)
                              : nullptr;
    if (group) {
        group->SetSprites(sprites);
        group->sceneObject->SetActive(true);
    }
    // Only a renderer directly under the placeholder is the single-ingredient one. Without the
    // parent check a sprite of the group could be hidden instead.
    if (single && single->sceneObject->Parent() == ingredientPlaceholder) {
        single->sceneObject->SetActive(false);
        single->transform->SetLocalEulerAngles(Vec3(0));
        if (const Ref<AutoRotation> rotation = single->sceneObject->GetComponent<AutoRotation>())
            rotation->autoRotationSpeed = Vec3(0);
    }
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<EyeFollower> eyes = avatar ? avatar->sceneObject->GetComponentInChildren<EyeFollower>() : nullptr;
    // The eyes turn to the ingredients a little after the start. The target transform is captured
    // now, so the event doesn't read the placeholder field later.
    if (eyes && ingredientPlaceholder)
        EventScheduler::Instance()->ScheduleWeakEvent(
            eyes, [eyes, target = ingredientPlaceholder->transform] { eyes->lookAt = target; }, THROW_LOOK_DELAY);

    // Collected before the wait, while the buttons are still selected. Ingredients without an icon
    // count here too, although they have no sprite in the group.
    std::vector<Color> colors;
    const std::vector<Ref<CookingTrialObject>> buttons = trialItems;
    for (const Ref<CookingTrialObject>& button : buttons)
        if (button->IsSelected() && button->RecipeItem && button->RecipeItem->type == RecipeItemType::Ingredient)
            if (const std::optional<Color> color = ColorOf(*button)) colors.push_back(*color);
    const float throwLength = throwIngredientsPlayable ? throwIngredientsPlayable->duration : 0;
    // The burst begins at 67.5% of the timeline: 2.7 seconds into one of 4 seconds.
    if (!colors.empty()) StartRoutine(ChoppingParticlesRoutine(colors, 0.7f, 0.07f, 0.675f * throwLength, true));

    WearTool(tool);
    co_await Seconds(BindAvatarTimelineAndPlay(throwIngredientsPlayable));

    // Lets go of the placeholder, which the delayed event above made the eyes follow.
    if (eyes) eyes->lookAt = nullptr;
    if (group) group->sceneObject->SetActive(false);
    // The copied list may hold buttons that went away during the wait, hence the null test that
    // the earlier loop doesn't make.
    for (const Ref<CookingTrialObject>& button : buttons)
        if (button && button->IsSelected() && button->RecipeItem &&
            button->RecipeItem->type == RecipeItemType::Ingredient)
            button->SetSelected(false);
    TakeOffTool(true);
    for (std::size_t i = 0; i < colors.size() && i < MAX_THROWN_COLORS; ++i)
        AddColorToSoup(colors[i]);
    if (cookingSound) SoundEngine::Instance()->Play(cookingSound, 1, 1);
    // The full share is added at once, however many ingredients were thrown.
    soupLevel += StepShare();
}

// Emits a few particles of each colour at intervals until the duration is used up. The colours are
// passed by value because callers start this routine and go on without it, so a reference could
// outlive its list.
Routine CookingGame::ChoppingParticlesRoutine(std::vector<Color> colors, float duration, float interval, float delay,
                                              bool chop) {
    if (delay > 0) co_await Seconds(delay);
    const Ref<ParticleSystem> system = chop ? choppingParticles : gratingParticles;
    if (!system) co_return;
    float elapsed = 0;
    while (elapsed < duration) {
        for (const Color& color : colors)
            if (system) system->Emit({.color = color}, Random::Range(1, 3));
        // The frame time is added as an estimate of how far each wait overshoots. With an interval
        // of 0.07 and frames of 0.016 a round counts as 0.086, so a duration of 0.8 gives ten
        // rounds.
        elapsed += interval + Time::deltaTime;
        co_await Seconds(interval);
    }
}

// Cooks first, then plays the next happy reaction. The trial counts as animating until the last
// line, after the reaction's full length.
Routine CookingGame::CorrectAnswerAnimationRoutine(Ref<CookingTrialObject> tool) {
    co_await TriggerCookAnimationRoutine(tool);
    const Ref<NewAvatarExpressions> face = AvatarFace();
    const float minDuration = face ? face->minExpressionDuration : 0;
    // The old minimum is kept and put back after the wait, so the change lasts only for this
    // reaction.
    if (face) face->minExpressionDuration = 0;
    const Ref<PlayerAvatar> avatar = playerAvatar();
    const Ref<BlendShapeEyeBlinker> blinker =
        avatar ? avatar->sceneObject->GetComponentInChildren<BlendShapeEyeBlinker>() : nullptr;

    float length = 0;
    if (!correctAnimations.empty()) {
        // The counter moves on with each correct answer and wraps: three animations play as 0, 1,
        // 2, 0.
        const int index = correctAnimIndex++ % static_cast<int>(correctAnimations.size());
        length = BindAvatarTimelineAndPlay(correctAnimations[index]);
        // The index also selects the matching facial expressions, so reordering correctAnimations
        // would pair them wrongly. Indices 1 and 2 are the sniffing reactions, with the eyes
        // closed for 80% of the length.
        if (index == 1 || index == 2) {
            Express(EnumName(ExpressionName::Smile), length);
            if (blinker) blinker->CloseEyes(0.8f * length);
            // Runs beside the timeline; four sniffs of 0.75 seconds take about 3 seconds.
            StartRoutine(SniffRoutine(4));
        } else if (index == 0) {
            ExpressLater(0.4f * length, "TongueOut", 0.6f * length);
        } else if (const Ref<BaseAvatarExpressions> any = PlayerAvatarExpressions()) {
            any->SetRandomHappyExpression(HAPPY_SECONDS);
        }
    }
    co_await Seconds(length);
    if (face) face->minExpressionDuration = minDuration;
    SetBannerVisible(false, true);
    trialBehaviour()->trialAnimPlaying = false;
}

// Each sniff shows for 0.2 seconds of a 0.75 second cycle, which leaves a pause before the next.
Routine CookingGame::SniffRoutine(int repeats) {
    for (int i = 0; i < repeats; ++i) {
        Express("Sniff", 0.2f);
        co_await Seconds(0.75);
    }
}

// Cooks first, then plays a mishap effect together with the avatar's reaction. One index picks the
// effect, the reaction and the expressions, so wrongEffects and wrongAnimations must be kept in
// the same order.
Routine CookingGame::WrongAnswerAnimationRoutine(Ref<CookingTrialObject> tool) {
    co_await TriggerCookAnimationRoutine(tool);
    const int effects = static_cast<int>(wrongEffects.size());
    int index = effects > 0 ? wrongEffectIndex++ % effects : 0;
    // Holding left control forces the second mishap. The bounds checks below turn an index beyond
    // either list into null.
    if (GInput::GetKey(KeyCode::LeftControl)) index = 1;
    const Ref<TimelinePlayer> effect = index < effects ? wrongEffects[index] : nullptr;
    if (effect) {
        effect->sceneObject->SetActive(true);
        effect->Play();
    }
    const std::shared_ptr<const Timeline> reaction =
        index < static_cast<int>(wrongAnimations.size()) ? wrongAnimations[index] : nullptr;
    const float reactionLength = reaction ? BindAvatarTimelineAndPlay(reaction) : 0;

    if (index == 0) {
        Express(EnumName(Random::Chance(0.6f) ? ExpressionName::Surprised : ExpressionName::Nervous), 5);
        ExpressLater(0.6f * reactionLength, "Sigh", 1.5f);
        EventScheduler::Instance()->ScheduleWeakEvent(
            this,
            [this] {
                // Four separate blends between the two burnt colours, mixed in one second after
                // the reaction starts, give the soup an uneven burnt look.
                for (int i = 0; i < 4; ++i)
                    AddColorToSoup(Color::Lerp(burntColor1, burntColor2, Random::Range(0.0f, 1.0f)));
            },
            1);
    } else if (index == 1) {
        // The three expressions follow one another: perplexed up to 1 second, shouting from 1 to
        // 3, sighing from 3 to 4.5.
        Express("Perplexed", 1);
        ExpressLater(1, "Shout", 2);
        ExpressLater(3, "Sigh", 1.5f);
        // The splat and the splash take their colours from the current soup, so they match what is
        // in the pot.
        if (splatProjector) splatProjector->color = GetSoupColorAverage(0, 4);
        if (soupSplashParticles)
            soupSplashParticles->startColor = ParticleColor(GetSoupColorAverage(0, 2), GetSoupColorAverage(2, 4));
    } else if (index == 2) {
        Express(EnumName(ExpressionName::Disappointed), 5);
        ExpressLater(0.6f * reactionLength, "Sigh", 1.5f);
    } else if (const Ref<BaseAvatarExpressions> face = PlayerAvatarExpressions()) {
        face->SetRandomSadExpression(HAPPY_SECONDS);
    }

    // Waits for the longer of the two: an effect of 6 seconds with a reaction of 4 gives 6, and
    // the banner goes at 3.
    const float duration = std::max(effect ? effect->Duration() : 0, reactionLength);
    float elapsed = 0;
    bool bannerHidden = false;
    while (elapsed < duration) {
        // Counted frame by frame rather than in one wait, because the banner has to be hidden
        // midway.
        co_await NextFrame();
        elapsed += Time::deltaTime;
        if (!bannerHidden && elapsed >= duration / 2) {
            SetBannerVisible(false, true);
            bannerHidden = true;
        }
    }
    trialBehaviour()->trialAnimPlaying = false;
    if (effect) effect->sceneObject->SetActive(false);
}

// Lets the avatar taste the soup and react according to the level's results. For a skipped level
// only the banner is hidden.
Routine CookingGame::PlayEndingAnimationRoutine() {
    SetBannerVisible(false, true);
    if (levelWasSkipped()) co_return;
    const Ref<NewAvatarExpressions> face = AvatarFace();
    if (face) face->minExpressionDuration = 0;
    const Ref<PlayerAvatar> avatar = playerAvatar();
    // Worn before the timeline is bound, so that its "Tool" output gets the spoon.
    if (avatar && spoonItem) currentToolObject = avatar->WearItem(spoonItem, false, false);

    const int correct = correctTrialsInLevel();
    const int wrong = wrongTrialsInLevel();
    const int trials = correct + wrong;
    int ending = BAD;
    if (trials > 0) {
        const float share = static_cast<float>(correct) / static_cast<float>(trials);
        // Nine of ten correct is GOOD. Eight of ten reaches the share but has two wrong, so it is
        // MIDDLING; three of ten is BAD. A level without trials keeps the initial BAD.
        ending = share >= GOOD_SHARE && wrong < 2 ? GOOD : share < BAD_SHARE ? BAD : MIDDLING;
    }
    const std::shared_ptr<const Timeline> timeline =
        ending < static_cast<int>(endingAnimations.size()) ? endingAnimations[ending] : nullptr;
    const float length = BindAvatarTimelineAndPlay(timeline);
    // Scheduled for all three endings; the specific reactions below start later.
    ExpressLater(2.5f, "Taste", 0.6f);

    if (ending == GOOD) {
        StartRoutine(EatFastRoutine(5));
    } else if (ending == MIDDLING) {
        EventScheduler::Instance()->ScheduleWeakEvent(
            this,
            [this, face] {
                if (face) face->expressionTransitionTime = 1;
                Express("Perplexed", 3);
                const Ref<PlayerAvatar> figure = playerAvatar();
                const Ref<EyeFollower> eyes =
                    figure ? figure->sceneObject->GetComponentInChildren<EyeFollower>() : nullptr;
                // Makes the eyes look at a point slightly to the side of the camera.
                if (eyes && Camera::Main())
                    eyes->lookAtPosition = Camera::Main()->transform->Position() + Vec3(0.2f, 0, 0);
            },
            5.5f);
    } else if (avatar) {
        const std::shared_ptr<Material> skin = avatar->GetNewAvatarSkinMaterial();
        if (skin && skin->HasProperty("_ColorBase")) {
            // Keeps 35% of the avatar's own skin tone and takes 65% from the sickly green.
            const Color sickly = Color::Lerp(skin->GetColor("_ColorBase"), sicklyGreenColor, 0.65f);
            // The delay matches the event below, so the skin starts to change as the expression
            // appears. The lambdas share ownership of the material, which keeps it alive for the
            // tween.
            TweenValue(
                avatar, [skin] { return skin->GetColor("_ColorBase"); },
                [skin](Color value) { skin->SetColor("_ColorBase", value); }, sickly, 1)
                .Delay(4);
        }
        EventScheduler::Instance()->ScheduleWeakEvent(
            this,
            [this, face] {
                if (face) face->expressionTransitionTime = 0.5f;
                Express("Puke", 4);
            },
            4);
    }
    co_await Seconds(length);
    // Disabled only after the timeline's length has passed, so that the bad ending can play out
    // first.
    if (ending == BAD && avatar && avatar->GetAnimator()) avatar->GetAnimator()->SetEnabled(false);
    TakeOffTool(false);
    co_await Seconds(2);
}

// Runs beside the good ending's timeline. Five bites lower soupLevel by 0.5 in all and take 2
// seconds, after a lead of 4.1.
Routine CookingGame::EatFastRoutine(int repeats) {
    co_await Seconds(4.1);
    const Ref<NewAvatarExpressions> face = AvatarFace();
    // Each bite shows for only 0.17 seconds, so the blend between expressions has to be quick; it
    // is set to 1 before the laugh.
    if (face) face->expressionTransitionTime = 0.1f;
    for (int i = 0; i < repeats; ++i) {
        Express("Eat1", 0.17f);
        soupLevel -= 0.1f;
        co_await Seconds(0.4);
    }
    if (face) face->expressionTransitionTime = 1;
    Express(EnumName(ExpressionName::Laugh), 3);
}

}
