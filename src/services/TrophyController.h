#pragma once
// The leaderboard screen ("TrophyScene"): three leaderboards in tabs, the top scores of the
// chosen one in rows, and the way to the achievements.

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/services/GameServices.h"
#include "world/MenuWidgets.h"

namespace sh {

class ResultItemController;

class TrophyController : public Component {
 public:
  enum class LeaderBoardType { scoreNormal = 0, scoreExpert = 1, scoreOdyssee = 2 };
  enum class ErrorType {
    loading = 0,
    authFailed = 1,
    leaderboardEmpty = 2,
    noinet = 3,
    leaderboardLoadFail = 4,
    empty = 5,
    androidLogin = 6
  };
  static const char* Name(LeaderBoardType type);
  static const char* Name(ErrorType type);

  // The scroll area's visible length, and how much taller a tall screen makes it.
  struct Layout {
    float extra = 0.0f;  // added to the inner background, the mask moves down by it
    float visibleLength = 1872.0f;
  };
  static Layout LayoutFor(float screenRatio, float screenOffset);

  LeaderBoardType leaderBoardType = LeaderBoardType::scoreNormal;
  std::vector<ResultItemController*> highscoreItems;
  bool canRequestLeaderBoard = false;
  bool canCheckForAutoLogin = false;
  bool canRequestHighscores = true;

  TextLabel* statusText = nullptr;
  MenuButton normalTab, expertTab, odysseeTab, worldTab, closeButton, achievementButton;
  MenuButton upButton, downButton;
  SpriteRenderer* overlay = nullptr;
  SpriteRenderer* innerBg = nullptr;
  SpriteRenderer* bottomMask = nullptr;
  Node* content = nullptr;
  float scrollLength = 0.0f;  // content length, rows plus margin
  float scrollOffset = 0.0f;  // how far the content is scrolled down
  Layout layout;

  ~TrophyController() override;
  void Setup(float screenRatio, float screenOffset);

  // Buttons.
  void Normal();
  void Expert();
  void Odyssee();
  void Close();
  void AndroidAchievement();
  void Scroll(float rows);

  void RequestLeaderboard(LeaderBoardType type);
  void OnScoresLoaded(std::vector<LeaderboardScore> scores);
  void OnLogin();
  void SetStatus(ErrorType type);

 private:
  Routine CoStart();
  Routine CoClose();
  void ClearRows();
  void PlaceContent();

  MenuLayers layers_;
  MenuLayers rowLayers_;
  bool closing_ = false;
  // Scores may arrive after the screen is gone; they find this cleared.
  std::shared_ptr<TrophyController*> self_ = std::make_shared<TrophyController*>(this);
};

Node* BuildTrophyScene(Engine& engine);

}  // namespace sh
