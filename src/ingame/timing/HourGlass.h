#pragma once

#include "engine/base/Color.h"
#include "engine/scene/Component.h"

#include <cstdint>

namespace WendraGame {

class Image;
class Slider;

/// Shows how much of a trial's or a level's time is left, on the scene's object "HourGlass" or a new one. That carries
/// a slider with its fill at "Fill Area/Fill".
class HourGlass {
public:
    enum class HourGlassType { LevelTimeout, TrialTimeout };

    static constexpr const char* INSTANCE_NAME = "HourGlass";

    explicit HourGlass(HourGlassType type);
    virtual ~HourGlass() = default;

    /// Fills the glass with that much time.
    virtual void StartHourglass(float seconds);
    /// For a glass that shows something when a trial ends; this one does not.
    virtual void EndTrial() {}

    /// The seconds used.
    float CurrentTime() const { return currentTime; }
    void SetCurrentTime(float seconds);
    Color color() const;
    void SetColor(Color value);
    bool visible() const;
    void SetVisible(bool value);

    HourGlassType Type;
    float maxTime = 0;
    /// The fill is shown anew on the frame pacer's calm beat, ten times a second, rather than on every other steady
    /// beat: for a scene whose other motion is shown on that beat.
    bool onCalmBeat = false;

private:
    /// Otherwise the fill is shown anew on every this many steady beats of the frame pacer.
    static constexpr std::int64_t SHOWN_BEATS = 2;

    Ref<SceneObject> hourGlassObj;
    Ref<Slider> slider;
    Ref<Image> fillImage;
    float currentTime = 0;
    /// The beat on which the fill was last shown.
    std::int64_t shownBeat = -1;
};

}
