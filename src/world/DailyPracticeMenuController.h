#pragma once
// "Earlier days": a month of days to practise the daily of, from the daily's first day up to
// yesterday by the server's clock. A day chosen starts that day's run for practice.

#include <array>
#include <functional>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"
#include "world/DailyTime.h"
#include "world/MenuWidgets.h"

namespace sh {

class DailyController;

class DailyPracticeMenuController : public Component {
 public:
  static constexpr int kCells = 42;  // six weeks, Monday first

  TextLabel* titleText = nullptr;
  TextLabel* monthText = nullptr;
  TextLabel* descText = nullptr;
  MenuButton closeButton;
  MenuButton previousButton;
  MenuButton nextButton;
  // The cells of the month shown; a cell's day is 0 when it lies outside the month.
  std::array<MenuButton, kCells> dayButtons;
  std::array<int, kCells> cellDays{};
  DailyController* dailyController = nullptr;
  std::function<void()> onClose;  // after Close, not after a day was chosen

  // Shows the month of the latest day that can be practised when the server's today is `today`.
  void Display(LocalDateTime today);
  // Another month, one back (-1) or on (+1), within the days that can be practised.
  void ShowMonth(int year, int month);
  void Step(int months);
  void Choose(int day);
  void Close();

  int shownYear() const { return year_; }
  int shownMonth() const { return month_; }

 private:
  void Build();
  void Leave(bool chosen);

  MenuLayers layers_;
  LocalDateTime today_;
  int year_ = 0;
  int month_ = 0;
  bool closing_ = false;
};

}  // namespace sh
