#pragma once

#include "ingame/trial/BaseItemBehaviour.h"

namespace WendraGame {

/// The answers of games in which the child forms or marks a sentence as a whole, rather than clicking answer objects:
/// the game judges the sentence and reports it here, to the adaptation and to whoever follows the answers.
class SentenceItemBehaviour : public BaseItemBehaviour {
public:
    static void Describe(Description<SentenceItemBehaviour>& d);

    /// `formed` is the sentence as the child made it, its logging name.
    void SentenceFormed(const std::string& formed, bool correct);

    /// The right answer is the sentence, which no object stands for.
    bool HasMoreCorrectAnswers() override { return false; }

protected:
    void GetVisibleAnswers(std::vector<std::string>& correctItems, std::vector<std::string>& wrongItems) override {}
};

}
