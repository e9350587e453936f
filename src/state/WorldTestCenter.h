#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

struct TestQuestion;

// The world quiz: the question shown with its shuffled answer slots and wall-clock answer
// deadline, the player's score, right answers and rank, and at the end the best ten. The
// server opens and closes the quiz windows through it. A packet listener of group 203,
// created by the player record in its dispatch place; it takes only its own commands.
class WorldTestCenter : public PacketListener {
public:
    static constexpr uint8_t kGroup = 203;
    enum Cmd : uint8_t {
        CMD_QUESTION = 0,  // question and standing, kQuestionSize bytes
        CMD_ANSWER = 1,    // client: answer slot u8 (0 = A)
        CMD_START = 2,     // client, no data
        CMD_STARTED = 3,   // result i32
        CMD_GIVEUP = 4,    // client, no data
        CMD_RANKING = 5,   // ranking, kRankingSize bytes
        CMD_GIFT = 6,      // client, no data: the ranking reward
    };
    // Question and standing: offsets of the fields.
    static constexpr size_t kQIndex = 0, kQScore = 4, kQId = 8, kQFinished = 12, kQRight = 13, kQSeconds = 17,
                            kQRank = 21, kQOrder = 25, kQuestionSize = 29;
    static constexpr int kRankRows = 10;
    static constexpr size_t kNameWidth = 20;
    static constexpr size_t kRankNames = 4, kRankScores = 204, kRankMinutes = 244, kRankingSize = 248;
    static constexpr int kLastQuestion = 9;
    enum StartResult { START_OK = 1, START_PAUSED = -2, START_ABORTED = -3 };

    WorldTestCenter();
    ~WorldTestCenter() override;

    int PacketProcess(ZPacket* packet) override;

    // 203/1 with the tapped slot 0 to 3 while a question runs; 1 when sent.
    int AnswerQuestion(unsigned char slot);
    void RequestStart();
    // Sent after the player confirms "是否放弃今天的答题？".
    void RequestGiveup();
    void RequestForGift();
    // Seconds left to answer, 0 when no limit runs or it has passed.
    int GetTimeLeft() const;

    int32_t nIndex = 0;        // 0-based current question
    int32_t nScore = 0;
    int32_t nRight = 0;
    int32_t nRank = 0;         // 0 = not ranked
    int32_t nDeadline = 0;     // wall-clock seconds, 0 = no running limit
    TestQuestion* pQuestion = nullptr;  // table record, null = none shown
    uint8_t byNewQuestion = 0;
    uint8_t byFinished = 1;    // nothing is answered while set
    uint8_t byOrder[4] = {0};  // option number 1 to 4 in slots A to D, 0 = empty
    int32_t nRankCnt = 0;
    int32_t nRankEnd = 0;      // wall-clock seconds the reward period ends, 0 = none
    char szRankName[kRankRows][kNameWidth] = {};
    int32_t nRankScore[kRankRows] = {0};

private:
    void _closeActivityWindows();
};
