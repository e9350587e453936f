#pragma once

class DForm;

// The guild notice dialog "juntuan9"; "ok" sends the notice (51/23).
class FamilyNoticeMenu {
public:
    static constexpr int kNoticeBytes = 100;

    FamilyNoticeMenu();
    FamilyNoticeMenu(const FamilyNoticeMenu&) = delete;
    FamilyNoticeMenu& operator=(const FamilyNoticeMenu&) = delete;

    void Open();
    // Sends the edit's text as the guild notice (under 100 bytes, officers only) and closes.
    void SendNotice();

    DForm* pForm;  // "juntuan9"
};
