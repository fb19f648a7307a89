/*
 * Presents the end of a run: one Setup call builds the widgets if needed, sets the texts, records
 * achievement and score, and slides the panel in. Most modes fill their table at once from the
 * preferences, while a ranked daily run goes through coroutines that upload the score and then
 * fetch the day's table. Values for the share line are kept in members, partly filled in only
 * after the upload, so Share can run at any time. `leaving_` lets only the first of Retry and Quit
 * act until the next Setup or despawn.
 */
#include "world/ResultMenuController.h"

#include "board/EnumNames.h"
#include "board/GameController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/ScrollArea.h"
#include "services/AppReview.h"
#include "services/CloudSaveManager.h"
#include "services/GameServiceManager.h"
#include "world/DailyPractice.h"
#include "world/DailyProtocol.h"
#include "world/DailyTable.h"
#include "world/HighscoreTable.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"
#include "world/PersistentDataManager.h"
#include "world/ResultItemController.h"
#include "world/SaveStateManager.h"
#include "world/Score.h"
#include "world/ShareLine.h"

namespace sh {

std::function<std::string()> ResultMenuController::dailyReplay;

namespace {
// Draw order of the parts above the screen's base.
enum Offset : int {
  kOverlay = 0,
  kBg = 1,
  kInner = 2,
  kText = 4,
  kRows = 5,
  // Rows use offsets 5 and 6, buttons 8 with the close icon at 9, so the note at 10 and its text
  // at 11 cover them all.
  kButtons = 8,
  kNote = 10
};
constexpr Vec2 kNoteSize{900, 100};
constexpr float kRowSpacing = 180.0f;
constexpr float kScrollMargin = 20.0f;
constexpr float kRowScale = 0.45f;  // the table is laid out large and shown at this scale
}  // namespace

// Runs its body once; later Setup calls reuse the same widgets and only change their contents.
void ResultMenuController::Build() {
  if (built_) return;
  built_ = true;
  Node* root = node();
  const Vec3 c = kPanelCentre;
  overlay = layers_.Overlay(root, c, kOverlay);
  bg = layers_.Panel(root, "bg", "panel", c, Vec2{1160, 1560}, kBg);
  resultBg =
      layers_.Sprite(root, "resultBg", "panelHeader", c + Vec3{0, 640, 0}, Vec2{900, 150}, kInner);
  resultBg->drawMode = SpriteRenderer::DrawMode::Sliced;
  layers_.Sprite(root, "holderChains", "chain", c + Vec3{-400, 800, 0}, Vec2{40, 200}, kBg);
  layers_.Sprite(root, "deco0", "chain", c + Vec3{400, 800, 0}, Vec2{40, 200}, kBg);
  resultHeaderText = layers_.Text(root, "resultHeaderText", c + Vec3{0, 640, 0}, 72, kText);
  resultText = layers_.Text(root, "resultText", c + Vec3{0, 500, 0}, 44, kText);
  resultText->wrapWidth = 1000;
  resultText->color = kMenuInk;
  resultItem =
      ResultItemController::Create(layers_, root, "resultItem", c + Vec3{0, 390, 0}, kRows);
  combinedText = layers_.Text(root, "combinedText", c + Vec3{0, 305, 0}, 38, kText);
  combinedText->color = kMenuInk;
  resultItem->node()->localScale = Vec2{kRowScale, kRowScale};
  highscoreBg = layers_.Sprite(root, "highscoreBg", "panelDark", c + Vec3{0, -150, 0},
                               Vec2{1040, 820}, kInner);
  highscoreBg->drawMode = SpriteRenderer::DrawMode::Sliced;
  errorText = layers_.Text(root, "errorText", c + Vec3{0, -150, 0}, 44, kText);
  errorText->enabled = false;
  // Rows sit at x 640 of the table's own units, which are shown smaller.
  Node* scrollUI = root->CreateChild("scrollUI");
  content = scrollUI->CreateChild("content");
  // 640 * 0.45 is 288, so the content starts 288 left of the centre and a row at its x 640 lands
  // on the centre line.
  content->localPosition = Vec3{c.x - 640.0f * kRowScale, 260, 0};
  content->localScale = Vec2{kRowScale, kRowScale};

  buttons_ = root->CreateChild("buttons");
  buttons_->localPosition = c + Vec3{0, -660, 0};
  retryButton = layers_.Button(buttons_, "retryButton", "button", Vec3{-260, 0, 0}, Vec2{440, 140},
                               kButtons, [this] { Retry(); });
  shareButton = layers_.Button(buttons_, "shareButton", "button", Vec3{260, 0, 0}, Vec2{440, 140},
                               kButtons, [this] { Share(); });
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{520, 720, 0},
                               Vec2{120, 120}, kButtons, [this] { Quit(); });
  layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{0, 0, 0}, Vec2{64, 64},
                 kButtons + 1);

  // Over the foot of the table, where the board's floaters read dark on dark and ran off the
  // panel's edge.
  shareNote = root->CreateChild("shareNote");
  shareNote->localPosition = c + Vec3{0, -470, 0};
  layers_.Panel(shareNote, "plate", "panel", Vec3{}, kNoteSize, kNote);
  shareNoteText = layers_.Text(shareNote, "text", Vec3{}, 44, kNote + 1);
  shareNoteText->color = kMenuInk;
  // Leaves 840 by 80 of the 900 by 100 plate for the text, a margin of 30 at the sides and 10
  // above and below.
  shareNoteText->fitBox = Vec2{kNoteSize.x - 60, kNoteSize.y - 20};
  shareNoteText->minFontSize = 28;
  shareNote->SetActive(false);
}

// The order matters: Build has to precede any use of a widget, Stack has to precede the table code
// that reads the background's sorting order, and the share fields are cleared before the daily
// coroutine starts filling them.
void ResultMenuController::Setup(bool win, int shownDepth, int chain, Unit::DeathType death) {
  Engine& engine = Engine::Instance();
  Build();
  leaving_ = false;
  node()->name = "ResultMenu";
  won = win;
  depth = shownDepth;
  maxKillChain = chain;
  deathType = death;
  // Without a running game the mode comes from the stored preference.
  const std::string mode = GC ? GC->Mode() : engine.prefs.GetString("gameMode", "");
  const std::string deathName(Name(death));
  Log::Info("Result — win: {0}, depth: {1}, chain: {2}, death: {3}", win, shownDepth, chain,
            deathName);

  // Puts the panel 30 above the board's next free layer, or at 30 when there is no board to ask.
  const int base =
      GC && GC->layerManager ? GC->layerManager->GetNextHighestSortingLayer() + 30 : 30;
  layers_.Stack(base);

  retryButton.text->text = MenuText("button.retry");
  shareButton.text->text = MenuText("button.share");
  const bool daily = mode == "daily";
  // A past day played again: unranked, so nothing is sent and no table is asked for.
  const std::optional<LocalDateTime> practice =
      daily ? DailyPracticeDay() : std::optional<LocalDateTime>();
  // A daily run offers no retry, so the share button moves from x 260 to the middle of the button
  // row.
  retryButton.node->SetActive(!daily);
  shareButton.node->localPosition.x = daily ? 0.0f : 260.0f;

  if (win) {
    resultHeaderText->text = MenuText("result.win");
    resultText->text = MenuText("result.desc.win." + mode);
    resultItem->Set(0, MenuText("result.item.win." + mode), chain, shownDepth);
    // Each of these modes has its own achievement for a win; a practice day earns none.
    if (mode == "normal")
      PersistentDataManager::Instance().CompleteAchievement(
          Unlocks::AchievementName::completeNormal);
    else if (mode == "expert")
      PersistentDataManager::Instance().CompleteAchievement(
          Unlocks::AchievementName::completeExpert);
    else if (mode == "daily" && !practice)
      PersistentDataManager::Instance().CompleteAchievement(
          Unlocks::AchievementName::completeDaily);
  } else {
    // A daily given up says so, not how the hero would have died.
    const std::string desc = GC && GC->runAbandoned ? std::string("result.desc.abandoned")
                                                    : "result.desc.lose." + deathName;
    resultHeaderText->text = MenuText("result.lose");
    resultText->text = MenuText(desc);
    resultItem->Set(0, MenuText(desc), chain, shownDepth);
  }
  // Appended after both branches have set the text, so wins and losses alike carry the hint line.
  if (GC && GC->hintUsed) resultText->text += "\n" + MenuText("result.hintUsed");
  // Replaces the win or lose heading set above, so it has to come after it.
  if (practice) resultHeaderText->text = MenuText("result.practice");
  twitterWon = win;
  twitterDepth = shownDepth;
  twitterChain = chain;
  twitterDeathType = deathName;
  shareMode_ = mode;
  // Date and link of an earlier run must not end up in this run's line. They stay empty until the
  // practice branch or the upload sets them.
  shareDate_.clear();
  shareRunUrl_.clear();
  sharePractice_ = practice.has_value();

  Score score = MakeScore(win, shownDepth, chain, death);
  // The number the tables and leaderboards rank by, on screen as in the shared line.
  shareCombined_ = mode == "odysee" ? 0 : score.combinedScore;
  combinedText->text =
      shareCombined_ > 0 ? Log::Format(MenuText("result.combined"), shareCombined_) : "";
  // The panel may still hold the previous run's rows.
  ClearRows();
  errorText->enabled = false;
  if (!daily) {
    FillTable(mode, score);
  } else if (practice) {
    shareDate_ = IsoDateText(*practice);
    errorText->enabled = true;
    errorText->text = MenuText("result.practice.desc");
  } else {
    // Setup goes on while the network is busy; the panel slides in with a status text where the
    // table will be.
    StartCoroutine(CoUploadDailyScore(score));
  }

  // Shown like every end-of-board panel; the retry offer alone also locks the board.
  engine.audio().Stop("gameMusic");
  engine.audio().Play("resultMusic");
  // Retry, Quit and OnDespawned switch the buttons off, so a reused panel needs them on again.
  layers_.EnableButtons(true);
  StartCoroutine(CoShowPanel(PanelSlide{node(), overlay, bg->sortingOrder + 10, -3.0f}));
  CheckAppRated();
  // Comes after the achievement and the local table have been updated.
  CloudSaveManager::Instance().SaveCloudState();
}

// Inserts the run and stores the table before any row is made, so the rows are drawn from the
// updated table.
void ResultMenuController::FillTable(const std::string& mode, const Score& score) {
  Preferences& prefs = Engine::Instance().prefs;
  Highscores table = LoadHighscores(prefs, mode);
  InsertScore(table, score);
  StoreHighscores(prefs, mode, table);
  // A run played with the bot's help is the player's own table's, not the world's.
  const bool helped = GC && GC->hintUsed;
  if (mode == "normal" && !helped)
    GameServiceManager::Instance().SubmitScore(score.combinedScore, "scoreNormal");
  else if (mode == "expert" && !helped)
    GameServiceManager::Instance().SubmitScore(score.combinedScore, "scoreExpert");

  // Rows get a layer set of their own, which ClearRows can drop without disturbing the panel's
  // parts.
  rowLayers_ = std::make_unique<MenuLayers>();
  const std::vector<Score>& scores = *table.scores;
  for (size_t i = 0; i < scores.size(); ++i) {
    const Score& s = scores[i];
    // The first row is at -100, the second at -280, the third at -460.
    const float y = -100.0f - kRowSpacing * static_cast<float>(i);
    ResultItemController* row = ResultItemController::Create(
        *rowLayers_, content, "resultItem" + std::to_string(i), Vec3{640, y, 101}, kRows);
    // A result of 2 is worded as a win, anything else as a loss; a loss stored without a death
    // type is worded as lava.
    const std::string text = s.result == 2 ? "result.item.win." + mode
                                           : "result.desc.lose." + s.deathtype.value_or("lava");
    row->Set(static_cast<int>(i) + 1, MenuText(text), s.score, s.depth);
    rows.push_back(row);
  }
  // Subtracting the background's own offset gives back the base the panel was stacked on. Stacking
  // waits until every row has registered its parts.
  rowLayers_->Stack(bg->sortingOrder - kBg);
  // Three rows give 180 * 3 + 20 = 560. An empty table keeps the 0 that ClearRows left.
  if (!scores.empty())
    scrollLength = kRowSpacing * static_cast<float>(scores.size()) + kScrollMargin;
}

// Detach takes each row out of the tree at once and hands over its ownership; the scheduler
// deletes it later. The pointers and the row layers are dropped in the same call so that nothing
// here refers to a deleted row. Calling it with no rows is harmless.
void ResultMenuController::ClearRows() {
  for (ResultItemController* row : rows)
    if (auto owned = row->node()->Detach())
      Engine::Instance().scheduler.DeferDelete(std::move(owned));
  rows.clear();
  rowLayers_.reset();
  scrollLength = 0.0f;
  if (dailyScroll_) dailyScroll_->SetContentLength(0.0f);
}

void ResultMenuController::CheckAppRated() {
  Preferences& prefs = Engine::Instance().prefs;
  const int count = prefs.GetInt("rateCounter", 0) + 1;
  prefs.SetInt("rateCounter", count);
  prefs.Save();
  // The counter goes up once per result shown and is saved before the test, so each of these
  // counts asks once and later ones do not ask.
  if (count == 15 || count == 30 || count == 60) AppReview::Instance().RequestReview();
}

// Takes the score by value because the coroutine outlives the local variable in Setup that it was
// started with.
Routine ResultMenuController::CoUploadDailyScore(Score score) {
  Engine& engine = Engine::Instance();
  const DailyServerSettings& server = DailyServerSettings::Current();
  errorText->enabled = true;
  bool online = engine.web.NetworkReachable();
  // A reachable network does not prove that the server answers, so a probe request has to succeed
  // as well.
  if (online) {
    WebResponse probe;
    co_await CoSendWebRequest(ProbeRequest(server), probe);
    online = !probe.Failed();
  }
  if (!online) {
    errorText->text = MenuText("error.nointernet");
    co_return;
  }
  // Stays on screen during the upload; CoDisplayDailyScores replaces it.
  errorText->text = MenuText("error.upload");
  const std::optional<LocalDateTime> day =
      ParseDailyTime(engine.prefs.GetString("fixedDailyTime", ""));
  if (!day) {
    // Without the day there is nothing to post it under; the table cannot be asked for either.
    Log::Warning("Daily score not sent: no day is fixed");
    errorText->text = MenuText("error.highscores.load");
    co_return;
  }
  // With no replay source plugged in, the score is sent with an empty replay text.
  const std::string replay = dailyReplay ? dailyReplay() : std::string();
  const std::string userID = engine.prefs.GetString("ID", "");
  const std::string username = engine.prefs.GetString("username", "");
  // Named before the wait: g++ 12 mishandles temporaries inside a co_await expression.
  WebRequest request = UploadRequest(server, score, userID, *day, username, replay);
  WebResponse upload;
  co_await CoSendWebRequest(std::move(request), upload);
  // Set even when the upload failed. A line shared before this point has no date.
  shareDate_ = IsoDateText(*day);
  // Share links only to a viewer others can open.
  if (!upload.Failed() && server.reachableByOthers)
    shareRunUrl_ = RunUrlFromUpload(server.serverBase, upload.body);
  // The table is asked for after a failed upload too, so the player still sees the others' scores.
  co_await CoDisplayDailyScores();
}

// Shows a loading text, then either a message or the rows. With rows the label stays enabled but
// empty.
Routine ResultMenuController::CoDisplayDailyScores() {
  errorText->enabled = true;
  errorText->text = MenuText("error.loading");
  const std::optional<LocalDateTime> day =
      ParseDailyTime(Engine::Instance().prefs.GetString("fixedDailyTime", ""));
  if (!day) {
    errorText->text = MenuText("error.highscores.load");
    co_return;
  }
  DailyTableAnswer answer;
  co_await CoFetchDailyTable(*day, answer);
  if (answer.kind == DailyTableAnswer::Kind::loadFailed) {
    errorText->text = MenuText("error.highscores.load");
  } else if (answer.kind == DailyTableAnswer::Kind::empty) {
    errorText->text = MenuText("error.highscores.empty");
  } else {
    FillDailyTable(answer);
    errorText->text.clear();
  }
}

// Expects the rows in rank order from 1, since a row's index gives both its shown rank and the
// place where the player's own row is looked up.
void ResultMenuController::FillDailyTable(const DailyTableAnswer& answer) {
  ClearRows();
  rowLayers_ = std::make_unique<MenuLayers>();
  auto addRow = [&](int rank, const Score& s) {
    // The position follows from the rows already added, so an own row appended later takes the
    // next free slot whatever its rank.
    const float y = -100.0f - kRowSpacing * static_cast<float>(rows.size());
    ResultItemController* row = ResultItemController::Create(
        *rowLayers_, content, "resultItem" + std::to_string(rows.size()), Vec3{640, y, 101}, kRows);
    row->Set(rank, s.playername.value_or(""), s.score, s.depth);
    rows.push_back(row);
    return row;
  };
  for (size_t i = 0; i < answer.rows.size(); ++i)
    addRow(static_cast<int>(i) + 1, answer.rows[i].score);
  // Ranked below the rows asked for: the player's own row follows them with its rank.
  const size_t own = static_cast<size_t>(answer.ownRank);
  // With 50 rows, rank 73 adds a 51st row labelled 73 and marks it, while rank 7 marks the
  // existing `rows[6]`. Rank 0 marks nothing.
  if (own > answer.rows.size())
    addRow(answer.ownRank, answer.own.score)->MarkOwn(true);
  else if (own > 0)
    rows[own - 1]->MarkOwn(true);
  rowLayers_->Stack(bg->sortingOrder - kBg);
  // Counts the appended own row as well: 51 rows make 180 * 51 + 20 = 9200.
  scrollLength = kRowSpacing * static_cast<float>(rows.size()) + kScrollMargin;
  // The day's table can be far longer than the panel: only the rows inside it show.
  if (!dailyScroll_) {
    dailyScroll_ = content->Parent()->AddComponent<ScrollArea>();
    // The visible height is given in the table's unscaled units: 820 / 0.45 is about 1822. The
    // scroll area is made once and later tables only change its content length.
    dailyScroll_->SetContent(content, highscoreBg->size.y / kRowScale);
  }
  dailyScroll_->SetContentLength(scrollLength);
}

// The guard ignores a second press, or a press on close, while the panel slides out. The finished
// run's saved state is deleted before the game restarts.
void ResultMenuController::Retry() {
  if (leaving_) return;
  leaving_ = true;
  SaveStateManager::Instance().DeleteGameState();
  Engine& engine = Engine::Instance();
  engine.audio().Play("gameMusic");
  engine.audio().Stop("resultMusic");
  // Ends a slide-in or share note still in progress before the panel slides out. A note cut off
  // this way is hidden by OnDespawned.
  StopAllCoroutines();
  HidePanel(PanelSlide{node(), overlay, 0, -3.0f});
  if (GC) {
    GC->hasRetried = false;
    GC->retryJson = "empty";
    GC->Restart();
  }
  layers_.EnableButtons(false);
}

// Shares the guard with Retry, so the scene is not loaded on top of a restart.
void ResultMenuController::Quit() {
  if (leaving_) return;
  leaving_ = true;
  layers_.EnableButtons(false);
  SaveStateManager::Instance().DeleteGameState();
  LoadManager::Instance().LoadScene("MainScene", 350);
}

void ResultMenuController::Share() { StartCoroutine(CoShare()); }

// Copies the run's line to the clipboard; a floater over the button says it is there.
Routine ResultMenuController::CoShare() {
  // Reads only the values kept by Setup and the upload, not the board, so the line describes the
  // run on screen.
  ShareInfo info;
  info.mode = shareMode_;
  info.win = twitterWon;
  info.depth = twitterDepth;
  info.chain = twitterChain;
  info.combined = shareCombined_;
  info.date = shareDate_;
  info.runUrl = shareRunUrl_;
  info.practice = sharePractice_;
  const bool copied = Engine::Instance().platform.SetClipboard(ShareLine(info));
  Engine::Instance().audio().Play("buttonSound");
  shareNoteText->text = MenuText(copied ? "share.copied" : "share.failed");
  // Every press gets a new number, which tells an older note's coroutine that it has been
  // replaced.
  StartCoroutine(CoShowShareNote(++shareNotes_));
  co_return;
}

Routine ResultMenuController::CoShowShareNote(int shown) {
  Tweener& tweens = Engine::Instance().tweens;
  auto* plate = shareNote->Find("plate")->GetComponent<SpriteRenderer>();
  // A tween left from an earlier note would work against the scale set below.
  tweens.KillNode(shareNote);
  plate->color.a = 1.0f;
  shareNoteText->color.a = 1.0f;
  shareNote->localScale = Vec2{0.6f, 0.6f};
  shareNote->SetActive(true);
  tweens.Scale(shareNote, Vec2{1.0f, 1.0f}, 0.25f, Ease::OutBack);
  co_await Wait(1.6);
  // With presses at 0 and 1 second, the first coroutine wakes at 1.6, finds number 2 instead of 1
  // and leaves; the second starts its fade at 2.6.
  if (shown != shareNotes_) co_return;
  tweens.Fade(plate, Color{plate->color.r, plate->color.g, plate->color.b, 0.0f}, 0.3f,
              Ease::Linear);
  tweens.Fade(shareNoteText,
              Color{shareNoteText->color.r, shareNoteText->color.g, shareNoteText->color.b, 0.0f},
              0.3f, Ease::Linear);
  // Slightly longer than the 0.3 second fade, so the note is gone from view before it is switched
  // off.
  co_await Wait(0.35);
  // Checked again because a press during the fade has already shown a new note on the same node.
  if (shown == shareNotes_) shareNote->SetActive(false);
}

// Can run before Build, when the note does not exist yet, hence the checks. Clearing `leaving_`
// makes a reused panel respond again.
void ResultMenuController::OnDespawned() {
  ClearRows();
  if (shareNote) shareNote->SetActive(false);
  leaving_ = false;
  if (built_) layers_.EnableButtons(false);
}

}  // namespace sh
