/*
 * Builds word trials without real content, drawing the letters from one seeded generator. The
 * draws are shared by all calls on a helper, so the words also depend on how many were made
 * before.
 */
#include "devtools/testscenes/FakeLevelHelper.h"

#include "adaptation/Trial.h"
#include "adaptation/TrialItem.h"
#include "engine/base/Text.h"

namespace WendraGame::UnitTest {

namespace {

// Kept in UTF-16 so that one index is one letter; in UTF-8 the letters å, ä and ö take two bytes
// and would be cut.
constexpr std::u16string_view LETTERS = u"abcdefghijklmnopqrstuvwxyzåäö";
constexpr int NAME_LENGTH = 6;
constexpr int ITEMS = 6;

}

std::string FakeLevelHelper::GetRandomItemName() {
    std::u16string name;
    for (int i = 0; i < NAME_LENGTH; ++i)
        name += LETTERS[static_cast<size_t>(random.Next(static_cast<int>(LETTERS.size())))];
    return Text::FromUtf16(name);
}

std::shared_ptr<Trial> FakeLevelHelper::CreateFakeTrial() {
    auto trial = std::make_shared<Trial>();
    trial->contentType = ContentType::Words;
    for (int i = 0; i < ITEMS; ++i) {
        const std::string name = GetRandomItemName();
        auto item = std::make_shared<TrialItem>(name, name);
        item->SetTarget(i == 0);
        trial->AddItem(item);
    }
    trial->SetItemCase(ItemCase::LowerCase);
    return trial;
}

}
