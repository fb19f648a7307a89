#pragma once
// The platform's alert: a title, a message and one or two buttons, each with its callback.

#include <functional>
#include <string>

namespace sh {

struct AlertContent {
  std::string title;
  std::string message;
  std::string confirmText;
  std::function<void()> onConfirm;
  std::string cancelText;  // empty: no cancel button
  std::function<void()> onCancel;
};

class AlertDialog {
 public:
  virtual ~AlertDialog() = default;
  virtual void Show(AlertContent alert) = 0;
  virtual bool IsShowing() const = 0;
};

}  // namespace sh
