#pragma once
#include <cstdint>

#include "net/PacketListener.h"
#include "ui/TabMenuCtrl.h"

struct FriendObj;
struct SuitFriend;

// Friends, tab 0 of the social tab group "haoyou", and the listener of the friends' group-52
// commands that the fortress center leaves (it is built after the consignment market).
class FriendMenu : public PacketListener, public TabMenuObj {
public:
    static constexpr uint8_t kGroup = 52;
    enum {
        CMD_LIST = 0,
        CMD_ADD = 1,
        CMD_CHANGE = 2,
        CMD_REMOVE = 3,
        CMD_NOTHING = 4,
        CMD_DELETE = 6,
        CMD_GIVE = 7,
        CMD_TAKE = 8,
        CMD_ADDNAME = 9,
        CMD_INVITE = 10,
        CMD_ANSWER = 11,
        CMD_SUITASK = 28,
        CMD_SUITS = 29,
        CMD_SUITADD = 30,
        CMD_REQANSWER = 31,
        CMD_REQUEST = 32,
        CMD_ONLINE = 34,
        CMD_ONLINELIST = 35,
    };

    FriendMenu();
    ~FriendMenu() override;

    int PacketProcess(ZPacket* pPacket) override;
    void Open(int nEffect) override;

    // Empties the player's friend and online maps.
    void Clear();
    void Update();
    void Select(int nRow);
    // Bit of one half of a shared gift word: mine true reads my half, else the friend's.
    static bool _getRsValByType(uint32_t dwFriendUin, uint32_t dwWord, int nBit, bool bMine);

    uint8_t byDirty;
    int32_t nSelect;       // -1 none
    uint8_t byGiftNotice;  // a friend's stamina gift waits
    char szGiftName[17];   // the giver, GBK
};
