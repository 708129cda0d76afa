// Sounds of the menu's keyboard cursor that the sound catalogue names.
#include <gtest/gtest.h>

#include "MenuSceneFixture.h"
#include "core/SoundManager.h"

namespace pellmoor::testing {
namespace {

// Opens the menu of an occupied slot and checks that moving its cursor down and back up plays the
// catalogue's cursor sound once per key.
class MenuSoundTest : public MenuSceneFixture {};

TEST_F(MenuSoundTest, MovingBetweenPlayAndDeleteInTheSlotMenuSoundsTheMenuCursor) {
  Occupy(1, 1, 500);
  Boot();
  Tap("Menu/Start");
  Tap("SlotPanel/Slot2");
  ASSERT_TRUE(Shown("SlotMenu"));
  const SoundId cursor = SoundManager::Instance()->FindSound("sfx_se_ui_menu_02");
  ASSERT_NE(cursor, 0u);
  for (const Key k : {Key::Down, Key::Up}) {
    // Read anew on each pass, so Down and Up must each add exactly one sound.
    const int before = audio_.onceCount;
    Press(k);
    EXPECT_EQ(audio_.onceCount, before + 1);
    EXPECT_EQ(audio_.lastOnce, cursor);
  }
  EXPECT_TRUE(Shown("SlotMenu/PlayMenu"));
}

}  // namespace
}  // namespace pellmoor::testing
