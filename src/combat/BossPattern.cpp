/*
 * Turns the text of the boss file into checked patterns, one per boss, and maps boss and stance
 * names to their enum values. BossPatterns::Parse walks the JSON through a Reader, which goes from
 * steps to moves, hit rules and actions and passes down a text saying where in the file it is. The
 * first problem the Reader finds throws BossPatternError with that place, so a caller gets a whole
 * set of patterns or none. Operation names are looked up while reading, and step numbers are
 * checked once all steps of a boss are known.
 */
#include "combat/BossPattern.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/engine/Registry.h"

namespace pellmoor {

namespace {

using nlohmann::json;

// A row of the name tables. The view points at a string literal, so a name taken from a table
// stays valid for the whole run.
template <class E>
struct Named {
  std::string_view name;
  E value;
};

// Also the list of bosses the file must cover: Parse fails when one of these has no pattern, so a
// row added here needs an entry in the file too.
constexpr Named<BossList> kBosses[] = {
    {"Skeleton Warrior", BossList::Skeleton_Warrior},
    {"Cycops", BossList::Cycops},
    {"Death", BossList::Death},
    {"Troll", BossList::Troll},
    {"Mud Golem", BossList::Mud_Golem},
    {"Troll Captain", BossList::Troll_Captain},
    {"Ettin", BossList::Ettin},
    {"Horned Demon", BossList::Horned_Demon},
    {"Gold Dragon", BossList::Gold_Dragon},
    {"Green Dragon", BossList::Green_Dragon},
    {"Purple Dragon", BossList::Purple_Dragon},
    {"Red Dragon", BossList::Red_Dragon},
};

// Read in both directions, by Lookup for names from the file and by NameOf for values. A stance
// without a row here cannot be named in the file and shows as "?".
constexpr Named<BossState> kStances[] = {
    {"DEF", BossState::DEF},         {"ATK", BossState::ATK},         {"STUN", BossState::STUN},
    {"NORMAL", BossState::NORMAL},   {"M_SHILD", BossState::M_SHILD}, {"W_SHILD", BossState::W_SHILD},
    {"B_SHILD", BossState::B_SHILD}, {"P_SHILD", BossState::P_SHILD}, {"R_SHILD", BossState::R_SHILD},
    {"N_BACK", BossState::N_BACK},   {"CHARGE", BossState::CHARGE},   {"BREATH", BossState::BREATH},
};

constexpr Named<HitOption> kOptions[] = {
    {"PLAIN", HitOption::PLAIN},
    {"REFLECTED", HitOption::REFLECTED},
    {"FORCED_CRITICAL", HitOption::FORCED_CRITICAL},
    {"FORCED_CRITICAL_REFLECTED", HitOption::FORCED_CRITICAL_REFLECTED},
    {"HALF_REFLECTED", HitOption::HALF_REFLECTED},
    {"SHIELDED", HitOption::SHIELDED},
    {"IMMUNE", HitOption::IMMUNE},
};

// Used by "hide" only. The letters recur in kShields with other meanings: "W" is the effect
// WShield here but the number 2 there.
constexpr Named<BossEffect> kEffects[] = {
    {"stun", BossEffect::Stun},           {"guard", BossEffect::Guard},
    {"W", BossEffect::WShield},           {"R", BossEffect::RShield},
    {"B", BossEffect::BShield},           {"recovery", BossEffect::Recovery},
    {"charge", BossEffect::BreathCharge}, {"breath", BossEffect::BreathShot},
    {"P", BossEffect::PShield},           {"berserk", BossEffect::Berserk},
};

// BossShild's numbers; "drawn" is the shield a random draw chose.
constexpr Named<int> kShields[] = {{"B", 0}, {"R", 1}, {"W", 2}, {"P", 3}, {"guard", 4}, {"drawn", -1}};

// Attack kinds by the names the hit rules use: weapon hits, the lightning the player casts, the two
// charged attacks, an explosion object, or any at all.
constexpr Named<std::uint16_t> kKinds[] = {
    {"any", 0x3FF},        {"weapon", (1 << 0) | (1 << 5)},
    {"lightning", 1 << 1}, {"charged", (1 << 6) | (1 << 7)},
    {"explosion", 1 << 8},
};

// Exact, case-sensitive match. The empty result leaves the reaction to the caller: Reader::Name
// fails on it, BossTypeOfName falls back to Monster.
template <class E, std::size_t N>
std::optional<E> Lookup(const Named<E> (&table)[N], std::string_view name) {
  for (const auto& n : table)
    if (n.name == name) return n.value;
  return std::nullopt;
}

// Where in the file a problem is, for the message.
class Reader {
 public:
  Reader(std::string file, const ComponentType& ops) : file_(std::move(file)), ops_(ops) {}

  // Being noreturn lets functions with a result end in Fail, and lets the code after a check rely
  // on what was checked. A message reads like "tables/boss.json: Troll, step 2, move: wants a
  // number".
  [[noreturn]] void Fail(const std::string& where, const std::string& problem) const {
    throw BossPatternError(file_ + ": " + where + ": " + problem);
  }

  // Refuses misspelt keys, which would otherwise pass as absent optional ones. It also proves that
  // the value is an object, which the callers need before they ask it for keys.
  void OnlyKeys(const json& o, const std::string& where, std::initializer_list<std::string_view> keys) const {
    if (!o.is_object()) Fail(where, "is not an object");
    for (const auto& [key, value] : o.items()) {
      // The key "comment" is accepted in every object checked here, as JSON has no comments of its
      // own.
      bool known = key == "comment";
      for (std::string_view k : keys) known = known || key == k;
      if (!known) Fail(where, "unknown key \"" + key + "\"");
    }
  }

  std::string Text(const json& v, const std::string& where) const {
    if (!v.is_string()) Fail(where, "wants a name");
    return v.get<std::string>();
  }

  float Number(const json& v, const std::string& where) const {
    if (!v.is_number()) Fail(where, "wants a number");
    return v.get<float>();
  }

  int Whole(const json& v, const std::string& where) const {
    // Goes by how the number is written: 3 passes, 3.0 does not.
    if (!v.is_number_integer()) Fail(where, "wants a whole number");
    return v.get<int>();
  }

  template <class E, std::size_t N>
  E Name(const Named<E> (&table)[N], const json& v, const std::string& where, const char* what) const {
    const std::string name = Text(v, where);
    if (auto e = Lookup(table, name)) return *e;
    Fail(where, std::string("unknown ") + what + " \"" + name + "\"");
  }

  // Resolves the name while loading, so a misspelt operation stops the load instead of surfacing
  // in the middle of a fight. The pattern keeps the pointer and not a copy, so the Operation has
  // to outlive the patterns.
  const Operation* Op(const json& v, const std::string& where) const {
    const std::string name = Text(v, where);
    const Operation* op = ops_.FindOperation(name);
    if (!op) Fail(where, "no operation \"" + name + "\"");
    return op;
  }

  // Calls Action for each entry, and Action calls back here for "then" and "firstHit", so lists
  // nest as deep as the file does. The place grows along, as in "Troll, step 2, onEnter, action 0,
  // then, action 1".
  std::vector<BossAction> Actions(const json& list, const std::string& where) const {
    if (!list.is_array()) Fail(where, "wants a list of actions");
    std::vector<BossAction> out;
    for (std::size_t i = 0; i < list.size(); ++i)
      out.push_back(Action(list[i], where + ", action " + std::to_string(i)));
    return out;
  }

  // The kind follows from which key is present, tested in the order below. The branch taken then
  // allows only its own keys, so {"hit": "PLAIN", "step": 1} fails on "step" instead of losing it
  // silently.
  BossAction Action(const json& a, const std::string& where) const {
    using K = BossAction::Kind;
    BossAction out;
    // A bare string is the short form for calling an operation at once.
    if (a.is_string()) {
      out.kind = K::Call;
      out.operation = Op(a, where);
      return out;
    }
    if (!a.is_object() || a.empty()) Fail(where, "wants an operation name or an object");
    auto only = [&](std::initializer_list<std::string_view> keys) { OnlyKeys(a, where, keys); };
    if (a.contains("hit")) {
      only({"hit"});
      out.kind = K::Hit;
      out.option = Name(kOptions, a["hit"], where, "hit option");
    } else if (a.contains("stance")) {
      only({"stance"});
      out.kind = K::Stance;
      out.stance = Name(kStances, a["stance"], where, "stance");
    } else if (a.contains("step")) {
      only({"step"});
      out.kind = K::Step;
      out.number = Whole(a["step"], where);
    } else if (a.contains("hide")) {
      only({"hide"});
      out.kind = K::Hide;
      out.effect = Name(kEffects, a["hide"], where, "effect");
    } else if (a.contains("shield")) {
      only({"shield"});
      out.kind = K::Shield;
      // "drawn" gives -1, which lies outside the real shield numbers 0 to 4 and so cannot be
      // mistaken for one.
      out.number = Name(kShields, a["shield"], where, "shield");
    } else if (a.contains("after")) {
      only({"after", "call"});
      out.kind = K::After;
      const json& t = a["after"];
      if (t.is_array()) {
        if (t.size() != 2) Fail(where, "\"after\" wants a time or a range of two");
        out.from = Number(t[0], where);
        out.to = Number(t[1], where);
        if (out.to < out.from) Fail(where, "the range of \"after\" runs backwards");
      } else {
        // A single time is a range of no width: 2 gives from 2 and to 2.
        out.from = out.to = Number(t, where);
      }
      // Testing the lower end is enough, because to is at least from by now: [-1, 2] fails here,
      // [0.4, 1.3] passes.
      if (out.from < 0) Fail(where, "a time below 0");
      if (!a.contains("call")) Fail(where, "\"after\" without \"call\"");
      out.operation = Op(a["call"], where);
      // After and Cancel keep the operation's name beside the pointer; a plain Call keeps the
      // pointer alone.
      out.operationName = out.operation->name;
    } else if (a.contains("cancel")) {
      only({"cancel"});
      out.kind = K::Cancel;
      out.operation = Op(a["cancel"], where);
      out.operationName = out.operation->name;
    } else if (a.contains("recover")) {
      only({"recover", "while", "until"});
      out.kind = K::Recover;
      out.amount = Number(a["recover"], where);
      // Equal answers mean both keys or neither. This must come before the stance is read below,
      // since indexing a const json object with a missing key is undefined.
      if (a.contains("while") == a.contains("until"))
        Fail(where, "\"recover\" wants either \"while\" or \"until\"");
      out.whileStance = a.contains("while");
      out.stance = Name(kStances, out.whileStance ? a["while"] : a["until"], where, "stance");
    } else if (a.contains("count")) {
      only({"count", "then"});
      out.kind = K::Count;
      out.number = Whole(a["count"], where);
      if (out.number < 1) Fail(where, "\"count\" wants 1 or more");
      // Without "then" the list is empty and the action is still kept.
      out.then = Actions(a.value("then", json::array()), where + ", then");
    } else if (a.contains("firstHit")) {
      only({"firstHit"});
      out.kind = K::FirstHit;
      out.then = Actions(a["firstHit"], where + ", firstHit");
    } else if (a.contains("hpFalls")) {
      only({"hpFalls", "then"});
      out.kind = K::HpFalls;
      out.amount = Number(a["hpFalls"], where);
      out.then = Actions(a.value("then", json::array()), where + ", then");
    } else if (a.contains("faster")) {
      only({"faster"});
      out.kind = K::Faster;
      out.amount = Number(a["faster"], where);
    } else {
      // Also reached by an object that holds nothing but a "comment".
      Fail(where, "unknown action " + a.dump());
    }
    return out;
  }

  BossMoveRule Move(const json& m, const std::string& where) const {
    using K = BossMoveRule::Kind;
    BossMoveRule out;
    // Step passes null when there is no "move", and the rule then keeps its defaults. An empty
    // object is not the same: it fails below for naming no kind.
    if (m.is_null()) return out;
    OnlyKeys(m, where, {"approach", "retreat", "fromAfar", "byWalkingFactor", "atLine"});
    int kinds = 0;
    for (auto [key, kind] :
         {std::pair{"approach", K::Approach}, {"retreat", K::Retreat}, {"fromAfar", K::FromAfar}})
      if (m.contains(key)) {
        // With two kinds present the later one overwrites the earlier, but the count of 2 then
        // fails the check after the loop, so no mixed rule gets out.
        ++kinds;
        out.kind = kind;
        out.factor = Number(m[key], where);
      }
    if (kinds != 1) Fail(where, "wants one of \"approach\", \"retreat\" and \"fromAfar\"");
    if (m.contains("byWalkingFactor")) {
      if (!m["byWalkingFactor"].is_boolean()) Fail(where, "\"byWalkingFactor\" wants true or false");
      out.byWalkingFactor = m["byWalkingFactor"].get<bool>();
    }
    if (m.contains("atLine")) {
      if (out.kind != K::Retreat) Fail(where, "\"atLine\" goes with \"retreat\"");
      out.atLine = Op(m["atLine"], where);
    }
    return out;
  }

  std::vector<BossHitRule> Hits(const json& list, const std::string& where) const {
    if (!list.is_array()) Fail(where, "wants a list of hit rules");
    std::vector<BossHitRule> out;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string at = where + " " + std::to_string(i);
      const json& r = list[i];
      OnlyKeys(r, at, {"on", "stance", "do"});
      BossHitRule rule;
      if (!r.contains("on")) Fail(at, "no \"on\"");
      // A single name is wrapped into a list of one, so "weapon" and ["weapon"] read the same.
      const json kinds = r["on"].is_array() ? r["on"] : json::array({r["on"]});
      // Each name adds its bits: "weapon" is 0x21 and "lightning" 0x02, so the two together add
      // 0x23.
      for (const json& k : kinds) rule.kinds |= AttackKinds(Name(kKinds, k, at, "attack kind"));
      if (r.contains("stance")) rule.stance = Name(kStances, r["stance"], at, "stance");
      // A rule without "do" stays in the list with no actions.
      rule.actions = Actions(r.value("do", json::array()), at);
      out.push_back(std::move(rule));
    }
    return out;
  }

  // Reads the numbered steps and "otherSteps" alike; Parse narrows the keys of the latter
  // beforehand. Step numbers are not checked here, as the length of the pattern is not known yet.
  BossStep Step(const json& s, const std::string& where) const {
    OnlyKeys(s, where, {"stance", "move", "onEnter", "everyFrame", "hits"});
    BossStep out;
    if (s.contains("stance")) out.stance = Name(kStances, s["stance"], where, "stance");
    out.move = Move(s.value("move", json()), where + ", move");
    out.onEnter = Actions(s.value("onEnter", json::array()), where + ", onEnter");
    out.everyFrame = Actions(s.value("everyFrame", json::array()), where + ", everyFrame");
    CheckNoHit(out.onEnter, where + ", onEnter");
    CheckNoHit(out.everyFrame, where + ", everyFrame");
    // The only key a step must have; a step without hit rules has to say so with an empty list.
    if (!s.contains("hits")) Fail(where, "no \"hits\"");
    out.hits = Hits(s["hits"], where + ", hit rule");
    return out;
  }

  // A hit lands only where there is a hit: in the actions of a hit rule.
  void CheckNoHit(const std::vector<BossAction>& actions, const std::string& where) const {
    for (const BossAction& a : actions) {
      if (a.kind == BossAction::Kind::Hit) Fail(where, "a hit outside the hit rules");
      // Looks into nested lists too, so a hit inside the "then" of a "count" in onEnter is refused
      // as well.
      CheckNoHit(a.then, where);
    }
  }

  // Step numbers an action may set must be steps of the pattern.
  void CheckSteps(const std::vector<BossAction>& actions, std::size_t count, const std::string& where) const {
    for (const BossAction& a : actions) {
      // For a boss of 4 steps the numbers 0 to 3 pass, while -1 and 4 fail.
      if (a.kind == BossAction::Kind::Step && (a.number < 0 || static_cast<std::size_t>(a.number) >= count))
        Fail(where, "step " + std::to_string(a.number) + " is not a step of this boss");
      CheckSteps(a.then, count, where);
    }
  }
  void CheckSteps(const BossStep& s, std::size_t count, const std::string& where) const {
    CheckSteps(s.onEnter, count, where);
    CheckSteps(s.everyFrame, count, where);
    for (const BossHitRule& r : s.hits) CheckSteps(r.actions, count, where);
  }

 private:
  std::string file_;
  const ComponentType& ops_;
};

}  // namespace

// The index is used only after Knows has accepted the step; any other number gets the fallback
// rules instead of a read past the list.
const BossStep& BossPattern::StepOrOther(int step) const {
  return Knows(step) ? steps[static_cast<std::size_t>(step)] : otherSteps;
}

// A name that is not in kBosses gives BossList::Monster, so callers get no error for a misspelt
// boss.
BossList BossTypeOfName(std::string_view name) { return Lookup(kBosses, name).value_or(BossList::Monster); }

std::optional<BossState> BossStateOfName(std::string_view name) { return Lookup(kStances, name); }

std::string_view NameOf(BossState s) {
  for (const auto& n : kStances)
    if (n.value == s) return n.name;
  return "?";
}

BossPatterns BossPatterns::Parse(std::string_view text, const std::string& file,
                                 const ComponentType& operations) {
  const Reader read(file, operations);
  json doc;
  try {
    doc = json::parse(text);
  } catch (const json::parse_error& e) {
    read.Fail("the file", std::string("not JSON (") + e.what() + ")");
  }
  read.OnlyKeys(doc, "the file", {"bosses"});
  if (!doc.contains("bosses") || !doc["bosses"].is_array()) read.Fail("the file", "no list \"bosses\"");
  BossPatterns out;
  for (std::size_t i = 0; i < doc["bosses"].size(); ++i) {
    const json& b = doc["bosses"][i];
    // Until the name is known, problems are placed by position, as in "boss 3"; after that by the
    // boss's name.
    const std::string at = "boss " + std::to_string(i);
    read.OnlyKeys(b, at, {"name", "steps", "otherSteps"});
    if (!b.contains("name")) read.Fail(at, "no \"name\"");
    const std::string name = read.Text(b["name"], at);
    const BossList type = read.Name(kBosses, b["name"], at, "boss");
    auto& slot = out.byType_[static_cast<std::size_t>(type)];
    // The slot is filled at the end of the loop body, so a filled one means an earlier entry had
    // the same name.
    if (slot) read.Fail(name, "a second pattern");
    BossPattern p;
    p.type = type;
    // The tests run from left to right, and contains must come first because b is const and may
    // lack the key.
    if (!b.contains("steps") || !b["steps"].is_array() || b["steps"].empty()) read.Fail(name, "no steps");
    for (std::size_t s = 0; s < b["steps"].size(); ++s)
      p.steps.push_back(read.Step(b["steps"][s], name + ", step " + std::to_string(s)));
    if (!b.contains("otherSteps")) read.Fail(name, "no \"otherSteps\"");
    // An unknown step goes back to step 0 at once: it has no stance and nothing to enter.
    read.OnlyKeys(b["otherSteps"], name + ", otherSteps", {"move", "everyFrame", "hits"});
    p.otherSteps = read.Step(b["otherSteps"], name + ", otherSteps");
    // A second pass, because a step may jump to a later one: step 0 may name step 3 before step 3
    // has been read.
    for (std::size_t s = 0; s < p.steps.size(); ++s)
      read.CheckSteps(p.steps[s], p.steps.size(), name + ", step " + std::to_string(s));
    read.CheckSteps(p.otherSteps, p.steps.size(), name + ", otherSteps");
    slot = std::move(p);
  }
  // Names the first boss left without a pattern, so an empty list "bosses" fails at "Skeleton
  // Warrior".
  for (const auto& b : kBosses)
    if (!out.byType_[static_cast<std::size_t>(b.value)]) read.Fail(std::string(b.name), "no pattern");
  return out;
}

// Null for a value outside the array and for a type without a pattern; Monster is such a type, as
// it has no row in kBosses. The pointer leads into this object and must not outlive it.
const BossPattern* BossPatterns::Find(BossList type) const {
  const auto i = static_cast<std::size_t>(type);
  return i < byType_.size() && byType_[i] ? &*byType_[i] : nullptr;
}

}  // namespace pellmoor
