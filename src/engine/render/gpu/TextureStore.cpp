#include "engine/render/gpu/TextureStore.h"

#include "engine/base/Bytes.h"
#include "engine/base/Log.h"
#include "engine/platform/GameLock.h"
#include "engine/platform/ThreadPool.h"
#include "engine/render/gpu/Device.h"
#include "engine/resources/Resources.h"

#include <bit>

namespace WendraGame::gpu {

namespace {

/// Larger pictures are backgrounds, which are shown at about their own size and would only pay for mipmaps.
constexpr int MAX_MIPMAPPED_PIXELS = 1024 * 1024;
constexpr int MIN_TRIMMED_PIXELS = 256 * 256;
/// Bands of this many texels follow a landscape's hills closely enough that only a thin strip along them is
/// blended, within the limits on the count.
constexpr int SILHOUETTE_BAND_TEXELS = 32;
constexpr int MIN_SILHOUETTE_BANDS = 16;
constexpr int MAX_SILHOUETTE_BANDS = 64;
/// Texels left around the silhouette for filtering to spread into.
constexpr int SILHOUETTE_MARGIN = 8;
/// Texels between the opaque part drawn without blending and the nearest texel that is not opaque: a filtered read
/// of the full-size picture reaches one texel from where it samples.
constexpr int OPAQUE_MARGIN = 2;
/// A picture of one colour a row with more rows than this is drawn as a picture: its bands would cost more.
constexpr int MAX_BANDED_ROWS = 256;
/// How far a row may lie off the straight blend between the turns on either side, in shares of the colour range.
/// The rows of a smooth gradient, rounded to 8 bits a channel, lie up to half a step off a straight line; allowing
/// one step lets a gradient of a few stops turn a few times.
constexpr float TURN_TOLERANCE = 1.0f / 255;

void Premultiply(Color32& pixel) {
    if (pixel.a == 255) return;
    for (std::uint8_t* channel : {&pixel.r, &pixel.g, &pixel.b}) {
        *channel = (*channel * pixel.a + 127) / 255;
    }
}

/// The lowest and the highest v that shows anything between two columns; nothing when all is clear.
std::optional<Vec2> ShownRange(const Picture& picture, int left, int right) {
    const auto isClear = [&](int row) {
        const Color32* pixels = picture.pixels.data() + row * picture.width;
        return std::all_of(pixels + left, pixels + right, [](Color32 pixel) { return pixel.a == 0; });
    };
    int bottom = 0, top = picture.height;
    while (bottom < top && isClear(bottom))
        bottom++;
    while (bottom < top && isClear(top - 1))
        top--;
    if (bottom == top) return std::nullopt;
    return glm::clamp(Vec2(bottom - SILHOUETTE_MARGIN, top + SILHOUETTE_MARGIN) / Vec2(picture.height), 0.0f, 1.0f);
}

/// The longest run of rows between two columns in which every texel is opaque, as v, drawn in from each end by what
/// a filtered read reaches unless that end is the picture's edge, where reads stay within the picture. `shown` where
/// there is none, so that it adds no corner of its own.
Vec2 OpaqueRange(const Picture& picture, int left, int right, Vec2 shown) {
    int longest = 0, end = 0;
    for (int row = 0, run = 0; row < picture.height; row++) {
        const Color32* pixels = picture.pixels.data() + row * picture.width;
        run = std::all_of(pixels + left, pixels + right, [](Color32 pixel) { return pixel.a == 255; }) ? run + 1 : 0;
        if (run > longest) {
            longest = run;
            end = row + 1;
        }
    }
    const int bottom = end - longest == 0 ? 0 : end - longest + OPAQUE_MARGIN;
    const int top = end == picture.height ? end : end - OPAQUE_MARGIN;
    if (top <= bottom) return Vec2(shown.x);
    return Vec2(bottom, top) / Vec2(picture.height);
}

/// Each cut covers the bands on both its sides, so the straight lines between cuts lose nothing. The opaque part is
/// found only in a picture that is always sampled from its full size, since it goes unblended only then. Kept only
/// where it trims the picture or finds part of it opaque.
std::vector<SilhouetteCut> FindSilhouette(const Picture& picture, bool fullSizeAlone) {
    const int bands = std::clamp(picture.width / SILHOUETTE_BAND_TEXELS, MIN_SILHOUETTE_BANDS, MAX_SILHOUETTE_BANDS);
    std::vector<SilhouetteCut> cuts;
    for (int cut = 0; cut <= bands; cut++) {
        const int left = std::max((cut - 1) * picture.width / bands - SILHOUETTE_MARGIN, 0);
        const int right = std::min((cut + 1) * picture.width / bands + SILHOUETTE_MARGIN, picture.width);
        const Vec2 shown = ShownRange(picture, left, right).value_or(Vec2(0.5f));
        cuts.push_back({shown, fullSizeAlone ? OpaqueRange(picture, left, right, shown) : Vec2(shown.x)});
    }
    const auto whole = [](const SilhouetteCut& cut) { return cut.shown == Vec2(0, 1); };
    const bool trims = std::ranges::count_if(cuts, whole) <= bands * 3 / 4;
    const bool partlyOpaque = std::ranges::any_of(cuts, [](const auto& cut) { return cut.opaque.x < cut.opaque.y; }) &&
                              !std::ranges::all_of(cuts, [](const auto& cut) { return cut.opaque == Vec2(0, 1); });
    if (!trims && !partlyOpaque) cuts.clear();
    return cuts;
}

/// The colour of each row, where every row is of one colour and there are few enough of them.
std::vector<Color32> RowColours(const Picture& picture) {
    if (picture.height > MAX_BANDED_ROWS) return {};
    std::vector<Color32> rows;
    for (int row = 0; row < picture.height; row++) {
        const auto pixels = std::span(picture.pixels).subspan(row * picture.width, picture.width);
        if (std::ranges::any_of(pixels, [&](Color32 pixel) { return pixel != pixels.front(); })) return {};
        rows.push_back(pixels.front());
    }
    return rows;
}

/// The rows where the colour turns, first and last included: each row left out lies within the tolerance of the
/// straight blend between the kept ones on either side.
std::vector<TextureStore::ColourTurn> ColourTurns(std::span<const Color32> rows) {
    if (rows.empty()) return {};
    const auto colour = [&](size_t row) { return Vec4(rows[row].r, rows[row].g, rows[row].b, rows[row].a) / 255.0f; };
    const auto straight = [&](size_t from, size_t to) {
        for (size_t between = from + 1; between < to; between++) {
            const float share = static_cast<float>(between - from) / static_cast<float>(to - from);
            const Vec4 off = glm::abs(colour(between) - glm::mix(colour(from), colour(to), share));
            if (std::max({off.r, off.g, off.b, off.a}) > TURN_TOLERANCE) return false;
        }
        return true;
    };
    std::vector<size_t> kept{0};
    for (size_t next = 2; next < rows.size(); next++) {
        if (!straight(kept.back(), next)) kept.push_back(next - 1);
    }
    if (rows.size() > 1) kept.push_back(rows.size() - 1);
    std::vector<TextureStore::ColourTurn> turns;
    for (const size_t row : kept)
        turns.push_back({static_cast<float>(row), rows[row]});
    return turns;
}

/// The next smaller level of a mipmap: each texel the mean of the 2x2 below it. The driver could make these, but a
/// software one draws them with a program that it must compile first, and keeps what it drew with.
Picture HalfSize(const Picture& picture) {
    Picture half(std::max(picture.width / 2, 1), std::max(picture.height / 2, 1));
    const auto at = [&](int x, int y) -> const Color32& {
        return picture.pixels[std::min(y, picture.height - 1) * picture.width + std::min(x, picture.width - 1)];
    };
    for (int y = 0; y < half.height; y++) {
        for (int x = 0; x < half.width; x++) {
            const Color32* quad[] = {&at(2 * x, 2 * y), &at(2 * x + 1, 2 * y), &at(2 * x, 2 * y + 1),
                                     &at(2 * x + 1, 2 * y + 1)};
            const auto mean = [&](std::uint8_t Color32::* channel) {
                return static_cast<std::uint8_t>(
                    (quad[0]->*channel + quad[1]->*channel + quad[2]->*channel + quad[3]->*channel + 2) / 4);
            };
            half.pixels[y * half.width + x] = {mean(&Color32::r), mean(&Color32::g), mean(&Color32::b),
                                               mean(&Color32::a)};
        }
    }
    return half;
}

/// A picture that cannot be read is reported once and stays clear.
Picture PixelsOf(const Texture& texture) {
    try {
        return texture.ReadPixels();
    } catch (const std::exception& exception) {
        Log::Exception(exception, "Texture " + texture.name);
        return {1, 1};
    }
}

}

TextureStore::TextureStore() {
    for (const bool mipmapped : {false, true}) {
        for (const bool repeat : {false, true}) {
            const GLuint sampler = samplers[mipmapped][repeat];
            glSamplerParameteri(sampler, GL_TEXTURE_MIN_FILTER, mipmapped ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
            glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE);
        }
    }
    for (const GLenum filter : {GL_TEXTURE_MIN_FILTER, GL_TEXTURE_MAG_FILTER})
        glSamplerParameteri(nearest, filter, GL_NEAREST);
    for (const GLenum wrap : {GL_TEXTURE_WRAP_S, GL_TEXTURE_WRAP_T})
        glSamplerParameteri(nearest, wrap, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
}

TextureStore::Binding TextureStore::Bind(const Texture& texture, bool repeat, bool shrunk) {
    Entry& entry = Find(texture);
    entry.lastFrame = frame;
    const bool mipmapped = entry.mipmapped && shrunk;
    glBindTexture(GL_TEXTURE_2D, Shown(entry));
    glBindSampler(0, samplers[mipmapped][repeat]);
    UploadChangedRows(texture);
    return {.opaque = entry.opaque, .fullSize = !mipmapped};
}

void TextureStore::BindTexelForPixel(const Texture& texture) {
    Entry& entry = Find(texture);
    entry.lastFrame = frame;
    glBindTexture(GL_TEXTURE_2D, Shown(entry));
    glBindSampler(0, nearest);
    UploadChangedRows(texture);
}

Surface& TextureStore::SurfaceOf(const RenderTexture& texture) {
    return *Find(texture).surface;
}

Surface& TextureStore::SurfaceToPaint(const RenderTexture& texture) {
    Entry& entry = Find(texture);
    entry.paintings++;
    return *entry.surface;
}

void TextureStore::WriteCopy(const RenderTexture& texture, const Rect& bounds, std::span<const Rect> parts,
                             std::span<const Color32> pixels) {
    Entry& entry = Find(texture);
    if (!entry.copy) {
        entry.copy = std::make_unique<TextureHandle>();
        glBindTexture(GL_TEXTURE_2D, *entry.copy);
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, texture.width, texture.height);
        entry.copyWhole = false;
    }
    float area = 0;
    for (const Rect& part : parts)
        area += part.width * part.height;
    // After two paintings, the parts that the second one covers need not hold what the first one changed.
    entry.copyWhole = area >= static_cast<float>(texture.width) * static_cast<float>(texture.height) ||
                      (entry.copyWhole && entry.paintings <= 1);
    entry.paintings = 0;
    glBindTexture(GL_TEXTURE_2D, *entry.copy);
    const glm::ivec2 origin(bounds.Min()), size(bounds.Size());
    glPixelStorei(GL_UNPACK_ROW_LENGTH, size.x);
    for (const Rect& part : parts) {
        const glm::ivec2 low(part.Min()), high(glm::ceil(part.Max()));
        const glm::ivec2 offset = low - origin;
        glTexSubImage2D(
            GL_TEXTURE_2D, 0, low.x, low.y, high.x - low.x, high.y - low.y, GL_RGBA, GL_UNSIGNED_BYTE,
            &pixels[static_cast<size_t>(offset.y) * static_cast<size_t>(size.x) + static_cast<size_t>(offset.x)]);
    }
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

GLuint TextureStore::Shown(const Entry& entry) {
    return entry.copy && entry.copyWhole && entry.paintings == 0 ? *entry.copy : entry.handle;
}

void TextureStore::Forget(const Texture& texture) {
    ahead.erase(&texture);
    if (auto node = entries.extract(&texture)) forgotten.push_back(std::move(node.mapped()));
}

void TextureStore::FreeReloadable() {
    std::erase_if(entries, [this](const auto& entry) {
        const auto& [texture, stored] = entry;
        return (texture->file || !texture->encoded.empty()) && stored.lastFrame != frame;
    });
    frame++; // what is kept now goes at the next call unless a frame draws with it again
    for (auto& [texture, entry] : entries) {
        if (!entry.surface) continue;
        entry.surface->StopMultisampling();
    }
}

TextureStore::Entry& TextureStore::Find(const Texture& texture) {
    const auto [found, isNew] = entries.try_emplace(&texture);
    if (isNew) Upload(texture, found->second);
    return found->second;
}

void TextureStore::Upload(const Texture& texture, Entry& entry) {
    glBindTexture(GL_TEXTURE_2D, entry.handle);
    if (dynamic_cast<const RenderTexture*>(&texture)) {
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, texture.width, texture.height);
        entry.surface = std::make_unique<Surface>(entry.handle, texture.width, texture.height);
        return;
    }
    if (!texture.alpha.empty()) {
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_R8, texture.width, texture.height);
        for (const GLenum channel : {GL_TEXTURE_SWIZZLE_G, GL_TEXTURE_SWIZZLE_B, GL_TEXTURE_SWIZZLE_A}) {
            glTexParameteri(GL_TEXTURE_2D, channel, GL_RED);
        }
        texture.changedFrom = 0;
        texture.changedTo = texture.height;
        return;
    }
    std::unique_ptr<Prepared> prepared;
    if (const auto found = ahead.find(&texture); found != ahead.end()) {
        prepared = std::move(found->second);
        ahead.erase(found);
    }
    if (!prepared) prepared = std::make_unique<Prepared>(Prepare(PixelsOf(texture)));
    entry.opaque = prepared->opaque;
    texture.opaque = entry.opaque;
    entry.plainWhite = prepared->plainWhite;
    entry.mipmapped = prepared->mipmapped;
    entry.turns = std::move(prepared->turns);
    texture.silhouette = std::move(prepared->silhouette);
    const Picture& full = prepared->levels.front();
    glTexStorage2D(GL_TEXTURE_2D, static_cast<GLsizei>(prepared->levels.size()), GL_RGBA8, full.width, full.height);
    for (size_t level = 0; level < prepared->levels.size(); level++) {
        const Picture& picture = prepared->levels[level];
        glTexSubImage2D(GL_TEXTURE_2D, static_cast<GLint>(level), 0, 0, picture.width, picture.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, picture.pixels.data());
    }
}

TextureStore::Prepared TextureStore::Prepare(Picture picture) {
    Prepared prepared;
    std::ranges::for_each(picture.pixels, Premultiply);
    prepared.opaque = std::ranges::all_of(picture.pixels, [](Color32 pixel) { return pixel.a == 255; });
    prepared.plainWhite = prepared.opaque && std::ranges::all_of(picture.pixels, [](Color32 pixel) {
                              return pixel.r == 255 && pixel.g == 255 && pixel.b == 255;
                          });
    prepared.mipmapped = std::ssize(picture.pixels) <= MAX_MIPMAPPED_PIXELS;
    if (!prepared.plainWhite) prepared.turns = ColourTurns(RowColours(picture));
    if (std::ssize(picture.pixels) >= MIN_TRIMMED_PIXELS)
        prepared.silhouette = FindSilhouette(picture, !prepared.mipmapped);
    const int levels = prepared.mipmapped ? std::bit_width<unsigned>(std::max(picture.width, picture.height)) : 1;
    prepared.levels.reserve(static_cast<size_t>(levels));
    prepared.levels.push_back(std::move(picture));
    for (int level = 1; level < levels; level++)
        prepared.levels.push_back(HalfSize(prepared.levels.back()));
    return prepared;
}

void TextureStore::PrepareAhead(std::shared_ptr<const Texture> texture) {
    if (!texture || (!texture->file && texture->encoded.empty())) return;
    if (entries.contains(texture.get()) || ahead.contains(texture.get())) return;
    ahead.emplace(texture.get(), nullptr);
    // What the worker reads is taken now, as the texture's pixels may be replaced while it works.
    const ResourceFile* file = texture->file;
    std::vector<std::uint8_t> encoded = texture->encoded;
    const std::uint64_t revision = texture->Revision();
    ThreadPool::Run([texture = std::move(texture), file, encoded = std::move(encoded), revision] {
        std::unique_ptr<Prepared> prepared;
        {
            const GameLock::Release unlocked;
            try {
                prepared = std::make_unique<Prepared>(
                    Prepare(file ? Picture::Decode(AsBytes(file->ReadAll())) : Picture::Decode(encoded)));
            } catch (const std::exception&) {
                return; // the frame that draws it reports the failure
            }
        }
        // Taken only while still awaited: a frame that drew the picture first has decoded it itself.
        if (!Device::Exists() || texture->Revision() != revision) return;
        auto& waiting = Device::Instance().textures.ahead;
        if (const auto found = waiting.find(texture.get()); found != waiting.end()) found->second = std::move(prepared);
    });
}

void TextureStore::UploadChangedRows(const Texture& texture) {
    if (texture.alpha.empty() || texture.changedTo <= texture.changedFrom) return;
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, texture.changedFrom, texture.width, texture.changedTo - texture.changedFrom,
                    GL_RED, GL_UNSIGNED_BYTE, texture.alpha.data() + texture.changedFrom * texture.width);
    texture.changedFrom = texture.changedTo = 0;
}

}
