#pragma once
// The window's platform services: cloud save and game services on the daily challenge's score
// server.

namespace sh {

class Engine;

// After the daily server's address is known and the engine exists, before the first scene.
void SetUpGameServices(Engine& engine);
// Before the engine goes: the services' requests end with it.
void ShutDownGameServices();

}  // namespace sh
