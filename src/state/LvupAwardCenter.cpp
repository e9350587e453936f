#include "state/LvupAwardCenter.h"

LvupAwardCenter::LvupAwardCenter() = default;

LvupAwardCenter::~LvupAwardCenter() = default;
