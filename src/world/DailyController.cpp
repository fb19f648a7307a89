/*
 * Runs the daily flow as a chain of coroutines. Load fetches the server's date and weighs it
 * against the stored "fixedDailyTime" and "ID": without an id the name menu opens, a new date
 * starts the run, and the same date shows the results. A failed step ends in DisplayError, which
 * stops the spinner and gives the main buttons back. The menus made here get a pointer to this
 * controller, so that they can carry the flow on. A ranked run and a practice both load the same
 * scene in mode "daily"; only the practice day held in memory tells them apart.
 */
#include "world/DailyController.h"

#include "platform/engine/ActivityIndicator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "world/DailyMenuSlide.h"
#include "world/DailyPractice.h"
#include "world/DailyPracticeMenuController.h"
#include "world/DailyProtocol.h"
#include "world/DailyResultMenuController.h"
#include "world/DailyTable.h"
#include "world/LoadManager.h"
#include "world/UsernameMenuController.h"

namespace sh {

namespace {
// Saved at once, so the value does not wait for some later save.
void StorePreference(const char* key, const std::string& value) {
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetString(key, value);
  prefs.Save();
}
}  // namespace

DailyController::~DailyController() {
  if (spinning_) ActivityIndicator::Stop();
}

void DailyController::Spin(bool on) {
  spinning_ = on;
  if (on)
    ActivityIndicator::Start();
  else
    ActivityIndicator::Stop();
}

void DailyController::SetMainButtonsEnabled(bool enabled) {
  if (setMainButtons) setMainButtons(enabled);
}

void DailyController::Load() { StartCoroutine(CoGetServerTime()); }

Routine DailyController::CoGetServerTime() {
  using Type = DailyErrorController::DailyErrorType;
  // Off during the requests, so the menu cannot start a second flow meanwhile. DisplayError turns
  // them on again; the other ways out of this coroutine leave them off.
  SetMainButtonsEnabled(false);
  Spin(true);
  Engine& engine = Engine::Instance();
  const DailyServerSettings& server = DailyServerSettings::Current();
  if (!engine.web.NetworkReachable()) {
    DisplayError(Type::nointernet);
    co_return;
  }
  WebResponse probe;
  co_await CoSendWebRequest(ProbeRequest(server), probe);
  // A failed probe counts as no internet. Only once it has passed is a failed time request put
  // down to the server.
  if (probe.Failed()) {
    DisplayError(Type::nointernet);
    co_return;
  }
  WebResponse time;
  co_await CoSendWebRequest(TimeRequest(server), time);
  if (time.Failed() || time.body.empty()) {
    DisplayError(Type::servererror);
    co_return;
  }
  // An answer that is not a time is as useless as none.
  const std::optional<LocalDateTime> now = ServerTimeToLocal(time.body);
  if (!now) {
    // The body can be of any length, so the log gets its first 40 characters at most.
    Log::Warning("The score server's time is not ddMMyyyyHHmmss: '{0}'", time.body.substr(0, 40));
    DisplayError(Type::servererror);
    co_return;
  }

  const std::string fixed = engine.prefs.GetString("fixedDailyTime", "");
  // Without an id no run was played: a game closed in the name menu has its day fixed but
  // must ask for the name again rather than show the table or start a run with no name.
  const bool named = !engine.prefs.GetString("ID", "").empty();
  if (fixed.empty() || !named) {
    // Fixed before the name is asked for; CoGetID empties it again when no id comes back.
    StorePreference("fixedDailyTime", FormatDailyTime(*now));
    if (!named)
      StartCoroutine(CoLoadUsernameMenu());
    else
      StartDaily();
    co_return;
  }
  // A stored day that cannot be read is no day: the run starts as on a new date.
  const std::optional<LocalDateTime> day = ParseDailyTime(fixed);
  // Only the date counts, not the hour: with 25 December 08:00 stored, 23:00 that day leads to the
  // results and 00:01 on the 26th starts a new run.
  if (!day || !day->SameDate(*now)) {
    // Stored before the run starts, not at its end: while it stays stored, another Load on this
    // date shows the results, finished run or not.
    StorePreference("fixedDailyTime", FormatDailyTime(*now));
    StartDaily();
    co_return;
  }
  // DisplayResults does not stop the spinner itself, unlike DisplayError.
  Spin(false);
  DisplayResults(*now);
}

Routine DailyController::CoLoadUsernameMenu() {
  Spin(false);
  Node* menu = CreateMenu("UsernameMenu");
  auto* names = menu->AddComponent<UsernameMenuController>();
  names->dailyController = this;
  names->Setup();
  // Nothing is awaited here, so this statement is what makes the function a coroutine.
  co_return;
}

Routine DailyController::CoGetID() {
  Spin(true);
  WebResponse answer;
  co_await CoSendWebRequest(IdRequest(DailyServerSettings::Current()), answer);
  // An answer with nothing left after cleaning is handled like a failed request.
  const std::string id = answer.Failed() ? std::string() : CleanUserId(answer.body);
  if (id.empty()) {
    // Takes back the day fixed by CoGetServerTime, as no run was played.
    StorePreference("fixedDailyTime", "");
    SetMainButtonsEnabled(true);
    DisplayError(DailyErrorController::DailyErrorType::servererror);
    co_return;
  }
  StorePreference("ID", id);
  StartDaily();
}

void DailyController::StartDaily() { StartCoroutine(CoStartDaily()); }

Routine DailyController::CoStartDaily() {
  Spin(false);
  // A practice day left set would win over "fixedDailyTime" in DailyRunDayText, and the ranked run
  // would get the wrong day.
  EndDailyPractice();
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetString("gameMode", "daily");
  prefs.SetBool("dailyDone", true);
  prefs.Save();
  // No outro is drawn: the daily's screen waits two seconds, then loads the board.
  co_await Wait(2.0);
  LoadManager::Instance().LoadScene("GameScene", 350);
}

void DailyController::StartPractice(LocalDateTime day) {
  // Set before the scene loads, so that DailyRunDayText already gives the practised day there.
  BeginDailyPractice(day);
  Log::Info("Practising the daily of {0}", IsoDateText(day));
  StartCoroutine(CoStartPractice());
}

Routine DailyController::CoStartPractice() {
  // Only the mode: the day fixed for today's daily and its once-a-day mark stay as they are.
  Preferences& prefs = Engine::Instance().prefs;
  prefs.SetString("gameMode", "daily");
  prefs.Save();
  // Long enough for the month menu to slide out on this controller, which takes 0.5 s.
  co_await Wait(2.0);
  LoadManager::Instance().LoadScene("GameScene", 350);
}

DailyPracticeMenuController* DailyController::DisplayPracticeMonth(LocalDateTime today,
                                                                   std::function<void()> onClose) {
  Node* menu = CreateMenu("DailyPracticeMenu");
  auto* month = menu->AddComponent<DailyPracticeMenuController>();
  month->dailyController = this;
  month->onClose = std::move(onClose);
  month->Display(today);
  return month;
}

void DailyController::DisplayError(DailyErrorController::DailyErrorType type) {
  Spin(false);
  SetMainButtonsEnabled(true);
  Node* menu = CreateMenu("DailyErrorMenu");
  auto* error = menu->AddComponent<DailyErrorController>();
  error->dailyController = this;
  error->Display(type);
}

DailyResultMenuController* DailyController::DisplayResults(LocalDateTime time) {
  Node* menu = CreateMenu("DailyResultMenu");
  auto* results = menu->AddComponent<DailyResultMenuController>();
  results->dailyController = this;
  results->Display(time);
  return results;
}

Node* DailyController::CreateMenu(const char* name) {
  Node* parent = mainAnchor ? mainAnchor : node();
  Node* menu = parent->CreateChild(name);
  // Placed at the slide's start right away, so the menu is not seen at the centre before its slide
  // begins.
  menu->localPosition = Vec3{0.0f, kDailyMenuStartY, 0.0f};
  return menu;
}

}  // namespace sh
