#pragma once
#include <cstdint>
#include <vector>

#include "ui/TabMenuCtrl.h"

class DComponent;
struct xnList;
struct InterfaceEvent;
struct SlaveCData;
struct HorseCData;
struct ObjSkinInfo;

// Base of the pet and mount tabs: the tab's form, the pet (or mount) shown, and the model
// facing. Built with kind 0 a pet tab, else a mount tab, and registered with the panel
// controller when its form has the carousel cell "gezi".
// The tab keeps the shown record's id: a packet that removes or re-sorts records moves the
// positions, and a position kept across it would name another pet (or mount).
class SlaveMenuObj : public TabMenuObj {
public:
    SlaveMenuObj(const char* szForm, unsigned char byKind);
    virtual ~SlaveMenuObj();

    // After the player picked an icon in the carousel; tabs with chosen materials drop them.
    virtual void CFmEvent();

    // The 1-based position of the shown pet (or mount) in its list now; 0 when none is shown
    // or it has left the list. The tabs' requests name the record by it.
    int Selected() const;
    // Shows the pet (or mount) of that id, 0 none.
    void Select(uint32_t dwId);

    int32_t nSelect;      // position of the shown record at the last refresh, 0 = none
    uint8_t byDir;        // 1, 3, 5 or 7
    uint32_t dwSelectId;  // the shown record
    uint8_t byKind;       // 0 pet, 1 mount
};

// The shared carousels and detail panels of the pet and mount tabs; one instance,
// `g_pSlaveMenuCtrl`, made by the main menu. It references the tabs, the main menu owns them.
class SlaveMenuCtrl {
public:
    SlaveMenuCtrl();
    ~SlaveMenuCtrl();
    SlaveMenuCtrl(const SlaveMenuCtrl&) = delete;
    SlaveMenuCtrl& operator=(const SlaveMenuCtrl&) = delete;

    void AddObjS(SlaveMenuObj* pTab);
    void AddObjH(SlaveMenuObj* pTab);
    void Update();
    void UpdateSlaveMenu();
    void UpdateHorseMenu();
    // The head picture of a pet base (kind 0) or a mount base (kind 1) on a component.
    static void ShowIcon(DComponent* pComp, int nId, unsigned char byKind);

    // The pet or mount at a 1-based position of its center's list, null outside it.
    static SlaveCData* PetAt(int nNumber);
    static HorseCData* HorseAt(int nNumber);
    // The pet or mount whose head a carousel part shows (all tabs of a kind show the same),
    // 0 outside the parts.
    uint32_t HeadId(bool bPet, int nPart) const;
    // The 1-based position of a pet or mount id in its list now, 0 when it is gone.
    static int PetNumberOf(uint32_t dwId);
    static int HorseNumberOf(uint32_t dwId);
    static int PetCount();
    static int HorseCount();
    // "★☆☆☆☆" .. "★★★★★" of quality 0 to 4 (GBK); other values read as the nearest.
    static const char* QualityText(int nQuality);
    // A name caption in the quality colour of a quality 0 to 6.
    static void SetQualityColor(DComponent* pComp, int nQuality);
    // The standing pet model of a skin in a facing (7 plays 3 mirrored); skin record scale.
    static void SetPetModel(DComponent* pComp, int nSkin, ObjSkinInfo* pSkinInfo, int nDir);
    static void ClearModel(DComponent* pComp);

    xnList* pListSlave;   // SlaveMenuObj*, registration order
    xnList* pListHorse;   // at most four
    int32_t nSlaveSel;
    int32_t nHorseSel;
    uint8_t bySlaveDir;
    uint8_t byHorseDir;
    int32_t nHorseOffY[4];
    uint32_t dwSlaveSelId;   // the records behind the shared selections
    uint32_t dwHorseSelId;

private:
    void _bindPanel(SlaveMenuObj* pTab, bool bPet);
    void _petDetails(SlaveMenuObj* pTab, SlaveCData* pPet);
    void _horseDetails(SlaveMenuObj* pTab, int nTabPos, HorseCData* pHorse);

    std::vector<uint32_t> m_petHeads;     // the pets the carousels show, part by part
    std::vector<uint32_t> m_horseHeads;
};

extern SlaveMenuCtrl* g_pSlaveMenuCtrl;

// Button callbacks of the shared panel (user value: the tab, unless noted).
void CFMIconEvent(int nIndex, char* szName, void* pParam);
void ClickPActiveButton(InterfaceEvent* pEvent, void* pParam);
void ClickPReleaseButton(InterfaceEvent* pEvent, void* pParam);
void ClickPGetButton(InterfaceEvent* pEvent, void* pParam);   // user value: the form name
void ClickChgPNameButton(InterfaceEvent* pEvent, void* pParam);
void ClickTurnDirectionLeft(InterfaceEvent* pEvent, void* pParam);
void ClickTurnDirectionRight(InterfaceEvent* pEvent, void* pParam);
void ClickSReviveButton(InterfaceEvent* pEvent, void* pParam);
void ClickSSkillIncoEvent(InterfaceEvent* pEvent, void* pParam);
void ChickPetSkillHelpEvent(InterfaceEvent* pEvent, void* pParam);
void ClickHEquipButton(InterfaceEvent* pEvent, void* pParam);
void ClickHReleaseButton(InterfaceEvent* pEvent, void* pParam);
// Answers of the release questions; the user value is the pet's or mount's id as asked.
void MsgbosReturnEvent(void* pParam, int nAnswer);
void HMsgbosReturnEvent(void* pParam, int nAnswer);
