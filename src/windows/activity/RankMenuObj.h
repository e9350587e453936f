#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "ui/TabMenuCtrl.h"

class DComponent;
struct Rank_Data;
struct xnList;

// One leaderboard tab "bang1".."bang7" of the character tab group; board types 0 to 6.
class RankMenuObj final : public TabMenuObj {
public:
    static constexpr int kOpenLevel = 20;
    static constexpr uint8_t kDamageBoard = 6;
    static constexpr uint8_t kEquipBoard = 4;
    static constexpr int kRows = 5;

    RankMenuObj(char* szForm, unsigned char byType);
    RankMenuObj(const RankMenuObj&) = delete;
    RankMenuObj& operator=(const RankMenuObj&) = delete;

    // From level 20 asks for the boards (204/3) and lets the tab open.
    bool CheckCanOpen() override;
    // Tints page 3 and the board's own page white, the others grey; the tints are its own.
    bool CheckColor(int nTabs) override;
    // The damage board's own row from the ranking center's damage record.
    void UpdateDamage();
    // The board's rows from its records (places, values, texts, the top three's effects).
    void ShowRows(xnList* pRecords);
    // The own row: none, off the board ("您未进入排行榜") or its place, values and texts.
    void ShowMine(const Rank_Data* pMine);
    // A view click on row nRow: the ranked equipment on the equipment board, else the player.
    // The row names the player (and piece) it shows, looked up in the board's records now.
    void ViewRow(int nRow);

    uint8_t byType;

private:
    std::vector<std::pair<uint32_t, int32_t>> m_shown;  // per drawn row: player id, piece key
};

// A component of the form stored at ppArray[nCount], counting only those the form has.
void SetCompArray(DForm* pForm, DComponent** ppArray, int& nCount, const char* szName);
