#pragma once
#include <string>

#include "engine/nodes/Sprite.h"

class DComponent;
namespace engine { class LabelTTF; }

// View of a COMPONENT_SSPR component and base of the button and map-guide views: the
// component's picture with an optional caption, selection overlay and tagged pictures.
// It installs the sprite hooks in its component and removes them when it goes.
class CObjSSprite : public engine::Sprite {
public:
    static CObjSSprite* create(DComponent* pComp);
    CObjSSprite();
    ~CObjSSprite() override;
    bool init(DComponent* pComp);

    void setPosition(const engine::Vec2& pt) override;
    using engine::Node::setPosition;
    void setOpacity(uint8_t opacity) override;

    // Shows a picture by its resolved path: a ".jpg" file in a texture of its own when
    // allowed, else a sheet frame (nearest filtering), else a file; empty when none loads.
    void ShowPicture(const std::string& path, bool bAllowJpg);
    void AnchorByAlignment();
    void RecordSize();

    DComponent* pComp;
    engine::LabelTTF* pCaption;
};

// The sprite hooks (view = the CObjSSprite).
void Fun_SpriteSetSpr(const char* szName, void* pView);
void Fun_SpriteSetSprByScale(const char* szName, void* pView, float fScaleX, float fScaleY);
void Fun_SpriteSetSprColor(int nR, int nG, int nB, void* pView);
void MySetShader(int nShader, void* pView);
void Fun_SpriteSetSelSpr(const char* szName, bool bFront, void* pView);
void Fun_AddSpriteByTag(const char* szName, int x, int y, int nTag, void* pView, int nScale, int nRotation,
                        int nZ);
void MyBtnTxtSet(const char* szText, int nAlign, void* pView);
void Fun_SpriteSetRota(int nDegrees, void* pView);
void Fun_SetScale(void* pView, float fScaleX, float fScaleY);
void MySpriteSetOpacity(void* pView, int nAlpha);

// The tint a view shows for a component's colour: each value modulo 256, halved while the
// component is locked.
engine::Color3B gfun_CompTint(const DComponent* pComp, int nR, int nG, int nB);

// Sprite helpers: "ui/" + name as a sheet frame (nearest filtering) or a file; empty when
// neither exists. Returns whether a picture is shown.
bool gfun_SpriteShowUIPic(engine::Sprite* pSprite, const char* szName);
void gfun_SpriteClear(engine::Sprite* pSprite);

// Full-screen pictures: a JPEG file in a texture of its own, not kept by the texture cache.
engine::Sprite* GFun_InitSpriteByJPG(const char* szPath);
void GFun_ChgSpriteByJPG(engine::Sprite* pSprite, const char* szPath);
