#pragma once

class DForm;

// The emoticon picker "biaoqing": up to 48 buttons showing the emoticons of the table in
// file order; a touch inserts code 1000 + n into the chat input.
class FaceChooseMenu {
public:
    static constexpr int kButtons = 48;
    static constexpr int kFirstCode = 1000;

    FaceChooseMenu();
    FaceChooseMenu(const FaceChooseMenu&) = delete;
    FaceChooseMenu& operator=(const FaceChooseMenu&) = delete;

    // Fills the buttons from the emoticon table and opens.
    void Open();
    void Close();
    // Button n (1 to 48): inserts its emoticon and closes; beyond the table nothing happens.
    void Choose(int n);

    DForm* pForm;  // "biaoqing", z-order 14
};
