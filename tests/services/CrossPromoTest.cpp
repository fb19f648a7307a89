// The promotion panel with its list from a real score server and icons from their own hosts.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/assets/RuntimeImages.h"
#include "platform/engine/Log.h"
#include "platform/sdl/OffscreenTarget.h"
#include "platform/sdl/SdlImageDecoder.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/SdlSession.h"
#include "platform/text/Localization.h"
#include "player/UIController.h"
#include "services/BackKeyManager.h"
#include "services/CrossPromoGameInfo.h"
#include "services/CrossPromoGameListItemController.h"
#include "services/CrossPromoUIController.h"
#include "services/Device.h"
#include "services/GameServer.h"
#include "services/ServiceLinks.h"
#include "support/StubHttpServer.h"
#include "world/MainController.h"

namespace sh {
namespace {

using test::Device;
using test::GameServer;
using test::TempDir;

// A small picture as a PNG file's bytes.
std::string PngBytes(const std::filesystem::path& dir) {
  // The sides differ, so the size check on the downloaded icon would also catch width and height
  // being swapped.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 48, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 40, 160, 200));
  const std::filesystem::path file = dir / "icon.png";
  EXPECT_EQ(IMG_SavePNG(s, file.string().c_str()), 0) << IMG_GetError();
  SDL_FreeSurface(s);
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void WriteList(const std::filesystem::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary) << text;
}

// A running game whose promotion list comes from its own server. Members are destroyed in reverse
// order, so the device goes first, then the server, and the folder they both use last. The address
// hook holds `this`, so an instance must stay where it was built.
struct PromoCase {
  TempDir dir;
  std::unique_ptr<GameServer> server;
  std::unique_ptr<Device> device;
  std::vector<std::string> opened;

  explicit PromoCase(const std::string& list) {
    const auto file = dir.path() / "promo.json";
    // An empty text means a server started without a list file. Other text is written as it is,
    // even when it is not JSON.
    if (!list.empty()) WriteList(file, list);
    server = std::make_unique<GameServer>(list.empty() ? "" : file.string());
    EXPECT_TRUE(server->Start());
    device =
        std::make_unique<Device>(dir.path() / "device", server->Base(), server->AddUser("player1"));
    // Addresses are recorded instead of being opened, and true reports success to the caller.
    device->engine().platform.openUrl = [this](const std::string& url) {
      opened.push_back(url);
      return true;
    };
    EXPECT_TRUE(device->flow->RunToScene("MainScene"));
  }
  MainController& menu() { return *device->flow->SceneComponent<MainController>(); }
  // Taps the menu's button and waits for listDone, which is also reached when the list is missing
  // or unreadable. The frames after that let the panel reach its resting place, so positions can
  // be compared and buttons tapped.
  CrossPromoUIController* Open() {
    test::Tap(menu().promoButton);
    CrossPromoUIController* panel = CrossPromoUIController::Current();
    auto loaded = [panel] { return panel->listDone; };
    EXPECT_TRUE(device->engine().RunUntil(loaded, 60));
    device->engine().RunFrames(70);  // the slide takes a second
    return panel;
  }
};

// A list without games, no list and a text that is not JSON must look the same to the player: an
// empty panel that still closes. Each case opens twice, closing first by the button and then by
// the back key.
TEST(CrossPromo, AnEmptyOrMissingListGivesAnEmptyPanelThatOpensAndCloses) {
  for (const char* list : {R"({"crossPromoGameData":[]})", "", "not json at all"}) {
    LogCapture log;
    PromoCase c(list);
    CrossPromoUIController* panel = c.Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->entries.empty()) << list;
    EXPECT_FLOAT_EQ(panel->topAnchor->localPosition.y, CrossPromoUIController::kShownY);
    EXPECT_FALSE(c.menu().normalButton.collider->enabled) << "the menu is inert under it";
    EXPECT_FALSE(c.menu().promoButton.collider->enabled);
    EXPECT_TRUE(panel->closeButton.collider->enabled);
    test::Tap(panel->closeButton);
    c.device->engine().RunFrames(40);
    EXPECT_TRUE(log.Contains("Close"));
    // The panel object outlives its closing and can still be read through the old pointer,
    // although Current() no longer returns it.
    EXPECT_FLOAT_EQ(panel->topAnchor->localPosition.y, CrossPromoUIController::kHiddenY);
    EXPECT_TRUE(c.menu().normalButton.collider->enabled) << "the menu answers again";
    EXPECT_EQ(CrossPromoUIController::Current(), nullptr);
    // It opens again, downloading again, and the back key closes it.
    panel = c.Open();
    EXPECT_EQ(CrossPromoUIController::Current(), panel);
    EXPECT_TRUE(panel->isOpen);
    // The key goes through the manager rather than to the panel, so this also shows that an open
    // panel is the one that answers it.
    BackKeyManager::Instance().OnBackReleased();
    c.device->engine().RunFrames(40);
    EXPECT_FALSE(panel->isOpen);
    EXPECT_TRUE(c.menu().normalButton.collider->enabled);
  }
}

// The three entries differ in their icons: one good picture, one host that refuses the connection
// and one page that is no picture. A failed icon must cost the entry neither its texts nor its
// button.
TEST(CrossPromo, EntriesShowTheirIconsAndOpenTheirStorePagesEvenWhenAnIconFails) {
  // This hook is static and would carry over into later tests, so it is cleared at the end.
  UIController::localize = [](std::string_view key) { return Localization::Instance().Get(key); };
  InstallSdlImageDecoder();
  TempDir icons;
  test::StubHttpServer host;
  const std::string png = PngBytes(icons.path());
  std::string agent;
  host.server.Get("/icon.png", [&](const httplib::Request& req, httplib::Response& res) {
    agent = req.get_header_value("User-Agent");
    res.set_content(png, "image/png");
  });
  host.server.Get("/notapicture.png", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("<html>moved</html>", "text/html");
  });
  host.Start();
  const std::string away = "http://127.0.0.1:" + std::to_string(test::ClosedPort()) + "/x.png";
  nlohmann::json list = {{"crossPromoGameData",
                          {{{"gameName", "Kelo Quest"},
                            {"gameDesc", "Lead the caravan."},
                            {"gameIconURL", host.Url("/icon.png")},
                            {"storeURLiOS", "https://apps.example/kelo"},
                            {"storeURLAndroid", "https://play.example/kelo"}},
                           {{"gameName", "Sand Tactics"},
                            {"gameDesc", "Hold the oasis."},
                            {"gameIconURL", away},
                            {"storeURLAndroid", "https://play.example/sand"}},
                           {{"gameName", "Dune Cards"},
                            {"gameDesc", "Play the wind."},
                            {"gameIconURL", host.Url("/notapicture.png")},
                            {"storeURLAndroid", "file:///etc/passwd"}}}}};
  LogCapture log;
  PromoCase c(list.dump());
  CrossPromoUIController* panel = c.Open();
  // A failed icon counts as done too. The check for an empty list is needed because the loop alone
  // would report success before any entry exists.
  auto icons_done = [panel] {
    for (auto* e : panel->entries)
      if (!e->iconDone) return false;
    return !panel->entries.empty();
  };
  ASSERT_TRUE(c.device->engine().RunUntil(icons_done, 60));
  ASSERT_EQ(panel->entries.size(), 3u);
  EXPECT_EQ(agent, CrossPromoUIController::kUserAgent);

  const auto* quest = panel->entries[0];
  EXPECT_EQ(quest->titleText->text, "Kelo Quest");
  EXPECT_EQ(quest->descText->text, "Lead the caravan.");
  EXPECT_TRUE(quest->iconLoaded);
  // The downloaded picture is registered under the entry's sprite name, so looking that name up
  // shows that the icon really draws it.
  const RuntimeImages::Image* image = RuntimeImages::Instance().Find(quest->icon->spriteName);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->size, (Vec2{64, 48}));
  EXPECT_FLOAT_EQ(quest->icon->color.a, 1.0f);

  for (size_t i : {1u, 2u}) {
    const auto* failed = panel->entries[i];
    EXPECT_FALSE(failed->iconLoaded) << i;
    EXPECT_EQ(failed->icon->spriteName, "iconHero") << "the template's icon stays";
  }
  EXPECT_EQ(panel->entries[1]->titleText->text, "Sand Tactics");
  EXPECT_EQ(panel->entries[1]->descText->text, "Hold the oasis.");

  test::Tap(panel->entries[1]->button);
  test::Tap(panel->entries[2]->button);  // not a web page: refused
  test::Tap(panel->newsletterButton);
  test::Tap(panel->discordButton);
  // Four taps leave three addresses. Comparing the whole list proves the order as well as that the
  // file address of the third entry was never passed on.
  EXPECT_EQ(c.opened, (std::vector<std::string>{"https://play.example/sand",
                                                ServiceLinks::Current().newsletterPage,
                                                ServiceLinks::Current().communityPage}));
  EXPECT_TRUE(log.Contains("Open game"));
  EXPECT_TRUE(log.Contains("Newsletter"));
  EXPECT_TRUE(log.Contains("Discord"));
  EXPECT_TRUE(log.Contains("Store address refused"));

  // How it looks: one downloaded icon, two kept from the template.
  SdlSession session{false};
  OffscreenTarget target{720, 1280};
  ASSERT_TRUE(target.Ok()) << target.Error();
  SdlRenderer renderer(target.Renderer(), nullptr);
  renderer.Render(*c.device->engine().sceneRoot, c.device->engine().Time());
  std::error_code ec;
  // The picture goes to a screenshots folder beside the one holding the test program. With the
  // error code, a link that cannot be read gives an empty path instead of an exception.
  const auto shot =
      std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().parent_path() /
      "screenshots" / "promo-panel.png";
  EXPECT_TRUE(renderer.RenderToPng(shot));
  UIController::localize = nullptr;
}

// Three lists that are costly or malformed in different ways: too much text, too much depth and
// entries of the wrong type. The panel must open for each, and the log must describe the list
// without repeating it.
TEST(CrossPromo, AHostileListIsCutToWhatThePanelShowsAndLoggedAsASummary) {
  // Within the 8 MB a download may have.
  const std::string huge(100 * 1024, 'W');
  const std::string path(3000, 'p');
  nlohmann::json games = nlohmann::json::array();
  // One game is about 138 KB of text and addresses, so 45 make a little over 6 MB and the download
  // itself is not what fails.
  for (int i = 0; i < 45; ++i)
    games.push_back({{"gameName", huge},
                     {"gameDesc", huge.substr(0, 30000)},
                     {"gameIconURL", "http://127.0.0.1:1/" + path},
                     {"storeURLAndroid", "https://play.example/" + path}});
  const struct {
    const char* what;
    std::string list;
    size_t entries;
    const char* logged;
  } cases[] = {
      {"45 games with 100 KB texts", nlohmann::json{{"crossPromoGameData", games}}.dump(), 45,
       "Promotion list: "},
      {"a list nested 100000 deep",
       R"({"crossPromoGameData":)" + std::string(100000, '[') + std::string(100000, ']') + "}", 0,
       "nested deeper than 4 levels"},
      {"games that are not objects", R"({"crossPromoGameData":[1,"two",[3]]})", 0,
       "3 entries that are not games"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture log;
    PromoCase promo(c.list);
    CrossPromoUIController* panel = promo.Open();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(panel->entries.size(), c.entries);
    EXPECT_TRUE(log.Contains(c.logged));
    // A run of 1000 characters lets the log quote a short piece but not a whole text.
    EXPECT_FALSE(log.Contains(std::string(1000, 'W'))) << "the body is not logged whole";
    for (const auto* entry : panel->entries) {
      EXPECT_EQ(entry->titleText->text, std::string(kMaxPromoNameCharacters - 1, 'W') + "\u2026");
      // The ellipsis takes the place of one character but is 3 bytes in UTF-8, and size() counts
      // bytes, hence the limit minus 1 plus 3.
      EXPECT_EQ(entry->descText->text.size(), kMaxPromoDescCharacters - 1 + 3);
      EXPECT_TRUE(entry->game.storeURLAndroid.empty()) << "an address cut short leads elsewhere";
    }
  }
}

// The operator's guide shows the list's shape by an example; the game must read it as shown.
TEST(CrossPromoList, TheServerGuidesExampleIsAListTheGameReads) {
  std::ifstream in(std::string(SH_TESTS_DIR) + "/../server/README.md");
  ASSERT_TRUE(in);
  std::stringstream text;
  text << in.rdbuf();
  const std::string guide = text.str();
  const size_t section = guide.find("## The cross-promotion list");
  ASSERT_NE(section, std::string::npos);
  // Searching from the heading skips JSON examples in earlier sections of the guide.
  const size_t from = guide.find("```json\n", section);
  ASSERT_NE(from, std::string::npos);
  // The opening fence with its line break is 8 characters, so from + 8 is where the JSON starts.
  // Searching from there finds the closing fence and not the opening one again.
  const size_t to = guide.find("```", from + 8);
  CrossPromoGameInfo info;
  std::string error;
  ASSERT_TRUE(FromJson(guide.substr(from + 8, to - from - 8), info, error)) << error;
  // These values are tied to the guide's text, so changing the example there means changing them
  // here.
  ASSERT_EQ(info.crossPromoGameData.size(), 1u);
  EXPECT_EQ(info.crossPromoGameData[0].gameName, "Tower of Tides");
  EXPECT_FALSE(info.crossPromoGameData[0].storeURLAndroid.empty());
}

}  // namespace
}  // namespace sh
