#pragma once
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/AppDelegate.h"
#include "core/IosThirdPlat.h"
#include "engine/base/FileUtils.h"
#include "engine/storage/UserDefaults.h"
#include "login/AccountPacket.h"
#include "login/LoginScene.h"
#include "net/PacketCenter.h"
#include "support/ClientRoot.h"
#include "support/EngineTest.h"
#include "support/FakeGameServer.h"
#include "support/TempDir.h"
#include "support/TestHost.h"
#include "support/TestJvm.h"
#include "ui/DComponent.h"
#include "ui/DForm.h"
#include "ui/DInterface.h"
#include "windows/hud/MainMenu.h"
#include "windows/hud/MyMessageBox.h"

// A login scene over the client's own forms, with a scripted gateway and game line on
// loopback named by a "Servercfg.ini" of the test's own, and the Java host double.
class LoginRoadTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_NE(TestJvm::get(DUSKMERE_TEST_CLASSPATH), nullptr) << TestJvm::error();
        TestHost::reset();
        // Each test is a fresh process as far as the login globals go.
        g_nClientAreaLock = -1;
        g_bySvrLockClient = 0;
        UseClientRoot(dir);
        g_packetCenter.Start();
        ASSERT_TRUE(gate.Start());
        ASSERT_TRUE(line.Start());
    }
    void TearDown() override {
        director()->reset();
        g_packetCenter.DisConnectServer();
        g_packetCenter.Stop();
        gate.Stop();
        line.Stop();
        EngineTest::TearDown();
    }
    void WriteLines(const std::string& text) { std::ofstream(dir.file("Servercfg.ini"), std::ios::binary) << text; }
    // The gateway at gate, line 101 at line.
    void WriteDefaultLines() {
        WriteLines("[gate]\nindex=0\nip=127.0.0.1\nport=" + std::to_string(gate.Port()) +
                   "\n[one]\nindex=101\nip=127.0.0.1\nport=" + std::to_string(line.Port()) + "\n");
    }
    // The generated placeholder pictures under the test's own root (linked, not copied), so
    // the scene draws its real pictures while "Servercfg.ini" stays the test's.
    void LinkGeneratedPictures() {
        const std::string from = DUSKMERE_GENERATED_RES;
        DIR* top = ::opendir(from.c_str());
        ASSERT_NE(top, nullptr) << from;
        while (dirent* e = ::readdir(top)) {
            const std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            if (name != "ui") {
                ASSERT_EQ(::symlink((from + "/" + name).c_str(), dir.file(name).c_str()), 0) << name;
                continue;
            }
            // ui/ also holds the forms, which come from the client's tree behind the root.
            ::mkdir(dir.file("ui").c_str(), 0755);
            DIR* ui = ::opendir((from + "/ui").c_str());
            ASSERT_NE(ui, nullptr);
            while (dirent* f = ::readdir(ui)) {
                const std::string pic = f->d_name;
                if (pic == "." || pic == "..") continue;
                ::symlink((from + "/ui/" + pic).c_str(), dir.file("ui/" + pic).c_str());
            }
            ::closedir(ui);
        }
        ::closedir(top);
    }
    void Enter() {
        scene = LoginScene::create();
        director()->runWithScene(scene);
        director()->stepFrame();
    }
    // Frames until done holds, waiting for the socket between frames.
    bool Frames(const std::function<bool()>& done, int maxFrames = 150) { return FramesUntil(done, maxFrames, 50); }
    // Greeting payload: line byte, version, records (host, port, index), or cut to `size`.
    struct LineRec {
        std::string host;
        uint16_t port;
        uint16_t index;
    };
    static std::vector<uint8_t> Greeting(uint8_t lineByte, uint16_t version, const std::vector<LineRec>& recs,
                                         int claimed = -1, size_t size = 0) {
        std::vector<uint8_t> p(8 + 24 * recs.size(), 0);
        p[0] = 0xDE, p[1] = 0xAD, p[2] = 0xBE, p[3] = 0xEF;  // the socket key
        p[4] = lineByte;
        p[5] = uint8_t(version), p[6] = uint8_t(version >> 8);
        p[7] = uint8_t(claimed >= 0 ? claimed : int(recs.size()));
        for (size_t i = 0; i < recs.size(); ++i) {
            uint8_t* r = &p[8 + 24 * i];
            for (size_t k = 0; k < recs[i].host.size() && k < 19; ++k) r[k] = uint8_t(recs[i].host[k]);
            r[20] = uint8_t(recs[i].port), r[21] = uint8_t(recs[i].port >> 8);
            r[22] = uint8_t(recs[i].index), r[23] = uint8_t(recs[i].index >> 8);
        }
        if (size) p.resize(size, 0);
        return p;
    }
    static std::vector<uint8_t> Result(uint8_t code, uint8_t stage, uint8_t lock = 255) {
        return {code, stage, 0, 0, 0, 0, 7, lock};
    }
    // Role list: count byte and whole records (id, level, job, country, sex, name).
    static std::vector<uint8_t> Roles(uint8_t count, int records) {
        std::vector<uint8_t> p(1 + 24 * size_t(records), 0);
        p[0] = count;
        for (int i = 0; i < records; ++i) {
            uint8_t* r = &p[1 + 24 * size_t(i)];
            const uint32_t id = 10001 + uint32_t(i);
            r[0] = uint8_t(id), r[1] = uint8_t(id >> 8), r[2] = uint8_t(id >> 16), r[3] = uint8_t(id >> 24);
            r[4] = uint8_t(10 + i), r[5] = 1, r[6] = 1, r[7] = 1;
            r[8] = uint8_t('A' + i);
        }
        return p;
    }
    DForm* Form(const char* name) { return pMainInterface ? pMainInterface->GetDForm(name) : nullptr; }
    bool Open(const char* name) { return Form(name) && Form(name)->bOpened; }
    // The message box's text while it is open, "" when closed.
    std::string BoxText() {
        if (!Open("messagebox")) return "";
        const char* t = pMainInterface->GetComponent("messagebox", "txt")->szCaption;
        return t ? t : "";
    }
    bool BoxHasButtons() { return pMainInterface->GetComponent("messagebox", "ok")->bVisible; }
    void Click(const char* form, const char* comp) { ClickComponent(form, comp); }
    // The gateway greets every connection with one game line.
    void GreetWithLine() {
        const uint16_t port = line.Port();
        gate.OnConnect([port](FakeGameServer& s, int) {
            s.Send(1, 0, Greeting(1, 4, {{"127.0.0.1", port, 101}}));
        });
    }

    TempDir dir;
    FakeGameServer gate;
    FakeGameServer line;
    LoginScene* scene = nullptr;
};
