// Every key of a full keyboard reaches the game under the name a player reads for it, so that any of them
// can be bound to a play control.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Input.h"
#include "platform/sdl/SdlEvents.h"

namespace pellmoor {
namespace {

// Each case feeds SDL keycodes to SdlEvents::MapKey, requires a key to come back, and then
// compares KeyName of that key with the label a player would read.
TEST(KeyMap, LettersDigitsAndFunctionKeysMapToTheKeysOfTheirNames) {
  for (char c = 'a'; c <= 'z'; ++c) {
    // SDL gives letter keys the codes of their lower-case characters, so SDLK_a plus 2 is the C
    // key. The name is upper case, hence the shift from 'a' to 'A' below.
    const auto k = SdlEvents::MapKey(static_cast<std::int32_t>(SDLK_a + (c - 'a')));
    ASSERT_TRUE(k.has_value()) << c;
    EXPECT_EQ(KeyName(*k), std::string(1, static_cast<char>(c - 'a' + 'A')));
  }
  for (char c = '0'; c <= '9'; ++c) {
    const auto k = SdlEvents::MapKey(static_cast<std::int32_t>(SDLK_0 + (c - '0')));
    ASSERT_TRUE(k.has_value()) << c;
    EXPECT_EQ(KeyName(*k), std::string(1, c));
  }
  const std::int32_t function[] = {SDLK_F1, SDLK_F2, SDLK_F3, SDLK_F4,  SDLK_F5,  SDLK_F6,
                                   SDLK_F7, SDLK_F8, SDLK_F9, SDLK_F10, SDLK_F11, SDLK_F12};
  for (int i = 0; i < 12; ++i) {
    const auto k = SdlEvents::MapKey(function[i]);
    ASSERT_TRUE(k.has_value()) << i;
    EXPECT_EQ(KeyName(*k), "F" + std::to_string(i + 1));
  }
}

// Two SDL keys may share one name: the keypad's Enter has to read as "Return", while the keypad's
// 7 and plus keep names of their own.
TEST(KeyMap, ModifiersNavigationPunctuationAndTheKeypadHaveKeysToo) {
  const struct {
    std::int32_t sdl;
    const char* name;
  } rows[] = {{SDLK_LSHIFT, "Left Shift"}, {SDLK_RCTRL, "Right Ctrl"}, {SDLK_LALT, "Left Alt"},
              {SDLK_DELETE, "Delete"},     {SDLK_PAGEUP, "Page Up"},   {SDLK_SEMICOLON, ";"},
              {SDLK_BACKSLASH, "\\"},      {SDLK_BACKQUOTE, "`"},      {SDLK_KP_7, "Keypad 7"},
              {SDLK_KP_PLUS, "Keypad +"},  {SDLK_KP_ENTER, "Return"},  {SDLK_SPACE, "Space"}};
  for (const auto& r : rows) {
    const auto k = SdlEvents::MapKey(r.sdl);
    ASSERT_TRUE(k.has_value()) << r.name;
    EXPECT_EQ(KeyName(*k), r.name);
  }
  // A key without a place in the map gives an empty result, so callers must test it before use.
  EXPECT_FALSE(SdlEvents::MapKey(SDLK_PRINTSCREEN).has_value());
}

}  // namespace
}  // namespace pellmoor
