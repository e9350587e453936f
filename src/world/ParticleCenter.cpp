/*
 * Keeps a list of particle requests that callers start, move and stop by number. Stopping only
 * marks a request; the records stay listed until Clear frees them, and Update does nothing.
 */
#include "world/ParticleCenter.h"

#include "core/xnList.h"
#include "engine/nodes/ParticleSystem.h"

ParticleCenter* pParticleCenter = nullptr;

ParticleCenter::ParticleCenter() : pListRequest(xnList::Create()), nNextID(1) {}

ParticleCenter::~ParticleCenter() {
    Clear();
    pListRequest->Free();
    // Cleared only if it names this instance, so another one stays reachable.
    if (pParticleCenter == this) pParticleCenter = nullptr;
}

int ParticleCenter::RunParticle(const char* file, int x, int y, uint32_t lifetime, uint8_t motion) {
    ParticleObj* p = new ParticleObj;
    p->id = nNextID++;
    p->lifetime = lifetime;
    p->x = x;
    p->y = y;
    p->motion = motion;
    p->file = file ? file : "";
    pListRequest->Add(p);
    // The id is the caller's handle; the record itself can be freed by Clear.
    return p->id;
}

ParticleObj* ParticleCenter::GetParticle(int id) {
    for (int i = 0; i < pListRequest->nCount; i++) {
        ParticleObj* p = static_cast<ParticleObj*>(pListRequest->pItems[i]);
        if (p->id == id) return p;
    }
    return nullptr;
}

void ParticleCenter::StopParticle(int id) {
    // An unknown id is ignored.
    if (ParticleObj* p = GetParticle(id)) p->stop = 1;
}

void ParticleCenter::SetParticlePos(int id, int x, int y) {
    ParticleObj* p = GetParticle(id);
    if (!p) return;
    p->x = x;
    p->y = y;
    // Replaces the motion passed to RunParticle.
    p->motion = 5;
}

void ParticleCenter::ResetParticle() {
    for (int i = 0; i < pListRequest->nCount; i++) static_cast<ParticleObj*>(pListRequest->pItems[i])->stop = 1;
}

void ParticleCenter::Clear() {
    for (int i = 0; i < pListRequest->nCount; i++) {
        ParticleObj* p = static_cast<ParticleObj*>(pListRequest->pItems[i]);
        // Gives up the record's reference to the system, which deleting the record alone would not
        // do here.
        if (p->system) p->system->release();
        delete p;
    }
    pListRequest->Clear();
}

void ParticleCenter::Update() {}
