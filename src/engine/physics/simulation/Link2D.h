#pragma once

#include "engine/physics/Joint2D.h"
#include "engine/physics/simulation/Body2D.h"

namespace WendraGame {

/// The simulated twin of a Joint2D. It is made anew whenever the joint changes.
class Link2D {
public:
    Link2D() = default;
    Link2D(const Link2D&) = delete;
    ~Link2D() { Clear(); }

    /// `other` is the connected body, or one fixed at the world's origin.
    void Follow(Joint2D& joint, Body2D& own, b2Body& other);

private:
    enum class Kind { Pin, Rod, Rope, Spring };

    struct Settings {
        Kind kind = Kind::Pin;
        b2Body* own = nullptr;
        b2Body* other = nullptr;
        bool collide = false;
        float length = 0;
        float stiffness = 0;
        float damping = 0;
        std::optional<Vec2> limits;

        bool operator==(const Settings&) const = default;
    };

    static void AutoConfigure(Joint2D& joint);
    static Settings SettingsOf(Joint2D& joint, b2Body& own, b2Body& other);

    void Build();
    void Create(b2JointDef& definition);
    void Clear();

    Settings settings;
    b2Vec2 ownAnchor{0, 0};
    b2Vec2 otherAnchor{0, 0};
    float restAngle = 0;
    b2Joint* native = nullptr;
};

}
