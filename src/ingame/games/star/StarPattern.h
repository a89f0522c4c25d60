#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "engine/tween/Tween.h"
#include "ingame/games/star/StarPatternPoints.h"

#include <optional>

namespace WendraGame {

class AudioClip;
class LineRenderer;
struct ResourceFile;

namespace stargame {

class ShootingStar;

/// The callback of a finished animation of the sky.
using AnimationFinishedHandler = Event<>;

/// A pattern asset: the bytes of one constellation, in the format that StarPatternPoints reads. Its name is the
/// constellation's name.
struct StarPatternAsset {
    static constexpr std::string_view EXTENSIONS[] = {"stars"};
    static std::shared_ptr<StarPatternAsset> LoadResource(const ResourceFile& file);

    std::string name;
    Bytes bytes;
};

/// Finds pattern assets by name or at random, and reads them.
class StarPatternPointFactory {
public:
    explicit StarPatternPointFactory(std::vector<std::shared_ptr<StarPatternAsset>> assets)
        : availablePatterns(std::move(assets)) {}

    /// Throws ArgumentException for an unknown name, and the reader's errors for a damaged asset.
    std::shared_ptr<StarPatternPoints> GetByAssetName(std::string_view name);
    /// Never the one read last, when there is another. Throws OutOfRangeException when there are none.
    std::shared_ptr<StarPatternPoints> GetRandom();
    std::shared_ptr<StarPatternPoints> DeserializeFromBinary(const std::shared_ptr<StarPatternAsset>& asset);

    std::vector<std::shared_ptr<StarPatternAsset>> availablePatterns;
    std::shared_ptr<StarPatternAsset> latestPattern;
};

/// The constellation that the star game fills star by star, and keeps from level to level. Once every star is in
/// place, its chains are drawn as lines that fade in, the stars explode, the lines fade out and another constellation
/// is chosen at random, empty.
class StarPattern : public Component {
public:
    static constexpr float PATTERN_POINT_DISTANCE = 0.1f;
    static constexpr float PATTERN_VISIBLE_DURATION = 5.0f;

    static void Describe(Description<StarPattern>& d);

    /// Stars no two of which stand within `distance` of each other, from the pattern's points; where several stand
    /// close, the one farthest from the rest goes first.
    static std::vector<Vec2> FilterOutNearPoints(const StarPatternPoints& pattern, float distance);

    /// Empty when there is none.
    std::string PatternId() const { return pattern ? pattern->Name : std::string(); }
    /// An empty, unknown or unreadable name takes a random pattern; the last two are logged and clear the stars.
    void SetPatternId(const std::string& name);
    int Progress() const { return stars ? static_cast<int>(stars->size()) : 0; }
    /// Places or removes stars at once, without flight, to that count modulo the pattern's stars. Below 0 counts as 0.
    void SetProgress(int count);
    bool IsAnimating() const;
    bool IsComplete() const;
    int StarsLeft() const;
    float LineAlpha() const { return lineAlpha; }
    void SetLineAlpha(float alpha);
    /// Flies a new star to a free place and returns it; none when the pattern is complete.
    Ref<ShootingStar> ShootNextStar();

    const std::shared_ptr<StarPatternPoints>& Pattern() const { return pattern; }
    const std::vector<Vec2>& StarPositions() const { return starPositions; }
    /// The stars in the sky, by their place in the pattern, in the order they came.
    const std::vector<std::pair<Vec2, Ref<ShootingStar>>>& Stars() const { return *stars; }
    const std::vector<Ref<LineRenderer>>& Lines() const { return lines; }

    std::shared_ptr<AudioClip> starBurstSound;
    std::shared_ptr<AudioClip> patternCompleteSound;
    Ref<SceneObject> shootingStarPrefab;
    Ref<SceneObject> lineModel;
    std::vector<std::shared_ptr<StarPatternAsset>> starPatterns;
    /// When a star has arrived and none is animating, and when the last star of a completed pattern has exploded.
    AnimationFinishedHandler AnimationFinishedObservers;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    /// Throws FormatException for a pattern that yields no star.
    void Take(std::shared_ptr<StarPatternPoints> chosen);
    void UpdateProgress();
    Ref<ShootingStar> CreateStar();
    void AnimatePatternCompletion();
    void ExplodeStars();
    void HandleStarCreationFinishing(Ref<ShootingStar> star);
    void HandleStarExplosionFinishing(Ref<ShootingStar> star);
    void HandleLineFadeFinishing();

    std::optional<StarPatternPointFactory> factory;
    std::shared_ptr<StarPatternPoints> pattern;
    std::vector<Vec2> starPositions;
    std::optional<std::vector<std::pair<Vec2, Ref<ShootingStar>>>> stars;
    int globalProgress = 0;
    Ref<SceneObject> starContainer;
    std::vector<Ref<LineRenderer>> lines;
    float lineAlpha = 0;
    Tween patternLineAlphaTween;
    bool endingAnimationRunning = false;
};

}

}
