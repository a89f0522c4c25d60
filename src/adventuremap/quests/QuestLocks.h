#pragma once

#include "adventuremap/MapObjects.h"
#include "engine/routine/Routine.h"

#include <vector>

namespace WendraGame {

class AudioSource;
class ParticleSystem;
class ToggleQuest;
class WalkAroundQuest;

/// What bars the way at the end of a quest until it opens: the opening plays once, a ring of markers shows the ground
/// that opened, and it stays open for good. The two kinds differ in how they open.
class OpeningQuestLock : public SaveableScript {
public:
    static constexpr int MARKER_COUNT = 14;
    static constexpr float MARKER_RADIUS = 2.4f;

    static void Describe(Description<OpeningQuestLock>& d);

    bool IsOpen() const { return open; }
    std::optional<Bytes> SerializeBytes() override;
    void DeserializeBytes(ByteSpan bytes) override;
    const std::vector<Ref<SceneObject>>& PathMarkers() const { return pathPointsList; }

    Ref<SceneObject> lockedModel;
    Ref<SceneObject> openedModel;
    Ref<SceneObject> lockedParticleEffect;
    Ref<SceneObject> openingEffect;
    std::vector<Ref<AudioSource>> openingSound;
    Ref<AudioSource> finishSound;
    Ref<AudioSource> pathAppearSound;
    Ref<SceneObject> path;

protected:
    void OnStart() override;
    /// Switches the ground under the lock walkable for the next bake and starts the opening.
    void BeginOpening();
    virtual Routine Opening() = 0;
    /// Disables the clicks and marks the lock open; false when it was open already.
    bool StartOpening();
    /// The open object grows in; the lock gives the way and the map's inputs back.
    void ShowOpened();
    Routine ShowPath();
    void ApplyState(bool fromLoading);
    void CreateMarkers();
    void LookAtLock() const;
    static void SwitchMapInputs(bool on);
    static void ShakeCamera();

    bool open = false;
    std::vector<Ref<SceneObject>> pathPointsList;
};

/// A lock that opens by itself after a short wait: a gate that swings, a hedge that parts.
class GenericQuestLock : public OpeningQuestLock {
public:
    static void Describe(Description<GenericQuestLock>& d);

    void OpenAnimation();

    float waitBeforeOpeningTime = 0.5f;
    float openingAnimationTime = 1;

private:
    Routine Opening() override;
};

/// A sick crystal that the child heals by throwing a good crystal at it.
class CrystalQuestLock : public OpeningQuestLock {
public:
    static void Describe(Description<CrystalQuestLock>& d);

    void HealAnimation();

    Ref<SceneObject> CrystalThrowableTemplate;
    Ref<AudioSource> throwSound;

private:
    Routine Opening() override;
};

/// A pen that the awake sheep is drawn to; when it arrives it settles down to sleep.
class SheepQuestLock : public Component {
public:
    static void Describe(Description<SheepQuestLock>& d);

    void AttractSheep();

    Ref<SceneObject> particles;

private:
    Routine WatchArrival();

    Ref<WalkAroundQuest> walker;
};

/// Marks the sheep that a pen draws.
class SheepQuestIntro : public Component {
public:
    static void Describe(Description<SheepQuestIntro>&) {}
};

/// Swaps the models of a lock whose steps a ToggleQuest keeps.
class TreeQuestLockEvents : public Component {
public:
    static void Describe(Description<TreeQuestLockEvents>& d);

    void Closed();
    void Open();
    void Opening();

    Ref<SceneObject> open;
    Ref<SceneObject> locked;
    Ref<ToggleQuest> toggleQuest;

private:
    Routine AdvanceLater();
};

}
