#pragma once

#include "engine/base/Curve.h"
#include "engine/base/Random.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace WendraGame {

/// A number that each particle draws for itself. In a file: one number, or `[min, max]`.
struct ParticleRange {
    static ParticleRange FromData(const DataNode& node, const ReadContext& context);

    ParticleRange(float constant = 0) : min(constant), max(constant) {}
    ParticleRange(float min, float max) : min(min), max(max) {}

    /// The value of a constant; the upper end of a range.
    float Constant() const { return max; }
    ParticleRange operator*(float factor) const { return {min * factor, max * factor}; }
    ParticleRange& operator*=(float factor) { return *this = *this * factor; }

    float min;
    float max;
};

/// A colour that each particle draws for itself. In a file: a colour, `{between: [a, b]}` or `{oneOf: [a, b, c]}`.
struct ParticleColor {
    static ParticleColor FromData(const DataNode& node, const ReadContext& context);

    ParticleColor(Color constant = {}) : min(constant), max(constant) {}
    ParticleColor(Color min, Color max) : min(min), max(max) {}

    Color Constant() const { return max; }

    Color min;
    Color max;
    /// When there are any, one of them is taken instead.
    std::vector<Color> choices;
};

/// Where particles start and which way they go: outwards from a sphere or a circle in the xy plane, or up along y
/// from a cone or a box.
WENDRA_ENUM(EmitterShape, int, Sphere, Circle, Cone, Box);
/// Whether particles, once emitted, move with their object.
WENDRA_ENUM(ParticleSpace, int, Local, World);
/// How particles are turned: to the camera, to the camera with their top leading, or flat on the ground.
WENDRA_ENUM(ParticleFacing, int, Camera, Velocity, Up);

/// What Emit is to use in place of the system's own start values. Position and velocity are in the system's `space`.
struct EmitParams {
    std::optional<Vec3> position;
    std::optional<Vec3> velocity;
    std::optional<float> size;
    std::optional<float> lifetime;
    std::optional<Color> color;
};

/// Emits, moves and draws small sprites. Sizes, speeds and the emitter follow the object's world scale. Playing,
/// stopping and clearing reach the systems on the object's active descendants too.
class ParticleSystem final : public Renderer {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float size = 0;
        float rotation = 0;
        float spin = 0;
        float age = 0;
        float lifetime = 0;
        Color color;
    };

    static void Describe(Description<ParticleSystem>& d);

    ParticleSystem();

    /// Starts emitting, from the beginning unless it is emitting already. Also ends a pause.
    void Play();
    /// Stops emitting; the particles live on.
    void Stop();
    /// Freezes the particles until Play.
    void Pause();
    void Clear();

    /// Emits at once, whether playing or not.
    void Emit(int count);
    void Emit(const EmitParams& params, int count = 1);

    /// From Play until it has stopped emitting and its last particle is gone.
    bool IsPlaying() const { return !paused && (running || !particles.empty()); }
    int ParticleCount() const { return static_cast<int>(particles.size()); }
    std::span<const Particle> Particles() const { return particles; }

    /// Moves the system on by that many seconds, whatever `simulationSpeed` is.
    void Simulate(float seconds);

    Bounds LocalBounds() const override;
    Bounds WorldBounds() const override;
    /// The box around each particle as drawn now, in world units: far less than WorldBounds where few particles lie
    /// scattered over a wide area, such as stars in a sky.
    std::vector<Bounds> ParticleBounds() const;

    bool playOnEnable = true;
    bool loop = true;
    /// A looping system starts as if it had long been running.
    bool prewarm = false;
    /// Seconds of emitting, or of one loop.
    float duration = 1;
    float startDelay = 0;
    float simulationSpeed = 1;
    int maxParticles = 500;
    ParticleSpace space = ParticleSpace::Local;

    /// Switches the three kinds of emission below; the system goes on playing.
    bool emitting = true;
    /// Particles a second.
    float rate = 10;
    /// Particles for each world unit that the object moves.
    float rateOverDistance = 0;
    /// Particles at the start of each loop.
    int burst = 0;

    EmitterShape shape = EmitterShape::Sphere;
    float radius = 0;
    /// Degrees between a cone's axis and its side.
    float angle = 25;
    Vec3 boxSize{1, 1, 1};

    ParticleRange startLifetime = 1;
    ParticleRange startSpeed = 1;
    ParticleRange startSize = 0.1f;
    /// Degrees, and degrees a second.
    ParticleRange startRotation;
    ParticleRange spin;
    ParticleColor startColor;

    /// A multiple of the earth's gravity, along the world's y axis.
    float gravity = 0;
    /// The rate at which speed is lost, in parts a second.
    float drag = 0;
    /// Speed of the swirling drift that is added to every particle; 0 for none.
    float noiseStrength = 0;
    /// Swirls to a unit.
    float noiseFrequency = 1;

    /// Factors over a particle's life, from 0 to 1. Without keys the size is kept; by default the colour fades out.
    AnimationCurve sizeOverLife;
    Gradient colorOverLife;

    /// None is a soft dot. `size` is its height.
    std::shared_ptr<Sprite> sprite;
    ParticleFacing facing = ParticleFacing::Camera;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void Draw(Painter& painter) override;

private:
    friend class CanvasParticles;

    void DrawInPlane(Painter& painter, Vec3 planeRight, Vec3 planeUp, Color overallTint);
    void Begin();
    void RunEmitter(float seconds);
    void MoveParticles(float seconds);
    Particle NewParticle();
    /// A place on the emitter and the direction in which a particle leaves it, in the object's space.
    Ray PickStart();
    float Pick(ParticleRange range);
    float WorldScale() const;
    float ShownSize(const Particle& particle) const;
    /// How far a particle's sprite reaches from its place, turned any way, for each unit of its shown size.
    float Reach() const;

    std::vector<Particle> particles;
    /// Its own, so that effects never change the numbers that the game draws.
    RandomSource random;
    bool drawnByCanvas = false;
    bool running = false;
    bool paused = false;
    bool burstDue = false;
    /// Seconds into the present loop; negative during the start delay.
    float loopTime = 0;
    float noiseTime = 0;
    /// The fraction of a particle that emission has earned so far.
    float owed = 0;
    std::optional<Vec3> lastPosition;
};

}
