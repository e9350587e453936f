#pragma once
#include <string>

#include "data/CSingleton.h"

struct xnList;

struct TestQuestion {
    int nID;
    std::string strQuestion;
    std::string strAnswer;    // the right answer
    std::string strChoose[3]; // wrong answers
    int nStar;                // difficulty

    // The text of an answer slot as the server orders it: 1 the answer, 2 to 4 the
    // choices; null for 0 or any other value.
    const char* GetSlotText(int order) const;
};

class TestLibraryCfg : public CSingleton<TestLibraryCfg> {
public:
    TestLibraryCfg();
    ~TestLibraryCfg();

    void LoadFile(const char* path);
    TestQuestion* GetTest(int id);
    TestQuestion* RandTest();

    xnList* pList; // owned TestQuestion
};

struct TestAward {
    TestAward(int money, int exp);
    ~TestAward();
    TestAward(const TestAward&) = delete;
    TestAward& operator=(const TestAward&) = delete;

    int nMoney;
    int nExp;
    xnList* items; // item ids (integers); empty for star awards
};

class TestAwardCfg : public CSingleton<TestAwardCfg> {
public:
    TestAwardCfg();
    ~TestAwardCfg();

    void LoadFile(const char* path);
    TestAward* GetAwardByStar(int star); // 1 .. number of star awards
    TestAward* GetAwardByRank(int rank); // 0-based

    int nStartH;
    int nStartM;
    int nEndH;
    int nEndM;
    int nCount;          // questions per quiz
    xnList* pStarList;   // owned TestAward
    xnList* pRankList;   // owned TestAward
};
