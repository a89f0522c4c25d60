#include <complex>
#include <numbers>
#include <numeric>
#include <span>

#include "adaptation/AdaptationBase.h"
#include "adaptation/tasks/SoundAssemblyAdaptation.h"
#include "content/GameLevels.h"
#include "content/Pronunciations.h"
#include "content/choosers/GenericModuleChooser.h"
#include "core/ResourceList.h"
#include "engine/audio/AudioClip.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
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
    /// How long a lone p, t or k breathes before the voice starts, in seconds: at the least and at the most.
    float shortestBreath, longestBreath;
    /// Whether b, d and g are voiced before they open, rather than told from p, t and k by breath alone.
    bool prevoiced;
    /// How far apart a stop made with the lips, a lone b or p, is heard from those made with the tongue (d and g, t
    /// and k), in the measure of `HeardApart`: as far as in the voice's own words, or near it.
    float lipsApart;
};

constexpr float RATE = 22050;

float Decibels(float power) {
    return 10 * std::log10(power + 1e-12f);
}

/// Each sample through a filter of two poles and two zeros, with the leading coefficient of `a` being 1.
std::vector<float> Filtered(std::vector<float> samples, std::array<double, 3> b, std::array<double, 3> a) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : samples) {
        const double y = b[0] * sample + b[1] * x1 + b[2] * x2 - a[1] * y1 - a[2] * y2;
        x2 = std::exchange(x1, sample);
        y2 = std::exchange(y1, y);
        sample = float(y);
    }
    return samples;
}

float Power(std::span<const float> samples) {
    return std::transform_reduce(samples.begin(), samples.end(), 0.f, std::plus<>(),
                                 [](float sample) { return sample * sample; }) /
           float(samples.size());
}

/// In decibels as the ear weighs pitches (a shelf of +4 dB above 1.7 kHz, the lows below 38 Hz cut) and as loudness
/// meters measure it: blocks of 400 ms, or the whole of a shorter clip, and pauses gated out.
float Loudness(const std::vector<float>& samples) {
    const double shelfK = std::tan(std::numbers::pi * 1681.97 / RATE), gain = std::pow(10, 4.0 / 20), q = 0.70718;
    const double mid = std::pow(gain, 0.49967) * shelfK / q, shelfA = 1 + shelfK / q + shelfK * shelfK;
    const double lowK = std::tan(std::numbers::pi * 38.135 / RATE), lowQ = 0.50033;
    const double lowA = 1 + lowK / lowQ + lowK * lowK;
    const std::vector<float> heard = Filtered(
        Filtered(samples,
                 {(gain + mid + shelfK * shelfK) / shelfA, 2 * (shelfK * shelfK - gain) / shelfA,
                  (gain - mid + shelfK * shelfK) / shelfA},
                 {1, 2 * (shelfK * shelfK - 1) / shelfA, (1 - shelfK / q + shelfK * shelfK) / shelfA}),
        {1 / lowA, -2 / lowA, 1 / lowA}, {1, 2 * (lowK * lowK - 1) / lowA, (1 - lowK / lowQ + lowK * lowK) / lowA});
    // Blocks of 400 ms, a quarter apart; those more than 10 dB under their mean are pauses.
    const size_t size = std::min<size_t>(8820, heard.size()), hop = 2205;
    std::vector<float> powers;
    for (size_t start = 0; start + size <= heard.size(); start += hop)
        powers.push_back(Power(std::span(heard).subspan(start, size)));
    const float mean = std::reduce(powers.begin(), powers.end()) / float(powers.size());
    std::erase_if(powers, [mean](float power) { return power <= mean / 10; });
    return Decibels(std::reduce(powers.begin(), powers.end()) / float(powers.size()));
}

/// The quiet that the voice leaves between words lies below this; anything louder is heard.
constexpr float HEARD = -70;

/// Seconds to the first 5 ms that is louder than `floor` dBFS: -45 finds a burst or a vowel.
float Onset(const std::vector<float>& samples, float floor = -45) {
    constexpr size_t FRAME = 110;
    for (size_t start = 0; start + FRAME <= samples.size(); start += FRAME)
        if (Decibels(Power(std::span(samples).subspan(start, FRAME))) > floor) return float(start) / RATE;
    return float(samples.size()) / RATE;
}

/// Whether 20 ms are loud and repeat themselves at a pitch of a voice (80 to 400 Hz).
bool Voiced(std::span<const float> window) {
    if (Decibels(Power(window)) < -35) return false;
    for (size_t lag = 55; lag <= 275; ++lag) {
        const auto early = window.first(window.size() - lag), late = window.last(window.size() - lag);
        const float likeness = std::inner_product(early.begin(), early.end(), late.begin(), 0.f) /
                               std::sqrt(Power(early) * Power(late) * float(early.size() * early.size()));
        if (likeness > 0.6f) return true;
    }
    return false;
}

/// Seconds to where the voice starts: four windows of 20 ms in a row, 5 ms apart, that are voiced. A voice lasts,
/// and a chance likeness in a moment of noise does not.
float VoiceOnset(const std::vector<float>& samples) {
    constexpr size_t WINDOW = 441, HOP = 110, IN_A_ROW = 4;
    size_t run = 0;
    for (size_t start = 0; start + WINDOW <= samples.size(); start += HOP) {
        run = Voiced(std::span(samples).subspan(start, WINDOW)) ? run + 1 : 0;
        if (run == IN_A_ROW) return float(start - (IN_A_ROW - 1) * HOP) / RATE;
    }
    return float(samples.size()) / RATE;
}

/// The spectrum of the first 60 ms from the onset, as three frames of 20 ms in 24 bands from 150 Hz to 10 kHz, each
/// spaced evenly in pitch, in decibels: what a listener tells a sound by before it goes on.
std::vector<float> Heard(const std::vector<float>& samples) {
    constexpr size_t FRAME = 441, BANDS = 24, POINTS = 4096;
    const size_t onset = size_t(Onset(samples) * RATE);
    std::vector<float> heard;
    for (size_t frame = 0; frame < 3; ++frame) {
        std::vector<float> window(FRAME, 0.f);
        for (size_t i = 0; i < FRAME && onset + frame * FRAME + i < samples.size(); ++i)
            window[i] =
                samples[onset + frame * FRAME + i] * float(0.5 - 0.5 * std::cos(2 * std::numbers::pi * i / FRAME));
        for (size_t band = 0; band < BANDS; ++band) {
            const double low = 150 * std::pow(10000.0 / 150, double(band) / BANDS);
            const double high = 150 * std::pow(10000.0 / 150, double(band + 1) / BANDS);
            double power = 0;
            size_t bins = 0;
            for (size_t bin = size_t(std::ceil(low * POINTS / RATE)); double(bin) < high * POINTS / RATE;
                 ++bin, ++bins) {
                const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi * double(bin) / POINTS);
                std::complex<double> sum = 0, turn = 1;
                for (size_t i = 0; i < FRAME; ++i, turn *= step)
                    sum += double(window[i]) * turn;
                power += std::norm(sum);
            }
            heard.push_back(Decibels(float(power / double(std::max<size_t>(1, bins)))));
        }
    }
    return heard;
}

/// How far apart two sounds are heard, from their spectra as `Heard` gives them: the mean difference, in decibels.
float SpectraApart(const std::vector<float>& a, const std::vector<float>& b) {
    return std::transform_reduce(a.begin(), a.end(), b.begin(), 0.f, std::plus<>(),
                                 [](float x, float y) { return std::abs(x - y); }) /
           float(a.size());
}

/// How far apart two sounds are heard.
float HeardApart(const std::vector<float>& one, const std::vector<float>& other) {
    return SpectraApart(Heard(one), Heard(other));
}

/// A word that is heard put together has a sound for itself, for each of its syllables and for each of its letters.
void ExpectEveryPartSounds(const SoundAssemblyAdaptation& adaptation, const TrialItem& item,
                           const std::string& soundFolder) {
    ASSERT_TRUE(item.presetSoundName) << item.name;
    for (const SoundAssemblyPhase phase :
         {SoundAssemblyPhase::WholeWords, SoundAssemblyPhase::Syllables, SoundAssemblyPhase::Phonemes}) {
        const std::vector<std::string> parts = adaptation.SoundParts(*item.presetSoundName, phase);
        EXPECT_FALSE(parts.empty()) << item.name;
        for (const std::string& part : parts)
            EXPECT_TRUE(TrialItem::FindItemSound(part, soundFolder)) << part << " of " << item.name;
    }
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
            ASSERT_TRUE(trial);
            // A board of the memory game has no target: each of its cards is one.
            const TrialItems asked = trial->firstTarget() ? TrialItems{trial->firstTarget()} : trial->items;
            ASSERT_FALSE(asked.empty());
            for (const TrialItemPtr& item : asked) {
                // A card that is to stay silent has an empty sound.
                const bool speaks = !item->presetSoundName || !item->presetSoundName->empty();
                if (const auto assembly = std::dynamic_pointer_cast<SoundAssemblyAdaptation>(adaptation))
                    ExpectEveryPartSounds(*assembly, *item, level->settings->trialSettings.soundFolder);
                else if (speaks)
                    EXPECT_TRUE(item->InitItemSound(false) && item->HasItemSound()) << item->name;
                items.insert(item->name);
                // The phonology task's answers name its own two marks, which its scene draws, and a picture of "-" asks
                // for none.
                const bool mark = Text::EqualsIgnoreCase(item->image, "CORRECT") ||
                                  Text::EqualsIgnoreCase(item->image, "WRONG") || item->image == "-";
                if (!item->image.empty() && !mark) {
                    EXPECT_TRUE(Resources::Find(item->image, "png")) << item->image;
                    pictures.insert(item->image);
                }
            }
            const TrialItem& target = *asked.front();
            adaptation->PlayerSelectedAnswer({target.name, true, 1, {target.name}});
            adaptation->TrialFinished(TrialResult::CorrectOnFirst, 1);
        }
    }

    /// Every clip of speech in the course's language.
    static std::vector<std::string> SpokenClips() {
        const auto index = Resources::FindInEveryLayer("resources", "txt");
        const auto language = std::ranges::find_if(
            index, [](auto* file) { return file->location.parent_path().filename() == GetParam().language; });
        std::vector<std::string> paths;
        if (language == index.end()) return paths;
        for (const std::string& path : Text::SplitLines((*language)->ReadAll()))
            if (ResourceList::IsSoundResource(path)) paths.push_back(path);
        return paths;
    }

    Harness harness;
    PlayerSession session{GetParam().edition};
    std::set<std::string> items, pictures;
};

}

TEST_P(ShippedContent, EveryLevelNamesAGameAndHasItsSoundsAndPictures) {
    GameLevels::CreateInstance();
    const LevelList levels = GameLevels::Instance().GetLevelList();
    DefaultGenericModuleChooser games;
    for (const auto& level : levels) {
        SCOPED_TRACE(level->FullName());
        // A level that leaves its game to the chooser is played with one of those it lists.
        if (level->IsGeneric()) games.ChooseGenericModule(*level);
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
    std::map<std::string, float> loudness;
    for (const std::string& path : SpokenClips()) {
        const AudioClipPtr clip = Resources::Load<AudioClip>(path);
        const std::vector<float> samples = clip->ReadSamples();
        EXPECT_EQ(clip->Frequency(), 22050) << path;
        EXPECT_LT(Onset(samples, HEARD), 0.03f) << path;
        loudness[path] = Loudness(samples);
    }
    ASSERT_GT(loudness.size(), GetParam().fewestItems);
    std::vector<float> levels;
    for (const auto& [path, level] : loudness)
        levels.push_back(level);
    std::ranges::nth_element(levels, levels.begin() + levels.size() / 2);
    const float common = levels[levels.size() / 2];
    for (const auto& [path, level] : loudness)
        EXPECT_NEAR(level, common, 3) << path;
}

TEST_P(ShippedContent, NoWordLosesItsFirstSound) {
    // A word that starts with breath or hiss keeps it: at least this long before the voice.
    const std::map<std::string, float> leading = {{"p", 0.015f}, {"t", 0.015f}, {"k", 0.015f}, {"f", 0.04f},
                                                  {"s", 0.04f},  {"sh", 0.04f}, {"th", 0.03f}, {"hh", 0.02f}};
    size_t checked = 0;
    for (const std::string& path : SpokenClips()) {
        // Only the clips of the course's items are named by what they say.
        if (!path.starts_with(GetParam().itemFolder)) continue;
        const std::string word = Text::ToLower(std::filesystem::path(path).stem().string());
        // A letter or a spelling on its own is a sound, not a word.
        if (Text::Contains(" " + GetParam().sounds + " ", " " + word + " ")) continue;
        std::string first;
        if (GetParam().language == "en") {
            const auto entry = Pronunciations().find(word);
            if (word.size() < 2 || entry == Pronunciations().end()) continue;
            first = entry->second.front().sounds.front();
        } else {
            // Finnish is written as it sounds; its stops do not breathe, but they burst before the vowel.
            if (word.size() < 2 || Text::Contains(word, "_")) continue;
            first = std::string(1, word[0]);
            if (first == "h") first = "hh";
            if (first == "k" || first == "p" || first == "t") first = "fi";
        }
        const std::vector<float> samples = Resources::Load<AudioClip>(path)->ReadSamples();
        const float before = VoiceOnset(samples) - Onset(samples, HEARD);
        const auto least = leading.find(first);
        if (first == "fi") {
            EXPECT_GT(before, 0.005f) << path;
        } else if (least != leading.end()) {
            EXPECT_GE(before, least->second) << path << " starts with " << first;
        } else {
            continue;
        }
        ++checked;
    }
    EXPECT_GT(checked, 100u);
}

TEST_P(ShippedContent, ALoneStopBurstsAndIsLongEnoughToHear) {
    struct Stop {
        float length, onset, voice;
        float Breath() const { return voice - onset; }
    };
    const auto measure = [](const std::string& letter) {
        const std::vector<float> samples = Resources::Load<AudioClip>(GetParam().itemFolder + letter)->ReadSamples();
        return Stop{float(samples.size()) / RATE, Onset(samples), VoiceOnset(samples)};
    };
    for (const auto& [voiceless, voiced] : {std::pair{"p", "b"}, {"t", "d"}, {"k", "g"}}) {
        SCOPED_TRACE(fmt::format("{} and {}", voiceless, voiced));
        const Stop breathed = measure(voiceless), plain = measure(voiced);
        EXPECT_GE(breathed.length, 0.15f);
        EXPECT_GE(plain.length, 0.15f);
        // The burst, well above the noise floor, comes before the voice, unless the voice comes first.
        EXPECT_GT(breathed.Breath(), 0.004f);
        if (GetParam().prevoiced)
            EXPECT_LT(plain.Breath(), 0.01f);
        else
            EXPECT_GT(plain.Breath(), 0.004f);
        EXPECT_GE(breathed.Breath(), GetParam().shortestBreath);
        EXPECT_LE(breathed.Breath(), GetParam().longestBreath);
        EXPECT_GE(breathed.Breath() - plain.Breath(), 0.02f);
    }
    // Where a stop is made is heard in its release and in how the vowel starts after it: a b opens faintly, a p's
    // breath falls away above the vowel's formants, a t's rises to the highest pitches, a k's gathers in one peak.
    const auto clip = [](const char* letter) {
        return Resources::Load<AudioClip>(GetParam().itemFolder + letter)->ReadSamples();
    };
    for (const auto& [lips, tongues] : {std::pair{"b", std::array{"d", "g"}}, {"p", std::array{"t", "k"}}})
        for (const char* tongue : tongues)
            EXPECT_GE(HeardApart(clip(lips), clip(tongue)), GetParam().lipsApart) << lips << " and " << tongue;
}

TEST_P(ShippedContent, LettersThatSoundDifferentHaveDifferentClips) {
    // The voice says one sound at another pace about 1 dB apart; the sounds that a child must tell apart, m and n
    // the nearest of them, are farther.
    constexpr float APART = 3.f;
    const std::vector<std::string> spellings = Text::SplitWords(GetParam().sounds);
    // Each clip's spectrum once, not once for every pair.
    std::vector<std::vector<float>> spectra;
    for (const std::string& spelling : spellings)
        spectra.push_back(Heard(Resources::Load<AudioClip>(GetParam().itemFolder + spelling)->ReadSamples()));
    for (size_t one = 0; one < spectra.size(); ++one)
        for (size_t other = one + 1; other < spectra.size(); ++other)
            EXPECT_GE(SpectraApart(spectra[one], spectra[other]), APART)
                << spellings[one] << " and " << spellings[other];
}

INSTANTIATE_TEST_SUITE_P(
    , ShippedContent,
    testing::Values(Course{GameID::Pimora, "fi", "sound/kirjainaanet/", "a b d e f g h i j k l m n o p r s t u v y ä ö",
                           40, 550, 150, 0.015f, 0.04f, true, 6},
                    Course{GameID::WendraLearnEditable, "en", "sound/phonics/",
                           "a b c d e f g h i j l m n o p qu r s t u v w x y z sh ch th ng ai ee igh oa oo ar or ow oi",
                           40, 240, 100, 0.04f, 1, false, 12}),
    [](const auto& info) { return info.param.language; });

}
