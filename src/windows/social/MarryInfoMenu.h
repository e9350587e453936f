#pragma once

#include "ui/TabMenuCtrl.h"

struct ClientMarryData;

// Couple information "jiehun2", first tab of the marriage tab group: the partner, the
// player's couple points, the partner's title and the player's intimacy.
class MarryInfoMenu final : public TabMenuObj {
public:
    MarryInfoMenu();
    MarryInfoMenu(const MarryInfoMenu&) = delete;
    MarryInfoMenu& operator=(const MarryInfoMenu&) = delete;

    // Every frame while open.
    void Update();
    // "zd": invites the partner of the current relation into a team.
    void InvitePartner();
};

// Couple titles by stage 0 to 3: the husband's and the wife's (GBK; stage 0 empty).
extern const char* const szMTitle[4];
extern const char* const szWTitle[4];
// Whether the player is side A (the husband) of a relation.
bool MarryIsHusband(const ClientMarryData* pData);
