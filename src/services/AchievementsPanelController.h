#pragma once
// The achievements screen: the seven achievements, earned or not, over whatever scene is open.
// It is what the platform's own achievements screen shows on this desktop build.

#include <array>
#include <set>
#include <string>

#include "platform/engine/Node.h"
#include "world/MenuWidgets.h"

namespace sh {

class Engine;

class AchievementsPanelController : public Component {
 public:
  struct Row {
    SpriteRenderer* icon = nullptr;
    TextLabel* name = nullptr;
    TextLabel* desc = nullptr;
    TextLabel* state = nullptr;
    bool earned = false;
  };

  // Above the trophy screen and its overlay, below alerts.
  static constexpr int kBaseOrder = 300;

  ~AchievementsPanelController() override;

  std::array<Row, 7> rows;
  MenuButton closeButton;

  // Opens the panel over the current scene with the achievements in `earned` marked; replaces
  // one already open.
  static AchievementsPanelController* Open(Engine& engine, const std::set<std::string>& earned);
  static AchievementsPanelController* Current();

  void Close();

 private:
  void Build(const std::set<std::string>& earned);
  MenuLayers layers_;
};

}  // namespace sh
