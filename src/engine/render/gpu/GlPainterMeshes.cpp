#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Quality.h"
#include "engine/render/gpu/GlPainter.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/scene/Transform.h"

#include <array>

namespace WendraGame::gpu {

namespace {

/// What a white light of intensity 1 adds to the ambient light.
constexpr float SUN_SCALE = 0.33f;
/// Towards the light that stands in for a missing sun, in the camera's space.
constexpr Vec3 STAND_IN_SUN{-0.42f, 0.68f, -0.6f};
/// In texels of the shadow map.
constexpr float SHADOW_NORMAL_OFFSET = 1.5f;
/// How many pixels the meshes sent must cover before the rasteriser is started on them: an eighth of a screen of
/// 1280x720, which keeps its threads busy far longer than it takes to start them.
constexpr float STARTED_PIXELS = 1280 * 720 / 8;
/// With more threads than this the rasteriser catches up with what is sent within the wait for the frame, and each
/// start, which wakes all of them, costs more processor time than the earlier start saves.
constexpr int MOST_THREADS_STARTED_EARLY = 2;

/// Up to this many triangles, a textured mesh is measured as it is drawn for whether its picture shows smaller than its
/// full size can serve, as a sprite is: a card, or a quad that fills the view. Larger ones read among the mipmaps.
constexpr size_t MOST_MEASURED_TRIANGLES = 16;

/// A surface of a soft sheen whose mesh's box on the screen holds at most this many pixels for each of its triangles
/// is lit at their corners: at a pixel or two a triangle, light blended between the corners is the light at each pixel
/// to the eye, and a software rasteriser shades such small triangles over whole blocks of pixels, many times over.
constexpr float CORNER_LIT_PIXELS = 16;
/// Up to the sheen that a material has unless it asks for another (a figure's hair, a spectator), a highlight spans
/// several such triangles, and is at most a shade fainter where its peak falls between corners. Glossier surfaces keep
/// their light at every pixel: their narrower highlight would fall between corners.
constexpr float CORNER_LIT_GLOSS = 0.15f;

/// A mesh whose box on the screen holds at most this many pixels for each of its triangles looks its shadows up at
/// every pixel, its triangles not sorted by where a shadow may fall: a walking figure's head and clothes, posed or
/// moved with every frame, would be sorted anew with every frame, thousands of triangles for a few thousand pixels, and
/// drawn in two lists, to spare look-ups that cost less.
constexpr float SORTED_PIXELS = 16;

/// The side of the screen's squares, in pixels, in which a large flat mesh of few triangles looks its shadows up, or
/// draws without, by whether a caster may shade it there: the software rasteriser's own tiles, which it bins each
/// draw to.
constexpr int SHADOW_SQUARE = 64;
/// How many pixels such a mesh must cover: over fewer, the draws it would be split into cost more than they spare.
constexpr float SQUARES_SHADOWED_FROM = 4 * SHADOW_SQUARE * SHADOW_SQUARE;
/// The most draws that such a mesh is split into: casters strewn all over it would spare little for many more.
constexpr std::ptrdiff_t MOST_SHADOWED_RUNS = 64;
/// What a draw of such a mesh under a scissor box of its own is taken to cost, in pixels whose shadows are looked up:
/// the draw sends the whole mesh and its state once more, which costs the thread that sends it about what looking up a
/// square costs the rasteriser, but a frame held up by the rasteriser's look-ups gains nothing from fewer draws.
constexpr float LOOK_UPS_A_DRAW = 1024;

/// How far beyond a mesh's box on the screen the filter looks for its edges, in pixels.
constexpr float JAGGED_MARGIN = 2;
/// A mesh, or a run of its triangles, whose box on the screen covers this many pixels has its edges looked for only
/// in the tiles that its small pieces' boxes touch: a path winding across the view covers a small part of its box.
constexpr float SMALL_PIECES_FROM = 128 * 128;
/// What a write of pixels into the frame costs the software rasteriser apart from its pixels, in pixels.
constexpr float PIXELS_A_WRITE = 1200;
/// What a draw costs the software rasteriser, in pixels that look for a shade's rim.
constexpr float PIXELS_A_DRAW = 2048;
/// A shade over the ground whose box on the screen covers less of the view than this is drawn over it as it is: the
/// ground's draws that it would split cost more than its own pass over so few pixels.
constexpr float SHADED_SHARE = 1.0f / 8;

/// Whether `box` has pixels within any of the places.
bool Meets(std::span<const Rect> places, const Rect& box) {
    return std::ranges::any_of(places, [&](const Rect& place) {
        const Rect both = place.Intersection(box);
        return both.width > 0 && both.height > 0;
    });
}

Rect Grown(const Rect& rect, float margin) {
    return Rect::FromMinMax(rect.Min() - margin, rect.Max() + margin);
}

/// The pixels of the squares from `x0` and `y0` to before `x1` and `y1` of the grid that starts at `low`, within
/// `area`.
Rect SquareBox(Vec2 low, int x0, int y0, int x1, int y1, const Rect& area) {
    constexpr auto SIDE = static_cast<float>(SHADOW_SQUARE);
    return Rect::FromMinMax(glm::max(low + Vec2(x0, y0) * SIDE, area.Min()),
                            glm::min(low + Vec2(x1, y1) * SIDE, area.Max()));
}

}

std::vector<Rect> Union(std::span<const Rect> rects) {
    std::vector<float> edges;
    for (const Rect& rect : rects) {
        edges.insert(edges.end(), {rect.y, rect.Max().y});
    }
    std::ranges::sort(edges);
    edges.erase(std::ranges::unique(edges).begin(), edges.end());
    std::vector<Rect> pieces;
    std::vector<size_t> below; // the pieces that end where this band begins
    std::vector<Vec2> spans;
    for (size_t band = 0; band + 1 < edges.size(); band++) {
        const float low = edges[band], high = edges[band + 1];
        spans.clear();
        for (const Rect& rect : rects) {
            if (rect.y <= low && rect.Max().y >= high) spans.push_back({rect.x, rect.Max().x});
        }
        std::ranges::sort(spans, {}, [](Vec2 span) { return span.x; });
        std::vector<size_t> here;
        for (size_t next = 0; next < spans.size();) {
            Vec2 span = spans[next];
            for (next++; next < spans.size() && spans[next].x <= span.y; next++) {
                span.y = std::max(span.y, spans[next].y);
            }
            const auto same = std::ranges::find_if(
                below, [&](size_t piece) { return pieces[piece].x == span.x && pieces[piece].Max().x == span.y; });
            if (same != below.end()) {
                pieces[*same].height = high - pieces[*same].y;
                here.push_back(*same);
            } else {
                here.push_back(pieces.size());
                pieces.push_back({span.x, low, span.y - span.x, high - low});
            }
        }
        below = std::move(here);
    }
    return pieces;
}

std::vector<SquaresDraw> ChooseSquaresDraws(std::span<const SquareShade> squares, std::span<const float> pixels,
                                            int columns, float drawCost) {
    const int rows = columns > 0 ? static_cast<int>(squares.size()) / columns : 0;
    const auto at = [&](int x, int y) { return static_cast<size_t>(y * columns + x); };
    // Along each row, the stretches between the squares that may be shaded are looked up with them where that costs
    // less than the draws that it spares: one between two of them, which then join, spares two, and one at an end of
    // the row one. Those where the mesh is not are drawn with their neighbours, or not at all at a row's ends.
    std::vector<SquaresDraw> draws;
    std::vector<size_t> below, here;
    std::vector<SquaresDraw> row;
    float lookedUpLit = 0, allLit = 0;
    for (int y = 0; y < rows; y++) {
        row.clear();
        for (int x = 0; x < columns;) {
            const bool shaded = squares[at(x, y)] == SquareShade::MayBeShaded;
            int stop = x + 1;
            while (stop < columns && (squares[at(stop, y)] == SquareShade::MayBeShaded) == shaded)
                stop++;
            row.push_back({x, y, stop, y + 1, shaded});
            x = stop;
        }
        const bool anyShaded = std::ranges::any_of(row, &SquaresDraw::looksUp);
        for (size_t run = 0; run < row.size(); run++) {
            SquaresDraw& gap = row[run];
            if (gap.looksUp) continue;
            float lit = 0;
            for (int x = gap.x0; x < gap.x1; x++) {
                if (squares[at(x, y)] == SquareShade::Lit) lit += pixels[at(x, y)];
            }
            allLit += lit;
            const bool between = run > 0 && run + 1 < row.size();
            if (lit == 0 && !between) {
                gap.x1 = gap.x0; // nothing of the mesh there
            } else if (anyShaded && lit < (between ? 2 : 1) * drawCost) {
                gap.looksUp = true;
                lookedUpLit += lit;
            }
        }
        // The row's runs, those alike side by side joined, each joined to the one below it where the two are as wide.
        here.clear();
        for (size_t run = 0; run < row.size();) {
            SquaresDraw joined = row[run];
            for (run++; run < row.size() && (row[run].looksUp == joined.looksUp || row[run].x0 == row[run].x1); run++)
                joined.x1 = std::max(joined.x1, row[run].x1);
            if (joined.x0 == joined.x1) continue;
            const auto same = std::ranges::find_if(below, [&](size_t other) {
                return draws[other].looksUp == joined.looksUp && draws[other].x0 == joined.x0 &&
                       draws[other].x1 == joined.x1;
            });
            if (same != below.end()) {
                draws[*same].y1 = y + 1;
                here.push_back(*same);
            } else {
                here.push_back(draws.size());
                draws.push_back(joined);
            }
        }
        std::swap(below, here);
    }
    const auto count = static_cast<float>(draws.size());
    if (count * drawCost + lookedUpLit >= drawCost + allLit) return {};
    return draws;
}

namespace {

/// The lights that reach one mesh.
struct Lighting {
    const Light* sun = nullptr;
    int extraCount = 0;
    std::array<Vec4, MAX_EXTRA_LIGHTS> extraPlaces{};
    std::array<Vec4, MAX_EXTRA_LIGHTS> extraColors{};

    void AddExtra(Vec4 place, Color color, float fading) {
        if (extraCount == MAX_EXTRA_LIGHTS) return;
        extraPlaces[extraCount] = place;
        extraColors[extraCount++] = ToVector(color.WithAlpha(fading));
    }
};

Lighting FindLights(const MeshDrawing& drawing, const Light* shadowLight) {
    const auto reaches = [&](const Light& light) {
        return light.intensity > 0 && light.cullingMask.Contains(drawing.layer);
    };
    Lighting lighting;
    if (shadowLight && reaches(*shadowLight)) lighting.sun = shadowLight;
    for (const Ref<Light>& light : Light::All()) {
        if (!reaches(*light) || light == lighting.sun) continue;
        const Color color = light->color * light->intensity;
        if (light->type == LightType::Point) {
            const Vec3 place = light->transform->Position();
            const Vec3 nearest = drawing.mesh.LocalBounds().Transformed(drawing.toWorld).ClosestPoint(place);
            if (glm::distance(nearest, place) >= light->range) continue;
            lighting.AddExtra({place, 1}, color * Light::POINT_LIGHT_SCALE, 1 / (light->range * light->range));
        } else if (lighting.sun) {
            lighting.AddExtra({-light->transform->Forward(), 0}, color * SUN_SCALE, 0);
        } else {
            lighting.sun = light.Get();
        }
    }
    return lighting;
}

/// Whether a surface drawn with `features` is lit at its triangles' corners for their size in view: `covered`, its
/// mesh's box in pixels, for `triangles` of them.
bool LitAtCornersInView(unsigned features, const Material& material, const Rect& covered, int triangles) {
    if (!(features & LIT) || features & (VERTEX_LIT | TEXTURED | SWIRL | TWO_SIDED)) return false;
    if (material.gloss > CORNER_LIT_GLOSS) return false;
    return covered.width * covered.height <= CORNER_LIT_PIXELS * static_cast<float>(triangles);
}

/// Whether a textured surface drawn with `features` takes the same light all over, which its corners then carry, once
/// its mesh is known to be flat: matte, without a rim, and lit by the sun and the sky alone, whose light is the same
/// wherever a face looks the same way. Its picture's colours, and shadows, are still found at each pixel, and it looks
/// as it does lit there.
bool LitAtCornersIfFlat(unsigned features, const Material& material, const MeshDrawing& drawing) {
    constexpr unsigned FLAT_LIT = LIT | TEXTURED;
    if ((features & FLAT_LIT) != FLAT_LIT || features & (VERTEX_LIT | SWIRL | TWO_SIDED | SHADE_TINTS | EXTRA_LIGHTS))
        return false;
    // A mesh that bends with bones turns its normals elsewhere than they lie.
    return material.gloss == 0 && material.rim == 0 && drawing.boneCorners.empty();
}

unsigned FeaturesOf(const Material& material) {
    unsigned features = MESH;
    if (material.shading == Shading::Lit) features |= LIT;
    if (material.texture) features |= material.blend == BlendMode::Opaque ? TEXTURED | SOLID : TEXTURED;
    if (material.blend == BlendMode::Cutout) features |= CUTOUT;
    if (material.GetFloat("_SliceAmount") > 0) features |= DISSOLVE;
    if (material.HasProperty("_Color1")) features |= SWIRL;
    // The corners' light stands for the whole surface only where it has no picture of its own and one side.
    if (material.lightPerVertex && features & LIT && !(features & (TEXTURED | SWIRL)) && !material.doubleSided)
        features |= VERTEX_LIT;
    // Terms that would change nothing are left out, since they would cost every pixel all the same.
    if (features & LIT && (material.HasProperty("_ColorHilight") || material.HasProperty("_ColorShadow")))
        features |= SHADE_TINTS;
    if (features & LIT && material.doubleSided) features |= TWO_SIDED;
    return features;
}

void SetSurface(Program& program, const Material& material, unsigned features) {
    program.Set("emission", material.emission);
    program.Set("uvTransform", Vec4(material.textureScale, material.ShownTextureOffset()));
    if (features & DISSOLVE) program.Set("sliceAmount", material.GetFloat("_SliceAmount"));
    if (features & SWIRL) {
        const Vec4 colors[] = {ToVector(material.GetColor("_Color1")), ToVector(material.GetColor("_Color2")),
                               ToVector(material.GetColor("_Color3")), ToVector(material.GetColor("_Color4"))};
        program.Set("swirlColors", colors);
    }
    if (features & LIT) {
        const auto side = [&](std::string_view property) {
            return material.GetColor(property).WithAlpha(material.HasProperty(property) ? 0.5f : 0);
        };
        program.Set("finish", Vec3(material.gloss, material.rim, material.doubleSided));
        program.Set("highlightColor", side("_ColorHilight"));
        program.Set("shadeColor", side("_ColorShadow"));
    }
}

void SetLights(Program& program, const Lighting& lighting, const Camera* camera) {
    const Quat viewRotation = camera ? camera->transform->Rotation() : Math::NO_ROTATION;
    const bool perspective = camera && !camera->orthographic;
    program.Set("eye", perspective ? Vec4(camera->transform->Position(), 1) : Vec4(viewRotation * Math::BACK, 0));
    program.Set("skyAmbient", Environment::Current().ambient);
    program.Set("groundAmbient", Environment::Current().groundAmbient);
    const Light* sun = lighting.sun;
    program.Set("toSun", sun ? -sun->transform->Forward() : viewRotation * STAND_IN_SUN);
    program.Set("sunColor", (sun ? sun->color * sun->intensity : Color::WHITE) * SUN_SCALE);
    if (lighting.extraCount == 0) return;
    program.Set("lightPlaces", lighting.extraPlaces);
    program.Set("lightColors", lighting.extraColors);
}

void SetGroundShades(Program& program, std::span<const GroundShade> shades) {
    std::array<Vec4, MAX_GROUND_SHADES> ellipses{}, colors{};
    for (size_t i = 0; i < shades.size(); i++) {
        ellipses[i] = shades[i].ellipse;
        colors[i] = shades[i].color;
    }
    program.Set("shadeEllipses", std::span<const Vec4>(ellipses).first(shades.size()));
    program.Set("shadeColors", std::span<const Vec4>(colors).first(shades.size()));
}

/// Whether the shade's ellipse holds a point in x and z.
bool Holds(const GroundShade& shade, Vec2 place) {
    const Vec2 across = (place - Vec2(shade.ellipse)) * Vec2(shade.ellipse.z, shade.ellipse.w);
    return glm::dot(across, across) < 1;
}

/// Whether any point of `box`, in x and z, lies within the shade's ellipse.
bool MeetsShade(const GroundShade& shade, Vec2 low, Vec2 high) {
    const Vec2 middle(shade.ellipse.x, shade.ellipse.y);
    const Vec2 nearest = (glm::clamp(middle, low, high) - middle) * Vec2(shade.ellipse.z, shade.ellipse.w);
    return glm::dot(nearest, nearest) < 1;
}

void SetShadows(Program& program, const Shadows& shadows) {
    program.Set("worldToShadow", shadows.worldToMap);
    program.Set("shadowOffset", shadows.worldTexel * SHADOW_NORMAL_OFFSET);
    program.Set("shadowSettings", Vec2(shadows.light->shadowStrength, shadows.depthTexel));
}

/// Whether any of the mesh lies beyond where the fog begins, along the camera's view. Nearer, the fog adds exactly
/// nothing to any of its pixels, and they are spared its cost.
bool ReachesFog(const MeshDrawing& drawing, const Camera& camera) {
    const Atmosphere& atmosphere = Environment::Current();
    const Vec3 forward = camera.transform->Forward();
    const Bounds world = drawing.mesh.LocalBounds().Transformed(drawing.toWorld);
    const float farthest = glm::dot(forward, world.center) + glm::dot(glm::abs(forward), world.Extents());
    // A margin of a thousandth of the fog's depth keeps the pixels at the very start of the fog out of doubt.
    const float margin = 1e-3f * std::max(atmosphere.fogEnd - atmosphere.fogStart, 1.0f);
    return farthest - glm::dot(forward, camera.transform->Position()) > atmosphere.fogStart - margin;
}

void SetFog(Program& program, const Camera& camera) {
    const Atmosphere& atmosphere = Environment::Current();
    const Vec3 forward = camera.transform->Forward();
    const Vec4 start(forward, -glm::dot(forward, camera.transform->Position()) - atmosphere.fogStart);
    program.Set("fogColor", atmosphere.fogColor);
    program.Set("fogPlane", start / std::max(atmosphere.fogEnd - atmosphere.fogStart, 1e-3f));
}

}

void GlPainter::DrawMesh(const MeshDrawing& drawing) {
    if (drawing.material.shadesGround && std::ranges::any_of(groundShades, [&](const GroundShade& shade) {
            return shade.material == &drawing.material && shade.toWorld == drawing.toWorld;
        }))
        return;
    // Outside every part drawn anew it paints nothing, and leaves what is owed or put off to what comes after it.
    const Rect covered = paintsWhole ? viewport : PixelsCovered(drawing.mesh.LocalBounds(), drawing.toWorld);
    if (!paintsWhole && IsOutside(covered)) return;
    PayOwed();
    RunPutOffFilter();
    RunPutOffCopy();
    Flush();
    const Material& material = drawing.material;
    const Color tint = drawing.tint * material.ShownColor();
    if (tint.a <= 0) return;
    const Lighting lighting = FindLights(drawing, shadows ? shadows->light : nullptr);
    unsigned features = FeaturesOf(material);
    if (features & LIT && lighting.extraCount > 0)
        features |= EXTRA_LIGHTS | lighting.extraCount << EXTRA_LIGHT_COUNT_SHIFT;
    if (features & LIT && shadows && drawing.receiveShadows && lighting.sun == shadows->light) features |= SHADOWED;
    // A point light falls off within a few units, too steeply for the corners of a large face to carry; the sun and
    // the sky light a flat face alike all over.
    if (material.lightPerVertex && features & VERTEX_LIT && features & EXTRA_LIGHTS && !(features & SHADOWED))
        features |= PIXEL_LIGHTS;
    if (camera && material.fog && Environment::Current().fog && ReachesFog(drawing, *camera)) features |= FOG;
    std::vector<GroundShade> shadesOn;
    if (features & LIT) features |= GroundShadesOn(drawing, shadesOn);

    const DriverScope scope;
    const Rect reach = paintsWhole ? PixelsCovered(drawing.mesh.LocalBounds(), drawing.toWorld) : covered;
    meshesReach = meshesReach ? Rect::FromMinMax(glm::min(meshesReach->Min(), reach.Min()),
                                                 glm::max(meshesReach->Max(), reach.Max()))
                              : reach;
    const auto [first, end] = drawing.mesh.SubMeshRange(drawing.subMesh);
    if (LitAtCornersInView(features, material, reach, (end - first) / 3)) features |= VERTEX_LIT;
    if (material.texture) device.textures.Bind(*material.texture, true, ShowsShrunk(drawing, first, end));
    const auto use = [&](unsigned withFeatures) {
        Program& program = device.UseProgram(withFeatures);
        program.Set("worldToClip", worldToClip);
        program.Set("toWorld", drawing.toWorld);
        program.Set("normalToWorld", NormalMatrix(drawing.toWorld));
        program.Set("tint", tint);
        SetSurface(program, material, withFeatures);
        if (withFeatures & LIT) SetLights(program, lighting, camera);
        if (withFeatures & SHADOWED) SetShadows(program, *shadows);
        if (withFeatures & FOG) SetFog(program, *camera);
        if (withFeatures & GROUND_SHADES && !(withFeatures & SHADES_WITHIN)) SetGroundShades(program, shadesOn);
    };

    // A solid mesh that is fading out still hides what is behind it within itself, as far as order allows.
    const bool solid = material.blend <= BlendMode::Cutout;
    const bool writesDepth = solid && material.depthTest;
    NoteMeshOverTheClear(drawing, writesDepth);
    // The depth of the screen's views is wiped only where meshes are drawn; that of a picture, whose depth may be
    // copied into a view, all over.
    const bool wipedWhereDrawn = camera && !camera->targetTexture;
    if (writesDepth && !std::exchange(hasDepth, true) && !wipedWhereDrawn) {
        Wipe(GL_DEPTH_BUFFER_BIT | (std::exchange(stencilWiped, true) ? 0 : GL_STENCIL_BUFFER_BIT));
        depthWiped = viewport;
    }
    if (hasDepth && material.depthTest) WipeDepthOver(reach);
    ApplyBlend(!solid ? material.blend : tint.a < 1 ? BlendMode::Alpha : BlendMode::Opaque);
    SetEnabled(GL_DEPTH_TEST, hasDepth && material.depthTest);
    glDepthMask(writesDepth);
    SetEnabled(GL_CULL_FACE, !material.doubleSided);
    glFrontFace(IsMirrored(drawing.toWorld) ? GL_CCW : GL_CW);

    const int available = device.meshes.Bind(drawing.mesh);
    if (!(first < end && end <= available)) return;
    if (LitAtCornersIfFlat(features, material, drawing) && device.meshes.IsFlat(drawing.mesh)) features |= VERTEX_LIT;
    NoteJaggedEdges(drawing, first, end);
    DrawPainted(drawing, first, end, features, use, covered);
    HandOverAfter(reach);
}

bool GlPainter::MeshesNear(std::span<const Rect> parts) const {
    return meshesReach && Meets(parts, Grown(*meshesReach, JAGGED_MARGIN + EdgeFilter::REACH + 1));
}

bool GlPainter::ShowsShrunk(const MeshDrawing& drawing, int first, int end) const {
    const Mesh& mesh = drawing.mesh;
    const auto count = static_cast<size_t>(std::max(end - first, 0));
    // A mesh that bends with bones is drawn elsewhere than its vertices lie.
    if (count > 3 * MOST_MEASURED_TRIANGLES || mesh.uvs.size() != mesh.vertices.size() || !drawing.boneCorners.empty())
        return true;
    const Texture& texture = *drawing.material.texture;
    const Vec2 scale = drawing.material.textureScale;
    std::array<Vertex, 3 * MOST_MEASURED_TRIANGLES> placed;
    std::array<std::uint32_t, 3 * MOST_MEASURED_TRIANGLES> order;
    for (size_t entry = 0; entry < count; entry++) {
        const std::uint32_t vertex = mesh.triangles[static_cast<size_t>(first) + entry];
        if (vertex >= mesh.vertices.size()) return true;
        placed[entry] = {Vec3(drawing.toWorld * Vec4(mesh.vertices[vertex], 1)), mesh.uvs[vertex] * scale};
        order[entry] = static_cast<std::uint32_t>(entry);
    }
    return IsShrunk(std::span(placed).first(count), std::span(order).first(count), worldToClip, viewport.Size(),
                    Vec2(texture.Width(), texture.Height()));
}

void GlPainter::HandOverAfter(const Rect& covered) {
    // A software rasteriser draws nothing of what it is sent until it is flushed, by a read-back or a change of
    // target, and its threads sit idle meanwhile while this one sends the rest of the frame. Flushed now and then, it
    // draws what it was sent while the rest is sent, and the same pixels come out.
    static const bool startsEarly =
        device.softwareRasteriser && EdgeFilter::RasteriserThreads() <= MOST_THREADS_STARTED_EARLY;
    if (!startsEarly) return;
    for (const Rect& part : parts) {
        const Rect reached = covered.Intersection(part);
        if (reached.width > 0 && reached.height > 0) unstartedPixels += reached.width * reached.height;
    }
    if (unstartedPixels < STARTED_PIXELS) return;
    const DriverScope scope;
    // While it still draws what it was given before, it has work enough, and what is sent meanwhile waits for the
    // next start: it starts about once each time it runs out, and each start wakes its threads to more work.
    if (!device.started.Passed()) return;
    unstartedPixels = 0;
    device.started.Place();
    glFlush();
    device.NoteStarted();
}

void GlPainter::DrawPainted(const MeshDrawing& drawing, int first, int end, unsigned features,
                            const std::function<void(unsigned)>& use, const Rect& covered) {
    // A large mesh, such as the ground, reaches into every part of the screen drawn anew; only the runs of its
    // triangles that reach into a part are sent under its scissor box, so the others cost no vertex work or set-up
    // there. A triangle outside the part draws no pixel in it, so the picture is the same.
    // A figure that reaches several parts side by side, as the bands of a group of runners are cut, is sent once
    // under the box that they fill together: each of its triangles costs its vertex work and set-up once, not once a
    // part.
    const std::optional<Rect> together = PartsTogether(covered);
    const std::span<const Bounds> pieces = device.meshes.PiecesOf(drawing.mesh);
    if (paintsWhole || pieces.empty()) {
        const std::vector<std::pair<int, int>> all{{first, end}};
        if (!together)
            return InEachPart(covered, [&](size_t part) { DrawRuns(drawing, all, features, use, PartBox(part)); });
        ScissorToBox(*together);
        return DrawRuns(drawing, all, features, use, *together);
    }
    std::vector<Rect> piecesCovered;
    constexpr int PIECE_INDICES = 3 * MeshStore::TRIANGLES_PER_PIECE;
    for (int piece = first / PIECE_INDICES; piece * PIECE_INDICES < end; piece++)
        piecesCovered.push_back(PixelsCovered(pieces[piece], drawing.toWorld));
    std::vector<std::pair<int, int>> runs;
    const auto drawWithin = [&](const Rect& area) {
        runs.clear();
        for (int piece = first / PIECE_INDICES; piece * PIECE_INDICES < end; piece++) {
            const int pieceStart = std::max(first, piece * PIECE_INDICES);
            const int pieceEnd = std::min(end, (piece + 1) * PIECE_INDICES);
            if (IsOutside(piecesCovered[static_cast<size_t>(piece - first / PIECE_INDICES)], area)) continue;
            if (!runs.empty() && runs.back().second == pieceStart) {
                runs.back().second = pieceEnd;
            } else {
                runs.emplace_back(pieceStart, pieceEnd);
            }
        }
        DrawRuns(drawing, runs, features, use, area);
    };
    if (together) {
        ScissorToBox(*together);
        return drawWithin(*together);
    }
    InEachPart(covered, [&](size_t part) { drawWithin(PartBox(part)); });
}

std::optional<Rect> GlPainter::PartsTogether(const Rect& covered) const {
    if (paintsWhole || parts.size() < 2) return std::nullopt;
    // As far as IsOutside looks: a pixel whose centre lies within a triangle is drawn, one more on each side for
    // rounding. The parts do not overlap, so the pieces fill their box when their areas add up to its own.
    const Rect reach = Rect::FromMinMax(covered.Min() - 1.0f, covered.Max() + 1.0f).Intersection(clip);
    std::optional<Rect> box;
    float filled = 0;
    int reached = 0;
    for (const Rect& part : parts) {
        const Rect piece = part.Intersection(reach);
        if (!(piece.width > 0 && piece.height > 0)) continue;
        reached++;
        filled += piece.width * piece.height;
        box = box ? Rect::FromMinMax(glm::min(box->Min(), piece.Min()), glm::max(box->Max(), piece.Max())) : piece;
    }
    if (reached < 2 || box->width * box->height > filled + 0.5f) return std::nullopt;
    return box;
}

void GlPainter::DrawRuns(const MeshDrawing& drawing, const std::vector<std::pair<int, int>>& runs, unsigned features,
                         const std::function<void(unsigned)>& use, const Rect& box) {
    const auto drawRuns = [&](unsigned withFeatures) {
        if (runs.empty()) return;
        if (withFeatures & GROUND_SHADES) return DrawUnderShades(drawing, runs, {}, withFeatures, use);
        use(withFeatures);
        for (const auto& [start, stop] : runs) {
            device.DrawTriangles(start, stop - start);
        }
    };
    const auto drawChosen = [&](unsigned withFeatures, std::span<const std::uint32_t> indices) {
        if (withFeatures & GROUND_SHADES) return DrawUnderShades(drawing, {}, indices, withFeatures, use);
        use(withFeatures);
        device.meshes.DrawChosen(drawing.mesh, indices);
    };
    if (!(features & SHADOWED)) return drawRuns(features);

    // Where the shadow map holds no caster's depth, every look-up finds the sun unshaded: the triangles there are
    // drawn without looking, the same colours for far less at each pixel. The look-ups' places lie off the surface by
    // the normal's offset, which is a texel and a half.
    const Mat4 toTexels = Math::TRS(Vec3(0), Math::NO_ROTATION, Vec3(Vec2(static_cast<float>(shadows->size)), 1)) *
                          shadows->worldToMap * drawing.toWorld;
    const auto texelsOf = [](const Bounds& inMap) {
        return Rect::FromMinMax(Vec2(inMap.Min()) - SHADOW_NORMAL_OFFSET, Vec2(inMap.Max()) + SHADOW_NORMAL_OFFSET);
    };
    const Mesh& mesh = drawing.mesh;
    const std::span<const Bounds> pieces = device.meshes.PiecesOf(mesh);
    if (!shadows->MayShade(texelsOf(mesh.LocalBounds().Transformed(toTexels)))) return drawRuns(features & ~SHADOWED);
    // A small mesh is looked up whole, as the triangles' own share of the map would save little, and so is one of
    // many triangles for its pixels. One that throws a shadow lies where it shades itself, but the map holds the
    // sides that face away from the light: those that face it lie nearer, and only what stands over them shades them.
    if (pieces.empty()) {
        if (!DrawShadowedSquares(drawing, features, box, drawRuns)) drawRuns(features);
        return;
    }
    const Rect onScreen = PixelsCovered(mesh.LocalBounds(), drawing.toWorld);
    if (onScreen.width * onScreen.height <= SORTED_PIXELS * static_cast<float>(mesh.triangles.size() / 3))
        return drawRuns(features);

    const auto [plain, shaded] =
        device.shadowMap.SortTriangles(*shadows, mesh, drawing.toWorld, runs, SHADOW_NORMAL_OFFSET);
    if (plain.empty()) return drawRuns(features);
    if (shaded.empty()) return drawRuns(features & ~SHADOWED);
    drawChosen(features & ~SHADOWED, plain);
    drawChosen(features, shaded);
}

bool GlPainter::DrawShadowedSquares(const MeshDrawing& drawing, unsigned features, const Rect& box,
                                    const std::function<void(unsigned)>& draw) {
    const Mesh& mesh = drawing.mesh;
    if (mesh.vertices.empty() || mesh.normals.size() != mesh.vertices.size() || !device.meshes.IsFlat(mesh))
        return false;
    const Rect area = PixelsCovered(mesh.LocalBounds(), drawing.toWorld).Intersection(box);
    if (area.width * area.height < SQUARES_SHADOWED_FROM) return false;
    // The plane that the mesh lies in, all its corners within a tenth of a texel of the map.
    const Vec3 normal = Math::Normalized(NormalMatrix(drawing.toWorld) * mesh.normals.front());
    const Vec3 onPlane(drawing.toWorld * Vec4(mesh.vertices.front(), 1));
    for (const Vec3& vertex : mesh.vertices) {
        if (!(std::abs(glm::dot(Vec3(drawing.toWorld * Vec4(vertex, 1)) - onPlane, normal)) <=
              0.1f * shadows->worldTexel))
            return false;
    }

    // Where each corner of the squares' grid, which keeps to the rasteriser's own tiles, finds the plane in the map.
    const Mat4 toTexels =
        Math::TRS(Vec3(0), Math::NO_ROTATION, Vec3(Vec2(static_cast<float>(shadows->size)), 1)) * shadows->worldToMap;
    const Mat4 fromClip = glm::inverse(worldToClip);
    const Vec2 low = glm::floor(area.Min() / static_cast<float>(SHADOW_SQUARE)) * static_cast<float>(SHADOW_SQUARE);
    const int columns = static_cast<int>(std::ceil((area.Max().x - low.x) / SHADOW_SQUARE));
    const int rows = static_cast<int>(std::ceil((area.Max().y - low.y) / SHADOW_SQUARE));
    std::vector<std::optional<Vec2>> corners;
    for (int y = 0; y <= rows; y++) {
        for (int x = 0; x <= columns; x++) {
            const Vec2 pixel = glm::clamp(low + Vec2(x, y) * static_cast<float>(SHADOW_SQUARE), area.Min(), area.Max());
            const Vec2 across = (pixel - viewport.Min()) / viewport.Size() * 2.0f - 1.0f;
            const Vec4 nearest = fromClip * Vec4(across, -1, 1), farthest = fromClip * Vec4(across, 1, 1);
            const Vec3 from = Vec3(nearest) / nearest.w, along = Vec3(farthest) / farthest.w - from;
            const float towards = glm::dot(normal, along);
            const float reached = towards == 0 ? -1 : glm::dot(normal, onPlane - from) / towards;
            if (!(reached >= 0 && std::isfinite(reached))) {
                corners.emplace_back();
                continue;
            }
            corners.emplace_back(Vec2(toTexels * Vec4(from + along * reached, 1)));
        }
    }
    // A square of a corner that finds no place in the map looks its shadows up.
    std::vector<SquareShade> squares;
    std::vector<float> pixels;
    for (int y = 0; y < rows; y++) {
        for (int x = 0; x < columns; x++) {
            const auto at = [&](int dx, int dy) {
                return corners[static_cast<size_t>((y + dy) * (columns + 1) + x + dx)];
            };
            const auto a = at(0, 0), b = at(1, 0), c = at(1, 1), d = at(0, 1);
            const bool shaded = !(a && b && c && d) || shadows->MayShade(*a, *b, *c, SHADOW_NORMAL_OFFSET + 0.1f) ||
                                shadows->MayShade(*a, *c, *d, SHADOW_NORMAL_OFFSET + 0.1f);
            squares.push_back(shaded ? SquareShade::MayBeShaded : SquareShade::Lit);
            const Rect square = SquareBox(low, x, y, x + 1, y + 1, area);
            pixels.push_back(square.width * square.height);
        }
    }
    if (std::ranges::all_of(squares, [](SquareShade square) { return square == SquareShade::MayBeShaded; }))
        return false;
    MarkEmptySquares(drawing, low, columns, area, squares);

    // A frame that the rasteriser's look-ups hold up gains nothing from fewer draws that cost it more look-ups, so only
    // slivers of squares are looked up to spare a draw.
    const std::vector<SquaresDraw> draws = ChooseSquaresDraws(squares, pixels, columns, LOOK_UPS_A_DRAW);
    if (draws.empty() || std::ssize(draws) > MOST_SHADOWED_RUNS) return false;
    // Those without look-ups first, so that the program changes once.
    for (const bool shadowed : {false, true}) {
        for (const SquaresDraw& run : draws) {
            if (run.looksUp != shadowed) continue;
            if (ScissorToBox(SquareBox(low, run.x0, run.y0, run.x1, run.y1, area)))
                draw(shadowed ? features : features & ~SHADOWED);
        }
    }
    ScissorToBox(box);
    return true;
}

void GlPainter::MarkEmptySquares(const MeshDrawing& drawing, Vec2 low, int columns, const Rect& area,
                                 std::vector<SquareShade>& squares) const {
    // Where each corner lands on the screen; where one lies behind the camera, the mesh may be anywhere.
    const Mat4 toClip = worldToClip * drawing.toWorld;
    std::vector<Vec2> placed;
    placed.reserve(drawing.mesh.vertices.size());
    for (const Vec3& vertex : drawing.mesh.vertices) {
        const Vec4 clip = toClip * Vec4(vertex, 1);
        if (!(clip.w > 0) || !std::isfinite(clip.x + clip.y + clip.w)) return;
        placed.push_back(viewport.Min() + (Vec2(clip) / clip.w * 0.5f + 0.5f) * viewport.Size());
        if (!std::isfinite(placed.back().x + placed.back().y)) return;
    }
    const int rows = static_cast<int>(squares.size()) / columns;
    constexpr auto SIDE = static_cast<float>(SHADOW_SQUARE);
    const Rect reach = Grown(area, 1);
    const auto cross = [](Vec2 u, Vec2 v) { return u.x * v.y - u.y * v.x; };
    std::vector<std::uint8_t> reached(squares.size(), 0);
    const std::vector<std::uint32_t>& corners = drawing.mesh.triangles;
    for (size_t first = 0; first + 2 < corners.size(); first += 3) {
        if (std::max({corners[first], corners[first + 1], corners[first + 2]}) >= placed.size()) return;
        const std::array<Vec2, 3> triangle{placed[corners[first]], placed[corners[first + 1]],
                                           placed[corners[first + 2]]};
        const Vec2 lowest = glm::min(triangle[0], glm::min(triangle[1], triangle[2]));
        const Vec2 highest = glm::max(triangle[0], glm::max(triangle[1], triangle[2]));
        if (glm::any(glm::lessThan(highest, reach.Min())) || glm::any(glm::greaterThan(lowest, reach.Max()))) continue;
        const Vec2 last(columns - 1, rows - 1);
        const glm::ivec2 from(glm::clamp(glm::floor((lowest - 1.0f - low) / SIDE), Vec2(0), last));
        const glm::ivec2 to(glm::clamp(glm::floor((highest + 1.0f - low) / SIDE), Vec2(0), last));
        // A triangle too thin to tell reaches into all the squares of its box.
        const float turn = cross(triangle[1] - triangle[0], triangle[2] - triangle[0]);
        const bool thin = !(std::abs(turn) > 1e-3f);
        for (int y = from.y; y <= to.y; y++) {
            for (int x = from.x; x <= to.x; x++) {
                // The square, a pixel wider on each side, lies apart from the triangle if all its corners lie outside
                // one of the triangle's edges.
                const Rect square = Grown(SquareBox(low, x, y, x + 1, y + 1, area), 1);
                const std::array<Vec2, 4> ends{square.Min(), Vec2(square.Max().x, square.y), square.Max(),
                                               Vec2(square.x, square.Max().y)};
                bool apart = false;
                for (int edge = 0; edge < 3 && !thin && !apart; edge++) {
                    const Vec2 start = triangle[edge], along = triangle[(edge + 1) % 3] - start;
                    apart = std::ranges::all_of(ends, [&](Vec2 end) { return cross(along, end - start) * turn < 0; });
                }
                if (!apart) reached[static_cast<size_t>(y * columns + x)] = 1;
            }
        }
    }
    for (size_t square = 0; square < squares.size(); square++) {
        if (!reached[square]) squares[square] = SquareShade::Empty;
    }
}

void GlPainter::NoteGroundShades(std::span<Renderer* const> drawn) {
    for (Renderer* renderer : drawn) {
        const auto* shade = dynamic_cast<const MeshRenderer*>(renderer);
        const Material* material = shade ? shade->SharedMaterial().get() : nullptr;
        if (!material || !material->shadesGround || !shade->mesh || groundShades.size() == MAX_GROUND_SHADES) continue;
        const Color color = shade->color * material->ShownColor();
        if (color.a <= 0) continue;
        const Mat4 toWorld = shade->transform->LocalToWorld();
        const Rect covered = PixelsCovered(shade->LocalBounds(), toWorld);
        if (covered.width * covered.height < SHADED_SHARE * viewport.width * viewport.height) continue;
        const Bounds box = shade->WorldBounds();
        const Vec2 middle(box.center.x, box.center.z), half(box.Extents().x, box.Extents().z);
        if (!(half.x > 0 && half.y > 0)) continue;
        GroundShade& noted = groundShades.emplace_back();
        noted.ellipse = Vec4(middle, 1.0f / half);
        noted.color = ToVector(color);
        noted.material = material;
        noted.toWorld = toWorld;
    }
}

unsigned GlPainter::GroundShadesOn(const MeshDrawing& drawing, std::vector<GroundShade>& on) const {
    // Only what lies on the ground takes its shade: what throws no shadow and takes them. A mesh that bends with bones
    // lies elsewhere than its vertices.
    if (groundShades.empty() || !drawing.receiveShadows || drawing.castShadows || !drawing.boneCorners.empty())
        return 0;
    const Bounds box = drawing.mesh.LocalBounds().Transformed(drawing.toWorld);
    for (const GroundShade& shade : groundShades) {
        if (MeetsShade(shade, Vec2(box.Min().x, box.Min().z), Vec2(box.Max().x, box.Max().z))) on.push_back(shade);
    }
    if (on.empty()) return 0;
    return GROUND_SHADES | static_cast<unsigned>(on.size()) << GROUND_SHADE_COUNT_SHIFT;
}

void GlPainter::DrawUnderShades(const MeshDrawing& drawing, std::span<const std::pair<int, int>> runs,
                                std::span<const std::uint32_t> chosen, unsigned features,
                                const std::function<void(unsigned)>& use) {
    // Looking for the shades' rims costs every pixel of a program that does, so only the triangles that a rim may
    // cross are drawn so; those wholly within a shade have it in their corners' colours, and the rest are drawn
    // plainly: a cloud's shadow costs little more than its rim.
    const Mesh& mesh = drawing.mesh;
    const Bounds whole = mesh.LocalBounds().Transformed(drawing.toWorld);
    std::vector<GroundShade> shades;
    for (const GroundShade& shade : groundShades) {
        if (MeetsShade(shade, Vec2(whole.Min().x, whole.Min().z), Vec2(whole.Max().x, whole.Max().z)))
            shades.push_back(shade);
    }
    const auto meets = [&](Vec2 low, Vec2 high) {
        return std::ranges::any_of(shades, [&](const GroundShade& shade) { return MeetsShade(shade, low, high); });
    };
    const Mat4& toWorld = drawing.toWorld;
    std::vector<std::pair<int, int>> plainRuns;
    std::vector<std::uint32_t> plain, crossed;
    std::array<std::vector<std::uint32_t>, MAX_GROUND_SHADES> within;
    // The world box of what each list but the plain one holds: the within lists', then the crossed one's.
    std::array<std::pair<Vec3, Vec3>, MAX_GROUND_SHADES + 1> boxes;
    boxes.fill({Vec3(Math::INFINITE), Vec3(-Math::INFINITE)});
    const auto widen = [&](const std::vector<std::uint32_t>* list, Vec3 low, Vec3 high) {
        if (list == &plain) return;
        auto& [boxLow, boxHigh] =
            boxes[list == &crossed ? MAX_GROUND_SHADES : static_cast<size_t>(list - within.data())];
        boxLow = glm::min(boxLow, low);
        boxHigh = glm::max(boxHigh, high);
    };
    const auto sortTriangle = [&](const std::uint32_t* corners) {
        std::array<Vec2, 3> places;
        Vec3 lowest(Math::INFINITE), highest(-Math::INFINITE);
        for (int corner = 0; corner < 3; corner++) {
            if (corners[corner] >= mesh.vertices.size()) return;
            const Vec3 place(toWorld * Vec4(mesh.vertices[corners[corner]], 1));
            places[corner] = {place.x, place.z};
            lowest = glm::min(lowest, place);
            highest = glm::max(highest, place);
        }
        const Vec2 low(lowest.x, lowest.z), high(highest.x, highest.z);
        std::vector<std::uint32_t>* into = &plain;
        for (size_t at = 0; at < shades.size(); at++) {
            const GroundShade& shade = shades[at];
            if (!MeetsShade(shade, low, high)) continue;
            // An ellipse holds the whole triangle when it holds its corners.
            const bool holds = std::ranges::all_of(places, [&](Vec2 place) { return Holds(shade, place); });
            if (!holds || into != &plain) {
                into = &crossed;
                break;
            }
            into = &within[at];
        }
        into->insert(into->end(), corners, corners + 3);
        widen(into, lowest, highest);
    };
    size_t indices = chosen.size();
    for (const auto& [start, stop] : runs) {
        indices += static_cast<size_t>(stop - start);
    }
    plain.reserve(indices);
    crossed.reserve(indices);
    for (size_t first = 0; first + 2 < chosen.size(); first += 3) {
        sortTriangle(&chosen[first]);
    }
    // Only the triangles of small pieces that a rim may cross are looked at one by one.
    const std::span<const Bounds> small = device.meshes.SmallPiecesOf(mesh);
    constexpr int SMALL_INDICES = 3 * MeshStore::TRIANGLES_PER_SMALL_PIECE;
    const auto sortPiece = [&](int from, int to) {
        for (int first = from; first < to;) {
            const int next = std::min(to, (first / SMALL_INDICES + 1) * SMALL_INDICES);
            const auto piece = static_cast<size_t>(first / SMALL_INDICES);
            const Bounds box = piece < small.size() ? small[piece].Transformed(toWorld) : whole;
            const Vec2 low(box.Min().x, box.Min().z), high(box.Max().x, box.Max().z);
            std::vector<std::uint32_t>* into = &plain;
            for (size_t at = 0; at < shades.size() && into; at++) {
                if (!MeetsShade(shades[at], low, high)) continue;
                const bool holds = std::ranges::all_of(std::array{low, high, Vec2(low.x, high.y), Vec2(high.x, low.y)},
                                                       [&](Vec2 corner) { return Holds(shades[at], corner); });
                into = holds && into == &plain ? &within[at] : nullptr;
            }
            if (into) {
                into->insert(into->end(), mesh.triangles.begin() + first, mesh.triangles.begin() + next);
                widen(into, box.Min(), box.Max());
            } else {
                for (int corner = first; corner + 2 < next; corner += 3) {
                    sortTriangle(&mesh.triangles[static_cast<size_t>(corner)]);
                }
            }
            first = next;
        }
    };
    // The runs' pieces that lie apart from every shade are drawn as they are.
    const std::span<const Bounds> pieces = device.meshes.PiecesOf(mesh);
    constexpr int PIECE_INDICES = 3 * MeshStore::TRIANGLES_PER_PIECE;
    for (const auto& [start, stop] : runs) {
        for (int from = start; from < stop;) {
            const int piece = from / PIECE_INDICES;
            const int to = std::min(stop, (piece + 1) * PIECE_INDICES);
            const Bounds box = static_cast<size_t>(piece) < pieces.size()
                                   ? pieces[static_cast<size_t>(piece)].Transformed(toWorld)
                                   : whole;
            if (!meets(Vec2(box.Min().x, box.Min().z), Vec2(box.Max().x, box.Max().z))) {
                if (!plainRuns.empty() && plainRuns.back().second == from) {
                    plainRuns.back().second = to;
                } else {
                    plainRuns.emplace_back(from, to);
                }
            } else {
                sortPiece(from, to);
            }
            from = to;
        }
    }
    const unsigned plainFeatures = features & ~(GROUND_SHADES | SHADES_WITHIN | 3u << GROUND_SHADE_COUNT_SHIFT);
    // Those that draw nothing in the parts painted go with the plain triangles, which are then drawn as they were,
    // and those within a shade that show little of it with those that its rim crosses: each draw costs more.
    bool shaded = false;
    for (size_t list = 0; list < boxes.size(); list++) {
        std::vector<std::uint32_t>& indices = list < MAX_GROUND_SHADES ? within[list] : crossed;
        if (indices.empty()) continue;
        const auto& [low, high] = boxes[list];
        const Rect covered = PixelsCovered(Bounds::FromMinMax(low, high), Mat4(1));
        if (IsOutside(covered)) {
            plain.insert(plain.end(), indices.begin(), indices.end());
            indices.clear();
        } else if (list < MAX_GROUND_SHADES && covered.width * covered.height < PIXELS_A_DRAW) {
            crossed.insert(crossed.end(), indices.begin(), indices.end());
            indices.clear();
            widen(&crossed, low, high);
        } else {
            shaded = true;
        }
    }
    if (!shaded) {
        // As drawn without shades.
        use(plainFeatures);
        for (const auto& [start, stop] : runs) {
            device.DrawTriangles(start, stop - start);
        }
        if (!chosen.empty()) device.meshes.DrawChosen(mesh, chosen);
        return;
    }
    // Each draw costs a software rasteriser far more than the indices of the rest of the mesh take to copy.
    for (const auto& [start, stop] : plainRuns) {
        plain.insert(plain.end(), mesh.triangles.begin() + start, mesh.triangles.begin() + stop);
    }
    if (!plain.empty()) {
        use(plainFeatures);
        device.meshes.DrawChosen(mesh, plain);
    }
    const unsigned withinFeatures = plainFeatures | GROUND_SHADES | SHADES_WITHIN | 1u << GROUND_SHADE_COUNT_SHIFT;
    for (size_t at = 0; at < shades.size(); at++) {
        if (within[at].empty()) continue;
        use(withinFeatures);
        SetGroundShades(device.UseProgram(withinFeatures), std::span(&shades[at], 1));
        device.meshes.DrawChosen(mesh, within[at]);
    }
    if (crossed.empty()) return;
    use(features);
    device.meshes.DrawChosen(mesh, crossed);
}

void GlPainter::NoteJaggedEdges(const MeshDrawing& drawing, int first, int end) {
    if (surface.IsMultisampled() || Quality::Current().smoothing == Smoothing::None) return;
    if (!drawing.material.smoothEdges) return;
    const Bounds& box = drawing.mesh.LocalBounds();
    const Rect covered = PixelsCovered(box, drawing.toWorld);
    const bool isBackdrop = box.size.z == 0 && covered == viewport;
    if (isBackdrop || covered.width <= 0 || covered.height <= 0) return;
    // A large mesh's edges lie within the boxes of its runs of triangles, which hug a long or curved shape far more
    // closely than its own box.
    const std::span<const Bounds> pieces = device.meshes.PiecesOf(drawing.mesh);
    if (pieces.empty()) return NoteJaggedWithin(drawing, covered, first, end);
    constexpr int PIECE_INDICES = 3 * MeshStore::TRIANGLES_PER_PIECE;
    for (int piece = first / PIECE_INDICES; piece * PIECE_INDICES < end; piece++) {
        const Rect part = PixelsCovered(pieces[piece], drawing.toWorld);
        if (part.width > 0 && part.height > 0) {
            NoteJaggedWithin(drawing, part, std::max(first, piece * PIECE_INDICES),
                             std::min(end, (piece + 1) * PIECE_INDICES));
        }
    }
}

void GlPainter::NoteJaggedWithin(const MeshDrawing& drawing, const Rect& covered, int first, int end) {
    if (covered.width * covered.height < SMALL_PIECES_FROM) return jagged.push_back(covered);
    const std::span<const Bounds> small = device.meshes.SmallPiecesOf(drawing.mesh);
    if (small.empty()) return jagged.push_back(covered);
    // The tiles that the small pieces' boxes touch, within the filter's margin.
    if (jaggedTiles.empty()) jaggedTiles.assign(static_cast<size_t>(TileColumns() * TileRows()), 0);
    constexpr int SMALL_INDICES = 3 * MeshStore::TRIANGLES_PER_SMALL_PIECE;
    for (int piece = first / SMALL_INDICES; piece * SMALL_INDICES < end; piece++) {
        const Rect part = Grown(PixelsCovered(small[piece], drawing.toWorld), JAGGED_MARGIN).Intersection(whole);
        if (!(part.width > 0 && part.height > 0)) continue;
        const int x0 = static_cast<int>(part.x) / EDGE_MASK_TILE, y0 = static_cast<int>(part.y) / EDGE_MASK_TILE;
        const int x1 = (static_cast<int>(std::ceil(part.Max().x)) - 1) / EDGE_MASK_TILE;
        const int y1 = (static_cast<int>(std::ceil(part.Max().y)) - 1) / EDGE_MASK_TILE;
        const int columns = TileColumns();
        for (int y = y0; y <= y1; y++) {
            std::uint8_t* row = &jaggedTiles[static_cast<size_t>(y * columns)];
            std::fill(row + x0, row + x1 + 1, 1);
        }
        hasJaggedTiles = true;
    }
}

int GlPainter::TileColumns() const {
    return (static_cast<int>(whole.width) + EDGE_MASK_TILE - 1) / EDGE_MASK_TILE;
}

int GlPainter::TileRows() const {
    return (static_cast<int>(whole.height) + EDGE_MASK_TILE - 1) / EDGE_MASK_TILE;
}

void GlPainter::TakeJaggedTiles(std::vector<Rect>& into) {
    if (!std::exchange(hasJaggedTiles, false)) return;
    const int columns = TileColumns(), rows = TileRows();
    const auto tileRect = [&](int x0, int x1, int y) {
        return Rect::FromMinMax(Vec2(x0, y) * static_cast<float>(EDGE_MASK_TILE),
                                glm::min(Vec2(x1, y + 1) * static_cast<float>(EDGE_MASK_TILE), whole.Max()));
    };
    // Runs of tiles along each row, each joined to the one below it where the two are as wide.
    std::vector<size_t> below, here;
    for (int y = 0; y < rows; y++) {
        std::uint8_t* row = &jaggedTiles[static_cast<size_t>(y * columns)];
        here.clear();
        for (int x = 0; x < columns;) {
            if (!row[x]) {
                x++;
                continue;
            }
            int stop = x + 1;
            while (stop < columns && row[stop])
                stop++;
            const Rect run = tileRect(x, stop, y);
            const auto same = std::ranges::find_if(
                below, [&](size_t at) { return into[at].x == run.x && into[at].Max().x == run.Max().x; });
            if (same != below.end()) {
                into[*same].height = run.Max().y - into[*same].y;
                here.push_back(*same);
            } else {
                here.push_back(into.size());
                into.push_back(run);
            }
            x = stop;
        }
        std::fill(row, row + columns, 0);
        std::swap(below, here);
    }
}

void GlPainter::FilterJaggedEdges(const std::optional<Rect>& next) {
    Flush();
    PutOffFilterBefore(next);
    if (jagged.empty() && !hasJaggedTiles && !unsmoothed && !(camera && camera->keepsUnsmoothed)) return;
    std::vector<Rect> areas, tiled;
    TakeJaggedTiles(tiled);
    const auto add = [&](const Rect& around) {
        for (const Rect& part : parts) {
            const Rect area = around.Intersection(viewport).Intersection(part);
            if (area.width > 0 && area.height > 0) areas.push_back(area);
        }
    };
    for (const Rect& mesh : std::exchange(jagged, {})) {
        add(Grown(mesh, JAGGED_MARGIN));
    }
    for (const Rect& tiles : tiled) {
        add(tiles);
    }
    AddUnsmoothedAreas(areas);
    if (!areas.empty()) areas = Union(areas);
    KeepUnsmoothed(areas);
    if (!areas.empty()) {
        // Nothing drawn after the filter within what it reads changes what it smooths, nor does it change what is
        // drawn there: it may wait for the next draw that reaches there, or for the frame's end, where the frame's
        // read-back then finds nothing left to draw. Not where it reads or notes unsmoothed pixels.
        std::vector<Rect> reads;
        for (const Rect& area : areas)
            reads.push_back(Grown(area, EdgeFilter::REACH + 1));
        // It reads what the frame holds, a layer's tiles put off included.
        RunPutOffCopy();
        if (next && !putOff && !unsmoothed && !KeptUnsmoothed() && !Meets(reads, *next)) {
            putOff =
                PutOff{.areas = std::move(areas), .camera = camera, .viewport = viewport, .reads = std::move(reads)};
        } else {
            RunPutOffFilter();
            const DriverScope scope;
            FilterWithin(areas);
        }
    }
    unsmoothed.reset();
}

void GlPainter::RunPutOffFilter() {
    if (!putOff) return;
    Flush();
    const PutOff due = *std::exchange(putOff, std::nullopt);
    // It smooths what the view where it was due drew, perhaps from within a later view.
    const Rect current = std::exchange(viewport, due.viewport);
    const Camera* const present = std::exchange(camera, due.camera);
    std::optional<Unsmoothed> later = std::exchange(unsmoothed, std::nullopt);
    {
        const DriverScope scope;
        FilterWithin(due.areas);
    }
    viewport = current;
    camera = present;
    unsmoothed = std::move(later);
}

void GlPainter::PutOffFilterBefore(const std::optional<Rect>& box) {
    if (!putOff) return;
    if (!box || Meets(putOff->reads, *box)) RunPutOffFilter();
}

void GlPainter::RunPutOffCopy() {
    if (!putOffCopy) return;
    Flush();
    const PutOffCopy due = *std::exchange(putOffCopy, std::nullopt);
    const DriverScope scope;
    // The tiles lie within what is painted already.
    glDisable(GL_SCISSOR_TEST);
    surface.CopyParts(*due.from, due.tiles);
}

void GlPainter::PutOffCopyBefore(const std::optional<Rect>& box) {
    if (!putOffCopy) return;
    if (!box || Meets(putOffCopy->tiles, box->Intersection(clip))) RunPutOffCopy();
}

namespace {

/// Pixels read at once at most, so that the filter's other threads may look over what is in while the rest is read.
constexpr float PIXELS_A_READ = 32768;

/// The places cut across into bands of rows of at most `PIXELS_A_READ` pixels, in their order.
std::vector<Rect> ReadInBands(std::span<const Rect> places) {
    std::vector<Rect> bands;
    for (const Rect& place : places) {
        const float rows = std::max(std::floor(PIXELS_A_READ / place.width), 1.0f);
        for (float y = place.y; y < place.Max().y; y += rows) {
            bands.push_back({place.x, y, place.width, std::min(rows, place.Max().y - y)});
        }
    }
    return bands;
}

}

void GlPainter::WriteSmoothed(const Rect& bounds, std::span<const Rect> parts,
                              std::span<const EdgeFilter::Smoothed> found) {
    // Each tile lies within one part. Where a part holds many, writing it whole, with its smoothed pixels in place,
    // costs less than a write for each tile: its other pixels are as they were read. Not where the copy holds a still
    // background's unsmoothed pixels in place of those drawn.
    struct Tiles {
        float pixels = 0;
        int count = 0;
        bool whole = false;
    };
    std::vector<Tiles> ofPart(parts.size() + 1);
    std::vector<size_t> partOf;
    const auto within = [](const Rect& tile, const Rect& part) {
        return tile.x >= part.x && tile.y >= part.y && tile.Max().x <= part.Max().x && tile.Max().y <= part.Max().y;
    };
    size_t at = 0;
    for (const EdgeFilter::Smoothed& smoothed : found) {
        for (const Rect& tile : smoothed.tiles) {
            if (at == parts.size() || !within(tile, parts[at])) {
                at = static_cast<size_t>(
                    std::ranges::find_if(parts, [&](const Rect& part) { return within(tile, part); }) - parts.begin());
            }
            partOf.push_back(at);
            ofPart[at].pixels += tile.width * tile.height;
            ofPart[at].count++;
        }
    }
    std::vector<Rect> wholes;
    for (size_t part = 0; part < parts.size() && !unsmoothed; part++) {
        Tiles& tiles = ofPart[part];
        const float writes = static_cast<float>(tiles.count - 1) * PIXELS_A_WRITE;
        tiles.whole = tiles.count > 1 && parts[part].width * parts[part].height < tiles.pixels + writes;
        if (tiles.whole) wholes.push_back(parts[part]);
    }

    std::vector<Rect> tiles;
    std::vector<Color32> pixels;
    size_t tile = 0;
    const glm::ivec2 origin(bounds.Min());
    const auto width = static_cast<size_t>(bounds.width);
    for (const EdgeFilter::Smoothed& smoothed : found) {
        tiles.clear();
        pixels.clear();
        const Color32* next = smoothed.pixels.data();
        for (const Rect& placed : smoothed.tiles) {
            const glm::ivec2 low = glm::ivec2(placed.Min()) - origin, size(placed.Size());
            if (ofPart[partOf[tile++]].whole) {
                for (int y = 0; y < size.y; y++, next += size.x) {
                    std::copy_n(next, size.x, &device.edgePicture[static_cast<size_t>(low.y + y) * width + low.x]);
                }
            } else {
                tiles.push_back(placed);
                pixels.insert(pixels.end(), next, next + static_cast<size_t>(size.x) * size.y);
                next += static_cast<size_t>(size.x) * size.y;
            }
        }
        surface.WriteParts(tiles, pixels);
        NoteSmoothed(smoothed.tiles);
    }
    surface.WriteInto(bounds, wholes, device.edgePicture);
}

void GlPainter::FilterWithin(std::span<const Rect> parts) {
    // It smooths pixels of the clear beside the meshes' edges too.
    clearedTo.reset();
    // Nothing beyond the view is read: its edge pixels stand in there, as in a picture of the view alone.
    std::vector<Rect> copied;
    for (const Rect& part : parts) {
        const Rect reached = Grown(part, EdgeFilter::REACH).Intersection(viewport);
        copied.push_back(Rect::FromMinMax(glm::floor(reached.Min()), glm::ceil(reached.Max())));
    }
    Vec2 low = copied.front().Min(), high = copied.front().Max();
    for (const Rect& part : copied) {
        low = glm::min(low, part.Min());
        high = glm::max(high, part.Max());
    }
    const Rect bounds = Rect::FromMinMax(low, high);
    // Most pixels have no edge, and the filter would leave them as they are. Looking for edges in a copy in main
    // memory, and smoothing them there, costs a software rasteriser far less than a pass of its own that reads the
    // pixels around each one; what it finds is written back in place.
    const std::vector<Rect> reads = ReadInBands(Union(copied));
    std::vector<Color32>& picture = device.edgePicture;
    picture.resize(static_cast<size_t>(bounds.width) * static_cast<size_t>(bounds.height));
    if (unsmoothed) {
        surface.ReadInto(bounds, reads, picture);
        ReadUnsmoothedAround(bounds);
        WriteSmoothed(bounds, parts, device.edgeFilter.Apply(picture, bounds, parts));
        return;
    }
    // The first read waits for the rasteriser; copying the rest, band after band, overlaps the look over those in.
    WriteSmoothed(bounds, parts, device.edgeFilter.Apply(picture, bounds, parts, reads, [&](const auto& done) {
        surface.ReadInto(bounds, reads, picture, done);
    }));
}

}
