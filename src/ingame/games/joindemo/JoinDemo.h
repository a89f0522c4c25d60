#pragma once

#include "engine/routine/Routine.h"
#include "ingame/level/BaseTrialGame.h"
#include "ingame/trial/BaseTrialBehaviour.h"

namespace WendraGame {

class BaseTrialObject;
struct Sprite;

/// Shows how a word is put together: its pieces, letters or syllables, come one by one with their sounds, move
/// closer, and fly into the whole word, which is shown and spoken. Then one button shows the word again and the other
/// goes on to the next. Nothing is judged.
class JoinDemo : public BaseTrialGame {
public:
    static void Describe(Description<JoinDemo>& d);

    std::optional<TrialItems> GenerateTrial() override;
    /// Bound to the button that shows the same word again.
    void ReplayTrial();
    /// Bound to the button that goes on.
    void NextTrial();
    /// Developers skip a demonstration at once, without its animations.
    void ProcessModuleCheat() override;

    /// Where piece `index` of `count` stands, in logical units.
    static Vec2 PiecePosition(int index, int count);

    Ref<BaseTrialObject> model;
    std::vector<Ref<BaseTrialObject>> joinItems;
    /// Shown as the whole word appears.
    Ref<SceneObject> appearEffect;
    Ref<SceneObject> buttons;
    /// The whole word's card, wider than a piece's, and its size in world units.
    std::shared_ptr<Sprite> modelSprite;
    Vec2 modelSize{1.3f, 0.54f};
    /// A piece's card shows the factory's sprite at this size.
    Vec2 pieceSize{0.5f, 0.5f};

protected:
    void SetUpGame() override;
    void StartGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

private:
    void StartAppearing();
    Routine AppearRoutine();
    Routine SayAndWait(Ref<BaseTrialObject> piece, float silentWait);
    void QueueSound(const Ref<BaseTrialObject>& object, QueueOptions options = {});
    /// However the level ends, a demonstration under way stops.
    void StopDemo();
    void Finish(TrialResult result);

    RoutineHandle appearRoutine;
};

/// Puts the pieces and the word away as soon as a trial ends.
class JoinDemoTrialBehaviour : public BaseTrialBehaviour {
public:
    static void Describe(Description<JoinDemoTrialBehaviour>& d);

protected:
    Routine PlayTrialEndAnimationRoutine() override;
};

}
