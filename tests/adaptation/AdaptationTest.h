#pragma once

#include "support/game/LearningBench.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace WendraGame {

using testing::Each;
using testing::ElementsAre;
using testing::UnorderedElementsAre;

class AdaptationTest : public testing::Test, public LearningBench {
protected:
    static float KnowledgeOf(const std::string& item) { return PlayerKnowledge::GetItemKnowledge(item); }
};

}
