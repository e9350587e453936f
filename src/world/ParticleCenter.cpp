#include "world/ParticleCenter.h"

#include "core/xnList.h"

ParticleCenter* pParticleCenter = nullptr;

ParticleCenter::ParticleCenter() : pListRequest(xnList::Create()) {}

ParticleCenter::~ParticleCenter() {
    pListRequest->Free();
    if (pParticleCenter == this) pParticleCenter = nullptr;
}
