#include <fstream>
#include <functional>
#include <regex>

#include "adaptation/ContentParser.h"
#include "content/GameLevels.h"
#include "content/Pronunciations.h"
#include "core/ResourceList.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "support/Files.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {

namespace {

/// The pieces a child reads in one content line: each block, and the word that the blocks before a "|" make. The
/// marks that end a sentence are no spellings, and neither is the line that begins a group.
std::vector<std::string> ReadPieces(const std::string& line) {
    if (Text::Trim(line) == "group:") return {};
    // A setting is no word, quoted or not; a level's content may also name its files ("items=levels/...").
    static const std::regex settings(R"(\w+=("[^"]*"|\S+))");
    static const std::regex marks(R"([.!?])");
    // Nor are the word times of a text that is read along with its recording ("The cat sat.|0.4,0.9").
    static const std::regex times(R"(\|[\d.,\s]*$)");
    const std::string words = std::regex_replace(std::regex_replace(line, settings, ""), times, "");
    const std::vector<std::string> parts = Text::Split(std::regex_replace(words, marks, ""), "|");
    std::vector<std::string> pieces;
    for (const std::string& part : parts) {
        // A written "\n" breaks a passage into paragraphs.
        for (std::string block : Text::SplitWords(Text::Replace(Text::Replace(part, "\\n", " "), ",", " "))) {
            std::erase(block, '*');
            pieces.push_back(block);
        }
    }
    if (Text::Contains(parts[0], ","))
        pieces.push_back(Text::Trim(Text::Replace(Text::Replace(parts[0], ",", ""), "*", "")));
    return pieces;
}

/// The line as a child reads it: the words to find in free-style forming show some letters in brackets, the words
/// of a pair to join are two words, not the blocks of one, a minimal pair marks the sound that differs and may
/// name each word's picture, and a category is its members and its question.
std::string ReadableLine(const GameLevel& level, const std::string& line) {
    static const std::regex picture(R"(\([^)]*\))");
    // A category shows its members and the question that asks for them, not its name or its sounds.
    if (level.adaptationSettings().adaptation == AdaptationType::CategoryAdaptation) {
        const std::vector<std::string> fields = Text::Split(line, "|");
        if (fields.size() < 3) return line;
        const std::string members = Text::Replace(fields[2], ",", " ");
        return fields.size() > 3 ? members + "|" + fields[3].substr(0, fields[3].find('[')) : members;
    }
    switch (level.settings->moduleSettings.gameModule) {
    case IngameModule::FreestyleForming: return Text::Replace(Text::Replace(line, "[", ""), "]", "");
    case IngameModule::WordJoining: return Text::Replace(line, ",", "|");
    case IngameModule::MinimalPairDemo:
        return Text::Replace(Text::Replace(std::regex_replace(line, picture, ""), "{", ""), "}", "");
    default: return line;
    }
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

class FinnishCourse : public Course {
protected:
    FinnishCourse() : Course(GameID::Pimora) {}

    /// The lines of a list of the course, without its comments.
    static std::vector<std::string> ListOf(const std::string& path) {
        std::vector<std::string> lines = Text::SplitLines(Resources::Load<TextAsset>(path)->text);
        std::erase_if(lines, [](const std::string& line) { return Text::Trim(line).empty() || line.starts_with(";"); });
        return lines;
    }

    /// How many letters of the course a child must know to read it; one that is never taught counts as one past them
    /// all.
    static size_t LettersNeeded(const std::vector<std::string>& letters, const std::string& piece) {
        size_t needed = 0;
        for (const char32_t letter : Text::ToCodePoints(Text::Replace(piece, "-", ""))) {
            const auto place = std::ranges::find(letters, Text::ToUpper(Text::FromCodePoint(letter)));
            needed = std::max(needed, size_t(place - letters.begin()) + 1);
        }
        return needed;
    }

    /// Every word that a level asks for, with the hyphens between syllables where the level has them.
    static std::set<std::string> Words() {
        std::set<std::string> words;
        for (const auto& level : GameLevels::Instance().GetLevelList()) {
            if (level->analysisSettings().contentType != ContentType::Words) continue;
            for (const std::string& rawLine : level->contentRawData) {
                const std::string line = ReadableLine(*level, rawLine);
                // A list that a level names may open with a comment.
                if (Text::Trim(line) == "group:" || Text::Trim(line).starts_with(";")) continue;
                const std::vector<std::string> pieces = ReadPieces(line);
                // The blocks of a word to build are letters and syllables, not words.
                if (Text::Contains(line, ","))
                    words.insert(pieces.back());
                else
                    words.insert(pieces.begin(), pieces.end());
            }
        }
        return words;
    }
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
        // A test asks what the child knows already, and teaches nothing.
        if (levels[place]->analysisSettings().levelIntention == LevelIntention::ASSESSMENT_LEVEL) continue;
        for (const std::string& line : levels[place]->contentRawData) {
            // A line that begins a group of pictures is no word, and nor is a picture shown for its word to be found.
            if (Text::Trim(line) == "group:") continue;
            if (Text::Contains(line, "itemType=\"MODEL\"") && Text::Contains(line, "image=")) continue;
            for (const std::string& word : ReadPieces(ReadableLine(*levels[place], line))) {
                // A capital spells what its small letter does, as at the start of a sentence, and the marks
                // around a word of a sentence are no spelling.
                const std::string piece = Text::ToLower(Text::Trim(word, ".,!?:;"));
                if (piece.empty()) continue;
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

TEST_F(EnglishCourse, EveryWordSoundsAsItsSpellingsTeachOrIsTaughtBySight) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    const auto placeOf = [&](const std::string& name) {
        const auto level = std::ranges::find(levels, Text::Trim(name), &GameLevel::FullName);
        EXPECT_NE(level, levels.end()) << name;
        return size_t(level - levels.begin());
    };
    // The words learnt by sight, with the place of the level that teaches them.
    std::map<std::string, size_t> bySight;
    for (const std::string& row : Text::SplitLines(Resources::Load<TextAsset>("levels/tricky_words")->text)) {
        if (Text::Trim(row).empty() || row.starts_with(";")) continue;
        const std::vector<std::string> sides = Text::Split(row, "=");
        ASSERT_EQ(sides.size(), 2u) << row;
        for (const std::string& word : Text::SplitWords(sides[1]))
            bySight.emplace(word, placeOf(sides[0]));
    }
    // Words that the voice is given another spelling for, because it says them otherwise; chosen by ear.
    std::set<std::string> respelled;
    std::ifstream respellings(Platform::ExecutableFolder() /
                              "../../assets/languages/en/sound/phonics/words.speech.yaml");
    for (std::string row; std::getline(respellings, row);)
        if (!row.starts_with("#") && Text::Contains(row, ":")) respelled.insert(Text::Trim(Text::Split(row, ":")[0]));
    ASSERT_TRUE(respelled.contains("dog"));

    // What each spelling of the course says, in the voice's own names of sounds.
    const std::map<std::string, std::vector<std::string>> sounds = {
        {"a", {"ae"}},    {"e", {"eh"}},   {"i", {"ih"}},   {"o", {"aa"}},      {"u", {"ah"}},        {"b", {"b"}},
        {"c", {"k"}},     {"d", {"d"}},    {"f", {"f"}},    {"g", {"g"}},       {"h", {"hh"}},        {"j", {"jh"}},
        {"k", {"k"}},     {"l", {"l"}},    {"m", {"m"}},    {"n", {"n", "ng"}}, {"p", {"p"}},         {"r", {"r"}},
        {"s", {"s"}},     {"t", {"t"}},    {"v", {"v"}},    {"w", {"w"}},       {"x", {"k s"}},       {"y", {"y"}},
        {"z", {"z"}},     {"ck", {"k"}},   {"ff", {"f"}},   {"ll", {"l"}},      {"ss", {"s"}},        {"zz", {"z"}},
        {"gg", {"g"}},    {"qu", {"k w"}}, {"sh", {"sh"}},  {"ch", {"ch"}},     {"th", {"th", "dh"}}, {"ng", {"ng"}},
        {"ai", {"ey"}},   {"ee", {"iy"}},  {"igh", {"ay"}}, {"oa", {"ow"}},     {"oo", {"uw", "uh"}}, {"ar", {"aa r"}},
        {"or", {"ao r"}}, {"ow", {"aw"}},  {"oi", {"oy"}}};
    const std::set<std::string> vowels = {"a", "e", "i", "o", "u"};

    // Whether the spellings, read in order, say the word's sounds. An unstressed vowel of a longer word may weaken
    // to a neutral one, a final s after a consonant may buzz as in "dogs", and a doubled letter says one sound.
    const auto saysIt = [&](const std::vector<std::string>& spellings, const std::vector<Syllable>& syllables) {
        std::vector<std::pair<std::string, bool>> heard; // each sound, and whether it may weaken
        for (const Syllable& syllable : syllables)
            for (const std::string& sound : syllable.sounds)
                heard.emplace_back(sound, !syllable.stressed && syllables.size() > 1);
        std::set<std::pair<size_t, size_t>> tried;
        const std::function<bool(size_t, size_t)> from = [&](size_t spelling, size_t sound) {
            if (spelling == spellings.size()) return sound == heard.size();
            if (!tried.emplace(spelling, sound).second) return false;
            const std::string& written = spellings[spelling];
            std::vector<std::vector<std::string>> ways;
            for (const std::string& way : sounds.at(written))
                ways.push_back(Text::SplitWords(way));
            const bool vowel = vowels.contains(written);
            if (vowel && sound < heard.size() && heard[sound].second)
                for (const char* weak : {"ax", "ih", "ah"})
                    ways.push_back({weak});
            if (written == "s" && spelling + 1 == spellings.size() && spelling > 0 &&
                !vowels.contains(spellings[spelling - 1]))
                ways.push_back({"z"});
            if (spelling > 0 && spellings[spelling - 1] == written) ways.push_back({});
            for (const std::vector<std::string>& way : ways) {
                if (sound + way.size() > heard.size()) continue;
                bool same = true;
                for (size_t i = 0; i < way.size(); ++i)
                    same = same && heard[sound + i].first == way[i];
                if (same && from(spelling + 1, sound + way.size())) return true;
            }
            return false;
        };
        return from(0, 0);
    };

    std::set<std::string> checked;
    for (size_t place = 0; place < levels.size(); ++place) {
        if (levels[place]->analysisSettings().levelIntention == LevelIntention::ASSESSMENT_LEVEL) continue;
        for (const std::string& line : levels[place]->contentRawData) {
            if (Text::Trim(line) == "group:" || Text::Trim(line).starts_with("frame ")) continue;
            if (Text::Contains(line, "itemType=\"MODEL\"") && Text::Contains(line, "image=")) continue;
            for (const std::string& piece : ReadPieces(ReadableLine(*levels[place], line))) {
                const std::string word = Text::ToLower(Text::Trim(piece, ".,!?:;\""));
                // A spelling on its own is said as its sound, from the list of sounds.
                if (word.empty() || sounds.contains(word) || respelled.contains(word)) continue;
                if (!checked.insert(word).second) continue;
                if (const auto sight = bySight.find(word); sight != bySight.end()) {
                    EXPECT_LE(sight->second, place) << word << " in " << levels[place]->FullName()
                                                    << " comes before the level that teaches it by sight";
                    continue;
                }
                const auto pronounced = Pronunciations().find(word);
                // A piece that is no word, as the blocks of one, says the sounds of its spellings.
                if (pronounced == Pronunciations().end()) continue;
                std::vector<std::string> spellings;
                for (size_t at = 0; at < word.size();) {
                    size_t length = std::min<size_t>(3, word.size() - at);
                    while (length > 0 && !sounds.contains(word.substr(at, length)))
                        --length;
                    if (length == 0) break;
                    spellings.push_back(word.substr(at, length));
                    at += length;
                }
                std::string said;
                for (const Syllable& syllable : pronounced->second)
                    said += Text::Join(" ", syllable.sounds) + (syllable.stressed ? "' " : " ");
                EXPECT_TRUE(saysIt(spellings, pronounced->second))
                    << word << " in " << levels[place]->FullName() << " is said " << said;
            }
        }
    }
    EXPECT_GT(checked.size(), 300u);
}

TEST_F(EnglishCourse, AWordLearntBySightIsAskedByItsLevelAndSaysTheWord) {
    const LevelList levels = GameLevels::Instance().GetLevelList();
    // A spelling on its own is said as its sound, so a word that is spelled as one needs a clip of its own.
    std::set<std::string> spellings;
    for (const std::string& row : Text::SplitLines(Resources::Load<TextAsset>("levels/spellings")->text))
        if (!row.starts_with(";") && Text::Contains(row, "="))
            for (const std::string& spelling : Text::SplitWords(Text::Split(row, "=")[1]))
                spellings.insert(spelling);
    ASSERT_TRUE(spellings.contains("a"));

    size_t checked = 0;
    for (const std::string& row : Text::SplitLines(Resources::Load<TextAsset>("levels/tricky_words")->text)) {
        if (Text::Trim(row).empty() || row.starts_with(";")) continue;
        const std::vector<std::string> sides = Text::Split(row, "=");
        const auto level = std::ranges::find(levels, Text::Trim(sides[0]), &GameLevel::FullName);
        ASSERT_NE(level, levels.end()) << sides[0];
        std::map<std::string, TrialItemPtr> asked;
        for (const std::string& line : (*level)->contentRawData)
            if (auto item = ContentParser::ParseItem(line, ItemCase::CaseSensitive, "sound/phonics/"))
                asked.emplace(item->name, item);
        for (const std::string& word : Text::SplitWords(sides[1])) {
            SCOPED_TRACE(word);
            const auto item = asked.find(word);
            ASSERT_NE(item, asked.end()) << "the level that teaches it by sight never asks for it";
            ASSERT_TRUE(item->second->InitItemSound(false));
            const std::string clip = item->second->FirstItemSound()->sounds.front();
            if (spellings.contains(word))
                EXPECT_NE(clip, TrialItem::FindItemSound(word, "sound/phonics/")->sounds.front())
                    << "it says the sound of its spelling, not the word";
            ++checked;
        }
    }
    EXPECT_GE(checked, 12u);
}

TEST_F(FinnishCourse, NothingInAListWalkedInOrderComesBeforeTheLettersItNeeds) {
    const std::vector<std::string> letters = ListOf("levels/letters");
    for (const std::string list : {"levels/syllables", "levels/words"}) {
        size_t known = 0;
        for (const std::string& piece : ListOf(list)) {
            const size_t needed = LettersNeeded(letters, piece);
            EXPECT_GE(needed, known) << piece << " of " << list << " needs only the first " << needed
                                     << " letters and comes after one that needs " << known;
            known = std::max(known, needed);
        }
    }
}

TEST_F(FinnishCourse, TheWordsOfEachGroupOfLettersOpenWithTwoShortOpenSyllables) {
    const std::vector<std::string> letters = ListOf("levels/letters");
    // A consonant and a short vowel twice, as in "sa-na": the easiest word there is to read.
    const auto isEasiest = [](const std::string& word) {
        const std::vector<std::string> syllables = Text::Split(word, "-");
        return syllables.size() == 2 && std::ranges::all_of(syllables, [](const std::string& syllable) {
                   const std::u32string sounds = Text::ToCodePoints(syllable), vowels = U"aeiouyäö";
                   return sounds.size() == 2 && vowels.find(sounds[0]) == std::u32string::npos &&
                          vowels.find(sounds[1]) != std::u32string::npos;
               });
    };
    size_t group = 0;
    bool harder = false;
    size_t easiestWords = 0;
    for (const std::string& word : ListOf("levels/words")) {
        if (const size_t needed = LettersNeeded(letters, word); needed != group) {
            group = needed;
            harder = false;
        }
        const bool easy = isEasiest(word);
        EXPECT_TRUE(!easy || !harder) << word << " comes after a harder word that needs the same letters";
        harder = harder || !easy;
        easiestWords += easy;
    }
    EXPECT_GT(easiestWords, 20u);
}

TEST_F(FinnishCourse, EveryWordIsSpelledAndSplitIntoSyllablesAsTheDictionarySays) {
    // Words that the dictionary does not know or splits otherwise, but that a school reader uses as they stand here.
    const std::set<std::string> allowed = {};
    std::string list;
    for (const std::string& word : Words())
        if (!allowed.contains(word)) list += word + "\n";
    ASSERT_GT(list.size(), 1000u);
    PutFile("words.txt", list);
    PutFile("check.py", R"(import sys, libvoikko
dictionary = libvoikko.Voikko("fi")
for word in open(sys.argv[1], encoding="utf-8").read().split():
    plain = word.replace("-", "")
    if not dictionary.spell(plain):
        print(word, "is not a word")
    elif "-" in word and dictionary.hyphenate(plain) != word:
        print(word, "is split", dictionary.hyphenate(plain))
)");
    const auto home = TemporaryHome::Path().string();
    EXPECT_EQ(OutputOf(fmt::format("/usr/bin/python3 '{0}/check.py' '{0}/words.txt' 2>&1", home)), "");
}

TEST_F(FinnishCourse, ALetterIsMistakenOnlyForLettersTaughtSoonAfterIt) {
    const std::vector<std::string> letters = ListOf("levels/letters");
    // A vowel and its pair of the other harmony are the confusion that matters most, however far apart they are taught.
    const std::set<std::pair<std::string, std::string>> harmony = {{"A", "Ä"}, {"O", "Ö"}, {"U", "Y"}};
    constexpr long SOON = 10;
    std::set<std::string> confused;
    for (const std::string& row : ListOf("levels/confusions")) {
        const std::vector<std::string> fields = Text::Split(row, ",");
        ASSERT_EQ(fields.size(), 3u) << row;
        const auto letter = std::ranges::find(letters, fields[0]), other = std::ranges::find(letters, fields[1]);
        ASSERT_TRUE(letter != letters.end() && other != letters.end()) << row;
        EXPECT_TRUE(other - letter < SOON || harmony.contains({fields[0], fields[1]})) << row;
        EXPECT_GT(std::stof(fields[2]), 0) << row;
        EXPECT_LE(std::stof(fields[2]), 1) << row;
        confused.insert(fields[0]);
    }
    EXPECT_EQ(confused, std::set<std::string>(letters.begin(), letters.end()));
}

}
