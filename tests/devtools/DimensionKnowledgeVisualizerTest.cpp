/*
 * Feeds a small course and a few known items to the knowledge view and reads its bars back by item
 * text, first for letters, then for syllables after a click on their button.
 */
#include "devtools/visualizer/DimensionKnowledgeVisualizer.h"
#include "adaptation/AdaptationTest.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/text/Label.h"

namespace WendraGame {

using KnowledgeView = AdaptationTest;

TEST_F(KnowledgeView, ShowsHowFarEachItemIsKnownTabByTab) {
    UseFiles({{"levels/letter_contents.txt", "a i s"},
              {"levels/syllable_contents.txt", "sa si la li so lo ma mi mo\nmu me\n"},
              {"levels/word_contents.txt", "sol"}});
    Know({"a", "i", "si"});
    Know({"s", "sa"}, 1.5f);
    Know({"la"}, 0.4f);
    const auto view = Instantiate("GUI/MenuPrefabs/DimensionKnowledge");
    const auto bars = [&] {
        std::map<std::string, float> values;
        for (const auto& item : view->GetComponentsInChildren<dimensionvisualizer::ContentItem>())
            values[item->text->text] = item->slider->Value();
        return values;
    };
    harness.Step(2);
    // The title counts items known in full: a and i out of three make 67%. Averaging the bars, 2.5
    // of 3, would give 83%.
    EXPECT_EQ(harness.Find("LettersTab/Title")->GetComponent<Label>()->text, "Letters 67%");
    EXPECT_EQ(bars(), (std::map<std::string, float>{{"a", 1}, {"i", 1}, {"s", 0.5f}}));

    harness.Click("SyllablesButton");
    harness.Run(0.3);
    // Both lines of the syllable file count: nine and two.
    EXPECT_EQ(bars().size(), 11u);
    EXPECT_EQ(bars().at("sa"), 1);
    harness.SaveScreenshot("DimensionKnowledge");
}

}
