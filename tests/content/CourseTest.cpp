#include <regex>

#include "content/GameLevels.h"
#include "engine/resources/Resources.h"
#include "shell/ResourceList.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {

namespace {

/// The pieces a child reads in one content line: each block, and the word that the blocks before a "|" make.
std::vector<std::string> ReadPieces(const std::string& line) {
    static const std::regex settings(R"(\w+="[^"]*")");
    const std::vector<std::string> parts = Text::Split(std::regex_replace(line, settings, ""), "|");
    std::vector<std::string> pieces;
    for (const std::string& part : parts) {
        for (std::string block : Text::SplitWords(Text::Replace(part, ",", " "))) {
            std::erase(block, '*');
            pieces.push_back(block);
        }
    }
    if (Text::Contains(parts[0], ","))
        pieces.push_back(Text::Trim(Text::Replace(Text::Replace(parts[0], ",", ""), "*", "")));
    return pieces;
}

class Course : public testing::Test {
protected:
    explicit Course(GameID edition) : session(edition) {
        ResourceList::ForceInit();
        GameLevels::CreateInstance();
    }

    Harness harness;
    PlayerSession session;
};

class EnglishCourse : public Course {
protected:
    EnglishCourse() : Course(GameID::WendraLearnEditable) {}
};

}

TEST_F(EnglishCourse, EveryWordUsesOnlyTheSpellingsTaughtByItsLevelOrBefore) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    // For each spelling, the place in the course of the level that teaches it; none when no level does yet.
    std::map<std::string, std::optional<size_t>> taughtAt;
    for (const std::string& row : Text::SplitLines(Resources::Load<TextAsset>("levels/spellings")->text)) {
        if (Text::Trim(row).empty() || row.starts_with(";")) continue;
        const std::vector<std::string> sides = Text::Split(row, "=");
        ASSERT_EQ(sides.size(), 2u) << row;
        std::optional<size_t> place;
        if (const std::string name = Text::Trim(sides[0]); !name.empty()) {
            const auto level = std::ranges::find(levels, name, &GameLevel::FullName);
            ASSERT_NE(level, levels.end()) << name;
            place = size_t(level - levels.begin());
        }
        for (const std::string& spelling : Text::SplitWords(sides[1]))
            EXPECT_TRUE(taughtAt.emplace(spelling, place).second) << spelling << " comes twice";
    }

    for (size_t place = 0; place < levels.size(); ++place) {
        for (const std::string& line : levels[place]->contentRawData) {
            for (const std::string& piece : ReadPieces(line)) {
                // Read as a child who knows the table would: the longest spelling first.
                for (size_t at = 0; at < piece.size();) {
                    size_t length = std::min<size_t>(3, piece.size() - at);
                    while (length > 0 && !taughtAt.contains(piece.substr(at, length)))
                        --length;
                    ASSERT_GT(length, 0u) << "no spelling in the table for " << piece.substr(at) << " of " << piece;
                    const std::string spelling = piece.substr(at, length);
                    const std::optional<size_t> taught = taughtAt.at(spelling);
                    EXPECT_TRUE(taught && *taught <= place)
                        << piece << " in " << levels[place]->FullName() << " needs " << spelling
                        << (taught ? ", taught in " + levels[*taught]->FullName() : ", which no level teaches");
                    at += length;
                }
            }
        }
    }
}

}
