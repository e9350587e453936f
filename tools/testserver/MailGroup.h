#pragma once
#include <cstdint>
#include <vector>

#include "ProtocolGroup.h"
#include "RolePurse.h"
#include "TestStore.h"

class FriendGroup;
class ItemGroup;

// Mail between roles in the test server (group 50), kept in the store: a written mail (49)
// costs 100 gold per level, takes its gold and up to two items (whole, with their extension
// values) from the writer and reaches the recipient at once when it is on, else at its next
// entry; reading (59), taking the attachments into the bag and purse (58) and deleting (60,
// 91) change the stored mail. Mails the store does not hold (the system's welcome mail) are
// left to the team group. MailItemGroup shows an attachment's item on request (53/16).
class MailGroup : public ProtocolGroup {
public:
    MailGroup(FriendGroup& friends, ItemGroup& items, RolePurse& purse);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A stored mail as the client's mail record (50/7).
    static std::vector<uint8_t> Record(const TestStore::Mail& mail);
    // The item index an attachment is named by: out of the range of any bag's indexes.
    static constexpr uint32_t kAttachmentTagBase = 1u << 30;
    static uint32_t AttachmentTag(uint32_t mailId, int slot);

private:
    Answer _send(LineServer& line, Session& session, const FakeGameServer::Request& request);
    void _tip(LineServer& line, Session& session, const char* text);
    void _gold(LineServer& line, Session& session, uint32_t gold);

    FriendGroup& m_friends;
    ItemGroup& m_items;
    RolePurse& m_purse;
};

// Group 53: the item data of an attachment of one of the player's own mails that still
// carries it (53/16, answered with 53/15), for the attachment's tooltip.
class MailItemGroup : public ProtocolGroup {
public:
    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
};
