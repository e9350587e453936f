#pragma once

// Recharge gifts. Fed by the online-award center's packets; no listener of its own.
class RechargeAwardCenter {
public:
    RechargeAwardCenter();
    ~RechargeAwardCenter();
    RechargeAwardCenter(const RechargeAwardCenter&) = delete;
    RechargeAwardCenter& operator=(const RechargeAwardCenter&) = delete;
};
