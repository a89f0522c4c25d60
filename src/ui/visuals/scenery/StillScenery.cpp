#include "ui/visuals/scenery/StillScenery.h"

#include "engine/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Quality.h"
#include "engine/render/Rendering.h"
#include "engine/render/Texture.h"
#include "engine/render/mesh/Mesh.h"
#include "engine/routine/Time.h"
#include "engine/scene/Description.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/Transform.h"
#include "ui/visuals/scenery/TravellingBackdrop.h"

#include <algorithm>
#include <array>
#include <ranges>
#include <span>

namespace WendraGame {

namespace {

/// The area that the rectangles cover together, each pixel counted once.
float CoveredArea(std::span<const Rect> rects) {
    std::vector<float> xs, ys;
    for (const Rect& rect : rects) {
        xs.insert(xs.end(), {rect.x, rect.Max().x});
        ys.insert(ys.end(), {rect.y, rect.Max().y});
    }
    std::ranges::sort(xs);
    std::ranges::sort(ys);
    float area = 0;
    for (size_t row = 0; row + 1 < ys.size(); row++) {
        for (size_t column = 0; column + 1 < xs.size(); column++) {
            const Vec2 middle{(xs[column] + xs[column + 1]) / 2, (ys[row] + ys[row + 1]) / 2};
            if (std::ranges::any_of(rects, [&](const Rect& rect) { return rect.Contains(middle); }))
                area += (xs[column + 1] - xs[column]) * (ys[row + 1] - ys[row]);
        }
    }
    return area;
}

using Look = StillScenery::Look;

/// Where what a renderer draws lies in the view: the pixels it may cover, and how far in front of the camera it
/// reaches.
struct Place {
    Rect pixels;
    float nearest = Math::INFINITE;
    float farthest = -Math::INFINITE;
};

/// Finds the place of all that a renderer paints, without drawing it.
class PlacePainter final : public Painter {
public:
    explicit PlacePainter(const Camera& camera) : camera(camera), forward(camera.transform->Forward()) {}

    const Camera* CurrentCamera() const override { return &camera; }
    Vec2 Size() const override { return camera.PixelRect().Size(); }

    void DrawTriangles(const Brush&, const Mat4& toWorld, std::span<const Vertex> vertices,
                       std::span<const std::uint32_t> indices, Color) override {
        for (size_t first = 0; first + 2 < indices.size(); first += 3) {
            AddPolygon({Math::MultiplyPoint(toWorld, vertices[indices[first]].position),
                        Math::MultiplyPoint(toWorld, vertices[indices[first + 1]].position),
                        Math::MultiplyPoint(toWorld, vertices[indices[first + 2]].position)});
        }
    }

    void DrawQuads(const Brush&, const Mat4& toWorld, std::span<const Vertex> corners, Color, std::uint64_t) override {
        for (size_t first = 0; first + 3 < corners.size(); first += 4) {
            AddPolygon({Math::MultiplyPoint(toWorld, corners[first].position),
                        Math::MultiplyPoint(toWorld, corners[first + 1].position),
                        Math::MultiplyPoint(toWorld, corners[first + 2].position),
                        Math::MultiplyPoint(toWorld, corners[first + 3].position)});
        }
    }

    void DrawMesh(const MeshDrawing& drawing) override { AddBox(drawing.mesh.LocalBounds(), drawing.toWorld); }

    void PushClip(const Rect&, const Mat4&) override {}
    void PopClip() override {}
    void PushMask(const Brush&, const Mat4&, std::span<const Vertex>) override {}
    void PopMask() override {}

    void AddBox(const Bounds& box, const Mat4& toWorld) {
        Vec3 corners[8];
        for (int corner = 0; corner < 8; corner++) {
            corners[corner] =
                Math::MultiplyPoint(toWorld, box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2));
        }
        // Each face by itself, so that the part behind the camera is cut off.
        for (const auto& face : {std::array{0, 1, 3, 2}, std::array{4, 5, 7, 6}, std::array{0, 1, 5, 4},
                                 std::array{2, 3, 7, 6}, std::array{0, 2, 6, 4}, std::array{1, 3, 7, 5}}) {
            AddPolygon({corners[face[0]], corners[face[1]], corners[face[2]], corners[face[3]]});
        }
    }

    Place place;

private:
    /// Adds the part of a flat polygon that lies beyond the camera's near plane.
    void AddPolygon(std::initializer_list<Vec3> points) {
        const Vec3 eye = camera.transform->Position();
        const float near = camera.nearClip;
        const auto depth = [&](Vec3 point) { return glm::dot(point - eye, forward); };
        const Vec3* previous = std::data(points) + points.size() - 1;
        for (const Vec3& point : points) {
            const float a = depth(*previous), b = depth(point);
            if (b >= near) AddPoint(point);
            if ((a < near) != (b < near)) AddPoint(glm::mix(*previous, point, (near - a) / (b - a)));
            previous = &point;
        }
    }

    void AddPoint(Vec3 point) {
        const Vec3 screen = camera.WorldToScreenPoint(point);
        place.nearest = std::min(place.nearest, screen.z);
        place.farthest = std::max(place.farthest, screen.z);
        low = glm::min(low, Vec2(screen));
        high = glm::max(high, Vec2(screen));
        place.pixels = Rect::FromMinMax(low, high);
    }

    const Camera& camera;
    Vec3 forward;
    Vec2 low{Math::INFINITE}, high{-Math::INFINITE};
};

Place PlaceOf(Renderer& renderer, const Camera& camera) {
    PlacePainter painter(camera);
    renderer.Trace(painter);
    return painter.place;
}

bool IsSolid(const Renderer& renderer) {
    return renderer.Queue() <= RenderQueue::LAST_OPAQUE;
}

/// Whether the rectangles share a pixel's centre.
bool ShareAPixel(const Rect& a, const Rect& b) {
    const Rect both = a.Intersection(b);
    return both.width > 0 && both.height > 0 && std::ceil(both.x - 0.5f) <= both.Max().x - 0.5f &&
           std::ceil(both.y - 0.5f) <= both.Max().y - 0.5f;
}

/// Whether a flat renderer lies wholly behind the box, as the camera sees them: the box on the camera's side of its
/// plane.
bool LiesBehind(const Renderer& flat, const Bounds& box, const Camera& camera) {
    if (flat.LocalBounds().size.z != 0) return false;
    const Vec3 origin = flat.transform->Position(), normal = flat.transform->Forward();
    const float cameraSide = camera.orthographic ? -glm::dot(camera.transform->Forward(), normal)
                                                 : glm::dot(camera.transform->Position() - origin, normal);
    for (int corner = 0; corner < 8; corner++) {
        const Vec3 point = box.Min() + box.size * Vec3(corner & 1, corner >> 1 & 1, corner >> 2);
        if (!(glm::dot(point - origin, normal) * cameraSide > 0)) return false;
    }
    return true;
}

/// Whether the frame could look other than when `still` is drawn first, from the picture, and `moving` after it.
bool DrawnOutOfOrder(const Renderer& still, const Place& stillPlace, const Renderer& moving, const Place& movingPlace,
                     const Camera& camera) {
    // Solid meshes hide each other by depth, whatever their order; the see-through come after them all.
    if (IsSolid(still) || !ShareAPixel(stillPlace.pixels, movingPlace.pixels)) return false;
    // A see-through thing that lies wholly behind a solid mesh is hidden by it wherever the two cross, in either order.
    if (IsSolid(moving)) {
        return stillPlace.nearest <= movingPlace.farthest && !LiesBehind(still, moving.WorldBounds(), camera);
    }
    const bool grouped =
        SortingGroup::Around(still.sceneObject.Get()) || SortingGroup::Around(moving.sceneObject.Get());
    const bool drawnAfter = moving.sortingLayer > still.sortingLayer ||
                            (moving.sortingLayer == still.sortingLayer && moving.sortingOrder > still.sortingOrder);
    return grouped || !drawnAfter;
}

/// How far the picture may lag the point lights where they change (a light fading out): the pacer's calm step, less
/// than a child can tell from the light's own fading. Where it lags, what it shows is within twice that of the frame
/// drawn whole, and while a light only fades, within it.
constexpr float UNSEEN_LIGHT_STEP = 3.0f / 255;
/// A mesh takes its first directional light and three more. With more in the scene, which of them light it may change
/// with any one of them, and each change of a point light has all that it reaches painted anew.
constexpr int LIGHTS_A_MESH_TAKES = 4;

/// The brightest of a colour's red, green and blue.
float Brightest(Color color) {
    return std::max({std::abs(color.r), std::abs(color.g), std::abs(color.b)});
}

/// How much of the light on it a surface of the renderer's shows at most, for a colour of its own up to white: all of
/// it, and its rim's share more at its edges.
float MostShownOfLight(const Renderer& renderer) {
    float rim = 0;
    for (int index = 0; index < renderer.MaterialCount(); index++) {
        const std::shared_ptr<Material> material = renderer.SharedMaterial(index);
        rim = std::max(rim, material ? material->rim : Material{}.rim);
    }
    return 1 + rim;
}

/// The lights among these that reach what the renderer draws.
template <class PointLight>
std::vector<PointLight> Reaching(const Renderer& renderer, std::span<const PointLight> lights) {
    std::vector<PointLight> reaching;
    const Bounds box = renderer.WorldBounds();
    for (const PointLight& light : lights) {
        if (LayerMask{light.cullingMask}.Contains(renderer.sceneObject->layer) &&
            glm::distance(box.ClosestPoint(light.place), light.place) < light.range) {
            reaching.push_back(light);
        }
    }
    return reaching;
}

/// At most how far the renderer's colours are from what they were where lit by the lights `before`, lit by those
/// `now` (each, of the lights that reach it).
template <class PointLight>
float ChangeOfLight(const Renderer& renderer, std::span<const PointLight> before, std::span<const PointLight> now) {
    const Bounds box = renderer.WorldBounds();
    const auto most = [&](const PointLight& light, Color change) {
        return Brightest(change) *
               Light::MostPointLightAt(light.range, glm::distance(box.ClosestPoint(light.place), light.place));
    };
    float change = 0;
    for (const PointLight& light : now) {
        const auto same = std::ranges::find_if(before, [&](const PointLight& was) { return was.SameLight(light); });
        const Color was = same == before.end() ? Color(0, 0, 0, 0) : same->color * same->intensity;
        change += most(light, light.color * light.intensity - was);
    }
    for (const PointLight& light : before) {
        if (std::ranges::none_of(now, [&](const PointLight& is) { return is.SameLight(light); }))
            change += most(light, light.color * light.intensity);
    }
    return change * MostShownOfLight(renderer);
}

}

WENDRA_COMPONENT(StillScenery);

void StillScenery::Describe(Description<StillScenery>& d) {
    d.Field("roots", &StillScenery::roots);
    d.Field("painter", &StillScenery::painter);
    d.Field("settleTime", &StillScenery::settleTime);
    d.Field("backdrop", &StillScenery::backdrop);
}

void StillScenery::OnEnable() {
    if (!painter) return;
    painter->afterRender.Add(this, &StillScenery::EndPainting);
    // Only a frame that may be drawn needs the picture to stand for what stands still: at rest in a window, one a
    // steady beat of the pacer's.
    Engine::framePreparing.Add(this, &StillScenery::LookAtScenery);
}

void StillScenery::OnDisable() {
    Engine::framePreparing.RemoveAll(this);
    if (painter) {
        painter->afterRender.RemoveAll(this);
        painter->SetEnabled(false);
        painter->draws = nullptr;
        painter->keepsUnsmoothed = nullptr;
    }
    StopStanding();
    candidates.clear();
    lastView.reset();
    target.reset();
    unsmoothed.reset();
}

std::shared_ptr<const RenderTexture> StillScenery::Beneath(const Camera& camera) const {
    return backdrop && backdrop->IsActiveAndEnabled() ? backdrop->PictureFor(camera) : nullptr;
}

void StillScenery::StopStanding() {
    if (shownFor) {
        shownFor->afterRender.RemoveAll(this);
        shownFor->stillBackground = Beneath(*shownFor);
        shownFor->stillBackgroundDepth = false;
        shownFor->stillBackgroundUnsmoothed = nullptr;
        shownFor->draws = nullptr;
    }
    shownFor = nullptr;
    shown.clear();
    vanished.clear();
    painted.reset();
    paintedWith.clear();
    pointLightsSeen.clear();
    pending = false;
    if (painter) painter->SetEnabled(false);
}

void StillScenery::LookAtScenery() {
    // With nobody watching (the robots' batch) no frame is drawn, and the picture would be watched for nothing.
    if (!painter || Platform::Facts().isBatchMode) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !CanStandFor(*camera)) {
        StopStanding();
        candidates.clear();
        lastView.reset();
        return;
    }
    if (shownFor != camera) StopStanding();
    const double now = Time::realTime;
    Watch(*camera, now);
    Look look = LookThrough(*camera);
    // While the view moves, the picture would be painted whole and copied in every frame, which costs more than the
    // frame drawn whole: the camera draws everything itself until the view has stood still for a frame, and what may
    // stand still is not chosen meanwhile (the watch goes on, so that what stood still through the move is painted
    // at once when it ends).
    const bool viewMoved = lastView && *lastView != look;
    if (!lastView || viewMoved) lastView = look;
    if (viewMoved) return StopStanding();
    const std::unordered_set<const Renderer*> still = ChooseStill(*camera, now);
    const Rect view = camera->PixelRect();
    const bool whole = painted != look || !target || target->Width() != static_cast<int>(view.width) ||
                       target->Height() != static_cast<int>(view.height);
    // What changed is painted anew where it was, and what settled where it is now.
    std::vector<Rect> parts = std::exchange(vanished, {});
    std::vector<PointLight> pointLights = PointLightsNow();
    // What stays in a picture painted anew whole has not left it.
    std::unordered_set<const Renderer*> staying;
    for (auto entry = shown.begin(); entry != shown.end();) {
        if (still.contains(entry->first)) {
            if (!whole) {
                ++entry;
                continue;
            }
            staying.insert(entry->first);
        } else {
            Leave(candidates.at(entry->first), entry->second, now);
        }
        parts.push_back(entry->second);
        entry = shown.erase(entry);
    }
    // Where a point light came, went or changed, what it reached then or reaches now is painted anew, once it could be
    // seen to differ.
    if (!whole && pointLights != pointLightsSeen) AddRelit(pointLights, parts);
    pointLightsSeen = pointLights;
    for (const Renderer* renderer : still) {
        if (shown.contains(renderer)) continue;
        if (!staying.contains(renderer)) candidates.at(renderer).pixelsSpared = 0;
        const Rect part = PartOf(renderer, *camera);
        shown.emplace(renderer, part);
        parts.push_back(part);
        NotePaintedWith(renderer, pointLights);
    }
    std::erase_if(paintedWith, [&](const auto& entry) { return !shown.contains(entry.first); });
    if (whole) {
        for (const Renderer* renderer : shown | std::views::keys)
            NotePaintedWith(renderer, pointLights);
    }
    // What lies outside the view (a floor's stones beyond its edges) has no pixels to paint anew, and an empty list of
    // parts would have the picture painted whole.
    std::erase_if(parts, [](const Rect& part) { return part.width <= 0 || part.height <= 0; });
    if (shown.empty()) return StopStanding();
    if (!whole && parts.empty()) return;
    painted = std::move(look);
    // The picture's depth is drawn only by a solid mesh; without one the camera takes its colours alone.
    const Frustum frustum = camera->ViewFrustum();
    const bool depth = std::ranges::any_of(shown | std::views::keys, [&](const Renderer* shownRenderer) {
        const Renderer& renderer = *candidates.at(shownRenderer).renderer;
        return IsSolid(renderer) && frustum.Touches(renderer.WorldBounds());
    });
    PreparePainting(*camera, whole ? std::vector<Rect>{} : std::move(parts), depth);
}

bool StillScenery::CanStandFor(const Camera& camera) const {
    const Rect pixels = camera.PixelRect();
    if (pixels.width < 1 || pixels.height < 1 || camera.targetTexture || camera.clear != CameraClear::Color ||
        camera.backgroundColor.a < 1 || Quality::Current().smoothing == Smoothing::Multisample) {
        return false;
    }
    // A shadow that moves falls on what stands still.
    return Quality::Current().shadowMapSize == 0 || std::ranges::none_of(Light::All(), [](const Ref<Light>& light) {
               return light && light->IsActiveAndEnabled() && light->shadows && light->intensity > 0;
           });
}

StillScenery::Look StillScenery::LookThrough(const Camera& camera) const {
    Look look;
    const Rect pixels = camera.PixelRect();
    look.Add({pixels.x, pixels.y, pixels.width, pixels.height, camera.orthographic ? 1.0f : 0.0f,
              camera.orthographicSize, camera.fieldOfView, camera.nearClip, camera.farClip,
              static_cast<float>(Quality::Level())});
    look.AddId(camera.cullingMask.bits);
    look.Add(camera.ProjectionMatrix() * camera.ViewMatrix());
    look.Add(camera.backgroundColor);
    // The picture is painted over the backdrop's, which is painted anew when its layers change.
    look.AddId(Beneath(camera).get());
    look.AddId(static_cast<std::uint64_t>(backdrop ? backdrop->Paintings() : 0));
    for (const Ref<Light>& light : Light::All()) {
        // A point light lights only what lies within its reach, which is painted anew where it changes.
        if (!light || light->type == LightType::Point) continue;
        const Vec3 place = light->transform->Position(), forward = light->transform->Forward();
        look.Add({static_cast<float>(light->type), light->intensity, light->range, place.x, place.y, place.z, forward.x,
                  forward.y, forward.z});
        look.AddId(light->cullingMask.bits);
        look.Add(light->color);
    }
    const Atmosphere& atmosphere = Environment::Current();
    look.Add(atmosphere.ambient);
    look.Add(atmosphere.groundAmbient);
    look.Add(atmosphere.fogColor);
    look.Add({atmosphere.fog ? 1.0f : 0.0f, atmosphere.fogStart, atmosphere.fogEnd});
    return look;
}

std::vector<StillScenery::PointLight> StillScenery::PointLightsNow() {
    std::vector<PointLight> lights;
    for (const Ref<Light>& light : Light::All()) {
        if (!light || light->type != LightType::Point || light->intensity <= 0) continue;
        lights.push_back(
            {light->transform->Position(), light->range, light->intensity, light->color, light->cullingMask.bits});
    }
    return lights;
}

void StillScenery::AddRelit(std::span<const PointLight> lights, std::vector<Rect>& parts) {
    const bool lags = std::ranges::count_if(Light::All(), [](const Ref<Light>& light) {
                          return light && light->intensity > 0;
                      }) <= LIGHTS_A_MESH_TAKES;
    for (const auto& [shownRenderer, part] : shown) {
        const Renderer& renderer = *candidates.at(shownRenderer).renderer;
        const std::vector<PointLight> now = Reaching(renderer, lights);
        const auto painted = paintedWith.find(shownRenderer);
        const std::span<const PointLight> before =
            painted == paintedWith.end() ? std::span<const PointLight>{} : std::span<const PointLight>(painted->second);
        if (std::ranges::equal(now, before)) continue;
        if (lags && ChangeOfLight(renderer, before, std::span<const PointLight>(now)) <= UNSEEN_LIGHT_STEP) continue;
        parts.push_back(part);
        NotePaintedWith(shownRenderer, lights);
    }
}

void StillScenery::NotePaintedWith(const Renderer* renderer, std::span<const PointLight> lights) {
    std::vector<PointLight> reaching = Reaching(*candidates.at(renderer).renderer, lights);
    if (reaching.empty()) {
        paintedWith.erase(renderer);
    } else {
        paintedWith[renderer] = std::move(reaching);
    }
}

void StillScenery::Watch(const Camera& camera, double now) {
    // The renderers that are on, of all in the scene, rather than a search through every object below the roots: a
    // room of stones has few objects that draw nothing, but the search would make a list of them all each time.
    looks++;
    rootObjects.clear();
    for (const Ref<SceneObject>& root : roots)
        if (root) rootObjects.push_back(root.Get());
    // Drawing a renderer's look could turn another on or off.
    watched.assign(Renderer::All().begin(), Renderer::All().end());
    for (Renderer* renderer : watched) {
        const auto belowARoot = [&] {
            for (Ref<SceneObject> object = renderer->sceneObject; object; object = object->Parent())
                if (std::ranges::find(rootObjects, object.Get()) != rootObjects.end()) return true;
            return false;
        };
        if (!belowARoot()) continue;
        scratch.Clear();
        scratch.AddDrawing(*renderer, camera);
        const std::uint64_t look = scratch.Hash();
        const auto [entry, added] = candidates.try_emplace(renderer, Candidate{renderer, look, now});
        Candidate& candidate = entry->second;
        candidate.lookedAt = looks;
        if (!added && candidate.look != look) {
            candidate.look = look;
            candidate.stillSince = now;
        }
    }
    // What is off, gone or no longer below a root is forgotten, and painted out of the picture where it was.
    std::erase_if(candidates, [&](const auto& entry) { return entry.second.lookedAt != looks; });
    std::erase_if(shown, [&](const auto& entry) {
        if (candidates.contains(entry.first)) return false;
        vanished.push_back(entry.second);
        return true;
    });
}

std::unordered_set<const Renderer*> StillScenery::ChooseStill(const Camera& camera, double now) const {
    std::unordered_set<const Renderer*> still;
    for (const auto& [renderer, candidate] : candidates) {
        const bool heldOff = !shown.contains(renderer) && now - candidate.leftAt < candidate.heldOff;
        if (now - candidate.stillSince >= settleTime && !heldOff) still.insert(renderer);
    }
    // Only a see-through thing may have to be drawn after what moves: a room of solid stones needs no look at where
    // everything lies.
    if (std::ranges::all_of(still, [](const Renderer* renderer) { return IsSolid(*renderer); })) return still;
    // What the camera draws of the rest, and where.
    const Frustum view = camera.ViewFrustum();
    std::vector<std::pair<Renderer*, Place>> moving;
    std::vector<std::pair<Renderer*, Place>> seeThrough;
    for (Renderer* renderer : Renderer::All()) {
        if (!camera.cullingMask.Contains(renderer->sceneObject->layer) || !view.Touches(renderer->WorldBounds()))
            continue;
        if (!still.contains(renderer)) {
            moving.emplace_back(renderer, Place{});
        } else if (!IsSolid(*renderer)) {
            seeThrough.emplace_back(renderer, PlaceOf(*renderer, camera));
        }
    }
    // Where the moving things are matters only to the see-through ones.
    if (!seeThrough.empty()) {
        for (auto& [renderer, place] : moving)
            place = PlaceOf(*renderer, camera);
    }
    // A see-through thing that must be drawn after something that moves is drawn live too, and may then have to be
    // drawn after others in its turn.
    for (bool changed = true; changed;) {
        changed = false;
        for (auto item = seeThrough.begin(); item != seeThrough.end();) {
            const bool outOfOrder = std::ranges::any_of(moving, [&](const auto& other) {
                return DrawnOutOfOrder(*item->first, item->second, *other.first, other.second, camera);
            });
            if (!outOfOrder) {
                ++item;
                continue;
            }
            still.erase(item->first);
            moving.push_back(*item);
            item = seeThrough.erase(item);
            changed = true;
        }
    }
    return still;
}

Rect StillScenery::PartOf(const Renderer* renderer, const Camera& camera) const {
    const Rect view = camera.PixelRect();
    const Rect pixels = PlaceOf(*candidates.at(renderer).renderer, camera).pixels;
    // The edge filter reaches a few pixels beyond a mesh's box, and reads a few pixels more.
    constexpr float MARGIN = 8;
    const Vec2 low = glm::floor(pixels.Min() - MARGIN - view.Min()),
               high = glm::ceil(pixels.Max() + MARGIN - view.Min());
    return Rect::FromMinMax(glm::max(low, Vec2(0)), glm::min(high, view.Size()));
}

void StillScenery::PreparePainting(Camera& camera, std::vector<Rect> parts, bool depth) {
    const Rect pixels = camera.PixelRect();
    const int width = static_cast<int>(pixels.width), height = static_cast<int>(pixels.height);
    if (!target || target->Width() != width || target->Height() != height) {
        target = RenderTexture::Create(width, height);
        parts.clear();
    }
    // Without the edge filter the picture is as it was drawn.
    if (Quality::Current().smoothing != Smoothing::Filter) {
        unsmoothed.reset();
    } else if (!unsmoothed || unsmoothed->picture->Width() != width || unsmoothed->picture->Height() != height) {
        unsmoothed = std::make_shared<UnsmoothedView>(UnsmoothedView{RenderTexture::Create(width, height), {}});
        parts.clear();
    }
    // A painting that has not been drawn yet, while no frame was drawn, is added to.
    if (pending && painter->partsToDraw.empty()) parts.clear();
    if (pending && !parts.empty()) {
        parts.insert(parts.end(), painter->partsToDraw.begin(), painter->partsToDraw.end());
        // A part that lies within one already kept is painted with it: a light that moves on every frame while none
        // is drawn (a carried torch) would otherwise add the same parts again and again.
        const auto within = [](const Rect& part, const Rect& kept) {
            return part.x >= kept.x && part.y >= kept.y && part.x + part.width <= kept.x + kept.width &&
                   part.y + part.height <= kept.y + kept.height;
        };
        std::vector<Rect> distinct;
        for (const Rect& part : parts)
            if (std::ranges::none_of(distinct, [&](const Rect& kept) { return within(part, kept); }))
                distinct.push_back(part);
        parts = std::move(distinct);
    }
    // Parts that cover much of the view cost as much as the whole. Where they overlap (a figure's meshes) each pixel is
    // painted once, so what counts is the area they cover together.
    if (CoveredArea(parts) > 0.5f * pixels.width * pixels.height) parts.clear();

    Camera& own = *painter;
    own.targetTexture = target;
    own.partsToDraw = std::move(parts);
    own.ViewAs(camera);
    own.fixedAspect = camera.fixedAspect;
    own.cullingMask = camera.cullingMask;
    own.stillBackground = Beneath(camera);

    own.keepsUnsmoothed = unsmoothed;
    own.draws = [this](const Renderer& renderer) { return shown.contains(&renderer); };
    camera.draws = [this](const Renderer& renderer) { return !shown.contains(&renderer); };
    camera.stillBackground = target;
    camera.stillBackgroundDepth = depth;
    camera.stillBackgroundUnsmoothed = unsmoothed;
    if (!shownFor) camera.afterRender.Add(this, &StillScenery::NoteFrameDrawn);
    shownFor = &camera;
    paintings++;
    pending = true;
    // It paints just before the next frame is drawn, and only then.
    own.SetEnabled(true);
}

void StillScenery::EndPainting() {
    pending = false;
    painter->SetEnabled(false);
}

void StillScenery::NoteFrameDrawn() {
    if (!shownFor) return;
    lastFrameDrawn = Time::realTime;
    const Rect view = shownFor->PixelRect();
    const std::span<const Rect> drawn = Rendering::PartsDrawn();
    for (const auto& [renderer, part] : shown) {
        const auto candidate = candidates.find(renderer);
        if (candidate == candidates.end()) continue;
        if (drawn.empty()) candidate->second.pixelsSpared += part.width * part.height;
        // The frame's parts do not overlap.
        for (const Rect& frame : drawn) {
            const Rect over = part.Intersection({frame.x - view.x, frame.y - view.y, frame.width, frame.height});
            if (over.width > 0 && over.height > 0) candidate->second.pixelsSpared += over.width * over.height;
        }
    }
}

void StillScenery::Leave(Candidate& candidate, const Rect& part, double now) const {
    candidate.leftAt = now;
    // While no frames are drawn, the paintings wait, joined into one, and have cost nothing yet.
    if (now - lastFrameDrawn > DRAWN_WITHIN) return;
    const bool paid = candidate.pixelsSpared >= 2.0 * part.width * part.height;
    candidate.heldOff = paid ? 0 : std::clamp(2 * candidate.heldOff, static_cast<double>(settleTime), MOST_HELD_OFF);
}

}
