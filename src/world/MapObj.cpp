/*
 * Starts a map object blank; its manager fills in the identity.
 */
#include "world/MapObj.h"

MapObj::MapObj() : id(0), kind(0), mapStamp(0) {}

MapObj::~MapObj() = default;
