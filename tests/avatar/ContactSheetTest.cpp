// Pictures of the avatar for a person to look over, in build/screenshots. Whatever is missing from an item, a clip or
// an expression is logged, and so fails here.
#include "avatar/NPCAvatar.h"
#include "avatar/face/NewAvatarExpressions.h"
#include "avatar/items/WearableItem.h"
#include "avatar/items/WearableItems.h"
#include "economy/cards/ColorsMap.h"
#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/render/Rendering.h"
#include "engine/render/mesh/MeshRenderer.h"
#include "shell/settings/GameSettings.h"
#include "support/game/PlayerFixture.h"

namespace WendraGame {
namespace {

// Each sheet runs for each AvatarModelType in the list at the end. A test calls Begin, fills the
// view with figures, lets frames run and calls Save.
class ContactSheet : public PlayerFixture, public testing::WithParamInterface<AvatarModelType> {
protected:
    // Sets the model before the scene starts, so that figures made afterwards find it chosen. An
    // orthographic view is twice halfHeight tall: Begin(0.58f, 0.53f) shows heights from -0.05 to
    // 1.11.
    void Begin(float halfHeight, float centreY = 0) {
        GameSettings::playerCreation.avatarModel = GetParam();
        harness.StartSceneText(fmt::format("- {{name: Camera, tag: MainCamera, position: [0, {}, -10],"
                                           "   Camera: {{orthographic: true, orthographicSize: {}}}}}",
                                           centreY, halfHeight));
    }

    static Ref<NPCAvatar> Stand(float x, float y, float turn = 0) {
        const Ref<SceneObject> figure = Instantiate("Avatar/NPCAvatar");
        figure->transform->SetPosition({x, y, 0});
        figure->transform->Rotate({0, turn, 0});
        return figure->GetComponent<NPCAvatar>();
    }

    static Color RandomColor(ColorUnlockType type) {
        return ColorsMap::Instance().GetColor(Random::Pick(ColorsMap::Instance().GetColors(type, true)).prefabID);
    }

    /// Gives the figure random colours and features, and the item of that number from each of the slots.
    static void Dress(NPCAvatar& avatar, int number, std::initializer_list<AvatarSlot> slots) {
        NPCAvatarSettings& look = *avatar.npcAvatarSettings;
        look.SetGender(number % 2 ? Gender::girl : Gender::boy);
        look.SetSkinColor(RandomColor(ColorUnlockType::Skin));
        look.SetHairColor(RandomColor(ColorUnlockType::Hair));
        look.SetEyeColor(RandomColor(ColorUnlockType::Eyes));
        look.SetClothesColor(RandomColor(ColorUnlockType::Clothes));
        look.SetPantsColor(RandomColor(ColorUnlockType::Clothes));
        look.SetHeadModel(HeadModel{number % NPCAvatarSettings::NUM_HEADS});
        look.SetEarsModel(EarModel{number % NPCAvatarSettings::NUM_EARS});
        look.SetEyeBrowsModel(EyeBrowModel{number % NPCAvatarSettings::NUM_EYEBROWS});
        for (const AvatarSlot slot : slots) {
            std::vector<int32_t> itemIDs = WearableItems::Instance().prefabsMap.Keys();
            // Each slot starts again from the whole list of keys and keeps just its own items.
            // There must be at least one, since the remainder below divides by their number.
            std::erase_if(itemIDs, [&](int32_t itemID) {
                return WearableItems::Instance().GetPrefab(itemID)->GetComponent<WearableItem>()->slot != slot;
            });
            // Hats go up in steps of two, so figures 0, 1 and 2 ask for hats 0, 2 and 4, while
            // other slots take items 0, 1 and 2; past the end, the count starts over.
            look.GetEquippedItems().push_back(itemIDs[(number * (slot == AvatarSlot::hat ? 2 : 1)) % itemIDs.size()]);
        }
        avatar.UpdateItemsAndColors(true);
    }

    static size_t CountTriangles(const NPCAvatar& avatar) {
        size_t count = 0;
        for (const Ref<MeshRenderer>& renderer : avatar.GetComponentsInChildren<MeshRenderer>())
            count += renderer->mesh->triangles.size() / 3;
        return count;
    }

    // The model leads the file name, so the two runs of a test don't overwrite each other's
    // picture.
    void Save(std::string_view sheet) { harness.SaveScreenshot(fmt::format("{}_{}", GetParam(), sheet)); }

    /// The runs of columns that show something besides the background, which is the colour of the corners.
    static std::vector<std::pair<int, int>> FigureColumns(const Picture& picture) {
        const Color32 background = picture.At(0, 0);
        const auto differs = [&](int x, int y) {
            const Color32 seen = picture.At(x, y);
            const int distance =
                std::abs(seen.r - background.r) + std::abs(seen.g - background.g) + std::abs(seen.b - background.b);
            // The three channels are summed, so a pixel that is 8 off in each (24) still passes
            // for background and one that is 9 off (27) doesn't.
            return distance > 24;
        };
        std::vector<std::pair<int, int>> runs;
        for (int x = 0; x < picture.width; x++) {
            bool shown = false;
            for (int y = 0; y < picture.height && !shown; y++)
                shown = differs(x, y);
            if (!shown) continue;
            // A column next to the last run makes it longer; a gap begins a new one. Columns 5, 6,
            // 7 and 9 give {5, 7} and {9, 9}, both ends included.
            if (!runs.empty() && runs.back().second == x - 1)
                runs.back().second = x;
            else
                runs.emplace_back(x, x);
        }
        return runs;
    }

    /// Whether the top and the bottom row show nothing but the background.
    static bool EdgeRowsAreEmpty(const Picture& picture) {
        // Pixels must equal the corner exactly here, without the tolerance of FigureColumns.
        for (int x = 0; x < picture.width; x++)
            if (!(picture.At(x, 0) == picture.At(0, 0)) || !(picture.At(x, picture.height - 1) == picture.At(0, 0)))
                return false;
        return true;
    }
};

TEST_P(ContactSheet, ShowsTheWholeWardrobe) {
    using enum AvatarSlot;
    Begin(1.7f);
    for (int number = 0; number < 9; number++) {
        const float x = (number - 4) * 0.665f;
        Dress(*Stand(x, 0.6f), number, {hair, shirt, pants});
        const Ref<NPCAvatar> fullyDressed = Stand(x, -0.62f, 20);
        // Only the first four wear a face item, so the other five show the same kinds of clothes
        // with the face free.
        if (number < 4)
            Dress(*fullyDressed, number, {hair, hat, shirt, pants, shoes, faceItem});
        else
            Dress(*fullyDressed, number, {hair, hat, shirt, pants, shoes});
        EXPECT_LT(CountTriangles(*fullyDressed), 10'000u);
        Dress(*Stand(x, -1.7f, number % 2 ? 100 : 160), number, {hair, shirt, pants});
    }
    harness.Step(3);
    Save("Wardrobe");
    EXPECT_EQ(harness.CountLogged("Raycast didn't hit"), 0);
}

TEST_P(ContactSheet, ShowsPosesAndExpressions) {
    Begin(1.7f);
    const std::pair<const char*, float> poses[] = {{"Idle", 0.3f},    {"Move", 0},       {"Move", 0.1f},
                                                   {"Chosen", 0.14f}, {"Correct", 0.4f}, {"Wave", 0.2f},
                                                   {"Wrong", 0.65f},  {"Dance", 0.125f}, {"TwoStars", 0.125f}};
    std::vector<Ref<NPCAvatar>> posed;
    for (int number = 0; number < 9; number++) {
        const float x = (number - 4) * 0.665f;
        // Two figures for each pose, one facing as the prefab does and one turned by 60 degrees,
        // are stored side by side; i / 2 below finds their pose again.
        for (const float turn : {0.0f, 60.0f})
            posed.push_back(Stand(x, turn == 0 ? -0.55f : -1.68f, turn));
        const Ref<NPCAvatar> face = Stand(x, 0.2f);
        face->transform->SetUniformScale(1.25f);
        // Sets the enlarged face behind the bodies, which stand at depth 0, nearer to the camera
        // at -10; in an orthographic view this doesn't make it smaller.
        face->transform->Translate({0, 0, 1});
        Dress(*face, number, {});
        face->GetComponent<BaseAvatarExpressions>()->SetCurrentExpression(ExpressionName{number});
    }
    // Expressions get half a second to show. The poses start after that, followed by a single
    // step, as a longer run would carry them past the chosen times.
    harness.Run(0.5);
    for (size_t i = 0; i < posed.size(); i++) {
        // The comparison turns into 0 or 1: the figures of pose 1 get 0.4, those of pose 2 get 1
        // and the rest 0, which tells the two Move poses apart.
        posed[i]->GetAnimator()->SetFloat("Speed", i / 2 == 1 ? 0.4f : i / 2 == 2);
        posed[i]->GetAnimator()->Play(poses[i / 2].first, 0, poses[i / 2].second);
    }
    harness.Step();
    Save("Poses");
    EXPECT_EQ(harness.CountLogged("Didn't find"), 0);
}

TEST_P(ContactSheet, ShowsNewPlayersCloseUp) {
    Begin(0.58f, 0.53f);
    for (const Gender gender : {Gender::boy, Gender::girl}) {
        const Ref<SceneObject> figure = Instantiate("Avatar/NPCAvatar");
        figure->transform->SetPosition({gender == Gender::boy ? -0.68f : 0, 0, 0});
        const Ref<NPCAvatar> avatar = figure->GetComponent<NPCAvatar>();
        avatar->npcAvatarSettings->SetGender(gender);
        avatar->npcAvatarSettings->SetHairColor(Color::FromHex(0x7A4526));
        avatar->UpdateItemsAndColors(true);
    }
    const Ref<SceneObject> own = Instantiate("Avatar/PlayerAvatar");
    own->transform->SetPosition({0.7f, 0, 0});
    own->transform->Rotate({0, 30, 0});
    own->GetComponent<BaseAvatarExpressions>()->SetCurrentExpression(ExpressionName::Laugh);
    harness.Run(0.4);
    Save("CloseUp");

    // Three whole figures, none cut by an edge or touching another, and each large enough to be seen close up.
    const Picture picture = Rendering::Screenshot();
    const std::vector<std::pair<int, int>> figures = FigureColumns(picture);
    // Two figures that touch merge into one run and lower the count. The test stops here if it is
    // wrong, since front and back need a filled list.
    ASSERT_EQ(figures.size(), 3u);
    EXPECT_GT(figures.front().first, 0);
    EXPECT_LT(figures.back().second, picture.width - 1);
    EXPECT_TRUE(EdgeRowsAreEmpty(picture));
    // In a picture 1280 columns wide, last - first must be over 256.
    for (const auto& [first, last] : figures)
        EXPECT_GT(last - first, picture.width / 5);
}

INSTANTIATE_TEST_SUITE_P(, ContactSheet, testing::Values(AvatarModelType::LegacyAvatar, AvatarModelType::NewAvatar));
}
}
