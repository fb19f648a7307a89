#pragma once
// The player's runs, from the run index beside the replays: every run newest first with its
// date, mode, result, depth, chain, combined score and cause of death, a filter by mode, a star
// that keeps a run's replay from being pruned, and a watch button that plays the replay in the
// viewer. A second tab shows the statistics counted from the same index.
//
// The index and the folder are read on a thread of their own: the screen shows at once and
// fills when they are in. The list builds only the rows in view, so ten thousand runs open as
// fast as ten.

#include <array>
#include <filesystem>
#include <functional>
#include <future>
#include <set>
#include <string>
#include <vector>

#include "platform/engine/ScrollArea.h"
#include "services/MenuController.h"
#include "sim/RunIndex.h"
#include "sim/RunStats.h"

namespace sh {

class RecordWriter;

// What the screen reads from the folder: the runs newest first and the replays still kept.
struct RunsOnDisk {
  std::vector<RunEntry> runs;
  std::set<std::string> replays;
};
RunsOnDisk ReadRunsOnDisk(const std::filesystem::path& replayFolder);

// Makes the main menu's runs button open this screen on the runs of `replayFolder`.
void InstallRunsScreen(std::filesystem::path replayFolder, RecordWriter* writer);

class RunsScreen : public MenuController {
 public:
  // "" for every mode, or one mode's runs.
  static constexpr std::array<const char*, 5> kFilters{"", "normal", "expert", "daily", "odysee"};
  static constexpr int kPoolRows = 8;
  static constexpr float kRowHeight = 150.0f;

  // Opens over `anchor` (the main menu's) on the runs in `replayFolder`; `today` is
  // "YYYY-MM-DD" for the daily streak. `writer` takes the index lines a star appends (the
  // record's writer thread); without one they are written before the tap returns.
  static RunsScreen* Display(Node* anchor, std::filesystem::path replayFolder, std::string today,
                             RecordWriter* writer = nullptr);

  void ShowList();
  void ShowStats();
  void SetFilter(const std::string& mode);
  // Flips the star of the listed run (an index into Shown()).
  void ToggleStar(size_t shownIndex);
  // Reads the run's replay (on the thread) and plays it in the viewer; this screen comes back
  // when the viewer closes.
  void Watch(size_t shownIndex);
  void Close();

  // Whether the folder has been read.
  bool Loaded() const { return loaded_; }
  // The runs the filter lets through, newest first.
  const std::vector<const RunEntry*>& Shown() const { return shown_; }
  const std::string& Filter() const { return filter_; }
  bool ReplayKept(const RunEntry& run) const { return disk_.replays.count(run.replay) > 0; }
  const RunStats& Stats() const { return stats_; }

  struct Row {
    Node* node = nullptr;
    TextLabel* title = nullptr;
    TextLabel* detail = nullptr;
    TextLabel* cause = nullptr;
    MenuButton star;
    MenuButton watch;
    TextLabel* gone = nullptr;
    size_t bound = SIZE_MAX;  // the index into Shown() it shows
  };
  // The rows on screen now (a pool: only those in view are bound).
  const std::vector<Row>& Rows() const { return rows_; }
  ScrollArea* List() const { return scroll_; }
  MenuButton closeButton;
  MenuButton listTab;
  MenuButton statsTab;
  std::array<MenuButton, kFilters.size()> filterButtons;
  TextLabel* emptyText = nullptr;
  std::vector<TextLabel*> statLines;

  // The screen on display, or null.
  static RunsScreen* Current();
  ~RunsScreen() override;

 private:
  void Build();
  Routine CoLoad();
  Routine CoFollowScroll();
  void Loaded(RunsOnDisk disk);
  void Refilter();
  void Bind(bool force);
  void FillStats();
  void Relabel();
  Routine CoWatch(std::string file);

  std::filesystem::path folder_;
  std::string today_;
  RecordWriter* writer_ = nullptr;
  std::future<RunsOnDisk> reading_;
  std::future<std::string> replayReading_;
  bool loaded_ = false;
  RunsOnDisk disk_;
  RunStats stats_;
  std::vector<const RunEntry*> shown_;
  std::string filter_;
  bool statsShown_ = false;
  std::vector<Row> rows_;
  Node* listRoot_ = nullptr;
  Node* statsRoot_ = nullptr;
  Node* content_ = nullptr;
  ScrollArea* scroll_ = nullptr;
  float boundOffset_ = -1.0f;
  float pendingOffset_ = 0.0f;  // where the list stood when the screen was left to watch
  bool watching_ = false;
};

}  // namespace sh
