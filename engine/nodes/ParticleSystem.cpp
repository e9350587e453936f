/*
 * Emits, moves and draws short-lived particles for one scene node, with settings read from a
 * property list or left to the caller. Loading fills the public emission fields and picks a
 * texture; entering the scene schedules update(), which first adds particles while the emitter is
 * active, then ages and moves the live ones. draw() turns the survivors into one quad apiece.
 * Randomness is spent only at birth: addParticle() rolls start values and per-second rates, and
 * update() just applies those rates. Changing a setting later therefore mostly affects new
 * particles, though gravity, mode and positionType are also read while particles live.
 */
#include "engine/nodes/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Container.h"
#include "engine/resources/Image.h"
#include "engine/resources/PropertyList.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

// Gathers six bits per character and emits a byte once eight are waiting. Values 19 and 22 make
// 1238 in twelve bits; shifting right by 4 gives the byte 77 and leaves four bits for the next
// round. Old high bits fall off the unsigned accumulator harmlessly, since fewer than eight are
// still owed. Padding and blanks are skipped wherever they stand, leftover bits are dropped, and
// an empty result counts as failure.
bool decodeBase64(const std::string& in, std::vector<uint8_t>& out) {
    out.clear();
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : in) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else if (ch == '=' || ch == '\n' || ch == '\r' || ch == ' ' || ch == '\t') continue;
        else return false;
        acc = (acc << 6) | uint32_t(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return !out.empty();
}

// The fallback stands in per channel, so a colour lacking only its alpha key still keeps its other
// three values. Callers pass 1 for base colours and 0 for variances.
Color4F colorOf(const PlistValue& d, const char* prefix, float fallback) {
    std::string p = prefix;
    return Color4F(d[p + "Red"].asFloat(fallback), d[p + "Green"].asFloat(fallback), d[p + "Blue"].asFloat(fallback),
                   d[p + "Alpha"].asFloat(fallback));
}

float clamp01(float v) { return std::min(1.f, std::max(0.f, v)); }

} // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    return createAutoreleased<ParticleSystem>(plistFile);
}

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count) {
    return createAutoreleased<ParticleSystem>(count);
}

ParticleSystem::ParticleSystem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }

ParticleSystem::~ParticleSystem() { safeRelease(m_texture); }

bool ParticleSystem::init(unsigned count) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    m_total = count;
    return true;
}

bool ParticleSystem::init(const std::string& plistFile) {
    PlistValue dict;
    if (!PlistValue::load(plistFile, dict) || !dict.isDict()) return false;
    // The folder keeps its trailing slash so that a texture name can be appended directly:
    // "fx/fire.plist" gives "fx/", and a bare file name gives an empty folder.
    size_t slash = plistFile.rfind('/');
    return initWithDictionary(dict, slash == std::string::npos ? std::string() : plistFile.substr(0, slash + 1));
}

bool ParticleSystem::initWithDictionary(const PlistValue& d, const std::string& folder) {
    // A negative count is raised to 0 before the cast, because as unsigned it would become a huge
    // particle limit. The zero is then rejected below.
    if (!init(unsigned(std::max(0, d["maxParticles"].asInt(0))))) return false;
    if (m_total == 0) {
        logf(LogLevel::Warn, "particles: no maxParticles");
        return false;
    }
    duration = d["duration"].asFloat(kDurationInfinity);
    life = d["particleLifespan"].asFloat(1); lifeVar = d["particleLifespanVariance"].asFloat();
    angle = d["angle"].asFloat(); angleVar = d["angleVariance"].asFloat();
    startSize = d["startParticleSize"].asFloat(); startSizeVar = d["startParticleSizeVariance"].asFloat();
    // A negative end size means the particle keeps its start size; that is also the default when
    // the key is absent.
    endSize = d["finishParticleSize"].asFloat(-1); endSizeVar = d["finishParticleSizeVariance"].asFloat();
    startSpin = d["rotationStart"].asFloat(); startSpinVar = d["rotationStartVariance"].asFloat();
    endSpin = d["rotationEnd"].asFloat(); endSpinVar = d["rotationEndVariance"].asFloat();
    startColor = colorOf(d, "startColor", 1); startColorVar = colorOf(d, "startColorVariance", 0);
    endColor = colorOf(d, "finishColor", 1); endColorVar = colorOf(d, "finishColorVariance", 0);
    sourcePosition = Vec2(d["sourcePositionx"].asFloat(), d["sourcePositiony"].asFloat());
    posVar = Vec2(d["sourcePositionVariancex"].asFloat(), d["sourcePositionVariancey"].asFloat());
    mode = d["emitterType"].asInt(0) == 1 ? Mode::Radius : Mode::Gravity;
    gravity = Vec2(d["gravityx"].asFloat(), d["gravityy"].asFloat());
    speed = d["speed"].asFloat(); speedVar = d["speedVariance"].asFloat();
    radialAccel = d["radialAcceleration"].asFloat(); radialAccelVar = d["radialAccelVariance"].asFloat();
    tangentialAccel = d["tangentialAcceleration"].asFloat();
    tangentialAccelVar = d["tangentialAccelVariance"].asFloat();
    rotationIsDir = d["rotationIsDir"].asBool();
    // The file's maximum radius is where a particle starts and its minimum is where it ends, so by
    // default reading the motion runs inward.
    startRadius = d["maxRadius"].asFloat(); startRadiusVar = d["maxRadiusVariance"].asFloat();
    endRadius = d["minRadius"].asFloat(); endRadiusVar = d["minRadiusVariance"].asFloat();
    rotatePerSecond = d["rotatePerSecond"].asFloat(); rotatePerSecondVar = d["rotatePerSecondVariance"].asFloat();
    m_blend = BlendFunc{uint32_t(d["blendFuncSource"].asInt(BlendFunc::ONE)),
                        uint32_t(d["blendFuncDestination"].asInt(BlendFunc::ONE_MINUS_SRC_ALPHA))};
    // Spreads the full particle count over one mean lifetime: 100 particles living 2 s give 50 per
    // second. A life of zero or less gives rate 0, and update() then emits nothing.
    emissionRate = life > 0 ? float(m_total) / life : 0;

    // The texture beside the file, else the one embedded in it (base64 of a gzipped picture).
    std::string name = d["textureFileName"].text();
    Texture2D* tex = nullptr;
    if (!name.empty()) {
        std::string full = folder + name;
        if (FileUtils::getInstance()->isFileExist(full)) tex = TextureCache::getInstance()->addImage(full);
        else if (FileUtils::getInstance()->isFileExist(name)) tex = TextureCache::getInstance()->addImage(name);
    }
    if (!tex && !d["textureImageData"].text().empty()) {
        std::vector<uint8_t> packed;
        PixelBytes raw;
        std::string why;
        if (decodeBase64(d["textureImageData"].text(), packed) && unpackContainer(packed.data(), packed.size(), raw, why)) {
            auto* made = new Texture2D;
            if (made->initWithImage(Image::decode(raw.data(), raw.size(), name.empty() ? "particle texture" : name))) {
                if (!name.empty()) TextureCache::getInstance()->addTexture(folder + name, made);
                tex = made;
                // Gives up the reference held since new, but only later, so the texture survives
                // until setTexture() below retains it.
                made->autorelease();
            } else {
                made->release();
            }
        }
    }
    if (!tex) logf(LogLevel::Warn, "particles: no texture %s; particles draw as squares", name.c_str());
    setTexture(tex);
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) { assignRetained(m_texture, texture); }

// The non-additive choice depends on the texture held at this moment, and setTexture() leaves the
// blend alone. Call this after changing the texture. Having no texture counts as premultiplied, as
// it does in draw().
void ParticleSystem::setBlendAdditive(bool additive) {
    if (additive) m_blend = BlendFunc::additive();
    else m_blend = m_texture && !m_texture->hasPremultipliedAlpha() ? BlendFunc::straight() : BlendFunc::premultiplied();
}

bool ParticleSystem::isBlendAdditive() const { return m_blend.src == BlendFunc::SRC_ALPHA && m_blend.dst == BlendFunc::ONE; }

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

// Ends emission only. Particles already alive keep moving in update() until their time runs out,
// whereas resetSystem() discards them at once.
void ParticleSystem::stopSystem() {
    m_active = false;
    m_elapsed = duration;
    m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
    m_active = true;
    m_elapsed = 0;
    m_emitCounter = 0;
    m_emitted = 0;
    m_particles.clear();
}

// One roll from -1 up to 1, used to scale a variance: life 2 with variance 0.5 gives lifetimes
// from 1.5 to 2.5.
float ParticleSystem::random11() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(m_random);
}

void ParticleSystem::addParticle() {
    Particle p;
    p.timeToLive = std::max(0.f, life + lifeVar * random11());
    p.pos = Vec2(sourcePosition.x + posVar.x * random11(), sourcePosition.y + posVar.y * random11());
    Color4F s(clamp01(startColor.r + startColorVar.r * random11()), clamp01(startColor.g + startColorVar.g * random11()),
              clamp01(startColor.b + startColorVar.b * random11()), clamp01(startColor.a + startColorVar.a * random11()));
    Color4F e(clamp01(endColor.r + endColorVar.r * random11()), clamp01(endColor.g + endColorVar.g * random11()),
              clamp01(endColor.b + endColorVar.b * random11()), clamp01(endColor.a + endColorVar.a * random11()));
    p.color = s;
    // Divisor for the per-second rates. A particle with no lifetime uses 1 to avoid dividing by
    // zero; update() drops it in the same pass.
    const float ttl = p.timeToLive > 0 ? p.timeToLive : 1;
    p.deltaColor = Color4F((e.r - s.r) / ttl, (e.g - s.g) / ttl, (e.b - s.b) / ttl, (e.a - s.a) / ttl);
    p.size = std::max(0.f, startSize + startSizeVar * random11());
    if (endSize < 0) {
        p.deltaSize = 0;
    } else {
        float end = std::max(0.f, endSize + endSizeVar * random11());
        p.deltaSize = (end - p.size) / ttl;
    }
    float spinStart = startSpin + startSpinVar * random11(), spinEnd = endSpin + endSpinVar * random11();
    p.rotation = spinStart;
    p.deltaRotation = (spinEnd - spinStart) / ttl;
    // Free particles remember where the emitter stood at birth so draw() can cancel its later
    // movement. The others store zero and travel with the node.
    p.startPos = positionType == PositionType::Free ? getPosition() : Vec2();
    float a = (angle + angleVar * random11()) * kDegToRad;
    if (mode == Mode::Gravity) {
        float v = speed + speedVar * random11();
        p.dir = Vec2(std::cos(a) * v, std::sin(a) * v);
        p.radialAccel = radialAccel + radialAccelVar * random11();
        p.tangentialAccel = tangentialAccel + tangentialAccelVar * random11();
        // Node rotation is clockwise while atan2 measures counter-clockwise, hence the minus: a
        // particle heading straight up gets -90. The spin rate computed above still applies on
        // top.
        if (rotationIsDir) p.rotation = -std::atan2(p.dir.y, p.dir.x) / kDegToRad;
    } else {
        float r0 = startRadius + startRadiusVar * random11(), r1 = endRadius + endRadiusVar * random11();
        p.radius = r0;
        p.deltaRadius = (r1 - r0) / ttl;
        p.angle = a;
        // Despite the field's name, the stored value is in radians per second, matching p.angle.
        p.degreesPerSecond = (rotatePerSecond + rotatePerSecondVar * random11()) * kDegToRad;
    }
    m_particles.push_back(p);
    ++m_emitted;
}

void ParticleSystem::update(float dt) {
    // The elapsed time advances only inside this block, so with a zero emission rate a finite
    // duration never runs out by itself.
    if (m_active && emissionRate > 0) {
        const float rate = 1.f / emissionRate;
        // Time is not saved up while the pool is full; otherwise freed places would be refilled in
        // a burst. At 50 per second a particle costs 0.02 s, so a 0.05 s frame emits two and
        // carries 0.01 s over.
        if (m_particles.size() < m_total) m_emitCounter += dt;
        // The small slack lets n exact steps of 1/rate emit exactly n particles.
        while (m_particles.size() < m_total && m_emitCounter >= rate - 1e-6f) {
            addParticle();
            m_emitCounter -= rate;
        }
        m_elapsed += dt;
        if (duration >= 0 && m_elapsed >= duration) stopSystem();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0) {
            // Removal copies the last particle into the gap, so order is not kept. The index stays
            // put because the moved particle has not been updated yet, and p must not be used
            // after the pop.
            m_particles[i] = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        if (mode == Mode::Gravity) {
            Vec2 radial;
            // The outward direction stays zero at the emitter's origin, where normalising would
            // divide by zero. The tangential one is this vector turned a quarter
            // counter-clockwise: (1, 0) becomes (0, 1).
            if (p.pos.x != 0 || p.pos.y != 0) radial = p.pos / p.pos.length();
            Vec2 tangential(-radial.y, radial.x);
            Vec2 accel = gravity + radial * p.radialAccel + tangential * p.tangentialAccel;
            p.dir += accel * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // Position is rebuilt from angle and radius, replacing the one rolled at birth. The
            // signs put angle 0 with radius 10 at (-10, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        p.color = Color4F(p.color.r + p.deltaColor.r * dt, p.color.g + p.deltaColor.g * dt,
                          p.color.b + p.deltaColor.b * dt, p.color.a + p.deltaColor.a * dt);
        p.size = std::max(0.f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }
    // Waits for both the end of emission and the last particle. Removal must stay the final step,
    // as the parent's reference may be the one keeping this object alive.
    if (m_autoRemove && !m_active && m_particles.empty() && getParent()) {
        unscheduleUpdate();
        removeFromParentAndCleanup(true);
    }
}

void ParticleSystem::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!renderer || m_particles.empty()) return;
    const bool pre = !m_texture || m_texture->hasPremultipliedAlpha();
    const unsigned opacity = getDisplayedOpacity();
    for (const Particle& p : m_particles) {
        Vec2 at = p.pos;
        // A particle born with the emitter at x 100 is shifted by -30 once the emitter is at 130,
        // so it appears to stay behind.
        if (positionType == PositionType::Free) at += p.startPos - getPosition();
        const float half = p.size / 2;
        const float rad = -p.rotation * kDegToRad;
        const float cr = std::cos(rad), sr = std::sin(rad);
        // Particle space -> node space: rotate round its centre, then move to its place.
        AffineTransform local(cr, sr, -sr, cr, at.x, at.y);
        AffineTransform m = local.concat(nodeToWorld);
        float a = clamp01(p.color.a) * float(opacity) / 255.f;
        // Colour is scaled by alpha only for premultiplied or absent textures: full red at alpha
        // 0.5 is written as 127 there and as 255 for straight alpha. The clamps matter because
        // update() lets channels drift outside 0 to 1. The node contributes its displayed opacity
        // but not its colour.
        uint8_t rgba[4] = {uint8_t(clamp01(p.color.r) * (pre ? a : 1) * 255), uint8_t(clamp01(p.color.g) * (pre ? a : 1) * 255),
                           uint8_t(clamp01(p.color.b) * (pre ? a : 1) * 255), uint8_t(a * 255)};
        const float uv[8] = {0, 1, 1, 1, 0, 0, 1, 0};
        renderer->addRect(m, -half, -half, half, half, uv, rgba, m_texture, nullptr, m_blend);
    }
}

} // namespace engine
