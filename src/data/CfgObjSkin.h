#pragma once
#include <string>
#include <vector>

#include "data/CSingleton.h"

struct xnList;

// Touch rectangle relative to the object's position, x to the right and y upwards.
struct SkinRect {
    int nLeft;
    int nTop;
    int nRight;
    int nBottom;
};

// Skins from this id on draw with the monster action names.
enum { SKIN_MONSTER_FIRST = 2000 };

struct ObjSkinInfo {
    int nID;
    int nRealID;       // folder "skin/%d/"; the skin's own id when the file gives 0
    int nCx;
    int nCy;
    int nTitleH;       // name label height
    int nHead;         // "head/%d.png"; -1 none
    unsigned char byPartCnt;
    unsigned char byRctCnt;
    unsigned char byTfrm;
    std::vector<SkinRect> rects; // byRctCnt entries
    int nScale;        // percent
    int nShadow;       // percent applied to attached effects
    unsigned char byExPart;
    std::string strSound;

    // Whether a touch at (dx, dy) from the object (y upwards) falls in a touch rectangle.
    bool HitTest(int dx, int dy) const;
};

class CfgObjSkin : public CSingleton<CfgObjSkin> {
public:
    CfgObjSkin();
    ~CfgObjSkin();

    void InitFile(const char* path);
    // The skin with that id; the file's first skin when none matches; null when empty.
    ObjSkinInfo* GetObjSkin(int id);

    xnList* pList; // owned ObjSkinInfo
};
