#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ProtocolGroup.h"

// The pet and mount group (201) of the test server: a new role gets its first pet (the
// novice fox) and its first mount at its first entry, the mount worn, and the pet and mount
// windows unlocked (flag 3), with the foods, stones, pills, lifespan item and skill book in
// the bag. The store keeps them: every change is written at once and every entry gives them
// back as they were left. The requests of the pet and mount windows are answered: fighting and
// calling back, release, rename, skill books, strengthening, evolution, variation, the
// summons (201/14 and 201/15), lifespan; riding, wearing, release, feeding, cultivation
// with its keep or drop, and devouring.
class PetGroup : public ProtocolGroup {
public:
    static constexpr int32_t kFirstPetBase = 1;
    static constexpr int32_t kFirstHorseBase = 1;
    static constexpr int32_t kEvolvedBase = 2;     // what the first pet evolves into
    static constexpr int32_t kEvolveMaterial = 3;  // the kind an evolution of it consumes
    static constexpr uint16_t kOpenFlag = 3;       // 2: the pet and the mount windows are open
    static constexpr uint16_t kLearnedSkill = 501;

    using Pet = TestStore::Pet;
    using Horse = TestStore::Horse;

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

    // A new role's starting pet and mount, dealt at its first entry.
    static TestStore::Stable StartingStable(uint32_t role);
    // One more mount of the base in the role's stable: the next number of the keeper's mounts,
    // the base's name from the client's mount table, the starting potential.
    static Horse KeptMount(uint32_t role, const TestStore::Stable& stable, int32_t base);

    // Builders (the client's readers take the same layouts from state/SlavePacket.h).
    static std::vector<uint8_t> PetRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                          uint8_t level, int32_t hp, int32_t life);
    static std::vector<uint8_t> PetRecord(uint32_t owner, const Pet& pet);
    static std::vector<uint8_t> HorseRecord(uint32_t owner, uint32_t id, const std::string& name, int32_t base,
                                            uint8_t level);
    static std::vector<uint8_t> HorseRecord(uint32_t owner, const Horse& horse);
    // A list packet's payload: the count, then the records.
    static std::vector<uint8_t> List(const std::vector<std::vector<uint8_t>>& records);
    // The experience a mount (or a pet, at twice the amount) needs within a level.
    static int32_t HorseLevelExp(int level) { return 50 * level * level; }

private:
    // The store's pets and mounts of a role in the game, and the pet fighting now.
    struct Stable : TestStore::Stable {
        uint32_t active = 0;   // 0 none
    };
    Answer _pet(LineServer& line, Session& session, Stable& s, const FakeGameServer::Request& r);
    Answer _horse(LineServer& line, Session& session, Stable& s, const FakeGameServer::Request& r);

    std::mutex m_mutex;
    std::map<uint32_t, Stable> m_stables;   // by role id
};
