/*
 * Simulates a particle emitter. Each update moves and ages the living particles, removes the
 * expired ones and then lets the emitter add new ones, so a new particle first moves in the
 * following step. Begin resets the emitter's clock, its burst and its owed fraction but leaves
 * living particles alone. Play, Stop, Pause and Clear also act on the systems below the object,
 * while enabling and simulating concern one system alone.
 */
#include "engine/particles/ParticleSystem.h"

#include "engine/routine/Time.h"
#include "engine/scene/Description.h"

namespace WendraGame {

WENDRA_COMPONENT(ParticleSystem);

namespace {

constexpr float EARTH_GRAVITY = 9.81f;
constexpr float PREWARM_STEP = 0.1f;
// Limits prewarming to about 600 steps, however long particles live.
constexpr float MAX_PREWARM_SECONDS = 60;
// Keeps the loop length above 0, which the fmod in RunEmitter divides by.
constexpr float MIN_DURATION = 0.01f;

std::uint64_t lastSeed = 0;

/// A smooth flow of about unit speed that slowly changes.
Vec3 Swirl(Vec3 place, float time) {
    // One unit of `place` is a full turn of phase, which makes noiseFrequency count swirls to a
    // unit.
    const Vec3 phase = place * (2 * Math::PI);
    return {std::sin(phase.y + time * 1.3f + std::sin(phase.x * 0.7f)),
            std::sin(phase.x + time * 1.7f + std::sin(phase.y * 0.6f)), std::sin(phase.x + phase.y + time)};
}

}

ParticleRange ParticleRange::FromData(const DataNode& node, const ReadContext&) {
    Vec2 ends;
    Codec::Read(ends, node);
    return {ends.x, ends.y};
}

// Data that is not a map is a single colour, returned as a range with equal ends. With `oneOf` the
// ends keep their defaults, and NewParticle uses them only if the list is empty.
ParticleColor ParticleColor::FromData(const DataNode& node, const ReadContext&) {
    ParticleColor color;
    if (!node.IsMap()) {
        Codec::Read(color.max, node);
        return color.max;
    }
    if (const DataNode* choices = node.Find("oneOf")) {
        Codec::Read(color.choices, *choices);
        return color;
    }
    std::array<Color, 2> ends;
    Codec::Read(ends, node["between"]);
    return {ends[0], ends[1]};
}

void ParticleSystem::Describe(Description<ParticleSystem>& d) {
    d.Base<Renderer>();
    d.Field("playOnEnable", &ParticleSystem::playOnEnable);
    d.Field("loop", &ParticleSystem::loop);
    d.Field("prewarm", &ParticleSystem::prewarm);
    d.Field("duration", &ParticleSystem::duration);
    d.Field("startDelay", &ParticleSystem::startDelay);
    d.Field("simulationSpeed", &ParticleSystem::simulationSpeed);
    d.Field("maxParticles", &ParticleSystem::maxParticles);
    d.Field("space", &ParticleSystem::space);
    d.Field("emitting", &ParticleSystem::emitting);
    d.Field("rate", &ParticleSystem::rate);
    d.Field("rateOverDistance", &ParticleSystem::rateOverDistance);
    d.Field("burst", &ParticleSystem::burst);
    d.Field("shape", &ParticleSystem::shape);
    d.Field("radius", &ParticleSystem::radius);
    d.Field("angle", &ParticleSystem::angle);
    d.Field("boxSize", &ParticleSystem::boxSize);
    d.Field("startLifetime", &ParticleSystem::startLifetime);
    d.Field("startSpeed", &ParticleSystem::startSpeed);
    d.Field("startSize", &ParticleSystem::startSize);
    d.Field("startRotation", &ParticleSystem::startRotation);
    d.Field("spin", &ParticleSystem::spin);
    d.Field("startColor", &ParticleSystem::startColor);
    d.Field("gravity", &ParticleSystem::gravity);
    d.Field("drag", &ParticleSystem::drag);
    d.Field("noiseStrength", &ParticleSystem::noiseStrength);
    d.Field("noiseFrequency", &ParticleSystem::noiseFrequency);
    d.Field("sizeOverLife", &ParticleSystem::sizeOverLife);
    d.Field("colorOverLife", &ParticleSystem::colorOverLife);
    d.Field("sprite", &ParticleSystem::sprite);
    d.Field("facing", &ParticleSystem::facing);
    d.Operation("Play", &ParticleSystem::Play);
    d.Operation("Stop", &ParticleSystem::Stop);
    d.Operation("Clear", &ParticleSystem::Clear);
    // The cast picks one of the two Emit overloads.
    d.Operation("Emit", static_cast<void (ParticleSystem::*)(int)>(&ParticleSystem::Emit));
}

// Each system takes the next seed, so systems made one after another differ, and the order of
// creation decides which sequence each one gets.
ParticleSystem::ParticleSystem()
    : colorOverLife{{{0.6f, Color::WHITE}, {1, Color::WHITE.WithAlpha(0)}}}, random(++lastSeed) {}

void ParticleSystem::Play() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        system->paused = false;
        // A paused system that was still emitting goes on from where it was; only one that had
        // stopped begins anew.
        if (!system->running) system->Begin();
    }
}

void ParticleSystem::Stop() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        system->running = false;
        // Ends a pause too, so that the particles left can age and disappear.
        system->paused = false;
    }
}

void ParticleSystem::Pause() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        // Makes IsPlaying false, so OnUpdate skips the system. A direct call of Simulate still
        // moves it.
        system->paused = true;
    }
}

void ParticleSystem::Clear() {
    for (const Ref<ParticleSystem>& system : GetComponentsInChildren<ParticleSystem>()) {
        system->particles.clear();
    }
}

void ParticleSystem::Emit(int count) {
    Emit({}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    // Emits only as many as fit: with 490 particles of at most 500, a count of 20 adds 10. The
    // rest are dropped, not put off.
    for (int left = std::min(count, maxParticles - ParticleCount()); left > 0; left--) {
        Particle particle = NewParticle();
        particle.position = params.position.value_or(particle.position);
        particle.velocity = params.velocity.value_or(particle.velocity);
        particle.size = params.size.value_or(particle.size);
        particle.lifetime = params.lifetime.value_or(particle.lifetime);
        particle.color = params.color.value_or(particle.color);
        // Drawing divides age by lifetime, so a particle without a positive lifetime must not get
        // in.
        if (particle.lifetime > 0) particles.push_back(particle);
    }
}

void ParticleSystem::Simulate(float seconds) {
    MoveParticles(seconds);
    if (running) RunEmitter(seconds);
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnEnable) Begin();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    running = false;
    paused = false;
    particles.clear();
}

void ParticleSystem::OnUpdate() {
    if (IsPlaying()) Simulate(Time::deltaTime * simulationSpeed);
}

void ParticleSystem::Begin() {
    running = true;
    burstDue = true;
    loopTime = -startDelay;
    owed = 0;
    // Forgets the old place, so that a move made while stopped earns no particles by distance.
    lastPosition.reset();
    if (!prewarm || !loop) return;
    // Runs through the delay and one longest lifetime, after which the number of particles has
    // settled: no delay and a lifetime of 5 take about 50 steps.
    for (float time = 0; time < std::min(startDelay + startLifetime.max, MAX_PREWARM_SECONDS); time += PREWARM_STEP) {
        Simulate(PREWARM_STEP);
    }
}

void ParticleSystem::RunEmitter(float seconds) {
    const Vec3 position = transform->Position();
    // The first call after Begin has no earlier place and counts as no movement. The place is kept
    // up during the start delay too, so moves made then earn nothing later.
    const float moved = glm::distance(std::exchange(lastPosition, position).value_or(position), position);
    const float length = std::max(duration, MIN_DURATION);
    // Taken before the clock advances and never below 0, so a step that crosses the end of the
    // delay earns only the part after it: from -0.05, a step of 0.1 earns 0.05 seconds.
    const float from = std::max(loopTime, 0.0f);
    loopTime += seconds;
    if (loopTime < 0) return;

    // The exchange stands first so that the burst is used up even while `emitting` is off, and
    // does not appear late when it is switched on.
    if (std::exchange(burstDue, false) && emitting) Emit(burst);
    if (emitting) {
        // A loop earns time past its end, as the next one starts from that remainder: with length
        // 1, a step from 0.95 to 1.05 earns 0.1 and the clock goes on at 0.05. Without looping the
        // same step earns 0.05.
        owed += rate * ((loop ? loopTime : std::min(loopTime, length)) - from) + rateOverDistance * moved;
        const float whole = std::floor(owed);
        Emit(Math::FloorToInt(whole));
        // The fraction carries over, so low rates work at any frame rate: 10 a second at 60 frames
        // earns a sixth of a particle each frame. The whole part is spent even if maxParticles
        // kept some from appearing.
        owed -= whole;
    }
    if (loopTime < length) return;
    loopTime = std::fmod(loopTime, length);
    running = loop;
    burstDue = true;
}

void ParticleSystem::MoveParticles(float seconds) {
    const Vec3 fall = Math::DOWN * (gravity * EARTH_GRAVITY * seconds);
    const bool local = space == ParticleSpace::Local;
    // Gravity points down in the world, so local particles need it turned into the object's space.
    // The object's scale enlarges their motion when they are drawn; world particles get the same
    // factor here.
    const Vec3 pull = local ? transform->InverseTransformDirection(fall) : fall * WorldScale();
    // Exponential decay makes drag independent of the step size: a drag of 1 leaves about 37% of
    // the speed after a second, in one step or in ten.
    const float kept = std::exp(-drag * seconds);
    const float drift = noiseStrength * seconds * (local ? 1 : WorldScale());
    noiseTime += seconds;
    for (Particle& particle : particles) {
        particle.age += seconds;
        particle.velocity = (particle.velocity + pull) * kept;
        particle.position += particle.velocity * seconds;
        // Shifts the place and not the velocity, so drift neither builds up speed nor is slowed by
        // drag.
        if (drift != 0) particle.position += Swirl(particle.position * noiseFrequency, noiseTime) * drift;
        particle.rotation += particle.spin * seconds;
    }
    // Keeps age divided by lifetime below 1 for whatever is drawn.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

ParticleSystem::Particle ParticleSystem::NewParticle() {
    const Ray start = PickStart();
    const Color color = startColor.choices.empty()
                            ? Color::Lerp(startColor.min, startColor.max, random.Value())
                            : startColor.choices[random.Range(0, static_cast<int>(startColor.choices.size()))];
    Particle particle{.position = start.origin,
                      .velocity = start.direction * Pick(startSpeed),
                      .size = Pick(startSize),
                      .rotation = Pick(startRotation),
                      .spin = Pick(spin),
                      .lifetime = Pick(startLifetime),
                      .color = color};
    // World particles are converted once, at birth; later moves of the object leave them where
    // they are.
    if (space == ParticleSpace::World) {
        particle.position = transform->TransformPoint(particle.position);
        particle.velocity = transform->TransformVector(particle.velocity);
    }
    return particle;
}

Ray ParticleSystem::PickStart() {
    const float turn = random.Range(0.0f, 2 * Math::PI);
    const Vec2 around(std::cos(turn), std::sin(turn));
    switch (shape) {
    case EmitterShape::Sphere: {
        const float z = random.Range(-1.0f, 1.0f);
        const Vec3 outward(around * std::sqrt(1 - z * z), z);
        // The cube root spreads places evenly through the volume, half of which lies beyond 0.79
        // of the radius. A plain random factor would crowd the centre.
        return {outward * (radius * std::cbrt(random.Value())), outward};
    }
    // The square root does the same for an area, half of which lies beyond 0.71 of the radius.
    case EmitterShape::Circle: return {Vec3(around * (radius * std::sqrt(random.Value())), 0), Vec3(around, 0)};
    case EmitterShape::Cone: {
        const Vec3 outward(around.x, 0, around.y);
        const float spread = std::sqrt(random.Value());
        // The same random factor sets place and lean, so particles fan out without crossing: the
        // centre goes straight up, the rim leans by the full angle, and a factor of 0.5 at 25
        // degrees leans 12.5.
        const float lean = angle * Math::DEG_TO_RAD * spread;
        return {outward * (radius * spread), outward * std::sin(lean) + Math::UP * std::cos(lean)};
    }
    case EmitterShape::Box: break;
    }
    const Vec3 fraction{random.Value(), random.Value(), random.Value()};
    return {(fraction - 0.5f) * boxSize, Math::UP};
}

float ParticleSystem::Pick(ParticleRange range) {
    return Math::Lerp(range.min, range.max, random.Value());
}

// Reads the scale along the object's x axis and uses it for all directions.
float ParticleSystem::WorldScale() const {
    return glm::length(Vec3(transform->LocalToWorld()[0]));
}

}
