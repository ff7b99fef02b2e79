#pragma once
// ParticleSystem: emits and simulates particles on the CPU every Update (game
// time), so its counts are exact and testable headless; the renderer draws
// them as camera-facing quads. Emission uses the engine's Random generator.
// Playing lasts until Stop(), or for a non-looping system until its duration
// has passed and its last particle has died. Deactivating the object clears it;
// with playOnAwake it starts again when the object is shown.
#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/render/Material.h"
#include "engine/render/Texture2D.h"

namespace engine {

// A value picked uniformly from [min, max] for each particle (min == max: constant).
struct FloatRange {
    float min = 0.f, max = 0.f;
    FloatRange() = default;
    FloatRange(float v) : min(v), max(v) {}
    FloatRange(float lo, float hi) : min(lo), max(hi) {}
    float Pick() const;
};

enum class SimulationSpace : uint8_t { Local, World };
enum class ParticleShape : uint8_t { Cone, Sphere };

class ParticleSystem : public Behaviour {
public:
    struct MainModule {
        float duration = 5.f;
        bool loop = true;
        float startDelay = 0.f;
        FloatRange startLifetime{5.f};
        FloatRange startSpeed{5.f};
        FloatRange startSize{1.f};
        glm::vec4 startColor{1.f};
        float gravityModifier = 0.f;  // times 9.81 m/s² downwards
        int maxParticles = 1000;
        bool playOnAwake = true;
        SimulationSpace simulationSpace = SimulationSpace::Local;
    };
    struct Burst {
        float time = 0.f;  // seconds into each cycle of `duration`
        int count = 30;
        int cycles = 1;
        float repeatInterval = 0.01f;
    };
    struct EmissionModule {
        bool enabled = true;
        float rateOverTime = 10.f;  // particles per second
        std::vector<Burst> bursts;
    };
    struct ShapeModule {
        bool enabled = true;
        ParticleShape shape = ParticleShape::Cone;
        float angle = 25.f;  // cone half-angle, degrees, around the object's forward (-Z)
        float radius = 1.f;  // cone base or sphere radius
    };
    struct ColorOverLifetimeModule {
        bool enabled = false;
        glm::vec4 endColor{1.f, 1.f, 1.f, 0.f};  // multiplies the start colour at death
    };
    struct SizeOverLifetimeModule {
        bool enabled = false;
        float endScale = 0.f;
    };
    struct RendererModule {
        BlendMode blend = BlendMode::Transparent;
        std::shared_ptr<Texture2D> texture;  // none: a soft round dot
    };
    struct Particle {
        glm::vec3 position{0.f};  // in the simulation space
        glm::vec3 velocity{0.f};
        float remainingLifetime = 0.f;
        float startLifetime = 1.f;
        float startSize = 1.f;
        glm::vec4 startColor{1.f};
        // Colour and size now, with the lifetime modules applied.
        glm::vec4 color() const;
        float size() const;
        const ParticleSystem* system = nullptr;
    };

    ParticleSystem();
    ~ParticleSystem() override;

    MainModule main;
    EmissionModule emission;
    ShapeModule shape;
    ColorOverLifetimeModule colorOverLifetime;
    SizeOverLifetimeModule sizeOverLifetime;
    RendererModule rendering;

    void Play(bool withChildren = true);
    // Stops emitting; live particles play out unless `clear`.
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emits now, playing or not.
    void Emit(int count);
    // Advances the system by dt seconds (Update does this with the frame time).
    void Simulate(float dt);

    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return playing_ && emitting_; }
    int particleCount() const { return int(particles_.size()); }
    float time() const { return time_; }
    const std::vector<Particle>& particles() const { return particles_; }
    // Position of particle i in world space.
    glm::vec3 WorldPosition(const Particle& p) const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void EmitOne();
    void ForEachInTree(bool withChildren, void (ParticleSystem::*fn)());
    void PlaySelf();
    void StopSelf();
    void ClearSelf() { particles_.clear(); }

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float time_ = 0.f;  // within the current cycle
    float delayLeft_ = 0.f;
    float emitCarry_ = 0.f;  // fractional particles owed by the rate
    bool firstStep_ = true;
};

}  // namespace engine
