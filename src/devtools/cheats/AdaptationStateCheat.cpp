/*
 * Feeds three sliders with the percentage of letters, syllables and words known, read from the
 * running trial game's adaptation. OnStart looks up the game, subscribes UpdateSliders to the
 * event raised after a trial and fills the sliders once. With no trial game or no adaptation it
 * stops before subscribing, and the sliders stay as they were.
 */
#include "devtools/cheats/AdaptationStateCheat.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/IDimensionAdaptation.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

WENDRA_COMPONENT(AdaptationStateCheat);

void AdaptationStateCheat::Describe(Description<AdaptationStateCheat>& d) {
    d.Field("lettersSlider", &AdaptationStateCheat::lettersSlider);
    d.Field("syllablesSlider", &AdaptationStateCheat::syllablesSlider);
    d.Field("wordsSlider", &AdaptationStateCheat::wordsSlider);
}

void AdaptationStateCheat::OnStart() {
    module = GameModule::FindModule<BaseTrialGame>();
    if (!module || !module->adaptation()) return;
    adaptationOwner = module->adaptation();
    // The cast gives null for an adaptation that does not work by dimensions. The subscription is
    // still made, and UpdateSliders then returns at once.
    adaptation = dynamic_cast<const IDimensionAdaptation*>(module->adaptation().get());
    module->trialEvents().PostTrialFinishedEvent.AddUnique(this, &AdaptationStateCheat::UpdateSliders);
    UpdateSliders();
}

void AdaptationStateCheat::OnDestroy() {
    if (module && !module->levelEnded())
        module->trialEvents().PostTrialFinishedEvent.Remove(this, &AdaptationStateCheat::UpdateSliders);
}

void AdaptationStateCheat::UpdateSliders() {
    if (!adaptation) return;
    const std::map<ContentType, bool> included = adaptation->GetIncludedDimensions();
    for (const auto& [type, slider] :
         {std::pair{ContentType::Letters, lettersSlider}, std::pair{ContentType::Syllables, syllablesSlider},
          std::pair{ContentType::Words, wordsSlider}}) {
        if (!slider) continue;
        const auto entry = included.find(type);
        // A type that is missing from the map is treated like one mapped to false: its slider is
        // hidden.
        const bool shown = entry != included.end() && entry->second;
        slider->sceneObject->SetActive(shown);
        slider->SetValueWithoutNotify(adaptation->GetPercentageKnown(type));
    }
}

}
