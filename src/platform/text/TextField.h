#pragma once
// A one-line text field: typed text, a caret, backspace and delete, paste, and a length limit
// counted in characters. The front end feeds it keyboard text while it has the focus; it shows
// itself through a TextLabel with a blinking caret.

#include <functional>
#include <string>
#include <string_view>

#include "platform/engine/Node.h"
#include "platform/engine/SpriteRenderer.h"

namespace sh {

class TextField : public Component {
 public:
  TextLabel* label = nullptr;  // shows text and caret; set by whoever builds the field
  std::string placeholder;     // shown while empty and not focused
  size_t characterLimit = 0;   // 0: no limit
  // Only ASCII letters and digits are taken; anything else typed or pasted is refused.
  bool lettersAndDigitsOnly = false;
  std::function<void()> onChanged;
  std::function<void()> onSubmit;  // Enter

  ~TextField() override;

  // The field that receives typed text, or null.
  static TextField* Focused();
  void Focus();
  void Blur();
  bool HasFocus() const { return Focused() == this; }

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  size_t Caret() const { return caret_; }  // in characters

  // Keyboard: typed or pasted text (UTF-8; line breaks and control characters are dropped),
  // and the editing keys.
  void Insert(std::string_view utf8);
  void Backspace();
  void Delete();
  void MoveCaret(int characters);
  void Home();
  void End();
  void Submit();

  // The label's text at game time `time`: the caret blinks twice a second.
  void Refresh(double time);

 private:
  size_t CharacterCount() const;
  size_t ByteOffset(size_t character) const;
  void Changed();

  std::string text_;
  size_t caret_ = 0;
};

}  // namespace sh
