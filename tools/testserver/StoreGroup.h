#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"

class ItemGroup;

// The item group's (53) trade answers of the test server: the bag slot purchase, the mall's
// goods list on entry and mall purchases, all paid from the role's purse (the gold and
// diamonds the player group announces on entry), and the purse's credit of a paid recharge.
class StoreGroup : public ProtocolGroup {
public:
    struct Wallet {
        uint32_t recharged = 0;  // diamonds bought, the VIP progress
        int32_t bagSize = 40;
    };

    StoreGroup(ItemGroup& items, RolePurse& purse);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // The goods list of 53/20 as the client reads it.
    static std::vector<uint8_t> MallList();
    // Adds bought diamonds to a role's wallet and sends the new diamonds and recharge total.
    void Credit(LineServer& line, Session& session, uint32_t diamonds);
    // The role's wallet as it stands.
    Wallet WalletOf(uint32_t role);
    // Called after each credited recharge.
    void SetCreditObserver(std::function<void(LineServer&, Session&)> observer) { m_onCredit = std::move(observer); }

private:
    ItemGroup& m_items;
    RolePurse& m_purse;
    std::mutex m_mutex;
    std::map<uint32_t, Wallet> m_wallets;  // by role
    std::function<void(LineServer&, Session&)> m_onCredit;
};
