#pragma once
#include <cstddef>
#include <cstdint>

// Requests of the character windows in the player group (50), shared by the client's
// senders and the test server's readers.
namespace CharacterPacket {

constexpr uint8_t kGroup = 50;

enum Req : uint8_t {
    REQ_LIGHT_STAR = 74,    // star u8
    REQ_FISH_RESULT = 99,   // result u8 (1 fish, 2 bone, 5 died), 0 u32
    REQ_FISH_CAST = 102,    // bare
    REQ_RENAME = 116,       // name, 20 bytes, zero-padded
};

constexpr size_t kLightStarSize = 1;
constexpr size_t kFishResultSize = 5;
constexpr size_t kRenameWidth = 20;

}  // namespace CharacterPacket
