#pragma once
// A simple particle effect, usable as a template: bursts and a steady rate of camera-facing sprites
// that fly out from the object, fall with gravity and change size and alpha over their life.
// Simulated in Update with the frame's dt, in world space; random draws go through eng::Random, so
// a seeded run repeats exactly.
#include <memory>
#include <vector>

#include "engine/render/renderer_component.h"
#include "engine/render/sprite.h"

namespace eng {

class ParticleEffect : public RendererComponent {
public:
    std::shared_ptr<Sprite> sprite;  // none draws plain squares
    Color color = Color::White();
    bool additive = false;  // light adds up instead of covering
    int count = 10;         // particles of the burst at the start of every cycle
    float rate = 0;         // particles per second while emitting
    float duration = 1;     // seconds of one emission cycle
    bool loop = true;
    bool playOnAwake = true;  // plays whenever the object becomes active
    int maxParticles = 200;
    float lifetime = 1;        // seconds
    float lifetimeRandom = 0;  // fraction of lifetime drawn off at random, 0 ... 1
    float speed = 1;           // world units per second
    float speedRandom = 0;     // fraction of speed drawn off at random, 0 ... 1
    float direction = 90;      // degrees in the object's plane, 90 = up
    float spread = 360;        // degrees around direction
    float radius = 0;          // particles start within this distance of the origin
    float gravity = 0;         // world units per second squared, downwards
    float startSize = 0.5f;    // world units
    float endSize = 0.5f;
    float startAlpha = 1;
    float endAlpha = 0;
    float spin = 0;  // degrees per second, either way at random

    template <class F>
    void Fields(F& f) {
        f("sprite", sprite);
        f("color", color);
        f("additive", additive);
        f("count", count);
        f("rate", rate);
        f("duration", duration);
        f("loop", loop);
        f("playOnAwake", playOnAwake);
        f("maxParticles", maxParticles);
        f("lifetime", lifetime);
        f("lifetimeRandom", lifetimeRandom);
        f("speed", speed);
        f("speedRandom", speedRandom);
        f("direction", direction);
        f("spread", spread);
        f("radius", radius);
        f("gravity", gravity);
        f("startSize", startSize);
        f("endSize", endSize);
        f("startAlpha", startAlpha);
        f("endAlpha", endAlpha);
        f("spin", spin);
        RendererFields(f);
    }

    // Starts a new emission from the first cycle (with its burst); particles alive stay.
    void Play();
    // Stops emitting; with clear the particles alive vanish too.
    void Stop(bool clear = false);
    void Emit(int n);
    void Clear() { particles_.clear(); }
    bool isEmitting() const { return emitting_; }
    bool isAlive() const { return emitting_ || !particles_.empty(); }
    size_t particleCount() const { return particles_.size(); }

    void OnEnable() override;
    void Update() override;
    void Draw(DrawList& list) override;

private:
    struct Particle {
        Vec3 position, velocity;
        float age, life, rotation, spinRate;
    };
    std::vector<Particle> particles_;
    std::vector<MeshVertex> vertices_;
    std::vector<uint16_t> indices_;
    bool emitting_ = false;
    float cycleTime_ = 0;
    float pending_ = 0;  // fractional particles owed by the rate
};

}  // namespace eng
