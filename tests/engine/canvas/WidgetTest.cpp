/*
 * Plays a user on the widgets of the CanvasGallery scene: the harness clicks, drags, scrolls and
 * types, and the tests read back values, selection and recorded events. The fixture loads the
 * scene anew for each test, so the expected numbers rest on the values stored there, such as the
 * slider's 0.6. Most tests are one long sequence in which each step starts from the state the last
 * one left. Record collects what an event reports, which also shows the calls that must raise
 * nothing.
 */
#include "engine/canvas/CanvasGroup.h"
#include "engine/canvas/widgets/Button.h"
#include "engine/canvas/widgets/Dropdown.h"
#include "engine/canvas/widgets/InputField.h"
#include "engine/canvas/widgets/ScrollView.h"
#include "engine/canvas/widgets/Slider.h"
#include "engine/canvas/widgets/Toggle.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/text/CanvasLabel.h"
#include "support/Harness.h"

#include <gmock/gmock.h>

namespace WendraGame {
namespace {

using testing::ElementsAre;

class WidgetTest : public testing::Test {
protected:
    WidgetTest() { harness.StartScene("CanvasGallery"); }

    template <class T>
    Ref<T> Get(std::string_view name) {
        return harness.Find(name)->GetComponent<T>();
    }

    Vec2 At(std::string_view name) { return harness.ScreenPointOf(harness.Find(name)); }

    template <class T>
    void Record(Event<T>& event, std::vector<T>& values) {
        // The handler keeps a reference, so the vector must still exist whenever the event is
        // raised.
        event.Add([&values](T value) { values.push_back(value); });
    }

    Harness harness;
};

TEST_F(WidgetTest, AButtonAnswersClicksAndTapsThatEndOnItWhileItIsUsable) {
    int clicks = 0;
    Get<Button>("Play")->onClick.Add([&] { ++clicks; });
    harness.Click("Play");
    harness.Tap(harness.Find("Play"));
    EXPECT_EQ(clicks, 2);
    // None of these adds to the count: a press let go over another object, Space after using the
    // pointer, and a click while the group on Cards makes the button unusable.
    harness.Drag(At("Play"), At("Hero"));
    harness.Press(KeyCode::Space);
    harness.Find("Cards")->AddComponent<CanvasGroup>()->interactable = false;
    harness.Click("Play");
    EXPECT_EQ(clicks, 2);
}

TEST_F(WidgetTest, AGroupKeepsExactlyOneToggleOn) {
    std::vector<bool> lower;
    Record(Get<Toggle>("Lower")->onValueChanged, lower);
    // Lower is on from the start, so this click changes nothing and raises no event. The click on
    // Upper then turns Lower off, the first SetIsOn turns it on again, and the second, with no
    // change, is silent.
    harness.Click("Lower");
    harness.Click("Upper");
    EXPECT_TRUE(Get<Toggle>("Upper")->IsOn());
    Get<Toggle>("Lower")->SetIsOn(true);
    Get<Toggle>("Lower")->SetIsOn(true);
    EXPECT_THAT(lower, ElementsAre(false, true));
    EXPECT_FALSE(Get<Toggle>("Upper")->IsOn());
}

TEST_F(WidgetTest, ASliderFollowsPointerKeysAndCode) {
    const Ref<Slider> slider = Get<Slider>("Volume");
    harness.Click("Volume");
    EXPECT_NEAR(slider->Value(), 0.5, 0.001);
    // The pointer goes far past the end and off the track, yet the value stops at 1.
    harness.Drag(At("Volume"), At("Volume") + Vec2(400, 90));
    EXPECT_EQ(slider->Value(), 1);
    std::vector<float> values;
    Record(slider->onValueChanged, values);
    // 7 is held to 1, which the slider already has, so nothing is recorded. The arrow then takes
    // off a tenth, and -1 is held to 0.
    slider->SetValue(7);
    harness.Press(KeyCode::LeftArrow);
    slider->SetValue(-1);
    EXPECT_THAT(values, ElementsAre(0.9f, 0));
}

TEST_F(WidgetTest, AScrollViewCoastsStretchesAndSpringsBack) {
    const Ref<ScrollView> view = Get<ScrollView>("Days");
    EXPECT_NEAR(view->VerticalPosition(), 1, 0.001);
    // Position 1 is the top and 0 the bottom, so dragging the content upwards lowers the value. It
    // must go on falling after the release.
    harness.Drag(At("Days"), At("Days") + Vec2(0, 20), 5);
    const float released = view->VerticalPosition();
    EXPECT_LT(released, 1);
    harness.Step(3);
    EXPECT_LT(view->VerticalPosition(), released);

    view->SetVerticalPosition(1.5f);
    EXPECT_NEAR(view->VerticalPosition(), 1.5, 0.001);
    harness.Run(1.5);
    EXPECT_NEAR(view->VerticalPosition(), 1, 0.01);
    harness.Scroll(At("Days"), -10);
    EXPECT_NEAR(view->VerticalPosition(), 0, 0.001);
    harness.Drag(At("Days/Scrollbar/Handle"), At("Days") + Vec2(0, 300));
    EXPECT_NEAR(view->VerticalPosition(), 1, 0.001);
    // An upward velocity set from code moves the content just as a coasting drag does.
    view->velocity = {0, 100};
    harness.Step(5);
    EXPECT_LT(view->VerticalPosition(), 0.95);
}

// The spring takes a stretch back to the very end within a few tenths of a second, and the content then rests, rather
// than creeping on towards it by ever smaller fractions of a pixel.
TEST_F(WidgetTest, AStretchedScrollViewSpringsBackToItsEndAndRests) {
    const Ref<ScrollView> view = Get<ScrollView>("Days");
    for (const float stretched : {1.5f, 1.05f, -0.3f}) {
        SCOPED_TRACE(stretched);
        view->SetVerticalPosition(stretched);
        int moves = 0;
        float last = view->VerticalPosition();
        for (int frame = 0; frame < 60; frame++) {
            harness.Step();
            // This keeps the number of the last frame with movement, not a count of moving frames,
            // so a late creep after a pause would show: movement last seen in frame 20 gives 21.
            if (view->VerticalPosition() != last) moves = frame + 1;
            last = view->VerticalPosition();
        }
        EXPECT_EQ(view->VerticalPosition(), stretched > 1 ? 1.0f : 0.0f);
        EXPECT_EQ(view->velocity, Vec2(0));
        EXPECT_LE(moves, 24) << "frames that the content moved in";
    }
}

TEST_F(WidgetTest, ADropdownOpensOverTheOtherWidgetsAndAClickElsewhereOnlyClosesIt) {
    const Ref<Dropdown> dropdown = Get<Dropdown>("Animal");
    std::vector<int> values;
    Record(dropdown->onValueChanged, values);
    harness.Click("Animal");
    harness.Click("Item 2");
    EXPECT_EQ(dropdown->captionText->text, "Fox");
    harness.Click("Animal");
    // A click on the slider's middle would set it to 0.5; its unchanged 0.6 shows that the click
    // went to closing the list.
    harness.Click("Volume");
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_EQ(Get<Slider>("Volume")->Value(), 0.6f);
    harness.Click("Animal");
    harness.Press(KeyCode::DownArrow);
    harness.Press(KeyCode::Return);
    // The arrow and Return went from item 2 to 3, the last one. 9 lies beyond it and adds no
    // event.
    dropdown->SetValue(9);
    EXPECT_THAT(values, ElementsAre(2, 3));
}

TEST_F(WidgetTest, AFieldEditsSelectsPastesAndKeepsItsLimit) {
    const Ref<InputField> field = Get<InputField>("Name");
    std::vector<std::string> submitted;
    Record(field->onSubmit, submitted);
    field->characterLimit = 8;
    harness.Click("Name");
    harness.Type("Väinö\U0001F600");
    // Backspace takes away the whole emoji, four bytes in UTF-8. The next keys cut the last letter
    // and paste it at the front.
    harness.Press(KeyCode::Backspace);
    harness.Press(KeyCode::LeftArrow, {KeyCode::LeftShift});
    harness.Press(KeyCode::X, {KeyCode::LeftControl});
    harness.Press(KeyCode::Home);
    harness.Press(KeyCode::V, {KeyCode::LeftControl});
    EXPECT_EQ(field->GetText(), "öVäin");
    Input::SetClipboardText("<b>\n12345");
    // Five of 8 characters are used, so the paste is cut to its first three. The limit counts
    // characters rather than bytes: the result takes 10 bytes in UTF-8.
    harness.Press(KeyCode::V, {KeyCode::LeftControl});
    EXPECT_EQ(field->GetText(), "ö<b>Väin");

    // The drag starts past the end of the short text and runs beyond its start, so it selects
    // everything and the typing replaces it. Return ends the editing, which is why the x that
    // follows is lost.
    harness.Drag(At("Name"), At("Name") - Vec2(300, 0));
    EXPECT_EQ(field->SelectedText(), field->GetText());
    harness.Type("Aino");
    harness.Press(KeyCode::Return);
    harness.Type("x");
    EXPECT_THAT(submitted, ElementsAre("Aino"));
    EXPECT_EQ(field->GetText(), "Aino");
}

TEST_F(WidgetTest, AMultiLineFieldBreaksLinesAndMovesBetweenThem) {
    const Ref<InputField> field = Get<InputField>("Name");
    field->multiLine = true;
    harness.Click("Name");
    harness.Type("one");
    harness.Press(KeyCode::Return);
    // The caret is at the start of the empty second line, so Up puts it before the first line's
    // text. Down then returns to the second line.
    harness.Press(KeyCode::UpArrow);
    harness.Type("> ");
    harness.Press(KeyCode::DownArrow);
    harness.Type("two");
    EXPECT_EQ(field->GetText(), "> one\ntwo");
}

TEST_F(WidgetTest, APasswordIsNeitherShownNorCopied) {
    const Ref<InputField> field = Get<InputField>("Password");
    std::vector<std::string> ended;
    Record(field->onEndEdit, ended);
    field->Activate();
    harness.Press(KeyCode::A, {KeyCode::LeftControl});
    harness.Press(KeyCode::C, {KeyCode::LeftControl});
    EXPECT_EQ(Input::ClipboardText(), "");
    EXPECT_THAT(field->label->text, testing::StartsWith("••••••"));
    // Clicking elsewhere ends the editing, and the event carries the real text although the label
    // shows dots.
    harness.Click("Hero");
    EXPECT_THAT(ended, ElementsAre("secret"));
}

TEST_F(WidgetTest, TheKeyboardReachesUsableWidgetsOnly) {
    harness.Press(KeyCode::Tab);
    EXPECT_EQ(EventSystem::Selected(), harness.Find("Play"));
    harness.Press(KeyCode::RightArrow);
    EXPECT_NE(EventSystem::Selected(), harness.Find("Later"));
    // The right arrow may have moved the selection, so the way down to Music starts from Play
    // again.
    Get<Button>("Play")->Select();
    harness.Press(KeyCode::DownArrow);
    harness.Press(KeyCode::Space);
    EXPECT_FALSE(Get<Toggle>("Music")->IsOn());

    // With this graphic under UI Holder, Down no longer moves the selection and Space no longer
    // flips Music, which the keys above had turned off.
    SceneObject::Create("Backdrop", harness.Find("UI Holder"))->AddComponent<Graphic>();
    harness.Press(KeyCode::DownArrow);
    harness.Press(KeyCode::Space);
    EXPECT_EQ(EventSystem::Selected(), harness.Find("Music"));
    EXPECT_FALSE(Get<Toggle>("Music")->IsOn());
}

}
}
