/*
 * Turns a pattern asset into star places, fills them and plays the completion. SetPatternId reads
 * a pattern through the factory, and Take thins its points into starPositions; SetProgress puts
 * stars down at once, while ShootNextStar sends one flying. Both use CreateStar, which enters the
 * star in the stars list right away, so the size of that list is the progress even in mid-flight.
 * When a burst ends with all places taken, the lines fade in, then the stars explode while the
 * lines fade out, and a new pattern is chosen. OnCreate has to run before a pattern is set, as it
 * makes the factory.
 */
#include "ingame/games/star/StarPattern.h"

#include "core/sound/SoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/LineRenderer.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "ingame/games/star/StarEffects.h"
#include "ui/objects/GameObjectExtensions.h"

#include <algorithm>
#include <limits>

namespace WendraGame::stargame {

namespace {

// The lines reach half opacity at most, and the fade-out starts from there.
constexpr float LINE_ALPHA = 0.5f;
constexpr float LINE_FADE_OUT = 1;
constexpr float EXPLOSION_VOLUME = 0.75f;
constexpr std::string_view STAR_LAYER = "Mid Depth";

}

WENDRA_COMPONENT(StarPattern);

std::shared_ptr<StarPatternAsset> StarPatternAsset::LoadResource(const ResourceFile& file) {
    return std::make_shared<StarPatternAsset>(file.Name(), ToBytes(file.ReadAll()));
}

std::shared_ptr<StarPatternPoints> StarPatternPointFactory::GetByAssetName(std::string_view name) {
    // Null entries are skipped, and the first asset of that name wins.
    for (const auto& asset : availablePatterns)
        if (asset && asset->name == name) return DeserializeFromBinary(asset);
    throw ArgumentException("Pattern by name " + std::string(name) + " not found");
}

std::shared_ptr<StarPatternPoints> StarPatternPointFactory::GetRandom() {
    const int count = static_cast<int>(availablePatterns.size());
    if (count == 0) throw OutOfRangeException("There are no star patterns to choose from");
    // The test for a null latestPattern matters because the search could otherwise match a null
    // entry in the list. -1 equals no index, so before the first read every pattern may be drawn.
    const auto latest = std::ranges::find(availablePatterns, latestPattern);
    const int last =
        latest == availablePatterns.end() || !latestPattern ? -1 : static_cast<int>(latest - availablePatterns.begin());
    int index = Random::Range(0, count);
    // Draws again until the index differs from the last one: with 4 patterns and index 2 read
    // last, the result is 0, 1 or 3. A single pattern may repeat, since excluding it would loop
    // for ever.
    while (count > 1 && index == last)
        index = Random::Range(0, count);
    return DeserializeFromBinary(availablePatterns[index]);
}

std::shared_ptr<StarPatternPoints>
StarPatternPointFactory::DeserializeFromBinary(const std::shared_ptr<StarPatternAsset>& asset) {
    // Noted before the bytes are read, so an asset that fails to read also counts as the last one.
    // When SetPatternId then falls back to GetRandom, it gets a different asset if there is one.
    latestPattern = asset;
    auto points = std::make_shared<StarPatternPoints>(asset->name);
    ByteReader reader(asset->bytes);
    points->ReadBinary(reader);
    return points;
}

void StarPattern::Describe(Description<StarPattern>& d) {
    d.Field("starBurstSound", &StarPattern::starBurstSound);
    d.Field("patternCompleteSound", &StarPattern::patternCompleteSound);
    d.Field("shootingStarPrefab", &StarPattern::shootingStarPrefab);
    d.Field("lineModel", &StarPattern::lineModel);
    d.Field("starPatterns", &StarPattern::starPatterns);
}

void StarPattern::OnCreate() {
    // The factory takes a copy of the list, so later changes to starPatterns do not reach it.
    factory.emplace(starPatterns);
    starPositions.clear();
    stars.emplace();
    starContainer = SceneObject::Create("Stars", sceneObject);
    if (lineModel) lineModel->SetActive(false);
}

void StarPattern::OnDestroy() {
    if (patternLineAlphaTween.IsRunning()) patternLineAlphaTween.Stop();
}

// Builds for each place a list of its near neighbours, then removes places one by one until no
// list has an entry. With points at x = 0, 0.05 and 0.12 and a distance of 0.1, the lists are
// {0.05}, {0.12} and {}. The first two tie with one neighbour each; their gaps to the third are
// 0.12 and 0.07, so 0 goes first. Then 0.05 still has a neighbour and goes too, and 0.12 is kept.
std::vector<Vec2> StarPattern::FilterOutNearPoints(const StarPatternPoints& pattern, float distance) {
    std::vector<Vec2> positions;
    for (const auto& point : pattern.AllPoints())
        positions.push_back(point->Position);

    // Each place, in the order it first comes, with the later places near it; a place that comes again is near itself.
    std::vector<std::pair<Vec2, std::vector<Vec2>>> near;
    const auto keyOf = [&](Vec2 p) {
        return std::ranges::find_if(near, [&](const auto& entry) { return entry.first == p; });
    };
    for (size_t i = 0; i < positions.size(); ++i) {
        const Vec2 p = positions[i];
        if (keyOf(p) != near.end()) continue;
        std::vector<Vec2> list;
        // Only later points are searched, so a close pair is listed once, at the place that comes
        // first. A distance exactly equal to the limit counts as near.
        for (size_t j = i + 1; j < positions.size(); ++j)
            if (glm::distance(positions[j], p) <= distance && std::ranges::find(list, positions[j]) == list.end())
                list.push_back(positions[j]);
        near.emplace_back(p, std::move(list));
    }

    // Each round removes one place, so the loop ends. When the lists are all empty, no two
    // remaining places are within the distance.
    while (true) {
        size_t most = 0;
        for (const auto& [key, list] : near)
            most = std::max(most, list.size());
        if (most == 0) break;
        std::vector<size_t> candidates;
        for (size_t i = 0; i < near.size(); ++i)
            if (near[i].second.size() == most) candidates.push_back(i);
        // Candidates are normally measured against the places that are not candidates. When every
        // place is one, nobody else is left, so they are measured against all places.
        const bool allCandidates = candidates.size() == near.size();

        size_t chosen = candidates.front();
        float farthest = -1;
        for (const size_t candidate : candidates) {
            float gap = std::numeric_limits<float>::max();
            for (size_t i = 0; i < near.size(); ++i) {
                if (!allCandidates && std::ranges::find(candidates, i) != candidates.end()) continue;
                gap = std::min(gap, glm::distance(near[candidate].first, near[i].first));
            }
            // The strict comparison lets the earliest candidate win a tie, which keeps the result
            // the same for the same pattern. That matters because only the number of stars is
            // stored, and it is read against this list.
            if (gap > farthest) {
                farthest = gap;
                chosen = candidate;
            }
        }
        const Vec2 removed = near[chosen].first;
        near.erase(near.begin() + static_cast<std::ptrdiff_t>(chosen));
        // The removed place leaves the other lists as well, so their counts in the next round
        // cover only places still present.
        for (auto& [key, list] : near)
            if (const auto at = std::ranges::find(list, removed); at != list.end()) list.erase(at);
    }

    std::vector<Vec2> kept;
    for (const auto& [key, list] : near)
        kept.push_back(key);
    return kept;
}

void StarPattern::SetPatternId(const std::string& name) {
    if (!name.empty()) {
        try {
            // Take is inside the try as well, so a pattern that yields no star falls back to a
            // random one just like an unknown name. Errors from the random choice below are passed
            // on to the caller.
            return Take(factory->GetByAssetName(name));
        } catch (const Exception& error) {
            Log::Exception(error);
            Log::Error("Resetting pattern progress.");
            if (stars) {
                globalProgress = 0;
                UpdateProgress();
            }
        }
    }
    Take(factory->GetRandom());
}

void StarPattern::Take(std::shared_ptr<StarPatternPoints> chosen) {
    std::vector<Vec2> positions = FilterOutNearPoints(*chosen, PATTERN_POINT_DISTANCE);
    // Counts of stars are taken modulo the positions, so a pattern without any cannot be filled.
    if (positions.empty()) throw FormatException("The star pattern " + chosen->Name + " gives no star");
    // The members change only after the check, so a pattern that is refused leaves the former one
    // in place.
    pattern = std::move(chosen);
    starPositions = std::move(positions);
    UpdateProgress();
}

void StarPattern::SetProgress(int count) {
    if (!stars) return;
    // Stored counts are never negative; one that is would leave nothing to remove stars from.
    globalProgress = std::max(count, 0);
    UpdateProgress();
}

// Brings the sky to globalProgress modulo the number of places: 23 with 10 places gives 3 stars.
// Without a pattern the count just waits in globalProgress until Take calls this again. Stars
// removed here are destroyed without an explosion, so no observer is told.
void StarPattern::UpdateProgress() {
    if (!pattern || pattern->Length() == 0 || starPositions.empty()) return;
    const int target = globalProgress % static_cast<int>(starPositions.size());
    std::vector<Vec2> keys;
    for (const auto& [key, star] : *stars)
        keys.push_back(key);
    while (Progress() != target) {
        if (Progress() < target) {
            const Ref<ShootingStar> star = CreateStar();
            // Without this exit a missing star template would keep the loop running for ever, as
            // the count could not grow.
            if (!star) break;
            star->transform->SetPosition(star->targetPosition);
            // CreateStar cleared the trail before this jump to the final place, so it has to be
            // cleared again.
            star->ClearTrail();
            continue;
        }
        // Draws from the places that were taken at the start and drops each one drawn, so no place
        // comes up twice.
        const int index = Random::Range(0, static_cast<int>(keys.size()));
        const Vec2 key = keys[index];
        keys.erase(keys.begin() + index);
        const auto at = std::ranges::find_if(*stars, [&](const auto& entry) { return entry.first == key; });
        if (at == stars->end()) continue;
        Destroy(at->second ? at->second->sceneObject : Ref<SceneObject>());
        stars->erase(at);
    }
}

bool StarPattern::IsAnimating() const {
    return stars &&
           std::ranges::any_of(*stars, [](const auto& entry) { return entry.second && entry.second->IsAnimating(); });
}

bool StarPattern::IsComplete() const {
    // Comparing sizes is enough, because the places are distinct and CreateStar uses only free
    // ones. The last star counts from its launch, so this is already true while it flies.
    return stars && !starPositions.empty() && stars->size() == starPositions.size();
}

int StarPattern::StarsLeft() const {
    return stars ? static_cast<int>(starPositions.size()) - Progress() : 0;
}

void StarPattern::SetLineAlpha(float alpha) {
    // Remembered even when there are no lines, because both fades start from this value.
    lineAlpha = alpha;
    for (const Ref<LineRenderer>& line : lines) {
        if (!line) continue;
        line->startColor = Color(1, 1, 1, alpha);
        line->endColor = Color(1, 1, 1, alpha);
    }
}

Ref<ShootingStar> StarPattern::ShootNextStar() {
    const Ref<ShootingStar> star = CreateStar();
    if (star) star->Shoot();
    return star;
}

Ref<ShootingStar> StarPattern::CreateStar() {
    if (IsComplete() || !shootingStarPrefab || starPositions.empty()) return {};
    // Free places are those without an entry in the stars list, and one is drawn at random, so the
    // constellation does not fill in a fixed order.
    std::vector<Vec2> free;
    for (const Vec2& position : starPositions)
        if (std::ranges::none_of(*stars, [&](const auto& entry) { return entry.first == position; }))
            free.push_back(position);
    if (free.empty()) return {};
    const Vec2 position = free[Random::Range(0, static_cast<int>(free.size()))];

    const Ref<SceneObject> object = Clone(shootingStarPrefab, starContainer);
    object->SetActive(true);
    GameObjectExtensions::SetLayerRecursively(object, Layers::Index(STAR_LAYER));
    const Ref<ShootingStar> star = object->GetComponent<ShootingStar>();
    if (!star) throw InvalidOperationException("The star template has no ShootingStar");
    star->BurstAnimationFinishedObservers.Add(this, &StarPattern::HandleStarCreationFinishing);
    star->ExplosionAnimationFinishedObservers.Add(this, &StarPattern::HandleStarExplosionFinishing);

    const Vec3 world = transform->TransformPoint(Vec3(position, object->transform->Position().z));
    // Only x and y come from the converted point; the depth is that of the pattern's own object,
    // so all stars end in one plane.
    star->targetPosition = Vec3(world.x, world.y, transform->Position().z);
    // Entered before the flight begins, which reserves the place: another star launched meanwhile
    // gets a different one.
    stars->emplace_back(position, star);
    star->ClearTrail();
    return star;
}

void StarPattern::HandleStarCreationFinishing(Ref<ShootingStar>) {
    // For a completed pattern the observers are not told yet; that waits until the last star has
    // exploded. Otherwise they hear of it only once no other star is animating.
    if (IsComplete()) return AnimatePatternCompletion();
    if (!IsAnimating()) AnimationFinishedObservers.Raise();
}

void StarPattern::AnimatePatternCompletion() {
    // The flag keeps a further burst that ends during the fade-in from drawing the lines a second
    // time.
    if (!IsComplete() || endingAnimationRunning) return;
    endingAnimationRunning = true;
    if (starBurstSound) SoundEngine::Instance()->Play(starBurstSound, 1, 1);

    // One line for each chain, in the order of the chains' first points.
    std::vector<std::pair<const StarPatternPoints::Point*, std::vector<const StarPatternPoints::Point*>>> chains;
    // The lines use all points of the pattern, including those that FilterOutNearPoints left
    // without a star.
    for (const auto& point : pattern->AllPoints()) {
        const StarPatternPoints::Point* root = point->Root();
        auto chain = std::ranges::find_if(chains, [&](const auto& entry) { return entry.first == root; });
        if (chain == chains.end()) chain = chains.insert(chains.end(), {root, {}});
        chain->second.push_back(point.get());
    }
    if (lineModel) {
        lineModel->SetActive(true);
        for (const auto& [root, points] : chains) {
            const Ref<LineRenderer> line = Clone(lineModel, sceneObject)->GetComponent<LineRenderer>();
            if (!line) continue;
            lines.push_back(line);
            line->startColor = line->endColor = Color(1, 1, 1, 0);
            // The points are in the pattern's local space, the same space the star places are
            // converted from, so the lines meet the stars wherever the pattern stands.
            line->useWorldSpace = false;
            // The line is closed when the first point of its chain has a predecessor; in an open
            // chain that point has none.
            line->loop = points.front()->Previous() != nullptr;
            line->positions.clear();
            for (const StarPatternPoints::Point* point : points)
                line->positions.emplace_back(point->Position, 0);
        }
        lineModel->SetActive(false);
    }
    patternLineAlphaTween = TweenNumber(this, lineAlpha, LINE_ALPHA, PATTERN_VISIBLE_DURATION, [this](float alpha) {
                                SetLineAlpha(alpha);
                            }).OnComplete([this] { ExplodeStars(); });
}

void StarPattern::ExplodeStars() {
    endingAnimationRunning = false;
    // Walks a copy, because HandleStarExplosionFinishing erases from the list and would upset the
    // loop if an explosion ended during it.
    for (const auto& [position, star] : std::vector(*stars))
        if (star) star->Explode();
    TweenNumber(this, lineAlpha, 0, LINE_FADE_OUT, [this](float alpha) { SetLineAlpha(alpha); }).OnComplete([this] {
        HandleLineFadeFinishing();
    });
    if (patternCompleteSound) SoundEngine::Instance()->Play(patternCompleteSound, EXPLOSION_VOLUME, 1);
}

void StarPattern::HandleStarExplosionFinishing(Ref<ShootingStar> star) {
    const auto at = std::ranges::find_if(*stars, [&](const auto& entry) { return entry.second == star; });
    if (at != stars->end()) stars->erase(at);
    if (star) Destroy(star->sceneObject);
    // The last explosion ends the sky's animation, and in the star game this lets the level go on.
    // The line fade runs separately and is not waited for.
    if (stars->empty()) AnimationFinishedObservers.Raise();
}

void StarPattern::HandleLineFadeFinishing() {
    for (const Ref<LineRenderer>& line : lines)
        if (line) Destroy(line->sceneObject);
    lines.clear();
    // The new pattern is set without UpdateProgress, which would bring back the count last given
    // to SetProgress: after a start with 3 stars, an empty sky of 10 places would get 3 again.
    pattern = factory->GetRandom();
    starPositions = FilterOutNearPoints(*pattern, PATTERN_POINT_DISTANCE);
}

}
