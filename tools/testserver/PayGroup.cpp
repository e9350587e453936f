/*
 * Turns a payment receipt in an account packet into a credit at the store group. The receipt text
 * is parsed for its price, and a price of 0 stands for every kind of unusable text, so a single
 * test refuses them all.
 */
#include "PayGroup.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "LineServer.h"
#include "ServerWorld.h"
#include "StoreGroup.h"
#include "login/AccountPacket.h"
#include "net/PacketReader.h"

PayGroup::PayGroup(StoreGroup& store) : m_store(store) {}

uint8_t PayGroup::Group() const { return AccountPacket::kGroup; }

int PayGroup::ReceiptPrice(const char* receipt) {
    static const char kPrefix[] = "DESKTOP-";
    if (!receipt || std::strncmp(receipt, kPrefix, sizeof kPrefix - 1) != 0) return 0;
    // The order has four parts of its own: the price is the part after them.
    const std::string text(receipt + sizeof kPrefix - 1);
    // For "DESKTOP-a-b-c-d-30-x" the loop passes four hyphens and leaves at on "30", which gives a
    // credit of 300.
    size_t at = 0;
    for (int part = 0; part < 4; part++) {
        at = text.find('-', at);
        if (at == std::string::npos) return 0;
        at++;
    }
    const size_t end = text.find('-', at);
    // The hyphen after the price is required. At most six digits keep the price within 999999, so
    // ten times it fits the 32-bit credit.
    if (end == std::string::npos || end == at || end - at > 6) return 0;
    for (size_t i = at; i < end; i++)
        if (text[i] < '0' || text[i] > '9') return 0;
    return std::atoi(text.substr(at, end - at).c_str());
}

ProtocolGroup::Answer PayGroup::OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& r) {
    if (r.cmd != kReceiptCmd) return Answer::Unknown;
    // The payload must reach past the field's offset, or the length computed below would be zero
    // or wrap.
    if (session.roleId == 0 || r.payload.size() <= size_t(kAccountField)) return Answer::Malformed;
    PacketReader in(r.payload.data(), r.payload.size());
    const std::string receipt = in.Text(kAccountField, r.payload.size() - kAccountField);
    const int price = ReceiptPrice(receipt.c_str());
    if (price <= 0) return Answer::Malformed;
    line.World().Log("pay: receipt of %d for role %u", price, unsigned(session.roleId));
    m_store.Credit(line, session, uint32_t(price) * 10);
    return Answer::Handled;
}
