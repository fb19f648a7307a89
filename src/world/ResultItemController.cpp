/*
 * Builds a table row as a node with sprites and labels registered in the caller's layers, then
 * fills and tints it on request. Create must come first, because Set and MarkOwn use the parts it
 * stores without checking them.
 */
#include "world/ResultItemController.h"

#include "world/MenuWidgets.h"

namespace sh {

ResultItemController* ResultItemController::Create(MenuLayers& layers, Node* parent,
                                                   const std::string& name, Vec3 at, int offset) {
  Node* row = parent->CreateChild(name);
  row->localPosition = at;
  auto* item = row->AddComponent<ResultItemController>();
  item->bg = layers.Sprite(row, "bg", "panelDark", Vec3{0, 0, 0}, Vec2{2200, 160}, offset);
  item->bg->drawMode = SpriteRenderer::DrawMode::Sliced;
  // Labels and icons sit one step above the plate, which is drawn at `offset` itself.
  item->rankText = layers.Text(row, "rankText", Vec3{-980, 0, 0}, 70, offset + 1);
  item->playerText = layers.Text(row, "playerText", Vec3{-880, 0, 0}, 64, offset + 1);
  item->playerText->align = TextLabel::Align::Left;
  item->skullicon =
      layers.Sprite(row, "skullicon", "skullNormal", Vec3{420, 0, 0}, Vec2{110, 110}, offset + 1);
  item->scoreText = layers.Text(row, "scoreText", Vec3{560, 0, 0}, 70, offset + 1);
  item->depthIcon =
      layers.Sprite(row, "depthIcon", "iconDepth", Vec3{760, 0, 0}, Vec2{110, 110}, offset + 1);
  item->depthText = layers.Text(row, "depthText", Vec3{900, 0, 0}, 70, offset + 1);
  return item;
}

void ResultItemController::Set(int rank, const std::string& player, int score, int depth) {
  // A rank of 0 or less gives an empty, disabled label; 3 gives "3.".
  rankText->enabled = rank > 0;
  rankText->text = rank > 0 ? std::to_string(rank) + "." : "";
  playerText->text = player;
  scoreText->text = std::to_string(score);
  depthText->text = std::to_string(depth);
}

void ResultItemController::MarkOwn(bool own) {
  static const Color kOwn = Color::Bytes(255, 208, 65);
  // The icons keep their own colours. Passing false puts white back, so a marked row can be
  // unmarked.
  for (TextLabel* t : {rankText, playerText, scoreText, depthText})
    t->color = own ? kOwn : Color::White();
  bg->color = own ? Color::Bytes(150, 120, 70) : Color::White();
}

}  // namespace sh
