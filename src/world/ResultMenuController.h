#pragma once
// The result screen of a finished run: win or loss, the run's combined score, the mode's table
// of best runs, achievements and leaderboards, and the way on (retry, quit, share).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "board/Unit.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/MenuWidgets.h"
#include "world/PersistentData.h"
#include "world/RetryMenuController.h"

namespace sh {

class GameController;
class ResultItemController;
class ScrollArea;

struct DailyTableAnswer;

class ResultMenuController : public Component {
 public:
  GameController* GC = nullptr;
  // The run as shown.
  bool won = false;
  int depth = 0;
  int maxKillChain = 0;
  Unit::DeathType deathType = Unit::DeathType::lava;
  // Kept for sharing.
  bool twitterWon = false;
  int twitterDepth = 0;
  int twitterChain = 0;
  std::string twitterDeathType;

  TextLabel* resultHeaderText = nullptr;
  TextLabel* resultText = nullptr;
  TextLabel* combinedText = nullptr;  // the combined score
  TextLabel* errorText = nullptr;
  MenuButton closeButton;
  MenuButton retryButton;
  MenuButton shareButton;
  // What Share did, said on a light plate over the table's foot, inside the panel.
  Node* shareNote = nullptr;
  TextLabel* shareNoteText = nullptr;
  SpriteRenderer* bg = nullptr;
  SpriteRenderer* highscoreBg = nullptr;
  SpriteRenderer* resultBg = nullptr;
  SpriteRenderer* overlay = nullptr;
  ResultItemController* resultItem = nullptr;  // the run itself
  Node* content = nullptr;                     // the table's rows
  std::vector<ResultItemController*> rows;
  float scrollLength = 0.0f;

  void Setup(bool win, int depth, int maxKillChain, Unit::DeathType deathType);
  // Buttons.
  void Retry();
  void Quit();
  void Share();

  // Counts result screens; the review request comes on the 15th, 30th and 60th.
  static void CheckAppRated();
  // The finished daily run to the score server, then the day's table; lines in `errorText`.
  Routine CoUploadDailyScore(Score score);
  Routine CoDisplayDailyScores();
  // The finished run's replay JSON, sent with the daily upload so the server can verify it. Set
  // by the front end that records runs; unset or empty, the upload goes without it.
  static std::function<std::string()> dailyReplay;

  void OnDespawned() override;

 private:
  void Build();
  void FillTable(const std::string& mode, const Score& score);
  void FillDailyTable(const DailyTableAnswer& answer);
  void ClearRows();
  Routine CoShare();
  Routine CoShowShareNote(int shown);

  // What Share copies: the run's mode, its daily day and, once the server verified the
  // uploaded run, the address of its viewer.
  std::string shareMode_;
  long long shareCombined_ = 0;
  std::string shareDate_;
  std::string shareRunUrl_;
  bool sharePractice_ = false;
  MenuLayers layers_;
  std::unique_ptr<MenuLayers> rowLayers_;
  ScrollArea* dailyScroll_ = nullptr;
  Node* buttons_ = nullptr;
  bool built_ = false;
  bool leaving_ = false;
  int shareNotes_ = 0;  // each Share restarts the note; an older one's end does nothing
};

}  // namespace sh
