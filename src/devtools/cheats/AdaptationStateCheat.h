#pragma once

#include "engine/scene/Component.h"

namespace WendraGame {

class BaseTrialGame;
class IDimensionAdaptation;
class Slider;

/// For developers: how much of the letters, syllables and words the child knows, by the running level's dimension
/// adaptation, after every trial. It lives in the level's scene.
class AdaptationStateCheat : public Component {
public:
    static void Describe(Description<AdaptationStateCheat>& d);

    void UpdateSliders();

    Ref<Slider> lettersSlider;
    Ref<Slider> syllablesSlider;
    Ref<Slider> wordsSlider;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    Ref<BaseTrialGame> module;
    /// Held with the level's adaptation, which outlives this view.
    std::shared_ptr<void> adaptationOwner;
    const IDimensionAdaptation* adaptation = nullptr;
};

}
