#pragma once
#include "RealPlayers.h"
#include "support/WaitFor.h"

// The real players of a world whose store outlives their connections and the server.
class StoredRoles : public RealPlayers {
protected:
    // The role's connection ends and the server has seen it leave.
    void Leave(RawGameClient& client, const TestStore::Role& role) {
        client.Close();
        ASSERT_TRUE(waitFor([&] { return !world->Roster().Find(role.id, nullptr); }, kWaitMs));
    }
    // A server started anew on the same store file.
    void Restart() {
        riderRaw.Close();
        world.reset();
        NewWorld();
        world->AddDefaultGroups(false);
        StartWorld();
    }
};
