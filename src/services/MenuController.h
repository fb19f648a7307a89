#pragma once
// What the pop-up menus (settings, quit, login, language) share: the slide in and out, and the
// rule that while a menu is open every other control tagged "button" is inert. A menu asked to
// open while another one slides is refused.

#include <cstdint>
#include <vector>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "world/MenuWidgets.h"

namespace sh {

class MenuController : public Component {
 public:
  ~MenuController() override;

  // False (logged) while any menu is sliding in or out.
  static bool CanOpen();
  // The open menus, the newest last.
  static const std::vector<MenuController*>& Open() { return open_; }
  bool IsSliding() const { return sliding_; }
  bool IsLeaving() const { return leaving_; }
  // When it was shown, against the back key's other panels (BackClosable::NextStamp).
  uint64_t ShownAt() const { return shownAt_; }

  // Makes every other "button" inert and slides the menu in; false when refused.
  bool ShowMenu();
  // Slides out, wakes the buttons again and destroys the menu. A second call does nothing.
  void HideMenu();

  // Every control tagged "button" under `root`, except those under `keep`, on or off.
  static void SetButtonsActive(Node& root, bool active, const Node* keep = nullptr);

 protected:
  MenuLayers layers_;
  // Base draw order of the menu's parts; its particles go to 101 (in front of it).
  static constexpr int kMenuBase = 60;
  static constexpr int kParticleOrder = 101;

 private:
  Routine CoShow();
  Routine CoHide();

  bool sliding_ = false;
  bool leaving_ = false;
  uint64_t shownAt_ = 0;
  static thread_local std::vector<MenuController*> open_;
};

// Finds the open menu of a type, or null.
template <class T>
T* FindOpenMenu() {
  for (MenuController* m : MenuController::Open())
    if (auto* t = dynamic_cast<T*>(m); t && !t->IsLeaving()) return t;
  return nullptr;
}

}  // namespace sh
