#include "data/CfgObjSkin.h"

#include "core/xnList.h"
#include "data/CfgRead.h"

CfgObjSkin theCfgObjSkin;

bool ObjSkinInfo::HitTest(int dx, int dy) const
{
    for (const SkinRect& r : rects)
        if (dx >= r.nLeft && dx <= r.nRight && dy >= r.nTop && dy <= r.nBottom)
            return true;
    return false;
}

CfgObjSkin::CfgObjSkin() : pList(xnList::Create()) {}

CfgObjSkin::~CfgObjSkin()
{
    CfgDeleteAll<ObjSkinInfo>(pList);
    pList->Free();
}

void CfgObjSkin::InitFile(const char* path)
{
    xnExtstr* ini = xnExtstr::Import(path);
    if (!ini)
        return;
    for (int i = 0; ini->SetSection(i); i++) {
        ObjSkinInfo* s = new ObjSkinInfo();
        pList->Add(s);
        s->nID = atoi(ini->szSection);
        s->nRealID = CfgInt(ini, "realid", "0");
        if (s->nRealID == 0)
            s->nRealID = s->nID;
        s->nCx = CfgInt(ini, "cx", "0");
        s->nCy = CfgInt(ini, "cy", "0");
        s->nTitleH = CfgInt(ini, "titleH", "140");
        s->nHead = CfgInt(ini, "head", "-1");
        s->byPartCnt = (unsigned char)CfgInt(ini, "partcnt", "1");
        s->byRctCnt = (unsigned char)CfgInt(ini, "rctcnt", "1");
        s->byTfrm = (unsigned char)CfgInt(ini, "tfrm", "8");
        s->nScale = CfgInt(ini, "scale", "100");
        s->nShadow = CfgInt(ini, "shadow", "100");
        s->byExPart = (unsigned char)CfgInt(ini, "expart", "0");
        s->strSound = CfgStr(ini, "sound", "");
        for (int k = 1; k <= s->byRctCnt; k++) {
            SkinRect r;
            r.nLeft = CfgIntN(ini, "left%d", k, "0");
            r.nTop = CfgIntN(ini, "top%d", k, "0");
            r.nRight = int((long long)r.nLeft + CfgIntN(ini, "width%d", k, "1"));
            r.nBottom = int((long long)r.nTop + CfgIntN(ini, "height%d", k, "1"));
            s->rects.push_back(r);
        }
    }
    ini->Free();
}

ObjSkinInfo* CfgObjSkin::GetObjSkin(int id)
{
    if (ObjSkinInfo* s = CfgFindByID<ObjSkinInfo>(pList, id))
        return s;
    return pList->nCount ? (ObjSkinInfo*)pList->pItems[0] : nullptr;
}
