// The boss file: the shipped one reads whole, and a damaged one is refused with a message that names the
// file and the entry, before any boss runs.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "combat/BossManager.h"
#include "combat/BossPattern.h"
#include "combat/CombatRegistration.h"
#include "platform/engine/Registry.h"
#include "play/PlayTypes.h"
#include "progression/ProgressionRegistration.h"

namespace pellmoor {
namespace {

// An unopened file gives an empty string here, not an error. The searches for text in Damaged and
// in the last test then fail on it.
std::string Shipped() {
  std::ifstream in(std::string(PELLMOOR_SOURCE_DIR) + "/assets/tables/boss.json");
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The three registrations must come before the lookup, because its result is dereferenced at once.
// Each call repeats them, once per case in the damage loop.
const ComponentType &BossOps() {
  RegisterPlayTypes();
  RegisterCombatTypes();
  RegisterProgressionTypes();
  return *TypeRegistry::Get().TypeOf<BossManager>();
}

// The shipped text with its first `from` replaced by `to`.
std::string Damaged(const std::string &from, const std::string &to) {
  std::string s = Shipped();
  // The search is exact, spaces and line breaks included, so reformatting boss.json can break a
  // case. The first match also decides which boss and step the error must name.
  const std::size_t at = s.find(from);
  // A fatal assertion cannot be used in a function that returns a value. With no match the text
  // goes back undamaged, and the caller's "accepted" failure is reported too if Parse takes it.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

TEST(BossFile, TheShippedFileGivesEveryBossItsSteps) {
  const BossPatterns p = BossPatterns::Parse(Shipped(), "tables/boss.json", BossOps());
  const struct {
    BossList boss;
    std::size_t steps;
  } want[] = {{BossList::Skeleton_Warrior, 3},
              {BossList::Cycops, 2},
              {BossList::Death, 2},
              {BossList::Troll, 2},
              {BossList::Mud_Golem, 3},
              {BossList::Troll_Captain, 3},
              {BossList::Ettin, 1},
              {BossList::Horned_Demon, 2},
              {BossList::Gold_Dragon, 4},
              {BossList::Green_Dragon, 3},
              {BossList::Purple_Dragon, 2},
              {BossList::Red_Dragon, 6}};
  for (const auto &w : want) {
    // Fatal, since the checks below dereference the pointer.
    const BossPattern *b = p.Find(w.boss);
    ASSERT_NE(b, nullptr) << static_cast<int>(w.boss);
    EXPECT_EQ(b->steps.size(), w.steps) << static_cast<int>(w.boss);
    // Steps count from 0, so the step count itself is the first unknown index: the Ettin has only
    // step 0, and Knows(1) must be false.
    EXPECT_FALSE(b->Knows(static_cast<int>(w.steps)));
    // Comparing addresses proves that an unknown step falls back to the pattern's own otherSteps,
    // not to a copy or an equal step.
    EXPECT_EQ(&b->StepOrOther(99), &b->otherSteps);
  }
  // Monster is the type of an ordinary monster, which has no pattern.
  EXPECT_EQ(p.Find(BossList::Monster), nullptr);
}

TEST(BossFile, ADamagedFileNamesTheFileAndTheEntry) {
  // Each case makes one edit, and `says` is the part of the message it must produce. Indices in
  // messages start at 0: the Red Dragon has six steps, 0 to 5, so a jump to step 6 is just past
  // the end.
  const struct {
    std::string from, to;
    std::string says;
  } cases[] = {
      {"{", "[", "tables/boss.json: the file: not JSON"},
      {"\"name\": \"Ettin\"", "\"name\": \"Etin\"", "boss 6: unknown boss \"Etin\""},
      {"\"name\": \"Ettin\"", "\"name\": \"Troll\"", "Troll: a second pattern"},
      {"\"stance\": \"DEF\", \"move\": {\"approach\": 1},\n         \"onEnter\": [{\"hide\": \"stun\"}",
       "\"stance\": \"DEFEND\", \"move\": {\"approach\": 1},\n         \"onEnter\": [{\"hide\": \"stun\"}",
       "Skeleton Warrior, step 0: unknown stance \"DEFEND\""},
      {"\"DrawShield\"", "\"DrawShields\"", "Ettin, step 0, onEnter, action 0: no operation \"DrawShields\""},
      {"{\"hit\": \"IMMUNE\"}", "{\"hit\": \"IMMUNES\"}",
       "Skeleton Warrior, step 0, hit rule 0, action 0: unknown hit option \"IMMUNES\""},
      {"\"on\": \"charged\"", "\"on\": \"charge\"",
       "Death, step 0, hit rule 0: unknown attack kind \"charge\""},
      {"{\"step\": 5}", "{\"step\": 6}", "Red Dragon, step 0: step 6 is not a step of this boss"},
      {"{\"hide\": \"stun\"}", "{\"hide\": \"stars\"}",
       "Skeleton Warrior, step 0, onEnter, action 0: unknown effect"},
      {"{\"after\": 5, \"call\": \"BossNextStep\"}", "{\"after\": 5}", "\"after\" without \"call\""},
      {"\"everyFrame\": [{\"shield\": \"guard\"}]",
       "\"everyFrame\": [{\"shield\": \"guard\"}], \"evryFrame\": []",
       "Skeleton Warrior, step 0: unknown key \"evryFrame\""},
      {"{\"recover\": 0.03, \"while\": \"DEF\"}", "{\"recover\": 0.03}",
       "wants either \"while\" or \"until\""},
      {"\"everyFrame\": [{\"shield\": \"guard\"}]",
       "\"everyFrame\": [{\"shield\": \"guard\"}, {\"hit\": \"PLAIN\"}]",
       "Skeleton Warrior, step 0, everyFrame: a hit outside the hit rules"},
      {"\"otherSteps\": {\"hits\": [{\"on\": \"any\", \"do\": [{\"hit\": \"PLAIN\"}]}]}",
       "\"otherSteps\": {\"stance\": \"ATK\", \"hits\": []}",
       "Skeleton Warrior, otherSteps: unknown key \"stance\""},
  };
  for (const auto &c : cases) {
    try {
      BossPatterns::Parse(Damaged(c.from, c.to), "tables/boss.json", BossOps());
      // Reached only when Parse returns without throwing. It is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << "accepted: " << c.says;
    } catch (const BossPatternError &e) {
      const std::string what = e.what();
      // Searching backwards from position 0 can match only at the start, so this is a prefix test,
      // while `says` may stand anywhere.
      EXPECT_EQ(what.rfind("tables/boss.json: ", 0), 0u) << what;
      EXPECT_NE(what.find(c.says), std::string::npos) << what;
    }
  }
}

TEST(BossFile, ABossWithoutAPatternIsAnError) {
  // Cut the Ettin out whole: the list must still hold all twelve.
  std::string s = Shipped();
  // The cut runs from the Ettin's opening brace up to the Horned Demon's, taking the comma between
  // them along so that the rest stays valid JSON. It relies on the Horned Demon coming directly
  // after the Ettin in the file.
  const std::size_t from = s.find("    {\n      \"name\": \"Ettin\"");
  const std::size_t to = s.find("    {\n      \"name\": \"Horned Demon\"");
  ASSERT_NE(from, std::string::npos);
  ASSERT_NE(to, std::string::npos);
  s.erase(from, to - from);
  try {
    BossPatterns::Parse(s, "tables/boss.json", BossOps());
    ADD_FAILURE() << "accepted a file without the Ettin";
  } catch (const BossPatternError &e) {
    // No remaining entry is at fault, so the message has to name the boss that is absent.
    EXPECT_NE(std::string(e.what()).find("Ettin: no pattern"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace pellmoor
