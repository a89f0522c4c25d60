/*
 * Checks the life of scene objects and components, from hooks and the order of a frame to scene
 * loading, scene text, templates, clones, events, searches, transforms and pooling. Probes write
 * their hooks into one shared trace, and TakeTrace returns and empties it, so several tests call
 * it once to drop what the set-up recorded and again to compare the rest. Each test builds its own
 * Harness before it creates objects and moves time on through it; deferred work such as Destroy or
 * Scenes::Load shows only after a step. Errors that a test provokes are announced with ExpectError
 * beforehand.
 */
#include "Probe.h"
#include "engine/base/Exceptions.h"
#include "engine/platform/MainThread.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scenes.h"
#include "engine/tween/Tween.h"
#include "support/Harness.h"
#include "support/TemporaryHome.h"

#include <fstream>

#include <gtest/gtest.h>

namespace WendraGame {

class EarlyProbe : public Probe {
public:
    static void Describe(Description<EarlyProbe>& d) {
        d.Base<Probe>();
        // Puts this class ahead of Probe when a loaded scene creates its components. Components
        // added from code keep the order they were added in: in the hook test below, A's plain
        // probe still starts before C's early one.
        d.Priority(-1);
    }
};

/// A second base, so that a component cast to it lands away from the component's own address.
struct Hearing {
    virtual ~Hearing() = default;
    virtual int Loudness() const = 0;
};

// With Component as first base and Hearing as second, one object has two different base addresses,
// so a search that mixed them up would misread Loudness or ears.
class Ear : public Component, public Hearing {
public:
    static void Describe(Description<Ear>& d) {}
    int Loudness() const override { return 1; }
    int ears = 2;
};

class LoudEar : public Ear {
public:
    static void Describe(Description<LoudEar>& d) { d.Base<Ear>(); }
    int Loudness() const override { return 3; }
};

// Follower, further down, is not listed here and can still be added from code with AddComponent.
WENDRA_COMPONENT(Probe);
WENDRA_COMPONENT(EarlyProbe);
WENDRA_COMPONENT(Ear);
WENDRA_COMPONENT(LoudEar);

TEST(Hooks, FollowActivityAndTheEnabledSwitch) {
    Harness harness;
    const auto parent = SceneObject::Create("Parent");
    parent->SetActive(false);
    const auto probe = NewProbe("A", parent);
    probe->SetEnabled(false);
    EXPECT_EQ(TakeTrace(), "");

    // Create waits until the object is first active in the hierarchy; Enable waits further, for
    // the probe's own switch.
    parent->SetActive(true);
    harness.Step();
    EXPECT_EQ(TakeTrace(), "A.Create");

    probe->SetEnabled(true);
    harness.Step();
    // Switching off and on gives Disable and Enable but no second Start. Destroy waits for the end
    // of the frame, so Update and Late still run before it.
    parent->SetActive(false);
    parent->SetActive(true);
    Destroy(parent);
    harness.Step();
    EXPECT_EQ(TakeTrace(), "A.Enable A.Start A.Update A.Late A.Disable A.Enable A.Update A.Late A.Disable A.Destroy");
    EXPECT_FALSE(probe);
    EXPECT_THROW(probe->Enabled(), NullReferenceException);
}

/// Has a late hook of its own, reached only through a base that has none.
class Follower : public Ear {
    void OnLateUpdate() override {
        Ear::OnLateUpdate();
        trace.push_back(sceneObject->name + ".Follow");
    }
};

TEST(Hooks, ReachEveryComponentWhoseClassOrABaseHasThemAndNoOther) {
    // One bit for each frame hook, worked out at compile time: Ear has none, EarlyProbe inherits
    // both of Probe's, and Follower has just its own.
    static_assert(Component::FrameHooksOf<Ear>() == 0);
    static_assert(Component::FrameHooksOf<EarlyProbe>() == (1 << Component::UPDATE | 1 << Component::LATE_UPDATE));
    static_assert(Component::FrameHooksOf<Follower>() == 1 << Component::LATE_UPDATE);

    Harness harness;
    NewProbe("A");
    const auto follower = SceneObject::Create("B")->AddComponent<Follower>();
    follower->sceneObject->AddComponent<Ear>();
    SceneObject::Create("C")->AddComponent<EarlyProbe>();
    TakeTrace();
    harness.Step();
    // Switching off and on sends the follower to the back of the late order: B.Follow comes before
    // C.Late in the first frame and after it in the second.
    follower->SetEnabled(false);
    follower->SetEnabled(true);
    harness.Step();
    EXPECT_EQ(TakeTrace(), "A.Start C.Start A.Update C.Update A.Late B.Follow C.Late "
                           "A.Update C.Update A.Late C.Late B.Follow");
}

TEST(Hooks, AnExceptionEndsOnlyItsOwnHook) {
    Harness harness;
    harness.ExpectError("planted");
    // Note records the hook before it runs the action, so A.Update is in the trace although it
    // throws.
    NewProbe("A")->actions["Update"] = [] { throw Exception("planted"); };
    NewProbe("B");
    TakeTrace();
    harness.Step();
    EXPECT_EQ(TakeTrace(), "A.Start B.Start A.Update B.Update A.Late B.Late");
}

TEST(Hooks, MayDestroyAnAncestorWhileBeingDestroyed) {
    Harness harness;
    const auto parent = NewProbe("Parent");
    const auto child = NewProbe("Child", parent->sceneObject);
    // Runs in the middle of the child's destruction and takes down the parent above it; the
    // child's own hooks must not run a second time.
    child->actions["Destroy"] = [&] { DestroyNow(parent->sceneObject); };
    TakeTrace();
    DestroyNow(child->sceneObject);
    EXPECT_EQ(TakeTrace(), "Child.Disable Child.Destroy Parent.Disable Parent.Destroy");
    EXPECT_TRUE(SceneObject::AllRoots().empty());
}

TEST(Frame, RunsItsStepsInOrder) {
    Harness harness;
    const auto probe = NewProbe("A");
    const auto noteAfter = [&](Wait wait, std::string what) {
        // Captures by copy, because the routine resumes after noteAfter has returned and its
        // arguments are gone.
        probe->StartRoutine([=]() -> Routine {
            co_await wait;
            probe->Note(what);
        });
    };
    // These are asked for in another order than they run in, so the trace shows the frame's own
    // order: posted calls, Start, Update, tweens, routines, Late, end of frame, and destruction
    // last.
    noteAfter(EndOfFrame(), "End");
    noteAfter(NextFrame(), "Routine");
    TweenNumber(probe, 0, 1, 5, [&](float) { probe->Note("Tween"); });
    MainThread::Post([&] { probe->Note("Queue"); });
    Destroy(probe);
    TakeTrace();
    harness.Step();
    EXPECT_EQ(TakeTrace(), "A.Queue A.Start A.Update A.Tween A.Routine A.Late A.End A.Disable A.Destroy");
}

TEST(SceneLoad, CreatesByPriorityThenTellsWaitersAndOnlyThenStarts) {
    Harness harness;
    harness.StartSceneText("[{name: A, Probe: {}}, {name: B, EarlyProbe: {}}]");
    const auto keeper = NewProbe("K");
    // Disabled, the keeper adds no frame hooks, and its notes mark just the event and the resumed
    // wait.
    keeper->SetEnabled(false);
    Scenes::KeepAcrossScenes(keeper->sceneObject);
    Scenes::sceneLoaded.Add(keeper.Get(), [&] { keeper->Note("Event"); });
    TakeTrace();

    keeper->StartRoutine([&]() -> Routine {
        co_await Scenes::Load("test");
        keeper->Note("Resumed");
    });
    // Load only asks for the scene; the old one is untouched until the next frame.
    EXPECT_EQ(TakeTrace(), "");
    harness.Step();
    // Both old objects are disabled before either is destroyed. B stands second in the text but is
    // created first for its priority of -1, and no Start runs until the listener and the waiting
    // routine have had their turn.
    EXPECT_EQ(TakeTrace(), "A.Disable B.Disable A.Destroy B.Destroy B.Create B.Enable A.Create A.Enable K.Event "
                           "K.Resumed B.Start A.Start B.Update A.Update B.Late A.Late");

    Scenes::Load("Test", LoadMode::Additive);
    harness.Step();
    // One from each load, since an additive load leaves the earlier scene in place.
    EXPECT_EQ(FindComponents<EarlyProbe>().size(), 2u);
}

TEST(SceneLoad, FindsAGamesSceneInItsOwnFolderButTakesNoTemplateForAScene) {
    Harness harness;
    const std::filesystem::path layer = TemporaryHome::Path() / "game-folders";
    for (const auto& [file, text] : {std::pair{"scenes/Menu.yaml", "- name: Menu"},
                                     {"games/toy/scenes/ToyGame.yaml", "- name: Toy"},
                                     {"games/toy/Piece.yaml", "name: Piece"},
                                     {"games/toy/scenesetter/Stage.yaml", "- name: Stage"}}) {
        std::filesystem::create_directories((layer / file).parent_path());
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the layer is read.
        std::ofstream(layer / file) << text;
    }
    Resources::SetBaseLayers({layer.string()});

    // Piece lies beside its game's scenes folder, not in it, and scenesetter merely begins with
    // that word, so neither file counts.
    EXPECT_EQ(Scenes::AllNames(), (std::vector<std::string>{"Menu", "ToyGame"}));
    EXPECT_TRUE(Scenes::Exists("toygame"));
    EXPECT_FALSE(Scenes::Exists("Piece"));
    EXPECT_FALSE(Scenes::Exists("Stage"));
    EXPECT_FALSE(Scenes::Exists(""));
    harness.StartScene("ToyGame");
    EXPECT_TRUE(SceneObject::Find("Toy"));
}

TEST(SceneFile, AFaultNamesTheFileAndLineAndLeavesTheOldScene) {
    Harness harness;
    harness.StartSceneText("- name: Old");
    const std::pair<std::string, std::string> cases[] = {
        {"Probe: {nubmer: 1}", "Probe has no field 'nubmer'"},
        {"Prode: {}", "no component class 'Prode'"},
        {"Probe: {other: Nobody}", "no object 'Nobody'"},
        {"Probe: {number: 1.5}", "'1.5' is not a whole number"},
        {"Probe: {poked: [{call: Explode}]}", "the target has no operation 'Explode'"},
        {"template: nowhere", "no template 'nowhere'"},
        {"postion: [1, 2]", "an object has no key 'postion'"},
    };
    for (const auto& [line, message] : cases) {
        harness.ExpectError("scenes/Test.yaml:2: " + message);
        harness.StartSceneText("- name: New\n  " + line);
        EXPECT_TRUE(SceneObject::Find("Old"));
    }
}

/// A list of the alias, the given number of times.
std::string Aliases(std::string_view anchor, int count) {
    // Aliases("a", 3) gives [*a, *a, *a].
    std::string list = "[";
    for (int i = 0; i < count; ++i)
        list += fmt::format("{}*{}", i ? ", " : "", anchor);
    return list + "]";
}

TEST(SceneFile, AliasesThatWouldCopyWithoutEndFailWithTheirLine) {
    Harness harness;
    // Each level holds ten of the one above it: the last would be 10^9 copies of the first.
    std::string deep = "- name: Bomb\n  x0: &a0 [lol]\n";
    for (int level = 1; level < 10; ++level)
        deep += fmt::format("  x{0}: &a{0} {1}\n", level, Aliases(fmt::format("a{}", level - 1), 10));
    const std::pair<std::string, std::string> cases[] = {
        {deep, "scenes/Test.yaml:7: the aliases copy more than 10000 times or 16777216 bytes"},
        {"- name: Bomb\n  x: &a 1\n  y: " + Aliases("a", 10'001), "scenes/Test.yaml:3: the aliases copy more"},
    };
    for (const auto& [text, message] : cases) {
        harness.ExpectError(message);
        harness.StartSceneText(text);
        EXPECT_FALSE(SceneObject::Find("Bomb"));
    }

    // An ordinary alias still works, and both objects get a probe.
    harness.StartSceneText("- &probe {name: Twin, Probe: {number: 3}}\n- *probe");
    EXPECT_EQ(FindComponents<Probe>().size(), 2u);
}

TEST(SceneFile, InstantiatesTemplatesWithParametersAndOverrides) {
    Harness harness;
    // The backslash, capitals and ending of the first name lead to the same template as
    // probes/Pair. The parameter outside names an object of the second instance, which comes later
    // in the text.
    harness.StartSceneText(R"(
- template: Probes\PAIR.yaml
  name: First
  layer: UI
  with: {amount: 7, outside: Pair/Inner}
  overrides:
    Inner: {position: [2, 3], Probe: {number: 9}}
- template: probes/Pair
)");
    const auto first = harness.Find("/First")->GetComponent<Probe>();
    EXPECT_EQ(first->number, 7);
    // A reference within the template leads to this instance's own child, not to the second
    // instance's.
    EXPECT_EQ(first->other->sceneObject, harness.Find("First/Inner"));
    EXPECT_EQ(first->others[0], first->sceneObject);
    EXPECT_EQ(first->other->number, 9);
    EXPECT_EQ(first->other->transform->Position(), Vec3(2, 3, 0));
    // The layer given to the root reaches its child as well.
    EXPECT_EQ(first->other->sceneObject->layer, Layers::UI);
    // The second instance has no parameters and gets 1, so the first one's 7 did not stick to the
    // template.
    EXPECT_EQ(harness.Find("/Pair")->GetComponent<Probe>()->number, 1);
    EXPECT_FALSE(Resources::Find("../common/Layers"));
}

TEST(Clone, RemapsInnerReferencesAndKeepsOuterOnes) {
    Harness harness;
    const auto outside = SceneObject::Create("Outside");
    const auto original = Instantiate("probes/Pair")->GetComponent<Probe>();
    // Entry 0 is the pair's own object and entry 1 now lies outside it: the copy must swap the
    // first for its own and keep the second.
    original->others[1] = outside;
    int runTimeCalls = 0;
    original->poked.Add([&] { ++runTimeCalls; });

    const Ref<Probe> copy = Clone(original, original->sceneObject);
    EXPECT_EQ(copy->other->sceneObject->Parent(), copy->sceneObject);
    EXPECT_EQ(copy->others, (std::vector{copy->sceneObject, outside}));
    // The copy's listener sets the number on the copy's other probe and leaves the original's at
    // 0; the one added at run time was not copied.
    copy->poked.Raise(5);
    EXPECT_EQ(copy->other->number, 5);
    EXPECT_EQ(original->other->number, 0);
    EXPECT_EQ(runTimeCalls, 0);
    EXPECT_FALSE(Resources::LoadTemplate("probes/Pair")->ActiveInHierarchy());
}

TEST(Event, ARaiseWalksACopyButSkipsDestroyedReceivers) {
    Harness harness;
    harness.ExpectError("planted");
    const auto removed = NewProbe("Removed");
    const auto destroyed = NewProbe("Destroyed");
    Event<int> event;
    // The first listener removes the second, destroys the third's receiver and throws, all while
    // the event is being raised.
    event.Add([&] {
        event.Remove(removed.Get(), &Probe::SetNumber);
        DestroyNow(destroyed);
        throw Exception("planted");
    });
    event.Add(removed.Get(), &Probe::SetNumber);
    event.Add(destroyed.Get(), [] { ADD_FAILURE() << "a destroyed receiver was called"; });
    // The removed listener still gets this 1, being in the copy that is walked; the next raise no
    // longer reaches it, so its number does not become 2.
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(removed->number, 1);
}

TEST(Search, FindsComponentsByTheirClassABaseOrASecondBaseAsOftenAsAsked) {
    Harness harness;
    const auto root = SceneObject::Create("Root");
    root->AddComponent<Probe>();
    const auto ear = root->AddComponent<Ear>();
    const auto child = SceneObject::Create("Child", root);
    child->AddComponent<EarlyProbe>();
    const auto loud = child->AddComponent<LoudEar>();
    // Asked again and again, a search answers from what it learnt of each class the first time.
    for (int round = 0; round < 3; ++round) {
        EXPECT_EQ(root->GetComponent<Ear>(), ear);
        EXPECT_EQ(child->GetComponent<Ear>(), loud) << "a subclass counts";
        EXPECT_EQ(child->GetComponent<LoudEar>(), loud);
        EXPECT_FALSE(root->GetComponent<LoudEar>());
        // The search upwards begins at the object itself, so the root's plain probe is not the
        // answer.
        EXPECT_EQ(child->GetComponentInParent<Probe>()->sceneObject, child) << "the early probe is a probe";
        const std::vector<Ref<Hearing>> hearing = root->GetComponentsInChildren<Hearing>();
        // A wrong count ends the test here, since the next lines index the list.
        ASSERT_EQ(hearing.size(), 2u);
        // The Ref must hold the address of the Hearing part, which the cast works out, not that of
        // the component.
        EXPECT_EQ(hearing[0].Get(), static_cast<Hearing*>(ear.Get()));
        EXPECT_EQ(hearing[1].Get(), static_cast<Hearing*>(loud.Get()));
        EXPECT_EQ(hearing[0]->Loudness() + hearing[1]->Loudness(), 4);
        EXPECT_EQ(child->GetComponentInParent<Hearing>()->Loudness(), 3);
        EXPECT_EQ(child->GetComponentInParent<Ear>()->ears, 2);
        // The root has a transform, a Probe and an Ear; the child a transform, an EarlyProbe and a
        // LoudEar.
        EXPECT_EQ(root->GetComponentsInChildren<Component>().size(), 6u) << "each object's transform too";
    }
}

TEST(Transform, ReparentingKeepsTheWorldPose) {
    Harness harness;
    const auto parent = SceneObject::Create("Parent");
    parent->transform->SetLocalPosition({1, 2, 3});
    parent->transform->SetLocalEulerAngles({0, 90, 0});
    parent->transform->SetUniformScale(2);
    EXPECT_TRUE(Math::Approximately(parent->transform->Forward(), Math::RIGHT));

    const auto child = SceneObject::Create("Child");
    // The child must stay as it was in the world, so its local values undo the parent's: scale 1 /
    // 2, and a turn of 0 - 90, read back as 270.
    child->SetParent(parent);
    EXPECT_TRUE(Math::Approximately(child->transform->Position(), Math::ZERO));
    EXPECT_TRUE(Math::Approximately(child->transform->LocalScale(), Vec3(0.5f)));
    EXPECT_NEAR(child->transform->LocalEulerAngles().y, 270, 0.01);
    // One step up moves the child by one, not two: the parent's scale stretches the child's
    // offset, not the parent's own step.
    parent->transform->Translate(Math::UP);
    EXPECT_TRUE(Math::Approximately(child->transform->Position(), Math::UP));
    // Putting an object under its own child would close a loop in the hierarchy.
    EXPECT_THROW(parent->SetParent(child), InvalidOperationException);
}

TEST(ObjectPool, ReusesReturnedObjectsAndForgetsDestroyedOnes) {
    Harness harness;
    ObjectPool pool(Resources::LoadTemplate("probes/Pair"));
    const auto first = pool.Take();
    pool.Return(first);
    // Returned twice on purpose: if the pool kept it twice, both takes below would hand out the
    // same object.
    pool.Return(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool.Take(), first);
    EXPECT_NE(pool.Take(), first);
    pool.ReturnAll();
    DestroyNow(first);
    // Of the two objects returned one is now destroyed, so two live ones can come out only if the
    // pool passes over it and makes another.
    EXPECT_TRUE(pool.Take() && pool.Take());
}

}
