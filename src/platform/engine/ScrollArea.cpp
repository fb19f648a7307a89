/*
 * Keeps a per-thread list of live scroll areas in creation order and moves one content node per
 * area. Every change of content, length or offset ends in Apply, which places the content and
 * switches its rows on or off. The offset is held in the content's own units and starts at 0 at
 * the top.
 */
#include "platform/engine/ScrollArea.h"

#include <algorithm>
#include <vector>

namespace sh {

namespace {
std::vector<ScrollArea*>& Areas() {
  static thread_local std::vector<ScrollArea*> areas;
  return areas;
}
// A row counts as inside while its centre is this far within the window.
constexpr float kRowHalf = 80.0f;
}  // namespace

ScrollArea::ScrollArea() { Areas().push_back(this); }

ScrollArea::~ScrollArea() { std::erase(Areas(), this); }

ScrollArea* ScrollArea::Topmost() {
  for (auto it = Areas().rbegin(); it != Areas().rend(); ++it)
    if ((*it)->node() && (*it)->node()->ActiveInHierarchy() && (*it)->content_) return *it;
  return nullptr;
}

void ScrollArea::SetContent(Node* content, float viewHeight) {
  content_ = content;
  viewHeight_ = viewHeight;
  // The current y becomes the unscrolled position, so pass content that is not already scrolled.
  baseY_ = content->localPosition.y;
  offset_ = 0.0f;
  Apply();
}

void ScrollArea::SetContentLength(float length) {
  length_ = length;
  offset_ = 0.0f;
  Apply();
}

float ScrollArea::MaxOffset() const { return std::max(0.0f, length_ - viewHeight_); }

void ScrollArea::ScrollBy(float contentUnits) {
  offset_ = std::clamp(offset_ + contentUnits, 0.0f, MaxOffset());
  Apply();
}

void ScrollArea::DragBy(float boardUnits) {
  if (!content_) return;
  const float scale = content_->WorldScale().y;
  // With a world scale of 0.5, a drag of 10 board units scrolls 20 content units.
  if (scale > 0.0f) ScrollBy(boardUnits / scale);
}

void ScrollArea::Apply() {
  if (!content_) return;
  content_->localPosition.y = baseY_ + offset_ * content_->localScale.y;
  for (const auto& row : content_->Children()) {
    const float y = row->localPosition.y + offset_;
    // With a view height of 600, rows show from -80 down to -520.
    row->SetActive(y <= -kRowHalf && y >= -viewHeight_ + kRowHalf);
  }
}

}  // namespace sh
