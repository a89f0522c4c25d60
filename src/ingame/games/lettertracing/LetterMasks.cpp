// The target letter's mask and the trace points sampled from it.
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Text.h"
#include "engine/canvas/RectTransform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/WorldLabel.h"
#include "ingame/games/lettertracing/LetterTracingGame.h"
#include "ingame/games/lettertracing/TracePoint.h"
#include "ingame/games/lettertracing/TraceableObject.h"

namespace WendraGame {

namespace {

/// A grid texel counts as ink above this alpha, out of 255.
constexpr int INK_ALPHA = 31;
/// The grid has about this many columns and rows.
constexpr int GRID_DIVISIONS = 20;
/// A texture of this many texels is 100 / (its width / this) pixels to a unit: 5.12 units wide whatever its size.
constexpr float MASK_WIDTH_TEXELS = 512;

}

// Draws the text with the off-screen camera into a temporary target and copies the pixels into
// tex, replacing what it held. The text object and camera are shared by both sides, so masks are
// made one after the other.
std::shared_ptr<Sprite> LetterTracingGame::RenderTextMask(const std::string& text,
                                                          const std::shared_ptr<Texture>& tex) {
    const std::shared_ptr<RenderTexture> target = RenderTexture::Create(tex->Width(), tex->Height());
    rtText->text = text;
    rtCamera->targetTexture = target;
    rtCamera->Render();
    tex->SetPixels(target->ReadPixels().Cropped(0, 0, tex->Width(), tex->Height()));
    // Detached once the pixels are copied, so that the camera does not hold on to a target made
    // for this call alone.
    rtCamera->targetTexture = nullptr;

    // A texture 256 texels wide gets 50 pixels to a unit and one of 1024 gets 200; both come out
    // 5.12 units wide.
    const float pixelsPerUnit = static_cast<float>(tex->Width()) * 100 / MASK_WIDTH_TEXELS;
    const std::shared_ptr<Sprite> sprite = Sprite::Create(tex, {0.5f, 0.5f}, pixelsPerUnit);
    sprite->name = "Mask_" + text;
    return sprite;
}

// Walks a coarse grid over the picture and keeps the grid texels that have ink. A sample's x and y
// are fractions of the width and height, from 0 to just under 1, and its z is the mean alpha
// around it. An empty picture gives no points.
std::vector<LetterTracingGame::TracePointSample> LetterTracingGame::ComputeLetterTracePoints(const Picture& texels) {
    std::vector<TracePointSample> points;
    if (texels.height <= 0 || texels.width <= 0) return points;
    // A width of 512 gives a step of 25 and a window of 8, so the columns are 0, 25 and so on to
    // 500. A picture narrower than 20 texels still advances by 1; a step of 0 would never end the
    // loops.
    const int step = std::max(1, texels.width / GRID_DIVISIONS);
    const int window = step / 3;
    for (int y = 0; y < texels.height; y += step) {
        for (int x = 0; x < texels.width; x += step) {
            if (texels.At(x, y).a <= INK_ALPHA) continue;
            points.emplace_back(static_cast<float>(x) / static_cast<float>(texels.width),
                                static_cast<float>(y) / static_cast<float>(texels.height),
                                GetAverageAlpha(texels, x, y, window));
        }
    }
    return points;
}

// Averages the square of texels around the centre, scaled to 0 to 1. The square is cut off at the
// picture's edges and the sum divided by the texels really visited: with a window of 8 that is 289
// inside but 81 in a corner, so samples at the edge are not made fainter.
float LetterTracingGame::GetAverageAlpha(const Picture& texels, int cx, int cy, int samples) {
    const int s = std::max(1, samples);
    const int firstX = std::max(0, cx - s), lastX = std::min(texels.width - 1, cx + s);
    const int firstY = std::max(0, cy - s), lastY = std::min(texels.height - 1, cy + s);
    float sum = 0;
    int count = 0;
    for (int y = firstY; y <= lastY; ++y) {
        for (int x = firstX; x <= lastX; ++x) {
            sum += static_cast<float>(texels.At(x, y).a) / 255.0f;
            ++count;
        }
    }
    return count ? sum / static_cast<float>(count) : 0;
}

void LetterTracingGame::GenerateTraceObjects(const std::vector<TracePointSample>& points, Ref<RectTransform> trans,
                                             Ref<SceneObject> parent, std::vector<Ref<TracePoint>>& tracePoints) {
    const std::array<Vec3, 4> corners = trans->WorldCorners();
    const float height = corners[1].y - corners[0].y;
    // The mask is drawn at rtText's font size but shown at the label's. This ratio brings the
    // mask, the marker positions and the marker sizes to the size on screen.
    const float s = leftText->fontSize / rtText->fontSize;
    if (const Ref<SpriteMask> mask = trans->GetComponentInChildren<SpriteMask>(Inactive::Include)) {
        // Scaled from the values that SetUpGame saved, not from the current ones, so repeated
        // trials do not shrink or grow the mask further. The z of origMaskScalePos holds the
        // mask's local y position.
        mask->transform->SetLocalScale(Vec3(s * origMaskScalePos.x));
        mask->transform->SetLocalPosition({0, s * origMaskScalePos.z, 0});
    }
    tracePoints.clear();
    if (!tracePointTemplate) return;

    const Vec3 offset = Vec3(pointOffsetX * s - height, pointOffsetY * s - height, 0) * 0.5f * s;
    const Vec3 templateScale = tracePointTemplate->transform->LocalScale();
    for (const TracePointSample& point : points) {
        // With both point offsets at 0, a sample at 0.5, 0.5 lands on the label's own position:
        // half of height times s is taken off and the same amount added back.
        const Vec3 position = trans->transform->Position() + offset + Vec3(point.x, point.y, 0) * height * s;
        const Ref<SceneObject> marker = Clone(tracePointTemplate, position, Quat(1, 0, 0, 0), parent);
        marker->SetActive(true);
        marker->transform->SetLocalScale(templateScale * point.z * s);
        const Ref<TracePoint> tracePoint = marker->GetComponent<TracePoint>();
        if (!tracePoint) continue;
        // Read back after the scaling above, so it already includes the sample's ink and the font
        // ratio.
        tracePoint->OrigScale = marker->transform->LocalScale().x;
        tracePoint->TargetScale = 0.0001f;
        tracePoint->SetTraced(false);
        tracePoint->Radius = s * point.z;
        tracePoint->Hide();
        tracePoints.push_back(tracePoint);
    }
}

// Tries out the masks with two random letters, which may be the same. Both sides get a mask, but
// trace points are laid only on the left one.
void LetterTracingGame::TestMasks() {
    leftRTSprite.reset();
    rightRTSprite.reset();
    if (!leftTex || !rightTex || !LeftTraceObj || !RightTraceObj) return;
    const std::u16string characters = Text::ToUtf16(TEST_CHARACTERS);
    const auto draw = [&] { return Text::FromUtf16(std::u16string(1, characters[Random::Index(characters.size())])); };
    const std::string leftLetter = draw(), rightLetter = draw();
    leftRTSprite = RenderTextMask(leftLetter, leftTex);
    rightRTSprite = RenderTextMask(rightLetter, rightTex);
    leftText->text = leftLetter;
    rightText->text = rightLetter;
    if (leftMask) leftMask->sprite = leftRTSprite;
    if (rightMask) rightMask->sprite = rightRTSprite;
    debugPoints = ComputeLetterTracePoints(leftTex->ReadPixels());
    GenerateTraceObjects(debugPoints, leftText->GetComponent<RectTransform>(), tracePointsHolderLeft, leftPoints);
    LeftTraceObj->ResetTrace();
    RightTraceObj->ResetTrace();
}

}
