#pragma once

#include "ui/front/passcode/SubtractiveRandom.h"

#include <memory>
#include <string>

namespace WendraGame {
class Trial;
}

namespace WendraGame::UnitTest {

/// Makes up trials of random six-letter words, the same ones for the same seed.
class FakeLevelHelper {
public:
    explicit FakeLevelHelper(int32_t seed) : random(seed) {}

    /// Six lower-case words; the first is the target.
    std::shared_ptr<Trial> CreateFakeTrial();
    std::string GetRandomItemName();

private:
    SubtractiveRandom random;
};

}
