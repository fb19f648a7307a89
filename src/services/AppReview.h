#pragma once
// The platform's in-app review request. No store is connected in this build: requests are
// logged and counted.

namespace sh {

class AppReview {
 public:
  static AppReview& Instance();
  void RequestReview();
  int RequestCount() const { return requests_; }
  void ResetCount() { requests_ = 0; }

 private:
  int requests_ = 0;
};

}  // namespace sh
