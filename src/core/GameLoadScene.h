#pragma once
#include "engine/nodes/Scene.h"

namespace engine {
class LabelTTF;
class ProgressTimer;
class Sprite;
} // namespace engine

class HttpVersionManager;

// The patch scene: once the host lets it, reads the version lists, asks the host to
// download and unpack every patch newer than the installed data, records the new data
// version and goes on to the login scene.
class GameLoadScene : public engine::Scene {
public:
    static constexpr int kListSize = 10240;
    static constexpr const char* kServerListPath = "/GameUpdate3/ViersionList.txt";

    static GameLoadScene* create();
    GameLoadScene();
    ~GameLoadScene() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    void StartGame();

    engine::Sprite* pSky;
    engine::Sprite* pTree;
    engine::Sprite* pCloud1;
    engine::Sprite* pCloud2;
    engine::Sprite* pBack;
    engine::ProgressTimer* pBar;
    engine::LabelTTF* pCaption;
    HttpVersionManager* pVersionMgr;  // owned

private:
    void _StartCheck();
    void _ReadList(const char* szUrl);
    bool m_bStarted;  // the login scene has been asked for
};
