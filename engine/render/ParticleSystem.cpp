/*
 * Emits particles and moves them on the CPU; Update drives Simulate with the frame time. Each step
 * first ages, moves and removes the live particles, then advances the cycle clock and emits, so a
 * new particle stays where it was born until the next step. playing_ and emitting_ hold back only
 * the emitting half, which is why particles live on after a stop. Play, Stop and Clear hand a
 * per-system method to ForEachInTree to reach child systems too.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/ComponentRegistry.h"

namespace engine {

float FloatRange::Pick() const {
    return min == max ? min : Random::Range(min, max);
}

glm::vec4 ParticleSystem::Particle::color() const {
    if (!system || !system->colorOverLifetime.enabled) return startColor;
    float t = 1.f - std::clamp(remainingLifetime / startLifetime, 0.f, 1.f);
    return startColor * glm::mix(glm::vec4(1.f), system->colorOverLifetime.endColor, t);
}

float ParticleSystem::Particle::size() const {
    if (!system || !system->sizeOverLifetime.enabled) return startSize;
    // t runs from 0 at birth to 1 at death: with 0.5 s left of 2 s it is 0.75, so an endScale of 0
    // leaves a quarter of the start size.
    float t = 1.f - std::clamp(remainingLifetime / startLifetime, 0.f, 1.f);
    return startSize * glm::mix(1.f, system->sizeOverLifetime.endScale, t);
}

ParticleSystem::ParticleSystem() {
    ComponentRegistry<ParticleSystem>::Add(this);
}
ParticleSystem::~ParticleSystem() {
    ComponentRegistry<ParticleSystem>::Remove(this);
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) PlaySelf();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    emitting_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    Simulate(Time::deltaTime());
}

void ParticleSystem::ForEachInTree(bool withChildren, void (ParticleSystem::*fn)()) {
    if (!withChildren) {
        (this->*fn)();
        return;
    }
    for (ParticleSystem* ps : gameObject().GetComponentsInChildren<ParticleSystem>(true)) (ps->*fn)();
}

void ParticleSystem::Play(bool withChildren) {
    ForEachInTree(withChildren, &ParticleSystem::PlaySelf);
}
void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEachInTree(withChildren, &ParticleSystem::StopSelf);
    if (clear) Clear(withChildren);
}
void ParticleSystem::Clear(bool withChildren) {
    ForEachInTree(withChildren, &ParticleSystem::ClearSelf);
}

void ParticleSystem::PlaySelf() {
    // Playing a system that is already emitting does not restart its cycle. One that was stopped
    // starts again from time 0 and keeps its live particles.
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0.f;
    delayLeft_ = main.startDelay;
    emitCarry_ = 0.f;
    firstStep_ = true;
}

void ParticleSystem::StopSelf() {
    playing_ = false;
    emitting_ = false;
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // At the limit new particles are dropped, not queued, and no live one is replaced.
    if (int(particles_.size()) >= main.maxParticles) return;
    Particle p;
    // color() and size() read the lifetime modules through this pointer, so changing a module also
    // affects particles already in flight.
    p.system = this;
    glm::vec3 pos(0.f), dir(0.f, 0.f, -1.f);
    if (shape.enabled) {
        if (shape.shape == ParticleShape::Sphere) {
            dir = Random::onUnitSphere();
            // Volume grows with the cube of the radius, so the cube root fills the ball evenly: a
            // value of 0.125 lands at half the radius.
            pos = dir * shape.radius * std::cbrt(Random::value());
        } else {
            glm::vec2 disc = Random::insideUnitCircle();
            pos = glm::vec3(disc.x, disc.y, 0.f) * shape.radius;
            // Directions fan out with the offset from the axis, up to the half-angle at the rim.
            float spread = std::tan(glm::radians(std::clamp(shape.angle, 0.f, 89.f)));
            // The clamp to 89 degrees keeps the tangent finite. At 45 degrees spread is 1, so an
            // offset of 0.5 leans about 27 degrees.
            dir = glm::normalize(glm::vec3(disc * spread, -1.f));
        }
    }
    // The floor keeps the divisions by startLifetime in color() and size() away from zero.
    p.startLifetime = std::max(main.startLifetime.Pick(), 1e-4f);
    p.remainingLifetime = p.startLifetime;
    p.startSize = main.startSize.Pick();
    p.startColor = main.startColor;
    p.velocity = dir * main.startSpeed.Pick();
    p.position = pos;
    if (main.simulationSpace == SimulationSpace::World) {
        const glm::mat4 m = transform().localToWorldMatrix();
        p.position = glm::vec3(m * glm::vec4(pos, 1.f));
        // Velocity is only rotated, so the object's scale moves the birth point but leaves the
        // speed alone.
        p.velocity = transform().rotation() * p.velocity;
    }
    particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
    if (dt < 0.f) dt = 0.f;
    // Age and move what is alive.
    glm::vec3 g(0.f, -9.81f * main.gravityModifier, 0.f);
    // Local velocities turn with the object, so gravity is turned the opposite way to keep pulling
    // down in the world.
    if (main.simulationSpace == SimulationSpace::Local) g = glm::inverse(transform().rotation()) * g;
    for (auto& p : particles_) {
        p.remainingLifetime -= dt;
        p.velocity += g * dt;
        p.position += p.velocity * dt;
    }
    // Removing the dead before emitting frees their room under maxParticles in the same step.
    std::erase_if(particles_, [](const Particle& p) { return p.remainingLifetime <= 0.f; });

    if (!playing_) return;
    if (emitting_) {
        float step = dt;
        if (delayLeft_ > 0.f) {
            // Only the time beyond the delay reaches the cycle: 0.01 s of delay in a 0.016 s step
            // leaves 0.006 s.
            float used = std::min(delayLeft_, step);
            delayLeft_ -= used;
            step -= used;
            if (delayLeft_ > 0.f) return;
        }
        // Bursts whose time falls in (prev, now]; the very first step includes time 0.
        auto fireBursts = [&](float from, float to, bool includeFrom) {
            for (const Burst& b : emission.bursts)
                for (int k = 0; k < std::max(b.cycles, 1); ++k) {
                    float at = b.time + float(k) * b.repeatInterval;
                    // The open start stops a burst on a step boundary from firing twice. One timed
                    // after the duration does not fire.
                    if ((at > from || (includeFrom && at >= from)) && at <= to) Emit(b.count);
                }
        };
        float remaining = step;
        // A looping cycle of zero length would use up no time and the loop below would not end.
        const float duration = std::max(main.duration, 1e-3f);
        bool first = firstStep_;
        firstStep_ = false;
        while (true) {
            // A step is cut at the cycle's end: at 0.9 of a 1 s duration, 0.3 s runs 0.1 s here
            // and 0.2 s in the next cycle.
            float end = std::min(time_ + remaining, duration);
            if (emission.enabled) {
                fireBursts(time_, end, first);
                // Fractions carry over: 10 per second at 0.016 s adds 0.16 a step, so the seventh
                // step reaches 1.12, emits one and keeps 0.12.
                emitCarry_ += emission.rateOverTime * (end - time_);
                int n = int(emitCarry_);
                emitCarry_ -= float(n);
                Emit(n);
            }
            remaining -= end - time_;
            time_ = end;
            first = false;
            if (time_ < duration) break;
            if (!main.loop) {
                emitting_ = false;
                break;
            }
            time_ = 0.f;
            first = true;  // a new cycle fires its time-0 bursts
            if (remaining <= 0.f) {
                // The step ended exactly on the wrap, so the time-0 bursts are left to the next
                // call.
                firstStep_ = true;
                break;
            }
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

glm::vec3 ParticleSystem::WorldPosition(const Particle& p) const {
    if (main.simulationSpace == SimulationSpace::World) return p.position;
    return glm::vec3(transform().localToWorldMatrix() * glm::vec4(p.position, 1.f));
}

}  // namespace engine
