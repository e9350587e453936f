#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolGroup.h"

// The pet and mount group (201) of the test server: a new role gets its first pet (the
// novice fox) and its first mount on entry, the mount worn. No request of the group is
// answered yet.
class PetGroup : public ProtocolGroup {
public:
    static constexpr int32_t kFirstPetBase = 1;
    static constexpr int32_t kFirstHorseBase = 1;

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // Builders (the client's readers take the same layouts from state/SlavePacket.h).
    static std::vector<uint8_t> PetRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                          uint8_t level, int32_t hp, int32_t life);
    static std::vector<uint8_t> HorseRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                            uint8_t level);
    // A list packet's payload: the count, then the records.
    static std::vector<uint8_t> List(const std::vector<std::vector<uint8_t>>& records);
};
