#pragma once

#include "engine/render/Picture.h"
#include "ingame/items/objects/BaseTrialObject.h"
#include "ingame/level/BaseTrialGame.h"

namespace WendraGame {

class Camera;
class Label;
class RectTransform;
class SpriteMask;
class Texture;
class TracePoint;
class TraceableObject;
class WorldLabel;
struct Sprite;

/// The type face of the tracing game and the colours of its two kinds of label: the hidden one that is drawn into a
/// letter's mask, and the two letters on show. A resource "LetterTracingFontOverride" with one replaces the scene's.
class LetterTracingFont : public Component {
public:
    static void Describe(Description<LetterTracingFont>& d);

    /// A font resource; empty keeps the labels' own.
    std::string fontAsset;
    Color fontMaterialPlain = Color::WHITE;
    Color fontMaterialOverlay = Color::WHITE;
};

/// The letter-tracing game: two letters stand side by side, one is spoken, and the child traces the one heard with a
/// finger. The target gets a mask of its shape and weighed trace points over it; tracing enough of their weight fills
/// it with colour, while a touch on the other letter is a wrong answer.
class LetterTracingGame : public BaseTrialGame {
public:
    /// A sampled point: (x, y) of its texel over the texture's size, row 0 at the bottom, and the mean ink around it.
    using TracePointSample = Vec3;

    static constexpr float pointOffsetX = 0.25f;
    static constexpr float pointOffsetY = 0.5f;
    static constexpr std::string_view TEST_CHARACTERS = "abcdefghijklmnopqrstuvwxyzåäöABCDEFGHIJKLMNOPQRSTUVWXYZÅÄÖ";

    static void Describe(Description<LetterTracingGame>& d);

    std::optional<TrialItems> GenerateTrial() override;
    bool SupportsCustomFonts() const override { return false; }

    /// Draws the text into the texture through the hidden label's camera, and wraps the texture in a sprite.
    std::shared_ptr<Sprite> RenderTextMask(const std::string& text, const std::shared_ptr<Texture>& tex);
    /// The points of every step-th texel of every step-th row whose alpha is above 31, bottom row first.
    static std::vector<TracePointSample> ComputeLetterTracePoints(const Picture& texels);
    /// The mean alpha, 0 to 1, of the square of texels within `samples` of (cx, cy), clipped at the edges.
    static float GetAverageAlpha(const Picture& texels, int cx, int cy, int samples);
    /// One hidden marker for each point over the label's rectangle, under the parent, into the list.
    void GenerateTraceObjects(const std::vector<TracePointSample>& points, Ref<RectTransform> trans,
                              Ref<SceneObject> parent, std::vector<Ref<TracePoint>>& tracePoints);

    /// A letter's completed trace, or the touch of the letter that has no points.
    void OnTraceCompleted(Ref<TraceableObject> letter);
    /// Shows or hides the letters and their masks, as a pause asks.
    void OnSetTrialItemsVisible(const TrialObjects& trialObjects, bool visible);
    /// A developers' check of the masks: two random letters, the left one sampled and its markers made and removed.
    void TestMasks();

    Ref<TraceableObject> LeftTraceObj;
    Ref<TraceableObject> RightTraceObj;
    std::vector<Ref<TracePoint>> leftPoints;
    std::vector<Ref<TracePoint>> rightPoints;
    std::shared_ptr<Sprite> leftRTSprite;
    std::shared_ptr<Sprite> rightRTSprite;
    std::vector<TracePointSample> debugPoints;

    // Set in the scene.
    Ref<LetterTracingFont> defaultFont;
    Ref<WorldLabel> rtText;
    Ref<Camera> rtCamera;
    int maskTextureSize = 256;
    Ref<SpriteMask> leftMask;
    Ref<SpriteMask> rightMask;
    Ref<WorldLabel> leftText;
    Ref<WorldLabel> rightText;
    Ref<SceneObject> tracePointsHolderLeft;
    Ref<SceneObject> tracePointsHolderRight;
    Ref<SceneObject> tracePointTemplate;
    Color correctLetterColor{0, 1, 0, 1};
    Color wrongLetterColor = Color::WHITE;

private:
    void SetUpGame() override;
    void StartGame() override;
    void UpdateGame() override;
    void TearDownGame() override;
    std::shared_ptr<GameLevel> GetLevelForTesting() override;

    void CreateMaskTextures();
    void ChooseFont();
    void OnTrialEnding();
    void ShowTrial(const TrialItemPtr& left, const TrialItemPtr& right, bool targetLeft);
    Routine CorrectAnswerRoutine(Ref<TraceableObject> letter);
    Routine WrongAnswerRoutine(Ref<Transform> letter);
    Ref<TraceableObject> OtherLetter(const Ref<TraceableObject>& letter) const;

    std::shared_ptr<Texture> leftTex;
    std::shared_ptr<Texture> rightTex;
    /// Whether the running trial has had its answer.
    bool answered = false;
    /// x: the left mask's scale, z: its height, as the scene made them.
    Vec3 origMaskScalePos{1, 1, 0};
};

}
