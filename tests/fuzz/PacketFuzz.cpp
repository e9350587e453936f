// Random byte streams through the framing and the packet center's dispatch.
// Input: byte 0 picks the size of the pieces the stream arrives in, the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "net/PacketCenter.h"
#include "net/PacketListener.h"
#include "net/PacketReader.h"
#include "net/SocketManager.h"
#include "net/ZPacket.h"

namespace {

// Reads fields at offsets taken from the packet itself, as a careless handler might.
struct ProbeListener : PacketListener {
    int PacketProcess(ZPacket* packet) override {
        PacketReader reader(packet);
        size_t at = reader.U8(0);
        volatile uint32_t sink = reader.U32(at) + reader.U16(reader.U8(1));
        sink += uint32_t(reader.Text(reader.U8(2), reader.U8(3)).size());
        sink += uint32_t(reader.TailText(reader.U16(4)).size());
        (void)sink;
        return packet->byGroup & 1;
    }
};

SocketManager& Framer() {
    static SocketManager* socket = new SocketManager();
    return *socket;
}

void Dispatch(SocketManager& socket) {
    socket.Filp();
    while (ZPacket* packet = socket.GetPacket()) {
        if (packet->TotalSize() > ZPACKET_MAX_SIZE) std::abort();
        g_packetCenter.byLink = 1;
        g_packetCenter.PacketProcess(packet);
        ZPacket::Free(packet);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static ProbeListener probe;
    static ProbeListener second;  // sees the packets of even groups that the first declines
    if (size == 0) return 0;

    SocketManager& socket = Framer();
    socket.Stop();  // back to an empty buffer and queue
    size_t piece = data[0] ? data[0] * 17u : 1u;
    for (size_t pos = 1; pos < size; pos += piece) {
        size_t n = size - pos < piece ? size - pos : piece;
        socket.FeedBytes(data + pos, n);
        if (socket.BufferedLength() >= int(ZPACKET_MAX_SIZE)) std::abort();  // more than one partial packet
        Dispatch(socket);
    }
    return 0;
}
