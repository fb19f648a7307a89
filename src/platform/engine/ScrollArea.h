#pragma once
// A vertical scroll area: a window onto a long column of rows. It moves its content node and
// shows only the rows inside the window, so a table longer than its panel stays inside it. The
// front end scrolls the topmost one with the mouse wheel, a drag or the arrow keys.

#include "platform/engine/Node.h"

namespace sh {

class ScrollArea : public Component {
 public:
  ScrollArea();
  ~ScrollArea() override;

  // The rows' parent, which this moves; its children stand at local y 0 and below.
  void SetContent(Node* content, float viewHeight);
  // The rows' extent below the content's top, margin included; scrolls back to the top.
  void SetContentLength(float length);
  float ContentLength() const { return length_; }
  float Offset() const { return offset_; }
  float MaxOffset() const;

  // Scrolls by content units (positive: further down the list) and by board units as a drag
  // moves them.
  void ScrollBy(float contentUnits);
  void DragBy(float boardUnits);

  // The active scroll area made last, which input goes to; null when none shows.
  static ScrollArea* Topmost();

 private:
  void Apply();

  Node* content_ = nullptr;
  float viewHeight_ = 0.0f;
  float length_ = 0.0f;
  float offset_ = 0.0f;
  float baseY_ = 0.0f;
};

}  // namespace sh
