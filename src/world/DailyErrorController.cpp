/*
 * Shows one of two error texts on a panel and slides it away on close. Display builds the widgets,
 * picks the text by the error's name and starts the slide in. Close runs the slide out on
 * dailyController, so that pointer must be set before the button can be pressed.
 */
#include "world/DailyErrorController.h"

#include <string>

#include "world/DailyController.h"
#include "world/DailyMenuSlide.h"
#include "world/PanelSlide.h"

namespace sh {

namespace {
constexpr int kBase = 100;
enum Offset : int { kBg = 0, kText = 2, kButtons = 3 };
}  // namespace

// The name is also the end of a menu text key, as in daily.error.nointernet, so changing it here
// breaks the lookup.
std::string_view Name(DailyErrorController::DailyErrorType type) {
  return type == DailyErrorController::DailyErrorType::nointernet ? "nointernet" : "servererror";
}

void DailyErrorController::Build() {
  Node* root = node();
  const Vec3 c = kPanelCentre;
  layers_.Panel(root, "bg", "panel", c, Vec2{1000, 560}, kBg);
  errorText = layers_.Text(root, "errorText", c + Vec3{0, 60, 0}, 48, kText);
  errorText->color = kMenuInk;
  errorText->wrapWidth = 860;
  closeButton = layers_.Button(root, "closeButton", "button", c + Vec3{0, -170, 0}, Vec2{400, 130},
                               kButtons, [this] { Close(); });
  closeButton.text->text = MenuText("button.close");
  layers_.Stack(kBase);
}

void DailyErrorController::Display(DailyErrorType error) {
  Build();
  node()->name = "DailyErrorMenu";
  errorText->text = MenuText("daily.error." + std::string(Name(error)));
  layers_.EnableButtons(true);
  StartCoroutine(CoSlideDailyMenuIn(node()));
}

void DailyErrorController::Close() {
  if (closing_) return;
  closing_ = true;
  layers_.EnableButtons(false);
  // Ends a slide in that is still waiting to add its particles.
  StopAllCoroutines();
  dailyController->StartCoroutine(
      CoSlideDailyMenuOut(node(), 2000.0f, 0.4f, Ease::OutBack, 0.5, nullptr));
}

}  // namespace sh
