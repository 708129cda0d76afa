// The menu walked by directions: the arrow keys and a game controller give the same commands, the
// cursors stop at their ends, each move is heard, and the controller's hints come and go with it.
#include "MenuSceneFixture.h"

namespace pellmoor::testing {
namespace {

class MenuPad : public MenuSceneFixture {
 protected:
  // The controller of the null back end: a press reaches the game at the next frame, as a device's does.
  void Plug() {
    events_.pad.Plug();
    Frames(1);
  }
  void Unplug() {
    events_.pad.Unplug();
    Frames(1);
  }
  void Pad(PadButton b) {
    events_.pad.SetButton(b, true);
    Frames(1);
    events_.pad.SetButton(b, false);
    Frames(1);
  }
  void Command(bool pad, NavCommand c) {
    static constexpr std::pair<Key, PadButton> kBy[] = {
        {Key::Up, PadButton::DpadUp},     {Key::Down, PadButton::DpadDown},
        {Key::Left, PadButton::DpadLeft}, {Key::Right, PadButton::DpadRight},
        {Key::Return, PadButton::A},      {Key::Escape, PadButton::B}};
    const auto [key, button] = kBy[static_cast<std::size_t>(c)];
    if (pad)
      Pad(button);
    else
      Press(key);
  }
  // From the title to the stage map of a slot whose stages are all open.
  void OpenFullMap(bool pad) {
    SecurePrefs::SetString("Slot0_StateStage", "111111111111");
    Command(pad, NavCommand::Confirm);  // the title opens the slots
    ASSERT_TRUE(Shown("SlotPanel"));
    Command(pad, NavCommand::Confirm);  // slot 1: a new hero
    ASSERT_TRUE(Shown("CharacterPanel"));
    Command(pad, NavCommand::Confirm);  // the Knight
    ASSERT_TRUE(Shown("MapPanel"));
  }
  int Highlighted() {
    int found = -1;
    for (int i = 0; i < 12; ++i)
      if (Shown("MapPanel/" + std::to_string(i + 1) + "/Empty")) {
        EXPECT_EQ(found, -1) << "one frame only";
        found = i;
      }
    return found;
  }
};

TEST_F(MenuPad, TheStageMapMovesByStagesAndRowsAndStopsAtItsEdges) {
  struct Case {
    int from;
    NavCommand c;
    int to;
  };
  // A row of the map holds six stages: Down from the second row stays, Left and Right cross rows.
  const Case cases[] = {
      {8, NavCommand::Down, 8},    {4, NavCommand::Down, 10}, {0, NavCommand::Up, 0},
      {7, NavCommand::Up, 1},      {0, NavCommand::Left, 0},  {6, NavCommand::Left, 5},
      {11, NavCommand::Right, 11}, {5, NavCommand::Right, 6},
  };
  for (const bool pad : {false, true}) {
    SCOPED_TRACE(pad ? "controller" : "keys");
    Boot();
    if (pad) Plug();
    OpenFullMap(pad);
    for (const Case& c : cases) {
      SCOPED_TRACE("from " + std::to_string(c.from) + " command " + std::to_string(static_cast<int>(c.c)));
      Menu().posStage = c.from;
      Menu().ChangeStage(Highlighted(), c.from);
      const int heard = audio_.onceCount;
      Command(pad, c.c);
      EXPECT_EQ(Menu().posStage, c.to);
      EXPECT_EQ(Highlighted(), c.to);
      EXPECT_GT(audio_.onceCount, heard) << "each move is heard";
    }
    // Return or A then plays the highlighted stage.
    Menu().posStage = 0;
    Command(pad, NavCommand::Confirm);
    EXPECT_TRUE(Shown("Prologue"));
    Command(pad, NavCommand::Back);  // the prologue's Escape starts the run too
    EXPECT_TRUE(engine().Scenes().LoadPending());
    if (pad) Unplug();
    engine().Scenes().LoadNow("MenuScene");
    Frames(1);
    store_.DeleteAll();
    SecurePrefs::InstallKeys();
  }
}

TEST_F(MenuPad, SlotsClassesAndDialogsClampTheirCursors) {
  Boot();
  Plug();
  Pad(PadButton::A);
  ASSERT_TRUE(Shown("SlotPanel"));
  const std::vector<std::pair<PadButton, int>> slots = {{PadButton::DpadLeft, 0},
                                                        {PadButton::DpadRight, 1},
                                                        {PadButton::DpadRight, 2},
                                                        {PadButton::DpadRight, 2},
                                                        {PadButton::DpadLeft, 1}};
  for (const auto& [b, want] : slots) {
    Pad(b);
    EXPECT_EQ(Menu().posSlot, want);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(Shown("SlotPanel/Slot" + std::to_string(i + 1) + "/Cursor"), i == want) << "slot " << i;
  }
  Pad(PadButton::A);  // slot 2 is empty: the class choice
  ASSERT_TRUE(Shown("CharacterPanel"));
  for (const auto& [b, want] : std::vector<std::pair<PadButton, int>>{
           {PadButton::DpadLeft, 0}, {PadButton::DpadRight, 1}, {PadButton::DpadRight, 1}}) {
    Pad(b);
    EXPECT_EQ(Menu().posCharacter, want);
    EXPECT_EQ(Shown("CharacterPanel/Sorceress/Cursor"), want == 1);
  }
  Pad(PadButton::A);
  EXPECT_EQ(SecurePrefs::GetInt("Slot1_SelectCharacter"), 2) << "the Sorceress";
  // Back from the map to the slots, to the title, then the exit question.
  Pad(PadButton::B);
  Pad(PadButton::B);
  Pad(PadButton::B);
  ASSERT_TRUE(Shown("DialogExit"));
  Pad(PadButton::DpadRight);
  Pad(PadButton::A);
  EXPECT_FALSE(engine().App().QuitRequested()) << "No was highlighted";
  EXPECT_FALSE(Shown("DialogExit"));
}

TEST_F(MenuPad, AnOccupiedSlotsMenuWalksBetweenPlayAndDelete) {
  Occupy(0, 1, 10);
  Boot();
  Press(Key::Return);
  Press(Key::Return);
  ASSERT_TRUE(Shown("SlotMenu"));
  const int heard = audio_.onceCount;
  Press(Key::Down);
  EXPECT_TRUE(Shown("SlotMenu/DeleteMenu"));
  EXPECT_FALSE(Shown("SlotMenu/PlayMenu"));
  Press(Key::Up);
  EXPECT_TRUE(Shown("SlotMenu/PlayMenu"));
  EXPECT_EQ(audio_.onceCount, heard + 2);
  Press(Key::Down);
  Press(Key::Return);
  EXPECT_TRUE(Shown("DialogNew")) << "the delete question";
}

TEST_F(MenuPad, TheControllersHintsShowWhileOneIsConnected) {
  Boot();
  auto hints = [this] {
    return std::pair{Ui("SlotMenu/CloseButton").ActiveSelf(), Ui("SlotMenu/CloseButtonNoPad").ActiveSelf()};
  };
  EXPECT_EQ(hints(), std::pair(false, true)) << "no controller: the touch control";
  EXPECT_FALSE(Menu().CheckJoyPad());
  for (int round = 0; round < 2; ++round) {
    Plug();
    EXPECT_TRUE(Menu().CheckJoyPad());
    EXPECT_EQ(hints(), std::pair(true, false));
    EXPECT_TRUE(Ui("SlotPanel/Slot1/StartLabel").ActiveSelf());
    Unplug();
    EXPECT_EQ(hints(), std::pair(false, true));
  }
}

}  // namespace
}  // namespace pellmoor::testing
