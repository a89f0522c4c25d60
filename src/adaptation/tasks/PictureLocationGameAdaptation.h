#pragma once

#include "adaptation/AdaptationBase.h"
#include "adaptation/tasks/TempleGameAdaptation.h"

#include <array>

namespace WendraGame {

/// Asks the child to put named objects on named places. It reads an objects file (objects by category, with their
/// word forms and pictures) and a places file (places with sentences that name a category), chooses the level's
/// objects and places, and writes each trial's sentence with the object in the form the sentence needs. A difficulty
/// index in the player's progress sets the number of trials, when the simple hints stop and when extra sentences
/// begin. docs/content.md describes the files.
class PictureLocationGameAdaptation : public AdaptationBase {
public:
    static constexpr int MAX_TRIALS = 10;
    static constexpr int MAX_PLACES = 15;

    /// The forms of the temple content, whose letters these files share.
    using WordForm = ::WendraGame::WordForm;
    static constexpr int WORD_FORMS = 8;

    struct LocationBackground;

    struct LocationItem {
        std::string name;
        std::string category;
        std::array<std::string, WORD_FORMS> wordForms;
        std::vector<std::string> pictures;
        std::vector<std::string> distractors;
        bool dontAllowEasy = false;

        /// The form, or the nominative where the form was not given; the plural elative falls back on the elative.
        const std::string& GetForm(WordForm form) const;
        LocationBackground* CurrentlyOnBackground() const { return background; }
        /// Frees the place it stood on and takes the new one.
        void SetCurrentlyOnBackground(LocationBackground* place);

    private:
        LocationBackground* background = nullptr;
    };
    using LocationItemPtr = std::shared_ptr<LocationItem>;

    struct LocationBackground {
        std::string name;
        std::vector<std::string> hintLines;
        std::vector<std::string> easyhints;
        std::vector<std::string> preDistractors;
        std::vector<std::string> postDistractors;
        std::vector<std::string> pictures;
        LocationItem* itemOnSlot = nullptr;
        bool usedUp = false;
    };
    using LocationBackgroundPtr = std::shared_ptr<LocationBackground>;

    /// The form named by a letter of the content files, none for any other letter.
    static std::optional<WordForm> ParseWordForm(char letter);
    /// Splits at commas outside double quotes, drops the quotes and the empty entries.
    static std::vector<std::string> SplitWithQuotes(std::string_view text);

    /// Reads the files' texts; SetContent reads them by the names on the level's content lines.
    void ReadItems(std::string_view text);
    void ReadBackgrounds(std::string_view text);
    /// Chooses the level's objects and places.
    void PrepareTrials();

    int GetTrialsLeft(bool includePracticeTrials) const override { return trialsLeft; }
    void TrialFinished(TrialResult result, int answerClickedTimes) override;
    void EndAdaptation(const ProtoMiniLog* log, LevelResult result) override;

    std::string GetIntroText() const;
    std::vector<LocationBackgroundPtr>& GetBackgrounds() { return usedBackgrounds; }
    std::vector<LocationItemPtr>& GetLocationItems() { return usedItems; }
    /// One more place for the grid, none when the file has run out of them.
    LocationBackgroundPtr GetRandomBackground();

    /// Logs what the objects lack of their forms and the places of their categories.
    void VerifyItemWordForms(const LocationItem& item) const;
    void VerifyContainsAllCategories(const LocationBackground& place) const;

    float index = 0;
    int trialsLeft = -1;
    std::vector<LocationItemPtr> availableItems;
    std::vector<LocationBackgroundPtr> backgrounds;
    OrderedMap<std::string, std::vector<LocationItemPtr>> categories;
    LocationBackgroundPtr start;
    LocationBackgroundPtr distractors;
    LocationItemPtr CurrentItem;
    LocationBackgroundPtr CurrentBack;

protected:
    void SetupAdaptation() override;
    void SetContent(const std::vector<std::string>& content) override;
    TrialPtr GetNextTrialInternal() override;

private:
    std::vector<std::string> ContentLines(std::string_view text) const;
    void ReadWordForms(LocationItem& item, const std::string& line, const std::string& list);
    std::optional<std::string> CategoryHint(const LocationItem& item, const LocationBackground& place);
    std::string AddDistractor(const LocationItem& item, const LocationBackground& place,
                              const std::string& instruction) const;
    void SetIndex(float value);
    bool UpperCase() const;

    std::vector<LocationItemPtr> usedItems;
    std::vector<LocationBackgroundPtr> usedBackgrounds;
    std::vector<TrialPtr> trials;
    int trialIndex = 0;
};

}
