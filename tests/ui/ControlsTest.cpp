/*
 * Plays pointer, touch and key input into small scenes and checks how the user interface answers.
 * A test builds its scene from text, hooks callbacks that append words to one shared log, sends
 * the input and compares the log, so the order and the number of events are checked together.
 * Fades, long presses and double clicks depend on time, so those tests run the harness for a
 * stretch between inputs. Pausing and locking input are global switches that several tests flip on
 * purpose.
 */
#include "UIFixture.h"
#include "core/run/Game.h"
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Raycaster.h"
#include "engine/platform/Platform.h"
#include "engine/routine/Time.h"
#include "player/PlayerHandler.h"
#include "player/records/PlayerProgress.h"
#include "shell/CanvasGroupFade.h"
#include "ui/controls/Tooltip.h"
#include "ui/controls/TutorialButton.h"
#include "ui/input/EventDispatcher.h"
#include "ui/input/GInput.h"
#include "ui/input/GUIHandler.h"
#include "ui/input/Gestures.h"
#include "ui/objects/GameObjectExtensions.h"

namespace WendraGame {
namespace {

// The centre of a 1280 by 720 screen, the size on which expected values such as the tooltip's
// right edge at 1280 rest.
constexpr Vec2 MIDDLE(640, 360);

// Deriving from Object lets a test pass itself as the owner of the listeners it adds.
class Controls : public UIFixture, public Object {
protected:
    /// Starts a scene with these objects on a canvas named Page.
    void StartPage(const std::string& objects) { Start("- {name: Page, Canvas: {}, children: [" + objects + "]}"); }

    template <class T>
    T& Get(std::string_view name) const {
        // The result is dereferenced unchecked, so the object must exist and carry a T.
        return *harness.Find(name)->GetComponent<T>();
    }

    std::string HitAt(Vec2 point) const {
        const std::vector<PointerHit> hits = EventSystem::RaycastAll(point);
        return hits.empty() ? "" : hits.front().object->name;
    }

    std::string heard;
};

TEST_F(Controls, AClickNeedsARunningGameAndAClickableObjectInView) {
    Start("- {name: Ball, SpriteRenderer: {sprite: builtin/disc}, CircleCollider2D: {}}");
    const Ref<SceneObject> ball = harness.Find("Ball");
    EventDispatcher::AddEventListener<MouseDownEvent>(ball, this, [this] { heard += "down "; });
    EventDispatcher::AddEventListener<MouseClickedEvent>(ball, this,
                                                         [this](const BaseEvent& e) { heard += e.sender->name; });
    const auto heardOfClick = [&] {
        // Emptied before each click, so an old entry cannot pass for a new one.
        heard.clear();
        harness.Click(MIDDLE);
        return heard;
    };

    EXPECT_EQ(heardOfClick(), "down Ball");
    Game::SetPaused(true, PauseCause::manual);
    EXPECT_EQ(heardOfClick(), "");
    Game::SetPaused(false, PauseCause::manual);
    GameObjectExtensions::SetClickable(ball, false);
    EXPECT_EQ(heardOfClick(), "");
    GameObjectExtensions::SetClickable(ball, true);

    // The notification goes straight to the dispatcher, so the silence at scale 0 does not come
    // from a pointer missing a vanished ball.
    GameObjectExtensions::SetScale(ball, 0);
    Get<EventDispatcher>("Ball").NotifyMouseClicked();
    EXPECT_EQ(heard, "");
    // The size is restored first, or the last silence could be due to the scale instead of Reset.
    GameObjectExtensions::SetScale(ball, 1);
    EventDispatcher::Reset(ball);
    EXPECT_EQ(heardOfClick(), "");
}

TEST_F(Controls, LogicalCoordinatesSpanTheScreenAndGrowDownwards) {
    const Ref<SceneObject> item = SceneObject::Create("Item");
    GameObjectExtensions::SetLogicalPosition(item, 1, 0.5f);
    // Logical x is multiplied by the aspect ratio, 1280 / 720 = 1.7778, while y is only negated.
    EXPECT_NEAR(item->transform->LocalPosition().x, 1.7778f, 1e-4f);
    EXPECT_EQ(item->transform->LocalPosition().y, -0.5f);
    EXPECT_FLOAT_EQ(GameObjectExtensions::GetLogicalPositionX(item), 1);
}

TEST_F(Controls, EscapeGoesToTheNewestHandlerThatWantsItAndSurvivesAFailedLoad) {
    StartPage("{template: widgets/Button, name: Older, ClickOnEsc: {}}, {name: Newer, CloseOnClick: {}}");
    Get<Button>("Older").onClick.Add(this, [this] { heard += "older "; });
    GInput::inputEnabled = false;
    Escape();
    // The second of the three presses falls between clearing and restoring the handlers, which is
    // why the log ends with two entries and not three.
    GInput::ClearEscapeHandlers(true);
    Escape();
    GInput::RestorePreviousEscapeHandlers();
    Escape();
    EXPECT_EQ(heard, "older older ");
    EXPECT_FALSE(menus().InMenus());
}

TEST_F(Controls, TheLastModalObjectGivesInputBackEvenWithoutAHolder) {
    StartPage("{name: A}, {name: B}");
    const Ref<Raycaster> caster = harness.Find("Page")->GetComponent<Raycaster>();
    DestroyNow(harness.Find("UI Holder"));
    GUIHandler::RegisterRaycaster(caster);
    // A is begun twice but counts once, so two ends are enough for these three calls.
    for (const char* name : {"A", "A", "B"})
        GUIHandler::BeginModalObject(harness.Find(name));
    GUIHandler::EndModalObject();
    // The negated "or" demands that both are still off, because one modal object remains open.
    EXPECT_FALSE(caster->Enabled() || GInput::inputEnabled);
    GUIHandler::EndModalObject();
    EXPECT_TRUE(caster->Enabled() && GInput::inputEnabled);
}

TEST_F(Controls, AModalPopUpMovesToItsCanvasAndGoesAtAClickOutside) {
    Start("- {name: PopUp, RectTransform: {size: 200}, Image: {}, "
          "CanvasSwitcher: {makeModal: true, deactivateWhenClickedOutside: true}}");
    // The path shows that the switcher has moved the pop-up. The reference is kept because it
    // turns false once the object is gone.
    const Ref<SceneObject> popUp = harness.Find("ModalCanvas/PopUp");
    harness.Click(MIDDLE);
    // The pop-up is 200 wide around the middle and reaches x = 740. A drag that starts inside and
    // ends at 1000 must not count as a click outside; the plain click there later does.
    harness.Drag(MIDDLE, {1000, 360});
    ASSERT_TRUE(popUp);
    EXPECT_FALSE(GInput::inputEnabled);
    harness.Click(Vec2(1000, 360));
    EXPECT_FALSE(popUp);
    EXPECT_TRUE(GInput::inputEnabled);
}

TEST_F(Controls, APauseTakesAFadeBackAndGivesControlsTheirOwnStates) {
    StartPage(
        "{name: Note, CanvasGroupFade: {}, DisableUI: {disableOnPause: true, selectables: [On, Off]}},"
        "{template: widgets/Button, name: On}, {template: widgets/Button, name: Off, Button: {interactable: false}}");
    // The values fit a hold of 2 s followed by a fade of 1 s: half gone at 2.5 s. The pause sets
    // the fade back to its start, so 1.9 s after it the note is still full and at 3.1 s it is
    // gone.
    harness.Run(2.5);
    EXPECT_NEAR(Get<CanvasGroup>("Note").alpha, 0.5f, 0.05f);
    Game::SetPaused(true, PauseCause::manual);
    EXPECT_EQ(Get<CanvasGroup>("Note").alpha, 1);
    EXPECT_FALSE(Get<Button>("On").interactable);

    Game::SetPaused(false, PauseCause::manual);
    EXPECT_TRUE(Get<Button>("On").interactable);
    // Off was not interactable before the pause, so ending the pause must restore the earlier
    // state and not simply switch everything on.
    EXPECT_FALSE(Get<Button>("Off").interactable);
    harness.Run(1.9);
    EXPECT_EQ(Get<CanvasGroup>("Note").alpha, 1);
    harness.Run(1.2);
    EXPECT_EQ(Get<CanvasGroup>("Note").alpha, 0);
}

TEST_F(Controls, OnlyAQuickDragIsASwipeAndItIsNoClick) {
    StartPage("{name: Pad, Graphic: {}, Button: {}, SwipeEventTrigger: {}}");
    Get<SwipeEventTrigger>("Pad").onSwipe.Add(this, [this](SwipeDirection way, Vec2) { heard += EnumName(way) + " "; });
    Get<Button>("Pad").onClick.Add(this, [this] { heard += "click "; });
    harness.Drag(MIDDLE, MIDDLE + Vec2(0, 300));
    harness.Drag(MIDDLE, MIDDLE + Vec2(-300, 20));
    harness.Drag(MIDDLE, MIDDLE + Vec2(200, 200));
    // The extra argument sets this drag apart from the quick ones. It adds no swipe, and as it
    // starts and ends on the pad it counts as a click.
    harness.Drag(MIDDLE, MIDDLE + Vec2(0, 200), 60);
    EXPECT_EQ(heard, "UP LEFT DIAGONAL click ");
}

TEST_F(Controls, DoubleClicksComeInPairsAndALongPressIsNoClick) {
    StartPage("{template: widgets/Button, ButtonDoubleClick: {}, ButtonLongPress: {}}");
    Get<ButtonDoubleClick>("Button").doubleClickEvent.Add(this, [this] { heard += "double "; });
    Get<ButtonLongPress>("Button").longPressEvent.Add(this, [this] { heard += "long "; });
    // The last three clicks follow each other closely, after 0.3 s and 0.2 s, yet only one
    // "double" is heard: a click that has completed a pair cannot start another.
    for (const double gap : {0.6, 0.3, 0.2, 0.6}) {
        harness.Click(MIDDLE);
        harness.Run(gap);
    }
    // Added only now, so that the four clicks above stay out of the log. The press is held while
    // the game is paused and still counts as long, and its release must not add "click".
    Get<Button>("Button").onClick.Add(this, [this] { heard += "click "; });
    Game::SetPaused(true, PauseCause::manual);
    harness.MouseDown(MIDDLE);
    harness.Run(3.2);
    harness.MouseUp();
    EXPECT_EQ(heard, "double long ");
}

TEST_F(Controls, FiltersNarrowWhereAGraphicIsHit) {
    StartPage("{name: Behind, Graphic: {}},"
              "{name: Round, RectTransform: {size: 100}, Graphic: {}, CircleButton: {}},"
              "{name: Words, RectTransform: {at: [0, 200], size: [600, 100]}, CanvasLabel: {text: Hello}, EULALink: "
              "{}, RichTextRaycastFilter: {}},"
              "{name: Veil, Graphic: {}, PreventRayCast: {}}");
    // The circle has a radius of 50. A point 49 to the right is inside; (45, 45) is within the
    // square but about 64 from the centre, so the hit falls through. Veil comes last and lies on
    // top, yet lets the pointer pass.
    EXPECT_EQ(HitAt(MIDDLE + Vec2(49, 0)), "Round");
    EXPECT_EQ(HitAt(MIDDLE + Vec2(45, 45)), "Behind");
    EXPECT_EQ(HitAt(MIDDLE + Vec2(0, 200)), "Words");
    // Inside the 600 wide rectangle of Words but beside its short text, so the filter lets the hit
    // through.
    EXPECT_EQ(HitAt(MIDDLE + Vec2(200, 200)), "Behind");
}

TEST_F(Controls, LinksOpenOnlyWebAndMailAddresses) {
    // Logs the address instead of opening it and reports success, since the log is never empty
    // after the append.
    Platform::Facts().openUrl = [this](const std::string& url) { return !(heard += url + " ").empty(); };
    StartPage("{name: Terms, CanvasLabel: {}, EULALink: {}}");
    for (const std::string url : {"https://example.org", "file:///bin/sh", "--help", "mailto:me@example.org"}) {
        Get<Label>("Terms").text = "<link=\"" + url + "\">mmmmm</link>";
        harness.Click(MIDDLE);
        // A click beside the text must open nothing, so an accepted address appears once.
        harness.Click(MIDDLE + Vec2(300, 0));
    }
    EXPECT_EQ(heard, "https://example.org mailto:me@example.org ");
}

TEST_F(Controls, ATooltipPointsAtItsTargetAndStaysOnScreen) {
    const std::string tip =
        "TouchTooltipTrigger: {tooltipText: Shows how well the child knows each of the letters so far.}";
    StartPage("{template: widgets/IconButton, name: Inner, " + tip + "}," +
              "{template: widgets/IconButton, name: Outer, RectTransform: {anchor: Right}, " + tip + "}");
    harness.MoveMouse(MIDDLE);
    harness.SaveScreenshot("tooltip");
    EXPECT_NEAR(Get<RectTransform>("Tooltip").WorldBounds().Min().y, MIDDLE.y + 44, 0.5f);
    EXPECT_TRUE(SceneObject::Find("LowerArrow"));

    harness.MoveMouse({1240, 360});
    // Centred on its target the bubble would leave the screen, so it is pushed back to the edge
    // and the lower arrow is not used.
    EXPECT_NEAR(Get<RectTransform>("Tooltip").WorldBounds().Max().x, 1280, 0.5f);
    EXPECT_FALSE(SceneObject::Find("LowerArrow"));
    harness.MoveMouse({900, 100});
    EXPECT_FALSE(Tooltip::TooltipActive());

    Platform::Facts().isMobile = true;
    harness.Tap(MIDDLE);
    EXPECT_TRUE(Tooltip::TooltipActive());
    harness.Tap(MIDDLE);
    EXPECT_FALSE(Tooltip::TooltipActive());
}

TEST_F(Controls, TabWalksThroughADialogInReadingOrder) {
    menus().ShowTextFieldDialog("Name", "", {}, "Aino");
    harness.Run(0.3);
    // The third Tab wraps round to the input field, from where Shift and Tab step back to the OK
    // button.
    for (const char* next : {"CancelButton", "OKButton", "InputField"}) {
        harness.Press(KeyCode::Tab);
        EXPECT_EQ(EventSystem::Selected()->name, next);
    }
    harness.Press(KeyCode::Tab, {KeyCode::LeftShift});
    EXPECT_EQ(EventSystem::Selected()->name, "OKButton");
}

TEST_F(Controls, AHintWaitsForItsTurnAndIsGoneForGoodAfterOnePress) {
    PlayerHandler::SetTestPlayer();
    const std::string shop = "{template: widgets/Button, name: Shop, TutorialButton: "
                             "{key: Shop, prereqKey: LevelButton, tutorialObjectPrefabs: [\"res:widgets/Spinner\"]}}";
    StartPage(shop);
    // A press made before the prerequisite is met must not use up the hint, which still has to
    // appear afterwards.
    Click("Shop");
    EXPECT_FALSE(SceneObject::Find("Shop/Spinner"));
    PlayerHandler::CurrentPlayer()->progress()->AddToList(ProgressID::playerTutorial, TutorialKey::LevelButton, true);
    harness.Step();
    EXPECT_TRUE(SceneObject::Find("Shop/Spinner"));

    Click("Shop");
    EXPECT_FALSE(SceneObject::Find("Shop/Spinner"));
    // The same page is built anew for the same player, so the hint can only be known as done from
    // the player's progress.
    StartPage(shop);
    EXPECT_FALSE(harness.Find("Shop")->GetComponent<TutorialButton>());
}

}
}
