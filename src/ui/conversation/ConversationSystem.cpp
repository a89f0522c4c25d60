/*
 * Runs a conversation from its text to the closed panel. ParseDialogue picks a reading part and
 * fills DialogueLines, SetParticipantPortraits binds a camera and a texture to a side whose figure
 * has a camera, and BeginConversation opens the panel; they are called in that order, since
 * opening reads the lines and cameras left by the first two. From there the index drives the
 * display: GoForward, GoBack and escape change it, and ShowLine updates figure, triggers, text,
 * speech and buttons. CloseConversation slides the panel out and gives up the participants when
 * the slide ends.
 */
#include "ui/conversation/ConversationSystem.h"

#include "adaptation/Hyphenate.h"
#include "content/choosers/LevelChooser.h"
#include "core/LaunchConfig.h"
#include "core/sound/SoundEngine.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Log.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/Graphic.h"
#include "engine/canvas/Image.h"
#include "engine/canvas/RectTransform.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/platform/Platform.h"
#include "engine/render/Quality.h"
#include "engine/render/Texture.h"
#include "engine/scene/Description.h"
#include "engine/scene/Layers.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Label.h"
#include "engine/tween/Tween.h"
#include "player/Player.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/conversation/ConversationCamera.h"
#include "ui/conversation/ConversationEvent.h"
#include "ui/input/GInput.h"
#include "ui/layout/TextWithImages.h"

namespace WendraGame {
namespace {

constexpr std::string_view LEVEL_SPLIT = "+++";
constexpr float HYPHENATED_WORD_SPACING = 1.75f;
/// How much further left the exit button stands when there is no right portrait.
constexpr float EXIT_BUTTON_SHIFT = 30;

// A mobile device at quality level 1 gets 128 pixels a side, the same device at level 2 gets 256.
// BindCamera asks just when a side has no texture yet, so a later change of level leaves existing
// textures as they are.
int PortraitSize() {
    return Platform::IsMobile() && Quality::Level() <= 1 ? 128 : 256;
}

Ref<ConversationCamera> CameraOf(const Ref<SceneObject>& figure) {
    return figure ? figure->GetComponentInChildren<ConversationCamera>(Inactive::Include) : nullptr;
}

Ref<ConversationEvent> EventOf(const Ref<SceneObject>& figure) {
    return figure ? figure->GetComponentInChildren<ConversationEvent>() : nullptr;
}

void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

void Show(const Ref<Button>& button, bool shown) {
    if (button) button->sceneObject->SetActive(shown);
}

}

WENDRA_COMPONENT(ConversationSystem);

void ConversationSystem::Describe(Description<ConversationSystem>& d) {
    d.Field("textBox", &ConversationSystem::textBox);
    d.Field("contents", &ConversationSystem::contents);
    d.Field("title", &ConversationSystem::title);
    d.Field("tweenDuration", &ConversationSystem::tweenDuration);
    d.Field("leftPortrait", &ConversationSystem::leftPortrait);
    d.Field("rightPortrait", &ConversationSystem::rightPortrait);
    d.Field("leftPortraitArrow", &ConversationSystem::leftPortraitArrow);
    d.Field("rightPortraitArrow", &ConversationSystem::rightPortraitArrow);
    d.Field("leftSpacer", &ConversationSystem::leftSpacer);
    d.Field("rightSpacer", &ConversationSystem::rightSpacer);
    d.Field("previousDialogButton", &ConversationSystem::previousDialogButton);
    d.Field("nextDialogButton", &ConversationSystem::nextDialogButton);
    d.Field("exitButton", &ConversationSystem::exitButton);
    d.Operation("CloseConversation", &ConversationSystem::CloseConversation);
    d.Operation("GoForward", &ConversationSystem::GoForward);
    d.Operation("GoBack", &ConversationSystem::GoBack);
}

void ConversationSystem::OnCreate() {
    if (instance && instance.Get() != this) Log::Error("Several ConversationSystem instances!");
    instance = this;
    // The resting places are noted before anything moves; opening and closing work from them, not
    // from the current position, which a running tween or an earlier shift may have changed.
    if (contents) contentPivot = contents->Pivot();
    if (exitButton) origExitButtonPos = exitButton->sceneObject->GetComponent<RectTransform>()->AnchoredPosition();
    SetEnabled(false);
    SetBlocking(false);
    if (contents) contents->sceneObject->SetActive(false);
    Show(title, false);
}

void ConversationSystem::OnDestroy() {
    GInput::OnEscapePressedEvent.Remove(this);
    StopTweens();
    StopCameras();
    leftPortraitRT.reset();
    rightPortraitRT.reset();
    if (instance.Get() == this) instance = nullptr;
}

void ConversationSystem::SetBlocking(bool blocking) {
    if (const Ref<Graphic> blocker = sceneObject->GetComponent<Graphic>()) blocker->raycastTarget = blocking;
}

void ConversationSystem::SetTitle(const std::optional<std::string>& text) {
    if (!title) return;
    if (text) {
        if (const Ref<Label> label = title->GetComponentInChildren<Label>(Inactive::Include)) label->text = *text;
    }
    title->SetActive(text.has_value());
}

bool ConversationSystem::ParseDialogue(std::string text) {
    return ParseReadingPart(std::move(text), 0);
}

// Each part is parsed as a text of its own: its title step comes first, so a title taken out of the whole text
// before the split is hidden again, whichever part it stood in.
bool ConversationSystem::ParseReadingPart(std::string text, int part) {
    readingPart = part;
    SetTitle(std::nullopt);
    auto [titleText, rest] = Dialogue::TakeTitle(text);
    if (titleText) SetTitle(titleText);
    const std::size_t split = rest.find(LEVEL_SPLIT);
    // The first marker splits: for "A+++B+++C" a reader of sentences goes on with "B+++C" as part
    // 1 and then "C" as part 2, while another child gets "A" as part 0, which has no marker left,
    // and the recursion ends. A marker at the very start does not split and stays in the text.
    if (split != std::string::npos && split >= 1) {
        bool sentences = false;
        try {
            sentences = CanReadSentences();
        } catch (const NotSupportedException&) {
            // The flag is still false here, so an edition without a level chooser shows the first
            // part.
            Log::Warning("Conversation includes reading level split, but game does not implement it.");
        }
        if (sentences) return ParseReadingPart(rest.substr(split + LEVEL_SPLIT.size()), part + 1);
        return ParseReadingPart(rest.substr(0, split), part);
    }
    return ParsePart(std::move(rest));
}

bool ConversationSystem::CanReadSentences() const {
    const auto& settings = GameSettings::levelSelection;
    if (!settings || !settings->levelChooser) throw NotSupportedException("The edition has no level chooser.");
    return settings->levelChooser->CanRead(ContentType::Sentences);
}

bool ConversationSystem::ParsePart(std::string text) {
    // Old lines go first, so a text that fails to parse leaves none, and BeginConversation then
    // refuses to open.
    DialogueLines.clear();
    if (textBox) textBox->ClearLayout();
    std::optional<std::vector<DialogueLine>> lines = Dialogue::ParseLines(text);
    if (!lines) {
        SetTitle(std::nullopt);
        return false;
    }
    DialogueLines = std::move(*lines);
    Hyphenate();
    return true;
}

void ConversationSystem::Hyphenate() {
    const Shared<Player>& player = PlayerHandler::CurrentPlayer();
    const bool marks = !player || !player->progress() || player->progress()->SyllableMarksOn();
    const bool hyphenate = GameSettings::adventureMapSettings.HyphenateConversationTexts &&
                           LaunchConfig::Instance().Locale == LanguageCode::FI && marks;
    if (hyphenate) {
        // Rewrites the lines in place, so it runs once for each parse; a second run would work on
        // text already marked.
        for (DialogueLine& line : DialogueLines)
            line.text = Hyphenate::AddHyphensIgnoreTags(line.text, "\u00B7");
    }
    // Set on both paths, or a plain text would inherit the wide spacing of a hyphenated one before
    // it.
    if (textBox) textBox->wordSpacingMul = hyphenate ? HYPHENATED_WORD_SPACING : 1;
}

void ConversationSystem::SetParticipantPortraits(Ref<SceneObject> left, Ref<SceneObject> right) {
    // A conversation may begin while the last one slides out: its cameras still draw into the same textures.
    StopCameras();
    leftParticipant = left;
    rightParticipant = right;
    // An empty camera reference is how BeginConversation knows to hide a side's portrait, so those
    // of the last speakers must not linger.
    leftCam = nullptr;
    rightCam = nullptr;
    BindCamera(leftCam, CameraOf(left), leftPortraitRT, leftPortrait, left, LEFT_PORTRAIT_LAYER);
    BindCamera(rightCam, CameraOf(right), rightPortraitRT, rightPortrait, right, RIGHT_PORTRAIT_LAYER);
}

void ConversationSystem::BindCamera(Ref<ConversationCamera>& camera, Ref<ConversationCamera> found,
                                    std::shared_ptr<RenderTexture>& rt, Ref<SceneObject> portrait,
                                    Ref<SceneObject> participant, std::string_view layer) {
    if (!found) return;
    // Cameras that take turns on one side share its texture, so the old one must stop before the
    // new one draws.
    if (camera && camera != found) camera->StopRendering();
    camera = found;
    const Ref<RawImage> image = portrait ? portrait->GetComponentInChildren<RawImage>(Inactive::Include) : nullptr;
    if (!rt) {
        rt = RenderTexture::Create(PortraitSize(), PortraitSize());
        if (image) image->texture = rt;
    }
    camera->SetRT(rt);
    if (image) image->material = camera->portraitMaterial;
    camera->SetupRenderering(participant);
    camera->SetTargetLayer(Layers::Index(layer));
}

void ConversationSystem::StopCameras() {
    if (leftCam) leftCam->StopRendering();
    if (rightCam) rightCam->StopRendering();
}

bool ConversationSystem::BeginConversation(DefaultDelegate onEnd) {
    if (DialogueLines.empty()) return false;
    Show(leftPortrait, static_cast<bool>(leftCam));
    Show(rightPortrait, static_cast<bool>(rightCam));
    if (exitButton) {
        // Counted from the saved position, so repeated openings do not add up: a button resting at
        // x 100 stands at 70 without a right camera, however often that happens.
        const Vec2 shift = rightCam ? Vec2(0) : Vec2(-EXIT_BUTTON_SHIFT, 0);
        exitButton->sceneObject->GetComponent<RectTransform>()->SetAnchoredPosition(origExitButtonPos + shift);
    }
    // Needed before the first line is shown, because ShowRightFigure looks at it for an Intro
    // line.
    introObject = findIntroObject ? findIntroObject() : nullptr;
    GInput::OnEscapePressedEvent.Add(this, &ConversationSystem::OnEscape);

    // Makes index 0 a change even when the last conversation also stopped at 0; otherwise
    // SetCurrentDialogueIndex would return without showing the line.
    currentDialogueIndex = -1;
    SetCurrentDialogueIndex(0);

    SetEnabled(true);
    SetBlocking(true);
    if (contents) contents->sceneObject->SetActive(true);
    // A closing slide may still be under way, and its completion would hide the contents, stop the
    // cameras and clear the participants of the conversation now opening.
    StopTweens();
    if (contents) {
        contents->SetPivot({contentPivot.x, bottomPivot});
        animTweenID = TweenValue(
                          contents, [body = contents] { return body->Pivot(); },
                          [body = contents](Vec2 pivot) { body->SetPivot(pivot); }, contentPivot, tweenDuration)
                          .Ease(Ease::ExpoOut)
                          .id;
    }
    if (const Ref<CanvasGroup> group = sceneObject->GetComponent<CanvasGroup>()) {
        group->interactable = true;
        group->alpha = 0;
        fadeTweenID = TweenAlpha(group, 1.0f, tweenDuration).Ease(Ease::CubicOut).id;
    }
    conversationStartCallback.Raise(rightParticipant);
    currentConversationEndCallback = std::move(onEnd);
    return true;
}

void ConversationSystem::SetCurrentDialogueIndex(int index) {
    // With 3 lines, 3 becomes 2 and -1 becomes 0, so GoForward on the last line and GoBack on the
    // first change nothing. The inner maximum keeps the upper bound at 0 when there are no lines,
    // as a clamp needs bounds in order.
    const int clamped = std::clamp(index, 0, std::max(DialogueCount() - 1, 0));
    if (clamped == currentDialogueIndex) return;
    currentDialogueIndex = clamped;
    ShowLine(clamped);
}

void ConversationSystem::ShowLine(int index) {
    if (index < 0 || index >= DialogueCount()) {
        Log::Error("Invalid dialogue index: {}", index);
        return;
    }
    DialogueLine& line = DialogueLines[index];
    ShowRightFigure(line);
    // A line ends when the next one is shown: its end triggers run before the new line's start
    // triggers. Going back from index 2 to 1 looks at index 0, whose triggers were spent on the
    // way forward, so nothing acts twice.
    if (index > 0) {
        DialogueLine& previous = DialogueLines[index - 1];
        CallTriggers(previous.endTriggerUsed, previous.endTriggers, previous.talkingPortrait);
    }
    CallTriggers(line.startTriggerUsed, line.startTriggers, line.talkingPortrait);
    SetTalkingPortraitSide(line.talkingPortrait == TalkingSide::Intro ? TalkingSide::Right : line.talkingPortrait);
    if (textBox) textBox->LayoutText(line.text);
    lineSpeech.Stop();
    if (!line.speech.empty() && SoundEngine::HasInstance())
        if (const AudioClipPtr clip = BaseSoundEngine::LoadClip(line.speech))
            lineSpeech = SoundEngine::Instance()->Play(clip);
    // Of 3 lines the first offers next, the second both directions, the third previous and exit; a
    // single line offers exit alone.
    Show(previousDialogButton, index > 0);
    Show(nextDialogButton, index < DialogueCount() - 1);
    Show(exitButton, index >= DialogueCount() - 1);
}

void ConversationSystem::ShowRightFigure(const DialogueLine& line) {
    const Ref<SceneObject> figure =
        line.talkingPortrait == TalkingSide::Intro && introObject ? introObject : rightParticipant;
    const Ref<ConversationCamera> found = CameraOf(figure);
    // A figure without a camera leaves the current portrait in place. The comparison spares a new
    // set-up for successive lines by the same figure; after an Intro figure with its own camera it
    // differs, which brings the right speaker back.
    if (!found || found == rightCam) return;
    BindCamera(rightCam, found, rightPortraitRT, rightPortrait, figure, RIGHT_PORTRAIT_LAYER);
}

void ConversationSystem::CallTriggers(bool& used, const std::optional<std::vector<std::string>>& triggers,
                                      TalkingSide side) {
    if (!triggers || triggers->empty() || used) return;
    const Ref<ConversationEvent> left = EventOf(leftParticipant);
    const Ref<ConversationEvent> right = EventOf(rightParticipant);
    const Ref<ConversationEvent> speaker = side == TalkingSide::Left ? left : right;
    const Ref<ConversationEvent> listener = side == TalkingSide::Left ? right : left;
    std::vector<std::string> remaining = *triggers;
    for (const Ref<ConversationEvent>& event : {speaker, listener}) {
        if (!event) continue;
        // The speaker comes first and takes the words it handles; the listener is offered what is
        // left. With "wave" and "jump", and a speaker who knows just "wave", the listener gets
        // "jump" alone, even if it knows both.
        std::erase_if(remaining, [&](const std::string& trigger) { return event->HandleTrigger(trigger); });
    }
    // Spent even when nobody handled a word, so a revisited line stays quiet.
    used = true;
}

void ConversationSystem::SetTalkingPortraitSide(TalkingSide side) {
    talkingPortraitSide = side;
    Show(leftPortraitArrow, side == TalkingSide::Left);
    Show(rightSpacer, side == TalkingSide::Left);
    Show(rightPortraitArrow, side == TalkingSide::Right);
    Show(leftSpacer, side == TalkingSide::Right);
}

void ConversationSystem::GoForward() {
    SetCurrentDialogueIndex(currentDialogueIndex + 1);
}

void ConversationSystem::GoBack() {
    SetCurrentDialogueIndex(currentDialogueIndex - 1);
}

bool ConversationSystem::OnEscape() {
    if (CanGoForward())
        GoForward();
    else
        CloseConversation();
    return true;
}

void ConversationSystem::CloseConversation() {
    GInput::OnEscapePressedEvent.Remove(this);
    lineSpeech.Stop();
    if (!DialogueLines.empty()) {
        // This is the last line of the text, whichever line is showing; no next line will run its
        // end triggers. It happens while the participants are still set, for CallTriggers finds
        // the events through them.
        DialogueLine& last = DialogueLines.back();
        CallTriggers(last.endTriggerUsed, last.endTriggers, last.talkingPortrait);
    }
    SetEnabled(false);
    SetBlocking(false);
    StopTweens();
    if (contents) {
        animTweenID = TweenValue(
                          contents, [body = contents] { return body->Pivot(); },
                          [body = contents](Vec2 pivot) { body->SetPivot(pivot); }, Vec2(contentPivot.x, bottomPivot),
                          tweenDuration)
                          .Ease(Ease::ExpoOut)
                          .OnComplete(Bind(this,
                                           [this] {
                                               // Held back until the slide ends, so that the
                                               // portraits stay live while the panel is still
                                               // visible.
                                               if (contents) contents->sceneObject->SetActive(false);
                                               Show(title, false);
                                               StopCameras();
                                               leftParticipant = nullptr;
                                               rightParticipant = nullptr;
                                           }))
                          .id;
    }
    if (const Ref<CanvasGroup> group = sceneObject->GetComponent<CanvasGroup>()) {
        group->interactable = false;
        fadeTweenID = TweenAlpha(group, 0.0f, tweenDuration).Ease(Ease::ExpoOut).id;
    }
    conversationEndCallback.Raise();
    if (currentConversationEndCallback) {
        // Taken out before the call: the callback may begin another conversation, which stores its
        // own callback in this field, and clearing afterwards would lose it.
        const DefaultDelegate call = std::move(currentConversationEndCallback);
        currentConversationEndCallback = nullptr;
        call();
    }
}

void ConversationSystem::StopTweens() {
    if (animTweenID > 0) Tween{animTweenID}.Stop();
    if (fadeTweenID > 0) Tween{fadeTweenID}.Stop();
    animTweenID = 0;
    fadeTweenID = 0;
}

}
