#pragma once
// The accumulator of the window loop: real time in, a whole number of fixed
// 1/60 s logic steps out. The game speed multiplies the steps, never their length,
// so the logic runs the same at any display rate and any speed.

namespace sh {

class FrameClock {
 public:
  static constexpr double kStep = 1.0 / 60.0;
  // A stall (debugger, dragged window) is not caught up beyond this much real time.
  static constexpr double kMaxCatchUp = 0.25;

  // 1, 2 or 4; anything else is refused (false) and the speed stays.
  bool SetSpeed(int speed);
  int Speed() const { return speed_; }
  // While set, the game runs at least at kHurrySpeed (turns the player only watches).
  static constexpr int kHurrySpeed = 2;
  void SetHurry(bool hurry) { hurry_ = hurry; }
  bool Hurry() const { return hurry_; }
  int EffectiveSpeed() const { return hurry_ && speed_ < kHurrySpeed ? kHurrySpeed : speed_; }

  // Adds `realSeconds` of display time; returns the logic steps to run now.
  int Advance(double realSeconds);
  // Real seconds until the next logic step is due.
  double UntilNextStep() const { return accumulator_ < kStep ? kStep - accumulator_ : 0.0; }

 private:
  double accumulator_ = 0.0;
  int speed_ = 1;
  bool hurry_ = false;
};

}  // namespace sh
