/*
 * Loads the table of timed states and finds them by id. Each section becomes one StateBase, filled
 * with its scalar keys, its list of attribute modifiers and its flag digits, and is then appended
 * to pList. The config owns the states and each state owns its modifiers, so pointers from
 * GetStateBase must not be freed by the caller. LoadFile does not clear the list, so a second run
 * would append the states again.
 */
#include "data/StateConfig.h"

#include <cstring>

#include "data/CfgReader.h"

StateBase::StateBase() : pListModifier(xnList::Create()) {}
StateBase::~StateBase() { FreeRecordList<StateModifier>(pListModifier); }

StateConfig::StateConfig() : pList(xnList::Create()) {}
StateConfig::~StateConfig() { FreeRecordList<StateBase>(pList); }

void StateConfig::LoadFile(const char* path) {
    CfgReader cfg(path);
    for (int s = 0; cfg.SetSection(s); ++s) {
        auto* st = new StateBase;
        // The section's own id identifies the state; it is stored in 16 bits, the width
        // GetStateBase takes.
        st->id = static_cast<uint16_t>(cfg.SectionId());
        st->spos = static_cast<uint16_t>(cfg.Int("spos", "1"));
        st->sval = static_cast<uint8_t>(cfg.Int("sval", "1"));
        st->name = cfg.Text("name", "state");
        st->txt = cfg.Text("txt", "desc");
        st->icon = static_cast<uint16_t>(cfg.Int("icon", "1"));
        st->eff = static_cast<uint16_t>(cfg.Int("eff", "0"));
        st->effex = static_cast<uint16_t>(cfg.Int("effex", "0"));
        st->workTime = static_cast<uint8_t>(cfg.Int("workTime", "1"));
        // Defaults given here replace the header's zeros: a state without this key gets 3000, not
        // 0.
        st->time = cfg.Int("time", "3000");
        int n = cfg.Count("spmcnt", "0");
        // Modifier keys are numbered from 1, so a count of 2 reads "spmtype1" and "spmtype2" with
        // their values.
        for (int i = 1; i <= n; ++i) {
            auto* m = new StateModifier;
            m->spmtype = static_cast<uint8_t>(cfg.IntN("spmtype%d", i, "0"));
            m->spmval = cfg.IntN("spmval%d", i, "0");
            m->spmpper = cfg.IntN("spmpper%d", i, "0");
            st->pListModifier->Add(m);
        }
        // One flag per character; characters past the end of the value leave their flag 0.
        const char* eff = cfg.Text("spefftype", "0000000");
        size_t len = std::strlen(eff);
        // Subtracting '0' turns a digit into its value: "0100000" sets flags[1] to 1, which
        // GetFlag(2) returns. The default has seven digits, so flag 8 stays 0 unless the file
        // supplies an eighth.
        for (size_t k = 0; k < 8 && k < len; ++k) st->flags[k] = static_cast<uint8_t>(eff[k] - '0');
        st->lstart = static_cast<uint8_t>(cfg.Int("lstart", "1"));
        st->lmax = static_cast<uint8_t>(cfg.Int("lmax", "1"));
        st->chgskin = static_cast<uint16_t>(cfg.Int("chgskin", "0"));
        st->chghorse = static_cast<uint16_t>(cfg.Int("chghorse", "0"));
        st->chgweapon = static_cast<uint16_t>(cfg.Int("chgweapon", "0"));
        st->skinpos = static_cast<uint8_t>(cfg.Int("skinpos", "0"));
        st->distype = static_cast<uint8_t>(cfg.Int("distype", "0"));
        st->offlinedis = static_cast<uint8_t>(cfg.Int("offlinedis", "0"));
        st->syncclient = static_cast<uint8_t>(cfg.Int("syncclient", "1"));
        st->removemark = static_cast<uint16_t>(cfg.Int("removemark", "0"));
        pList->Add(st);
    }
}

StateBase* StateConfig::GetStateBase(unsigned short id) const { return FirstWithId<StateBase>(pList, id); }

StateConfig theStateConfig;
