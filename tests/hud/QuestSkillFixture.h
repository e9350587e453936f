#pragma once
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "social/WindowFixture.h"
#include "data/QuestCfg.h"
#include "data/SkillConfig.h"
#include "data/TransPointCfg.h"
#include "state/ClientQuestCenter.h"
#include "state/SkillCenter.h"
#include "support/QuestionBox.h"
#include "support/TempDir.h"
#include "state/TipCapture.h"
#include "support/ScopedResourceRoot.h"
#include "ui/DToopTipCenter.h"
#include "windows/hud/MyMessageBox.h"

// The window fixture with quest, skill, NPC and monster-area tables of the test's own (read
// from a temporary tree; the process-wide ones come back afterwards), connected, so every
// request a window sends can be read back.
class QuestSkillFixture : public WindowFixture {
protected:
    // Tables as section texts; empty keeps the process-wide table.
    virtual std::string QuestTable() { return ""; }
    virtual std::string SkillTable() { return ""; }
    virtual std::string JobTable() { return ""; }
    virtual std::string NpcTable() { return ""; }
    virtual std::string MonsterTable() { return ""; }

    void SetUp() override {
        WindowFixture::SetUp();
        {
            ScopedResourceRoot at(dir.path());
            auto load = [this](const std::string& text, const char* name, auto& table) {
                if (text.empty()) return;
                std::ofstream(dir.file(name)) << text;
                table.reset(new typename std::decay_t<decltype(table)>::element_type());
                table->LoadFile(name);
            };
            load(QuestTable(), "quest.txt", quests);
            load(SkillTable(), "skill.txt", skills);
            if (skills && !JobTable().empty()) {
                std::ofstream(dir.file("job.txt")) << JobTable();
                skills->LoadFileJob("job.txt");
            }
            load(NpcTable(), "npc.txt", npcs);
            load(MonsterTable(), "mon.txt", monsters);
        }
        Connect();
        TakeLastTip();
    }
    void TearDown() override {
        player->questCenter->ClearQuest();
        player->questCenter->pListCanAcc->Clear();
        player->skillCenter->ClearSkill();
        WindowFixture::TearDown();
        monsters.reset();
        npcs.reset();
        skills.reset();
        quests.reset();
    }

    // A touch of one kind on a component, as the form layer delivers it.
    void Touch(DComponent* c, uint8_t kind = INTERFACE_EVENT_CLICK) {
        ASSERT_NE(c, nullptr);
        ASSERT_NE(c->pfnEvent, nullptr) << c->szName;
        InterfaceEvent ev{0, 0, kind, c};
        c->pfnEvent(&ev, c->pEventParam);
    }
    // Answers the open question box as its buttons would (1 first, 0 second); false when none waits.
    bool Answer(int answer) { return AnswerQuestion(answer); }
    std::string Asked() const { return QuestionText(); }
    static std::string Caption(DComponent* c) { return c && c->szCaption ? c->szCaption : ""; }

    TempDir dir;
    std::unique_ptr<QuestCfg> quests;
    std::unique_ptr<SkillConfig> skills;
    std::unique_ptr<NpcPathLeadCfg> npcs;
    std::unique_ptr<MonsterPathLeadCfg> monsters;

private:
};

// The request's payload as it came on the wire.
inline std::vector<uint8_t> Bytes16(uint16_t v) { return {uint8_t(v), uint8_t(v >> 8)}; }
