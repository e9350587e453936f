#pragma once
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/render/RenderTypes.h"

namespace engine {

class PlistValue;
class Texture2D;

// A quad particle system from the usual particle property list: gravity mode (speed,
// angle, gravity, radial and tangential acceleration) or radius mode (particles circling
// the source while their radius shrinks or grows). Emits maxParticles per particle
// lifespan while active; stopSystem() ends emission and lets live particles die. It
// removes itself at the end only when asked (off by default). Random draws come from a
// seeded generator, so a run is repeatable.
class ParticleSystem : public Node {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1.f;

    static ParticleSystem* create(const std::string& plistFile);
    static ParticleSystem* createWithTotalParticles(unsigned count);
    ParticleSystem();
    ~ParticleSystem() override;
    bool init(const std::string& plistFile);
    bool init(unsigned count);
    bool initWithDictionary(const PlistValue& dict, const std::string& folder);

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

    void stopSystem();
    void resetSystem();
    bool isActive() const { return m_active; }
    bool isFull() const { return m_particles.size() >= m_total; }
    size_t getParticleCount() const { return m_particles.size(); }
    // Particles emitted since the start (or reset).
    uint64_t getEmittedCount() const { return m_emitted; }
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    bool isAutoRemoveOnFinish() const { return m_autoRemove; }

    void setBlendAdditive(bool additive);
    bool isBlendAdditive() const;
    void setBlendFunc(const BlendFunc& blend) { m_blend = blend; }
    const BlendFunc& getBlendFunc() const { return m_blend; }
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return m_texture; }
    void setSeed(uint32_t seed) { m_random.seed(seed); }

    // Settings, as the property list names them.
    Mode mode = Mode::Gravity;
    PositionType positionType = PositionType::Free;
    float duration = kDurationInfinity;
    float life = 1, lifeVar = 0;
    float angle = 90, angleVar = 0;
    float startSize = 10, startSizeVar = 0, endSize = -1, endSizeVar = 0;  // endSize -1: same as start
    float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
    Color4F startColor, startColorVar{0, 0, 0, 0}, endColor, endColorVar{0, 0, 0, 0};
    Vec2 sourcePosition, posVar;
    float emissionRate = 0;  // particles per second; 0 = total / life
    // Gravity mode.
    Vec2 gravity;
    float speed = 0, speedVar = 0;
    float radialAccel = 0, radialAccelVar = 0, tangentialAccel = 0, tangentialAccelVar = 0;
    bool rotationIsDir = false;
    // Radius mode.
    float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
    float rotatePerSecond = 0, rotatePerSecondVar = 0;

    unsigned getTotalParticles() const { return m_total; }
    void setTotalParticles(unsigned total) { m_total = total; }

    struct Particle {
        Vec2 pos, startPos;
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 dir;
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };
    const std::vector<Particle>& particles() const { return m_particles; }

private:
    void addParticle();
    float random11();  // -1..1

    std::vector<Particle> m_particles;
    unsigned m_total = 0;
    float m_emitCounter = 0;
    float m_elapsed = 0;
    uint64_t m_emitted = 0;
    bool m_active = true;
    bool m_autoRemove = false;
    BlendFunc m_blend = BlendFunc::premultiplied();
    Texture2D* m_texture = nullptr;
    std::mt19937 m_random{20240101u};
};

} // namespace engine
