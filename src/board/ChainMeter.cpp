// The kill-chain meter: three blood drops fill it, and every enemy killed
// while it is full adds to the current chain.
#include <algorithm>

#include "board/Floaters.h"
#include "board/GameController.h"
#include "board/MoveHelpers.h"
#include "platform/engine/Engine.h"
#include "player/UIController.h"

namespace sh {

namespace {
// Both the number of drops that fill the meter and the cap killChain is held to once it is full.
constexpr int kMeterFull = 3;
constexpr int kChainAchievement = 10;

template <class Controller>
Controller* SpawnFloater(GameController& gc, const char* prefab, Vec3 position) {
  Node* n = Engine::Instance().pool.Spawn(prefab, gc.gameAnchor);
  n->localPosition = position;
  return n->GetComponent<Controller>();
}
}  // namespace

// The first three calls only fill the meter, enemy or not: at killChain 2 a call makes it 3 and
// spawns a drop. The next call reaches 4, is cut back to 3 and, for an enemy, makes chainedKills 1
// and shows a badge with that number.
void GameController::AddChainMeter(bool isEnemy, Vec3 position) {
  ++killChain;
  if (killChain <= kMeterFull) {
    if (auto* drop = SpawnFloater<BloodFloaterController>(*this, "bloodFloater", position))
      drop->StartCoroutine(drop->CoFloat());
    if (uiController) uiController->UpdateUI();
    return;
  }
  killChain = kMeterFull;
  if (isEnemy) {
    ++chainedKills;
    if (auto* badge =
            SpawnFloater<ChainScoreFloaterController>(*this, "ChainScoreFloater", position))
      badge->StartCoroutine(badge->CoFloat(chainedKills));
    // Tested for equality so that one chain reports it once: chainedKills climbs by one at a time
    // and passes 10 a single time before a reset.
    if (chainedKills == kChainAchievement) ReportAchievement(*this, "killChain");
  }
  maxChainedKill = std::max(maxChainedKill, chainedKills);
  if (uiController) uiController->UpdateUI();
}

// Without reset one drop is lost, and the chain survives while at least one remains: from 3 to 2,
// chainedKills is kept, and the next call to AddChainMeter refills the meter before kills count
// again. Losing the last drop, or a call on an empty meter, falls through to the full clear, which
// also keeps killChain from staying at -1.
void GameController::RemoveChainMeter(bool reset) {
  if (!reset) {
    --killChain;
    if (killChain >= 1) {
      if (uiController) uiController->UpdateUI();
      return;
    }
  }
  chainedKills = 0;
  killChain = 0;
  if (uiController) uiController->UpdateUI();
}

void GameController::CreateFloater(const std::string& text, Vec3 position) {
  if (auto* floater = SpawnFloater<FloaterController>(*this, "Floater", position))
    floater->StartCoroutine(floater->CoFloat(text));
}

}  // namespace sh
