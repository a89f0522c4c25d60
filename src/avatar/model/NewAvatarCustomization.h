#pragma once

#include "engine/animation/Timeline.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

/// On the new model, which holds every head, pair of ears and pair of brows: shows one of each.
class NewAvatarCustomization : public Component {
public:
    using Parts = std::vector<Ref<SceneObject>>;

    static void Describe(Description<NewAvatarCustomization>& d);

    void ActivateHead(int index) { ShowOnly(heads, activeHeadIndex = index); }
    void ActivateEars(int index) { ShowOnly(ears, activeEarsIndex = index); }
    void ActivateBrows(int index) { ShowOnly(brows, activeBrowsIndex = index); }
    Ref<SceneObject> GetActiveHead() const { return heads.at(activeHeadIndex); }
    Ref<SceneObject> GetActiveEars() const { return ears.at(activeEarsIndex); }
    Ref<SceneObject> GetActiveBrows() const { return brows.at(activeBrowsIndex); }
    void HideHeads() { ShowOnly(heads, -1); }
    void HideEars() { ShowOnly(ears, -1); }
    void HideBrows() { ShowOnly(brows, -1); }

    /// How many degrees up or down the eyes of the active head may turn.
    float GetEyeVerticalLimit() const;

    Parts heads;
    Parts brows;
    Parts ears;
    /// Left, then right.
    Parts eyes;
    Ref<SceneObject> body;
    /// The book that the figure opens on the adventure map.
    TimelinePtr levelBookOpenSequence;
    TimelinePtr levelBookCloseSequence;
    Ref<Transform> levelBook;

private:
    static void ShowOnly(const Parts& parts, int index);

    int activeHeadIndex = 0;
    int activeBrowsIndex = 0;
    int activeEarsIndex = 0;
};

}
