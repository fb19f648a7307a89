/*
 * Shows the day's results: builds the panel, fetches the table in a coroutine and fills a
 * scrolling list, with the player's own entry above it. From there a verified run can be fetched
 * and handed to the replay viewer, or the month of earlier days opened. Two flags guard the input:
 * watching_ from the tap until the viewer closes or fails, and closing_ from the first Close on.
 * Callbacks that may outlive the menu hold a weak pointer to alive_ and test it before touching
 * any member.
 */
#include "world/DailyResultMenuController.h"

#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScrollArea.h"
#include "world/DailyController.h"
#include "world/DailyMenuSlide.h"
#include "world/DailyProtocol.h"
#include "world/DailyTable.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PanelSlide.h"
#include "world/ResultItemController.h"

namespace sh {

namespace {
constexpr int kBase = 100;
enum Offset : int { kBg = 0, kInner = 1, kText = 2, kRows = 3, kButtons = 8 };
// In the content's own units: at kRowScale the rows lie 180 * 0.45 = 81 apart on the panel.
constexpr float kRowSpacing = 180.0f;
constexpr float kScrollMargin = 20.0f;
constexpr float kRowScale = 0.45f;  // rows are laid out large and shown at this scale
constexpr float kTableHeight = 1000.0f;
}  // namespace

// Shared by all menus of this class and empty until it is assigned, which AddWatchButton and Watch
// both test.
DailyResultMenuController::OpenReplay DailyResultMenuController::openReplay;

void DailyResultMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c + Vec3{0, -90, 0}, Vec2{1160, 1680}, kBg);
  descText = layers_.Text(root, "descText", c + Vec3{0, 560, 0}, 46, kText);
  descText->color = kMenuInk;
  descText->wrapWidth = 1000;
  playerResult =
      ResultItemController::Create(layers_, root, "playerResult", c + Vec3{0, 380, 0}, kRows);
  playerResult->node()->localScale = Vec2{kRowScale, kRowScale};
  layers_.Panel(root, "tableBg", "panelDark", c + Vec3{0, -200, 0}, Vec2{1040, kTableHeight},
                kInner);
  errorText = layers_.Text(root, "errorText", c + Vec3{0, -200, 0}, 44, kText);
  watchText = layers_.Text(root, "watchText", c + Vec3{0, -745, 0}, 32, kText);
  watchText->color = kMenuInk;
  watchText->wrapWidth = 1040;
  earlierButton = layers_.Button(root, "earlierButton", "button", c + Vec3{0, -850, 0},
                                 Vec2{520, 110}, kButtons, [this] { OpenEarlierDays(); });
  scrollUI = root->CreateChild("scrollUI");
  content = scrollUI->CreateChild("content");
  // Rows sit at x 640 inside the content, which is 640 * 0.45 = 288 on the panel; starting 288
  // left of the centre puts them back on it.
  content->localPosition = Vec3{c.x - 640.0f * kRowScale, 280, 0};
  content->localScale = Vec2{kRowScale, kRowScale};
  scrollArea_ = scrollUI->AddComponent<ScrollArea>();
  // The height is converted to the content's units: 1000 / 0.45 is about 2222, or some twelve rows
  // of 180.
  scrollArea_->SetContent(content, kTableHeight / kRowScale);
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{520, 690, 0},
                               Vec2{120, 120}, kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{0, 0, 0}, Vec2{64, 64},
                 kButtons + 1);
  layers_.Stack(kBase);
}

// Build comes first because the lines after it write to the labels and buttons it makes.
void DailyResultMenuController::Display(LocalDateTime time) {
  Build();
  time_ = time;
  node()->name = "DailyResultMenu";
  errorText->text = MenuText("error.loading.highscores");
  descText->text = MenuText("error.done") + "\n" + TimeLeftText(time);
  earlierButton.text->text = MenuText("daily.practice.button");
  // Hidden until the answer brings a rank for the player; on a failed or empty table it stays so.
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
  // The rows arrive after Build has stacked its own widgets, so they get layers of their own,
  // stacked and switched separately.
  rowLayers_ = std::make_unique<MenuLayers>();
  const size_t shown = std::min(answer.rows.size(), kMaxRows);
  for (size_t i = 0; i < shown; ++i) {
    const Score& s = answer.rows[i].score;
    // Rows run downwards from -100: the first lies at -100, the third at -460.
    const float y = -100.0f - kRowSpacing * static_cast<float>(i);
    ResultItemController* row = ResultItemController::Create(
        *rowLayers_, content, "resultItem" + std::to_string(i), Vec3{640, y, 12}, 0);
    const int rank = static_cast<int>(i) + 1;
    row->Set(rank, s.playername.value_or(""), s.score, s.depth);
    if (answer.rows[i].run > 0) AddWatchButton(row, rank, answer.rows[i].run);
    rows.push_back(row);
  }
  rowLayers_->Stack(descText->sortingOrder);
  rowLayers_->EnableButtons(!watching_ && !closing_);
  // Three rows make 3 * 180 + 20 = 560, the full 51 make 9200.
  scrollLength = kRowSpacing * static_cast<float>(shown) + kScrollMargin;
  scrollArea_->SetContentLength(scrollLength);
  errorText->text.clear();

  // Ranks start at 1, so rank 3 marks rows[2]. A rank beyond the list, such as 70, marks no row
  // but still fills the player's own entry.
  const int rank = answer.ownRank;
  if (rank > 0 && static_cast<size_t>(rank) <= rows.size()) rows[rank - 1]->MarkOwn(true);
  if (rank > 0) {
    const Score& own = answer.own.score;
    playerResult->Set(rank, own.playername.value_or(""), own.score, own.depth);
    playerResult->node()->SetActive(true);
  }
}

void DailyResultMenuController::AddWatchButton(ResultItemController* row, int rank, int64_t run) {
  // Without a viewer in this program a button would lead nowhere.
  if (!openReplay) return;
  // The press handler keeps the run number by value, so it does not depend on the fetched answer,
  // which ends with its coroutine.
  MenuButton watch = rowLayers_->Button(row->node(), "watchButton", "buttonRound", Vec3{300, 0, 0},
                                        Vec2{140, 140}, 2, [this, run] { Watch(run); });
  rowLayers_->Sprite(watch.node, "watchButtonIcon", "iconWatch", Vec3{0, 0, 0}, Vec2{80, 80}, 3);
  watchButtons.emplace_back(rank, watch);
}

void DailyResultMenuController::OpenEarlierDays() {
  if (closing_ || watching_ || !dailyController) return;
  EnableAll(false);
  // The month view may report back after this menu is gone. Testing alive first keeps closing_
  // from being read out of a destroyed menu.
  std::weak_ptr<bool> alive = alive_;
  dailyController->DisplayPracticeMonth(time_, [this, alive] {
    if (!alive.expired() && !closing_) EnableAll(true);
  });
}

void DailyResultMenuController::EnableAll(bool enabled) {
  layers_.EnableButtons(enabled);
  // There are no row layers until a table with rows has arrived.
  if (rowLayers_) rowLayers_->EnableButtons(enabled);
}

void DailyResultMenuController::Watch(int64_t run) {
  if (closing_ || watching_ || !openReplay) return;
  // Set before the coroutine starts, so a second press returns at the check above instead of
  // fetching again.
  watching_ = true;
  EnableAll(false);
  StartCoroutine(CoWatch(run));
}

Routine DailyResultMenuController::CoWatch(int64_t run) {
  const DailyServerSettings& server = DailyServerSettings::Current();
  watchText->text = MenuText("daily.watch.loading");
  WebRequest request = RunReplayRequest(server, run);
  WebResponse answer;
  co_await CoSendWebRequest(std::move(request), answer);
  // Empty means nothing has gone wrong so far; the checks below and openReplay fill it with the
  // reason for the log.
  std::string why;
  if (answer.Failed())
    why = answer.error.empty() ? "no answer" : answer.error;
  else if (answer.body.size() > kMaxReplayBytes)
    why = "the answer is larger than any replay (" + std::to_string(answer.body.size()) + " bytes)";
  if (why.empty()) {
    // Others can open the run's page too, where the server is one they can reach.
    const std::string link = server.reachableByOthers
                                 ? Log::Format(MenuText("daily.watch.link"),
                                               server.serverBase + "run/" + std::to_string(run))
                                 : std::string();
    std::weak_ptr<bool> alive = alive_;
    // The day and the link are copied in, since they are needed exactly when the menu that held
    // them no longer exists.
    auto closed = [this, alive, time = time_, link] {
      // The menu survived the viewer: its buttons come back, unless it is already sliding out.
      if (!alive.expired()) {
        if (closing_) return;
        watching_ = false;
        EnableAll(true);
        return;
      }
      // The viewer took the screen and gave back a fresh menu: the day's table comes back on it.
      Node* scene = LoadManager::Instance().CurrentSceneRoot();
      // The new screen may have no scene or no main controller; then no table is reopened.
      auto* main = scene ? scene->GetComponent<MainController>() : nullptr;
      if (!main || !main->dailyController) return;
      main->dailyController->SetMainButtonsEnabled(false);
      main->dailyController->DisplayResults(time)->watchText->text = link;
    };
    // On false, control falls through to the failure path with the reason in why. On true this
    // menu must still exist, as watchText is written next; an empty link then clears the loading
    // text.
    if (openReplay(std::move(answer.body), closed, why)) {
      watchText->text = link;
      co_return;
    }
  }
  // The table stays as it was; only this run could not be shown.
  Log::Warning("Run {0} cannot be watched: {1}", run, why);
  watchText->text = MenuText("daily.watch.error");
  // Without this reset, one failed run would block watching and earlier days for as long as the
  // menu is open.
  watching_ = false;
  EnableAll(true);
}

void DailyResultMenuController::Close() {
  if (closing_) return;
  closing_ = true;
  layers_.EnableButtons(false);
  // Ends a table fetch or replay fetch still under way, so neither can add rows or open the viewer
  // while the menu slides out.
  StopAllCoroutines();
  content->SetActive(false);
  // The slide runs on the daily controller, which must be set by now, and not on this menu, whose
  // coroutines were just stopped. The local copy lets the final callback work without reading this
  // menu.
  DailyController* daily = dailyController;
  daily->StartCoroutine(CoSlideDailyMenuOut(node(), kDailyMenuStartY, 0.3f, Ease::InOutSine, 0.4,
                                            [daily] { daily->SetMainButtonsEnabled(true); }));
}

}  // namespace sh
