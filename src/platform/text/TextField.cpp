/*
 * Edits one line of UTF-8 text whose caret is counted in characters while text_ is stored in
 * bytes. ByteOffset turns one into the other before the string is changed, so edits fall on
 * character boundaries. Text comes in through Insert, which cleans it and cuts it to the limit;
 * SetText clears the field and goes the same way. Changed runs after text and caret are both
 * updated, so onChanged sees them agree.
 */
#include "platform/text/TextField.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace sh {

namespace {
// One focus per thread; the destructor clears it so that Focused() does not return a destroyed
// field.
thread_local TextField* g_focused = nullptr;

bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Whole characters of valid-looking UTF-8, without control characters.
std::string Clean(std::string_view in) {
  std::string out;
  for (size_t i = 0; i < in.size();) {
    const unsigned char c = static_cast<unsigned char>(in[i]);
    size_t len = c < 0x80           ? 1
                 : (c >> 5) == 0x6  ? 2
                 : (c >> 4) == 0xE  ? 3
                 : (c >> 3) == 0x1E ? 4
                                    : 0;
    if (len == 0 || i + len > in.size()) {
      ++i;  // a stray byte
      continue;
    }
    bool whole = true;
    for (size_t k = 1; k < len; ++k)
      whole = whole && IsContinuation(static_cast<unsigned char>(in[i + k]));
    if (whole && !(len == 1 && (c < 0x20 || c == 0x7F))) out.append(in.substr(i, len));
    // After a broken sequence only its first byte is skipped: in 0xC3 'A' the 'A' is read again
    // and kept.
    i += whole ? len : 1;
  }
  return out;
}
}  // namespace

TextField::~TextField() {
  if (g_focused == this) g_focused = nullptr;
}

TextField* TextField::Focused() { return g_focused; }
void TextField::Focus() { g_focused = this; }
void TextField::Blur() {
  if (g_focused == this) g_focused = nullptr;
}

size_t TextField::CharacterCount() const {
  size_t n = 0;
  for (char c : text_) n += IsContinuation(static_cast<unsigned char>(c)) ? 0 : 1;
  return n;
}

size_t TextField::ByteOffset(size_t character) const {
  size_t seen = 0;
  for (size_t i = 0; i < text_.size(); ++i) {
    if (IsContinuation(static_cast<unsigned char>(text_[i]))) continue;
    if (seen == character) return i;
    ++seen;
  }
  // Reached for a caret at the end: in "aé" character 1 starts at byte 1, and character 2 gives 3,
  // the size.
  return text_.size();
}

void TextField::SetText(std::string_view text) {
  text_.clear();
  caret_ = 0;
  Insert(text);
}

void TextField::Insert(std::string_view utf8) {
  std::string clean = Clean(utf8);
  if (lettersAndDigitsOnly)
    std::erase_if(clean, [](char c) {
      return !((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
    });
  // The inner min keeps the subtraction from wrapping when the limit was lowered below the current
  // length. Limit 10 with 8 characters leaves room for 2.
  size_t room =
      characterLimit == 0 ? SIZE_MAX : characterLimit - std::min(characterLimit, CharacterCount());
  size_t added = 0;
  size_t end = 0;
  while (end < clean.size() && added < room) {
    ++end;
    while (end < clean.size() && IsContinuation(static_cast<unsigned char>(clean[end]))) ++end;
    ++added;
  }
  if (added == 0) return;
  text_.insert(ByteOffset(caret_), clean, 0, end);
  caret_ += added;
  Changed();
}

void TextField::Backspace() {
  if (caret_ == 0) return;
  const size_t from = ByteOffset(caret_ - 1);
  text_.erase(from, ByteOffset(caret_) - from);
  --caret_;
  Changed();
}

void TextField::Delete() {
  if (caret_ >= CharacterCount()) return;
  const size_t from = ByteOffset(caret_);
  text_.erase(from, ByteOffset(caret_ + 1) - from);
  Changed();
}

void TextField::MoveCaret(int characters) {
  // Signed, so that caret 1 moved by -3 becomes -2 and is clamped to 0 instead of wrapping.
  const long next = static_cast<long>(caret_) + characters;
  caret_ = static_cast<size_t>(std::clamp(next, 0L, static_cast<long>(CharacterCount())));
}

void TextField::Home() { caret_ = 0; }
void TextField::End() { caret_ = CharacterCount(); }

void TextField::Submit() {
  if (onSubmit) onSubmit();
}

void TextField::Changed() {
  if (onChanged) onChanged();
}

void TextField::Refresh(double time) {
  if (!label) return;
  if (!HasFocus()) {
    label->text = text_.empty() ? placeholder : text_;
    return;
  }
  // Shown in the first half of each second: at 2.3 the bar, at 2.7 a space in its place.
  const bool caretShown = std::fmod(time, 1.0) < 0.5;
  std::string shown = text_;
  shown.insert(ByteOffset(caret_), caretShown ? "|" : " ");
  label->text = shown;
}

}  // namespace sh
