#pragma once
#include <cstddef>
#include <cstdint>

#include "core/xnList.h"

class CCtrlFrame;
class DForm;
class PacketReader;
class PacketWriter;
struct InterfaceEvent;

// One role of the account as the role list (group 1 command 4) sends it: 24 bytes.
struct ACCOUNT_SIMPLEINFO {
    static constexpr size_t kSize = 24;
    static constexpr size_t kId = 0;        // uint32
    static constexpr size_t kLevel = 4;     // uint8
    static constexpr size_t kJob = 5;       // uint8, 1 to 4
    static constexpr size_t kCountry = 6;   // uint8
    static constexpr size_t kSex = 7;       // uint8, 0 female, 1 male
    static constexpr size_t kName = 8;      // char[16], GBK
    static constexpr size_t kNameWidth = 16;

    uint32_t id;
    uint8_t level;
    uint8_t job;
    uint8_t country;
    uint8_t sex;
    char name[kNameWidth];   // always terminated

    // Reads the record at a payload offset; false (record untouched) unless it lies wholly
    // inside the payload.
    bool Read(PacketReader& reader, size_t offset);
    // Writes it at a payload offset (the test server's role lists).
    void Write(PacketWriter& writer, size_t offset) const;
};

// The role list of command 4: the count byte as sent (the number of roles is its value
// modulo 100; a hundreds digit keeps a single role from being entered at once) and the
// records of that number that lie wholly inside the payload.
struct ACCOUNT_SIMPLEINFOS_Data {
    static constexpr size_t kCount = 0;     // uint8
    static constexpr size_t kRecords = 1;   // records from here, kSize bytes each
    static constexpr int kMaxRoles = 99;
    // Added to the count byte: the role choice shows even a single role.
    static constexpr uint8_t kShowChoice = 100;

    uint8_t count;
    int recordCount;                        // whole records read, at most count % 100
    ACCOUNT_SIMPLEINFO records[kMaxRoles];

    int RoleCount() const { return count % kShowChoice; }
    // Parses a command-4 payload; false when even the count byte is missing.
    bool Read(PacketReader& reader);
};

// The role choice, form "xuanjue": the account's roles on the chosen line, each with its
// name, level, country and figure; enter, create or delete.
class ChooseRoleMenu {
public:
    ChooseRoleMenu();
    ~ChooseRoleMenu();
    ChooseRoleMenu(const ChooseRoleMenu&) = delete;
    ChooseRoleMenu& operator=(const ChooseRoleMenu&) = delete;

    // Takes the roles of a list with roles (null or an empty list keeps the old ones), keeps
    // the selection inside the list and opens the form.
    void Open(const ACCOUNT_SIMPLEINFOS_Data* list);
    // Drops the role with this id (the server confirmed its deletion).
    void Delete(int id);
    void Close();
    // Per-frame refresh while the form is open.
    void Update();
    // The chosen role, or null when the selection lies outside the list.
    ACCOUNT_SIMPLEINFO* GetSelected();
    int RoleCount() const { return roles->nCount; }

    static void ClickRoleButton(int part, char* component, void* menu);

    DForm* form;
    xnList* roles;            // ACCOUNT_SIMPLEINFO*, owned copies
    int32_t selectedIndex;    // user default "role_choosen" when made
    CCtrlFrame* frame;        // the role list, attached to the form
};

// Handlers the login scene binds on "xuanjue" (user value: the scene; clicks only).
void Click2CreateRoleButton(InterfaceEvent* event, void* scene);
void Click2DeleteRoleButton(InterfaceEvent* event, void* scene);
void Click2EnterGameButton(InterfaceEvent* event, void* scene);
// Answer of the delete question: 1 sends the deletion of the chosen role.
void DeleteRoleMsgEvent(void* scene, int answer);
