/*
 * Checks how a script line is cut into trials that show a word's pieces and then the whole word.
 * Each test starts a level from one line and reads the trials back as plain lists through Script.
 * A trial is repeated until it is reported as CorrectOnFirst, so tests that walk through a line
 * have to answer with that result.
 */
#include "adaptation/tasks/JoinDemoAdaptation.h"
#include "../AdaptationTest.h"
#include "core/LaunchConfig.h"

namespace WendraGame {
namespace {

class JoinScript : public AdaptationTest {
protected:
    std::shared_ptr<JoinDemoAdaptation> Start(const std::vector<std::string>& content) {
        settings.trialSettings.soundFolder = "sound/kirjainaanet";
        return StartLevel<JoinDemoAdaptation>(AdaptationType::JoinDemoAdaptation, content);
    }

    /// The pieces, then the whole word after "=", then any spoken lines after "$".
    static std::vector<std::string> Script(const Trial& trial) {
        std::vector<std::string> parts;
        for (const TrialItemPtr& item : trial.items)
            parts.push_back((item->itemType == ItemType::MODEL ? "=" : "") + item->PlainText());
        for (int index = 0; index < trial.GetInstructionCount(); ++index)
            parts.push_back("$");
        return parts;
    }
};

TEST_F(JoinScript, EachWordOfTheScriptIsOneTrialOfItsPiecesAndThenTheWhole) {
    struct Case {
        std::string line;
        std::vector<std::vector<std::string>> trials;
    };
    // Commas part pieces, and a bar or a space parts words, though spaces beside a comma do not.
    // Empty pieces and empty words drop out, so the third line still gives two trials. A word
    // without commas is cut into its letters.
    const std::vector<Case> cases{
        {"kissa", {{"k", "i", "s", "s", "a", "=kissa"}}},
        {"ka,la ta,lo", {{"ka", "la", "=kala"}, {"ta", "lo", "=talo"}}},
        {"  ka , , la | ta,lo ||", {{"ka", "la", "=kala"}, {"ta", "lo", "=talo"}}},
        {"$sound/missing,ka,la", {{"ka", "la", "=kala"}}}, // a spoken line that cannot be found is left out
    };
    for (const Case& test : cases) {
        const auto adaptation = Start({test.line});
        std::vector<std::vector<std::string>> trials;
        while (const TrialPtr trial = adaptation->GetNextTrial()) {
            trials.push_back(Script(*trial));
            for (const TrialItemPtr& item : trial->items)
                EXPECT_FALSE(item->canClick) << test.line;
            // Any other result would bring the same trial again, and the loop would not end.
            adaptation->TrialFinished(TrialResult::CorrectOnFirst, 0);
        }
        EXPECT_EQ(trials, test.trials) << test.line;
    }
}

TEST_F(JoinScript, BracketsNameAPiecesSoundAndBracesTheWholeWords) {
    const TrialPtr trial = Start({"s[ss],u{suu}"})->GetNextTrial();
    ASSERT_EQ(Script(*trial), (std::vector<std::string>{"s", "u", "=su"}));
    EXPECT_EQ(trial->items[0]->presetSoundName, "ss");
    EXPECT_EQ(trial->items[1]->presetSoundName, std::nullopt);
    // The braces follow the last piece but name the sound of the whole word, so the piece "u"
    // itself has no preset.
    EXPECT_EQ(trial->items[2]->presetSoundName, "suu");
    EXPECT_EQ(trial->items[2]->itemType, ItemType::MODEL);
}

TEST_F(JoinScript, AWordComesAgainUntilItEndsRightAtTheFirstTry) {
    const auto adaptation = Start({"ka,la ta,lo"});
    const TrialPtr first = adaptation->GetNextTrial();
    for (const TrialResult result : {TrialResult::Wrong, TrialResult::Skipped, TrialResult::Canceled}) {
        adaptation->TrialFinished(result, 0);
        // The same object is handed out again, and the count of trials left does not move.
        EXPECT_EQ(adaptation->GetNextTrial(), first) << fmt::format("{}", result);
        EXPECT_EQ(adaptation->GetTrialsLeft(true), 2);
    }
    adaptation->TrialFinished(TrialResult::CorrectOnFirst, 0);
    EXPECT_EQ(Script(*adaptation->GetNextTrial()).back(), "=talo");
    EXPECT_EQ(adaptation->GetTrialsLeft(false), 1);
}

TEST_F(JoinScript, InGermanOnlyTheWordsFirstLetterStaysACapital) {
    LanguageCode& locale = LaunchConfig::Instance().Locale;
    const LanguageCode before = std::exchange(locale, LanguageCode::DE);
    const TrialPtr trial = Start({"Ka,T"})->GetNextTrial();
    // The locale belongs to the shared configuration, so it is put back as soon as the trial is
    // made and before any check. The pieces keep their capitals; only the joined word has its "T"
    // lowered.
    locale = before;
    EXPECT_EQ(Script(*trial), (std::vector<std::string>{"Ka", "T", "=Kat"}));
}

}
}
