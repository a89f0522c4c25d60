/*
 * Shows the player's figure in small scenes and checks its clothes, colours, face, gaze, walk,
 * scaling and drawing cost, with each test run for both avatar models. Two things are compared
 * throughout: the settings stored with the player, reached through look(), and the figure built
 * from them, held in avatar. A scene has to be started before the figure is used, and starting
 * another builds a new figure. Changes to stored settings that should shape the figure from its
 * start are therefore made first.
 */
#include "avatar/AvatarColors.h"
#include "avatar/PlayerAvatar.h"
#include "avatar/PlayerAvatarSettings.h"
#include "avatar/TimedAvatarScaler.h"
#include "avatar/face/EyeFollower.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "avatar/items/WearableItem.h"
#include "avatar/items/WearableItems.h"
#include "avatar/model/NewAvatarCustomization.h"
#include "avatar/motion/AvatarAnimationAdjuster.h"
#include "core/run/Game.h"
#include "engine/animation/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/FramePacing.h"
#include "engine/render/Material.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/DetailLevels.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "engine/routine/Time.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

using enum AvatarSlot;

constexpr int32_t CURLS = 102, CAP = 201, BEANIE = 202, CROWN = 207, HOODIE = 302, SHORTS = 401, WELLIES = 501;

class Avatar : public PlayerFixture, public testing::WithParamInterface<AvatarModelType> {
protected:
    // The extra text goes inside the avatar's own entry, so a test can add components to it. The
    // model is chosen before the scene starts, because the figure is built from that choice.
    void Show(const std::string& moreComponents = "") {
        GameSettings::playerCreation.avatarModel = GetParam();
        harness.StartSceneText(
            "- {name: Camera, tag: MainCamera, position: [0, 0, -10], Camera: {orthographic: true}}\n"
            "- {template: Avatar/PlayerAvatar, " +
            moreComponents + "}");
        avatar = PlayerAvatar::FindActivePlayerAvatar()->GetComponent<PlayerAvatar>();
    }

    // Asks for the current player at each call, so it stays right after SaveAndRestart.
    PlayerAvatarSettings& look() const { return *player().avatarSettings(); }
    void Wear(int32_t itemID) { avatar->WearItem(WearableItems::Instance().GetPrefab(itemID), true, true); }

    // Gives 0 when the slot shows nothing, whether it is empty or its item is covered by another,
    // as trousers are by a dress.
    int32_t Worn(AvatarSlot slot) const {
        const Ref<WearableItem> item = avatar->GetEquippedVisibleItem(slot);
        return item ? item->prefabID : 0;
    }

    // The slot must show an item, since the result is used without a check.
    Ref<MeshRenderer> RendererOf(AvatarSlot slot) const {
        return avatar->GetEquippedVisibleItem(slot)->GetComponentInChildren<MeshRenderer>();
    }

    Ref<PlayerAvatar> avatar;
};

TEST_P(Avatar, ANewPlayerWearsTheDefaults) {
    player().SetGender(Gender::girl);
    Show();
    EXPECT_EQ(Worn(hair), DefaultItems::DEFAULT_HAIR_FEMALE);
    for (const AvatarSlot slot : {shirt, pants, hands, feet})
        EXPECT_EQ(Worn(slot), DefaultItems::GetDefaulSlotItemID(slot, Gender::girl));
    // Defaults are worn without being recorded, so the stored list holds only what was put on.
    EXPECT_TRUE(look().GetEquippedItems().empty());
    // The figure is about one unit high, which the pixel sizes in the detail test count on.
    EXPECT_NEAR(avatar->GetBounds().size.y, 1, 0.06f);
}

TEST_P(Avatar, ItemsAndColorsSurviveARestart) {
    Show();
    Wear(SHORTS);
    Wear(CAP);
    // Takes the same slot as the cap and replaces it, so only the shorts and the beanie are in the
    // list after the restart.
    Wear(BEANIE);
    look().SetPantsColorUnlock({AvatarColors::DEFAULT_CLOTHES_COLOR_IDS[1]});
    look().SetHairColorUnlock({AvatarColors::DEFAULT_HAIR_COLOR_IDS[2]});
    const Color pantsColor = look().PantsColor(), hairColor = look().HairColor();
    // Leaves the avatar's scene before the restart, so the figure checked afterwards is built anew
    // from the saved data.
    harness.StartSceneText("[]");
    SaveAndRestart();
    Show();
    EXPECT_EQ(look().GetEquippedItems(), (std::vector{SHORTS, BEANIE}));
    EXPECT_EQ(Worn(hat), BEANIE);
    EXPECT_EQ(RendererOf(pants)->SharedMaterial()->ShownColor(), pantsColor);
    EXPECT_EQ(RendererOf(hair)->SharedMaterial()->ShownColor(), hairColor);
}

TEST_P(Avatar, ItemsPushOutWhatTheyCover) {
    Show();
    Wear(SHORTS);
    Wear(DefaultItems::DEFAULT_DRESS);
    EXPECT_EQ(Worn(pants), 0);
    // The shorts push the dress out in turn, and the shirt slot falls back to its default instead
    // of staying bare.
    Wear(SHORTS);
    EXPECT_EQ(Worn(shirt), DefaultItems::DEFAULT_SHIRT);

    Wear(WELLIES);
    EXPECT_EQ(Worn(feet), 0);
    // The boot is looked for under the foot bone, because the feet themselves are hidden while it
    // is worn.
    EXPECT_TRUE(avatar->GetLeftFootBone()->FindDescendant("Wellies"));
    EXPECT_TRUE(avatar->UnWearItem(shoes, true));
    harness.Step();
    EXPECT_FALSE(avatar->sceneObject->FindDescendant("Wellies"));
    // Neither the dress that was pushed out nor the boots taken off remain in the list.
    EXPECT_EQ(look().GetEquippedItems(), std::vector{SHORTS});
}

TEST_P(Avatar, AHatFlattensTheHairUntilItComesOff) {
    Show();
    Wear(CURLS);
    // A copy, so that the loop can compare with the untouched curls after the renderer's mesh has
    // changed.
    const std::vector<Vec3> curls = RendererOf(hair)->mesh->vertices;
    const float height = RendererOf(hair)->LocalBounds().Max().y;
    // The first round ends with no hat and the second with the crown, which leaves the curls
    // unpressed. A second round also shows that pressing starts from the original hair each time.
    for (const int32_t lastHat : {0, CROWN}) {
        Wear(CAP);
        harness.Step();
        // One hat straight after another: if already pressed hair were taken for the original
        // here, the curls could not come back below.
        Wear(BEANIE);
        harness.Step();
        EXPECT_LT(RendererOf(hair)->LocalBounds().Max().y, height - 0.4f);
        DetailLevels* forms = RendererOf(hair)->mesh->Details();
        ASSERT_TRUE(forms) << "the pressed hair keeps its forms for where it is small";
        ASSERT_TRUE(forms->At(4));
        EXPECT_LT(forms->At(4)->LocalBounds().Max().y, height - 0.4f) << "and they are pressed down too";
        if (lastHat)
            Wear(lastHat);
        else
            avatar->UnWearItem(hat, true);
        harness.Step();
        // Compares exactly, for the original shape must return and not a close reconstruction of
        // it.
        EXPECT_TRUE(RendererOf(hair)->mesh->vertices == curls);
    }
    // The second round left the crown on the curls. The default male hair is lower, so the crown
    // has to sink when the hair beneath it changes.
    const float crownOnCurls = RendererOf(hat)->transform->Position().y;
    Wear(DefaultItems::DEFAULT_HAIR_MALE);
    EXPECT_LT(RendererOf(hat)->transform->Position().y, crownOnCurls - 0.03f);
}

TEST_P(Avatar, UnknownIdentifiersGiveTheDefaultLook) {
    const Color defaultHair = look().HairColor();
    // Writes the list directly, past the checks of wearing. Showing the figure drops the unknown
    // ID but keeps both hats, of which the first is the one seen.
    look().GetEquippedItems() = {987654, CAP, BEANIE};
    look().SetHairColorPrefabID(987654);
    look().SetNewSkinColorPrefabID(987654);
    look().SetHeadModel(HeadModel{200});
    look().SetEarsModel(EarModel{5});
    look().SetEyeBrowsModel(EyeBrowModel{6});
    Show();
    EXPECT_EQ(look().GetEquippedItems(), (std::vector{CAP, BEANIE}));
    EXPECT_EQ(Worn(hat), CAP);
    EXPECT_EQ(RendererOf(hair)->SharedMaterial()->ShownColor(), defaultHair);
    EXPECT_TRUE(avatar->GetHeadModel()->ActiveInHierarchy());
    if (avatar->IsNewAvatarModel())
        EXPECT_EQ(avatar->GetNewAvatarSkinMaterial()->GetColor("_ColorBase"), look().SkinColor());
}

TEST_P(Avatar, AnExpressionWearsOffUnlessItIsHeld) {
    Show();
    const Ref<MeshRenderer> head = avatar->GetHeadModel()->GetComponent<MeshRenderer>();
    const auto laugh = [&] {
        // The two models name the same shape differently. Its weight is 100 when fully shown and 0
        // when gone.
        return head->BlendShapeWeight(head->BlendShapeIndex(avatar->IsNewAvatarModel() ? "Laugh" : "Happy"));
    };
    const auto expressions = avatar->GetComponent<BaseAvatarExpressions>();
    expressions->SetCurrentExpression("laugh");
    expressions->holdExpression = true;
    harness.Run(4);
    EXPECT_EQ(laugh(), 100);
    expressions->holdExpression = false;
    harness.Run(8.5);
    EXPECT_EQ(laugh(), 0);
}

TEST_P(Avatar, TheEyesLookTowardsTheTarget) {
    Show();
    // With the animation off, only the gaze can move the iris between the two readings.
    avatar->GetAnimator()->SetEnabled(false);
    const Ref<EyeFollower> eyes = avatar->GetComponent<EyeFollower>();
    const auto irisLookingAt = [&](Vec3 target) {
        eyes->lookAtPosition = target;
        harness.Run(0.5);
        const Ref<MeshRenderer> iris = eyes->leftEye->GetComponent<MeshRenderer>();
        return iris->transform->TransformPoint(iris->LocalBounds().center);
    };
    // The first target lies 4 units further right and 4 higher than the second, so the difference
    // must be positive on both axes, wherever the iris rests.
    const Vec3 shift = irisLookingAt({2, 3, -1}) - irisLookingAt({-2, -1, -1});
    EXPECT_GT(shift.x, 0.005f);
    EXPECT_GT(shift.y, 0.005f);
}

TEST_P(Avatar, WalksToItsTargetAndTurnsBackAboutItsUpright) {
    Show("AvatarAnimationAdjuster: {x: true, z: true, facingTarget: Camera, targetPosition: [0.2, 0, 0]}");
    const auto adjuster = avatar->GetComponent<AvatarAnimationAdjuster>();
    harness.Run(0.2);
    EXPECT_FALSE(adjuster->IsMoving());
    adjuster->SetTargetX(4.5f);
    harness.Run(0.25);
    // A quarter of a second in, the animator is still blending, so the walk is its next state and
    // not yet its current one.
    EXPECT_TRUE(avatar->GetAnimator()->NextState().IsName("Move"));
    EXPECT_GT(avatar->transform->Forward().x, 0.95f);
    harness.Run(3);
    EXPECT_NEAR(avatar->transform->Position().x, 4.5f, 0.04f);
    // Having arrived, it faces the camera again, which stands towards negative z.
    EXPECT_LT(avatar->transform->Forward().z, -0.9f);
    EXPECT_TRUE(avatar->GetAnimator()->CurrentState().IsName("Idle"));

    // What it faces now lies straight behind it, where the shortest turn has no side to go by.
    avatar->transform->SetRotation(Math::NO_ROTATION);
    Camera::Main()->transform->SetPosition(avatar->transform->Position() + Vec3(0, 0, -10));
    for (int frame = 0; frame < 60; ++frame) {
        harness.Step();
        // Checked in every frame, because a turn that tips over the head could still end facing
        // the right way.
        ASSERT_GT(avatar->transform->Up().y, 0.99f) << "frame " << frame;
    }
    EXPECT_LT(avatar->transform->Forward().z, -0.99f);
}

TEST_P(Avatar, ARaisedArmTakesItsSleeveButNotTheShirt) {
    Show();
    Wear(HOODIE);
    // Stops the animation from overwriting the arm's rotation set below.
    avatar->GetAnimator()->SetEnabled(false);
    const Bounds resting = RendererOf(shirt)->WorldBounds();
    const Vec3 hem = RendererOf(shirt)->PosedMesh()->vertices[4];
    avatar->sceneObject->FindDescendant("RightArm")->transform->SetLocalEulerAngles({0, 0, 70});
    EXPECT_GT(RendererOf(shirt)->WorldBounds().size.x, resting.size.x + 0.05f);
    EXPECT_TRUE(Math::Approximately(RendererOf(shirt)->PosedMesh()->vertices[4], hem));
}

TEST_P(Avatar, AScaleEffectResumesForTheTimeItHadLeft) {
    // Looks the head up at each call, so it follows avatar to the new figure after another Show.
    const auto headScale = [&] { return avatar->sceneObject->FindDescendant("Head")->transform->LocalScale().x; };
    Show();
    Game::PersistentObject()->AddComponent<TimedAvatarScaler>()->StartScaler(Vec3(2), 5, AvatarBodyPart::Head, 1,
                                                                             false);
    harness.Run(1.5);
    EXPECT_EQ(headScale(), 2);
    // The scaler sits on the persistent object and survives the change of scene, so it must act on
    // the new figure too.
    Show();
    EXPECT_EQ(headScale(), 2);

    // Two of the effect's five minutes are used up as play time, which leaves 180 s: it still
    // holds after 178 s and is over after 182 s.
    analysisData().IncreaseModuleTime("Map", 120'000);
    harness.StartSceneText("[]");
    // With the running scaler gone, only the saved data can bring the effect back.
    DestroyNow(TimedAvatarScaler::Find());
    SaveAndRestart();
    Show();
    harness.Run(178);
    EXPECT_EQ(headScale(), 2);
    harness.Run(4);
    EXPECT_EQ(headScale(), 1);
    EXPECT_FALSE(TimedAvatarScaler::Find());
    // The saved data goes with the effect, or the next start would resume it again.
    EXPECT_FALSE(progress().Contains(ProgressID::avatarScalerData));
}

// A figure that fills the screen, left standing for 20 s as a window shows it: it breathes and blinks, yet between
// breaths it rests, so most frames show nothing new.
TEST_P(Avatar, AStandingFigureBreathesAndBlinksButMostFramesShowNothingNew) {
    GameSettings::playerCreation.avatarModel = GetParam();
    harness.StartSceneText(
        "- {name: Camera, tag: MainCamera, position: [0, 0.5, -10], Camera: {orthographic: true, orthographicSize: "
        "0.6}}\n- {template: Avatar/PlayerAvatar}");
    avatar = PlayerAvatar::FindActivePlayerAvatar()->GetComponent<PlayerAvatar>();
    const Ref<Transform> head = avatar->sceneObject->FindDescendant("Head")->transform;
    const Ref<MeshRenderer> face = avatar->GetHeadModel()->GetComponent<MeshRenderer>();
    harness.Run(1);
    FramePacer pacer;
    float lowest = INFINITY;
    float highest = -INFINITY;
    bool blinked = false;
    int drawn = 0;
    constexpr int FRAMES = 20 * 60;
    for (int frame = 0; frame < FRAMES; frame++) {
        harness.Step();
        lowest = std::min(lowest, head->Position().y);
        highest = std::max(highest, head->Position().y);
        // Read before the pacer can skip the frame, like the head's height, so breath and blink
        // are noticed even in frames that are not drawn.
        blinked |= face->BlendShapeWeight(0) > 50;
        if (!pacer.ShouldDraw(Time::realTime)) continue;
        Rendering::DrawFrame(pacer.ChangedAreas());
        // Tells the pacer what has been shown, so that it can judge later frames against it.
        pacer.Drawn(Time::realTime);
        drawn++;
    }
    EXPECT_GT(highest - lowest, 0.005f) << "the breath lifts the head";
    EXPECT_TRUE(blinked);
    EXPECT_GT(drawn, 10) << drawn << " frames drawn";
    // The limit is 1200 / 16 = 75 drawn frames in 20 s, while the lower bound above catches a
    // pacer that hardly draws at all.
    EXPECT_LT(drawn, FRAMES / 16) << drawn << " of " << FRAMES << " frames drawn";
}

// A runner in the distance is drawn with a fraction of its triangles; one that fills the wardrobe keeps them all. One
// shown as a smaller figure, as a runner in a race is, takes that one's forms.
TEST_P(Avatar, ASmallFigureIsDrawnWithCoarserFormsAndANearOneIsNot) {
    Show();
    const Ref<Camera> camera = harness.Find("Camera")->GetComponent<Camera>();
    const Ref<FigureDetail> detail = avatar->GetComponent<FigureDetail>();
    ASSERT_TRUE(detail);
    const auto triangles = [&](float figurePixels, bool asFigure, float shownAs = 1) {
        // A view a hair apart, for the forms are chosen anew only where the view or the figure has changed.
        camera->orthographicSize = 720 / figurePixels / 2 * (asFigure ? 1 : 1.0001f) * (shownAs == 1 ? 1 : 1.0002f);
        // Switched off, it gives the full count of triangles that the other counts are measured
        // against.
        detail->SetEnabled(asFigure);
        detail->shownAs = shownAs;
        Rendering::DrawFrame();
        return Rendering::Statistics().triangles;
    };
    for (const float pixels : {150.0f, 60.0f}) {
        SCOPED_TRACE(testing::Message() << "a figure " << pixels << " pixels high");
        EXPECT_LT(triangles(pixels, true), triangles(pixels, false) * 0.95);
    }
    // At this size the counts must be equal, since a near figure may lose no triangle.
    EXPECT_EQ(triangles(500, true), triangles(500, false));
    EXPECT_LT(triangles(180, true, 0.7f), triangles(180, true) * 0.95) << "shown as a figure 126 pixels high";
    EXPECT_EQ(triangles(1000, true, 0.7f), triangles(1000, false)) << "shown as one 700 pixels high";
}

INSTANTIATE_TEST_SUITE_P(, Avatar, testing::Values(AvatarModelType::LegacyAvatar, AvatarModelType::NewAvatar));

}
}
