/*
 * Shows the run index as a scrolling, filtered list with a second tab of statistics. Display
 * builds the panel and starts the disk read on another thread; CoLoad waits for it across frames
 * and hands the result to Loaded, which fills both tabs. Refilter picks the runs to show as
 * pointers into disk_.runs, and Bind lays a fixed pool of rows over those in view as the scroll
 * offset changes. Taps on a row go back through the index it is bound to, to star its run or open
 * its replay. That vector must therefore not grow or be reordered while shown_ points into it.
 */
#include "sim/RunsScreen.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "sim/Replay.h"
#include "world/LoadManager.h"
#include "world/MainController.h"
#include "world/PanelSlide.h"
#include "world/ReplayViewerEntry.h"
#include "world/RunsScreenEntry.h"

namespace sh {

namespace {
enum Offset : int { kBg = 0, kRowBg = 1, kText = 2, kButtons = 3, kButtonIcon = 5 };
constexpr Vec3 kCentre = kPanelCentre;
constexpr float kListTop = 400.0f;
// Seven rows, plus the 10 units Bind leaves above the first row and as much below the last.
constexpr float kViewHeight = RunsScreen::kRowHeight * 7 + 20.0f;
const Color kLightInk = Color::Bytes(231, 207, 175);

// Set once the menu has really opened; null again as soon as Close begins, before the panel is
// gone.
RunsScreen* g_current = nullptr;

// The mode's name as its menu button says it.
std::string ModeName(const std::string& mode) { return MenuText("button." + mode); }

// The cause completes a text key: a loss by "lava" looks up "result.desc.lose.lava".
std::string CauseText(const RunEntry& run) {
  if (run.result == "win") return "";
  if (run.result == "abandoned") return MenuText("result.desc.abandoned");
  return MenuText("result.desc.lose." + run.cause);
}

// A wait of zero seconds asks without blocking the frame. valid() comes first because waiting on a
// future that was never started, or whose result was already taken, is undefined.
bool Ready(const std::future<RunsOnDisk>& f) {
  return f.valid() && f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}
}  // namespace

RunsOnDisk ReadRunsOnDisk(const std::filesystem::path& replayFolder) {
  RunsOnDisk disk;
  disk.runs = ReadRunIndex(RunIndexPath(replayFolder));
  // The index reads oldest first; the list shows the newest on top.
  std::reverse(disk.runs.begin(), disk.runs.end());
  std::error_code ec;
  // A folder that cannot be opened sets ec and gives no entries, so the runs are still listed,
  // with no replay names beside them.
  for (const auto& entry : std::filesystem::directory_iterator(replayFolder, ec))
    if (entry.path().extension() == ".json") disk.replays.insert(entry.path().filename().string());
  return disk;
}

void InstallRunsScreen(std::filesystem::path replayFolder, RecordWriter* writer) {
  // The opener keeps the writer as a bare pointer, so the writer must outlive it. The date is
  // asked at each opening, not at installation, so a game left running past midnight counts its
  // streak from the right day.
  SetRunsScreenOpener([folder = std::move(replayFolder), writer](Node* anchor) {
    return RunsScreen::Display(anchor, folder, LocalRunDate(), writer) != nullptr;
  });
}

RunsScreen* RunsScreen::Current() { return g_current; }

RunsScreen::~RunsScreen() {
  // Another screen may have become current between this one's Close and its destruction; that one
  // must stay registered.
  if (g_current == this) g_current = nullptr;
}

RunsScreen* RunsScreen::Display(Node* anchor, std::filesystem::path replayFolder, std::string today,
                                RecordWriter* writer) {
  if (!anchor || !CanOpen()) return nullptr;
  Node* panel = anchor->CreateChild("RunsScreen");
  panel->localPosition = Vec3{0, 1500, 0};
  auto* screen = panel->AddComponent<RunsScreen>();
  screen->folder_ = std::move(replayFolder);
  screen->today_ = std::move(today);
  screen->writer_ = writer;
  screen->Build();
  if (!screen->ShowMenu()) {
    // A menu that refuses to show leaves no panel behind. Its deletion is deferred through the
    // scheduler, and since the read has not started yet there is nothing to wait for.
    if (auto owned = panel->Detach()) Engine::Instance().scheduler.DeferDelete(std::move(owned));
    return nullptr;
  }
  g_current = screen;
  // Read away from the frame: ten thousand lines and a folder listing are no frame's work.
  screen->reading_ =
      std::async(std::launch::async, [folder = screen->folder_] { return ReadRunsOnDisk(folder); });
  screen->StartCoroutine(screen->CoLoad());
  return screen;
}

void RunsScreen::Build() {
  Node* root = node();
  const Vec3 c = kCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1120, 1500}, kBg);
  TextLabel* header = layers_.Text(root, "header", c + Vec3{0, 655, 0}, 64, kText);
  header->text = MenuText("runs.title");
  header->color = kMenuInk;
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{470, 655, 0},
                               Vec2{110, 110}, kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{}, Vec2{60, 60},
                 kButtonIcon);
  listTab = layers_.Button(root, "listTab", "button", c + Vec3{-200, 545, 0}, Vec2{380, 90},
                           kButtons, [this] { ShowList(); });
  listTab.text->text = MenuText("runs.tab.list");
  statsTab = layers_.Button(root, "statsTab", "button", c + Vec3{200, 545, 0}, Vec2{380, 90},
                            kButtons, [this] { ShowStats(); });
  statsTab.text->text = MenuText("runs.tab.stats");

  listRoot_ = root->CreateChild("list");
  for (size_t i = 0; i < kFilters.size(); ++i) {
    // Copied into the tap handler, which outlives this loop. An empty mode is the filter that lets
    // all runs through.
    const std::string mode = kFilters[i];
    MenuButton& b = filterButtons[i];
    b = layers_.Button(listRoot_, "filter" + std::to_string(i), "button",
                       c + Vec3{-420.0f + 210.0f * static_cast<float>(i), 445, 0}, Vec2{200, 80},
                       kButtons, [this, mode] { SetFilter(mode); });
    b.text->text = mode.empty() ? MenuText("runs.filter.all") : ModeName(mode);
    b.text->fontSize = 34.0f;
  }
  // Panels are placed by their centre, so half the view height is taken off the top edge.
  layers_.Panel(listRoot_, "listBg", "panelDark", c + Vec3{0, kListTop - kViewHeight / 2, 0},
                Vec2{1060, kViewHeight + 20}, kBg + 1);
  emptyText = layers_.Text(listRoot_, "emptyText", c + Vec3{0, kListTop - 200, 0}, 42, kText);
  emptyText->color = kLightInk;
  emptyText->wrapWidth = 900;
  emptyText->text = "…";
  Node* scrollUI = listRoot_->CreateChild("scrollUI");
  content_ = scrollUI->CreateChild("content");
  content_->localPosition = Vec3{0, kListTop, 0};
  scroll_ = scrollUI->AddComponent<ScrollArea>();
  scroll_->SetContent(content_, kViewHeight);
  // A drag or the wheel anywhere over the list scrolls it.
  Node* grip = listRoot_->CreateChild("listGrip");
  grip->localPosition = c + Vec3{0, kListTop - kViewHeight / 2, 0};
  auto* gripCollider = grip->AddComponent<TapCollider>();
  gripCollider->size = Vec2{1060, kViewHeight};
  gripCollider->enabled = true;
  // Half a row a notch, with the sign turned between wheel and offset.
  gripCollider->onWheel = [this](float notches) { scroll_->ScrollBy(-notches * kRowHeight / 2); };

  // The handlers capture the pool index, not the row: `row` is a local copied into rows_, which
  // may move as it grows. Looking up `bound` at the tap makes the button act on the run the row
  // shows at that moment; SIZE_MAX means it shows none.
  for (int i = 0; i < kPoolRows; ++i) {
    Row row;
    row.node = content_->CreateChild("row" + std::to_string(i));
    layers_.Panel(row.node, "rowBg", "panel", Vec3{640, 0, 0}, Vec2{1020, kRowHeight - 14}, kRowBg);
    row.title = layers_.Text(row.node, "title", Vec3{150, 38, 0}, 36, kText);
    row.title->align = TextLabel::Align::Left;
    row.title->color = kMenuInk;
    row.detail = layers_.Text(row.node, "detail", Vec3{150, -4, 0}, 28, kText);
    row.detail->align = TextLabel::Align::Left;
    row.detail->color = kMenuInk;
    row.cause = layers_.Text(row.node, "cause", Vec3{150, -42, 0}, 28, kText);
    row.cause->align = TextLabel::Align::Left;
    row.cause->color = kMenuInk;
    // Long words (German, Russian) shrink to keep clear of the star.
    for (TextLabel* line : {row.title, row.detail, row.cause}) {
      line->fitBox = Vec2{740, 44};
      line->minFontSize = 22.0f;
    }
    row.star = layers_.Button(row.node, "star", "buttonRound", Vec3{935, 0, 0}, Vec2{96, 96},
                              kButtons, [this, i] {
                                if (rows_[i].bound != SIZE_MAX) ToggleStar(rows_[i].bound);
                              });
    row.watch = layers_.Button(row.node, "watch", "button", Vec3{1060, 0, 0}, Vec2{150, 96},
                               kButtons, [this, i] {
                                 if (rows_[i].bound != SIZE_MAX) Watch(rows_[i].bound);
                               });
    row.watch.text->text = MenuText("runs.watch");
    row.watch.text->fontSize = 34.0f;
    // Stands in the same place as the watch button; Bind shows one or the other.
    row.gone = layers_.Text(row.node, "gone", Vec3{1060, 0, 0}, 24, kText);
    row.gone->color = kMenuInk;
    row.gone->wrapWidth = 150;
    row.gone->text = MenuText("runs.gone");
    row.node->SetActive(false);
    rows_.push_back(row);
  }

  statsRoot_ = root->CreateChild("stats");
  statsRoot_->SetActive(false);
  layers_.Stack(kMenuBase);
}

Routine RunsScreen::CoLoad() {
  auto read = [this] { return Ready(reading_); };
  co_await WaitUntil(read);
  // get() empties the future, so it is called once. Following the scroll begins after it, when
  // there are runs to bind.
  Loaded(reading_.get());
  StartCoroutine(CoFollowScroll());
}

void RunsScreen::Loaded(RunsOnDisk disk) {
  // The order matters: Refilter takes pointers into disk_.runs and reads loaded_, without which
  // the list would keep its "…".
  disk_ = std::move(disk);
  stats_ = ComputeRunStats(disk_.runs, today_);
  loaded_ = true;
  Refilter();
  FillStats();
  // Left by a reopened screen. It waits for Refilter, which sets the content length from the runs;
  // the exchange makes it apply once.
  if (pendingOffset_ > 0.0f) scroll_->ScrollBy(std::exchange(pendingOffset_, 0.0f));
  // A reopened screen had the flag set without the tabs being switched.
  if (statsShown_) ShowStats();
  Log::Info("Runs screen: {0} runs, {1} replays kept", disk_.runs.size(), disk_.replays.size());
}

void RunsScreen::SetFilter(const std::string& mode) {
  filter_ = mode;
  Refilter();
}

void RunsScreen::Refilter() {
  shown_.clear();
  for (const RunEntry& run : disk_.runs)
    if (filter_.empty() || run.mode == filter_) shown_.push_back(&run);
  // The extra 20 matches the margins: the first row starts 10 below the top and 10 remain under
  // the last.
  scroll_->SetContentLength(static_cast<float>(shown_.size()) * kRowHeight + 20.0f);
  emptyText->text = loaded_ && shown_.empty() ? MenuText("runs.empty") : "";
  if (!loaded_) emptyText->text = "…";
  for (size_t i = 0; i < filterButtons.size(); ++i)
    filterButtons[i].bg->spriteName = kFilters[i] == filter_ ? "buttonPressed" : "button";
  // Forced, because another filter can change the runs while the offset stays the same.
  Bind(true);
}

Routine RunsScreen::CoFollowScroll() {
  for (;;) {
    co_await NextFrame();
    // Costs one comparison on a frame where the offset has not moved.
    Bind(false);
  }
}

// The pool's rows stand at the runs in view and show them.
void RunsScreen::Bind(bool force) {
  const float offset = scroll_->Offset();
  if (!force && offset == boundOffset_) return;
  boundOffset_ = offset;
  // At an offset of 2.5 rows, first is 2: pool row 0 takes run 2, row 1 takes run 3. An offset
  // below zero is held at run 0, as a negative float must not be cast to size_t.
  const auto first = static_cast<size_t>(std::max(0.0f, std::floor(offset / kRowHeight)));
  for (size_t i = 0; i < rows_.size(); ++i) {
    Row& row = rows_[i];
    const size_t index = first + i;
    const float y = -(static_cast<float>(index) + 0.5f) * kRowHeight - 10.0f;
    const float inView = y + offset;
    // A row shows when it fits in the view whole, give or take 5 units. With rows of height H and
    // offset 0, the seventh centre lies 6.5H + 10 down, within the limit of 6.5H + 25; the eighth,
    // at 7.5H + 10, is hidden.
    const bool shows = !statsShown_ && index < shown_.size() && inView <= -kRowHeight / 2 + 5 &&
                       inView >= -kViewHeight + kRowHeight / 2 - 5;
    row.node->SetActive(shows);
    row.bound = shows ? index : SIZE_MAX;
    // Parked far above the list: the scroll area shows any row that stands in its window.
    if (!shows) {
      row.node->localPosition = Vec3{0, 10000, 0};
      continue;
    }
    row.node->localPosition = Vec3{0, y, 0};
    const RunEntry& run = *shown_[index];
    std::string title =
        run.date + "   " + ModeName(run.mode) + "   " + MenuText("runs.result." + run.result);
    if (run.practice) title += "   " + MenuText("runs.practice");
    row.title->text = std::move(title);
    row.detail->text = Log::Format(MenuText("runs.row"), run.depth, run.chain, run.combinedScore);
    row.cause->text = CauseText(run);
    row.star.text->text = run.starred ? "\u2605" : "\u2606";
    row.star.text->fontSize = 56.0f;
    const bool kept = ReplayKept(run);
    row.watch.node->SetActive(kept);
    row.gone->enabled = !kept;
  }
}

void RunsScreen::ToggleStar(size_t shownIndex) {
  if (shownIndex >= shown_.size()) return;
  // The pointer leads into this screen's own disk_.runs, so the change shows at once without
  // reading the index again.
  auto* run = const_cast<RunEntry*>(shown_[shownIndex]);
  run->starred = !run->starred;
  // A later line for the same replay stands for it: the index keeps the star.
  AppendRunEntry(folder_, *run, writer_);
  Bind(true);
}

void RunsScreen::Watch(size_t shownIndex) {
  // One replay is read at a time: a second tap would replace replayReading_ while CoWatch still
  // waits on it.
  if (shownIndex >= shown_.size() || watching_) return;
  const RunEntry& run = *shown_[shownIndex];
  if (!ReplayKept(run)) return;
  watching_ = true;
  StartCoroutine(CoWatch((folder_ / run.replay).string()));
}

Routine RunsScreen::CoWatch(std::string file) {
  replayReading_ = std::async(std::launch::async, [file] {
    int err = 0;
    std::optional<std::string> text = ReadWholeFile(file, err, Replay::kMaxBytes);
    // A failed read becomes an empty text and still goes to the viewer.
    return text ? std::move(*text) : std::string();
  });
  auto read = [this] {
    return replayReading_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
  };
  co_await WaitUntil(read);
  std::string text = replayReading_.get();
  watching_ = false;
  // The screen comes back on the menu the viewer returns to, as the player left it.
  auto reopen = [folder = folder_, today = today_, writer = writer_, filter = filter_,
                 offset = scroll_->Offset(), stats = statsShown_] {
    // Works from captured copies alone, since this screen may be gone when the viewer calls it.
    LoadManager& loader = LoadManager::Instance();
    Node* root = loader.CurrentSceneRoot();
    auto* menu = root ? root->GetComponent<MainController>() : nullptr;
    if (!menu) return;
    if (RunsScreen* again = Display(menu->mainAnchor, folder, today, writer)) {
      // These are just noted here; Loaded applies them when the new screen's read is done.
      again->filter_ = filter;
      again->statsShown_ = stats;
      again->pendingOffset_ = offset;
    }
  };
  // A file that is not a replay (or not there) is told by the viewer's dialog; the list stays.
  OpenReplayViewer(std::move(text), reopen);
}

void RunsScreen::ShowList() {
  statsShown_ = false;
  listRoot_->SetActive(true);
  statsRoot_->SetActive(false);
  // Rows bound while the statistics were shown are all hidden, so they are bound afresh even at an
  // unchanged offset.
  Bind(true);
}

void RunsScreen::ShowStats() {
  statsShown_ = true;
  listRoot_->SetActive(false);
  statsRoot_->SetActive(true);
}

void RunsScreen::FillStats() {
  // Lines of an earlier fill are detached now and deleted later by the scheduler.
  for (TextLabel* line : statLines)
    if (auto owned = line->node()->Detach())
      Engine::Instance().scheduler.DeferDelete(std::move(owned));
  statLines.clear();
  // These labels come after Build has stacked its layers, so they get a set of their own, stacked
  // at the end.
  MenuLayers lines;
  float y = 450.0f;
  auto add = [&](std::string text, float size, bool strong) {
    TextLabel* t = lines.Text(statsRoot_, "stat" + std::to_string(statLines.size()),
                              kCentre + Vec3{-470, y, 0}, size, kText);
    t->align = TextLabel::Align::Left;
    t->color = kMenuInk;
    t->text = std::move(text);
    // A mode takes 70 + 58 + 12 = 140 units: the four start at 450, 310, 170 and 30, and the chain
    // line at -110.
    y -= strong ? 70.0f : 58.0f;
    statLines.push_back(t);
  };
  for (const char* mode : {"normal", "expert", "daily", "odysee"}) {
    const auto it = stats_.modes.find(mode);
    // A mode never played is shown with zeros; find, unlike operator[], adds no entry for it.
    const ModeStats s = it == stats_.modes.end() ? ModeStats{} : it->second;
    add(Log::Format(MenuText("stats.mode"), ModeName(mode), s.played, s.won), 42, true);
    add(Log::Format(MenuText("stats.best"), s.bestDepth, s.bestCombinedScore), 34, false);
    y -= 12.0f;
  }
  add(Log::Format(MenuText("stats.chain"), stats_.longestChain), 42, true);
  add(Log::Format(MenuText("stats.streak"), stats_.dailyStreak, stats_.bestDailyStreak), 42, true);
  y -= 12.0f;
  add(MenuText("stats.deaths"), 42, true);
  if (stats_.deathsByCause.empty()) add(MenuText("stats.noDeaths"), 34, false);
  for (const auto& [cause, count] : stats_.deathsByCause)
    add(Log::Format(MenuText("stats.death"), MenuText("result.desc.lose." + cause), count), 34,
        false);
  lines.Stack(kMenuBase);
}

void RunsScreen::Close() {
  if (IsLeaving()) return;
  // Cleared before hiding, so Current() no longer returns a screen that is on its way out.
  if (g_current == this) g_current = nullptr;
  HideMenu();
}

}  // namespace sh
