/*
 * Shows one leaderboard at a time and pages through its rows. Setup builds the widgets and starts
 * CoStart, which asks for the normal board, or tries to sign in first and leaves the asking to
 * OnLogin. Requests go through RequestLeaderboard, which empties the list, and the answer reaches
 * OnScoresLoaded, which builds the rows. Two flags steer this: canRequestLeaderBoard opens the
 * tabs after the first answer, and canRequestHighscores is false while a request is under way.
 * Rows are placed once under content; scrolling then moves content and switches rows on or off by
 * their index.
 */
#include "services/TrophyController.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "player/UIController.h"
#include "services/GameServiceManager.h"
#include "services/LeaderboardText.h"
#include "world/LoadManager.h"
#include "world/PanelSlide.h"
#include "world/ResultItemController.h"

namespace sh {

namespace {
constexpr float kTallScreenRatio = 1.9f;
// In row units: at kRowScale one row takes 160 * 0.52 = 83.2 board units.
constexpr float kRowSpacing = 160.0f;
constexpr float kScrollMargin = 40.0f;
// Rows are laid out in their own units (2200 wide) and drawn at this scale.
constexpr float kRowScale = 0.52f;
constexpr int kOverlayLayer = 99;
// Higher values are drawn in front, so rows lie over the inner background but under the mask, and
// text and buttons lie over both.
enum Offset : int { kBg = 0, kInner = 1, kRows = 3, kMask = 10, kText = 12, kButtons = 13 };

// The top of the list, in board units, below the tabs.
constexpr float kListTop = -190.0f;
constexpr float kStatusAboveY = -125.0f;

Color Alpha(Color c, float a) {
  c.a = a;
  return c;
}
}  // namespace

const char* TrophyController::Name(LeaderBoardType type) {
  switch (type) {
    case LeaderBoardType::scoreExpert:
      return "scoreExpert";
    case LeaderBoardType::scoreOdyssee:
      return "scoreOdyssee";
    case LeaderBoardType::scoreNormal:
      break;
  }
  return "scoreNormal";
}

// The table is indexed by the enum's value, so its order must follow ErrorType. SetStatus builds
// its text key from the result.
const char* TrophyController::Name(ErrorType type) {
  static constexpr const char* kNames[] = {"loading",     "authFailed",          "leaderboardEmpty",
                                           "noinet",      "leaderboardLoadFail", "empty",
                                           "androidLogin"};
  return kNames[static_cast<int>(type)];
}

// Below the tall ratio, or with an offset of 0, extra stays 0 and 1872 row units are visible.
TrophyController::Layout TrophyController::LayoutFor(float screenRatio, float screenOffset) {
  Layout l;
  if (screenRatio >= kTallScreenRatio) l.extra = screenOffset / 2.0f;
  l.visibleLength = 1872.0f + l.extra;
  return l;
}

// Callbacks still held elsewhere reach this object through self_, so clearing it makes a late one
// return without touching a destroyed screen.
TrophyController::~TrophyController() {
  *self_ = nullptr;
  GameServiceManager::Instance().RemoveLoginListener(this);
}

void TrophyController::Setup(float screenRatio, float screenOffset) {
  Node* root = node();
  root->name = "TrophyController";
  layout = LayoutFor(screenRatio, screenOffset);
  const Vec3 c = kPanelCentre + Vec3{0, PanelShownY(), 0};
  layers_.Panel(root, "bg", "panelDark", c, Vec2{1408, 2140}, kBg);
  const float visible = layout.visibleLength * kRowScale;
  innerBg = layers_.Panel(root, "innerBg", "panel", Vec3{c.x, kListTop - visible / 2, 0},
                          Vec2{1220, visible + 60 + layout.extra}, kInner);
  // With extra 0 the visible list is 1872 * 0.52 = 973.44 high, so the mask's top edge, at -190 -
  // 973.44 - 150 + 120 = -1193.44, meets the bottom edge of the inner background.
  bottomMask =
      layers_.Panel(root, "bottomMask", "panelDark",
                    Vec3{c.x, kListTop - visible - 150 - layout.extra, 0}, Vec2{1408, 240}, kMask);

  TextLabel* title = layers_.Text(root, "titleText", Vec3{c.x, 250, 0}, 80, kText);
  title->text = MenuText("button.trophy");
  statusText = layers_.Text(root, "statusText", Vec3{c.x, kStatusAboveY, 0}, 46, kText);
  statusText->wrapWidth = 1100;

  // Four tabs inside the screen's width (0 to 1280) with a margin at both edges.
  auto tab = [this, root](const char* name, const char* key, float x, auto handler) {
    MenuButton b = layers_.Button(root, name, "buttonGameUp", Vec3{x, 60, 0}, Vec2{280, 130},
                                  kButtons, handler);
    b.text->text = MenuText(key);
    b.text->fontSize = 40;
    return b;
  };
  // Tabs are 280 wide and 300 apart, which leaves gaps of 20; they run from 50 to 1230.
  normalTab = tab("normalButton", "button.normal", 190, [this] { Normal(); });
  expertTab = tab("expertButton", "button.expert", 490, [this] { Expert(); });
  odysseeTab = tab("odysseeButton", "button.odysee", 790, [this] { Odyssee(); });
  // The world tab has no board behind it yet; it stays visible and does nothing.
  worldTab = tab("worldButton", "button.world", 1090, [] {});
  worldTab.bg->color = Alpha(worldTab.bg->color, 0.35f);
  worldTab.text->color = Alpha(worldTab.text->color, 0.35f);

  const float buttonsY = kListTop - visible - 110 - layout.extra;
  closeButton = layers_.Button(root, "closeButton", "buttonRound", Vec3{80, 250, 0}, Vec2{130, 130},
                               kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeIcon", "iconBack", Vec3{0, 0, 0}, Vec2{72, 72},
                 kButtons + 2);
  achievementButton =
      layers_.Button(root, "achievementButton", "buttonGameUp", Vec3{c.x, buttonsY, 0},
                     Vec2{560, 140}, kButtons, [this] { AndroidAchievement(); });
  achievementButton.text->text = MenuText("button.achievements");
  upButton = layers_.Button(root, "upButton", "buttonRound", Vec3{c.x - 460, buttonsY, 0},
                            Vec2{130, 130}, kButtons, [this] { Scroll(-5); });
  upButton.text->text = "▲";
  downButton = layers_.Button(root, "downButton", "buttonRound", Vec3{c.x + 460, buttonsY, 0},
                              Vec2{130, 130}, kButtons, [this] { Scroll(5); });
  downButton.text->text = "▼";

  Node* scrollUI = root->CreateChild("scrollUI");
  content = scrollUI->CreateChild("content");
  content->localScale = Vec2{kRowScale, kRowScale};
  PlaceContent();

  // Sliced, so that it fills its size rather than the art's.
  overlay = layers_.Panel(root, "overlay", "overlay", c, Vec2{3000, 4400}, kOverlayLayer);
  overlay->color = Color::Bytes(0x10, 0x0A, 0x08, 255);
  overlay->color.a = 0.0f;
  overlay->enabled = false;
  layers_.EnableButtons(true);

  // The listener holds only a weak pointer, so being registered does not keep the screen's handle
  // alive.
  std::weak_ptr<TrophyController*> self = self_;
  GameServiceManager::Instance().AddLoginListener(this, [self] {
    if (auto alive = self.lock(); alive && *alive) (*alive)->OnLogin();
  });
  canRequestLeaderBoard = false;
  // SetStatus reads innerBg and writes statusText, so both must have been built by now.
  SetStatus(ErrorType::loading);
  StartCoroutine(CoStart());
}

Routine TrophyController::CoStart() {
  co_await NextFrame();
  GameServiceManager& services = GameServiceManager::Instance();
  if (services.IsAuthenticated()) {
    canRequestHighscores = true;
    RequestLeaderboard(LeaderBoardType::scoreNormal);
  } else if (!services.IsAvailable()) {
    // Nobody to sign in with: say so rather than load for ever.
    SetStatus(ErrorType::noinet);
  } else {
    // Set before AutoLogin, because OnLogin ignores any report while this is false, even one that
    // comes during the call.
    canCheckForAutoLogin = true;
    services.AutoLogin();
  }
}

// Acts on one report for each AutoLogin; clearing the flag keeps later login events from reloading
// the board the player is looking at.
void TrophyController::OnLogin() {
  if (!canCheckForAutoLogin) return;
  canCheckForAutoLogin = false;
  if (GameServiceManager::Instance().IsAuthenticated())
    RequestLeaderboard(LeaderBoardType::scoreNormal);
  else
    statusText->text = MenuText("error.authFailed");
}

// Here `empty` means that rows are shown and the text is their heading, in white above the list. A
// board without scores is leaderboardEmpty, which is centred in the list like the other messages.
void TrophyController::SetStatus(ErrorType type) {
  statusText->text = MenuText(std::string("trophy.error.") + Name(type));
  // The list's heading stands above it; what stands in for the rows (loading, none yet, a
  // failure) stands in the list, in the ink of its light panel.
  const bool heading = type == ErrorType::empty;
  const Vec3 inList = innerBg->node()->localPosition;
  statusText->node()->localPosition.y = heading ? kStatusAboveY : inList.y;
  statusText->color = heading ? Color::White() : kMenuInk;
}

void TrophyController::Normal() {
  if (canRequestLeaderBoard) RequestLeaderboard(LeaderBoardType::scoreNormal);
}
void TrophyController::Expert() {
  if (canRequestLeaderBoard) RequestLeaderboard(LeaderBoardType::scoreExpert);
}
void TrophyController::Odyssee() {
  if (canRequestLeaderBoard) RequestLeaderboard(LeaderBoardType::scoreOdyssee);
}

// One request runs at a time. A call made meanwhile is dropped, not queued, and leaves
// leaderBoardType alone, since OnScoresLoaded uses that field to name the board its scores belong
// to.
void TrophyController::RequestLeaderboard(LeaderBoardType type) {
  if (!canRequestHighscores) return;
  leaderBoardType = type;
  ClearRows();
  SetStatus(ErrorType::loading);
  scrollOffset = 0.0f;
  PlaceContent();
  // Lowered before the call, so that an answer delivered at once can raise it again without being
  // overwritten here.
  canRequestHighscores = false;
  std::weak_ptr<TrophyController*> self = self_;
  GameServiceManager::Instance().GetTopScoresForLeaderboard(
      Name(type), [self](std::vector<LeaderboardScore> scores) {
        auto alive = self.lock();
        if (!alive || !*alive) return;
        (*alive)->canRequestHighscores = true;
        (*alive)->OnScoresLoaded(std::move(scores));
      });
}

void TrophyController::OnScoresLoaded(std::vector<LeaderboardScore> scores) {
  SetStatus(ErrorType::empty);
  // Either way the tabs open at the end, so a board without scores does not keep the player from
  // choosing another.
  if (scores.empty()) {
    SetStatus(ErrorType::leaderboardEmpty);
  } else {
    ClearRows();
    const std::string id = Name(leaderBoardType);
    for (size_t i = 0; i < scores.size(); ++i) {
      const int index = static_cast<int>(i);
      const LeaderboardScore& score = scores[i];
      LeaderboardRowText text = MakeRowText(index, id, score.Value, score.Alias);
      if (score.isLocalPlayer) {
        // Below the top the own row keeps its real place; a player who never gave a name is
        // still told which row is theirs.
        if (score.Rank > 0) text.rank = std::to_string(score.Rank) + ".";
        if (text.player.empty()) text.player = MenuText("trophy.you");
      }
      // Row 0 is centred at -160, row 1 at -320 and so on, in content's units. The x of 590
      // cancels the shift of 590 * 0.52 that PlaceContent gives content, which centres the rows on
      // the panel.
      ResultItemController* row =
          ResultItemController::Create(rowLayers_, content, "highscoreItem" + std::to_string(i),
                                       Vec3{590, -kRowSpacing * index - kRowSpacing, 3}, kRows);
      row->rankText->text = text.rank;
      row->playerText->text = text.player;
      row->scoreText->text = text.score;
      row->depthText->text = text.depth;
      row->skullicon->enabled = text.showScore;
      row->scoreText->enabled = text.showScore;
      row->MarkOwn(score.isLocalPlayer);
      // The order must match the placing above, as PlaceContent works out a row's position from
      // its index here.
      highscoreItems.push_back(row);
    }
    scrollLength = kRowSpacing * static_cast<float>(scores.size()) + kScrollMargin;
    // Needed after the rows are made, to hide those that start below the visible length.
    PlaceContent();
  }
  canRequestLeaderBoard = true;
}

// The list holds plain pointers while the nodes belong to the tree: each node is detached and
// handed to the scheduler for later deletion, and the pointers are dropped with it. Rows have
// their own MenuLayers, so resetting it leaves the tabs and other buttons in layers_ untouched.
void TrophyController::ClearRows() {
  for (ResultItemController* row : highscoreItems)
    if (auto owned = row->node()->Detach())
      Engine::Instance().scheduler.DeferDelete(std::move(owned));
  highscoreItems.clear();
  rowLayers_ = MenuLayers{};
  scrollLength = 0.0f;
}

// Negative rows scroll up. The limit is held at 0 or more because std::clamp needs its upper bound
// not to be below its lower one; a short or cleared list therefore stays at 0. With 20 scores the
// length is 3240 and the limit 1368, so two presses of the down button give 800 and then 1368.
void TrophyController::Scroll(float rows) {
  const float most = std::max(0.0f, scrollLength - layout.visibleLength);
  scrollOffset = std::clamp(scrollOffset + rows * kRowSpacing, 0.0f, most);
  PlaceContent();
}

void TrophyController::PlaceContent() {
  content->localPosition =
      Vec3{kPanelCentre.x - 590.0f * kRowScale, kListTop + scrollOffset * kRowScale, 0};
  // What lies outside the visible length is not drawn (the masks of a real scroll view).
  for (size_t i = 0; i < highscoreItems.size(); ++i) {
    const float top = kRowSpacing * static_cast<float>(i) + kRowSpacing / 2;
    // A row shows only when it fits whole, give or take one unit at the bottom. At offset 0 and a
    // length of 1872, row 10 (1680 to 1840) shows and row 11 (1840 to 2000) does not; at offset
    // 800 rows 5 to 15 show.
    const bool inside =
        top >= scrollOffset && top + kRowSpacing <= scrollOffset + layout.visibleLength + 1;
    highscoreItems[i]->node()->SetActive(inside);
  }
}

void TrophyController::Close() {
  // A second tap during the fade must not start another fade and scene load.
  if (closing_) return;
  closing_ = true;
  StartCoroutine(CoClose());
}

// Setup left the overlay disabled and transparent, so it is enabled before the fade. The wait of 1
// second outlasts the 0.3 second fade, so the screen is covered when the scene changes.
Routine TrophyController::CoClose() {
  layers_.EnableButtons(false);
  overlay->enabled = true;
  Engine::Instance().tweens.Fade(overlay, Alpha(overlay->color, 1.0f), 0.3f, Ease::OutSine);
  co_await Wait(1.0);
  LoadManager::Instance().LoadScene("MainScene", 350);
}

void TrophyController::AndroidAchievement() { GameServiceManager::Instance().ShowAchievements(); }

Node* BuildTrophyScene(Engine& engine) {
  Node* root = engine.sceneRoot->CreateChild("TrophyScene");
  // screenRatio may hold no function yet; the 0 used then counts as a screen that is not tall.
  const float ratio = UIController::screenRatio ? UIController::screenRatio() : 0.0f;
  // The portrait view is letterboxed on tall screens: no offset to add (see PanelSlide).
  root->AddComponent<TrophyController>()->Setup(ratio, 0.0f);
  return root;
}

}  // namespace sh
