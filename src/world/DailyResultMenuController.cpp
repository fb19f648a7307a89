#include "world/DailyResultMenuController.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/ScrollArea.h"
#include "world/DailyController.h"
#include "world/DailyMenuSlide.h"
#include "world/DailyTable.h"
#include "world/PanelSlide.h"
#include "world/ResultItemController.h"

namespace sh {

namespace {
constexpr int kBase = 100;
enum Offset : int { kBg = 0, kInner = 1, kText = 2, kRows = 3, kButtons = 8 };
constexpr float kRowSpacing = 180.0f;
constexpr float kScrollMargin = 20.0f;
constexpr float kRowScale = 0.45f;  // rows are laid out large and shown at this scale
constexpr float kTableHeight = 1000.0f;
}  // namespace

void DailyResultMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1160, 1500}, kBg);
  descText = layers_.Text(root, "descText", c + Vec3{0, 560, 0}, 46, kText);
  descText->color = kMenuInk;
  descText->wrapWidth = 1000;
  playerResult =
      ResultItemController::Create(layers_, root, "playerResult", c + Vec3{0, 380, 0}, kRows);
  playerResult->node()->localScale = Vec2{kRowScale, kRowScale};
  layers_.Panel(root, "tableBg", "panelDark", c + Vec3{0, -200, 0}, Vec2{1040, kTableHeight},
                kInner);
  errorText = layers_.Text(root, "errorText", c + Vec3{0, -200, 0}, 44, kText);
  scrollUI = root->CreateChild("scrollUI");
  content = scrollUI->CreateChild("content");
  content->localPosition = Vec3{c.x - 640.0f * kRowScale, 280, 0};
  content->localScale = Vec2{kRowScale, kRowScale};
  scrollArea_ = scrollUI->AddComponent<ScrollArea>();
  scrollArea_->SetContent(content, kTableHeight / kRowScale);
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{520, 690, 0},
                               Vec2{120, 120}, kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{0, 0, 0}, Vec2{64, 64},
                 kButtons + 1);
  layers_.Stack(kBase);
}

void DailyResultMenuController::Display(LocalDateTime time) {
  Build();
  node()->name = "DailyResultMenu";
  errorText->text = MenuText("error.loading.highscores");
  descText->text = MenuText("error.done") + "\n" + TimeLeftText(time);
  playerResult->node()->SetActive(false);
  layers_.EnableButtons(true);
  StartCoroutine(CoSlideDailyMenuIn(node()));
  StartCoroutine(CoDisplayDailyScores(time));
}

Routine DailyResultMenuController::CoDisplayDailyScores(LocalDateTime time) {
  errorText->text = MenuText("error.loading");
  DailyTableAnswer answer;
  co_await CoFetchDailyTable(time, answer);
  if (answer.kind == DailyTableAnswer::Kind::loadFailed) {
    errorText->text = MenuText("error.highscores.load");
    co_return;
  }
  if (answer.kind == DailyTableAnswer::Kind::empty) {
    errorText->text = MenuText("error.highscores.empty");
    co_return;
  }
  rowLayers_ = std::make_unique<MenuLayers>();
  const size_t shown = std::min(answer.scores.size(), kMaxRows);
  for (size_t i = 0; i < shown; ++i) {
    const Score& s = answer.scores[i];
    const float y = -100.0f - kRowSpacing * static_cast<float>(i);
    ResultItemController* row = ResultItemController::Create(
        *rowLayers_, content, "resultItem" + std::to_string(i), Vec3{640, y, 12}, 0);
    row->Set(static_cast<int>(i) + 1, s.playername.value_or(""), s.score, s.depth);
    rows.push_back(row);
  }
  rowLayers_->Stack(descText->sortingOrder);
  scrollLength = kRowSpacing * static_cast<float>(shown) + kScrollMargin;
  scrollArea_->SetContentLength(scrollLength);
  errorText->text.clear();

  const std::string username = Engine::Instance().prefs.GetString("username", "");
  const int rank = FindOwnRank(answer.scores, username);
  if (rank > 0 && static_cast<size_t>(rank) <= rows.size()) rows[rank - 1]->MarkOwn(true);
  if (rank > 0) {
    const Score& own = answer.scores[static_cast<size_t>(rank) - 1];
    playerResult->Set(rank, own.playername.value_or(""), own.score, own.depth);
    playerResult->node()->SetActive(true);
  }
}

void DailyResultMenuController::Close() {
  if (closing_) return;
  closing_ = true;
  layers_.EnableButtons(false);
  StopAllCoroutines();
  content->SetActive(false);
  DailyController* daily = dailyController;
  daily->StartCoroutine(CoSlideDailyMenuOut(node(), kDailyMenuStartY, 0.3f, Ease::InOutSine, 0.4,
                                            [daily] { daily->SetMainButtonsEnabled(true); }));
}

}  // namespace sh
