#include "world/CCMObjSprite.h"

#include <cstdio>

#include "core/DisplayGlobals.h"
#include "core/ResManager.h"
#include "data/CfgObjSkin.h"
#include "engine/base/FileUtils.h"
#include "engine/nodes/SpriteFrame.h"
#include "engine/nodes/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "world/ASyncPListCenter.h"
#include "world/MapSprObj.h"

namespace {
constexpr uint8_t kBodyClass = 1;
}

CCMObjSprite::CCMObjSprite() : rec(nullptr), body(nullptr), bodyShown(nullptr) {}

CCMObjSprite::~CCMObjSprite() { _clearSkinPList(bodyShown); }

CCMObjSprite* CCMObjSprite::create(MapSprObj* r) { return engine::createAutoreleased<CCMObjSprite>(r); }

bool CCMObjSprite::init(MapSprObj* r) {
    if (!engine::Sprite::init()) return false;
    rec = r;
    setContentSize(engine::Size(1, 1));
    return true;
}

int CCMObjSprite::BodyFolder(int dir, bool* flipped) {
    static const int folder[8] = {1, 2, 3, 4, 5, 4, 3, 2};
    dir &= 7;
    if (flipped) *flipped = dir >= 5;
    return folder[dir];
}

void CCMObjSprite::_clearSkinPList(ObjSkinInfo* skin) {
    if (!skin) return;
    char sheet[64];
    for (int n = 1; n <= skin->byPartCnt; n++) {
        std::snprintf(sheet, sizeof sheet, "skin/%d/%d.plist", skin->nRealID, n);
        ResManager::GetInstance()->SubPList(sheet, skin->nRealID, kBodyClass);
    }
}

int CCMObjSprite::CheckUpdate() {
    if (rec && rec->redraw) {
        _redrawBody();
        rec->redraw = 0;
    }
    return 1;
}

void CCMObjSprite::_redrawBody() {
    ObjSkinInfo* skin = rec->bodySkin;
    if (!body) {
        body = engine::Sprite::create();
        addChild(body, 3);
    }
    if (!skin) return;
    const int pix = g_nDFScreenPix > 0 ? g_nDFScreenPix : 1;
    body->setPosition(float(skin->nCx / pix), float(skin->nCy / pix));
    bool flip = false;
    int folder = BodyFolder(rec->dir, &flip);
    int action = rec->action < 9 ? rec->action : 8;
    if (skin->nID >= 8000 && skin->nID <= 8999) {
        folder = 5;
        rec->frame = 0;
        flip = false;
    } else if (skin->nID >= 9000 && skin->nID <= 9499) {
        folder = 5;
        action = 0;
        flip = false;
    } else if (skin->nID >= 9500 && skin->nID <= 9999 && action != 1) {
        action = 0;
    }
    const char* name = skin->nID > 1999 ? s_szEnemyAction[action] : s_szActionBody[action];
    char path[96];
    std::snprintf(path, sizeof path, "skin/%d/%s/%d/%d.png", skin->nRealID, name, folder, rec->frame + 1);
    auto* frames = engine::SpriteFrameCache::getInstance();
    engine::SpriteFrame* frame = frames->getSpriteFrameByName(path);
    if (skin != bodyShown) {
        _clearSkinPList(bodyShown);
        char sheet[64], tex[64];
        for (int n = 1; n <= skin->byPartCnt; n++) {
            std::snprintf(sheet, sizeof sheet, "skin/%d/%d.plist", skin->nRealID, n);
            if (!engine::FileUtils::getInstance()->isFileExist(sheet)) continue;
            ResManager::GetInstance()->AddPList(sheet, skin->nRealID, kBodyClass);
            if (!frame) {
                std::snprintf(tex, sizeof tex, "skin/%d/%d.pvr.ccz", skin->nRealID, n);
                ASyncPListCenter::GetInstance()->RqLoadPlist(sheet, tex);
            }
        }
        bodyShown = skin;
        if (!frame) frame = frames->getSpriteFrameByName(path);
    }
    if (frame) {
        body->setSpriteFrame(frame);
        if (frame->getTexture()) frame->getTexture()->setAliasTexParameters();
    }
    body->setFlippedX(flip);
    body->setScale(float(skin->nScale) / 100.0f);
}

void CCMObjSprite::SetAlphaVal(uint8_t opacity) {
    if (body && body->getOpacity() != opacity) body->setOpacity(opacity);
}
