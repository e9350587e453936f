#pragma once

#include "core/xnList.h"
#include "data/CSingleton.h"

// One chat emoticon; its pictures are numbered 1 to frames in "icon/face/<id>/1.plist".
struct FaceObj {
    int id = 0;
    int frames = 0;  // "fram", default 4
    int speed = 0;   // "speed", default 250; 0 or below stays on the first picture
};

// Chat emoticons, "cfg/FaceConfig.txt".
class FaceConfig : public CSingleton<FaceConfig> {
public:
    FaceConfig();
    ~FaceConfig() override;
    // Appends the file's emoticons (a second load lists every emoticon again after the first
    // copies; GetFace keeps finding the first) and asks for their sheets, which arrive in a
    // later frame.
    void LoadFile(const char* path);
    FaceObj* GetFace(int id) const;

    xnList* pList;  // of FaceObj*
};
