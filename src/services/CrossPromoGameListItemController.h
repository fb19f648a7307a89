#pragma once
// One game in the promotion panel: title, description, icon, and its store page on a tap.

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "services/CrossPromoGameInfo.h"
#include "world/MenuWidgets.h"

namespace sh {

class CrossPromoGameListItemController : public Component {
 public:
  // The template's icon box, in board units.
  static constexpr float kIconSize = 150.0f;

  CrossPromoGameData game;
  TextLabel* titleText = nullptr;
  TextLabel* descText = nullptr;
  SpriteRenderer* icon = nullptr;
  MenuButton button;
  bool iconLoaded = false;
  bool iconDone = false;  // the icon's download has ended, well or not

  // A list entry from the template under `parent`; its parts drawn from `order` up.
  ~CrossPromoGameListItemController() override;
  static CrossPromoGameListItemController* Create(Node* parent, const std::string& name, Vec3 at,
                                                  int order);
  void Setup(const CrossPromoGameData& data);
  void OpenGame();

 private:
  Routine CoLoadIcon(std::string url);
  std::string picture_;  // the downloaded icon's sprite name
  MenuLayers layers_;
};

}  // namespace sh
