#pragma once

#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"

namespace WendraGame {

/// Gives the labels of a trial one font size, so that size never gives an answer away.
namespace ItemTextResizer {

/// The size is the largest, within the widest label's own limits, at which that one fits its rectangle.
void NormalizeRichTextSize(const std::vector<Ref<Label>>& texts, bool applyWeight);
/// The share of that size that leaves texts of so many letters some air.
float GetFontWeight(int maxLetters);

/// For the first label on or below each component's object, with weighting.
template <class T>
void NormalizeTextSize(const std::vector<Ref<T>>& items) {
    std::vector<Ref<Label>> labels;
    for (const Ref<T>& item : items)
        if (const Ref<Label> label = item->template GetComponentInChildren<Label>(Inactive::Include))
            labels.push_back(label);
    NormalizeRichTextSize(labels, true);
}

}

/// A measuring aid for developers: sizes every label of the scene, and logs how long that took.
class RichTextResize : public Component {
public:
    static void Describe(Description<RichTextResize>& d);

    void Resize();
};

}
