#include "adaptation/ContentParser.h"
#include "content/GameLevels.h"
#include "engine/base/Text.h"
#include "engine/canvas/Canvas.h"
#include "engine/canvas/RectTransform.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/text/WorldLabel.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "support/game/GameFixture.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>
#include <optional>
#include <set>

namespace WendraGame {
namespace {

struct Case {
    IngameModule kind;
    GameID edition;
    int width, height;
};

std::string CaseName(const testing::TestParamInfo<Case>& info) {
    return fmt::format("{}_{}_{}x{}", EnumName(info.param.kind), EnumName(info.param.edition), info.param.width,
                       info.param.height);
}

/// The texts that one of the edition's levels shows, syllables apart by the middle dot as the word levels show them,
/// the most of them that a trial shows at once, and the template that the level names.
struct ShippedLevel {
    std::set<std::string> words;
    int answers = 0;
    std::string levelTemplate;
};

std::vector<ShippedLevel> ShippedLevels(IngameModule module) {
    std::vector<ShippedLevel> levels;
    for (const std::shared_ptr<GameLevel>& level : GameLevels::Instance().GetLevelList()) {
        if (!level->settings || level->moduleSettings().gameModule != module) continue;
        ShippedLevel& shipped = levels.emplace_back();
        shipped.levelTemplate = level->templateName;
        for (const std::string& line : level->contentRawData) {
            // A line is a grouped set when it has a bar, and else one item with its tags.
            TrialItems items;
            if (Text::Contains(line, "|")) {
                items = ContentParser::ParseSimpleGroupedSet(line, ItemCase::Undefined, *level->settings);
            } else if (const TrialItemPtr item = ContentParser::ParseItem(line, ItemCase::Undefined, "")) {
                items.push_back(item);
            }
            for (const TrialItemPtr& item : items)
                if (!item->RichText().empty()) shipped.words.insert(Text::Replace(item->RichText(), "-", "·"));
        }
        // The picture game shows every word of its level in each trial.
        const bool allAtOnce = module == IngameModule::PictureMatchingGame;
        shipped.answers = allAtOnce ? static_cast<int>(shipped.words.size()) : level->adaptationSettings().maxItems;
    }
    return levels;
}

/// The widest first, in the answers' bold type.
std::vector<std::string> ByWidth(const std::set<std::string>& words) {
    const Ref<WorldLabel> ruler = SceneObject::Create("Ruler")->AddComponent<WorldLabel>();
    ruler->bold = true;
    ruler->wordWrapping = false;
    std::vector<std::pair<float, std::string>> measured;
    for (const std::string& word : words) {
        ruler->text = word;
        measured.emplace_back(ruler->PreferredWidth(), word);
    }
    std::ranges::sort(measured, std::greater());
    std::vector<std::string> sorted;
    for (const auto& [width, word] : measured)
        sorted.push_back(word);
    Destroy(ruler->sceneObject);
    return sorted;
}

Vec2 ToScreen(Label& label, Vec3 local) {
    if (const Ref<RectTransform> rect = label.GetComponent<RectTransform>();
        rect && label.GetComponentInParent<Canvas>())
        return rect->LocalToScreen(Vec2(local));
    return Vec2(Camera::Main()->WorldToScreenPoint(label.transform->TransformPoint(local)));
}

/// In pixels, of a canvas object's rectangle or of everything that a scene object draws as the camera shows it.
Rect ScreenBox(Ref<SceneObject> object) {
    if (const Ref<RectTransform> rect = object->GetComponent<RectTransform>();
        rect && object->GetComponentInParent<Canvas>()) {
        const Rect local = rect->LocalRect();
        const Vec2 from = rect->LocalToScreen(local.Min()), to = rect->LocalToScreen(local.Max());
        return Rect::FromMinMax(glm::min(from, to), glm::max(from, to));
    }
    return GameObjectExtensions::GetScreenRect(object, *Camera::Main());
}

Rect InkBox(Label& label) {
    const Bounds ink = label.WorldTextBounds();
    const Vec3 from = Camera::Main()->WorldToScreenPoint(ink.Min());
    const Vec3 to = Camera::Main()->WorldToScreenPoint(ink.Max());
    return Rect::FromMinMax(Vec2(glm::min(from, to)), Vec2(glm::max(from, to)));
}

bool Within(Rect inner, Rect outer) {
    constexpr float SLACK = 1;
    return glm::all(glm::greaterThanEqual(inner.Min(), outer.Min() - SLACK)) &&
           glm::all(glm::lessThanEqual(inner.Max(), outer.Max() + SLACK));
}

/// A capital is 0.71 of the em high.
float CapitalShare(Label& label) {
    label.GetLayout();
    const float pixels = glm::distance(ToScreen(label, Vec3(0)), ToScreen(label, Vec3(0, 0.71f * label.fontSize, 0)));
    return pixels / static_cast<float>(Screen::Height());
}

std::string Describe(Rect box) {
    return fmt::format("({:.0f}, {:.0f})-({:.0f}, {:.0f})", box.x, box.y, box.Max().x, box.Max().y);
}

bool Overlap(Rect one, Rect other) {
    return one.Intersection(other).width > 1 && one.Intersection(other).height > 1;
}

class AnswerLetterSizeTest : public testing::WithParamInterface<Case>, public GameFixture {
protected:
    AnswerLetterSizeTest() : GameFixture(GetParam().edition, GetParam().width, GetParam().height) {}

    /// Plays a trial of the widest words that the edition ships in one level of the kind; false when it has none.
    bool StartTrialOfTheWidestWords() {
        const IngameModule kind = GetParam().kind;
        const std::vector<ShippedLevel> levels = ShippedLevels(kind);
        std::set<std::string> everyWord;
        for (const ShippedLevel& level : levels)
            everyWord.insert(level.words.begin(), level.words.end());
        if (everyWord.empty()) return false;
        // The level of the widest word, with as many of its other wide words as a trial shows.
        const std::string longest = ByWidth(everyWord).front();
        const ShippedLevel& level = *std::ranges::max_element(levels, {}, [&](const ShippedLevel& candidate) {
            return candidate.words.contains(longest) ? candidate.answers : -1;
        });
        std::vector<std::string> widest = ByWidth(level.words);
        widest.resize(std::min<size_t>(widest.size(), level.answers));
        std::string content;
        for (const std::string& word : widest)
            content += word + "\n";
        // The picture game's own adaptation shows every word of the level in each trial.
        const std::string choice =
            kind == IngameModule::PictureMatchingGame
                ? ""
                : fmt::format("adaptation: PseudoRandomAdaptation\nminItems: {0}\nmaxItems: {0}\n", widest.size());
        StartLevelText(fmt::format("template: {}\n{}content:\n{}", level.levelTemplate, choice, content));
        harness.Run(1);
        harness.SaveScreenshot(CaseName({GetParam(), 0}));
        return true;
    }
};

TEST_P(AnswerLetterSizeTest, TheWidestShippedWordsHaveCapitalsOfSixPercentOfTheScreen) {
    if (!StartTrialOfTheWidestWords()) GTEST_SKIP() << "The edition has no such level";
    const Rect screen{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    std::vector<Rect> boxes;
    for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects()) {
        Label& label = *answer->text;
        SCOPED_TRACE(label.text);
        EXPECT_GE(CapitalShare(label), 0.06f);
        const Rect box = ScreenBox(answer->sceneObject);
        EXPECT_TRUE(Within(box, screen));
        EXPECT_TRUE(Within(InkBox(label), box));
        for (const Rect& other : boxes)
            EXPECT_FALSE(Overlap(box, other)) << "overlaps";
        boxes.push_back(box);
    }
}

TEST_P(AnswerLetterSizeTest, TheWidestShippedWordsLeaveTheCharacterInSight) {
    if (!StartTrialOfTheWidestWords()) GTEST_SKIP() << "The edition has no such level";
    const std::optional<Rect> character = game().CharacterOnScreen();
    if (!character) GTEST_SKIP() << "No character stands beside these answers";
    EXPECT_GT(character->width, 10);
    for (const Ref<BaseTrialObject>& answer : game().ShownTrialObjects())
        EXPECT_FALSE(Overlap(ScreenBox(answer->sceneObject), *character))
            << answer->text->text << " at " << Describe(ScreenBox(answer->sceneObject)) << " over "
            << Describe(*character);
}

/// The kinds whose answers are words on balls, signs or cards. The balloons, whose strings reach down to the figure's
/// hand, are measured by their own tests; the writing game's blocks of single letters are not held to this yet.
constexpr IngameModule KINDS[] = {IngameModule::ClassicGame, IngameModule::LadderGameClassic,
                                  IngameModule::LadderGameModern, IngameModule::PictureMatchingGame,
                                  IngameModule::StarGame};

std::vector<Case> Cases() {
    std::vector<Case> cases;
    for (const IngameModule kind : KINDS)
        for (const GameID edition : {GameID::Pimora, GameID::WendraLearnEditable})
            for (const auto [width, height] : {std::pair(1024, 768), std::pair(1280, 720), std::pair(1600, 720)})
                cases.push_back({kind, edition, width, height});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Games, AnswerLetterSizeTest, testing::ValuesIn(Cases()), CaseName);

using Tour = std::tuple<const char*, std::pair<int, int>>;

class LongWordLevelTest : public testing::WithParamInterface<Tour>, public GameFixture {
protected:
    LongWordLevelTest() : GameFixture(GameID::Pimora, std::get<1>(GetParam()).first, std::get<1>(GetParam()).second) {}

    void Picture(std::string_view moment) const {
        const auto [level, size] = GetParam();
        const std::string game = Text::Contains(level, "Pictures") ? "Pictures" : Text::Split(level, ' ').back();
        harness.SaveScreenshot(fmt::format("long-words-{}-{}-{}", game, size.first, moment));
    }
};

TEST_P(LongWordLevelTest, IsPlayedToItsEndByPointer) {
    const char* level = std::get<0>(GetParam());
    StartLevel(level);
    harness.Run(1);
    Picture("start");
    Play("W");
    Answer(true);
    harness.Run(0.3);
    Picture("middle");
    PlayToTheEnd();
    harness.Run(1.5);
    Picture("end");
    LeaveLevel();
    EXPECT_EQ(playedLevels().GetTimesTried(level), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, LongWordLevelTest,
    testing::Combine(testing::Values("Fluency:Long words Classic", "Fluency:Long words Tower", "Words:Pictures 7"),
                     testing::Values(std::pair(1024, 768), std::pair(1280, 720), std::pair(1600, 720))));

}
}
