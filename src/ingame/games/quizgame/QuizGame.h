#pragma once

#include "engine/base/Color.h"
#include "ingame/games/quizgame/QuizGameParams.h"
#include "ingame/games/quizgame/QuizStudio.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseItemBehaviour.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class AudioSource;
class CameraPath;
class GridLayoutGroup;
class Label;
class MeshRenderer;

/// A quiz show on a television stage: the host, an audience and the child's figure behind their desks. The camera
/// flies in over the audience before the level starts; each trial shows its question as a title and its answers as
/// buttons; cut-away cameras show the child or the host after an answer and the audience as the trial ends, which
/// oohs, gasps and claps. The level ends with dancing, fading applause, the credits and the camera flying out again.
class QuizGame : public BaseTrialGame {
public:
    using ModuleParams = QuizGameParams;

    static void Describe(Description<QuizGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    Routine HideTrialItemsAfterDelay(bool showCorrect, float delay) override;

    /// The end of the opening flight, which starts the level once.
    void CameraPathFinished();
    void Resize();
    void Clap();
    void ShowPlayerReaction(const std::string& itemLoggingName, bool correct);
    void HideExtraCameras();
    const std::string& TitleText() const;
    bool alreadyStarted = false;
    float camTimer = 0;

    // Set in the scene.
    Ref<GridLayoutGroup> grid;
    Ref<Label> titleText;
    Ref<SceneObject> titleTextHolder;
    std::string helpText;
    Ref<ExtraCameras> extraCameras;
    Ref<CameraPath> zoomCameraPath;
    Ref<SceneObject> endCredits;
    Ref<Label> endCreditsText;
    Ref<SceneObject> endCreditsRadial;
    Ref<SceneObject> quizHost;
    Ref<AudioSource> titleMusic;
    Ref<AudioSource> correctClap;
    Ref<AudioSource> wrongClap;
    Ref<AudienceReactions> audience;
    Ref<MeshRenderer> stageRim;

private:
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;
    Routine PlayEndingAnimationRoutine() override;

    void HostDances(bool dancing);
    void Laugh(Ref<BaseAvatarExpressions> expressions);
    /// While the camera flies over the audience, its fans and the stage's rim are lit at the corners of their
    /// triangles: in motion they look the same, and their many small or thin triangles cost a software rasteriser far
    /// less. At rest, where their soft highlights are seen, they are lit at every pixel.
    void LightInFlightAtCorners(bool atCorners);
    Routine FadeOut(Ref<AudioSource> sound, float time);
    void ShowTitle(const std::string& title);
};

/// Colours the buttons: the picked one green or red, and a wrong one red at once when the level says so; the audience
/// reacts to every answer.
class QuizGameItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<QuizGameItemBehaviour>& d);

    void MarkSelectedItem(Ref<BaseTrialObject> trialObject) override;
    void DisableTrialItem(Ref<SceneObject> itemObject, float fadeTime, float delay) override;

    Ref<AudienceReactions> audience;
    Color correctColor = Color::GREEN;
    Color wrongColor = Color::RED;

protected:
    void CorrectItemClicked(Ref<SceneObject> gameItem) override;
    void WrongItemClicked(Ref<SceneObject> gameItem) override;
    Routine EnableItemsAfterDelay(float delay) override;
};

/// Finds the answers among the buttons of the quiz's grid, in their order there.
class QuizGameTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<QuizGameTrialBehaviour>& d);

    Ref<BaseTrialObject> GetTargetAnswerObject(bool target, bool testClickability = true) override;
};

}
