#pragma once

class DForm;

// The question and message box; so far its saved modal form, given back on an answer.
class MyMessageBox {
public:
    MyMessageBox();

    DForm* pForm;
    DForm* pSaveModalForm;
};
