/*
 * Reads object skins, one per section, and finds them by id. Each skin carries its touch
 * rectangles, stored as edges computed from a corner and a size, which HitTest compares with an
 * offset from the object.
 */
#include "data/CfgObjSkin.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

CfgObjSkin theCfgObjSkin;

bool ObjSkinInfo::HitTest(int dx, int dy) const
{
    // All four edges count as inside, and nBottom is the larger y value because it is nTop plus
    // the height.
    for (const SkinRect& r : rects)
        if (dx >= r.nLeft && dx <= r.nRight && dy >= r.nTop && dy <= r.nBottom)
            return true;
    return false;
}

CfgObjSkin::CfgObjSkin() : pList(xnList::Create()) {}

CfgObjSkin::~CfgObjSkin()
{
    FreeRecordList<ObjSkinInfo>(pList);
}

void CfgObjSkin::InitFile(const char* path)
{
    CfgReader ini(path);
    if (!ini.IsOpen())
        return;
    for (int i = 0; ini.SetSection(i); i++) {
        ObjSkinInfo* s = new ObjSkinInfo();
        pList->Add(s);
        s->nID = ini.SectionId();
        s->nRealID = ini.Int("realid", "0");
        if (s->nRealID == 0)
            s->nRealID = s->nID;
        s->nCx = ini.Int("cx", "0");
        s->nCy = ini.Int("cy", "0");
        s->nTitleH = ini.Int("titleH", "140");
        s->nHead = ini.Int("head", "-1");
        s->byPartCnt = (unsigned char)ini.Int("partcnt", "1");
        s->byRctCnt = (unsigned char)ini.Int("rctcnt", "1");
        s->byTfrm = (unsigned char)ini.Int("tfrm", "8");
        s->nScale = ini.Int("scale", "100");
        s->nShadow = ini.Int("shadow", "100");
        s->byExPart = (unsigned char)ini.Int("expart", "0");
        s->strSound = ini.Text("sound", "");
        // byRctCnt is a byte, so at most 255 rectangles are read, whatever number the file gives.
        for (int k = 1; k <= s->byRctCnt; k++) {
            SkinRect r;
            r.nLeft = ini.IntN("left%d", k, "0");
            r.nTop = ini.IntN("top%d", k, "0");
            // Added as long long because overflow in int arithmetic is undefined. A left of -20
            // and a width of 40 give a right edge of 20.
            r.nRight = int((long long)r.nLeft + ini.IntN("width%d", k, "1"));
            r.nBottom = int((long long)r.nTop + ini.IntN("height%d", k, "1"));
            s->rects.push_back(r);
        }
    }
}

ObjSkinInfo* CfgObjSkin::GetObjSkin(int id)
{
    if (ObjSkinInfo* s = CfgFindByID<ObjSkinInfo>(pList, id))
        return s;
    // The caller can tell this fallback from a real match only by comparing nID with the id it
    // asked for.
    return pList->nCount ? (ObjSkinInfo*)pList->pItems[0] : nullptr;
}
