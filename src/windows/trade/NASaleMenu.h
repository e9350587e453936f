#pragma once
#include <cstddef>
#include <cstdint>

#include "net/PacketListener.h"

class DForm;
class DComponent;
class CCtrlFrame;
class ItemObj;
class PacketReader;
struct ItemExBase;
struct xnList;
struct ZPacket;

// One listing of the market or of the player's own sales, as a reply reported it.
struct NASaleItem {
    uint32_t dwId;        // the server's listing id
    uint8_t byState;      // 8 sold, 9 expired, else on sale
    uint32_t dwExpire;    // xnGetSecCount() at which the listing ends
    uint32_t dwPrice;     // gold for the whole listing
    uint16_t wItemId;
    uint16_t wCount;
    uint32_t dwIndex;     // 0 a plain item, else the server's index of the listed item
    ItemExBase* pBase;
};

// The consignment market "jishou2" with the player's own listings "jishou"; the only packet
// listener of group 206, built before the friends window. It sends the market's requests
// itself and reads the market page (5) and the own listings (6).
class NASaleMenu : public PacketListener {
public:
    static constexpr uint8_t kGroup = 206;
    // Captions of the kind, job and level-band filter rows, and the kind codes sent.
    static constexpr int kKindRows = 8, kJobRows = 5, kLevelRows = 11;
    static const char* const szKindTxt[kKindRows];
    static const uint8_t byKindCode[kKindRows];
    static const char* const szJobTxt[kJobRows];
    static const char* const szLevelTxt[kLevelRows];
    // Name colours of the list rows by item quality 0 to 6.
    static const uint8_t byNameColor[7][3];

    NASaleMenu();
    ~NASaleMenu() override;

    int PacketProcess(ZPacket* pPacket) override;
    void OpenForm();
    void OpenMySale();
    void Close();
    void Update();

    void FilterUpdata(int nPage);
    void SearchSellItems(unsigned char byKind, unsigned char byJob, unsigned char byLevel, int nFirst);
    void ViewMySales();
    void RequestSellItem(ItemObj* pItem, int nPrice, int nCount);
    void RequestBuyItem();
    void RequestGetMyItem();
    // A filter row of the drop-down was chosen: stored, shown and the first page searched.
    void SetFilter(int nType, int nRow);
    // The first page of the current filters.
    void SearchFirstPage();
    // Time-left text of a listing: "" sold, "0" expired or run out, else hours.
    static void LeftText(const NASaleItem* pSale, uint32_t dwNow, char* szOut, int nSize);
    // The selected listing while the list it came from still holds it, else null.
    NASaleItem* GetSelect() const;
    // The listing a row of either list shows, looked up by the id the row keeps: null for a
    // skipped row, and once a search or a reply freed the list the row was drawn from.
    NASaleItem* RowSale(CCtrlFrame* pFrame, int nRow) const;
    // Selects the listing a row shows (none when it is gone).
    NASaleItem* SelectRow(CCtrlFrame* pFrame, int nRow);

    DForm* pForm;        // "jishou2"
    DForm* pFormMine;    // "jishou"
    int32_t nPage;
    int32_t nLastPage;
    uint32_t dwSelectId; // listing whose icon was clicked last
    uint8_t bySelectList;  // the list it came from: 0 none, 1 the market page, 2 the player's
    xnList* pListSale;   // NASaleItem*, the market page; owned
    xnList* pListMine;   // NASaleItem*, the player's listings; owned
    int32_t nProceeds;
    int32_t nMyCount;
    int32_t nKindFilter;
    int32_t nJobFilter;
    int32_t nLvFilter;
    CCtrlFrame* pFrameSale;
    CCtrlFrame* pFrameMine;

private:
    void _readPage(PacketReader& in);
    void _readMine(PacketReader& in);
    // Reads one entry and fills row i of a list; null when the item table lacks the id.
    NASaleItem* _readEntry(PacketReader& in, size_t at, uint32_t now);
    void _clearRow(CCtrlFrame* frame, int row);
    void _fillRow(CCtrlFrame* frame, int row, NASaleItem* sale, bool mine, uint32_t now);
    void _freeList(xnList* list);
    static NASaleItem* _findSale(const xnList* list, uint32_t id);
};
