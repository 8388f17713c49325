/*
 * Simulates particles on the CPU and hands them to the draw list as one mesh of quads. Play resets
 * the cycle and fires the burst, Update ages and removes particles before emitting what the rate
 * and the cycle owe, and Draw rebuilds the vertices from the current state. Positions are kept in
 * world space, so moving the object leaves particles already in flight where they are.
 */
#include "engine/render/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/content/registry.h"
#include "engine/core/world.h"
#include "engine/services/random.h"

namespace eng {

SORVO_COMPONENT(eng::ParticleEffect)

void ParticleEffect::OnEnable() {
    RendererComponent::OnEnable();
    if (playOnAwake) Play();
}

void ParticleEffect::Play() {
    emitting_ = true;
    cycleTime_ = 0;
    pending_ = 0;
    Emit(count);
}

void ParticleEffect::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
}

void ParticleEffect::Emit(int n) {
    const Transform& t = transform();
    Vec3 origin = t.position();
    Quat rotation = t.rotation();
    float scale = std::fabs(t.lossyScale().x);
    // At maxParticles the rest of the request is dropped, not postponed.
    for (int i = 0; i < n && static_cast<int>(particles_.size()) < maxParticles; ++i) {
        Particle p{};
        // With direction 90 and spread 360 the angle lies between -90 and 270 degrees, a full
        // circle.
        float angle = (direction + Random::Range(-0.5f, 0.5f) * spread) * kDeg2Rad;
        // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the
        // radius, which encloses a quarter of the area.
        float r = radius * std::sqrt(Random::Value());
        float at = Random::Range(0.0f, 2 * kPi);
        p.position = origin + rotation.Rotate(Vec3{r * std::cos(at), r * std::sin(at), 0} * scale);
        float v = speed * (1 - speedRandom * Random::Value()) * scale;
        p.velocity = rotation.Rotate(Vec3{std::cos(angle), std::sin(angle), 0} * v);
        // The floor of 0.01 seconds keeps life above zero, since Draw divides by it.
        p.life = std::max(0.01f, lifetime * (1 - Clamp01(lifetimeRandom) * Random::Value()));
        p.rotation = Random::Range(0.0f, 360.0f);
        p.spinRate = spin * (Random::Value() < 0.5f ? -1.0f : 1.0f);
        particles_.push_back(p);
    }
}

void ParticleEffect::Update() {
    float dt = world().deltaTime();
    // Age first, so that particles born this frame start at age 0.
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
        p.rotation += p.spinRate * dt;
    }
    particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                    [](const Particle& p) { return p.age >= p.life; }),
                     particles_.end());
    if (!emitting_) return;
    cycleTime_ += dt;
    pending_ += rate * dt;
    // At rate 25 and dt 0.05, 1.25 particles are owed: one is emitted and 0.25 waits for the next
    // frame.
    int due = static_cast<int>(pending_);
    pending_ -= static_cast<float>(due);
    Emit(due);
    if (duration > 0 && cycleTime_ >= duration) {
        if (!loop) {
            emitting_ = false;
            return;
        }
        // Keeps the overshoot, so 1.02 with a duration of 1 goes on from 0.02. A frame spanning
        // several cycles still fires one burst.
        cycleTime_ = std::fmod(cycleTime_, duration);
        Emit(count);
    }
}

void ParticleEffect::Draw(DrawList& list) {
    if (particles_.empty() || color.a <= 0) return;
    vertices_.clear();
    indices_.clear();
    Vec2 uvBL = sprite ? sprite->uvBottomLeft() : Vec2{0, 1};
    Vec2 uvTR = sprite ? sprite->uvTopRight() : Vec2{1, 0};
    float aspect =
        sprite && sprite->pixelSize.y > 0 ? sprite->pixelSize.x / sprite->pixelSize.y : 1;
    float scale = std::fabs(transform().lossyScale().x);
    for (const Particle& p : particles_) {
        // Indices have 16 bits, so the mesh ends at 65536 vertices, or 16384 particles.
        if (vertices_.size() + 4 > 65536) break;
        float t = Clamp01(p.age / p.life);
        float half = Lerp(startSize, endSize, t) * scale * 0.5f;
        Color c = color;
        c.a *= Clamp01(Lerp(startAlpha, endAlpha, t));
        uint32_t packed = PackColor(c);
        if (additive) packed &= 0x00ffffffu;  // premultiplied colour with no coverage adds light
        float a = p.rotation * kDeg2Rad, cs = std::cos(a), sn = std::sin(a);
        // Camera-facing: the corners turn in the view plane only.
        Vec3 right{cs * half * aspect, sn * half * aspect, 0}, up{-sn * half, cs * half, 0};
        auto base = static_cast<uint16_t>(vertices_.size());
        vertices_.push_back({p.position - right - up, uvBL, packed});
        vertices_.push_back({p.position + right - up, {uvTR.x, uvBL.y}, packed});
        vertices_.push_back({p.position + right + up, uvTR, packed});
        vertices_.push_back({p.position - right + up, {uvBL.x, uvTR.y}, packed});
        for (int k : {0, 1, 2, 0, 2, 3}) indices_.push_back(static_cast<uint16_t>(base + k));
    }
    DrawState s = BaseState(list);
    s.texture = sprite ? sprite->texture.get() : nullptr;
    s.cullBackFaces = false;
    // The vertices are already in world space, hence the identity matrix.
    list.AddMesh(s, Mat4::Identity(), vertices_, indices_);
}

}  // namespace eng
