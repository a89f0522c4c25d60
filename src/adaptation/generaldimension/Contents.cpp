/*
 * Builds the dimension that belongs to a content type and passes the child's answers on to the
 * knowledge kept about the player. The constructors hand their arguments to one of two factory
 * functions, which read the type's rows from the text, add a distractor generator and give the
 * result to the base class. Answers then arrive in PlayerSelectedSomething, where the base class
 * changes the item's knowledge and letters add their own statistics on top.
 */
#include "adaptation/generaldimension/Contents.h"

#include "adaptation/AdaptationBase.h"
#include "adaptation/PlayerKnowledge.h"
#include "adaptation/distractors/GeneralDistractorGenerator.h"
#include "adaptation/distractors/LetterDistractorGenerator.h"
#include "player/records/LetterKnowledge.h"

namespace WendraGame::generaldimension {

namespace {

std::shared_ptr<GeneralDimension> MakeLetterDimension(const ContentText& text, int maxItems, int forceDistractors,
                                                      std::shared_ptr<TargetSelector> targetSelector) {
    const GeneralDimension::Rules rules{.contentType = ContentType::Letters, .targetsForHard = 3};
    // The target takes one of the maxItems places, so with 6 items the generator is given 5.
    return std::make_shared<GeneralDimension>(
        rules, text.ReadRows(ContentType::Letters),
        std::make_unique<LetterDistractorGenerator>(maxItems - 1, forceDistractors), std::move(targetSelector));
}

std::shared_ptr<GeneralDimension> MakeDimension(ContentType type, const ContentText& text, RequirementType requirement,
                                                const Contents* letters,
                                                std::shared_ptr<TargetSelector> targetSelector) {
    // Copying the shared pointer keeps the letters' dimension alive as long as this one, even if
    // the Contents object it came from is replaced.
    const GeneralDimension::Rules rules{type, requirement, letters ? letters->dimension : nullptr};
    return std::make_shared<GeneralDimension>(
        rules, text.ReadRows(type), std::make_unique<GeneralDistractorGenerator>(), std::move(targetSelector));
}

}

void Contents::PlayerSelectedSomething(const PlayerAnswer& answer, float knowledgeChange) {
    PlayerKnowledge::ChangeKnowledge(answer.selectedItem, knowledgeChange);
}

LetterContents::LetterContents(const ContentText& text, int maxItems, int forceDistractors,
                               std::shared_ptr<TargetSelector> targetSelector)
    : Contents(MakeLetterDimension(text, maxItems, forceDistractors, std::move(targetSelector))) {}

void LetterContents::PlayerSelectedSomething(const PlayerAnswer& answer, float knowledgeChange) {
    Contents::PlayerSelectedSomething(answer, knowledgeChange);
    // With several correct answers visible it would be unclear which of them the chosen letter was
    // mistaken for, so only trials with exactly one are counted.
    if (answer.correctAnswersVisible.size() == 1)
        Analysis::LetterKnowledge::addItemKnowledge(answer.correctAnswersVisible[0], answer.selectedItem,
                                                    answer.wrongAnswersVisible);
}

int LetterContents::GetKnownItemsCount() const {
    return static_cast<int>(std::ranges::count_if(dimension->Rows(), GeneralDimension::IsKnown));
}

SyllableContents::SyllableContents(const ContentText& text, RequirementType requirement, const Contents* letters,
                                   std::shared_ptr<TargetSelector> targetSelector)
    : Contents(MakeDimension(ContentType::Syllables, text, requirement, letters, std::move(targetSelector))) {}

WordContents::WordContents(const ContentText& text, RequirementType requirement, const Contents* letters,
                           std::shared_ptr<TargetSelector> targetSelector)
    : Contents(MakeDimension(ContentType::Words, text, requirement, letters, std::move(targetSelector))) {}

}
