#pragma once

#include "core/sound/BaseSoundEngine.h"
#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Event.h"
#include "ui/conversation/DialogueLine.h"

#include <memory>

namespace WendraGame {

class Button;
class CanvasGroup;
class ConversationCamera;
class Graphic;
class RawImage;
class RectTransform;
class RenderTexture;
class TextWithImages;

/// Shows a conversation between two speakers in a panel over the scene: one line at a time, with a live portrait of
/// each speaker, and lets the lines make the speakers act. The scene's one instance is reached through Instance().
///
/// A caller parses a text, names the speakers and begins; the component is enabled exactly while a conversation is
/// open. See docs/conversations.md.
class ConversationSystem : public Component {
public:
    static void Describe(Description<ConversationSystem>& d);

    static bool HasInstance() { return static_cast<bool>(instance); }
    static Ref<ConversationSystem> Instance() { return instance; }

    /// Replaces the lines by those of `text` and sets the title; false, with no lines, when the text is invalid.
    /// A text split by "+++" gives its first part to a child who cannot read sentences yet and its last to one who can.
    bool ParseDialogue(std::string text);
    /// Which part of the last text parsed is shown, counted from 0 by its "+++" splits.
    int ReadingPart() const { return readingPart; }
    /// Either may be none. Call it after parsing and before beginning.
    void SetParticipantPortraits(Ref<SceneObject> left, Ref<SceneObject> right);
    /// Opens the panel on the first line; false, with nothing changed, when there are no lines. `onEnd` is called
    /// once, when this conversation closes, after every listener of conversationEndCallback.
    bool BeginConversation(DefaultDelegate onEnd = {});
    void CloseConversation();
    void GoForward();
    void GoBack();

    int DialogueCount() const { return static_cast<int>(DialogueLines.size()); }
    int CurrentDialogueIndex() const { return currentDialogueIndex; }
    /// Clamps to the lines there are, and shows the line when the index changes.
    void SetCurrentDialogueIndex(int index);
    bool CanGoBack() const { return currentDialogueIndex > 0; }
    bool CanGoForward() const { return currentDialogueIndex < DialogueCount() - 1; }
    TalkingSide TalkingPortraitSide() const { return talkingPortraitSide; }
    /// Points the arrow at the speaker and moves the text towards it.
    void SetTalkingPortraitSide(TalkingSide side);

    /// Render layer names of the two portraits.
    static constexpr std::string_view LEFT_PORTRAIT_LAYER = "Player";
    static constexpr std::string_view RIGHT_PORTRAIT_LAYER = "3D";
    /// The pivot height that puts the panel below the screen.
    static constexpr float bottomPivot = -3.0f;

    /// Raised with the right speaker when a conversation opens.
    Event<Ref<SceneObject>> conversationStartCallback;
    /// Raised whenever a conversation closes.
    Event<> conversationEndCallback;
    /// Handed in by the adventure map: the object that stands for the active quest on `Intro` lines, or none.
    static inline std::function<Ref<SceneObject>()> findIntroObject;

    Ref<TextWithImages> textBox;
    Ref<RectTransform> contents;
    /// Holds a label.
    Ref<SceneObject> title;
    float tweenDuration = 1;
    /// Each holds a RawImage that shows a render texture.
    Ref<SceneObject> leftPortrait;
    Ref<SceneObject> rightPortrait;
    Ref<SceneObject> leftPortraitArrow;
    Ref<SceneObject> rightPortraitArrow;
    Ref<SceneObject> leftSpacer;
    Ref<SceneObject> rightSpacer;
    Ref<Button> previousDialogButton;
    Ref<Button> nextDialogButton;
    Ref<Button> exitButton;

    Ref<ConversationCamera> leftCam;
    Ref<ConversationCamera> rightCam;
    Ref<SceneObject> leftParticipant;
    Ref<SceneObject> rightParticipant;
    std::shared_ptr<RenderTexture> leftPortraitRT;
    std::shared_ptr<RenderTexture> rightPortraitRT;
    Ref<SceneObject> introObject;
    std::vector<DialogueLine> DialogueLines;

private:
    /// The spoken line, stopped when the next is shown or the panel closes.
    PlayingSound lineSpeech;

protected:
    /// Registers the instance and hides the panel.
    void OnCreate() override;
    void OnDestroy() override;

private:
    static inline Ref<ConversationSystem> instance;

    bool ParseReadingPart(std::string text, int part);
    bool ParsePart(std::string text);
    bool CanReadSentences() const;
    void Hyphenate();
    void ShowLine(int index);
    void ShowRightFigure(const DialogueLine& line);
    void CallTriggers(bool& used, const std::optional<std::vector<std::string>>& triggers, TalkingSide side);
    void BindCamera(Ref<ConversationCamera>& camera, Ref<ConversationCamera> found, std::shared_ptr<RenderTexture>& rt,
                    Ref<SceneObject> portrait, Ref<SceneObject> participant, std::string_view layer);
    void StopCameras();
    void StopTweens();
    void SetTitle(const std::optional<std::string>& text);
    bool OnEscape();
    void SetBlocking(bool blocking);

    int currentDialogueIndex = -1;
    int readingPart = 0;
    TalkingSide talkingPortraitSide = TalkingSide::Left;
    Vec2 origExitButtonPos;
    Vec2 contentPivot;
    int animTweenID = 0;
    int fadeTweenID = 0;
    DefaultDelegate currentConversationEndCallback;
};

}
