#pragma once

#include "adaptation/generaldimension/ContentTexts.h"
#include "adaptation/generaldimension/GeneralDimension.h"

namespace WendraGame {
struct PlayerAnswer;
}

namespace WendraGame::generaldimension {

/// One content type as the adaptation sees it: a dimension set up for that type, and what an answer does to it.
class Contents {
public:
    virtual ~Contents() = default;

    /// Changes the knowledge of the item that the child chose, be it the target or a distractor.
    virtual void PlayerSelectedSomething(const PlayerAnswer& answer, float knowledgeChange);
    virtual const char* ClassName() const = 0;

    const std::shared_ptr<GeneralDimension> dimension;

protected:
    explicit Contents(std::shared_ptr<GeneralDimension> dimension) : dimension(std::move(dimension)) {}
};

/// Letters; their answers also feed the statistics of which letters the child confuses.
class LetterContents : public Contents {
public:
    LetterContents(const ContentText& text, int maxItems, int forceDistractors,
                   std::shared_ptr<TargetSelector> targetSelector);

    void PlayerSelectedSomething(const PlayerAnswer& answer, float knowledgeChange) override;
    const char* ClassName() const override { return "LetterContents"; }

    int GetKnownItemsCount() const;
};

/// `letters`, which may be null, are those that a syllable waits for under `knowsCharacters`.
class SyllableContents : public Contents {
public:
    SyllableContents(const ContentText& text, RequirementType requirement, const Contents* letters,
                     std::shared_ptr<TargetSelector> targetSelector);

    const char* ClassName() const override { return "SyllableContents"; }
};

class WordContents : public Contents {
public:
    WordContents(const ContentText& text, RequirementType requirement, const Contents* letters,
                 std::shared_ptr<TargetSelector> targetSelector);

    const char* ClassName() const override { return "WordContents"; }
};

}
