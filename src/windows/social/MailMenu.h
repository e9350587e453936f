#pragma once
#include <cstdint>
#include <vector>

#include "ui/TabMenuCtrl.h"

class DForm;
class ItemObj;
struct MailObj;

// Mail, tab 2 of the bag tab group: the mail box "youjian1" (the tab's form) and the write
// form "youjian2".
class MailMenu final : public TabMenuObj {
public:
    static constexpr int kOpenLevel = 20;
    static constexpr int kBagPages = 5;
    static constexpr int kBagCells = 20;  // per page of the write form's bag view

    MailMenu();
    ~MailMenu();
    MailMenu(const MailMenu&) = delete;
    MailMenu& operator=(const MailMenu&) = delete;

    void Open(int nEffect) override;
    void Close() override;
    bool CheckCanOpen() override;

    void Update();
    // The sorted list from the player's mail map, unread first; selection back to row 0.
    void RefreshMailTmpList();
    // Shows the mail of a sorted row in the reading pane (an unread one is marked read).
    void SelectReadMail(int nRow);
    void ClearReadMail();
    // Empties the write form: attachments, recipient, text and gold field.
    void ResetWriteMenu();
    // Fills the first empty attachment slot; nothing when both hold an item.
    void AddItemToMail(ItemObj* pItem, int nCount);
    void RemoveItemFromMail(ItemObj* pItem);
    // Empties attachment slot 0 or 1.
    void RemoveAttachment(int nSlot);
    // The write form's bag page dots; pages below 0 are ignored.
    void SetSelectPage(int nPage);
    // The mail of the selected row while it is still in the mail map, else null.
    MailObj* GetSelectMail();
    // The mail of a row while it is still in the mail map, else null.
    MailObj* MailAt(int nRow);
    // The gold typed into the write form, 0 while it shows its hint.
    int GetWriteGold();
    // Checks the recipient and text, sends the mail (50/49) and clears the form; false
    // (with its tip, the form kept) when a check fails.
    bool SendMail();

    DForm* pForms[2];  // 0 "youjian1" the box, 1 "youjian2" the write form
    int32_t nPage;     // remembered page
    uint8_t byBoxDirty;
    uint8_t byWriteDirty;
    uint32_t dwAttachIdx[2];
    uint32_t dwAttachCnt[2];
    int32_t nBagPage;
    int32_t nSelect;      // sorted row, -1 none
    int32_t nShowMailID;  // mail in the reading pane, 0 none
    std::vector<uint32_t> vDelete;
    // The rows' mail ids, sorted: a packet may empty or refill the mail map at any time.
    std::vector<uint32_t> vMails;

private:
    void _refreshBox();
    void _refreshWrite();
    // Slots whose item left the bag are emptied.
    void _dropGoneAttachments();
};
