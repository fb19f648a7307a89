#pragma once
// Starts the process-wide services once the engine exists: the in-game alert (unless the
// front end installed another), the cloud save and the game services.

namespace sh {

class Engine;

void StartServices(Engine& engine);

}  // namespace sh
