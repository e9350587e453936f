#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/nodes/Scene.h"
#include "net/PacketListener.h"

class SelLineMenu;
class LoginMenu;
class CreateRoleMenu;
class ChooseRoleMenu;
class FormPicturePreload;
class CCEffectSprite;
struct ServerLineObj;
struct InterfaceEvent;
namespace engine {
class Sprite;
class LabelTTF;
}  // namespace engine

// The running scene from the end of the patch update until the server accepts a role: it
// owns the four login windows, takes the account replies of group 1, drives the road from
// the first gateway connection to the entry into the game and watches its time-outs. Its
// first entry in a process also creates the long-lived objects of the game.
class LoginScene : public engine::Scene, public PacketListener {
public:
    static constexpr uint32_t kRequestTimeoutMs = 12000;
    static constexpr uint32_t kGatewayRetryMs = 8000;
    static constexpr int kIntroCount = 4;
    static constexpr int kBackEffectCount = 5;
    // Pixels of the road's pictures decoded ahead that a frame uploads before they are first
    // drawn (the last may pass it): a software driver takes about a millisecond a megabyte.
    static constexpr size_t kUploadAheadBytes = 1024 * 1024;

    static LoginScene* create();
    LoginScene();
    ~LoginScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    int PacketProcess(ZPacket* packet) override;

    // Intro story and backdrop (kept in their own source file).
    // Copies the story paragraphs of the game into introTexts (the constructor does).
    void InitIntroTexts();
    void InitBackSprite();
    // Asks the preload for the backdrop's pictures and its effects' sheet textures: a window
    // from which the player can go back to login holds them, and the frame that enters the
    // scene then finds them decoded.
    static void RequestBackPictures(FormPicturePreload* preload);
    void UpdateBackView();
    void UpdateMovePlay();

    // Arms the request time-out: the callers of the login windows call it after a request
    // that waits for an answer.
    void ArmRequest();
    // Connects the packet center to the gateway line last used, when there is one.
    void ReconnectGateway();

    uint32_t requestTick;           // send tick of the request that waits for an answer; 0 = none
    SelLineMenu* lineMenu;          // line chooser; made on entry, deleted on exit
    LoginMenu* loginMenu;           // login and registration forms
    CreateRoleMenu* createMenu;     // role creation
    ChooseRoleMenu* chooseMenu;     // role choice
    ServerLineObj* gatewayLine;     // the gateway line last connected to; none at first
    FormPicturePreload* pPreload;   // the road's form pictures, decoded ahead; held until exit
    engine::Sprite* introPictures[kIntroCount];
    engine::LabelTTF* introLabels[kIntroCount];
    char introTexts[kIntroCount][256];  // story paragraphs, GBK, zero-terminated
    engine::Sprite* backSky;
    engine::Sprite* backTree;
    engine::Sprite* backCloud;
    engine::Sprite* backCloud2;
    CCEffectSprite* backEffects[kBackEffectCount];
    uint32_t introStartTick;        // start of the running intro paragraph; 0 = no intro
    uint8_t introIndex;             // finished intro paragraphs, 0 to 4
    uint32_t gatewayTick;           // last connect attempt to a gateway; 0 = no gateway wait
    int32_t lastResult;             // last nonzero result code of a login or registration reply

private:
    // Picks a random gateway (line 0, 1 or 2 of area 0, else line 0) and connects to it;
    // false when the server lines hold no gateway at all.
    bool _ConnectRandomGateway();
    void _BindLoginWindows();
    void _UnbindLoginWindows();
    void _StartRoad();
    // A frame's share of the preload's uploads; none on the frames that make the intro's
    // pictures, which are full already.
    void _UploadAhead();

    void _OnGreeting(ZPacket* packet);
    void _OnAccountResult(ZPacket* packet);
    void _OnRoleList(ZPacket* packet);
    void _OnRegisterResult(ZPacket* packet);
    void _OnNotice(ZPacket* packet);
    void _OnLineStates(ZPacket* packet);
    void _OnCountryPreset(ZPacket* packet);
    void _OnRoleDeleted(ZPacket* packet);
    void _OnSuggestedCountry(ZPacket* packet);
    // Opens the chosen-line panel on g_nServerID and shows the kept notice.
    void _OpenChosenLine();
    // Sends the token login of the platform bridge (33 or 23 by the token's length).
    void _SendTokenLogin();
};

// Intro story: hurry the running paragraph ("moving" "xx") and skip the story ("tiaoguo").
void LoginMoveEvent(InterfaceEvent* pEvent, void* pParam);
void OverMoveEvent(InterfaceEvent* pEvent, void* pParam);
