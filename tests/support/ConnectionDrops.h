#pragma once
#include <functional>

class FakeGameServer;

// Told on the server's thread after a greeted connection of that fake server closed (not
// when the server stops); an empty hook stops the telling.
void OnConnectionDropped(FakeGameServer& server, std::function<void(int connection)> hook);
