// The saved forms of a player's progress, played levels, overview and sticker book.
#pragma once

#include "data/RecordEnums.h"
#include "data/WorldRecords.h"

#include <memory>

namespace WendraGame {

/// One finished attempt of a level.
struct ProtoPlayedLevelResult {
    static constexpr int TYPE_KEY = 25;

    // Needed beside the other constructor, because reading a list starts each element from an
    // empty result.
    ProtoPlayedLevelResult() = default;
    // Both counts are narrowed to int16_t, so callers have to keep them within 32767.
    ProtoPlayedLevelResult(int correct, int wrong, int64_t timeStamp);

    /// The share of correct answers, 0 to 1; 0 without answers.
    float Percentage() const;

    int64_t timeStamp = 0;
    int16_t correct = 0;
    int16_t wrong = 0;
};

struct ProtoPlayedLevel {
    static constexpr int TYPE_KEY = 24;

    std::optional<std::string> levelName;
    int16_t timesTried = 0;
    int16_t timesPassedOrSkipped = 0;
    // Attempts come back in the order of the list, because each is written as its own repeated
    // field.
    std::vector<ProtoPlayedLevelResult> levelResults;
};

struct ProtoPlayedLevels {
    static constexpr int TYPE_KEY = 23;

    // Reading gives each entry a level object, even one stored with its key alone, so a null
    // pointer put in here comes back as an empty level.
    OrderedMap<std::string, std::shared_ptr<ProtoPlayedLevel>> levels;
};

/// One entry of the progress dictionary.
struct ProtoPlayerProgressData {
    static constexpr int TYPE_KEY = 8;

    uint16_t progressID = 0;
    // Starts at 0, which no enumerator of DataType names, so a new entry has no type until this is
    // set.
    DataType dataType{};
    std::optional<Bytes> bytes; ///< What WendraSerializer::Write gives for dataType.
};

struct ProtoPlayerProgress {
    static constexpr int TYPE_KEY = 7;

    int64_t playerID = 0;
    int32_t coinCount = 0;
    int64_t timeStamp = 0;
    std::vector<ProtoPlayerProgressData> progressData;
    // Stays null when the bytes lack this field, unlike the levels inside it, so test it before
    // use.
    std::shared_ptr<ProtoPlayedLevels> playedLevels;
    int64_t wendraPoints = 0;
};

struct ProtoPlayerProgressSummary {
    static constexpr int TYPE_KEY = 9;

    int64_t totalPlayTime = 0;
};

/// The summary of a player that adults see.
struct ProtoProgressOverview {
    static constexpr int TYPE_KEY = 11;

    std::optional<Bytes> playerPicture;
    int64_t totalPlayTime = 0;
    int64_t totalLevelTime = 0;
    float totalCorrectPercentage = 0;
    int64_t timeStamp = 0;
    // A null text keeps its key: the entry is stored without a value and reads back as null,
    // distinct from an empty text.
    OrderedMap<std::string, std::optional<std::string>> stringsMap;
    int32_t playerStatsDataVersion = 0;
    OrderedMap<std::string, std::optional<Bytes>> varyingData;
};

struct ProtoShopProgress {
    static constexpr int TYPE_KEY = 30;

    std::optional<std::string> shopName;
    int32_t shopProgress = 0;
    std::vector<int32_t> cardPrefabIDs;
};

struct ProtoStickerBook {
    static constexpr int TYPE_KEY = 31;

    struct ProtoSticker {
        static constexpr int TYPE_KEY = 41;

        std::optional<std::string> stickerName;
        std::optional<ProtoVector3> position;
        int32_t stickerID = 0;
    };

    struct ProtoStickerBookPage {
        static constexpr int TYPE_KEY = 40;

        std::optional<std::string> pageBackground;
        std::vector<ProtoSticker> stickers;
    };

    std::vector<ProtoStickerBookPage> pages;
    std::vector<int32_t> availableStickers;
};

}
