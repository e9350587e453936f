#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "ProtocolGroup.h"

// The pet and mount group (201) of the test server: a new role gets its first pet (the
// novice fox) and its first mount on entry, the mount worn, and the pet and mount windows
// unlocked (flag 3), with the foods, stones, pills, lifespan item and skill book in the bag. The requests of the pet and mount windows are answered: fighting and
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

    struct Pet {
        uint32_t id = 0;
        std::string name;
        int32_t base = 0;
        uint8_t level = 1;
        uint8_t variat = 0;
        int32_t exp = 0;
        int32_t hp = 0;
        int32_t life = 0;
        int32_t strengthen[6] = {0};
        uint16_t skills[6] = {0};
        uint8_t skillLvs[6] = {0};
    };
    struct Horse {
        uint32_t id = 0;
        std::string name;
        int32_t base = 0;
        uint8_t level = 1;
        int32_t exp = 0;
        int32_t devour = 0;
        int32_t cult[7] = {0};      // six bonuses, then the potential
        int32_t pending[7] = {0};   // the last cultivation's changes, then its marker
    };

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;
    void OnEntered(LineServer& line, Session& session, const TestStore::Role& role) override;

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
    struct Stable {
        std::vector<Pet> pets;
        std::vector<Horse> horses;
        uint32_t active = 0;   // the fighting pet, 0 none
        uint32_t worn = 0;     // the worn mount, 0 none
        uint32_t nextId = 0;
        uint8_t mode = 0;      // the last cultivation's mode
    };
    Answer _pet(LineServer& line, Session& session, Stable& s, const FakeGameServer::Request& r);
    Answer _horse(LineServer& line, Session& session, Stable& s, const FakeGameServer::Request& r);

    std::mutex m_mutex;
    std::map<uint32_t, Stable> m_stables;   // by role id
};
