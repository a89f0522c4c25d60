/*
 * Turns the physics callbacks an object receives into short texts such as "hit Floor", kept in the
 * order they came, so that a test can compare the whole course of contacts at once.
 */
#pragma once

#include "engine/physics/PhysicsListener.h"
#include "engine/scene/SceneObject.h"

namespace WendraGame {

/// Writes down the physics callbacks of its object.
struct ContactLog : Component, PhysicsListener {
    void OnCollisionEnter(const Collision& collision) override {
        Write("hit", collision);
        normal = collision.normal;
        // Comes last, since it destroys this log along with its object.
        if (vanishOnHit) DestroyNow(sceneObject);
    }
    void OnCollisionExit(const Collision& collision) override { Write("left", collision); }
    void OnTriggerEnter(const Collision& overlap) override { Write("in", overlap); }
    void OnTriggerStay(const Collision&) override { ++stays; }
    void OnTriggerExit(const Collision& overlap) override { Write("out", overlap); }
    void OnJointBreak(float) override { entries.emplace_back("broke"); }

    void Write(const std::string& what, const Collision& collision) {
        // The other collider may be gone by the time a contact ends.
        entries.push_back(what + " " + (collision.other ? collision.other->sceneObject->name : "nothing"));
    }

    std::vector<std::string> entries;
    Vec3 normal{0};
    int stays = 0;
    bool vanishOnHit = false;
};

}
