#pragma once
#include <cstdint>

#include "ProtocolGroup.h"

class StoreGroup;

// The recharge confirmation of the test server (account group, command 24): a receipt of
// the desktop host's payment ("DESKTOP-<order>-<price>-<code>") credits the role ten
// diamonds per unit of the price; anything else is refused.
class PayGroup : public ProtocolGroup {
public:
    static constexpr uint8_t kReceiptCmd = 24;
    static constexpr int kAccountField = 50;

    explicit PayGroup(StoreGroup& store);

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    // The price a desktop receipt names, 0 when the text is not one.
    static int ReceiptPrice(const char* receipt);

private:
    StoreGroup& m_store;
};
