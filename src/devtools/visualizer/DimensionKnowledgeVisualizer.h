#pragma once

#include "engine/base/Curve.h"
#include "engine/scene/Component.h"
#include "ui/menus/BaseMenu.h"

namespace WendraGame {
class Image;
class Label;
class Slider;
}

namespace WendraGame::generaldimension {
class GeneralDimension;
}

namespace WendraGame::dimensionvisualizer {

class DimensionKnowledgeVisualizer;

/// One letter, syllable or word, with a bar for how well it is known.
class ContentItem : public Component {
public:
    static void Describe(Description<ContentItem>& d);

    void SetItem(const std::string& itemName, float knownPercentage, const DimensionKnowledgeVisualizer& visualizer);

    Ref<Slider> slider;
    Ref<Image> fillImage;
    Ref<Label> text;
};

/// A numbered block of items.
class DimensionInfo : public Component {
public:
    static void Describe(Description<DimensionInfo>& d);

    void Init(int num, float percentage, Ref<DimensionKnowledgeVisualizer> view);
    void AddItem(const std::string& itemName, float knowledgePercentage);

    Ref<ContentItem> itemTemplate;
    Ref<SceneObject> itemsHolder;
    Ref<Label> dimensionPercentage;
    Ref<Label> dimensionNum;

private:
    Ref<DimensionKnowledgeVisualizer> visualizer;
};

/// The page of one content type. Its first label is its title.
class DimensionTab : public Component {
public:
    static void Describe(Description<DimensionTab>& d);

    void SetTitle(const generaldimension::GeneralDimension& dimension);
    Ref<DimensionInfo> AddDimension(int num, float percentage);

    Ref<DimensionInfo> dimensionTemplate;
    Ref<SceneObject> dimensionsHolder;
    Ref<DimensionKnowledgeVisualizer> visualizer;
};

/// A developer's view of how far the current player knows each item of the general dimension engine's content.
/// It is filled once and changes nothing.
class DimensionKnowledgeVisualizer : public BaseMenu {
public:
    static void Describe(Description<DimensionKnowledgeVisualizer>& d);

    /// 1 shows letters, 2 syllables and 3 words.
    void SetActiveTab(int val);

    Gradient knowledgeGradient;
    Ref<DimensionTab> lettersTab;
    Ref<DimensionTab> syllablesTab;
    Ref<DimensionTab> wordsTab;
    Ref<Image> lettersButton;
    Ref<Image> syllablesButton;
    Ref<Image> wordsButton;
    Color activeTabColor{0, 1, 1, 1};
    Color inactiveTabColor{0.5f, 0.5f, 0.5f, 1};

protected:
    void OnStart() override;
};

}
