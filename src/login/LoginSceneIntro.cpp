// The login scene's two decorations: the backdrop behind the login windows and the intro
// story that plays before the first role of an account is created.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/CSoundCenter.h"
#include "core/DisplayGlobals.h"
#include "core/TextConvert.h"
#include "core/xnTime.h"
#include "engine/actions/ActionInterval.h"
#include "engine/nodes/LabelTTF.h"
#include "engine/nodes/Sprite.h"
#include "login/CreateRoleMenu.h"
#include "login/LoginScene.h"
#include "ui/CObjSSprite.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "ui/FormPicturePreload.h"
#include "world/CCEffectSprite.h"
#include "world/EffectCenter.h"

namespace {

// The story, GBK: each paragraph begins with eight blanks and is short enough to be typed
// out in full before its fade begins.
const char* const kIntroTexts[LoginScene::kIntroCount] = {
    // The land of Duskmere lay at peace until the night the sky split and the tide of fiends
    // poured from the northern abyss.
    "        \xc4\xba\xd4\xf3\xb4\xf3\xc2\xbd\xc7\xa7\xc4\xea\xb0\xb2\xc4\xfe\xa3\xac\xd6\xb1\xb5\xbd\xc1\xd1"  // 暮泽大陆千年安宁，直到裂
    "\xbf\xd5\xd6\xae\xd2\xb9\xa3\xac\xc4\xa7\xb3\xb1\xd7\xd4\xb1\xb1\xbe\xb3\xc9\xee\xd4\xa8\xd3\xbf\xb3\xf6"  // 空之夜，魔潮自北境深渊涌出
    "\xa3\xac\xb3\xc7\xb3\xd8\xd2\xbb\xd2\xb9\xc7\xe3\xb8\xb2\xa3\xac\xb7\xe9\xbb\xf0\xd3\xb3\xba\xec\xc1\xcb"  // ，城池一夜倾覆，烽火映红了
    "\xcc\xec\xbf\xd5\xa1\xa3",  // 天空。
    // The survivors fled to the spirit wood, where the guardian tree spent its last strength
    // on a ward around the last village.
    "        \xd0\xd2\xb4\xe6\xb5\xc4\xc8\xcb\xc3\xc7\xcd\xcb\xca\xd8\xc1\xe9\xc4\xbe\xd6\xae\xc9\xad\xa3\xac"  // 幸存的人们退守灵木之森，
    "\xb9\xc5\xc0\xcf\xb5\xc4\xca\xd8\xbb\xa4\xd6\xae\xca\xf7\xc8\xbc\xbe\xa1\xd7\xee\xba\xf3\xb5\xc4\xc1\xa6"  // 古老的守护之树燃尽最后的力
    "\xc1\xbf\xb3\xc5\xc6\xf0\xbd\xe1\xbd\xe7\xa3\xac\xbb\xa4\xd7\xa1\xc1\xcb\xd7\xee\xba\xf3\xb5\xc4\xb4\xe5"  // 量撑起结界，护住了最后的村
    "\xd7\xaf\xa1\xa3",  // 庄。
    // The ward weakens; the elders search the old books for the one who can wake the power of
    // the stars.
    "        \xc8\xbb\xb6\xf8\xbd\xe1\xbd\xe7\xc8\xd5\xbd\xa5\xcb\xa5\xc8\xf5\xa3\xac\xb3\xa4\xc0\xcf\xc3\xc7"  // 然而结界日渐衰弱，长老们
    "\xb7\xad\xbf\xaa\xb3\xbe\xb7\xe2\xb5\xc4\xb5\xe4\xbc\xae\xa3\xac\xd1\xb0\xd5\xd2\xb4\xab\xcb\xb5\xd6\xd0"  // 翻开尘封的典籍，寻找传说中
    "\xc4\xdc\xb9\xbb\xbb\xbd\xd0\xd1\xd0\xc7\xb3\xbd\xd6\xae\xc1\xa6\xb5\xc4\xc3\xfc\xb6\xa8\xd6\xae\xc8\xcb"  // 能够唤醒星辰之力的命定之人
    "\xa1\xa3",  // 。
    // Young adventurer, the starlight has fallen on your shoulders: take up arms and guard all
    // you hold dear.
    "        \xc4\xea\xc7\xe1\xb5\xc4\xc3\xb0\xcf\xd5\xd5\xdf\xa3\xac\xd0\xc7\xb9\xe2\xd2\xd1\xc2\xe4\xd4\xda"  // 年轻的冒险者，星光已落在
    "\xc4\xe3\xb5\xc4\xbc\xe7\xc9\xcf\xa1\xa3\xc4\xc3\xc6\xf0\xce\xe4\xc6\xf7\xcc\xa4\xc9\xcf\xc2\xc3\xcd\xbe"  // 你的肩上。拿起武器踏上旅途
    "\xa3\xac\xc8\xa5\xca\xd8\xbb\xa4\xc4\xe3\xcb\xf9\xd5\xe4\xca\xd3\xb5\xc4\xd2\xbb\xc7\xd0\xb0\xc9\xa3\xa1",  // ，去守护你所珍视的一切吧！
};

const uint32_t kTypeStepMs = 150;       // one GBK character per step
const uint32_t kTypeSteps = 100;
const uint32_t kTypingSoundMs = 1800;   // the typing sound restarts on this beat
const uint32_t kTypingEndMs = 6999;
const uint32_t kFadeStartMs = 8000;
const uint32_t kHurriedMs = 7800;       // a hurried paragraph fades 200 ms later

// The beat of the running paragraph whose typing sound has started; -1 = none.
int s_nTypingStep = -1;
// The playing typing sound; -1 = none.
int32_t s_nTypingSound = -1;

int Pix() { return g_nDFScreenPix > 0 ? g_nDFScreenPix : 1; }

engine::FiniteTimeAction* MoveTo(float seconds, float x, float y) {
    return engine::MoveTo::create(seconds, engine::Vec2(x, y));
}

bool IsFormOpen(const char* name) {
    DForm* form = pMainInterface ? pMainInterface->GetDForm(name) : nullptr;
    return form && form->bOpened;
}

void StopTypingSound() {
    if (s_nTypingSound != -1 && g_pSoundCenter) g_pSoundCenter->StopEffect(unsigned(s_nTypingSound));
    s_nTypingSound = -1;
}

bool IsClick(InterfaceEvent* ev) { return ev && ev->byEvent == INTERFACE_EVENT_CLICK; }

const char kSkyPicture[] = "other/SKY.jpg";
const char kTreePicture[] = "other/TREE.png";
const char kCloudPicture[] = "other/YUN.png";

// The backdrop's effects: where they play, in percent of the screen, and whether they take
// the screen's scale.
const struct {
    int id;
    int xPer, yPer;
    bool scaled;
} kBackEffects[LoginScene::kBackEffectCount] = {
    {217, 36, 20, true}, {218, 56, 16, true}, {214, 40, 15, false}, {215, 20, 18, false}, {216, 10, 18, false},
};

}  // namespace

void LoginScene::RequestBackPictures(FormPicturePreload* preload) {
    if (!preload) return;
    for (const char* picture : {kSkyPicture, kTreePicture, kCloudPicture}) preload->RequestPicture(picture);
    EffectCenter* table = EffectCenter::GetInstance();
    for (const auto& effect : kBackEffects)
        if (const EffectObj* def = table ? table->GetEffObj(effect.id) : nullptr)
            preload->RequestSheet("effect/" + std::to_string(def->plist) + ".plist");
}

void LoginScene::InitIntroTexts() {
    for (int i = 0; i < kIntroCount; i++) {
        std::strncpy(introTexts[i], kIntroTexts[i], sizeof introTexts[i] - 1);
        introTexts[i][sizeof introTexts[i] - 1] = 0;
    }
}

void LoginScene::InitBackSprite() {
    if (backSky) return;   // built once per scene, however often it is entered
    const int pix = Pix(), w = nowScreenWidth / pix, h = nowScreenHeight / pix;
    const float H = float(g_nDFScreenHeight);
    const float sx = nowScreenWidth / 1024.0f, sy = nowScreenHeight / 768.0f;
    const engine::Vec2 centre(float(w / 2), float(h / 2));

    backSky = GFun_InitSpriteByJPG(kSkyPicture);
    backSky->setPosition(centre);
    backSky->setScale(sx, sy);
    addChild(backSky, -2);
    backTree = GFun_InitSpriteByJPG(kTreePicture);
    backTree->setPosition(centre);
    backTree->setScale(sx, sy);
    addChild(backTree, 0);

    // Both clouds leave on the left at -1921 and come back from the right at 1920; the quick
    // moves run below the screen, so the jump back is not seen.
    const float left = float(-1921 / pix), right = float(1920 / pix);
    backCloud = GFun_InitSpriteByJPG(kCloudPicture);
    // The two strips show one picture: decoded once, on the frame that builds the scene.
    engine::Texture2D* cloud = backCloud->getTexture();
    backCloud2 = cloud ? engine::Sprite::createWithTexture(cloud) : engine::Sprite::create();
    for (engine::Sprite* cloud : {backCloud, backCloud2}) {
        cloud->setAnchorPoint(engine::Vec2(0, 1));
        cloud->setScaleY(sy);
        addChild(cloud, -1);
    }
    backCloud->setPosition(0, H);
    backCloud->runAction(engine::RepeatForever::create(engine::Sequence::create(
        MoveTo(30.f, left, H), MoveTo(0.1f, left, 0.f), MoveTo(0.1f, right, 0.f), MoveTo(0.1f, right, H),
        MoveTo(30.f, 0.f, H))));
    backCloud2->setPosition(right, H);
    backCloud2->runAction(engine::RepeatForever::create(engine::Sequence::create(
        MoveTo(60.f, left, H), MoveTo(0.1f, left, 0.f), MoveTo(0.1f, right, 0.f), MoveTo(0.1f, right, H))));

    const auto& effects = kBackEffects;
    EffectCenter* table = EffectCenter::GetInstance();
    for (int i = 0; i < kBackEffectCount; i++) {
        CCEffectSprite* e = table ? CCEffectSprite::create(table->GetEffObj(effects[i].id), -1, true) : nullptr;
        backEffects[i] = e;
        if (!e) continue;
        e->setPosition(float(w * effects[i].xPer / 100), float(h * effects[i].yPer / 100));
        if (effects[i].scaled) e->setScale(sx, sy);
        addChild(e, 0);
    }
}

void LoginScene::UpdateBackView() {
    const bool visible = !IsFormOpen("chuangjian");
    for (CCEffectSprite*& e : backEffects) {
        if (!e) continue;
        if (e->CheckEnd(true, false)) {
            e->removeFromParentAndCleanup(true);
            e = nullptr;
            continue;
        }
        e->setVisible(visible);
    }
    for (engine::Sprite* s : {backSky, backTree, backCloud, backCloud2})
        if (s) s->setVisible(visible);
}

void LoginScene::UpdateMovePlay() {
    DForm* moving = pMainInterface ? pMainInterface->GetDForm("moving") : nullptr;
    if (introStartTick == 0) {
        if (moving && moving->bOpened) moving->Close();
        return;
    }
    if (moving) moving->Open(1);
    if (introIndex >= kIntroCount) {
        for (int i = 0; i < kIntroCount; i++) {
            if (introPictures[i]) introPictures[i]->setVisible(false);
            if (introLabels[i]) introLabels[i]->setVisible(false);
        }
        introStartTick = 0;
        if (createMenu) createMenu->Open();
        return;
    }

    const int pix = Pix(), w = nowScreenWidth / pix, h = nowScreenHeight / pix;
    const engine::Vec2 centre(float(w / 2), float(h / 2));
    if (!introPictures[0]) introIndex = 0;
    // One picture per frame: decoding all four full-screen pictures at once stalls the frame
    // that opens the intro, and the later ones are not seen for seconds.
    for (int i = 0; i < kIntroCount; i++) {
        if (introPictures[i]) continue;
        const std::string path = "ui/YD" + std::to_string(i + 1) + ".jpg";
        introPictures[i] = GFun_InitSpriteByJPG(path.c_str());
        introPictures[i]->setPosition(centre);
        introPictures[i]->setScale(nowScreenWidth / 960.0f, nowScreenHeight / 640.0f);
        addChild(introPictures[i], 7 - 2 * i);
        break;
    }
    if (!introLabels[0]) {
        for (int i = 0; i < kIntroCount; i++) {
            const engine::Size box = i == 0 ? engine::Size(float(w * 7 / 10), float(h * 3 / 4))
                                            : engine::Size(float(w * 3 / 4), float(h * 3 / 4));
            introLabels[i] = engine::LabelTTF::create("", "STHeitiSC-Medium", float(30 / pix), box,
                                                      engine::LabelTTF::HAlign::Left,
                                                      engine::LabelTTF::VAlign::Bottom);
            introLabels[i]->setColor(engine::Color3B(222, 222, 222));
            introLabels[i]->setPosition(centre);
            addChild(introLabels[i], 8 - 2 * i);
        }
    }

    engine::Sprite* picture = introPictures[introIndex];
    engine::LabelTTF* label = introLabels[introIndex];
    if (!picture) return;  // still being made, a frame at a time
    // A second intro in the same scene goes on with nodes that an earlier skip hid.
    picture->setVisible(true);
    label->setVisible(true);

    const uint32_t now = xnGetTickCount();
    const uint32_t e = now - introStartTick;
    uint32_t n = e / kTypeStepMs;
    if (n > kTypeSteps) n = kTypeSteps;
    const char* text = introTexts[introIndex];
    const size_t shown = GBKFitLength(text, 2 * n);   // never half a character
    const std::string part(text, shown);
    const char* utf8 = IConvConvert_GBKToUTF8(part.c_str());
    label->setString(utf8 ? utf8 : "");

    if (e > kFadeStartMs) {
        s_nTypingStep = -1;
        StopTypingSound();
        if (picture->getNumberOfRunningActions() == 0) {
            picture->runAction(engine::FadeOut::create(2.0f));
            label->runAction(engine::FadeOut::create(1.5f));
        }
    } else if (e <= kTypingEndMs && int(e / kTypingSoundMs) != s_nTypingStep) {
        s_nTypingStep = int(e / kTypingSoundMs);
        if (g_pSoundCenter) s_nTypingSound = int32_t(g_pSoundCenter->PlayerEffect("Sound/typing", false));
    }

    if (picture->getOpacity() <= 9) {
        picture->setVisible(false);
        label->setVisible(false);
        introIndex++;
        introStartTick = now;
    }
}

void LoginMoveEvent(InterfaceEvent* ev, void* param) {
    LoginScene* scene = static_cast<LoginScene*>(param);
    if (!IsClick(ev) || !scene || scene->introStartTick == 0) return;
    const uint32_t now = xnGetTickCount();
    if (now - scene->introStartTick <= kTypingEndMs) scene->introStartTick = now - kHurriedMs;
}

void OverMoveEvent(InterfaceEvent* ev, void* param) {
    LoginScene* scene = static_cast<LoginScene*>(param);
    if (!IsClick(ev) || !scene || scene->introStartTick == 0) return;
    for (int i = 0; i < LoginScene::kIntroCount; i++) {
        if (scene->introPictures[i]) scene->introPictures[i]->setVisible(false);
        if (scene->introLabels[i]) scene->introLabels[i]->setVisible(false);
    }
    scene->introStartTick = 0;
    // The next intro types its first beat with sound again; a sound still playing runs out.
    s_nTypingStep = -1;
    if (scene->createMenu) scene->createMenu->Open();
}
