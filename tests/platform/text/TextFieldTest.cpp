/*
 * Drives a TextField through its editing calls and checks the text, the caret, the change callback
 * and what its label shows. The field is a component of a Node, and its label changes are checked
 * after Refresh, whose time argument decides the caret's blink phase. Focus is shared state, read
 * through TextField::Focused(), and has to be cleared when the focused field is destroyed with its
 * node.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/engine/Node.h"
#include "platform/text/TextField.h"

namespace sh {
namespace {

TEST(TextField, EditingKeepsTheCaretOnWholeCharactersWithinTheLimit) {
  struct Case {
    const char* name;
    size_t limit;
    std::function<void(TextField&)> edit;
    std::string text;
    size_t caret;
  };
  // A limit of 0 means no limit. Caret and limit both count characters: "äöüß" with limit 3 keeps
  // "äöü" and caret 3, although that is six bytes in UTF-8.
  const Case cases[] = {
      {"typing", 0, [](TextField& f) { f.Insert("Jo Doe!"); }, "Jo Doe!", 7},
      {"backspace at the caret", 0,
       [](TextField& f) {
         f.Insert("abcd");
         // The caret goes from 4 to 2, so Backspace removes "b" and leaves it at 1.
         f.MoveCaret(-2);
         f.Backspace();
       },
       "acd", 1},
      {"delete and home", 0,
       [](TextField& f) {
         f.Insert("abc");
         f.Home();
         f.Delete();
         f.Insert("X");
       },
       "Xbc", 1},
      {"caret stays inside", 0,
       [](TextField& f) {
         f.Insert("ab");
         // Moves past either end stop there: -9 gives 0, where Backspace has nothing to remove,
         // and 9 gives 2, where Delete has nothing.
         f.MoveCaret(-9);
         f.Backspace();
         f.MoveCaret(9);
         f.Delete();
       },
       "ab", 2},
      {"limit cuts a paste", 5, [](TextField& f) { f.Insert("abcdefgh"); }, "abcde", 5},
      {"limit counts characters, not bytes", 3, [](TextField& f) { f.Insert("äöüß"); }, "äöü", 3},
      {"backspace takes a whole character", 0,
       [](TextField& f) {
         f.Insert("aé");
         f.Backspace();
       },
       "a", 1},
      {"line breaks, controls and broken bytes dropped", 0,
       [](TextField& f) { f.Insert("a\r\nb\tc\x7f\xff\xc3"); }, "abc", 3},
      {"full field takes nothing more", 2,
       [](TextField& f) {
         f.Insert("ab");
         f.Home();
         f.Insert("x");
       },
       "ab", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Node node;
    auto* field = node.AddComponent<TextField>();
    field->characterLimit = c.limit;
    c.edit(*field);
    EXPECT_EQ(field->Text(), c.text);
    EXPECT_EQ(field->Caret(), c.caret);
  }
}

TEST(TextField, ChangesAreReportedAndTheLabelShowsABlinkingCaret) {
  Node node;
  auto* label = node.AddComponent<TextLabel>();
  auto* field = node.AddComponent<TextField>();
  field->label = label;
  field->placeholder = "name";
  int changes = 0;
  field->onChanged = [&] { ++changes; };
  field->Refresh(0.0);
  EXPECT_EQ(label->text, "name") << "empty and unfocused";
  field->Focus();
  field->Insert("ab");
  field->MoveCaret(-1);
  field->MoveCaret(-5);  // no change of text
  field->Backspace();    // nothing before the caret
  // Only the Insert counts, and once for both letters, not once per letter.
  EXPECT_EQ(changes, 1);
  field->End();
  field->Refresh(0.25);
  EXPECT_EQ(label->text, "ab|");
  field->Refresh(0.75);
  // The hidden phase shows a space in the caret's place, not a shorter text. After Blur, the time
  // that showed "|" before gives plain "ab".
  EXPECT_EQ(label->text, "ab ");
  field->Blur();
  field->Refresh(0.25);
  EXPECT_EQ(label->text, "ab");
}

TEST(TextField, AFieldDestroyedWithTheFocusLeavesNoneBehind) {
  {
    Node node;
    // The node owns the field, so leaving the block destroys it while it still has the focus.
    node.AddComponent<TextField>()->Focus();
    EXPECT_NE(TextField::Focused(), nullptr);
  }
  EXPECT_EQ(TextField::Focused(), nullptr);
}

}  // namespace
}  // namespace sh
