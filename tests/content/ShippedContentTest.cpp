#include "adaptation/AdaptationBase.h"
#include "content/GameLevels.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "shell/ResourceList.h"
#include "support/Files.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {

namespace {

struct Course {
    GameID edition;
    std::string language;
    std::string itemFolder;
    /// Spellings that all sound different.
    std::string sounds;
    size_t fewestLevels, fewestItems, fewestPictures;
};

/// In decibels, leaving out the pauses.
float Loudness(const std::vector<float>& samples) {
    constexpr size_t FRAME = 441;
    std::vector<float> powers(samples.size() / FRAME + 1);
    for (size_t i = 0; i < samples.size(); ++i)
        powers[i / FRAME] += samples[i] * samples[i] / FRAME;
    std::erase_if(powers, [loudest = std::ranges::max(powers)](float power) { return power < loudest / 100; });
    return 10 * std::log10(std::reduce(powers.begin(), powers.end()) / float(powers.size()));
}

/// Every distinct match of the pattern's last part in the project's code and scenes.
std::vector<std::string> Mentions(const std::string& pattern) {
    const auto project = Platform::ExecutableFolder() / "../..";
    return Text::SplitLines(
        OutputOf(fmt::format("cd '{}' && grep -rhoP '{}' src assets --include=*.cpp --include=*.yaml | sort -u",
                             project.string(), pattern)));
}

class ShippedContent : public testing::TestWithParam<Course> {
protected:
    ShippedContent() { ResourceList::ForceInit(); }

    /// Answers every trial rightly, noting what was asked.
    void PlayThrough(const std::shared_ptr<GameLevel>& level) {
        const size_t lineCount = level->contentRawData.size();
        level->adaptationSettings().trialCount = int(lineCount);
        const auto adaptation = AdaptationBase::CreateAdaptationInstance(level);
        EXPECT_TRUE(Resources::Exists<AudioClip>(adaptation->GetInstructionSound()));
        for (size_t i = 0; i < lineCount * 3 && adaptation->GetTrialsLeft(true) > 0; ++i) {
            const TrialPtr trial = adaptation->GetNextTrial();
            ASSERT_TRUE(trial && trial->firstTarget());
            TrialItem& target = *trial->firstTarget();
            EXPECT_TRUE(target.InitItemSound(false) && target.HasItemSound()) << target.name;
            items.insert(target.name);
            if (!target.image.empty()) {
                EXPECT_TRUE(Resources::Find(target.image, "png")) << target.image;
                pictures.insert(target.image);
            }
            adaptation->PlayerSelectedAnswer({target.name, true, 1, {target.name}});
            adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
        }
    }

    Harness harness;
    PlayerSession session{GetParam().edition};
    std::set<std::string> items, pictures;
};

}

TEST_P(ShippedContent, EveryLevelNamesAGameAndHasItsSoundsAndPictures) {
    GameLevels::CreateInstance();
    const LevelList levels = GameLevels::Instance().GetLevelList();
    for (const auto& level : levels) {
        SCOPED_TRACE(level->FullName());
        EXPECT_FALSE(level->IsGeneric());
        PlayThrough(level);
    }
    EXPECT_GE(levels.size(), GetParam().fewestLevels);
    EXPECT_GE(items.size(), GetParam().fewestItems);
    EXPECT_GE(pictures.size(), GetParam().fewestPictures);
}

TEST_P(ShippedContent, TheSoundsAndTextsThatCodeAndScenesNameExist) {
    for (const std::string& path : Mentions(R"("\Ksound/(effects|interface|instructions)/[\w./]+(?="))"))
        EXPECT_TRUE(Resources::Exists<AudioClip>(path)) << path;

    std::string sheets;
    for (const ResourceFile* file : Resources::List("texts/" + GetParam().language))
        sheets += "\n" + file->ReadAll();
    for (const std::string& key : Mentions(R"(Language::Get\("\K\w+(?="[,)])|translationKey: "?\K\w+)"))
        EXPECT_TRUE(Text::Contains(sheets, "\n" + key + "=")) << key;
}

TEST_P(ShippedContent, SpeechIsEvenlyLoudAndStartsAtOnce) {
    const auto index = Resources::FindInEveryLayer("resources", "txt");
    const auto language = std::ranges::find_if(
        index, [](auto* file) { return file->location.parent_path().filename() == GetParam().language; });
    ASSERT_NE(language, index.end());
    for (const std::string& path : Text::SplitLines((*language)->ReadAll())) {
        if (!ResourceList::IsSoundResource(path)) continue;
        const AudioClipPtr clip = Resources::Load<AudioClip>(path);
        const std::vector<float> samples = clip->ReadSamples();
        const auto onset = std::ranges::find_if(samples, [](float sample) { return std::abs(sample) > 0.002f; });
        EXPECT_EQ(clip->Frequency(), 22050) << path;
        EXPECT_NEAR(Loudness(samples), -18.4f, 3) << path;
        EXPECT_LT(float(onset - samples.begin()) / 22050, 0.03f) << path;
    }
}

TEST_P(ShippedContent, LettersThatSoundDifferentHaveDifferentClips) {
    std::set<std::vector<float>> heard;
    for (const std::string& spelling : Text::SplitWords(GetParam().sounds))
        EXPECT_TRUE(heard.insert(Resources::Load<AudioClip>(GetParam().itemFolder + spelling)->ReadSamples()).second)
            << spelling;
}

INSTANTIATE_TEST_SUITE_P(
    , ShippedContent,
    testing::Values(Course{GameID::Pimora, "fi", "sound/kirjainaanet/", "a b d e f g h i j k l m n o p r s t u v y ä ö",
                           40, 550, 150},
                    Course{GameID::WendraLearnEditable, "en", "sound/phonics/",
                           "a b c d e f g h i j l m n o p qu r s t u v w x y z sh ch th ng ai ee igh oa oo ar or ow oi",
                           40, 240, 100}),
    [](const auto& info) { return info.param.language; });

}
