#pragma once
// One row of the result screen's table: rank, who or how, chain and depth.

#include <string>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class MenuLayers;

class ResultItemController : public Component {
 public:
  TextLabel* rankText = nullptr;
  TextLabel* scoreText = nullptr;
  TextLabel* playerText = nullptr;
  TextLabel* depthText = nullptr;
  SpriteRenderer* bg = nullptr;
  SpriteRenderer* skullicon = nullptr;
  SpriteRenderer* depthIcon = nullptr;

  // A row node under `parent`, its parts registered with the panel's layers at `offset` and up.
  static ResultItemController* Create(MenuLayers& layers, Node* parent, const std::string& name,
                                      Vec3 at, int offset);
  // rank 0 hides the rank.
  void Set(int rank, const std::string& player, int score, int depth);
  // The player's own row stands out in a table of everyone's.
  void MarkOwn(bool own);
};

}  // namespace sh
