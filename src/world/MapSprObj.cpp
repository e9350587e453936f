/*
 * Prepares what the drawing side needs of a map object: default values, skin records looked up by
 * id, and the timing and folder tables indexed by action. The body skin has a fallback and
 * restarts the animation clock when it changes, while weapon and mount are optional and leave the
 * clock alone.
 */
#include "world/MapSprObj.h"

#include <atomic>
#include <cstdlib>

#include "core/xnTime.h"
#include "data/CfgObjSkin.h"
#include "world/MapControl.h"

namespace {
std::atomic<size_t> g_liveRecords{0};
} // namespace

const int s_sznActionTick[MACT_MAX] = {600, 500, 400, 400, 400, 600, 500, 600, 600, 600};
const int s_sznActionFrm[MACT_MAX] = {3, 6, 3, 3, 3, 6, 6, 1, 1, 1};
// Nine names against ten timing entries: index 9 has a duration but no folder.
const char* const s_szActionBody[9] = {"stand", "run", "atk1", "atk2", "hurt", "hstand", "hrun", "dead", "unkown"};
const char* const s_szEnemyAction[9] = {"stand", "run", "attack", "attack", "hurt", "hstand", "hrun", "dead", "unkown"};

MapSprObj::MapSprObj()
    : obj(nullptr),
      bodySkin(nullptr),
      weaponSkin(nullptr),
      mountSkin(nullptr),
      kind(0),
      action(0),
      dir(2),
      x(2000),
      y(1500),
      frame(3),
      hp(80),
      maxHp(100),
      name(nullptr),
      title(nullptr),
      line3(nullptr),
      checkMark(nullptr),
      vipLevel(nullptr),
      effAddQueue(nullptr),
      effDelQueue(nullptr),
      hitQueue(nullptr),
      bubble(nullptr),
      frameTick(0),
      redraw(1),
      hostile(0) {
    ++g_liveRecords;
}

size_t MapSprObj::LiveCount() { return g_liveRecords.load(); }

MapSprObj::~MapSprObj() {
    --g_liveRecords;
    // The selection is a bare pointer to a view record and would dangle after this.
    if (g_pMapCenter && g_pMapCenter->selected == this) g_pMapCenter->selected = nullptr;
}

// An action out of range uses the last entry, 600 ms. The division drops fractions: running is 500
// / 6 = 83 ms.
int MapSprObj::FrameMs(int action) {
    if (action < 0 || action >= MACT_MAX) action = MACT_MAX - 1;
    return s_sznActionTick[action] / s_sznActionFrm[action];
}

static ObjSkinInfo* SkinRecord(int id) {
    CfgObjSkin* table = CfgObjSkin::GetInstance();
    return table ? table->GetObjSkin(id) : nullptr;
}

void MapSprObj::InitSkin(int skinId) {
    // Id 0 keeps the present skin, but on a record without one it goes on to the 1001 fallback. An
    // unchanged id returns early so that the animation is not restarted.
    if (bodySkin && (skinId == 0 || skinId == bodySkin->nID)) return;
    ObjSkinInfo* skin = SkinRecord(skinId);
    if (!skin) skin = SkinRecord(1001);
    bodySkin = skin;
    // Spread the clocks so a crowd of one skin does not animate in step.
    frameTick = xnGetTickCount() + uint32_t(lrand48() % 300);
    // Gives 0 to 2, which fits the three frames of standing.
    frame = uint8_t(lrand48() % 3);
}

void MapSprObj::SetSkinPA(int skinId) {
    if (skinId == 0) {
        weaponSkin = nullptr;
        return;
    }
    // An unknown id leaves no weapon, as there is no fallback here.
    if (!weaponSkin || weaponSkin->nID != skinId) weaponSkin = SkinRecord(skinId);
}

void MapSprObj::SetSkinPB(int skinId) {
    if (skinId == 0) {
        mountSkin = nullptr;
        return;
    }
    if (!mountSkin || mountSkin->nID != skinId) mountSkin = SkinRecord(skinId);
}

int MapSprObj::GetTitleH() const {
    // The mount's height is added to the body's, so 60 and 40 give 100; a missing skin adds
    // nothing.
    int h = bodySkin ? bodySkin->nTitleH : 0;
    if (mountSkin) h += mountSkin->nTitleH;
    return h;
}
