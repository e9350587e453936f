#pragma once
#include <cstdint>
#include <string>

struct xnList;
namespace engine { class ParticleSystem; }

// One particle request. Positions are interface pixels from the top-left corner of the
// screen, not map points.
struct ParticleObj {
    int32_t id = 0;
    uint32_t startTick = 0;   // tick its system started; 0 = not started
    uint32_t lifetime = 0;    // ms the system runs; 0 = until stopped
    int32_t x = 0;
    int32_t y = 0;
    uint8_t motion = 0;       // pending: 0 none, 1 to 4 a fly path, 5 a move to (x, y)
    uint32_t lastMove = 0;    // tick of the start or of the last applied move
    std::string file;         // particle property list below the resource root
    // The running system, a child of the particle layer. The request keeps a reference of
    // its own, so a request that outlives its layer never points at a freed node.
    engine::ParticleSystem* system = nullptr;
    uint8_t stop = 0;         // 1 = removed in the next particle step
};

// The registry of particle requests that the particle layer turns into running systems.
// One instance, pParticleCenter, made by the game scene's first entry and kept for the
// process, so ids keep increasing across maps and scenes.
class ParticleCenter {
public:
    ParticleCenter();
    ~ParticleCenter();
    ParticleCenter(const ParticleCenter&) = delete;
    ParticleCenter& operator=(const ParticleCenter&) = delete;

    // Files a request and returns its id; the particle layer starts it in its next step.
    int RunParticle(const char* szFile, int nX, int nY, uint32_t dwLifetime, uint8_t byMotion);
    void StopParticle(int nID);
    // Asks for a move to (nX, nY); applied only more than 1000 ms after the last move.
    void SetParticlePos(int nID, int nX, int nY);
    // Stops every request (a map is entered).
    void ResetParticle();
    // Forgets every request without touching the layer its systems were on.
    void Clear();
    void Update();

    // First request with that id, or null.
    ParticleObj* GetParticle(int nID);

    xnList* pListRequest;  // ParticleObj*, owned, in filing order
    int32_t nNextID;       // id of the next request; ids are never reused
};

extern ParticleCenter* pParticleCenter;
