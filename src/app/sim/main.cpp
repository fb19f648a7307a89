// shieldhook-sim: the game's rules without a window.
#include <CLI/CLI.hpp>
#include <iostream>

#include "BoardPrinter.h"
#include "board/GameController.h"
#include "platform/Log.h"
#include "world/HeadlessGame.h"

int main(int argc, char** argv) {
  CLI::App app{"Shield & Hook simulator: build boards and play them headless"};
  app.require_subcommand(1);

  sh::NewBoardOptions options;
  bool json = false;
  std::string logLevel = "warning";
  CLI::App* newCmd = app.add_subcommand("new", "build a new board and print it at the hero's turn");
  newCmd->add_option("--mode", options.mode, "normal, expert, daily, odysee or tutorial")
      ->check(CLI::IsMember({"normal", "expert", "daily", "odysee", "tutorial"}));
  newCmd->add_option("--engine-seed", options.engineSeed, "seed of the engine's random");
  newCmd->add_option("--date", options.date, "the daily's date, YYYY-MM-DD");
  newCmd->add_option("--day", options.day, "the odyssee day")->check(CLI::PositiveNumber);
  newCmd->add_option("--depth", options.depth, "the depth to build");
  newCmd->add_flag("--json", json, "print JSON instead of the map");
  app.add_option("--log", logLevel, "log level: debug, info, warning, error, off")
      ->check(CLI::IsMember({"debug", "info", "warning", "error", "off"}));

  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp& e) {
    return app.exit(e);
  } catch (const CLI::ParseError& e) {
    std::cerr << "shieldhook-sim: " << e.what() << "\n";
    return 2;
  }

  sh::Log::SetLevel(logLevel == "debug"   ? sh::LogLevel::Debug
                    : logLevel == "info"  ? sh::LogLevel::Info
                    : logLevel == "error" ? sh::LogLevel::Error
                    : logLevel == "off"   ? sh::LogLevel::Off
                                          : sh::LogLevel::Warning);

  if (newCmd->parsed()) {
    sh::HeadlessGame game;
    std::string error;
    if (!game.StartNew(options, error)) {
      std::cerr << "shieldhook-sim: " << error << "\n";
      return 2;
    }
    std::cout << (json ? sh::BoardToJson(game.gc()) : sh::BoardToAscii(game.gc())) << std::flush;
    if (json) std::cout << "\n";
  }
  return 0;
}
