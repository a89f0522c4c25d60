#pragma once

#include "engine/base/Bytes.h"
#include "engine/base/DateTime.h"
#include "engine/base/Enum.h"

namespace WendraGame {

/// The numbers are stored, and level choosers compute with them.
WENDRA_ENUM(PlayerAlertLevel, uint8_t, NoAlert = 0, LowAlert = 10, MediumAlert = 20, HighAlert = 30);

WENDRA_ENUM(PlayerAlertType, uint8_t, SimpleAlert = 0, DetailedAlert = 1, CustomAlert_LetterMistakes = 2);

/// A warning to the adult about a child's learning.
class Alert {
public:
    virtual ~Alert() = default;

    /// A custom alert is drawn by a view of its own, not as a row of text.
    virtual bool IsCustomAlert() const { return false; }
    virtual PlayerAlertType GetAlertType() const { return PlayerAlertType::SimpleAlert; }
    /// Orders alerts of the same level.
    virtual int GetDetailedAlertLevel() const { return 0; }
    virtual std::string GetAlertText(const std::string& localizedText) const { return localizedText; }

    virtual void Serialize(ByteWriter& writer) const;
    virtual void Deserialize(ByteReader& reader, int version);

    PlayerAlertLevel AlertLevel = PlayerAlertLevel::MediumAlert;
    /// Local time.
    DateTime Timestamp = DateTime::Now();
};

/// An alert whose text shows a detail in place of "{0}".
class DetailedAlert : public Alert {
public:
    PlayerAlertType GetAlertType() const override { return PlayerAlertType::DetailedAlert; }
    std::string GetAlertText(const std::string& localizedText) const override;
    void Serialize(ByteWriter& writer) const override;
    void Deserialize(ByteReader& reader, int version) override;

    std::string AdditionalInfo;
};

/// Two letters that the child takes for each other.
struct LetterMistake {
    std::string letter;
    std::string mistake;
    /// The larger of the two shares of answers in which one was taken for the other, 0 to 1.
    float wrongPercentage = 0;

    bool operator==(const LetterMistake&) const = default;
};

/// The pairs of letters that a child confuses. Letter case counts in every query.
class LetterMistakesAlert : public Alert {
public:
    bool IsCustomAlert() const override { return true; }
    PlayerAlertType GetAlertType() const override { return PlayerAlertType::CustomAlert_LetterMistakes; }
    int GetDetailedAlertLevel() const override { return static_cast<int>(Mistakes.size()); }
    void Serialize(ByteWriter& writer) const override;
    void Deserialize(ByteReader& reader, int version) override;

    /// On either side of a pair.
    bool ContainsLetter(const std::string& letter, float minimumError) const;
    /// As the first letter of a pair.
    bool ContainsLetterAsTarget(const std::string& letter, float minimumError) const;
    /// The other letter of the first pair that has this one.
    std::optional<std::string> FindMistakePair(const std::string& letter) const;
    /// 0 when no pair with the letter reaches `minimumError`.
    float GetHighestMistake(const std::string& letter, float minimumError) const;

    std::vector<LetterMistake> Mistakes;
};

}
