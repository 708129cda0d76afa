// The language rule of both scenes, row by row, and the key table of the play controls: its stored form,
// rebinding with its swaps and refusals, and damaged stored keys.
#include <gtest/gtest.h>

#include "core/KeyBindings.h"
#include "core/LanguageRule.h"
#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Application.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "support/EngineFixture.h"

namespace pellmoor::testing {
namespace {

// Each language is reached by a capitalised name and a lower-case one, and the second is not
// always the first in small letters: Korean goes with "koreana", so "korean" matches nothing and
// falls back to English.
TEST(LanguageRule, EverySystemNameOfTheTableGivesItsLanguageAndFont) {
  struct Row {
    const char* system;
    const char* language;
    FontSlot font;
  };
  const Row rows[] = {
      {"German", "German", FontSlot::En},
      {"german", "German", FontSlot::En},
      {"Portuguese", "Portuguese", FontSlot::En},
      {"portuguese", "Portuguese", FontSlot::En},
      {"Spanish", "Spanish", FontSlot::En},
      {"spanish", "Spanish", FontSlot::En},
      {"Italian", "Italian", FontSlot::En},
      {"italian", "Italian", FontSlot::En},
      {"Russian", "Russian", FontSlot::Ru},
      {"russian", "Russian", FontSlot::Ru},
      {"Korean", "Korean", FontSlot::Kr},
      {"koreana", "Korean", FontSlot::Kr},
      {"Japanese", "Japanese", FontSlot::Ja},
      {"japanese", "Japanese", FontSlot::Ja},
      {"ChineseSimplified", "ChineseSimplified", FontSlot::Ch},
      {"schinese", "ChineseSimplified", FontSlot::Ch},
      {"ChineseTraditional", "ChineseTraditional", FontSlot::Ch},
      {"tchinese", "ChineseTraditional", FontSlot::Ch},
      {"Vietnamese", "Vietnamese", FontSlot::Common},
      {"vietnamese", "Vietnamese", FontSlot::Common},
      {"Turkish", "Turkish", FontSlot::Common},
      {"turkish", "Turkish", FontSlot::Common},
      // Matched exactly and case-sensitively: anything else is English.
      {"English", "English", FontSlot::En},
      {"French", "English", FontSlot::En},
      {"GERMAN", "English", FontSlot::En},
      {"korean", "English", FontSlot::En},
      {"", "English", FontSlot::En},
  };
  // Each name runs through both scenes with no stored script and must give the same result, since
  // of these names none depends on the scene.
  for (const Row& r : rows)
    for (const bool menu : {true, false}) {
      SCOPED_TRACE(std::string(r.system) + (menu ? " in the menu" : " in play"));
      const LanguagePick p = PickLanguage(r.system, "", menu);
      EXPECT_EQ(p.language, r.language);
      EXPECT_EQ(p.font, r.font);
      EXPECT_FALSE(p.askScript);
    }
}

// The plain name "Chinese" doesn't say which script is meant. A stored script decides it; with
// none stored, the menu asks and play settles for Simplified, as it also does for a stored word it
// doesn't know.
TEST(LanguageRule, ChineseFollowsTheStoredScriptAndOnlyTheMenuAsks) {
  struct Row {
    const char* stored;
    bool menu;
    const char* language;  // empty: the question is asked
  };
  const Row rows[] = {
      {"", true, ""},
      {"", false, "ChineseSimplified"},
      {"Simplified", true, "ChineseSimplified"},
      {"Simplified", false, "ChineseSimplified"},
      {"Traditional", true, "ChineseTraditional"},
      {"Traditional", false, "ChineseTraditional"},
      {"Klingon", false, "ChineseSimplified"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string(r.stored) + (r.menu ? " menu" : " play"));
    const LanguagePick p = PickLanguage("Chinese", r.stored, r.menu);
    EXPECT_EQ(p.language, r.language);
    // An empty language and the request to ask come together, so a caller that sees askScript has
    // no language to use yet.
    EXPECT_EQ(p.askScript, std::string(r.language).empty());
    // Both scripts share one font, so it is known even before the question is answered.
    EXPECT_EQ(p.font, FontSlot::Ch);
  }
}

class LanguageSettingTest : public EngineFixture {
 protected:
  // Each test starts with an empty store, so no stored setting reaches it from another one.
  LanguageSettingTest() {
    SecurePrefs::SetStore(&store_);
    SecurePrefs::InstallKeys();
  }
  // Preferences are global and hold the address of store_, so it is withdrawn before the member
  // goes away.
  ~LanguageSettingTest() override { SecurePrefs::SetStore(nullptr); }
  MemoryPrefStore store_;
};

TEST_F(LanguageSettingTest, TheCommandLineOutranksTheSettingWhichOutranksTheSystem) {
  Application& app = engine().App();
  // Korean stays the system language throughout the test, so every answer of "Korean" below means
  // that the stored setting was passed over.
  app.SetSystemLanguage("Korean");
  EXPECT_EQ(LanguageToFollow(app), "Korean") << "System by default";
  SecurePrefs::SetString(prefkeys::kDeviceLanguage, "Turkish");
  EXPECT_EQ(LanguageToFollow(app), "Turkish");
  // The flag says that the system language was given on the command line. The stored Turkish is
  // still there but no longer counts.
  app.SetLanguageFromCommandLine(true);
  EXPECT_EQ(LanguageToFollow(app), "Korean") << "--language names it for the run";
  app.SetLanguageFromCommandLine(false);
  // A stored name that isn't one of the game's languages is treated as if none were stored, with a
  // line in the log.
  SecurePrefs::SetString(prefkeys::kDeviceLanguage, "Klingon");
  EXPECT_EQ(LanguageToFollow(app), "Korean");
  EXPECT_TRUE(Logged("the stored language 'Klingon' is not one of the game's"));
}

// The bindings are one global object, so they are reset on both sides of a test. The reset at the
// end runs before the base class withdraws the store.
class KeyBindingsTest : public LanguageSettingTest {
 protected:
  KeyBindingsTest() { KeyBindings::Get().ResetToDefaults(); }
  ~KeyBindingsTest() override { KeyBindings::Get().ResetToDefaults(); }
  KeyBindings& B() { return KeyBindings::Get(); }
};

// The stored form is one or two key names joined by "|". Refused are an empty name on either side,
// the same key twice, a third key, a name in the wrong case, and keys a player can't assign, such
// as Escape, Z and F11.
TEST_F(KeyBindingsTest, TheStoredFormReadsBackAndRefusesWhatIsNotKeys) {
  struct Row {
    const char* text;
    bool ok;
  };
  const Row rows[] = {{"Space|J", true}, {"X", true},       {"Left Shift", true}, {"Keypad +|0", true},
                      {"", false},       {"|", false},      {"J|", false},        {"Q|Q", false},
                      {"A|B|C", false},  {"Escape", false}, {"Z", false},         {"F11", false},
                      {"Nope", false},   {"space", false}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.text);
    ActionKeys k;
    // ASSERT keeps keys from being written back when reading them didn't give the expected answer.
    ASSERT_EQ(KeyBindings::FromText(r.text, k), r.ok);
    if (r.ok) {
      EXPECT_EQ(KeyBindings::ToText(k), r.text);
    }
  }
}

// The steps build on each other: the potion first takes J, so when it moves on to E, J is the old
// key that is handed over in the swap.
TEST_F(KeyBindingsTest, RebindingTakesTheKeyFromItsOwnerAndSwapsWhenTheOwnerWouldHaveNone) {
  // J belongs to the attack with Space: it keeps Space.
  EXPECT_EQ(B().Rebind(PlayAction::HPPotion, Key::J), KeyBindings::Rebound::Bound);
  EXPECT_EQ(KeyBindings::ToText(B().KeysOf(PlayAction::HPPotion)), "J");
  EXPECT_EQ(KeyBindings::ToText(B().KeysOf(PlayAction::Attack)), "Space");
  // E is the mana potion's only key: it takes the HP potion's old key.
  EXPECT_EQ(B().Rebind(PlayAction::HPPotion, Key::E), KeyBindings::Rebound::Swapped);
  // The mana potion is never left without a key: E was its only one, so it receives J.
  EXPECT_EQ(KeyBindings::ToText(B().KeysOf(PlayAction::ManaPotion)), "J");
  // A refused key must leave the action's present binding as it was, which is why S is checked
  // after each try.
  for (const Key reserved : {Key::Escape, Key::Return, Key::Z, Key::Left, Key::F11, Key::F12}) {
    EXPECT_EQ(B().Rebind(PlayAction::Special, reserved), KeyBindings::Rebound::Reserved);
    EXPECT_EQ(KeyBindings::ToText(B().KeysOf(PlayAction::Special)), "S");
  }
  // What changed is stored, and a new load reads it.
  EXPECT_EQ(SecurePrefs::GetString("deviceKeyManaPotion"), "J");
  B().ResetToDefaults();
  SecurePrefs::SetString("deviceKeyHPPotion", "E");
  SecurePrefs::SetString("deviceKeyManaPotion", "J");
  // Attack has to be stored as well: its default keys include J, which the mana potion takes here,
  // and the two would collide on loading.
  SecurePrefs::SetString("deviceKeyAttack", "Space");
  B().Load();
  EXPECT_TRUE(B().KeysOf(PlayAction::HPPotion).Has(Key::E));
  EXPECT_TRUE(B().KeysOf(PlayAction::ManaPotion).Has(Key::J));
}

// Two separate faults are stored before one load: a key that may not be assigned, and a key
// another action already has. Each affected action goes back to its own default keys, and each
// gets its own warning.
TEST_F(KeyBindingsTest, DamagedOrCollidingStoredKeysGiveTheDefaultsWithAWarning) {
  SecurePrefs::SetString("deviceKeySkill", "Escape");
  SecurePrefs::SetString("deviceKeySpecial", "Q");  // the HP potion's
  B().Load();
  EXPECT_EQ(KeyBindings::ToText(B().KeysOf(PlayAction::Skill)), "K|V");
  EXPECT_EQ(KeyBindings::ToText(B().KeysOf(PlayAction::Special)), "S");
  EXPECT_TRUE(Logged("the stored keys of Skill ('Escape') are not keys the game knows"));
  EXPECT_TRUE(Logged("the stored keys of Special repeat a key of HPPotion"));
}

TEST_F(KeyBindingsTest, EveryKeyHasANameThatLeadsBackToIt) {
  // The loop relies on the keys being numbered from 0 up to Count without gaps.
  for (std::size_t i = 0; i < static_cast<std::size_t>(Key::Count); ++i) {
    const auto k = static_cast<Key>(i);
    ASSERT_FALSE(KeyName(k).empty()) << i;
    // The way back also shows that no two keys share a name, since a shared one could lead to only
    // one of them.
    EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
  }
  // An unknown name gives an empty optional, not some default key.
  EXPECT_FALSE(KeyFromName("Hyper").has_value());
}

}  // namespace
}  // namespace pellmoor::testing
