/*
 * Checks the conversation panel from the parsing of its text to the closing of its portraits. A
 * test parses a dialogue, sets the two participants, begins the conversation and then moves
 * through it with buttons or Escape, while counters and a string record triggers and end
 * callbacks. The parser is also tested alone, by turning its lines back into a compact string. The
 * panel is a single instance that is reused, so several tests look at what one dialogue leaves
 * behind for the next.
 */
#include "UIFixture.h"
#include "content/choosers/LevelChooser.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "shell/settings/GameSettings.h"
#include "shell/settings/LevelSelectionSettings.h"
#include "ui/conversation/ConversationCamera.h"
#include "ui/conversation/ConversationEvent.h"
#include "ui/conversation/ConversationSystem.h"
#include "ui/input/GInput.h"

namespace WendraGame {
namespace {

/// Two figures, each with a portrait camera and a trigger word, beside the conversation panel.
class Conversation : public UIFixture {
protected:
    // The trigger words are written "Wave" and "nod", while the dialogues say "wave" and "$nod":
    // matching ignores case, and the dollar sign is not part of the word. Stranger has no triggers
    // and serves as a later participant.
    Conversation() : UIFixture(GameID::WendraLearnEditable) {
        Start(R"(
- template: GUI/Conversation/ConversationPanel
- name: Cook
  position: [-3, 0, 0]
  MeshRenderer: {mesh: {shape: sphere}, materials: [{color: coral}]}
  ConversationEvent: {eventTriggers: [{trigger: Wave}]}
  children: [{name: CookCamera, position: [0, 0, -3], Camera: {fieldOfView: 30}, ConversationCamera: {}}]
- name: Child
  position: [3, 0, 0]
  MeshRenderer: {mesh: {shape: box}, materials: [{color: sea}]}
  ConversationEvent: {eventTriggers: [{trigger: nod}]}
  children: [{name: ChildCamera, position: [0, 0, -3], Camera: {fieldOfView: 30}, ConversationCamera: {}}]
- name: Stranger
  MeshRenderer: {mesh: {shape: box}}
  children: [{name: StrangerCamera, position: [0, 0, -3], Camera: {}, ConversationCamera: {}}]
)");
        On<ConversationEvent>("Cook").eventTriggers[0].conversationEvent.Add([this] { ++waves; });
        On<ConversationEvent>("Child").eventTriggers[0].conversationEvent.Add([this] { ++nods; });
    }

    template <class T>
    T& On(std::string_view path) {
        return *harness.Find(path)->GetComponent<T>();
    }

    ConversationSystem& system() { return *ConversationSystem::Instance(); }

    // The order matters: the lines must be parsed before the conversation can begin. A failed
    // assertion here leaves only this helper, and the calling test goes on. The second at the end
    // lets the panel open and the portraits be drawn.
    void Open(const std::string& text) {
        ASSERT_TRUE(system().ParseDialogue(text));
        system().SetParticipantPortraits(harness.Find("Cook"), harness.Find("Child"));
        ASSERT_TRUE(system().BeginConversation([this] { ends += "callback;"; }));
        harness.Run(1);
    }

    /// Whether the portrait shows something other than its camera's background.
    static bool ShowsAFigure(const RenderTexture& texture) {
        const Picture picture = texture.ReadPixels();
        const Color32 middle = picture.At(picture.width / 2, picture.height / 2);
        // A pixel near the corner stands for the background. The differences of the three channels
        // are summed, so 10 in each gives 30 and is still taken as background.
        const Color32 corner = picture.At(2, 2);
        return std::abs(middle.r - corner.r) + std::abs(middle.g - corner.g) + std::abs(middle.b - corner.b) > 40;
    }

    int waves = 0;
    int nods = 0;
    std::string ends;
};

TEST_F(Conversation, ThreeLinesShowWithLivePortraitsAndEachTriggerFiresOnce) {
    system().conversationEndCallback.Add([this] { ends += "subscriber;"; });
    // Gives three lines: "a" on the right, "b" on the left with a trigger fired on entry, and "c"
    // on the right with one fired on leaving.
    Open("(title=T)[R]a[L:wave]b[R:$nod]c");
    EXPECT_TRUE(system().Enabled());
    EXPECT_EQ(TextOf("ConversationPanel/Contents/Title/Label"), "T");
    EXPECT_EQ(system().DialogueCount(), 3);
    EXPECT_EQ(system().TalkingPortraitSide(), TalkingSide::Right);
    EXPECT_TRUE(harness.Find("RightArrow")->ActiveInHierarchy());
    EXPECT_FALSE(system().exitButton->sceneObject->ActiveSelf());

    harness.SaveScreenshot("conversation-open");
    EXPECT_TRUE(ShowsAFigure(*system().leftPortraitRT));
    EXPECT_TRUE(ShowsAFigure(*system().rightPortraitRT));
    EXPECT_EQ(harness.Find("Cook")->layer, 0) << "the figure is back on its own layer once its portrait is drawn";

    Click("ConversationPanel/Contents/Page/Next");
    EXPECT_EQ(system().CurrentDialogueIndex(), 1);
    EXPECT_EQ(system().TalkingPortraitSide(), TalkingSide::Left);
    EXPECT_EQ(waves, 1);
    Click("ConversationPanel/Contents/Page/Next");
    Click("ConversationPanel/Contents/Page/Previous");
    Click("ConversationPanel/Contents/Page/Next");
    EXPECT_EQ(system().CurrentDialogueIndex(), 2);
    EXPECT_EQ(waves, 1);
    EXPECT_EQ(nods, 0) << "an end trigger fires when its line is left";

    Click("ConversationPanel/Contents/Exit");
    EXPECT_EQ(nods, 1);
    // Subscribers of the panel hear of the end before the callback given to BeginConversation.
    EXPECT_EQ(ends, "subscriber;callback;");
    // The system is off at once, while its contents stay active until the slide-out is over.
    EXPECT_FALSE(system().Enabled());
    harness.Run(1);
    EXPECT_FALSE(system().contents->sceneObject->ActiveSelf());
    EXPECT_FALSE(On<Camera>("CookCamera").Enabled()) << "portraits stop drawing once the panel has slid away";
}

TEST_F(Conversation, EscapeGoesForwardAndClosesOnTheLastLine) {
    Open("[L]Hello! I am the cook, and today we make soup together.[R]Yes, let us cook!");
    harness.SaveScreenshot("conversation-left-speaks");
    // With two lines, the first press only moves on and the second closes. Closing must also take
    // the panel off the list of Escape handlers.
    Escape();
    EXPECT_EQ(system().CurrentDialogueIndex(), 1);
    EXPECT_TRUE(system().Enabled());
    Escape();
    EXPECT_FALSE(system().Enabled());
    EXPECT_EQ(ends, "callback;");
    EXPECT_FALSE(GInput::OnEscapePressedEvent.Contains(&system()));
}

TEST_F(Conversation, TextsAreCutIntoLinesOfASideWithTheirTriggers) {
    struct Case {
        std::string text;
        std::string lines; // each line's side, text and triggers; "invalid" when the text is refused
    };
    // A tag without text at the end and text in front of the first tag are refused, but an empty
    // line between tags is kept. Blanks and empty entries in a trigger list are dropped. Side
    // names ignore case, and one that is not recognised, such as "R " with its blank, gives Left.
    const Case cases[] = {
        {"  just talk  ", "Left:just talk:|"},
        {"[r]a[l]", "invalid"},
        {"[R]   [L]b", "Right::|Left:b:|"},
        {"before[R]a", "invalid"},
        {"[p]a[c]b[@intro]c", "Left:a:|Right:b:|Intro:c:|"},
        {"[R: wave ,, $nod ,]a", "Right:a:wave,nod|"},
        {"[R :wave]a", "Left:a:wave|"},
        {"[:wave]a", "Left:a:|"},
        {"+++ hello", "Left:+++ hello:|"},
    };
    // The refused texts log this error, so the harness has to tolerate it.
    harness.AllowError("Invaliding dialogue syntax");
    for (const auto& [text, expected] : cases) {
        std::string lines;
        // The loop below still runs after a refusal. The result stays "invalid" only if the parser
        // has emptied its list, which held the lines of the case before.
        if (!system().ParseDialogue(text)) lines = "invalid";
        for (const DialogueLine& line : system().DialogueLines) {
            lines += fmt::format("{}:{}:", line.talkingPortrait, line.text);
            // Start triggers come before end triggers, in one list. Either may be absent, and
            // value_or then gives an empty one. The comma is left out straight after the colon, so
            // "wave" and "nod" become "Right:a:wave,nod".
            for (const auto* list : {&line.startTriggers, &line.endTriggers})
                for (const std::string& trigger : list->value_or(std::vector<std::string>{}))
                    lines += (lines.back() == ':' ? "" : ",") + trigger;
            lines += "|";
        }
        EXPECT_EQ(lines, expected) << text;
    }
}

/// A chooser that knows whether the child reads sentences, and nothing else.
class ReadingChooser : public LevelChooser {
public:
    explicit ReadingChooser(bool reads) : reads(reads) {}
    LevelList FindNextPlayLevels(int, IGenericModuleChooser&, const LevelNames&) override { return {}; }
    // Other content than sentences is answered with false even for a reader.
    bool CanRead(ContentType content) override { return content == ContentType::Sentences && reads; }

private:
    bool reads;
};

TEST_F(Conversation, AReadingLevelSplitGivesItsFirstPartToAChildWhoDoesNotReadSentencesAndItsLastToOneWhoDoes) {
    struct Case {
        std::string text;
        std::string beginner, reader; // the lines' texts, and "title" when the title shows
    };
    // A title is taken out of the whole text before the split, and each part is then read as a text of its own,
    // which hides it again: in front of the split and after it alike.
    const Case cases[] = {
        {"[R]Hi![L]Hello!+++[R]Good morning, friend![L]Good morning!", "Hi!|Hello!|",
         "Good morning, friend!|Good morning!|"},
        {"one+++two+++three", "one|", "three|"},
        {"(title=Soup)[R]short+++[R]long", "short|", "long|"},
        {"[R]short+++(title=Soup)[R]long", "short|", "long|"},
        {"(title=Soup)[R]no split", "title|no split|", "title|no split|"},
    };
    // The setting is static and outlives the test, so the shipped chooser is kept here and put
    // back below.
    const std::shared_ptr<LevelChooser> shipped = GameSettings::levelSelection->levelChooser;
    // A visible title is put in front of the lines, so one comparison covers both.
    const auto lines = [this](const std::string& text) {
        EXPECT_TRUE(system().ParseDialogue(text)) << text;
        std::string shown = system().title->ActiveSelf() ? "title|" : "";
        for (const DialogueLine& line : system().DialogueLines)
            shown += line.text + "|";
        return shown;
    };
    for (const auto& [text, beginner, reader] : cases) {
        // The chooser has to be in place before the text is parsed, because the parser picks the
        // part.
        GameSettings::levelSelection->levelChooser = std::make_shared<ReadingChooser>(false);
        EXPECT_EQ(lines(text), beginner) << text;
        EXPECT_EQ(system().ReadingPart(), 0);
        GameSettings::levelSelection->levelChooser = std::make_shared<ReadingChooser>(true);
        EXPECT_EQ(lines(text), reader) << text;
    }
    EXPECT_EQ(system().ReadingPart(), 0) << "a text without a split";
    lines("one+++two+++three");
    EXPECT_EQ(system().ReadingPart(), 2) << "the middle part is never shown";
    // Put back before the last check, which needs the chooser that cannot tell.
    GameSettings::levelSelection->levelChooser = shipped;

    // A chooser that cannot tell gives the first part, and says so.
    EXPECT_EQ(lines("first+++second"), "first|");
    EXPECT_EQ(harness.CountLogged("Conversation includes reading level split, but game does not implement it."), 1);
}

TEST_F(Conversation, NothingOpensWithoutLines) {
    harness.ExpectError("Invaliding dialogue syntax");
    // A side without any text yields no line, so there is nothing to begin and the callback must
    // not run either.
    EXPECT_FALSE(system().ParseDialogue("[R]"));
    EXPECT_FALSE(system().BeginConversation([this] { ends += "callback;"; }));
    EXPECT_FALSE(system().Enabled());
    EXPECT_EQ(ends, "");
}

TEST_F(Conversation, APanelDestroyedWhileOpenLeavesNoEscapeHandler) {
    Open("[L]one[R]two");
    // Kept as a plain address, because the instance is gone after the destruction. It then serves
    // only to look for a leftover entry.
    const Object* panel = &system();
    EXPECT_TRUE(GInput::OnEscapePressedEvent.Contains(panel));
    DestroyNow(harness.Find("ConversationPanel"));
    EXPECT_FALSE(GInput::OnEscapePressedEvent.Contains(panel));
    EXPECT_FALSE(ConversationSystem::HasInstance());
}

TEST_F(Conversation, AConversationBegunDuringTheSlideOutStopsTheOldPortraits) {
    Open("[L]one");
    system().CloseConversation();
    // A single step leaves the slide-out under way, so the new conversation starts in the middle
    // of it.
    harness.Step();
    ASSERT_TRUE(system().ParseDialogue("[L]again"));
    // Setting new participants must stop the old cameras at once. The missing right participant
    // leaves the right portrait hidden.
    system().SetParticipantPortraits(harness.Find("Stranger"), nullptr);
    EXPECT_FALSE(On<Camera>("CookCamera").Enabled());
    EXPECT_FALSE(On<Camera>("ChildCamera").Enabled());
    ASSERT_TRUE(system().BeginConversation());
    // Longer than the slide-out takes, so a leftover one would have hidden the contents by now.
    harness.Run(1.5);
    EXPECT_TRUE(system().contents->sceneObject->ActiveSelf()) << "the old slide-out must not hide it";
    EXPECT_TRUE(On<Camera>("StrangerCamera").Enabled());
    EXPECT_FALSE(system().rightPortrait->ActiveSelf());
}

}
}
