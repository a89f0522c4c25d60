/*
 * Times physics steps and animation on scenes made in code. Each benchmark sets up its own Harness
 * and objects ahead of the timed loop, so creation is left out of the result. The physics ones
 * then advance by STEP on each pass, while the animation one moves a single Animator on by a
 * sixtieth of a second.
 */
#include "engine/animation/Animator.h"
#include "engine/physics/Joint2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Physics2D.h"
#include "engine/scene/ClassInfo.h"
#include "support/Harness.h"

#include <benchmark/benchmark.h>

namespace WendraGame {
namespace {

constexpr float STEP = 0.02f;

void StepWithCollidersButNoBodies(benchmark::State& state) {
    Harness harness;
    for (int i = 0; i < 100; ++i) {
        SceneObject::Create("Flat")->AddComponent<BoxCollider2D>();
        SceneObject::Create("Solid")->AddComponent<BoxCollider>();
    }
    for (auto _ : state) {
        Physics::Simulate(STEP);
        Physics2D::Simulate(STEP);
    }
}
BENCHMARK(StepWithCollidersButNoBodies);

/// Ten chains of ten links, kept swinging so that none sleeps.
void Step100Jointed2DBodies(benchmark::State& state) {
    Harness harness;
    Ref<RigidBody2D> previous;
    for (int i = 0; i < 100; ++i) {
        const Ref<SceneObject> link = SceneObject::Create("Link");
        // i / 10 picks the chain and i % 10 the place in it: link 23 starts at x 0.6, y -0.15.
        link->transform->SetPosition({0.3f * static_cast<float>(i / 10), -0.05f * static_cast<float>(i % 10), 0});
        link->AddComponent<BoxCollider2D>()->size = {0.02f, 0.05f};
        const Ref<HingeJoint2D> hinge = link->AddComponent<HingeJoint2D>();
        hinge->anchor = {0, 0.025f};
        // The first link of each chain gets no connected body, so link 10 is not tied to link 9.
        if (i % 10 > 0) hinge->connectedBody = previous;
        previous = link->GetComponent<RigidBody2D>();
        previous->drag = 0.5f;
    }
    float time = 0;
    for (auto _ : state) {
        // The wrap causes no jump in gravity, since sin(2 * time) repeats every PI.
        time = Math::Repeat(time + STEP, 2 * Math::PI);
        Physics2D::gravity.x = 2 * std::sin(2 * time);
        Physics2D::Simulate(STEP);
    }
}
BENCHMARK(Step100Jointed2DBodies)->Unit(benchmark::kMicrosecond);

void PoseAFigureOf30Bones(benchmark::State& state) {
    Harness harness;
    const Ref<SceneObject> figure = SceneObject::Create("Figure");
    std::string yaml = "states: {Sway: {}}\nclips:\n  Sway:\n    wrap: loop\n";
    for (int i = 0; i < 30; ++i) {
        SceneObject::Create(fmt::format("Bone{}", i), figure);
        // Each track bears the name of a child made above, and the doubled braces come out of fmt
        // as single ones.
        yaml += fmt::format("    Bone{} rotation: {{0: [0, 0, 0], 0.5: [10, 20, 30], 1: [0, 0, 0]}}\n", i);
    }
    const Ref<Animator> animator = figure->AddComponent<Animator>();
    animator->SetController(
        std::make_shared<AnimatorController>(AnimatorController::FromData(DataNode::Parse(yaml, "figure"), {})));
    for (auto _ : state)
        animator->Advance(1.0f / 60);
}
BENCHMARK(PoseAFigureOf30Bones)->Unit(benchmark::kMicrosecond);

}
}
