#pragma once
// The result screen of a finished run and the one-retry offer after a lost depth.

#include "board/Unit.h"
#include "platform/Node.h"

namespace sh {

class GameController;

class ResultMenuController : public Component {
 public:
  GameController* GC = nullptr;
  bool won = false;
  int depth = 0;
  int maxKillChain = 0;
  Unit::DeathType deathType = Unit::DeathType::lava;

  void Setup(bool win, int depth, int maxKillChain, Unit::DeathType deathType);
  // Buttons.
  void Retry();
  void Quit();
};

class RetryMenuController : public Component {
 public:
  GameController* GC = nullptr;

  void Display();
  // Buttons: take the retry, or decline it for the result screen.
  void Retry();
  void No();
};

}  // namespace sh
