#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "net/ZPacket.h"
#include "support/FakeGameServer.h"

// A received packet as the packet center hands it over: a heap copy freed at the end.
struct PacketCopy {
    PacketCopy(uint8_t group, uint8_t cmd, const std::vector<uint8_t>& payload = {})
        : wire(FakeGameServer::Frame(group, cmd, payload)), packet(ZPacket::Clone(wire.data(), wire.size())) {}
    ~PacketCopy() { ZPacket::Free(packet); }
    PacketCopy(const PacketCopy&) = delete;
    PacketCopy& operator=(const PacketCopy&) = delete;

    std::vector<uint8_t> wire;
    ZPacket* packet;
};

// Payload bytes written field by field, little-endian.
class Bytes {
public:
    Bytes& u8(uint32_t v) { m_b.push_back(uint8_t(v)); return *this; }
    Bytes& u16(uint32_t v) { return u8(v).u8(v >> 8); }
    Bytes& u32(uint32_t v) { return u16(v).u16(v >> 16); }
    Bytes& i32(int32_t v) { return u32(uint32_t(v)); }
    Bytes& text(const std::string& t, size_t width) {
        for (size_t i = 0; i < width; ++i) u8(i < t.size() ? uint8_t(t[i]) : 0);
        return *this;
    }
    Bytes& raw(const std::string& t) {
        for (char c : t) u8(uint8_t(c));
        return *this;
    }
    Bytes& cut(size_t size) { m_b.resize(size); return *this; }
    size_t size() const { return m_b.size(); }
    operator const std::vector<uint8_t>&() const { return m_b; }

private:
    std::vector<uint8_t> m_b;
};

// Item data in the tagged item-record form: tag 1 with the eight item values, then one tag 2
// with twelve extension values (star level in value 3) per extension star given.
inline Bytes ItemDataBytes(int server, int index, int base, std::initializer_list<int> extensionStars = {}) {
    Bytes b;
    b.u8(1).i32(server).i32(index).i32(base).i32(1).i32(0).i32(0).i32(0).i32(0);
    for (int star : extensionStars) {
        b.u8(2);
        for (int i = 0; i < 12; ++i) b.i32(i == 3 ? star : 0);
    }
    return b;
}
