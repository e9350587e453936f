#pragma once

#include "core/xnList.h"

class DForm;
class DComponent;

// Every form of the interface file, read once; windows and scripts reach forms only here.
class DInterface {
public:
    explicit DInterface(const char* szFile);
    ~DInterface();
    DInterface(const DInterface&) = delete;
    DInterface& operator=(const DInterface&) = delete;

    DForm* GetDForm(const char* szName);
    DComponent* GetComponent(const char* szForm, const char* szComp);
    void RequestOpen(DForm* pForm);
    void CloseAllForm();
    void CloseAllFormBut(const int* pZOrders, int nCount);
    // The scripts' form: one layer to spare, in and out; a count above 1 reads that one entry.
    void CloseAllFormButOne(int* pZOrder, int nCount);
    void Update();
    static DInterface* GetDefault();

    DForm* pModalForm;
    DForm* pCoverForm;
    xnList* pListOpenQueue;   // DForm*, waiting for the interface layer
    xnList* pListForm;        // DForm*, owned, file order

private:
    void LoadFile(const char* szFile);
    bool m_bOwnsPartCache;
};

extern DInterface* pMainInterface;
// Frame parts released by scrolling frames (CCtrlFPart*), freed once more than 3000 ms
// have passed since release and no view shows any of their components.
extern xnList* g_pListFPartCache;
