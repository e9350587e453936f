#pragma once
#include <string>

#include "core/xnList.h"
#include "data/CSingleton.h"

// Random-name parts ("cfg/RandNameCfg.txt") and forbidden words ("cfg/Forbid.txt").
class RandNameConfig : public CSingleton<RandNameConfig> {
public:
    static const int PART_LISTS = 4;
    static const int NAME_BYTES = 15;  // longest name, without the terminating NUL

    RandNameConfig();
    ~RandNameConfig() override;

    // Empties the part lists, then fills list k from section k (0 to 3): "cnt", keys "1".."cnt".
    void LoadFile(const char* path);
    // Empties the forbidden words, then reads section 0: "Cnt", keys "1".."Cnt".
    void LoadFBFile(const char* path);

    // First part of list 0 (sex 0) or list 1, then list 2, then list 3, drawn with lrand48;
    // cut to 15 bytes at a character boundary. The buffer is reused by the next call.
    char* GetRndName(int sex);
    // The same from the given part numbers (each taken modulo its list's size).
    char* GetRndName(int sex, unsigned char a, unsigned char b, unsigned char c);

    // Masks every forbidden word that starts at a character boundary with '*', in place;
    // 1 when anything was masked.
    int CheckForbid(char* text) const;

    xnList* pListPart[PART_LISTS];  // of std::string*
    xnList* pListForbid;            // of std::string*

private:
    char m_rndName[NAME_BYTES + 1];
    char m_partName[NAME_BYTES + 1];
};
