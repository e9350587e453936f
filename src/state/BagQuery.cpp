#include "state/BagQuery.h"

BagQuery::CountFn BagQuery::pfnCount = nullptr;
BagQuery::TypeFn BagQuery::pfnType = nullptr;
