#pragma once

#include "engine/physics/RigidBody.h"
#include "engine/physics/simulation/Shape3D.h"

namespace WendraGame {

/// The simulated twin of a RigidBody. The library's body sits at the centre of mass, not at the object's origin.
class Body3D {
public:
    /// Slower than this, in units a second, a body counts as resting, and it falls asleep once it has rested for
    /// `Physics::timeToSleep`.
    static constexpr float RESTING_SPEED = 0.02f;

    /// A shape and its place relative to the object's origin.
    struct Part {
        std::shared_ptr<Shape3D> shape;
        btTransform place;

        bool operator==(const Part& other) const { return shape == other.shape && SamePlace(place, other.place); }
    };

    Body3D(btDiscreteDynamicsWorld& world, RigidBody& component);
    Body3D(const Body3D&) = delete;
    ~Body3D();

    /// Takes the shapes gathered in `nextParts` and everything else that the game has changed. With `refresh`, it
    /// also forgets its contacts.
    void Push(bool refresh);
    /// Before each of the slices that a step is cut into; `progress` is the share of the step done after it.
    void PrepareSlice(float seconds, float progress);
    void Pull();

    /// How many slices the step needs so that the body cannot skip over anything.
    int SlicesNeeded(float seconds) const;
    /// The collider of the part with that index in a contact.
    Collider& ColliderAt(int index) const;
    bool IsMovedByGame() const { return component.state.teleported || component.state.destination; }

    RigidBody& component;
    btRigidBody native{0, nullptr, nullptr};
    std::vector<Part> nextParts;

private:
    void Rebuild();
    void Place(const BodyPose& pose);
    void PushMotion();
    btTransform CenterOf(const BodyPose& pose) const;

    btDiscreteDynamicsWorld& world;
    std::vector<Part> parts;
    std::unique_ptr<btCompoundShape> compound;
    float thinness = Math::INFINITE;
    /// 0 while kinematic.
    float mass = 0;
    Vec3 pulledVelocity{0};
    Vec3 pulledAngularVelocity{0};
};

}
