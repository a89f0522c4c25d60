/*
 * Fills a menu with three pages of knowledge bars and switches between them. OnStart builds the
 * contents, then ShowLetters and ShowRows walk their rows, read PlayerKnowledge and clone a
 * DimensionInfo per block and a ContentItem per item. The contents are locals of OnStart, so the
 * pages hold copied text, numbers and colours and do not follow later progress. The visualizer is
 * handed from tab to block to item because its gradient colours the bars.
 */
#include "devtools/visualizer/DimensionKnowledgeVisualizer.h"

#include "adaptation/PlayerKnowledge.h"
#include "adaptation/generaldimension/Contents.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/scene/Description.h"
#include "engine/text/Label.h"

namespace WendraGame::dimensionvisualizer {

WENDRA_COMPONENT(ContentItem);
WENDRA_COMPONENT(DimensionInfo);
WENDRA_COMPONENT(DimensionTab);
WENDRA_COMPONENT(DimensionKnowledgeVisualizer);

using namespace generaldimension;

namespace {

// Rounds to a whole percent, so 0.256 becomes "26%". Nothing is clamped here: 1.2 would read
// "120%".
std::string Percent(float share) {
    return fmt::format("{}%", Math::RoundToInt(share * 100));
}

// All letter rows share a single block numbered 1, headed by the same percentage as the title.
// Each knowledge value is divided by ItemKnowledgeLimit, so a letter at the limit gets a full bar.
void ShowLetters(DimensionTab& tab, const GeneralDimension& letters) {
    tab.SetTitle(letters);
    const auto block = tab.AddDimension(1, letters.GetPercentageKnown());
    for (const ContentData& row : letters.Rows())
        block->AddItem(row.content,
                       PlayerKnowledge::GetItemKnowledge(row.content) / GeneralDimension::ItemKnowledgeLimit());
}

// Gives each row a block of its own, numbered from 1 in row order and headed by that row's
// percentage. A row without instances still gets its block.
void ShowRows(DimensionTab& tab, const GeneralDimension& dimension) {
    tab.SetTitle(dimension);
    int number = 1;
    for (const ContentData& row : dimension.Rows()) {
        const auto block = tab.AddDimension(number++, GeneralDimension::getContentPercentageKnown(row));
        for (const std::string& item : row.instances)
            block->AddItem(item, PlayerKnowledge::GetItemKnowledge(item));
    }
}

}

void ContentItem::Describe(Description<ContentItem>& d) {
    d.Field("slider", &ContentItem::slider);
    d.Field("fillImage", &ContentItem::fillImage);
    d.Field("text", &ContentItem::text);
}

void ContentItem::SetItem(const std::string& itemName, float knownPercentage,
                          const DimensionKnowledgeVisualizer& visualizer) {
    // One clamped value drives both slider and gradient, so length and colour agree: 1.3 is shown
    // as 1, and -0.2 as 0.
    const float value = Math::Clamp01(knownPercentage);
    text->text = itemName;
    slider->SetValue(value);
    fillImage->color = visualizer.knowledgeGradient.Evaluate(value);
}

void DimensionInfo::Describe(Description<DimensionInfo>& d) {
    d.Field("itemTemplate", &DimensionInfo::itemTemplate);
    d.Field("itemsHolder", &DimensionInfo::itemsHolder);
    d.Field("dimensionPercentage", &DimensionInfo::dimensionPercentage);
    d.Field("dimensionNum", &DimensionInfo::dimensionNum);
}

// Must run before AddItem, which dereferences the visualizer stored here; AddDimension does this
// before it returns the block.
void DimensionInfo::Init(int num, float percentage, Ref<DimensionKnowledgeVisualizer> view) {
    visualizer = view;
    dimensionNum->text = std::to_string(num);
    dimensionPercentage->text = Percent(percentage);
}

void DimensionInfo::AddItem(const std::string& itemName, float knowledgePercentage) {
    Clone(itemTemplate, itemsHolder)->SetItem(itemName, knowledgePercentage, *visualizer);
}

void DimensionTab::Describe(Description<DimensionTab>& d) {
    d.Field("dimensionTemplate", &DimensionTab::dimensionTemplate);
    d.Field("dimensionsHolder", &DimensionTab::dimensionsHolder);
    d.Field("visualizer", &DimensionTab::visualizer);
}

void DimensionTab::SetTitle(const GeneralDimension& dimension) {
    // Inactive objects are searched too, so the title is found even on a page that is hidden while
    // it is being filled.
    GetComponentInChildren<Label>(Inactive::Include)->text =
        dimension.GetName() + " " + Percent(dimension.GetPercentageKnown());
}

Ref<DimensionInfo> DimensionTab::AddDimension(int num, float percentage) {
    const auto block = Clone(dimensionTemplate, dimensionsHolder);
    block->Init(num, percentage, visualizer);
    return block;
}

void DimensionKnowledgeVisualizer::Describe(Description<DimensionKnowledgeVisualizer>& d) {
    using View = DimensionKnowledgeVisualizer;
    d.Base<BaseMenu>();
    d.Field("knowledgeGradient", &View::knowledgeGradient);
    d.Field("lettersTab", &View::lettersTab);
    d.Field("syllablesTab", &View::syllablesTab);
    d.Field("wordsTab", &View::wordsTab);
    d.Field("lettersButton", &View::lettersButton);
    d.Field("syllablesButton", &View::syllablesButton);
    d.Field("wordsButton", &View::wordsButton);
    d.Field("activeTabColor", &View::activeTabColor);
    d.Field("inactiveTabColor", &View::inactiveTabColor);
    d.Operation("SetActiveTab", &View::SetActiveTab);
}

void DimensionKnowledgeVisualizer::OnStart() {
    constexpr auto REQUIREMENT = RequirementType::knowsCharacters;
    // Letters are built first, since the syllable and word contents each take a pointer to them.
    const LetterContents letters(ContentText::FromResource(DEFAULT_LETTER_CONTENTS_FILE), 8, 0, nullptr);
    const SyllableContents syllables(ContentText::FromResource(DEFAULT_SYLLABLE_CONTENTS_FILE), REQUIREMENT, &letters,
                                     nullptr);
    const WordContents words(ContentText::FromResource(DEFAULT_WORD_CONTENTS_FILE), REQUIREMENT, &letters, nullptr);

    ShowLetters(*lettersTab, *letters.dimension);
    ShowRows(*syllablesTab, *syllables.dimension);
    ShowRows(*wordsTab, *words.dimension);
}

void DimensionKnowledgeVisualizer::SetActiveTab(int val) {
    const std::array pages{std::pair{lettersTab, lettersButton}, std::pair{syllablesTab, syllablesButton},
                           std::pair{wordsTab, wordsButton}};
    // val counts from 1 and the array from 0, so 2 picks pages[1], the syllables, and hides the
    // other two. With 0 or 4 nothing is touched and the current page stays.
    if (val < 1 || val > std::ssize(pages)) return;
    for (const auto& [tab, button] : pages) {
        const bool active = tab == pages[val - 1].first;
        tab->sceneObject->SetActive(active);
        button->color = active ? activeTabColor : inactiveTabColor;
    }
}

}
