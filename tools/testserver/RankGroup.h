#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ProtocolGroup.h"

// The leaderboard group (204) of the test server: seven boards of twelve rankers each (the
// village's players first), where the role takes the place its own figures earn or stays
// off the board; a version request answers every board the client does not hold yet with
// its rows and the role's own row (the damage board's own row is the damage row), then the
// versions; the rankers' character views and the equipment board's pieces are answered on
// request.
class RankGroup : public ProtocolGroup {
public:
    static constexpr int kRankers = 12;
    static constexpr int32_t kVersion = 1;
    static constexpr uint32_t kRankerBase = 90000;  // the village's players are the first three
    static constexpr int32_t kEquipBase = 10001;    // the pieces of the equipment board

    struct Entry {
        uint32_t id = 0;
        int32_t key = 0;
        std::string texts[4];  // GBK
        int32_t values[4] = {};
        int32_t place = 0;
    };

    uint8_t Group() const override;
    Answer OnRequest(LineServer& line, Session& session, const FakeGameServer::Request& request) override;

    // One board as the role sees it: its rows in place order and the role's own entry
    // (place RankCenter::kOffBoard when the role is not among the rows).
    static std::vector<Entry> Board(int board, const TestStore::Role& role, Entry* mine);
    // A 120-byte row of a board.
    static std::vector<uint8_t> Row(int board, const Entry& entry);
};
