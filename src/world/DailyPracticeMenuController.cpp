/*
 * Shows one month as a grid of day buttons and starts a practice of the day tapped. Display builds
 * the widgets and opens a first month through ShowMonth, which Step calls again to turn the page.
 * Each button is bound once to its cell, not to a day, and looks up cellDays when tapped, so
 * ShowMonth has to keep that table in step with the labels. Choose and Close both end in Leave,
 * which acts once and hands the slide out to dailyController.
 */
#include "world/DailyPracticeMenuController.h"

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "world/BackClosable.h"
#include "world/DailyController.h"
#include "world/DailyMenuSlide.h"
#include "world/DailyPractice.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
constexpr int kBase = 200;  // above the day's results menu it opens from
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
constexpr float kCellStep = 150.0f;
constexpr float kGridTop = 290.0f;

// Puts months on one line, so comparing and stepping work across years: December 2026 is 2026 * 12
// + 11 = 24323 and January 2027 is 24324.
int MonthIndex(int year, int month) { return year * 12 + (month - 1); }

LocalDateTime Yesterday(const LocalDateTime& today) {
  using namespace std::chrono;
  // Going through sys_days carries over months and years: the day before 1 January 2027 is 31
  // December 2026.
  const year_month_day before{sys_days{year{today.year} / today.month / today.day} - days{1}};
  return LocalDateTime{static_cast<int>(before.year()), static_cast<int>(unsigned(before.month())),
                       static_cast<int>(unsigned(before.day()))};
}

// 0 for Monday to 6 for Sunday.
int WeekdayOfFirst(int y, int m) {
  using namespace std::chrono;
  const weekday first{sys_days{year{y} / m / 1}};
  // c_encoding counts from Sunday as 0, so Sunday gives (0 + 6) % 7 = 6 and Monday (1 + 6) % 7 =
  // 0.
  return static_cast<int>((first.c_encoding() + 6) % 7);
}

int DaysIn(int y, int m) {
  using namespace std::chrono;
  // The calendar's last day takes care of leap years: 28 for February 2027, 29 for February 2028.
  return static_cast<int>(unsigned(year_month_day_last{year{y} / month(m) / last}.day()));
}

// Splits at any run of whitespace, so double spaces give no empty words.
std::vector<std::string> Words(const std::string& text) {
  std::istringstream in(text);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}
}  // namespace

void DailyPracticeMenuController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  // As large as the day's results menu below it, which it covers.
  layers_.Panel(root, "bg", "panel", c + Vec3{0, -90, 0}, Vec2{1160, 1680}, kBg);
  titleText = layers_.Text(root, "titleText", c + Vec3{0, 660, 0}, 60, kText);
  titleText->color = kMenuInk;
  closeButton = layers_.Button(root, "closeButton", "buttonRound", c + Vec3{520, 720, 0},
                               Vec2{120, 120}, kButtons, [this] { Close(); });
  layers_.Sprite(closeButton.node, "closeButtonIcon", "iconClose", Vec3{0, 0, 0}, Vec2{64, 64},
                 kButtons + 1);
  monthText = layers_.Text(root, "monthText", c + Vec3{0, 500, 0}, 52, kText);
  monthText->color = kMenuInk;
  previousButton = layers_.Button(root, "previousButton", "buttonRound", c + Vec3{-420, 500, 0},
                                  Vec2{110, 110}, kButtons, [this] { Step(-1); });
  layers_.Sprite(previousButton.node, "previousIcon", "iconBack", Vec3{0, 0, 0}, Vec2{60, 60},
                 kButtons + 1);
  nextButton = layers_.Button(root, "nextButton", "buttonRound", c + Vec3{420, 500, 0},
                              Vec2{110, 110}, kButtons, [this] { Step(1); });
  SpriteRenderer* on = layers_.Sprite(nextButton.node, "nextIcon", "iconBack", Vec3{0, 0, 0},
                                      Vec2{60, 60}, kButtons + 1);
  // A negative width mirrors the back icon, so one image serves both arrows.
  on->node()->localScale = Vec2{-1.0f, 1.0f};
  const std::vector<std::string> weekdays = Words(MenuText("calendar.weekdays"));
  for (int col = 0; col < 7; ++col) {
    TextLabel* label =
        layers_.Text(root, "weekday" + std::to_string(col),
                     c + Vec3{(static_cast<float>(col) - 3.0f) * kCellStep, 390, 0}, 38, kText);
    label->color = kMenuInk;
    // A translation with fewer than seven words leaves the last headings blank instead of reading
    // past the list.
    label->text = col < static_cast<int>(weekdays.size()) ? weekdays[col] : "";
  }
  for (int i = 0; i < kCells; ++i) {
    // Rows of seven, centred on the fourth column. Cell 9 is column 2 of row 1: x = (2 - 3) * 150
    // = -150 and y = 290 - 150 = 140.
    const Vec3 at{static_cast<float>(i % 7 - 3) * kCellStep,
                  kGridTop - static_cast<float>(i / 7) * kCellStep, 0};
    dayButtons[i] = layers_.Button(root, "day" + std::to_string(i), "button", c + at,
                                   Vec2{136, 126}, kButtons, [this, i] { Choose(cellDays[i]); });
  }
  descText = layers_.Text(root, "descText", c + Vec3{0, -700, 0}, 36, kText);
  descText->color = kMenuInk;
  descText->wrapWidth = 1020;
  root->AddComponent<BackClosable>()->onBack = [this] { Close(); };
  layers_.Stack(kBase);
}

// Call it once per node, since Build adds the widgets anew each time.
void DailyPracticeMenuController::Display(LocalDateTime today) {
  Build();
  node()->name = "DailyPracticeMenu";
  // Must be set before ShowMonth, which judges every day against it.
  today_ = today;
  titleText->text = MenuText("daily.practice.title");
  const LocalDateTime latest = Yesterday(today);
  // Yesterday is the latest day on offer. If even that is too early, no day is open, and today's
  // month is shown with all its days greyed.
  const bool any = CanPractise(latest, today);
  descText->text = MenuText(any ? "daily.practice.desc" : "daily.practice.none");
  if (any)
    ShowMonth(latest.year, latest.month);
  else
    ShowMonth(today.year, today.month);
  node()->GetComponent<BackClosable>()->MarkShown();
  StartCoroutine(CoSlideDailyMenuIn(node()));
}

void DailyPracticeMenuController::ShowMonth(int year, int month) {
  year_ = year;
  month_ = month;
  monthText->text =
      MenuText("calendar.month." + std::to_string(month)) + " " + std::to_string(year);
  const int first = WeekdayOfFirst(year, month);
  const int days = DaysIn(year, month);
  static const Color kPast = Color::White();
  static const Color kNot = Color::Bytes(150, 140, 130);
  for (int i = 0; i < kCells; ++i) {
    // The grid starts on a Monday, so the first cells may lie before the month. December 2026
    // starts on a Tuesday (first = 1): cell 0 gives 0 and is hidden, cell 1 gives day 1 and cell
    // 31 gives day 31.
    const int day = i - first + 1;
    const bool inMonth = day >= 1 && day <= days;
    // 0 marks a cell without a day, which Choose turns away.
    cellDays[i] = inMonth ? day : 0;
    MenuButton& b = dayButtons[i];
    b.node->SetActive(inMonth);
    if (!inMonth) continue;
    const bool open = CanPractise(LocalDateTime{year, month, day}, today_);
    b.text->text = std::to_string(day);
    b.bg->color = open ? kPast : kNot;
    b.text->color = open ? Color::Bytes(58, 40, 30) : Color::Bytes(110, 100, 92);
    // Days that cannot be practised stay visible in grey but take no taps.
    b.collider->enabled = open && !closing_;
  }
  const LocalDateTime latest = Yesterday(today_);
  const int shown = MonthIndex(year, month);
  // An arrow shows only while there is a month to turn to. On 1 January 2027 yesterday still lies
  // in December, so no arrow leads to January yet.
  previousButton.node->SetActive(shown > MonthIndex(kFirstDailyDay.year, kFirstDailyDay.month));
  nextButton.node->SetActive(shown < MonthIndex(latest.year, latest.month));
  previousButton.collider->enabled = !closing_;
  nextButton.collider->enabled = !closing_;
  closeButton.collider->enabled = !closing_;
}

void DailyPracticeMenuController::Step(int months) {
  if (closing_) return;
  const int index = MonthIndex(year_, month_) + months;
  const LocalDateTime latest = Yesterday(today_);
  // The same limits as the arrows, for a call that does not come from a visible one.
  if (index < MonthIndex(kFirstDailyDay.year, kFirstDailyDay.month) ||
      index > MonthIndex(latest.year, latest.month))
    return;
  // Undoes MonthIndex: 24324 / 12 = 2027 and 24324 % 12 + 1 = 1, January 2027.
  ShowMonth(index / 12, index % 12 + 1);
}

void DailyPracticeMenuController::Choose(int day) {
  if (closing_ || day <= 0) return;
  const LocalDateTime chosen{year_, month_, day};
  // Checked here as well, so the rule does not rest on the button's collider alone.
  if (!CanPractise(chosen, today_)) return;
  Leave(true);
  if (dailyController) dailyController->StartPractice(chosen);
}

void DailyPracticeMenuController::Close() { Leave(false); }

void DailyPracticeMenuController::Leave(bool chosen) {
  if (closing_) return;
  // From here on a second tap or the back key changes nothing.
  closing_ = true;
  node()->GetComponent<BackClosable>()->MarkClosed();
  layers_.EnableButtons(false);
  // Stops a slide in that still waits to add its particles.
  StopAllCoroutines();
  // After a choice nobody is called back, because StartPractice goes on to load the board.
  std::function<void()> gone = chosen ? nullptr : onClose;
  if (!dailyController) return;
  // Runs on the controller because the slide out destroys this node, and this component with it.
  dailyController->StartCoroutine(
      CoSlideDailyMenuOut(node(), 2000.0f, 0.4f, Ease::OutBack, 0.5, std::move(gone)));
}

}  // namespace sh
