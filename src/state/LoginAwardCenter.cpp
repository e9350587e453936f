#include "state/LoginAwardCenter.h"

LoginAwardCenter::LoginAwardCenter() = default;

LoginAwardCenter::~LoginAwardCenter() = default;
