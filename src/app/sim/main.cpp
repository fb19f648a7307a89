// shieldhook-sim: the game's rules without a window.
#include <fstream>
#include <iostream>
#include <sstream>

#include "board/GameController.h"
#include "platform/cli/CommandLine.h"
#include "platform/engine/Log.h"
#include "platform/storage/AtomicFile.h"
#include "platform/storage/BoundedRead.h"
#include "sim/Bot.h"
#include "sim/Replay.h"
#include "sim/SimServer.h"
#include "sim/SimSession.h"
#include "world/PersistentDataJson.h"

namespace {

// Backs one subcommand that opens a board. AddBoardOptions binds the fields, parsing fills them
// in, and Open reads them afterwards.
struct BoardSource {
  sh::NewBoardOptions options;
  std::string loadFile;
  std::string print = "ascii";
  CLI::Option* engineSeed = nullptr;  // not given: a daily draws from the day's seed
};

// CLI11 keeps references to src's fields and writes through them while parsing, so src must stay
// alive and in place until sh::cli::Parse returns. withLoad is false where --load makes no sense:
// new starts from nothing, and load takes its file as a positional.
void AddBoardOptions(CLI::App* cmd, BoardSource& src, bool withLoad) {
  cmd->add_option("--mode", src.options.mode, "normal, expert, daily, odysee or tutorial")
      ->check(CLI::IsMember({"normal", "expert", "daily", "odysee", "tutorial"}));
  // The option handle is kept because the number alone cannot tell a typed seed from the default;
  // Open asks the handle for its count.
  src.engineSeed = cmd->add_option("--engine-seed", src.options.engineSeed,
                                   "seed of the engine's random (a daily: the day's, unless given)")
                       ->check(sh::cli::Seed());
  cmd->add_option("--date", src.options.date, "the daily's date, YYYY-MM-DD");
  cmd->add_option("--day", src.options.day, "the odyssee day")->check(sh::cli::AtLeast(1));
  cmd->add_option("--depth", src.options.depth, "the depth to build")->check(sh::cli::AtLeast(1));
  if (withLoad) cmd->add_option("--load", src.loadFile, "start from a saved board (JSON file)");
  cmd->add_option("--print", src.print, "ascii or json")->check(CLI::IsMember({"ascii", "json"}));
}

// Bad arguments or an unusable input file.
int Fail(const std::string& message) { return sh::cli::UsageError("shieldhook-sim", message); }

// The command was fine but its work failed, such as writing its output.
int Broke(const std::string& message) {
  // Goes to stderr, so stdout carries only boards, replies and reports for whoever pipes it.
  std::cerr << "shieldhook-sim: " << message << "\n";
  return sh::cli::kExitFailure;
}

// On failure text keeps its old content. maxBytes is the limit for the kind of file: kMaxJsonBytes
// for a board, Replay::kMaxBytes for a replay.
bool ReadFile(const std::string& path, size_t maxBytes, std::string& text, std::string& error) {
  std::optional<std::string> read = sh::ReadFileAtMost(path, maxBytes, error);
  if (!read) return false;
  text = std::move(*read);
  return true;
}

// Settles the seed on a copy of the options, then builds a new board, or loads the saved one if
// loadFile is set. With record given, it also fills in the replay's options and, for a loaded
// board, its start text. On false, callers report error and leave.
bool Open(sh::SimSession& session, const BoardSource& src, std::string& error,
          sh::Replay* record = nullptr) {
  sh::NewBoardOptions options = src.options;
  // A count of 0 means --engine-seed was not typed. A typed seed is left alone, even if it equals
  // the default.
  if (src.engineSeed && src.engineSeed->count() == 0) sh::UseTheDaysEngineSeed(options);
  // Copied after the seed is settled, so for a new board the replay carries the very options
  // passed to session.New.
  if (record) record->options = options;
  if (src.loadFile.empty()) return session.New(options, error);
  std::string text;
  if (!ReadFile(src.loadFile, sh::kMaxJsonBytes, text, error)) return false;
  if (record) record->start = text;
  return session.Load(text, src.options.mode, src.options.engineSeed, error, src.options.day);
}

// Whole or not at all: a crash or a full disk never leaves half a replay behind.
bool WriteRecord(const std::string& path, const sh::Replay& replay, std::string& error) {
  if (sh::AtomicWriteFile(path, sh::ReplayToJson(replay), &error)) return true;
  // The right side is built from the writer's reason before error is overwritten, giving "cannot
  // write PATH: REASON".
  error = "cannot write " + path + ": " + error;
  return false;
}

// Only JSON gets its newline here; the ASCII text goes out exactly as the session returns it.
void Print(sh::SimSession& session, const std::string& how) {
  std::cout << (how == "json" ? session.Json() + "\n" : session.Ascii()) << std::flush;
}

}  // namespace

// Declares the subcommands, parses once, then runs the branch of the one that was given. The
// variables bound to options are locals declared before Parse, since parsing writes into them.
// Fail reports bad input, Broke reports work that failed after good input, and 0 means the command
// did its job.
int main(int argc, char** argv) {
  CLI::App app{"Shield & Hook simulator: build boards and play them headless"};
  app.require_subcommand(1);
  sh::cli::AddVersion(app, "shieldhook-sim", SH_VERSION);
  std::string logLevel = "warning";
  app.add_option("--log", logLevel, "log level: debug, info, warning, error, off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));

  BoardSource newSrc;
  bool json = false;
  CLI::App* newCmd = app.add_subcommand("new", "build a new board and print it at the hero's turn");
  AddBoardOptions(newCmd, newSrc, false);
  newCmd->add_flag("--json", json, "same as --print json");

  BoardSource loadSrc;
  std::string loadPath;
  CLI::App* loadCmd = app.add_subcommand("load", "rebuild a saved board and print it");
  loadCmd->add_option("file", loadPath, "saved board (JSON)")->required();
  AddBoardOptions(loadCmd, loadSrc, false);

  BoardSource actSrc;
  // Kept as plain strings because the list mixes triples with the single word retry, as in "leap 3
  // 4 retry dash 2 1". The act branch below splits it.
  std::vector<std::string> steps;
  std::string stop;
  CLI::App* actCmd = app.add_subcommand("act",
                                        "play actions: ACTION X Y [ACTION X Y ...], ACTION one of "
                                        "leap, bash, throw, dash, hook");
  AddBoardOptions(actCmd, actSrc, true);
  actCmd->add_option("steps", steps, "ACTION X Y ... (retry: take the retry offer after a death)")
      ->required();
  std::string recordPath;
  actCmd->add_option("--record", recordPath, "write the replay of what was played to this file");
  actCmd->add_option("--stop", stop, "hero: stop once the hero's action has resolved")
      ->check(CLI::IsMember({"hero"}));

  std::string replayPath;
  CLI::App* replayCmd =
      app.add_subcommand("replay", "play a replay file and print the result and combined score");
  replayCmd->add_option("file", replayPath, "replay (JSON)")->required();

  sh::BotOptions bot;
  std::string botRecord;
  CLI::App* botCmd = app.add_subcommand("bot", "let a greedy bot hero play whole runs");
  botCmd->add_option("--mode", bot.mode, "normal, expert, daily or odysee")
      ->check(CLI::IsMember({"normal", "expert", "daily", "odysee"}));
  botCmd->add_option("--date", bot.date, "the daily's date, YYYY-MM-DD");
  botCmd->add_option("--day", bot.day, "the odyssee day each run starts on (it goes on from there)")
      ->check(sh::cli::AtLeast(1));
  botCmd
      ->add_option("--days", bot.maxDays, "odysee: attempts at a day per run at most (0: no limit)")
      ->check(CLI::Range(0, 100000));
  botCmd->add_option("--runs", bot.runs, "number of runs")->check(CLI::Range(1, 100000));
  botCmd->add_option("--seed", bot.seed, "engine seed of the first run (then +1 per run)")
      ->check(sh::cli::Seed());
  botCmd->add_option("--max-turns", bot.maxTurns, "turns per run at most")
      ->check(CLI::Range(1, 100000));
  botCmd->add_option("--plies", bot.plies, "turns looked ahead: 1, or 2 for the few best actions")
      ->check(CLI::Range(1, 2));
  botCmd->add_option("--record", botRecord, "write the last run's replay to this file");

  CLI::App* serveCmd =
      app.add_subcommand("serve", "one JSON request per line on stdin, one JSON reply per line");

  BoardSource legalSrc;
  CLI::App* legalCmd = app.add_subcommand("legal", "list the cells each action offers now");
  AddBoardOptions(legalCmd, legalSrc, true);

  // CLI11 would only say that a command is required.
  auto named = [&](CLI::App* sub) { return argc > 1 && sub->check_name(argv[1]); };
  // Only the first argument is looked at. One that starts with '-' is left to the parser, so
  // "--log info new" still works.
  if (argc > 1 && argv[1][0] != '-' && app.get_subcommands(named).empty())
    return Fail(std::string("unknown command '") + argv[1] +
                "' (new, load, legal, act, replay, bot or serve)");
  // A value here ends the run with that exit code; an empty result means carry on with the parsed
  // command.
  if (auto code = sh::cli::Parse(app, argc, argv, "shieldhook-sim")) return *code;
  sh::Log::SetLevel(logLevel == "debug"   ? sh::LogLevel::Debug
                    : logLevel == "info"  ? sh::LogLevel::Info
                    : logLevel == "error" ? sh::LogLevel::Error
                    : logLevel == "off"   ? sh::LogLevel::Off
                                          : sh::LogLevel::Warning);

  sh::SimSession session;
  std::string error;
  if (newCmd->parsed()) {
    // The flag is applied after parsing, so it wins even over an explicit --print ascii.
    if (json) newSrc.print = "json";
    if (!Open(session, newSrc, error)) return Fail(error);
    Print(session, newSrc.print);
    return 0;
  }
  if (loadCmd->parsed()) {
    // Moves the positional into the field Open looks at; left empty, Open would build a new board
    // instead.
    loadSrc.loadFile = loadPath;
    if (!Open(session, loadSrc, error)) return Fail(error);
    Print(session, loadSrc.print);
    return 0;
  }
  if (legalCmd->parsed()) {
    if (!Open(session, legalSrc, error)) return Fail(error);
    if (legalSrc.print == "json") {
      std::cout << session.LegalJson() << "\n" << std::flush;
      return 0;
    }
    // The index is cast to SimAction, so kActionNames must keep the order of the enumerators. An
    // action with no cells still prints its name and colon; one with two prints like "leap: 3,4
    // 5,6".
    for (size_t i = 0; i < sh::SimSession::kActionNames.size(); ++i) {
      std::cout << sh::SimSession::kActionNames[i] << ":";
      for (auto [x, y] : session.Legal(static_cast<sh::SimAction>(i)))
        std::cout << " " << x << "," << y;
      std::cout << "\n";
    }
    return 0;
  }
  if (actCmd->parsed()) {
    // Filled whether or not --record was given; only saveRecord looks at the path.
    sh::Replay record;
    if (!Open(session, actSrc, error, &record)) return Fail(error);
    if (!recordPath.empty() && stop == "hero")
      return Fail("--record replays whole turns: it cannot be combined with --stop hero");
    std::string writeError;
    // Captures by reference, so each call writes the steps that have succeeded up to then. Without
    // --record it returns true and does nothing, which spares the callers a check.
    auto saveRecord = [&] {
      return recordPath.empty() || WriteRecord(recordPath, record, writeError);
    };
    // The body advances i itself: 1 for a retry, 3 for an action. "leap 3 4 retry dash 2 1" goes
    // 0, 3, 4, 7 and stops at the size. Steps are checked as they are reached, so a malformed one
    // is reported after the earlier ones have been played.
    for (size_t i = 0; i < steps.size();) {
      if (steps[i] == "retry") {
        if (stop == "hero") return Fail("retry is not a hero action: it cannot follow --stop hero");
        // A refused step still prints the board as it stands and saves the steps before it, so the
        // caller can see where play stopped.
        if (!session.Retry(error)) {
          Print(session, actSrc.print);
          if (!saveRecord()) Broke(writeError);  // told; the failed step sets the exit code
          return Fail(error);
        }
        record.actions.push_back(sh::ReplayStep{.retry = true});
        ++i;  // a retry takes no cell
        continue;
      }
      // Both coordinates must exist before they are read below. With 4 strings and i at 3, 3 + 2
      // >= 4, so a lone action name is refused.
      if (i + 2 >= steps.size()) return Fail("act takes ACTION X Y triples (or retry)");
      sh::SimAction action;
      if (!sh::SimSession::ParseAction(steps[i], action))
        return Fail("unknown action '" + steps[i] + "' (leap, bash, throw, dash, hook)");
      int x = 0;
      int y = 0;
      try {
        // std::stoi stops at the first character that is not part of the number: "3x" yields 3
        // with usedX 1 against a length of 2, which is refused. Text with no number and values too
        // big for int throw by themselves and land in the same catch.
        size_t usedX = 0;
        size_t usedY = 0;
        x = std::stoi(steps[i + 1], &usedX);
        y = std::stoi(steps[i + 2], &usedY);
        if (usedX != steps[i + 1].size() || usedY != steps[i + 2].size())
          throw std::invalid_argument("trailing text");
      } catch (const std::exception&) {
        return Fail("cell must be two integers, got '" + steps[i + 1] + " " + steps[i + 2] + "'");
      }
      if (!session.Act(action, x, y, stop == "hero", error)) {
        Print(session, actSrc.print);
        if (!saveRecord()) Broke(writeError);  // told; the failed step sets the exit code
        return Fail(error);
      }
      // Added only after Act has succeeded, so a refused action never enters the replay.
      record.actions.push_back({action, x, y});
      // Must come before the check below, where steps[i] has to be the next step. Once the run is
      // over, remaining steps other than a retry are dropped without an error.
      i += 3;
      // A death that offers the retry is not the end while a retry follows.
      if (session.RunOver() && !(i < steps.size() && steps[i] == "retry")) break;
    }
    Print(session, actSrc.print);
    // Here every step was accepted, so a failed write is what decides the exit code.
    if (!saveRecord()) return Broke(writeError);
    return 0;
  }
  if (serveCmd->parsed()) {
    sh::SimServer server;
    std::string line;
    // Runs until input ends. Empty lines get no reply, and an overlong line gets the TooLong reply
    // without reaching the server, after which reading goes on.
    for (;;) {
      const sh::LineRead read = sh::ReadLineAtMost(std::cin, sh::SimServer::kMaxLineBytes, line);
      if (read == sh::LineRead::end) break;
      if (read == sh::LineRead::line && line.empty()) continue;
      const std::string reply =
          read == sh::LineRead::tooLong ? sh::SimServer::TooLong() : server.Handle(line);
      // Flushed per reply, because a client on a pipe may wait for this answer before it sends its
      // next request.
      std::cout << reply << "\n" << std::flush;
    }
    return 0;
  }
  // The seeds used are seed to seed + runs - 1. With 3 runs the highest seed accepted is the int64
  // maximum minus 2. The limit is found by subtracting from the maximum, as adding to a huge
  // uint64 seed could wrap round and pass.
  if (botCmd->parsed()) {
    // Each run plays on the next seed; the last one must still fit a replay.
    if (bot.seed > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) -
                       static_cast<uint64_t>(bot.runs - 1))
      return Fail("--seed " + std::to_string(bot.seed) + " leaves no room for " +
                  std::to_string(bot.runs) + " runs");
    sh::BotReport report;
    if (!sh::RunBot(bot, report, error)) return Fail(error);
    std::cout << sh::BotReportText(report) << std::flush;
    // The report is already printed, so a failed write loses only the replay, not the results.
    if (!botRecord.empty() && !WriteRecord(botRecord, report.lastRun, error)) return Broke(error);
    return 0;
  }
  if (replayCmd->parsed()) {
    std::string text;
    sh::Replay replay;
    // The short circuit matters: ParseReplay runs only on text that was read, and error holds the
    // reason of whichever step failed.
    if (!ReadFile(replayPath, sh::Replay::kMaxBytes, text, error) ||
        !sh::ParseReplay(text, replay, error))
      return Fail(error);
    if (!sh::PlayReplay(replay, session, error)) return Fail(error);
    // The outcome is taken from the session that PlayReplay has just played to its end state.
    std::cout << sh::OutcomeText(sh::Outcome(session)) << std::flush;
    return 0;
  }
  return 0;
}
