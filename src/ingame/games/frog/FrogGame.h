#pragma once

#include "engine/base/Color.h"
#include "engine/base/Math.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/level/Cinematic.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class Animator;
class AudioClip;
class Camera;
class CharacterMover;
class LineRenderer;
class ParticleSystem;
class SpriteRenderer;
struct Sprite;

namespace froggame {

class FlowerPlacement;
class FrogGameCinematic;

/// The frog game: a frog hops through a meadow, and each trial glides a new patch of flowers in, each with a word and
/// a bee. The child taps the flower with the word it hears; the frog's tongue fetches that flower's bee, which a right
/// answer lets it eat and a wrong one lets escape. The child's avatar walks one step a trial towards the end.
class FrogGame : public BaseTrialGame {
public:
    enum class FrogFrames : uint8_t { IDLE, EAT, SAD, HAPPY, JUMP, CROAK_1, CROAK_2 };

    static void Describe(Description<FrogGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine PlayEndingAnimationRoutine() override;

    /// Lays out the spawn area, the length of a move and the walls for the camera's view.
    void Resized();
    Routine Croak(float delay, bool playSound);
    Routine CorrectFlowerAnimRoutine(Ref<SceneObject> flower);
    Routine WrongFlowerAnimRoutine(Ref<SceneObject> flower);
    static void SetFlowerTextVisible(const Ref<SceneObject>& flower, bool visible);
    void FlowerClicked(const BaseEvent& e);

    Ref<SceneObject> frog;
    Ref<SceneObject> character;
    Ref<SceneObject> frontGround;
    Ref<SceneObject> bgGrass;
    FrogFrames frogFrame = FrogFrames::IDLE;
    bool frogHopping = false;
    Vec3 frogMoveDirection{0};
    float jumpSpeed = 5;
    float hoppingGravity = 2;
    float frogHoppingTime = 3;
    float characterEndX = -1;
    float characterStartX = 0;
    /// The pose of the game after an opening sequence, set in the scene; skipping the sequence puts it in place.
    float characterYInGame = 0;
    float frogYInGame = 0;
    float frontGroundY = 0;
    float bgGrassY = 0;
    Vec3 characterRotationInGame{0};
    Vec3 characterScaleInGame{0};
    std::vector<Ref<SceneObject>> flowers;
    std::vector<Ref<SceneObject>> previousFlowers;
    std::vector<Ref<Transform>> beesBeingEaten;
    int flowerAnimationsRunning = 0;
    std::shared_ptr<AudioClip> burb;
    Ref<FrogGameCinematic> cinematic;

private:
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    Routine StartFirstTrial();
    Routine MoveInPlace(float timeBeforeStart);
    void MoveGrounds();
    void MoveFlowersInPlace();
    Routine StartFrogHopping();
    void ApplyNextFrogPosition();
    void UpdateBees();
    void UpdateTongue();
    void UpdateHop();
    Vec3 MouthPoint() const;
    void PlaceFlowers();
    void MeasureFlowers(FlowerPlacement& placement) const;
    void FitLandingArea(FlowerPlacement& placement, const Rect& landing) const;
    void AddKeepOffs(FlowerPlacement& placement) const;
    void FitWalkInView();
    void LookAt(Ref<SceneObject> target);
    float TrialsLeft() const;

    Ref<SceneObject> flowerTemplate;
    std::vector<std::shared_ptr<Sprite>> frogSprites;
    Ref<SceneObject> flowerExplosionTemplate;
    float tongueSpeed = 8;
    float beeStruggleSpeed = 30;
    float frontSpeed = 2.5f;
    std::shared_ptr<AudioClip> boingSound;
    std::shared_ptr<AudioClip> croakSound;
    std::shared_ptr<AudioClip> munch;

    Ref<Camera> mainCam;
    Vec3 frogPosition{0};
    Ref<CharacterMover> frogController;
    Ref<SpriteRenderer> frogSpriteRenderer;
    Ref<LineRenderer> tongue;
    bool soundPlaying = false;
    Vec3 tongueOffset{0.03f, 0.06f, 0.2f};
    float groundMoveAmount = 0;
    Vec3 frontGroundMove{0};
    Rect flowerSpawnArea;
    float totalAmountOfTrials = 1;
    /// Where the child's walk ends: `characterEndX`, moved as far as the child had to be to fit the view.
    float walkEndX = -1;
};

/// A tap on a flower sends the tongue for its bee; right and wrong then go by the level's wrong-answer mode.
class FrogGameItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<FrogGameItemBehaviour>& d);

    void ItemClicked(const BaseEvent& e) override;
    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime = ITEM_FADE_TIME, float delay = 0) override;

    /// Raised after every judged tap, with whether it was right.
    Event<bool> Answered;
    Color correctCenterColor{0, 1, 0, 1};
    Color wrongLeafColor{1, 0, 0, 1};
    Color wrongCenterColor{1, 0, 0, 1};

protected:
    void OnStart() override;
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    void MakePlayerClickCorrect() override;
    void ScheduleForceCorrectAfterWrong() override;

private:
    void FadeAndMoveToInactive(Ref<SceneObject> item);
    Routine HandleWrongAnswerAnimationRoutine(Ref<SceneObject> flower);
    Routine ScheduleForceCorrectAfterWrongRoutine();
    Ref<FrogGame> Frog() const;
};

/// Speaks the target once the flowers are in place, and at a trial's end sends its flowers on their way out.
class FrogGameTrialBehaviour : public BaseTrialBehaviour {
protected:
    Routine StartTrialRoutine(float startDelay) override;
    Routine PlayTrialEndAnimationRoutine() override;

private:
    void ClearFlowers();
};

/// The child's avatar cheers or sulks after each answer, mostly a little and now and then a lot.
class FrogGameAvatar : public Component {
public:
    static void Describe(Description<FrogGameAvatar>& d);

    void CharacterReaction(bool answerCorrect);

    Ref<FrogGameItemBehaviour> itemBehaviour;

private:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

    Ref<Animator> animator;
};

/// The end of a level: the frog burps, the avatar cheers, and the frog hops away to the right.
class FrogGameCinematic : public Cinematic {
public:
    static void Describe(Description<FrogGameCinematic>& d);

    Routine LevelEndCinematic();
    /// A button over an opening sequence that skips it; it goes away by itself when the sequence ends.
    Routine CreateCinematicSkipButton();
    /// Ends an opening sequence at once, with the scene in the pose of the game.
    Routine SkipCinematic();
    /// Fades the sequence's own sound to silence over `fadeTime` seconds.
    Routine MusicFadeOut(float fadeTime);

    static constexpr const char* SKIP_BUTTON_RESOURCE = "graphics/controls2/SkipButton_old";

    Ref<ParticleSystem> burbBubbles;
    std::shared_ptr<AudioClip> cheering;
    bool startCinematicPlaying = false;
    bool endCinematicPlaying = false;

private:
    void OnCreate() override;
    void SkipClicked();

    Ref<FrogGame> module;
    Ref<SceneObject> skipButton;
};

}

}
