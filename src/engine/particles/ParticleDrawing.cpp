/*
 * Turns the live particles into bounds and into one batch of textured quads. Quads are built in
 * world units, whichever space the particles are simulated in, so the painter gets an identity
 * matrix. The bounds use the same ShownSize and WorldScale as the quads, and a change to how quads
 * are sized must be matched in Reach.
 */
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace WendraGame {

namespace {

std::shared_ptr<Sprite> MakeSoftDot() {
    constexpr int SIDE = 64;
    Picture dot(SIDE, SIDE);
    for (int y = 0; y < SIDE; y++) {
        for (int x = 0; x < SIDE; x++) {
            // Measures from pixel centres, scaled so that the rim of the circle is at 1. The dot
            // is opaque up to half the radius and fades from there: at 0.75 the alpha is one half.
            const float distance = glm::length((Vec2(x, y) + 0.5f) * (2.0f / SIDE) - 1.0f);
            dot.At(x, y) = Color32::From(Color::WHITE.WithAlpha(Math::SmoothStep(0, 1, (1 - distance) * 2)));
        }
    }
    return Sprite::Create(Texture::FromPicture(std::move(dot)));
}

const Sprite& SpriteOrDot(const std::shared_ptr<Sprite>& sprite) {
    // Made at the first use and never destroyed, so no texture is released during static
    // destruction at exit.
    static const auto& dot = *new std::shared_ptr<Sprite>(MakeSoftDot());
    return sprite ? *sprite : *dot;
}

}

Bounds ParticleSystem::LocalBounds() const {
    return WorldBounds().Transformed(transform->WorldToLocal());
}

Bounds ParticleSystem::WorldBounds() const {
    if (particles.empty()) return {.center = transform->Position()};
    Vec3 min = particles.front().position, max = min;
    float largest = 0;
    for (const Particle& particle : particles) {
        min = glm::min(min, particle.position);
        max = glm::max(max, particle.position);
        largest = std::max(largest, ShownSize(particle));
    }
    Bounds bounds = Bounds::FromMinMax(min, max);
    if (space == ParticleSpace::Local) bounds = bounds.Transformed(transform->LocalToWorld());
    // Must follow the transform: Reach already contains the world scale, which would otherwise be
    // applied twice to local particles.
    bounds.Expand(largest * Reach());
    return bounds;
}

std::vector<Bounds> ParticleSystem::ParticleBounds() const {
    const Mat4 toWorld = space == ParticleSpace::Local ? transform->LocalToWorld() : Mat4(1);
    const float reach = Reach();
    std::vector<Bounds> boxes;
    boxes.reserve(particles.size());
    for (const Particle& particle : particles) {
        Bounds box{.center = Math::MultiplyPoint(toWorld, particle.position)};
        box.Expand(ShownSize(particle) * reach);
        boxes.push_back(box);
    }
    return boxes;
}

// Takes the sprite's full diagonal at height 1, which covers a pivot anywhere on the sprite, even
// at a corner. A sprite twice as wide as high gives about 2.24 times the world scale, the square
// dot 1.41.
float ParticleSystem::Reach() const {
    const Vec2 proportions = sprite ? sprite->Size() / sprite->Size().y : Vec2(1);
    return WorldScale() * glm::length(proportions);
}

void ParticleSystem::Draw(Painter& painter) {
    if (drawnByCanvas) return;
    const Transform& camera = *painter.CurrentCamera()->transform;
    if (facing == ParticleFacing::Up)
        DrawInPlane(painter, Math::RIGHT, Math::FORWARD, Color::WHITE);
    else
        DrawInPlane(painter, camera.Right(), camera.Up(), Color::WHITE);
}

void ParticleSystem::DrawInPlane(Painter& painter, Vec3 planeRight, Vec3 planeUp, Color overallTint) {
    if (particles.empty()) return;
    const Sprite& shown = SpriteOrDot(sprite);
    const Rect uv = shown.UvRect();
    const Vec2 proportions = shown.Size() / shown.Size().y * WorldScale();
    const Mat4 toWorld = space == ParticleSpace::Local ? transform->LocalToWorld() : Mat4(1);

    std::vector<Vertex> corners;
    corners.reserve(particles.size() * 4);
    for (const Particle& particle : particles) {
        float turn = particle.rotation * Math::DEG_TO_RAD;
        if (facing == ParticleFacing::Velocity) {
            const Vec3 heading = Math::MultiplyVector(toWorld, particle.velocity);
            // Finds the turn that points the quad's top along the heading as seen in the plane. A
            // heading along planeRight gives -90 degrees, and `up` below then comes out as
            // planeRight.
            turn += std::atan2(-glm::dot(heading, planeRight), glm::dot(heading, planeUp));
        }
        const Vec2 size = proportions * ShownSize(particle);
        const Vec3 right = (planeRight * std::cos(turn) + planeUp * std::sin(turn)) * size.x;
        const Vec3 up = (planeUp * std::cos(turn) - planeRight * std::sin(turn)) * size.y;
        // Steps back from the particle's place to the quad's lower left corner, so that the pivot
        // lands on the place; a pivot of (0.5, 0.5) centres the quad.
        const Vec3 corner =
            Math::MultiplyPoint(toWorld, particle.position) - right * shown.pivot.x - up * shown.pivot.y;
        const Color32 tint = Color32::From(particle.color * colorOverLife.Evaluate(particle.age / particle.lifetime));
        corners.insert(corners.end(), {{corner, uv.Min(), tint},
                                       {corner + up, {uv.x, uv.Max().y}, tint},
                                       {corner + up + right, uv.Max(), tint},
                                       {corner + right, {uv.Max().x, uv.y}, tint}});
    }
    painter.DrawQuads(FlatBrush(shown.texture.get()), Mat4(1), corners, FlatColor() * overallTint);
}

// The division needs a lifetime above 0, which Emit ensures by dropping other particles.
float ParticleSystem::ShownSize(const Particle& particle) const {
    return particle.size * (sizeOverLife.keys.empty() ? 1 : sizeOverLife.Evaluate(particle.age / particle.lifetime));
}

}
