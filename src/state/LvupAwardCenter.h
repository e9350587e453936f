#pragma once

// Level-up gifts. Fed by the online-award center's packets; no listener of its own.
class LvupAwardCenter {
public:
    LvupAwardCenter();
    ~LvupAwardCenter();
    LvupAwardCenter(const LvupAwardCenter&) = delete;
    LvupAwardCenter& operator=(const LvupAwardCenter&) = delete;
};
