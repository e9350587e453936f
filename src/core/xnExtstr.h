#pragma once

struct xnList;

// One "key=value" (or "key.value") line of a section; both point into the reader's text.
struct xnExtstrKey {
    char* szKey;
    char* szValue;
};

// One "[name]" section: its entries in file order.
struct xnExtstrSection {
    xnList* pListKey;  // of xnExtstrKey*
    char* szName;
};

struct xnExtstrPool;

// Sectioned-text reader of every table, list and definition file. The text is cut into
// lines in place; names, keys and values handed out point into it and stay valid until Free.
struct xnExtstr {
    char* szSection;      // name of the current section, null when none
    int nSection;         // index of the current section, -1 when none
    int nKeyCnt;          // entries of the current section, -1 when none
    int nSectionCnt;
    int nLength;          // length given to ImportFromMemory
    char* pText;
    xnList* pListSection; // of xnExtstrSection*
    xnExtstrSection* pCurSection;

    // Reads a resource file (search path, then the resource root); null when unreadable.
    static xnExtstr* Import(const char* path);
    // Parses the first length bytes of buffer, which must be NUL-terminated at or before
    // position length and outlive the reader. The reader writes NULs into it but never frees it.
    static xnExtstr* ImportFromMemory(char* buffer, int length);

    int SetSection(int index);
    int SetSection(const char* name);
    // Values of the current section; the default pointer itself comes back when missing.
    char* ReadString(const char* key, const char* def);
    char* ReadString(int index, const char* def);
    char* GetKey(int index, const char* def);

    void Free();

    // Owned by the reader: the text copy made by Import (null for ImportFromMemory) and
    // the record storage.
    char* pOwnedText;
    xnExtstrPool* pPool;

private:
    void ClearCurrent();
};
