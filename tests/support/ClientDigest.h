#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A digest of the client state that server packets change, one hash per part (the player,
// the item records, pets, quests, the map's objects, the forms' texts and pictures...), so
// that a test can tell whether a packet changed anything and, if so, where. Only values
// the game keeps are read: no pointers, clocks or animation frames, so two digests of the
// same state are equal and a frame with the clock stopped changes none. Plain data: it
// can be copied whole through a pipe from a child process.
struct ClientDigest {
    enum Part {
        PLAYER, FLAGS, RECORDS, ITEMS, PETS, MOUNTS, QUESTS, SKILLS, CHAT, FRIENDS, GUILD, TEAM, MAIL,
        ACTIVITY, REWARDS, RELATIONS, RANKS, FORT, SALE, LOGIN, MAP, FORMS, TIPS, PART_COUNT,
    };
    uint64_t part[PART_COUNT] = {};

    static const char* Name(int part);
    bool operator==(const ClientDigest& other) const;
    bool operator!=(const ClientDigest& other) const { return !(*this == other); }
    // The names of the parts that differ, comma separated; "" when equal.
    std::string Differences(const ClientDigest& other) const;
    bool Differs(int part, const ClientDigest& other) const { return this->part[part] != other.part[part]; }
};

// Digests the state of the running game (the centers of pChar and pLeague, the map control,
// the main interface's forms); a part whose owner does not exist digests as empty.
ClientDigest DigestClient();
