// The stored layout of every record: its field numbers, in the order they are written. A number, once used, keeps
// its meaning for good, since saved files and the servers rely on it.
#pragma once

#include "data/LearningRecords.h"
#include "data/PlayerRecords.h"
#include "data/ProgressRecords.h"
#include "data/UserRecords.h"
#include "data/WorldRecords.h"

#include <tuple>

namespace WendraGame::records {

/// When a number or a flag is stored. Anything else is stored when it is present.
enum Written { WhenNotZero, Always, WhenFalse };

// Ties a number to a member. Both type arguments are deduced from the member pointer, so the rows
// below name neither. The last argument matters for numbers, flags and enumerations only: an
// absent text stays unstored even under Always.
template <class Record, class Value>
struct Field {
    constexpr Field(uint32_t number, Value Record::* member, Written written = WhenNotZero)
        : number(number), member(member), written(written) {}

    uint32_t number;
    Value Record::* member;
    Written written;
};

// The fallback for a type without a table. std::apply cannot take a nullptr, so reading or writing
// such a record fails to compile rather than storing nothing.
template <class Record>
constexpr auto FIELDS = nullptr;

using ProtoSticker = ProtoStickerBook::ProtoSticker;
using ProtoStickerBookPage = ProtoStickerBook::ProtoStickerBookPage;

// A userID, userType or timeStamp of 0 is stored explicitly, while the group IDs in 12, 14 and 15
// are left out at 0 and read back as the member's default.
template <>
inline constexpr auto FIELDS<ProtoUser> = std::tuple{
    Field(1, &ProtoUser::userID, Always),
    Field(2, &ProtoUser::userName),
    Field(3, &ProtoUser::passwordHash),
    Field(4, &ProtoUser::refreshToken),
    Field(5, &ProtoUser::userType, Always),
    Field(6, &ProtoUser::playerIDs),
    Field(7, &ProtoUser::gameIDs),
    Field(8, &ProtoUser::timeStamp, Always),
    Field(9, &ProtoUser::playerGroupNames),
    Field(10, &ProtoUser::deviceName),
    Field(11, &ProtoUser::currentPlayerGroupName),
    Field(12, &ProtoUser::currentPlayerGroupID),
    Field(13, &ProtoUser::playerGroupRights),
    Field(14, &ProtoUser::defaultGroupID),
    Field(15, &ProtoUser::archivedGroupID),
};

// All three are stored even at 0, so the bytes tell a zero rightsType from a missing one.
template <>
inline constexpr auto FIELDS<ProtoPlayerGroupRights> = std::tuple{
    Field(1, &ProtoPlayerGroupRights::userID, Always),
    Field(2, &ProtoPlayerGroupRights::groupID, Always),
    Field(3, &ProtoPlayerGroupRights::rightsType, Always),
};

// usersOld and users have numbers of their own, so what was stored as one is not read into the
// other.
template <>
inline constexpr auto FIELDS<ProtoUsersSave> = std::tuple{
    Field(1, &ProtoUsersSave::savedUserID),
    Field(2, &ProtoUsersSave::usersOld),
    Field(3, &ProtoUsersSave::users),
};

// Both IDs are stored even at 0, so neither depends on the default of its member.
template <>
inline constexpr auto FIELDS<ProtoUserAutoLogin> = std::tuple{
    Field(1, &ProtoUserAutoLogin::gameID, Always),
    Field(2, &ProtoUserAutoLogin::userID, Always),
};

// A default player takes four bytes, 08 00 18 00, for playerID and gender. Number 16 needs a
// two-byte tag, so a shared player ends in 80 01 01.
template <>
inline constexpr auto FIELDS<ProtoPlayer> = std::tuple{
    Field(1, &ProtoPlayer::playerID, Always),
    Field(2, &ProtoPlayer::playerName),
    Field(3, &ProtoPlayer::gender, Always),
    Field(4, &ProtoPlayer::birthYear),
    Field(5, &ProtoPlayer::firstName),
    Field(6, &ProtoPlayer::surName),
    Field(7, &ProtoPlayer::birthPlace),
    Field(8, &ProtoPlayer::birthDate),
    Field(9, &ProtoPlayer::excludeFromAnalysis),
    Field(10, &ProtoPlayer::timeStamp),
    Field(11, &ProtoPlayer::wendraPoints),
    Field(12, &ProtoPlayer::additionalText),
    Field(13, &ProtoPlayer::created),
    Field(14, &ProtoPlayer::localPlayerID),
    Field(15, &ProtoPlayer::passCode),
    Field(16, &ProtoPlayer::isShared),
};

// Each player ID is a field 2 of its own, so the IDs 7 and 9 become 10 07 10 09.
template <>
inline constexpr auto FIELDS<ProtoPlayerGroup> = std::tuple{
    Field(1, &ProtoPlayerGroup::groupName),
    Field(2, &ProtoPlayerGroup::playerIDs),
    Field(3, &ProtoPlayerGroup::groupID, Always),
    Field(4, &ProtoPlayerGroup::isShared),
};

// The colours in 3 to 6 have non-zero defaults, so Always is what lets a 0 survive: a
// hairColorPrefabID of 0 is stored as 18 00, whereas leaving it out would bring back the default.
template <>
inline constexpr auto FIELDS<ProtoAvatarSettings> = std::tuple{
    Field(1, &ProtoAvatarSettings::playerID, Always),
    Field(2, &ProtoAvatarSettings::gender, Always),
    Field(3, &ProtoAvatarSettings::hairColorPrefabID, Always),
    Field(4, &ProtoAvatarSettings::skinColor, Always),
    Field(5, &ProtoAvatarSettings::clothesColorPrefabID, Always),
    Field(6, &ProtoAvatarSettings::pantsColorPrefabID, Always),
    Field(7, &ProtoAvatarSettings::equippedItems),
    Field(8, &ProtoAvatarSettings::eyeColorPrefabID),
    Field(9, &ProtoAvatarSettings::newAvatarHeadModel),
    Field(10, &ProtoAvatarSettings::newAvatarEarModel),
    Field(11, &ProtoAvatarSettings::newAvatarBrowModel),
    Field(12, &ProtoAvatarSettings::newAvatarSkinColorPrefabID),
};

// A default scaler takes 12 bytes: five for each float, tag included, and two for avatarBodyPart.
// An absent targetScaleMul adds none.
template <>
inline constexpr auto FIELDS<ProtoTimedAvatarScaler> = std::tuple{
    Field(1, &ProtoTimedAvatarScaler::startTimeStamp, Always),
    Field(2, &ProtoTimedAvatarScaler::durationInMinutes, Always),
    Field(3, &ProtoTimedAvatarScaler::targetScaleMul),
    Field(4, &ProtoTimedAvatarScaler::avatarBodyPart, Always),
};

// A coinCount of 0 is stored as 10 00, but wendraPoints of 0 is left out. So is a null
// playedLevels.
template <>
inline constexpr auto FIELDS<ProtoPlayerProgress> = std::tuple{
    Field(1, &ProtoPlayerProgress::playerID, Always),  Field(2, &ProtoPlayerProgress::coinCount, Always),
    Field(3, &ProtoPlayerProgress::timeStamp, Always), Field(4, &ProtoPlayerProgress::progressData),
    Field(5, &ProtoPlayerProgress::playedLevels),      Field(6, &ProtoPlayerProgress::wendraPoints),
};

// progressID is read back into 16 bits, so 65535 passes and 65536 throws. An empty byte array is
// stored as 1A 00, an absent one not at all.
template <>
inline constexpr auto FIELDS<ProtoPlayerProgressData> = std::tuple{
    Field(1, &ProtoPlayerProgressData::progressID, Always),
    Field(2, &ProtoPlayerProgressData::dataType, Always),
    Field(3, &ProtoPlayerProgressData::bytes),
};

// Always keeps the bytes from being empty: a play time of 0 gives 08 00.
template <>
inline constexpr auto FIELDS<ProtoPlayerProgressSummary> = std::tuple{
    Field(1, &ProtoPlayerProgressSummary::totalPlayTime, Always),
};

// Nothing is marked Always, so a default overview gives no bytes at all, and no bytes read back as
// a default overview.
template <>
inline constexpr auto FIELDS<ProtoProgressOverview> = std::tuple{
    Field(1, &ProtoProgressOverview::playerPicture),
    Field(2, &ProtoProgressOverview::totalPlayTime),
    Field(3, &ProtoProgressOverview::totalLevelTime),
    Field(4, &ProtoProgressOverview::totalCorrectPercentage),
    Field(5, &ProtoProgressOverview::timeStamp),
    Field(6, &ProtoProgressOverview::stringsMap),
    Field(7, &ProtoProgressOverview::playerStatsDataVersion),
    Field(8, &ProtoProgressOverview::varyingData),
};

// Each level is one entry. The key "A" with an unnamed level of 2 tries and 1 pass becomes 0A 09
// 0A 01 41 12 04 10 02 18 01.
template <>
inline constexpr auto FIELDS<ProtoPlayedLevels> = std::tuple{
    Field(1, &ProtoPlayedLevels::levels),
};

// Both counters are 16 bits wide, so a stored 40000 throws on reading instead of wrapping.
template <>
inline constexpr auto FIELDS<ProtoPlayedLevel> = std::tuple{
    Field(1, &ProtoPlayedLevel::levelName),
    Field(2, &ProtoPlayedLevel::timesTried, Always),
    Field(3, &ProtoPlayedLevel::timesPassedOrSkipped, Always),
    Field(4, &ProtoPlayedLevel::levelResults),
};

// Zero counts are stored as well: 3 correct and 0 wrong at time 0 give 08 00 10 03 18 00.
template <>
inline constexpr auto FIELDS<ProtoPlayedLevelResult> = std::tuple{
    Field(1, &ProtoPlayedLevelResult::timeStamp, Always),
    Field(2, &ProtoPlayedLevelResult::correct, Always),
    Field(3, &ProtoPlayedLevelResult::wrong, Always),
};

// A shopProgress of 0 gives 10 00. The cards follow as one field 3 each, in list order.
template <>
inline constexpr auto FIELDS<ProtoShopProgress> = std::tuple{
    Field(1, &ProtoShopProgress::shopName),
    Field(2, &ProtoShopProgress::shopProgress, Always),
    Field(3, &ProtoShopProgress::cardPrefabIDs),
};

// An empty page still writes 0A 00, so the pages after it keep their index.
template <>
inline constexpr auto FIELDS<ProtoStickerBook> = std::tuple{
    Field(1, &ProtoStickerBook::pages),
    Field(2, &ProtoStickerBook::availableStickers),
};

// Stickers come back in list order, which a change to this field would have to preserve.
template <>
inline constexpr auto FIELDS<ProtoStickerBookPage> = std::tuple{
    Field(1, &ProtoStickerBookPage::pageBackground),
    Field(2, &ProtoStickerBookPage::stickers),
};

// An absent position writes nothing, while one at the origin writes the empty message 12 00, so
// the two stay apart.
template <>
inline constexpr auto FIELDS<ProtoSticker> = std::tuple{
    Field(1, &ProtoSticker::stickerName),
    Field(2, &ProtoSticker::position),
    Field(3, &ProtoSticker::stickerID, Always),
};

// Totals of 0 are left out; only playerID is stored regardless. A further field needs an unused
// number, such as 11, wherever its row stands.
template <>
inline constexpr auto FIELDS<ProtoAnalysisData> = std::tuple{
    Field(1, &ProtoAnalysisData::playerID, Always),
    Field(2, &ProtoAnalysisData::totalTrialTime),
    Field(3, &ProtoAnalysisData::totalLevelTime),
    Field(4, &ProtoAnalysisData::totalGameTime),
    Field(5, &ProtoAnalysisData::moduleTimes),
    Field(6, &ProtoAnalysisData::itemKnowledge),
    Field(7, &ProtoAnalysisData::itemDistractorKnowledge),
    Field(8, &ProtoAnalysisData::dimensionAdaptationStates),
    Field(9, &ProtoAnalysisData::miniLogs),
    Field(10, &ProtoAnalysisData::totalTrialSelectableTime),
};

// A total of 0 is stored here, unlike the totals of ProtoAnalysisData.
template <>
inline constexpr auto FIELDS<ProtoModuleTime> = std::tuple{
    Field(1, &ProtoModuleTime::moduleName),
    Field(2, &ProtoModuleTime::totalModuleTime, Always),
};

// Nothing is marked Always, so an item with only zeroes and no name shrinks to an empty message.
template <>
inline constexpr auto FIELDS<ProtoItemKnowledge> = std::tuple{
    Field(1, &ProtoItemKnowledge::itemName),         Field(2, &ProtoItemKnowledge::itemKnowledge),
    Field(3, &ProtoItemKnowledge::shownCount),       Field(4, &ProtoItemKnowledge::distractorsCount),
    Field(5, &ProtoItemKnowledge::learnedTimeStamp),
};

// Counts of 0 are left out and read back as the members' defaults, which have to be 0 for the
// round trip to hold.
template <>
inline constexpr auto FIELDS<ProtoItemDistractorKnowledge> = std::tuple{
    Field(1, &ProtoItemDistractorKnowledge::itemName),
    Field(2, &ProtoItemDistractorKnowledge::timesAppearedAsTarget),
    Field(3, &ProtoItemDistractorKnowledge::timesCorrectAsTarget),
    Field(4, &ProtoItemDistractorKnowledge::timesAppearedAsDistractorInAllTrials),
    Field(5, &ProtoItemDistractorKnowledge::timesWronglySelectedAsDistractor),
    Field(6, &ProtoItemDistractorKnowledge::timesAppearedAsDistractorInCorrectTrial),
    Field(7, &ProtoItemDistractorKnowledge::distractorData),
};

// The order differs from the similar counts of ProtoItemDistractorKnowledge, so numbers cannot be
// carried over between the two tables.
template <>
inline constexpr auto FIELDS<ProtoDistractorData> = std::tuple{
    Field(1, &ProtoDistractorData::timesWronglySelected),
    Field(2, &ProtoDistractorData::timesAppearedInAllTrials),
    Field(3, &ProtoDistractorData::timesAppearedInCorrectTrial),
};

// date and totalPlayTime are stored even at 0, so a state from the very start of play keeps both
// fields.
template <>
inline constexpr auto FIELDS<ProtoDimensionAdaptationState> = std::tuple{
    Field(1, &ProtoDimensionAdaptationState::date, Always),
    Field(2, &ProtoDimensionAdaptationState::totalPlayTime, Always),
    Field(3, &ProtoDimensionAdaptationState::dimensions),
};

// A knowledgePercent of 0 is stored, so it cannot be taken for a missing field.
template <>
inline constexpr auto FIELDS<ProtoKnowledgeData> = std::tuple{
    Field(1, &ProtoKnowledgeData::itemName),
    Field(2, &ProtoKnowledgeData::knowledgePercent, Always),
};

// playerID is stored even at 0, so an archive without logs still gives some bytes.
template <>
inline constexpr auto FIELDS<ProtoMiniLogArchive> = std::tuple{
    Field(1, &ProtoMiniLogArchive::playerID, Always),
    Field(2, &ProtoMiniLogArchive::miniLogs),
};

// A startDate of 0 is stored, but a levelTime of 0 is left out and looks like a missing one to the
// reader.
template <>
inline constexpr auto FIELDS<ProtoMiniLog> = std::tuple{
    Field(1, &ProtoMiniLog::levelName),
    Field(2, &ProtoMiniLog::startDate, Always),
    Field(3, &ProtoMiniLog::trials),
    Field(4, &ProtoMiniLog::levelTime),
};

// Always on answerWasCorrect stores a wrong answer as 18 00 instead of by absence.
template <>
inline constexpr auto FIELDS<ProtoMiniLogTrial> = std::tuple{
    Field(1, &ProtoMiniLogTrial::target),
    Field(2, &ProtoMiniLogTrial::answer),
    Field(3, &ProtoMiniLogTrial::answerWasCorrect, Always),
    Field(4, &ProtoMiniLogTrial::trialTime, Always),
    Field(5, &ProtoMiniLogTrial::trialSelectableTime, Always),
    Field(6, &ProtoMiniLogTrial::pauseTime, Always),
};

// A zero component is left out, so the members have to default to 0 for it to come back unchanged.
template <>
inline constexpr auto FIELDS<ProtoVector3> = std::tuple{
    Field(1, &ProtoVector3::x),
    Field(2, &ProtoVector3::y),
    Field(3, &ProtoVector3::z),
};

// Zero components are left out here too: of the rotation (0, 0, 0, 1) only w is written.
template <>
inline constexpr auto FIELDS<ProtoQuaternion> = std::tuple{
    Field(1, &ProtoQuaternion::x),
    Field(2, &ProtoQuaternion::y),
    Field(3, &ProtoQuaternion::z),
    Field(4, &ProtoQuaternion::w),
};

// The order of the rows is the order of writing, so dynamicPrefab comes first in spite of its
// number 100; the reader matches by number and takes any order. isActive is written only when
// false, as 30 00. Left out, it keeps the member's default, which has to be true for an active
// object to come back active.
template <>
inline constexpr auto FIELDS<ProtoGameObject> = std::tuple{
    Field(100, &ProtoGameObject::dynamicPrefab),
    Field(1, &ProtoGameObject::name),
    Field(2, &ProtoGameObject::objectSceneID, Always),
    Field(3, &ProtoGameObject::position),
    Field(4, &ProtoGameObject::rotation),
    Field(5, &ProtoGameObject::scale),
    Field(6, &ProtoGameObject::isActive, WhenFalse),
    Field(7, &ProtoGameObject::parentGameObjectSceneID),
    Field(8, &ProtoGameObject::additionalDataStrings),
    Field(9, &ProtoGameObject::additionalDataBytes),
};

template <>
inline constexpr auto FIELDS<ProtoDynamicPrefab> = std::tuple{
    Field(1, &ProtoDynamicPrefab::prefabAssetPath),
};

// A randomSeed of 0 is left out, so the reader cannot tell it from a missing one.
template <>
inline constexpr auto FIELDS<ProtoWorldState> = std::tuple{
    Field(1, &ProtoWorldState::sceneName),
    Field(2, &ProtoWorldState::randomSeed),
    Field(3, &ProtoWorldState::gameObjectData),
    Field(4, &ProtoWorldState::additionalScenes),
};

}
