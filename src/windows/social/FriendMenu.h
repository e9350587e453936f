#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"
#include "ui/TabMenuCtrl.h"
#include "windows/social/FriendPacket.h"

class CCtrlFrame;
struct FriendObj;
struct SuitFriend;

// Friends, tab 0 of the social tab group "haoyou", and the listener of the friends' group-52
// commands that the fortress center leaves (it is built after the consignment market).
class FriendMenu : public PacketListener, public TabMenuObj {
public:
    static constexpr uint8_t kGroup = FriendPacket::kGroup;
    // The friend and online maps hold at most as many players as one friend list can name;
    // a server cannot grow them further while the window is open.
    static constexpr size_t kMaxFriends = 0xffff;

    FriendMenu();
    ~FriendMenu() override;

    int PacketProcess(ZPacket* pPacket) override;
    void Open(int nEffect) override;

    // Empties the player's friend and online maps.
    void Clear();
    // The player record is reset: the friend maps, the recommendations and the requests go.
    static void ClearAll();
    void Update();
    void Select(int nRow);
    // Bit of one half of a shared gift word: mine true reads my half, else the friend's.
    static bool _getRsValByType(uint32_t dwFriendUin, uint32_t dwWord, int nBit, bool bMine);
    // Job and country names of the friend rows; a value outside the tables shows empty.
    static const char* JobText(int nJob);
    static const char* CountryText(int nCountry);
    // A friend's name, level, job, country and guild in a list row, white when online and
    // grey when not (the friends window and the friend chooser).
    static void FillRow(CCtrlFrame* pList, int nRow, const FriendObj& f, bool bOnline);
    // The friend of the selected row, null when none.
    const FriendObj* GetSelected() const;
    // The friend a row shows, looked up by the id the row keeps: null once a packet removed it.
    const FriendObj* RowFriend(int nRow) const;

    // A friend or duel invitation waiting for the player's answer; a newer one replaces it
    // together with its question.
    struct Invite {
        uint32_t dwRequest;
        uint32_t dwUin;
        uint8_t byKind;
    };

    uint8_t byDirty;
    int32_t nSelect;       // -1 none
    Invite xInvite;
    uint8_t byGiftNotice;  // a friend's stamina gift waits
    char szGiftName[17];   // the giver, GBK
};
