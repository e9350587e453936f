#include "state/RechargeAwardCenter.h"

RechargeAwardCenter::RechargeAwardCenter() = default;

RechargeAwardCenter::~RechargeAwardCenter() = default;
