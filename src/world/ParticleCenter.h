#pragma once

struct xnList;

// The registry of particle requests the particle layer shows. One instance, pParticleCenter.
class ParticleCenter {
public:
    ParticleCenter();
    ~ParticleCenter();
    ParticleCenter(const ParticleCenter&) = delete;
    ParticleCenter& operator=(const ParticleCenter&) = delete;

    xnList* pListRequest;  // not owned here yet: the particle layer fills and drains it
};

extern ParticleCenter* pParticleCenter;
