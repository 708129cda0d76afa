// One look per monster name: the archetype comes from words in the name, colours and details from the
// name's hash, and the twelve bosses get their own large designs. Two walking frames each, facing left.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "Art.h"
#include "Creatures.h"

namespace pellmoor::artgen {

namespace {

// Turns the monster names in the game tables into pairs of walking-frame pictures. MakeMonsters
// splits a name into lower-case words; KindOf and ColorOf look these up in ordered tables;
// MakeDesign picks palettes and flags with a generator seeded from the name and stores them in a
// Design, whose callback Render runs once for each frame. Drawing code works in a 32-unit square
// with y growing downwards, and the pen's scale turns that into 32 or 64 pixels. Choices are fixed
// before drawing so that both frames agree. An enumerator without a case in MakeDesign ends up as
// a random humanoid.
enum class Kind {
  Slime,
  Bat,
  Goblin,
  Orc,
  Skeleton,
  Zombie,
  Mummy,
  Pharaoh,
  Jackal,
  Warrior,
  Mage,
  Imp,
  Demon,
  Troll,
  Cyclops,
  Ettin,
  Golem,
  Ghost,
  Reaper,
  Spider,
  Scorpion,
  Crab,
  Snake,
  Worm,
  Wolf,
  Boar,
  Rat,
  Bear,
  Lizard,
  LizardMan,
  Dragon,
  Frog,
  Mushroom,
  Eye,
  Plant,
  Tree,
  Bird,
  Insect,
  FlyingInsect,
  Elemental,
  Lion,
  Horse,
  Brute,
  Fallback
};

// A row of the name table. KindOf takes the first row that fits, so the position of a row settles
// names that fit several: "Bone Dragon" becomes Dragon because dragon stands above bone, and "Orc
// Shaman" stays an Orc. The row for "lord" is last, so it counts for names in which nothing else
// was recognised.
struct Keyword {
  // Must be lower case, because Words lowers the name before the comparison.
  const char* word;
  Kind kind;
};

// Checked in order; a keyword matches a word of the name that starts or ends with it.
constexpr Keyword kKeywords[] = {
    {"dragon", Kind::Dragon},
    {"drake", Kind::Dragon},
    {"wyvern", Kind::Dragon},
    {"wyrm", Kind::Dragon},
    {"slime", Kind::Slime},
    {"jelly", Kind::Slime},
    {"ooze", Kind::Slime},
    {"blob", Kind::Slime},
    {"bat", Kind::Bat},
    {"spider", Kind::Spider},
    {"tarantula", Kind::Spider},
    {"scorpion", Kind::Scorpion},
    {"crab", Kind::Crab},
    {"snake", Kind::Snake},
    {"cobra", Kind::Snake},
    {"serpent", Kind::Snake},
    {"viper", Kind::Snake},
    {"naga", Kind::Snake},
    {"worm", Kind::Worm},
    {"leech", Kind::Worm},
    {"larva", Kind::Worm},
    {"lizardman", Kind::LizardMan},
    {"ettin", Kind::Ettin},
    {"cyclops", Kind::Cyclops},
    {"cycops", Kind::Cyclops},
    {"reaper", Kind::Reaper},
    {"death", Kind::Reaper},
    {"mummy", Kind::Mummy},
    {"pharaoh", Kind::Pharaoh},
    {"anubis", Kind::Jackal},
    {"jackal", Kind::Jackal},
    {"sphinx", Kind::Lion},
    {"lion", Kind::Lion},
    {"manticore", Kind::Lion},
    {"nightmare", Kind::Horse},
    {"horse", Kind::Horse},
    {"unicorn", Kind::Horse},
    {"skeleton", Kind::Skeleton},
    {"bone", Kind::Skeleton},
    {"lich", Kind::Skeleton},
    {"skull", Kind::Skeleton},
    {"flame", Kind::Elemental},
    {"elemental", Kind::Elemental},
    {"wisp", Kind::Elemental},
    {"ghost", Kind::Ghost},
    {"wraith", Kind::Ghost},
    {"banshee", Kind::Ghost},
    {"spirit", Kind::Ghost},
    {"specter", Kind::Ghost},
    {"spectre", Kind::Ghost},
    {"phantom", Kind::Ghost},
    {"shadow", Kind::Ghost},
    {"golem", Kind::Golem},
    {"gargoyle", Kind::Demon},
    {"imp", Kind::Imp},
    {"demon", Kind::Demon},
    {"devil", Kind::Demon},
    {"succubus", Kind::Demon},
    {"fiend", Kind::Demon},
    {"hound", Kind::Wolf},
    {"wolf", Kind::Wolf},
    {"dog", Kind::Wolf},
    {"fox", Kind::Wolf},
    {"bear", Kind::Bear},
    {"yeti", Kind::Brute},
    {"ape", Kind::Brute},
    {"gorilla", Kind::Brute},
    {"boar", Kind::Boar},
    {"pig", Kind::Boar},
    {"rat", Kind::Rat},
    {"mouse", Kind::Rat},
    {"troll", Kind::Troll},
    {"ogre", Kind::Troll},
    {"giant", Kind::Troll},
    {"minotaur", Kind::Troll},
    {"orc", Kind::Orc},
    {"kobold", Kind::Goblin},
    {"goblin", Kind::Goblin},
    {"gnome", Kind::Goblin},
    {"lizard", Kind::Lizard},
    {"salamander", Kind::Lizard},
    {"gecko", Kind::Lizard},
    {"toad", Kind::Frog},
    {"frog", Kind::Frog},
    {"mushroom", Kind::Mushroom},
    {"fungus", Kind::Mushroom},
    {"shroom", Kind::Mushroom},
    {"eye", Kind::Eye},
    {"beholder", Kind::Eye},
    {"treant", Kind::Tree},
    {"tree", Kind::Tree},
    {"ent", Kind::Tree},
    {"eater", Kind::Plant},
    {"plant", Kind::Plant},
    {"flower", Kind::Plant},
    {"vine", Kind::Plant},
    {"harpy", Kind::Bird},
    {"eagle", Kind::Bird},
    {"bird", Kind::Bird},
    {"crow", Kind::Bird},
    {"raven", Kind::Bird},
    {"griffin", Kind::Bird},
    {"mosquito", Kind::FlyingInsect},
    {"bee", Kind::FlyingInsect},
    {"wasp", Kind::FlyingInsect},
    {"fly", Kind::FlyingInsect},
    {"moth", Kind::FlyingInsect},
    {"beetle", Kind::Insect},
    {"bug", Kind::Insect},
    {"ant", Kind::Insect},
    {"mantis", Kind::Insect},
    {"zombie", Kind::Zombie},
    {"ghoul", Kind::Zombie},
    {"mage", Kind::Mage},
    {"witch", Kind::Mage},
    {"wizard", Kind::Mage},
    {"shaman", Kind::Mage},
    {"sorcerer", Kind::Mage},
    {"priest", Kind::Mage},
    {"necromancer", Kind::Mage},
    {"warlock", Kind::Mage},
    {"vampire", Kind::Mage},
    {"elf", Kind::Mage},
    {"knight", Kind::Warrior},
    {"guard", Kind::Warrior},
    {"warrior", Kind::Warrior},
    {"soldier", Kind::Warrior},
    {"bandit", Kind::Warrior},
    {"berserker", Kind::Warrior},
    {"archer", Kind::Warrior},
    {"paladin", Kind::Warrior},
    {"lord", Kind::Demon},
};

// Cuts the name at anything that is not a letter or digit and drops the separators: "Mud-Golem 2"
// gives mud, golem, 2. An empty name gives an empty list, which KindOf turns into Fallback.
std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> words;
  std::string w;
  for (char c : name) {
    // The cast matters here and below: the cctype functions have undefined behaviour for negative
    // values, which a plain char can hold.
    if (std::isalnum(static_cast<unsigned char>(c))) {
      w += char(std::tolower(static_cast<unsigned char>(c)));
    } else if (!w.empty()) {
      // The test for an empty w keeps two separators in a row from producing an empty word.
      words.push_back(w);
      w.clear();
    }
  }
  // The last word has no separator behind it to trigger the push in the loop.
  if (!w.empty()) words.push_back(w);
  return words;
}

// Decides whether one word of a name carries a keyword. Longer keys may be glued to something else
// at either end, short ones may not, since three letters turn up by chance inside unrelated words.
bool WordMatch(const std::string& w, const std::string& key) {
  // Also protects the last line, where the unsigned difference of the sizes would wrap round for a
  // word shorter than the key.
  if (w.size() < key.size()) return false;
  // Without this rule "ant" would be found at the end of "giant", "ent" at the end of "serpent"
  // and "bat" at the start of "battle". The plain plural still counts, so "rats" is a rat.
  if (key.size() <= 3) return w == key || w == key + "s";  // short keys only as whole words
  // "skeletons" fits skeleton by its start and "werewolf" fits wolf by its end. A key in the
  // middle of a word is not found.
  return w.compare(0, key.size(), key) == 0 || w.compare(w.size() - key.size(), key.size(), key) == 0;
}

// True as soon as one word fits, wherever it stands in the name. MakeDesign uses the same test for
// extras, so its words follow the matching rules of WordMatch too.
bool Has(const std::vector<std::string>& words, const char* key) {
  for (auto& w : words)
    if (WordMatch(w, key)) return true;
  return false;
}

// Maps the words to an archetype by special cases, then the table, then two fallbacks. "Lizard
// Man" is caught by the first test. "Lizardman" is not, because "man" is a short key and needs a
// word of its own; the table handles it, where lizardman stands above lizard.
Kind KindOf(const std::vector<std::string>& words) {
  // Compound cases first: a lizard that stands and fights is a lizardman.
  if (Has(words, "lizard") && (Has(words, "warrior") || Has(words, "knight") || Has(words, "man")))
    return Kind::LizardMan;
  // Runs before the table, so it also wins over the dragon and slime rows that stand above bat.
  if (Has(words, "bat") && Has(words, "vampire")) return Kind::Bat;
  // "Giant" only says big: a giant toad is a toad. Alone it makes a giant.
  for (const auto& k : kKeywords)
    if (std::string_view(k.word) != "giant" && Has(words, k.word)) return k.kind;
  // Reached when no other keyword fitted: "Giant Rat" has already returned Rat, while "Hill Giant"
  // arrives here.
  if (Has(words, "giant")) return Kind::Troll;
  // MakeDesign draws this kind as a humanoid with random proportions, head and weapon.
  return Kind::Fallback;
}

// A row of the colour table, matched like a Keyword: the first row that fits decides.
struct ColorWord {
  const char* word;
  Hue hue;
};

// Order matters when a name holds two colours: "Dark Red Wraith" comes out Red because red stands
// above dark, whatever the order in the name. Some words are also keywords for a kind, so "flame"
// sets both the archetype and the colour.
constexpr ColorWord kColorWords[] = {
    {"red", Hue::Red},       {"crimson", Hue::Crimson}, {"blood", Hue::Crimson},  {"fire", Hue::Lava},
    {"flame", Hue::Lava},    {"lava", Hue::Lava},       {"magma", Hue::Lava},     {"hell", Hue::Red},
    {"ember", Hue::Orange},  {"ice", Hue::Ice},         {"frost", Hue::Ice},      {"snow", Hue::White},
    {"polar", Hue::White},   {"winter", Hue::Ice},      {"green", Hue::Green},    {"poison", Hue::Lime},
    {"toxic", Hue::Lime},    {"jungle", Hue::Forest},   {"swamp", Hue::Moss},     {"bog", Hue::Moss},
    {"forest", Hue::Forest}, {"moss", Hue::Moss},       {"purple", Hue::Purple},  {"void", Hue::Indigo},
    {"violet", Hue::Violet}, {"dark", Hue::Shadow},     {"night", Hue::Indigo},   {"black", Hue::Charcoal},
    {"gold", Hue::Gold},     {"golden", Hue::Gold},     {"desert", Hue::Sand},    {"sand", Hue::Sand},
    {"stone", Hue::Gray},    {"rock", Hue::Slate},      {"mountain", Hue::Slate}, {"cave", Hue::Slate},
    {"iron", Hue::Gray},     {"mud", Hue::Mud},         {"earth", Hue::Mud},      {"blue", Hue::Blue},
    {"sea", Hue::Teal},      {"water", Hue::Sky},       {"storm", Hue::Indigo},   {"thunder", Hue::Yellow},
    {"white", Hue::White},   {"holy", Hue::White},      {"crystal", Hue::Cyan},   {"grave", Hue::Slate},
    {"silver", Hue::Gray},   {"pink", Hue::Pink},       {"orange", Hue::Orange},  {"yellow", Hue::Yellow},
};

// Writes *hue on success and leaves it alone otherwise, so the caller must look at the result
// before using the hue. Longer colour words also fit parts of a word: "Nightmare" starts with
// "night" and gets Indigo.
bool ColorOf(const std::vector<std::string>& words, Hue* hue) {
  for (const auto& c : kColorWords)
    if (Has(words, c.word)) {
      *hue = c.hue;
      return true;
    }
  return false;
}

// Shifts a ramp a little so that two monsters of the same hue still differ. The amount scales the
// first and third shift but not the middle factor: at 0.5 the ranges are -7 to 7 and -0.025 to
// 0.025, while the factor stays within 0.85 to 1.1. Each call takes three numbers from rng, so
// adding or removing one changes the picks that follow for that name.
Ramp Vary(const Ramp& r, Rng& rng, float amount = 1) {
  return Tint(r, rng.Real(-14, 14) * amount, rng.Real(0.85f, 1.1f), rng.Real(-0.05f, 0.05f) * amount);
}

// Picks one entry by index. The list must not be empty, or the upper bound would be -1. Repeating
// a hue in a list would make it more likely.
Hue PickHue(Rng& rng, std::initializer_list<Hue> list) {
  std::vector<Hue> v(list);
  return v[size_t(rng.Int(0, int(v.size()) - 1))];
}

// Shared by BaseHumanoid and MakeDesign. Both take step 4 of the chosen ramp as the eye colour.
constexpr Hue kGlowEyes[] = {Hue::Yellow, Hue::Red, Hue::Cyan, Hue::Lime, Hue::Orange, Hue::Magenta};

// ------------------------------------------------------------------------------------------------
// Creatures that are not humanoids or four-legged beasts.

void DrawSlime(const Pen& p, const Ramp& c, Rng& rng, uint32_t bits, int f) {
  // Frame 1 squashes the body: 1.2 units wider and 1.2 units flatter.
  float rx = 11.5f + (f ? 1.2f : 0), ry = 9.5f - (f ? 1.2f : 0);
  // The centre follows from the height so that the base stays on the ground. With ry 9.5 it is 21,
  // with ry 8.3 it is 22.2, and both put the bottom at 30.5.
  float cy = 30.5f - ry;
  // The last argument is on for the large 64-pixel pictures and off at scale 1. Most of the
  // drawing functions pass the same test as rim.
  p.E(16, cy, rx, ry, c, p.k > 1);
  p.RF(16 - rx + 2, 29.5f, 16 + rx - 2, 30.5f, c[1]);
  p.E(11.5f, cy - ry * 0.45f, 2.2f, 1.4f, Tint(c, 0, 0.3f, 0.25f));
  if (bits & 1) {  // something swallowed
    p.E(19, cy + 2, 2.2f, 2.2f, R(Hue::Gold));
  }
  // Bit 1 decides whether there is headgear at all, and bit 2 then chooses the crown or the single
  // horn. Its points hang on cy - ry, the top of the body, so it sinks with the squash.
  if (bits & 2) {  // a little crown or horn
    if (bits & 4) {
      p.P({{13, cy - ry + 1},
           {12.5f, cy - ry - 3},
           {14.5f, cy - ry - 1},
           {16, cy - ry - 3.5f},
           {17.5f, cy - ry - 1},
           {19.5f, cy - ry - 3},
           {19, cy - ry + 1}},
          R(Hue::Gold));
    } else {
      p.P({{14, cy - ry + 1.5f}, {15.5f, cy - ry - 3.5f}, {17.5f, cy - ry + 1.5f}}, R(Hue::Bone));
    }
  }
  // Drawn from the generator during painting, so the caller must hand in one with the same state
  // for both frames. MakeDesign rebuilds it from a stored seed.
  int eyeStyle = rng.Int(0, 2);
  float ey = cy - 1;
  if (eyeStyle == 0) {
    p.RF(8, ey - 1, 9, ey + 1, kPupil);
    p.RF(12, ey - 1, 13, ey + 1, kPupil);
    p.D(8, ey - 1, kWhite);
    p.D(12, ey - 1, kWhite);
  } else if (eyeStyle == 1) {
    p.E(9, ey, 1.6f, 1.6f, R(Hue::White));
    p.E(13.5f, ey, 1.6f, 1.6f, R(Hue::White));
    p.D(8.5f, ey, kPupil);
    p.D(13, ey, kPupil);
  } else {
    p.L(7.5f, ey, 9.5f, ey - 1, kPupil);
    p.L(11.5f, ey - 1, 13.5f, ey, kPupil);
  }
  p.L(9.5f, ey + 3, 11.5f, ey + 3 + (f ? 1 : 0), kPupil);
  if (bits & 8) p.D(24, cy + 4, c[4]);
  // Because cy + ry is 30.5 in both frames, the drip runs from 27.5 to 30.5 in either and does not
  // jump.
  if (bits & 16) {  // a drip
    p.C(22, cy + ry - 3, 22, 30.5f, 0.8f, c);
  }
}

// Paints the wings first and the body over their roots. The flap comes from wy, which is added in
// full at the wing tips and in shrinking fractions towards the body, while the points at the
// shoulder and flank have no share in it, so the wing seems to hinge there.
void DrawBat(const Pen& p, const Ramp& body, const Ramp& wing, Rgba eye, uint32_t bits, int f) {
  // A copy of the pen paints on the same image but has its own offset. Other functions here use
  // the same pair: what goes through u bobs, what goes through p stays on the ground.
  Pen u = p;
  u.dy += f ? 2 : 0;
  const bool rim = p.k > 1;
  // The tip at y 6 goes to 14 on frame 1, while the inner edge at 14.5 moves just to 16.1.
  float wy = f ? 8 : 0;
  // wings: up on frame 0, down on frame 1
  u.P({{14, 14},
       {6, 6 + wy},
       {1.5f, 9 + wy},
       {3, 13 + wy * 0.5f},
       {5.5f, 12 + wy * 0.5f},
       {7, 16 + wy * 0.3f},
       {9.5f, 14.5f + wy * 0.2f},
       {12, 18}},
      wing, rim);
  u.P({{18, 14},
       {26, 6 + wy},
       {30.5f, 9 + wy},
       {29, 13 + wy * 0.5f},
       {26.5f, 12 + wy * 0.5f},
       {25, 16 + wy * 0.3f},
       {22.5f, 14.5f + wy * 0.2f},
       {20, 18}},
      Tint(wing, 0, 1, -0.06f), rim);
  u.L(14, 14, 6, 6 + wy, wing[0]);
  u.L(18, 14, 26, 6 + wy, wing[0]);
  u.P({{12.5f, 10}, {12, 5.5f}, {14.5f, 8.5f}}, body);
  u.P({{16.5f, 8.5f}, {18.5f, 5}, {18.5f, 10}}, body);
  u.E(15.5f, 14, 4.2f, 5, body, rim);
  EyeLeft(u, 13, 12.5f, eye);
  EyeLeft(u, 15.5f, 12.5f, eye);
  u.D(13, 16, kWhite);
  u.D(15, 16, kWhite);
  if (bits & 1) u.C(14, 19, 13, 21, 0.6f, body);
}

// Layers from back to front: far legs, abdomen, head part, near legs. The near legs come last
// because they cross in front of the body.
void DrawSpider(const Pen& p, const Ramp& body, const Ramp& mark, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  const Ramp dark = Tint(body, 0, 1, -0.1f);
  // One leg in two pieces, from the body to the knee and from the knee to a foot fixed at y 29.5.
  // The step therefore moves a foot along the ground without lifting it.
  auto leg = [&](float ax, float ay, float kx, float ky, float fx, const Ramp& r) {
    p.C(ax, ay, kx, ky, 0.7f, r);
    p.C(kx, ky, fx, 29.5f, 0.6f, r);
  };
  for (int i = 0; i < 4; ++i) {
    // The sign flips from leg to leg and from frame to frame, so neighbours step in opposite
    // directions. The foot of leg 0 goes from 3.8 on frame 0 to 6.2 on frame 1.
    float o = ((i + f) & 1) ? 1.2f : -1.2f;
    leg(13 + i * 1.5f, 20, 9 + i * 5 + o, 13 - (i == 0 || i == 3 ? 0 : 1), 5 + i * 6.5f + o, dark);
  }
  p.E(21, 18.5f, 7.5f, 6, body, rim);
  if (bits & 1) {
    p.E(22, 16.5f, 2.5f, 1.5f, mark);
    p.E(22, 20, 1.5f, 1.2f, mark);
  } else {
    p.L(17, 18, 26, 18, mark[2]);
    p.L(18, 21, 25, 21, mark[2]);
  }
  p.E(11.5f, 22, 4.5f, 3.6f, body, rim);
  for (int i = 0; i < 4; ++i) {
    // The opposite sign to the far legs, so that the two sides are out of step and do not hide
    // each other.
    float o = ((i + f) & 1) ? -1.2f : 1.2f;
    leg(12 + i * 1.2f, 23, 6 + i * 5 + o, 17 - (i == 1 || i == 2 ? 1 : 0), 3 + i * 6.8f + o, body);
  }
  EyeLeft(p, 8.5f, 21, eye);
  EyeLeft(p, 10, 20.5f, eye);
  if (bits & 2) EyeLeft(p, 9, 22.5f, eye);
  p.D(8, 24.5f, kWhite);
  p.D(9.5f, 25, kWhite);
}

// Serves both Ghost and Reaper. The reaper flag swaps the pale face for a black hollow with a hood
// edge, leaves out the mouth and adds the scythe. Frame 1 lifts the whole figure by 1.5 units;
// BossDesign repeats that number for the details of Death, so the two must change together.
void DrawGhost(const Pen& p, const Ramp& c, Rgba eye, uint32_t bits, int f, bool reaper) {
  Pen u = p;
  u.dy += f ? -1.5f : 0;
  const bool rim = p.k > 1;
  // The outline runs clockwise: down the right side, leftwards along the hem, then up the left
  // side. The points must be added in that order or the polygon would cross itself.
  std::vector<Pt> body = {{16, 3}, {22, 5}, {24.5f, 11}, {25, 20}};
  for (int i = 0; i <= 6; ++i) {
    float x = 25 - i * 3;
    // Seven hem points at x 25, 22 and so on down to 7, alternating between y 28.5 and 26. Adding
    // f swaps the high and low ones, which makes the cloth ripple.
    float y = 27 + (((i + f) & 1) ? 1.5f : -1.0f);
    body.push_back({x, y});
  }
  body.push_back({7, 19});
  body.push_back({8.5f, 9});
  body.push_back({11, 4.5f});
  u.P(body, c, rim);
  // hollow face, facing left
  u.EF(12.5f, 11.5f, 4, 4.5f, reaper ? Hex(0x120a1a) : c[1]);
  if (reaper) {
    u.P({{9, 6}, {16, 3.5f}, {18, 9}, {14, 8}}, Tint(c, 0, 1, 0.06f));
  }
  EyeLeft(u, 10.5f, 11, eye);
  EyeLeft(u, 13.5f, 11, eye);
  if (!reaper) u.EF(12, 15, 1.2f, 1.5f, kInk);
  // arms
  u.C(10, 17, 5, 15 + f, 1.2f, c);
  if (bits & 1) u.C(20, 16, 24, 19 - f, 1.0f, Tint(c, 0, 1, -0.06f));
  if (reaper) {
    const Ramp& wood = R(Hue::Brown);
    const Ramp& metal = R(Hue::Gray);
    // The handle is painted after the arm, and the bone hand further down after the handle, so the
    // fist appears to close around it.
    u.C(6.5f, 27, 4, 3, 0.6f, wood);
    u.P({{4, 2.5f}, {10, 1}, {14.5f, 4.5f}, {9.5f, 3.5f}, {4.2f, 4.6f}}, metal);
    u.E(5, 15 + f, 1.2f, 1.2f, R(Hue::Bone));
  }
}

// Builds the figure from blocks, back to front, ending with the big front arm. Bit 0 adds a round
// core in the chest and bit 1 moss on the shoulder and head; the Mud Golem boss passes 3 to get
// both.
void DrawGolem(const Pen& p, const Ramp& c, const Ramp& moss, Rgba eye, uint32_t bits, int f) {
  Pen u = p;
  u.dy += f ? -1 : 0;
  // Unlike the other creatures, the golem has its rim at the small size too.
  const bool rim = true;
  const Ramp dark = Tint(c, 0, 1, -0.08f);
  // Moves the legs in opposite directions. On frame 0 they stand close, at x 10.5 and 17.5; on
  // frame 1 they are apart, at 7.5 and 20.5.
  float s = f ? 1.5f : -1.5f;
  u.R(18, 5 + 7, 25, 21, dark, rim);       // back arm
  // The legs use p and stay on the ground. They start at y 22 and the torso ends at 24, so there
  // is still an overlap when frame 1 lifts the torso by one unit.
  p.R(19 + s, 22, 24 + s, 30, dark, rim);  // back leg
  p.R(9 - s, 22, 14 - s, 30, c, rim);      // front leg
  u.R(9, 9, 24, 24, c, rim);               // torso
  u.R(6, 4, 15, 11, c, rim);               // head
  u.RF(7, 7, 11, 8, Hex(0x140c1e));
  EyeLeft(u, 7.5f, 7, eye);
  EyeLeft(u, 9.5f, 7, eye);
  u.L(16, 13, 19, 17, c[0]);
  u.L(19, 17, 18, 21, c[0]);
  if (bits & 1) u.E(15, 16, 1.6f, 1.6f, MakeRamp(40, 0.9f, 0.6f));
  if (bits & 2) {
    u.RF(9, 9, 16, 10, moss[2]);
    u.D(7, 4, moss[3]);
    u.D(8, 4, moss[2]);
  }
  u.R(3, 11, 9, 26, c, rim);  // front arm, a big fist in front
  u.RF(3, 24, 9, 25, c[1]);
}

// A floating ball that looks left, so its white, iris and pupil sit off centre. Tentacles and
// stalks are painted before the ball, which hides their roots.
void DrawEye(const Pen& p, const Ramp& c, const Ramp& iris, uint32_t bits, int f) {
  Pen u = p;
  u.dy += f ? 1.5f : 0;
  // stalks or tentacles
  for (int i = 0; i < 3; ++i) {
    float x = 12 + i * 4;
    u.C(x, 20, x + ((i + f) & 1 ? 1.5f : -1.5f), 27, 0.8f, c);
  }
  if (bits & 1)
    for (int i = 0; i < 3; ++i) {
      float x = 12 + i * 4.5f;
      // The factor i - 1 is -1, 0 and 1, which fans the stalks out: roots at 12, 16.5 and 21 end
      // at 9.5, 16.5 and 23.5. The small eyeball below uses the same end point.
      u.C(x, 7, x + (i - 1) * 2.5f, 2, 0.6f, c);
      u.E(x + (i - 1) * 2.5f, 2, 1.3f, 1.3f, R(Hue::White));
      u.D(x + (i - 1) * 2.5f - 0.5f, 2, kPupil);
    }
  u.E(16, 14, 9, 8.5f, c, p.k > 1);
  u.E(11.5f, 14, 4.5f, 5, R(Hue::White));
  u.E(10.5f, 14, 2.8f, 3.2f, iris);
  u.RF(9.5f, 12.5f, 10.5f, 15.5f, kPupil);
  u.D(11.5f, 12.5f, kWhite);
  u.L(7, 9 + f, 14, 8.5f, c[0]);
  u.D(20, 20, kWhite);
  u.D(22, 19, kWhite);
}

// Gets the flat underside of the cap by painting a whole ellipse and erasing its lower part. The
// feet go through p and stay put while the rest sinks by one unit on frame 1.
void DrawMushroom(const Pen& p, const Ramp& cap, Rgba eye, uint32_t bits, int f) {
  Pen u = p;
  u.dy += f ? 1 : 0;
  const Ramp& stem = R(Hue::Bone);
  float s = f ? 1.2f : -1.2f;
  p.C(13 + s, 27, 12 + s, 29.5f, 1.3f, Tint(stem, 0, 1, -0.1f));
  p.C(19 - s, 27, 19 - s, 29.5f, 1.3f, Tint(stem, 0, 1, -0.1f));
  u.E(16, 13, 12, 7.5f, cap, p.k > 1);
  // The cap ellipse reaches down to 20.5, so clearing from 15 to 21 removes its lower half. The
  // gills and the stem must come after this step, or they would be erased with it. The step also
  // wipes whatever else lies in that band, so the figure needs an image of its own.
  u.RF(3, 15, 29, 21, kClear);
  u.PF({{4.2f, 15}, {27.8f, 15}, {26, 17.2f}, {6, 17.2f}}, cap[1]);
  u.E(16, 22, 5.5f, 6.5f, stem, p.k > 1);
  // Bit 0 picks white or yellow for the spots, and bit 1 adds a fourth one.
  Rgba spot = (bits & 1) ? R(Hue::White)[3] : R(Hue::Yellow)[3];
  u.EF(10, 10, 2, 1.6f, spot);
  u.EF(18, 8, 2.4f, 1.8f, spot);
  u.EF(23, 12, 1.6f, 1.4f, spot);
  if (bits & 2) u.EF(14, 13.5f, 1.2f, 1, spot);
  EyeLeft(u, 12, 21, eye);
  EyeLeft(u, 15, 21, eye);
  u.L(12.5f, 24, 14.5f, 24, kInk);
  u.C(11, 22, 8, 24 + f, 0.9f, stem);
}

// A coiled body on the ground with a raised neck made of two tapering pieces. The hood of bit 0 is
// painted before the head so that the head stays visible in front of it.
void DrawSnake(const Pen& p, const Ramp& c, const Ramp& belly, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  p.E(18, 26.5f, 10, 3.5f, c, rim);
  p.E(19, 23, 7, 3, Tint(c, 0, 1, 0.04f), rim);
  // The height of the head. Neck, belly marks, hood, eye and tongue are placed from it, so the nod
  // on frame 1 carries them along.
  float hy = 9 + (f ? 1 : 0);
  p.C(17, 22, 14, 16, 2.2f, c);
  p.C(14, 16, 11, hy + 2, 2.0f, c);
  // The marks start three units below the head and drift right by a quarter of the distance, to
  // follow the slant of the neck.
  for (float y = hy + 3; y < 22; y += 2) p.D(12.5f + (y - hy) * 0.25f, y, belly[2]);
  if (bits & 1)
    p.P({{9, hy - 1.5f}, {15, hy - 3}, {16, hy + 5}, {12, hy + 6}}, Tint(c, 20, 1, 0.05f), rim);  // hood
  p.E(10, hy, 3.8f, 2.6f, c, rim);
  EyeLeft(p, 8.5f, hy - 0.8f, eye);
  Rgba tongue = R(Hue::Red)[3];
  // Subtracting f pushes the tip one unit further out on frame 1, which makes the tongue flick.
  p.L(6.5f, hy + 1, 4.5f - f, hy + 1.5f, tongue);
  for (float x = 11; x < 27; x += 3) p.D(x, 25.5f, c[1]);
  if (bits & 2)
    for (float x = 13; x < 25; x += 3) p.D(x, 22.5f, belly[3]);
  p.C(27, 26.5f, 30, 24.5f - f, 0.7f, c);
}

// A chain of seven balls rising from the ground at the lower right to the head at the upper left.
void DrawWorm(const Pen& p, const Ramp& c, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  // Counts down, so the head is painted first and each ball nearer the ground overlaps the one
  // above it.
  for (int i = 6; i >= 0; --i) {
    float t = i / 6.0f;
    // t is 0 at the ground and 1 at the head, so the sway of frame 1 grows along the body. The
    // ground end stays at (25, 28) while the head goes from (11, 12) to (12.2, 13.5).
    float x = 25 - t * 14 + (f ? t * 1.2f : 0);
    float y = 28 - t * 16 + (f ? 1.5f * t : 0) + (1 - t) * (1 - t) * 0;
    float r = 3.2f + t * 1.3f;
    p.E(x, y, r, r, i % 2 ? c : Tint(c, 0, 1, -0.05f), rim);
  }
  // Repeats the position of the ball at t = 1. The mouth, teeth and eye hang on it, so a change to
  // the formulas in the loop must be made here as well.
  float hx = 11 + (f ? 1.2f : 0), hy = 12 + (f ? 1.5f : 0);
  p.EF(hx - 2.5f, hy + 0.5f, 2.2f, 3, Hex(0x3a1020));
  for (int i = 0; i < 4; ++i) p.D(hx - 3.5f + (i & 1), hy - 1.5f + i * 1.2f, kWhite);
  if (bits & 1) EyeLeft(p, hx, hy - 3, R(Hue::Yellow)[3]);
  // Painted last, so the heap of earth covers the spot where the body leaves the ground.
  p.E(28.5f, 29, 2.5f, 1.2f, R(Hue::Mud));
}

void DrawPlant(const Pen& p, const Ramp& leaf, const Ramp& head, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  p.P({{10, 30}, {5, 25}, {12, 27}}, leaf);
  p.P({{22, 30}, {28, 24}, {20, 27}}, leaf);
  // Added to the upper stem and the head but not to the root at x 16, so the plant bends from the
  // ground.
  float sway = f ? 1.2f : -0.5f;
  p.C(16, 30, 17 + sway, 20, 1.3f, leaf);
  p.C(17 + sway, 20, 15 + sway, 13, 1.2f, leaf);
  p.P({{17 + sway, 22}, {23, 17}, {20 + sway, 23}}, leaf);
  float hx = 13 + sway, hy = 10;
  p.E(hx + 2, hy, 7, 6, head, rim);
  // open jaws facing left
  p.PF({{hx - 5, hy - 1.5f}, {hx + 1.5f, hy}, {hx - 5, hy + 2.5f + f}}, Hex(0x3a1020));
  for (int i = 0; i < 3; ++i) {
    p.D(hx - 4 + i * 2, hy - 1, kWhite);
    // The lower teeth follow the opening jaw by half a unit; the upper row does not move.
    p.D(hx - 4 + i * 2, hy + 1.5f + f * 0.5f, kWhite);
  }
  if (bits & 1)
    for (int i = 0; i < 4; ++i) p.D(hx + 1 + i * 2, hy - 5.5f + (i & 1), head[4]);
  else
    p.E(hx + 4, hy - 2, 1.5f, 1.5f, R(Hue::Yellow));
}

// The root feet stride through p while trunk, crown and face rise by 0.6 units. The feet begin at
// y 24, inside the trunk that ends at 26, so the rise leaves no gap.
void DrawTree(const Pen& p, const Ramp& bark, const Ramp& leaves, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  Pen u = p;
  u.dy += f ? -0.6f : 0;
  float s = f ? 1.5f : -1.5f;
  p.C(12, 24, 9 + s, 29.5f, 1.6f, bark);
  p.C(20, 24, 23 - s, 29.5f, 1.6f, bark);
  u.R(10, 10, 22, 26, bark, rim);
  u.E(16, 8, 11, 7, leaves, rim);
  u.E(9, 12, 4, 3, leaves, rim);
  u.E(24, 11, 5, 3.5f, Tint(leaves, 0, 1, -0.05f), rim);
  u.RF(11, 15, 16, 16, Hex(0x140c1e));
  EyeLeft(u, 11.5f, 15, eye);
  EyeLeft(u, 14.5f, 15, eye);
  u.L(11, 20, 16, 19.5f, bark[0]);
  u.C(11, 15, 5, 20 + f, 1.2f, bark);
  u.C(5, 20 + f, 3, 18 + f, 0.6f, bark);
  if (bits & 1) {
    u.E(20, 6, 1.2f, 1.2f, R(Hue::Red));
    u.E(12, 5, 1.2f, 1.2f, R(Hue::Red));
  }
}

// Far wing, tail, body and head, then the near wing, so that the body lies between the two wings.
void DrawBird(const Pen& p, const Ramp& c, const Ramp& wing, Rgba eye, uint32_t bits, int f) {
  Pen u = p;
  u.dy += f ? 1.5f : 0;
  const bool rim = p.k > 1;
  // Works like the flap of the bat: full share at the tips, about half further in, none where the
  // wing joins the body. The far tip goes from y 3 to 12, and the whole bird sinks by another 1.5.
  float wy = f ? 9 : 0;
  u.P({{15, 13}, {22, 3 + wy}, {30, 4 + wy}, {27, 9 + wy * 0.6f}, {29, 11 + wy * 0.5f}, {22, 17}},
      Tint(wing, 0, 1, -0.07f), rim);
  u.P({{24, 18}, {30, 20}, {31, 24}, {26, 22}}, wing);
  u.E(18, 17, 7, 4.5f, c, rim);
  u.E(10, 12.5f, 3.8f, 3.5f, c, rim);
  u.P({{7, 11.5f}, {3, 13.5f}, {7, 14.5f}}, R(Hue::Gold));
  EyeLeft(u, 9, 11.5f, eye);
  u.C(16, 21, 15, 25, 0.6f, R(Hue::Gold));
  u.C(20, 21, 20, 25, 0.6f, R(Hue::Gold));
  u.P({{14, 14}, {16, 5 + wy}, {24, 4 + wy}, {21, 10 + wy * 0.5f}, {20, 16}}, wing, rim);
  if (bits & 1) u.P({{11, 9.5f}, {13, 6}, {13.5f, 9.5f}}, wing);
}

// Two separate designs share this function: the flying one paints a hovering insect and returns
// early, the other a crawling one. The details chosen by bits belong to the crawler.
void DrawInsect(const Pen& p, const Ramp& shell, Rgba eye, uint32_t bits, int f, bool flying) {
  const bool rim = p.k > 1;
  Pen u = p;
  if (flying) {
    u.dy += f ? 1.5f : -0.5f;
    // Partly transparent, and painted before the body so that the body covers the wing roots.
    Rgba wingC = WithAlpha(R(Hue::Ice)[4], 190);
    float wy = f ? 4 : 0;
    u.EF(19, 8 + wy, 5, 3, wingC);
    u.EF(23, 10 + wy, 4, 2.5f, wingC);
    u.E(22, 16, 6, 3.5f, shell, rim);
    for (float x = 18; x < 27; x += 2.5f) u.L(x, 13.5f, x, 18.5f, shell[1]);
    u.E(14, 15, 3.2f, 3, shell, rim);
    u.E(10, 14, 2.5f, 2.5f, shell, rim);
    EyeLeft(u, 9, 13, eye);
    u.L(8, 15, 3, 18, R(Hue::Charcoal)[2]);  // proboscis or sting
    for (int i = 0; i < 3; ++i) u.L(13 + i * 2, 17, 12 + i * 2 + f, 22, R(Hue::Charcoal)[3]);
    return;
  }
  for (int i = 0; i < 3; ++i) {
    // Far legs here and near legs at the end use opposite signs, so the two rows alternate as in
    // DrawSpider.
    float o = ((i + f) & 1) ? 1.0f : -1.0f;
    p.C(12 + i * 5, 24, 10 + i * 5 + o, 29.5f, 0.6f, Tint(shell, 0, 1, -0.1f));
  }
  p.E(19, 22, 9, 5.5f, shell, rim);
  p.L(19, 17, 21, 27, shell[0]);
  p.E(9.5f, 24, 3.5f, 3, Tint(shell, 0, 1, -0.05f), rim);
  if (bits & 1) p.C(8, 22, 4, 17, 0.7f, shell);  // a horn
  p.L(8, 22, 5, 19 - f, R(Hue::Charcoal)[3]);
  EyeLeft(p, 8, 23.5f, eye);
  p.E(16, 19.5f, 2.5f, 1.2f, Tint(shell, 0, 0.5f, 0.25f));
  for (int i = 0; i < 3; ++i) {
    float o = ((i + f) & 1) ? -1.0f : 1.0f;
    p.C(13 + i * 5, 26, 11 + i * 5 + o, 29.5f, 0.6f, shell);
  }
}

// The tail is a chain of balls that climbs behind the body and bends forward. On frame 1 the sting
// drops by one unit while the claw rises by one, so the two ends move against each other.
void DrawScorpion(const Pen& p, const Ramp& c, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  for (int i = 0; i < 4; ++i) {
    float o = ((i + f) & 1) ? 1.0f : -1.0f;
    p.C(14 + i * 3, 25, 12 + i * 3.5f + o, 29.5f, 0.55f, Tint(c, 0, 1, -0.1f));
  }
  p.E(18, 24, 7, 3.5f, c, rim);
  // tail curling over the back toward the front
  float t = f ? 1 : 0;
  p.E(25, 21, 2.5f, 2.5f, c, rim);
  p.E(27, 16.5f, 2.3f, 2.3f, c, rim);
  p.E(26, 12, 2.2f, 2.2f, c, rim);
  // Moves half as far as the sting, so the last joint bridges the fixed part of the tail and the
  // moving tip.
  p.E(22.5f, 9 + t * 0.5f, 2.2f, 2.0f, c, rim);
  p.P({{20.5f, 8.5f + t}, {17, 10.5f + t}, {20.5f, 11 + t}}, R(Hue::Red));
  // claws in front
  p.C(12, 24, 7, 21 - t, 1.0f, c);
  p.E(5, 20 - t, 2.6f, 1.8f, c, rim);
  p.L(3, 20 - t, 5, 20 - t, kInk);
  EyeLeft(p, 12, 22.5f, eye);
  if (bits & 1) p.L(14, 23, 23, 23, c[4]);
}

// The three legs on the left and the three on the right share the same offset within a frame, and
// neighbours step in opposite directions.
void DrawCrab(const Pen& p, const Ramp& c, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  for (int i = 0; i < 3; ++i) {
    float o = ((i + f) & 1) ? 1.0f : -1.0f;
    p.C(11 + i * 2, 24, 7 + i * 2 + o, 29.5f, 0.6f, c);
    p.C(19 + i * 2, 24, 22 + i * 2 + o, 29.5f, 0.6f, c);
  }
  p.E(16, 22, 9, 5, c, rim);
  p.C(13, 17, 13, 14, 0.5f, c);
  p.C(17, 17, 17, 14, 0.5f, c);
  EyeLeft(p, 13, 13.5f, eye);
  EyeLeft(p, 17, 13.5f, eye);
  // The left claw rises by the full 1.5, from y 13 to 11.5. The right one takes half of it the
  // other way, from 14 to 14.75, so the claws do not move as a mirror image.
  float t = f ? 1.5f : 0;
  p.C(8, 21, 5, 15 - t, 1.0f, c);
  p.E(5, 13 - t, 3, 2.4f, c, rim);
  p.L(2.5f, 13 - t, 5, 13.5f - t, kInk);
  p.C(24, 21, 27, 16 + t * 0.5f, 1.0f, c);
  p.E(27, 14 + t * 0.5f, 2.6f, 2.2f, c, rim);
  if (bits & 1)
    for (float x = 11; x < 22; x += 3) p.D(x, 20, c[4]);
}

// Frame 1 is a small hop. The body goes up by two units through u, while the hind leg and the
// front foot stay on the ground through p and look stretched.
void DrawFrog(const Pen& p, const Ramp& c, const Ramp& belly, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  Pen u = p;
  u.dy += f ? -2 : 0;
  p.E(21, 27.5f, 5, 2.5f, Tint(c, 0, 1, -0.08f), rim);
  u.E(17, 22, 9, 6.5f, c, rim);
  u.E(14, 25, 6, 3, belly);
  u.E(11, 15.5f, 2.5f, 2.5f, c, rim);
  u.E(17, 15, 2.5f, 2.5f, c, rim);
  u.D(10.5f, 15, kPupil);
  u.D(16.5f, 15, kPupil);
  u.D(11, 14.5f, eye);
  u.L(8, 22, 14, 23, c[0]);
  if (bits & 1)
    for (int i = 0; i < 4; ++i) u.E(19 + (i % 2) * 3, 19 + i, 0.9f, 0.9f, R(Hue::Orange));
  p.C(11, 27, 8 - f, 29.5f, 1.1f, c);
}

// Two nested flame shapes, the inner one painted over the outer.
void DrawElemental(const Pen& p, const Ramp& c, Rgba eye, uint32_t bits, int f) {
  const bool rim = p.k > 1;
  // The tips take it with alternating signs, so they lean towards and away from each other. The
  // four outer tips go from x 7.5, 14.5, 17.5 and 25.5 to 10.5, 11.5, 20.5 and 22.5.
  float t = f ? 1.5f : -1.5f;
  p.P({{16, 30},
       {8, 25},
       {6.5f, 17},
       {9 + t, 10},
       {10, 14},
       {13 - t, 3},
       {15, 9},
       {19 + t, 1.5f},
       {20, 10},
       {24 - t, 6},
       {25, 16},
       {24, 25}},
      c, rim);
  p.P({{16, 28}, {11, 24}, {10.5f, 18}, {13, 13}, {15, 16}, {18 + t, 10}, {20, 17}, {21, 24}},
      Tint(c, 10, 0.8f, 0.15f));
  EyeLeft(p, 12, 19, eye);
  EyeLeft(p, 15.5f, 19, eye);
  p.L(12.5f, 23, 15, 23, kInk);
  if (bits & 1) {
    p.D(5, 8 - t, c[4]);
    p.D(27, 12 + t, c[3]);
  }
}

// ------------------------------------------------------------------------------------------------

struct Design {
  // Paints one frame, numbered 0 or 1. It runs after the function that built it has returned, so
  // the lambdas copy the palettes and flags they need instead of referring to locals.
  std::function<void(const Pen&, int)> draw;
  // Pixels for each drawing unit.
  float k = 1;
  // Side of the square picture in pixels. It has to stay 32 times k, or the figure would be cut
  // off or fill just a part of the image.
  int size = 32;
};

// Sets starting values that the humanoid cases of MakeDesign overwrite where needed. It takes the
// same sequence of picks from rng whatever the kind, so a new pick in here changes the look of the
// humanoids made afterwards.
Humanoid BaseHumanoid(Rng& rng) {
  Humanoid h;
  h.skin = R(Hue::Skin);
  h.cloth = Vary(R(PickHue(rng, {Hue::Brown, Hue::Rust, Hue::Slate, Hue::Olive, Hue::Navy})), rng);
  h.legs = Tint(h.cloth, 0, 0.8f, -0.08f);
  h.metal = R(Hue::Gray);
  h.hair = Vary(R(PickHue(rng, {Hue::Brown, Hue::Charcoal, Hue::Rust, Hue::Tan})), rng);
  h.gem = R(PickHue(rng, {Hue::Cyan, Hue::Red, Hue::Lime, Hue::Violet, Hue::Yellow}));
  h.eye = R(rng.Pick(kGlowEyes))[4];
  return h;
}

// Y grows downwards, so the larger shoulder and head values make a shorter figure. Limb thickness
// keeps its default.
void Small(Humanoid& h) {
  h.hipY = 24, h.shoulderY = 18, h.headY = 13, h.headR = 4.2f, h.torsoRx = 3.6f, h.armLen = 6.5f;
}
// The counterpart of Small, with a broader torso and thicker limbs as well. Both overwrite headR
// and torsoRx, so a kind that wants its own values must set them after the call.
void Big(Humanoid& h) {
  h.hipY = 21.5f, h.shoulderY = 11, h.headY = 6.2f, h.headR = 4.4f, h.torsoRx = 6.2f, h.legR = 2.1f,
  h.armR = 1.9f, h.armLen = 11;
}

// Chooses palette, shape and equipment for an archetype and binds them into the draw callback. The
// words add extras such as a crown or a bow, and bits switches on smaller details. The color
// argument means something just when hasColor is true.
Design MakeDesign(Kind kind, const std::vector<std::string>& words, Rng& rng, uint32_t bits, bool hasColor,
                  Hue color) {
  // The main palette of a creature: a colour from the name beats the list. Vary runs in both
  // cases, so two monsters with "red" in their names still get different shades.
  auto main = [&](std::initializer_list<Hue> list) {
    return Vary(R(hasColor ? color : PickHue(rng, list)), rng);
  };
  // Picked before the switch even for kinds with a fixed eye colour, so that each case starts from
  // the same point in the sequence of rng.
  Rgba eye = R(rng.Pick(kGlowEyes))[4];
  Design d;
  switch (kind) {
    case Kind::Slime: {
      Ramp c =
          main({Hue::Lime, Hue::Green, Hue::Sky, Hue::Pink, Hue::Teal, Hue::Violet, Hue::Amber, Hue::Cyan});
      // The callback runs once for each frame. Restarting a generator from this seed gives both
      // runs the same eye style; one shared generator would move on between them.
      uint64_t seed = rng.Next();
      d.draw = [c, seed, bits](const Pen& p, int f) {
        Rng r(seed);
        DrawSlime(p, c, r, bits, f);
      };
      break;
    }
    case Kind::Bat: {
      Ramp b = main({Hue::Purple, Hue::Indigo, Hue::Charcoal, Hue::Brown, Hue::Crimson});
      Ramp w = Tint(b, rng.Real(-20, 20), 1.1f, -0.04f);
      d.draw = [b, w, eye, bits](const Pen& p, int f) { DrawBat(p, b, w, eye, bits, f); };
      break;
    }
    case Kind::Spider: {
      Ramp b = main({Hue::Charcoal, Hue::Purple, Hue::Brown, Hue::Shadow, Hue::Indigo});
      Ramp m = R(PickHue(rng, {Hue::Red, Hue::Yellow, Hue::Lime, Hue::Orange, Hue::Cyan}));
      Rgba e = R(Hue::Red)[4];
      d.draw = [b, m, e, bits](const Pen& p, int f) { DrawSpider(p, b, m, e, bits, f); };
      break;
    }
    case Kind::Ghost:
    case Kind::Reaper: {
      bool reaper = kind == Kind::Reaper;
      Ramp c = reaper ? main({Hue::Charcoal, Hue::Shadow, Hue::Indigo, Hue::Navy})
                      : main({Hue::Ice, Hue::Sky, Hue::Violet, Hue::White, Hue::Teal});
      // Overrides a colour chosen above. "shadow" is not in the colour table, and for "Dark Red
      // Wraith" the table would give Red. The reaper and the ghost both pass through here.
      if (Has(words, "shadow") || Has(words, "dark")) c = Vary(R(Hue::Shadow), rng);
      Rgba e = reaper ? R(Hue::Red)[4] : R(PickHue(rng, {Hue::Cyan, Hue::Yellow, Hue::Magenta}))[4];
      d.draw = [c, e, bits, reaper](const Pen& p, int f) { DrawGhost(p, c, e, bits, f, reaper); };
      break;
    }
    case Kind::Golem: {
      Ramp c = main({Hue::Gray, Hue::Slate, Hue::Mud, Hue::Brown, Hue::Sand});
      Ramp moss = R(Hue::Moss);
      d.draw = [c, moss, eye, bits](const Pen& p, int f) { DrawGolem(p, c, moss, eye, bits, f); };
      break;
    }
    case Kind::Eye: {
      Ramp c = main({Hue::Purple, Hue::Pink, Hue::Crimson, Hue::Teal, Hue::Magenta});
      Ramp iris = R(PickHue(rng, {Hue::Red, Hue::Yellow, Hue::Lime, Hue::Cyan}));
      d.draw = [c, iris, bits](const Pen& p, int f) { DrawEye(p, c, iris, bits, f); };
      break;
    }
    case Kind::Mushroom: {
      Ramp c = main({Hue::Red, Hue::Purple, Hue::Orange, Hue::Teal, Hue::Blue, Hue::Magenta});
      d.draw = [c, eye, bits](const Pen& p, int f) { DrawMushroom(p, c, eye, bits, f); };
      break;
    }
    case Kind::Snake: {
      Ramp c = main({Hue::Green, Hue::Lime, Hue::Gold, Hue::Purple, Hue::Teal, Hue::Red});
      Ramp b = R(Hue::Sand);
      d.draw = [c, b, eye, bits](const Pen& p, int f) { DrawSnake(p, c, b, eye, bits, f); };
      break;
    }
    case Kind::Worm: {
      Ramp c = main({Hue::Pink, Hue::Tan, Hue::Brown, Hue::Sand, Hue::Moss});
      d.draw = [c, bits](const Pen& p, int f) { DrawWorm(p, c, bits, f); };
      break;
    }
    case Kind::Plant: {
      Ramp leaf = Vary(R(Hue::Green), rng);
      Ramp head = main({Hue::Magenta, Hue::Red, Hue::Purple, Hue::Orange, Hue::Pink});
      d.draw = [leaf, head, bits](const Pen& p, int f) { DrawPlant(p, leaf, head, bits, f); };
      break;
    }
    case Kind::Tree: {
      Ramp bark = Vary(R(Hue::Brown), rng);
      Ramp leaves = main({Hue::Forest, Hue::Green, Hue::Moss, Hue::Olive, Hue::Amber});
      d.draw = [bark, leaves, eye, bits](const Pen& p, int f) { DrawTree(p, bark, leaves, eye, bits, f); };
      break;
    }
    case Kind::Bird: {
      Ramp c = main({Hue::Brown, Hue::Tan, Hue::Sky, Hue::Red, Hue::Gold, Hue::Charcoal});
      Ramp w = Tint(c, rng.Real(-25, 25), 1, -0.05f);
      d.draw = [c, w, eye, bits](const Pen& p, int f) { DrawBird(p, c, w, eye, bits, f); };
      break;
    }
    case Kind::Insect:
    case Kind::FlyingInsect: {
      bool fly = kind == Kind::FlyingInsect;
      Ramp c = main({Hue::Amber, Hue::Lime, Hue::Teal, Hue::Charcoal, Hue::Purple, Hue::Red});
      Rgba e = R(Hue::Red)[4];
      d.draw = [c, e, bits, fly](const Pen& p, int f) { DrawInsect(p, c, e, bits, f, fly); };
      break;
    }
    case Kind::Scorpion: {
      Ramp c = main({Hue::Amber, Hue::Brown, Hue::Crimson, Hue::Charcoal, Hue::Sand});
      d.draw = [c, eye, bits](const Pen& p, int f) { DrawScorpion(p, c, eye, bits, f); };
      break;
    }
    case Kind::Crab: {
      Ramp c = main({Hue::Red, Hue::Orange, Hue::Rust, Hue::Blue, Hue::Mud});
      d.draw = [c, eye, bits](const Pen& p, int f) { DrawCrab(p, c, eye, bits, f); };
      break;
    }
    case Kind::Frog: {
      Ramp c = main({Hue::Green, Hue::Lime, Hue::Teal, Hue::Orange, Hue::Blue, Hue::Moss});
      Ramp b = R(Hue::Sand);
      Rgba e = R(Hue::Yellow)[4];
      d.draw = [c, b, e, bits](const Pen& p, int f) { DrawFrog(p, c, b, e, bits, f); };
      break;
    }
    case Kind::Elemental: {
      Ramp c = main({Hue::Lava, Hue::Orange, Hue::Sky, Hue::Ice, Hue::Lime});
      Rgba e = Hex(0xfff6c0);
      d.draw = [c, e, bits](const Pen& p, int f) { DrawElemental(p, c, e, bits, f); };
      break;
    }
    case Kind::Wolf:
    case Kind::Boar:
    case Kind::Rat:
    case Kind::Bear:
    case Kind::Lizard:
    case Kind::Lion:
    case Kind::Horse: {
      Beast b;
      b.eye = eye;
      // Sets the proportions and the body colour. The shades derived from the body are worked out
      // after this switch, so a case should not set belly or second itself.
      switch (kind) {
        case Kind::Wolf:
          b.head = BeastHead::Wolf;
          b.body = main({Hue::Gray, Hue::Slate, Hue::Brown, Hue::White, Hue::Charcoal});
          b.mane = bits & 1;
          break;
        case Kind::Boar:
          b.head = BeastHead::Boar, b.bodyRy = 5.5f, b.legLen = 4.5f, b.headR = 4.2f;
          b.body = main({Hue::Brown, Hue::Mud, Hue::Rust, Hue::Tan});
          b.spikes = bits & 1;
          break;
        case Kind::Rat:
          b.head = BeastHead::Rat, b.bodyRx = 6.5f, b.bodyRy = 4, b.legLen = 3, b.headR = 3,
          b.longTail = true;
          b.body = main({Hue::Gray, Hue::Brown, Hue::Mud, Hue::Slate});
          break;
        case Kind::Bear:
          b.head = BeastHead::Bear, b.bodyRx = 9, b.bodyRy = 6, b.legLen = 5, b.legR = 2, b.headR = 4;
          b.body = main({Hue::Brown, Hue::White, Hue::Charcoal, Hue::Tan});
          break;
        case Kind::Lizard:
          b.head = BeastHead::Lizard, b.bodyRx = 8, b.bodyRy = 3.2f, b.legLen = 3, b.headR = 3;
          b.body = main({Hue::Green, Hue::Teal, Hue::Olive, Hue::Sand, Hue::Lime, Hue::Orange});
          b.spikes = bits & 1;
          break;
        case Kind::Lion:
          b.head = BeastHead::Lion, b.bodyRx = 8.5f, b.bodyRy = 5, b.legLen = 5.5f, b.legR = 1.6f,
          b.headR = 3.8f;
          b.body = main({Hue::Sand, Hue::Gold, Hue::Tan, Hue::Amber});
          // A manticore has wings in any case; other lions have them when bit 0 is set.
          b.wings = Has(words, "manticore") || (bits & 1);
          break;
        default:
          b.head = BeastHead::Horse, b.bodyRx = 8, b.bodyRy = 4.5f, b.legLen = 8, b.legR = 1.2f, b.headR = 3;
          b.body = main({Hue::Charcoal, Hue::Shadow, Hue::White, Hue::Brown});
          b.eye = R(Hue::Red)[4];
          b.horns = Has(words, "unicorn");
          break;
      }
      b.belly = Tint(b.body, 0, 0.6f, 0.14f);
      // The second colour is settled in steps, the later ones winning: a variation of the body,
      // then the fixed choice for lions or horses, then lava for fiery names.
      b.second = Tint(b.body, rng.Real(-20, 20), 1, -0.06f);
      if (kind == Kind::Lion) b.second = Vary(R(Hue::Rust), rng);
      if (kind == Kind::Horse) b.second = R(Hue::Lava);
      b.horn = R(Hue::Bone);
      // Works for joined names too: "Hellhound" fits hound by its end and hell by its start, so it
      // becomes a Wolf with a Red body, Lava as second colour and yellow eyes.
      if (Has(words, "hell") || Has(words, "fire")) b.second = R(Hue::Lava), b.eye = R(Hue::Yellow)[4];
      d.draw = [b](const Pen& p, int f) { DrawBeast(p, b, f); };
      break;
    }
    case Kind::Dragon: {
      DragonLook dl;
      dl.body = main({Hue::Red, Hue::Green, Hue::Blue, Hue::Purple, Hue::Gold, Hue::Teal});
      // Must come before the next two lines, which derive belly and wing from the body. Otherwise
      // a bone dragon would keep parts in the discarded colour.
      if (Has(words, "bone")) dl.body = R(Hue::Bone), dl.bony = true;
      dl.belly = Tint(dl.body, 15, 0.6f, 0.15f);
      dl.wing = Tint(dl.body, rng.Real(-25, 25), 1, -0.08f);
      dl.horn = R(Hue::Bone);
      dl.frills = bits & 1;
      dl.eye = eye;
      d.draw = [dl](const Pen& p, int f) { DrawDragon(p, dl, f); };
      break;
    }
    default: {
      // Everything that stands on two legs.
      Humanoid h = BaseHumanoid(rng);
      switch (kind) {
        case Kind::Goblin:
          Small(h);
          h.head = HeadKind::Goblin;
          h.skin = main({Hue::Lime, Hue::Olive, Hue::Moss, Hue::Green, Hue::Teal});
          // The name decides first, and chance is asked just when it says nothing. Goblin stands
          // above archer in the keyword table, so a "Goblin Archer" arrives here and gets its bow.
          h.weapon = Has(words, "archer") ? Weapon::Bow : rng.Chance(0.5f) ? Weapon::Dagger : Weapon::Club;
          h.crown = Has(words, "chief") || Has(words, "king");
          if (Has(words, "kobold"))
            h.head = HeadKind::Lizard, h.skin = main({Hue::Rust, Hue::Brown}), h.tail = true;
          break;
        case Kind::Orc:
          h.head = HeadKind::Orc;
          h.torsoRx = 5, h.legR = 1.7f, h.armR = 1.6f;
          h.skin = main({Hue::Olive, Hue::Moss, Hue::Forest, Hue::SkinDark, Hue::Gray});
          // "Orc Shaman" is an Orc by table order, so the staff is handed out here and not in the
          // Mage case.
          h.weapon = Has(words, "shaman") ? Weapon::Staff : rng.Chance(0.5f) ? Weapon::Axe : Weapon::Club;
          h.horns = Has(words, "berserker") || (bits & 1);
          h.spikes = bits & 2;
          break;
        case Kind::Skeleton:
          h.head = HeadKind::Skull;
          h.skin = R(Hue::Bone);
          h.bones = true;
          h.legs = R(Hue::Bone);
          h.legR = 0.9f, h.armR = 0.8f;
          h.eye = R(PickHue(rng, {Hue::Red, Hue::Cyan, Hue::Lime}))[4];
          h.weapon = Has(words, "archer") ? Weapon::Bow : rng.Chance(0.6f) ? Weapon::Sword : Weapon::Spear;
          h.shield = bits & 1;
          h.metal = Vary(R(Hue::Rust), rng);
          // Turns the fighter into a robed caster. It follows the general choices because it
          // replaces the weapon and switches off the bones.
          if (Has(words, "lich")) h.robe = true, h.crown = true, h.weapon = Weapon::Staff, h.bones = false;
          if (Has(words, "knight")) h.head = HeadKind::Helmet;
          break;
        case Kind::Zombie:
          h.skin = main({Hue::Moss, Hue::Olive, Hue::Slate, Hue::Teal});
          h.armsForward = true;
          h.hunch = Has(words, "ghoul") || (bits & 1);
          h.eye = R(Hue::Red)[4];
          h.cloth = Vary(R(PickHue(rng, {Hue::Brown, Hue::Slate, Hue::Navy})), rng, 0.5f);
          // BaseHumanoid derived the legs from the cloth it had picked. With new cloth they must
          // be derived again to match.
          h.legs = Tint(h.cloth, 0, 0.8f, -0.08f);
          break;
        case Kind::Mummy:
        case Kind::Pharaoh:
          h.head = kind == Kind::Pharaoh ? HeadKind::Nemes : HeadKind::Bandage;
          h.skin = R(kind == Kind::Pharaoh ? Hue::Bone : Hue::Tan);
          h.cloth = R(Hue::Bone);
          h.legs = R(Hue::Bone);
          h.bandages = true;
          h.armsForward = kind == Kind::Mummy;
          h.eye = R(Hue::Cyan)[4];
          if (kind == Kind::Pharaoh)
            h.weapon = Weapon::Staff, h.gem = R(Hue::Blue), h.cape = true, h.hair = R(Hue::Blue);
          break;
        case Kind::Jackal:
          h.head = HeadKind::Jackal;
          h.skin = main({Hue::Charcoal, Hue::Shadow, Hue::Brown});
          h.cloth = R(Hue::Gold);
          h.weapon = Weapon::Spear;
          h.metal = R(Hue::Gold);
          break;
        case Kind::Warrior:
          h.head = HeadKind::Helmet;
          // For armoured kinds the main colour goes into the metal, and the cloth and legs follow
          // it.
          h.metal = main({Hue::Gray, Hue::Slate, Hue::Charcoal, Hue::Rust, Hue::Gold, Hue::Navy});
          h.cloth = h.metal;
          h.legs = Tint(h.metal, 0, 1, -0.08f);
          h.plume = Has(words, "knight") || (bits & 1);
          h.shield = Has(words, "knight") || Has(words, "guard") || (bits & 2);
          // The first word that fits wins; without one, six in ten get a sword and the rest a
          // hammer. The bandit line below runs later, so a "Bandit Archer" ends up with a dagger.
          h.weapon = Has(words, "archer")      ? Weapon::Bow
                     : Has(words, "guard")     ? Weapon::Spear
                     : Has(words, "berserker") ? Weapon::Axe
                     : rng.Chance(0.6f)        ? Weapon::Sword
                                               : Weapon::Hammer;
          if (Has(words, "bandit"))
            h.head = HeadKind::Hood, h.cloth = Vary(R(Hue::Brown), rng), h.weapon = Weapon::Dagger,
            h.shield = false;
          if (Has(words, "berserker")) h.head = HeadKind::Round, h.horns = true, h.skin = R(Hue::Skin);
          h.cape = bits & 4;
          h.hair = R(Hue::Red);
          break;
        case Kind::Mage:
          h.robe = true;
          h.cloth = main({Hue::Purple, Hue::Blue, Hue::Crimson, Hue::Forest, Hue::Charcoal, Hue::Indigo});
          h.head = rng.Chance(0.5f) ? HeadKind::Hood : HeadKind::Round;
          // A hood and a hat exclude each other. The lines below may change the head again; the
          // one for witches sets both head and hat, so it also wins over the vampire line.
          h.hat = h.head == HeadKind::Round && !Has(words, "elf");
          h.weapon = Weapon::Staff;
          if (Has(words, "elf"))
            h.head = HeadKind::Goblin, h.skin = Vary(R(Hue::Violet), rng), h.weapon = Weapon::Bow;
          if (Has(words, "vampire"))
            h.cape = true, h.hair = R(Hue::Crimson), h.skin = R(Hue::White), h.hat = false;
          if (Has(words, "shaman")) h.horns = true;
          if (Has(words, "witch")) h.hat = true, h.head = HeadKind::Round, h.skin = Vary(R(Hue::Lime), rng);
          break;
        case Kind::Imp:
          Small(h);
          h.head = HeadKind::Goblin;
          h.skin = main({Hue::Red, Hue::Crimson, Hue::Orange, Hue::Purple});
          h.cloth = Tint(h.skin, 0, 1, -0.1f);
          h.legs = h.skin;
          h.horns = h.wings = h.tail = true;
          h.hair = Tint(h.skin, 0, 0.8f, -0.12f);
          h.weapon = Weapon::Trident;
          h.metal = R(Hue::Gray);
          break;
        case Kind::Demon:
          h.head = HeadKind::Round;
          h.skin = main({Hue::Red, Hue::Crimson, Hue::Purple, Hue::Charcoal});
          if (Has(words, "gargoyle")) h.skin = Vary(R(Hue::Gray), rng);
          h.cloth = Tint(h.skin, 0, 1, -0.1f);
          h.legs = h.cloth;
          h.horns = h.wings = h.tail = true;
          h.hair = Tint(h.skin, 0, 0.8f, -0.14f);
          h.torsoRx = 5;
          h.weapon = Weapon::Claws;
          h.eye = R(Hue::Yellow)[4];
          // Demon names can hold "knight", since demon stands above it in the table. "lord" is
          // itself a keyword for this kind.
          if (Has(words, "knight") || Has(words, "lord"))
            h.weapon = Weapon::Sword, h.metal = R(Hue::Charcoal);
          break;
        case Kind::LizardMan:
          h.head = HeadKind::Lizard;
          h.skin = main({Hue::Green, Hue::Teal, Hue::Olive, Hue::Lime});
          h.hair = R(Hue::Orange);
          h.tail = true;
          h.weapon = Weapon::Spear;
          h.shield = bits & 1;
          break;
        case Kind::Troll:
        case Kind::Brute:
          Big(h);
          h.head = kind == Kind::Brute ? HeadKind::Furry : HeadKind::Round;
          h.skin = kind == Kind::Brute ? main({Hue::White, Hue::Brown, Hue::Charcoal, Hue::Gray})
                                       : main({Hue::Moss, Hue::Olive, Hue::Teal, Hue::Gray, Hue::Slate});
          h.hunch = true;
          h.belly = kind == Kind::Troll && Has(words, "ogre");
          h.weapon = kind == Kind::Brute ? Weapon::Claws : Weapon::Club;
          h.cloth = kind == Kind::Brute ? h.skin : Vary(R(Hue::Brown), rng);
          h.legs = kind == Kind::Brute ? Tint(h.skin, 0, 1, -0.06f) : h.skin;
          if (Has(words, "minotaur"))
            h.head = HeadKind::Bull, h.horns = true, h.skin = Vary(R(Hue::Brown), rng),
            h.weapon = Weapon::Axe;
          if (Has(words, "giant")) h.hunch = false, h.skin = R(Hue::Skin), h.beard = true;
          h.tusks = bits & 1;
          break;
        case Kind::Cyclops:
          Big(h);
          h.eyes = 1;
          h.skin = main({Hue::Tan, Hue::Skin, Hue::SkinDark, Hue::Olive});
          h.weapon = Weapon::Club;
          h.eye = R(Hue::Red)[3];
          break;
        case Kind::Ettin:
          Big(h);
          h.heads = 2;
          // After Big, which would set the radius back to 4.4: two heads need to be smaller to fit
          // side by side.
          h.headR = 3.2f;
          h.skin = main({Hue::SkinDark, Hue::Tan, Hue::Brown, Hue::Olive});
          h.weapon = Weapon::Club;
          break;
        default: {
          // Unknown names: a random but stable humanoid.
          int pick = rng.Int(0, 3);
          if (pick == 0) Small(h);
          if (pick == 3) Big(h);
          h.head = rng.Chance(0.5f) ? HeadKind::Round : HeadKind::Hood;
          h.skin = main({Hue::Lime, Hue::Violet, Hue::Sky, Hue::Orange, Hue::Teal});
          // Casts a number straight to the enum, so the possible weapons depend on the order of
          // its enumerators. Starting at 1 leaves out the value 0.
          h.weapon = Weapon(rng.Int(1, 6));
          h.horns = bits & 1;
          break;
        }
      }
      // Puts the colour from the name on the skin, also for kinds whose case used a fixed one,
      // such as the mummy. Three kinds are left out: warriors and skeletons wear the colour as
      // metal below, and a mage already has it in the robe.
      if (hasColor && kind != Kind::Warrior && kind != Kind::Mage && kind != Kind::Skeleton) {
        h.skin = Vary(R(color), rng);
        // The cloth was derived from the earlier skin shade. Vary has just produced a new one, so
        // cloth and legs are worked out again.
        if (kind == Kind::Imp || kind == Kind::Demon) h.cloth = h.legs = Tint(h.skin, 0, 1, -0.1f);
      } else if (hasColor && (kind == Kind::Warrior || kind == Kind::Skeleton)) {
        h.metal = Vary(R(color), rng);
        // A skeleton stops at the metal and keeps its bone colours; a warrior's clothes follow the
        // armour.
        if (kind == Kind::Warrior) h.cloth = h.metal, h.legs = Tint(h.metal, 0, 1, -0.08f);
      }
      d.draw = [h](const Pen& p, int f) { DrawHumanoid(p, h, f); };
      break;
    }
  }
  return d;
}

// ------------------------------------------------------------------------------------------------
// The twelve bosses: 64-pixel designs with their own details.

Design BossDesign(const std::string& name) {
  Design d;
  // The designs below keep 32-unit coordinates. The doubled scale leaves room for details of half
  // a unit, which are one pixel wide here.
  d.k = 2;
  d.size = 64;
  if (name == "Skeleton Warrior") {
    Humanoid h;
    h.head = HeadKind::Skull, h.bones = true, h.skin = R(Hue::Bone), h.legs = R(Hue::Bone);
    h.legR = 1.1f, h.armR = 1.0f, h.torsoRx = 4.5f;
    h.metal = R(Hue::Slate), h.cloth = R(Hue::Crimson), h.hair = R(Hue::Crimson), h.gem = R(Hue::Red);
    h.eye = R(Hue::Red)[4];
    h.weapon = Weapon::Sword, h.shield = true, h.cape = true;
    d.draw = [h](const Pen& p, int f) {
      DrawHumanoid(p, h, f);
      Pen u = p;
      // The extras are painted over the finished body with a pen raised by one unit on frame 1, so
      // they move together as a group. The other humanoid bosses do the same.
      u.dy += f ? -1 : 0;
      // a horned iron helmet over the skull
      const float hx = 15.2f, hy = 9;
      u.C(hx - 2.2f, hy - 3, hx - 4.5f, hy - 5.5f, 0.9f, R(Hue::Bone));
      u.C(hx - 4.5f, hy - 5.5f, hx - 4.2f, hy - 8, 0.6f, R(Hue::Bone));
      u.C(hx + 2.5f, hy - 3, hx + 4.8f, hy - 6, 0.9f, R(Hue::Bone));
      u.C(hx + 4.8f, hy - 6, hx + 4.2f, hy - 8.5f, 0.6f, R(Hue::Bone));
      // The points are offsets from hx and hy, so the helmet moves as one piece when these two are
      // changed. The horns are painted earlier, so the helmet covers their roots.
      u.P({{hx - 4.3f, hy - 0.6f},
           {hx - 3.4f, hy - 3.4f},
           {hx, hy - 4.4f},
           {hx + 3.4f, hy - 3.4f},
           {hx + 4.3f, hy - 0.2f}},
          R(Hue::Slate), true);
      u.L(hx - 4, hy - 0.8f, hx + 4, hy - 0.4f, R(Hue::Gold)[3]);
      u.L(hx - 0.3f, hy - 4, hx - 0.3f, hy - 1, R(Hue::Gold)[2]);
      // skull emblem on the shield
      u.E(13.8f, 18.8f, 1.3f, 1.1f, R(Hue::Bone));
      u.F(13.4f, 18.8f, kInk);
      u.F(14.2f, 18.8f, kInk);
    };
  } else if (name == "Cycops") {
    Humanoid h;
    Big(h);
    h.eyes = 1, h.skin = R(Hue::Tan), h.cloth = R(Hue::Brown), h.legs = R(Hue::Tan), h.eye = R(Hue::Red)[3];
    h.weapon = Weapon::Club, h.belly = true, h.hair = R(Hue::Rust), h.tusks = true, h.bald = true;
    d.draw = [h](const Pen& p, int f) {
      DrawHumanoid(p, h, f);
      Pen u = p;
      u.dy += f ? -1 : 0;
      u.C(13.6f, 3.2f, 12.8f, 0.6f, 0.8f, R(Hue::Bone));  // forehead horn
      // iron studs on the club
      const float cx = 11.8f, cy = 18.5f;
      // Three studs along a slanted line, at (9.6, 13.5), (9, 12) and (8.4, 10.5).
      for (int i = 0; i < 3; ++i) u.D(cx - 2.2f - i * 0.6f, cy - 5 - i * 1.5f, R(Hue::Gray)[3]);
      // loincloth with a belt of teeth
      u.P({{12, 20}, {20, 20}, {19, 25}, {16, 23.5f}, {13, 25}}, R(Hue::Brown), true);
      for (float x = 11.5f; x < 20; x += 1.5f) u.F(x, 20.5f, kWhite);
    };
  } else if (name == "Death") {
    Ramp robe = R(Hue::Shadow);
    d.draw = [robe](const Pen& p, int f) {
      // The figure goes onto an image of its own, because the glow is made from that image and
      // must lie beneath it. Painted straight onto p.img, the figure would already be there when
      // the glow arrives.
      Image aura(int(32 * p.k), int(32 * p.k));
      Pen a{aura, p.k, p.dx, p.dy};
      // Bit 0 is fixed to 1, which gives Death its second arm, and the reaper flag brings the
      // scythe.
      DrawGhost(a, robe, R(Hue::Red)[4], 1, f, true);
      // Glow first, figure second; the other way round the glow would tint the figure.
      Blit(p.img, Glow(aura, WithAlpha(R(Hue::Violet)[3], 150), 3), 0, 0);
      Blit(p.img, aura, 0, 0);
      Pen u = p;
      // The same lift that DrawGhost uses on frame 1, so the skull stays inside the hood.
      u.dy += f ? -1.5f : 0;
      // a skull deep in the hood, and bony fingers on the scythe
      u.E(11.8f, 12, 2.3f, 2.6f, Tint(R(Hue::Bone), 0, 0.8f, -0.12f));
      u.RF(10.2f, 11, 11.4f, 12.2f, kInk);
      u.RF(12.4f, 11, 13.6f, 12.2f, kInk);
      u.F(10.6f, 11.4f, R(Hue::Red)[4]);
      u.F(12.8f, 11.4f, R(Hue::Red)[4]);
      for (float x = 10.6f; x < 13.5f; x += 1) u.F(x, 14, kInk);
      for (int i = 0; i < 3; ++i) u.F(4.2f + i * 0.7f, 14.2f + f * 0 + i * 0.2f, R(Hue::Bone)[2]);
    };
  } else if (name == "Troll" || name == "Troll Captain") {
    bool captain = name == "Troll Captain";
    Humanoid h;
    Big(h);
    h.hunch = true, h.tusks = true;
    h.skin = captain ? R(Hue::Teal) : R(Hue::Moss);
    h.cloth = captain ? R(Hue::Slate) : R(Hue::Brown);
    h.legs = h.skin;
    h.metal = captain ? R(Hue::Gray) : R(Hue::Gray);
    h.weapon = captain ? Weapon::Axe : Weapon::Club;
    h.spikes = captain;
    h.cape = captain, h.hair = R(Hue::Crimson), h.bald = true;
    h.eye = R(Hue::Yellow)[4];
    d.draw = [h, captain](const Pen& p, int f) {
      DrawHumanoid(p, h, f);
      Pen u = p;
      u.dy += f ? -1 : 0;
      // The 6.2 is the headY that Big sets, and the rest shifts the face to the left and down, to
      // (13.4, 7.4). The numbers are written out, so a change to Big needs one here too. Nose,
      // tusks and helmet hang on this point.
      float hx = 16 - 0.8f - 1.8f, hy = 6.2f + 1.2f;
      // Uses the skin stored in h, so the nose has the right colour for both the troll and the
      // captain.
      u.C(hx - 2.8f, hy + 0.6f, hx - 5.5f, hy + 1.8f, 1.0f, h.skin);  // the long troll nose
      u.F(hx - 3.2f, hy + 3, kWhite);
      u.F(hx - 1.8f, hy + 3, kWhite);
      if (captain) {
        u.P({{hx - 4, hy - 1.5f}, {hx - 3, hy - 4.6f}, {hx + 3.5f, hy - 4.6f}, {hx + 4.2f, hy - 1}},
            R(Hue::Gray), true);
        u.C(hx - 3, hy - 3.8f, hx - 5, hy - 7, 0.7f, R(Hue::Bone));
        u.C(hx + 3, hy - 3.8f, hx + 5, hy - 7.5f, 0.7f, R(Hue::Bone));
        u.R(12, 11, 21, 16, R(Hue::Gray), true);  // breastplate
        u.E(16, 13.5f, 1.2f, 1.2f, R(Hue::Gold));
      } else {
        for (int i = 0; i < 5; ++i)
          u.E(12 + i * 1.8f, 12 + (i % 2) * 0.6f, 0.7f, 0.9f, R(Hue::Bone));  // bone necklace
      }
    };
  } else if (name == "Mud Golem") {
    Ramp mud = R(Hue::Mud);
    d.draw = [mud](const Pen& p, int f) {
      // The 3 switches on both the core and the moss.
      DrawGolem(p, mud, R(Hue::Moss), R(Hue::Orange)[4], 3, f);
      Pen u = p;
      // Matches the lift of the torso in DrawGolem, so the drips and stones stay attached to it.
      u.dy += f ? -1 : 0;
      // dripping mud and stones stuck in it
      for (int i = 0; i < 5; ++i) {
        float x = 10 + i * 3;
        // The drip ends at 25, 26 or 27. Adding f moves each one a step along that cycle: the
        // first goes from 25 to 26, the third from 27 back to 25.
        u.C(x, 23.5f, x, 25 + (i + f) % 3, 0.6f, mud);
      }
      u.E(20, 12, 1.5f, 1.2f, R(Hue::Gray));
      u.E(11, 19, 1.2f, 1, R(Hue::Gray));
      // Lies on the core that DrawGolem painted at the same centre and, with radius 2 against 1.6,
      // covers it.
      u.E(15, 16, 2, 2, MakeRamp(30, 0.9f, 0.55f));
    };
  } else if (name == "Ettin") {
    Humanoid h;
    Big(h);
    h.heads = 2, h.headR = 3.8f, h.skin = R(Hue::SkinDark), h.cloth = R(Hue::Rust), h.legs = R(Hue::SkinDark);
    h.weapon = Weapon::Club, h.metal = R(Hue::Slate), h.spikes = true, h.hair = R(Hue::Charcoal);
    h.eye = R(Hue::Yellow)[4], h.bald = true, h.tusks = true;
    d.draw = [h](const Pen& p, int f) {
      DrawHumanoid(p, h, f);
      Pen u = p;
      u.dy += f ? -1 : 0;
      // Six plates, at x 12 to 19.5; 21 itself is left out.
      for (float x = 12; x < 21; x += 1.5f) u.F(x, 21, R(Hue::Gold)[3]);  // a belt of gold plates
    };
  } else if (name == "Horned Demon") {
    Humanoid h;
    h.hipY = 22, h.shoulderY = 13.5f, h.headY = 9, h.headR = 4.2f, h.torsoRx = 5.5f, h.armLen = 9,
    h.legR = 1.9f;
    h.armR = 1.6f, h.bald = true;
    h.skin = R(Hue::Red), h.cloth = R(Hue::Crimson), h.legs = R(Hue::Crimson), h.hair = R(Hue::Charcoal);
    h.wings = true, h.tail = true, h.weapon = Weapon::Trident, h.metal = R(Hue::Gold),
    h.eye = R(Hue::Yellow)[4];
    d.draw = [h](const Pen& p, int f) {
      Image body(int(32 * p.k), int(32 * p.k));
      Pen b{body, p.k, p.dx, p.dy};
      DrawHumanoid(b, h, f);
      // The horns are painted on the separate image through b, before the glow is made, so the
      // glow surrounds them as well.
      Pen u = b;
      u.dy += f ? -1 : 0;
      // huge curled horns
      float hx = 15.2f, hy = 9;
      u.C(hx - 1.5f, hy - 3.2f, hx - 5, hy - 5.5f, 1.2f, R(Hue::Bone));
      u.C(hx - 5, hy - 5.5f, hx - 4.2f, hy - 8.4f, 0.8f, R(Hue::Bone));
      u.C(hx + 2, hy - 3.2f, hx + 5.5f, hy - 5.8f, 1.2f, R(Hue::Bone));
      u.C(hx + 5.5f, hy - 5.8f, hx + 5, hy - 8.4f, 0.8f, R(Hue::Bone));
      u.F(hx - 4.2f, hy - 8.4f, kWhite);
      u.L(hx - 3.5f, hy - 1.6f, hx - 1, hy - 0.8f, kInk);  // angry brow
      Blit(p.img, Glow(body, WithAlpha(R(Hue::Lava)[3], 170), 3), 0, 0);
      Blit(p.img, body, 0, 0);
    };
  } else {
    // The four dragons differ in colour and in details.
    DragonLook dl;
    // Bone horns are the default, and the last branch replaces them with charcoal ones. Belly
    // colours are derived after the branches, when the body is known.
    dl.horn = R(Hue::Bone);
    if (name == "Gold Dragon") {
      dl.body = R(Hue::Gold), dl.wing = R(Hue::Amber), dl.frills = true, dl.eye = R(Hue::Red)[4];
    } else if (name == "Green Dragon") {
      dl.body = R(Hue::Green), dl.wing = R(Hue::Forest), dl.frills = true, dl.fire = R(Hue::Lime)[3],
      dl.fireMouth = true;
    } else if (name == "Purple Dragon") {
      dl.body = R(Hue::Purple), dl.wing = R(Hue::Indigo), dl.crystals = true, dl.eye = R(Hue::Cyan)[4];
    } else {
      dl.body = R(Hue::Red), dl.wing = R(Hue::Crimson), dl.bigHorns = true, dl.fireMouth = true,
      dl.horn = R(Hue::Charcoal);
    }
    dl.belly = Tint(dl.body, 15, 0.6f, 0.15f);
    // The last branch above catches any name that was not matched, but the glow asks for the exact
    // name. A new boss name without a branch of its own would therefore appear as a red dragon
    // without a glow.
    bool red = name == "Red Dragon";
    d.draw = [dl, red](const Pen& p, int f) {
      if (!red) {
        DrawDragon(p, dl, f);
        return;
      }
      Image body(int(32 * p.k), int(32 * p.k));
      Pen b{body, p.k, p.dx, p.dy};
      DrawDragon(b, dl, f);
      Blit(p.img, Glow(body, WithAlpha(R(Hue::Orange)[3], 140), 2), 0, 0);
      Blit(p.img, body, 0, 0);
    };
  }
  return d;
}

// These strings must match the comparisons in BossDesign letter for letter, including "Cycops".
// Listing a name here sends it to BossDesign; it needs a branch there too.
constexpr const char* kBossNames[] = {"Skeleton Warrior", "Cycops",        "Death",         "Troll",
                                      "Mud Golem",        "Troll Captain", "Ettin",         "Horned Demon",
                                      "Gold Dragon",      "Green Dragon",  "Purple Dragon", "Red Dragon"};

// An exact, case-sensitive comparison, unlike the loose matching of keywords.
bool IsBossName(const std::string& n) {
  for (auto* b : kBossNames)
    if (n == b) return true;
  return false;
}

// Hashes the raw bytes of the pixels, so pictures count as equal just when they agree in each
// channel, barring a hash collision. The view refers to the image's own memory and is used within
// this call.
uint64_t PixelHash(const Image& img) {
  const auto& px = img.Pixels();
  return Hash(std::string_view(reinterpret_cast<const char*>(px.data()), px.size() * sizeof(Rgba)));
}

// Starts from a new image for each frame, so nothing from frame 0 is left in frame 1. The outline
// is put on after the callback has finished, and so no part of a design can paint over it.
Image Render(const Design& d, int frame) {
  Image img(d.size, d.size);
  Pen p{img, d.k};
  d.draw(p, frame);
  Outline(img, kInk);
  return img;
}

}  // namespace

void MakeMonsters(Output& out, const Tables& tables) {
  // One picture set per distinct name; a name that sits on a boss row is drawn as a boss.
  std::map<std::string, bool> names;
  // The map sorts by name, so this list keeps the order of the table. That order matters: when two
  // looks collide, the name that comes first keeps its picture and the later one is redrawn.
  std::vector<std::string> order;
  for (const auto& m : tables.monsters) {
    // Besides the listed names, the rows 9, 19, 29 and so on up to 119 are boss rows, twelve in
    // all.
    bool boss = IsBossName(m.name) || (m.index % 10 == 9 && m.index < 120);
    // Must come before the next line, whose operator[] creates the entry.
    if (!names.count(m.name)) order.push_back(m.name);
    // Once set, the flag stays: a name found on an ordinary row and on a boss row is drawn as a
    // boss, whichever comes first.
    names[m.name] = names[m.name] || boss;
  }
  std::set<uint64_t> looks;
  for (const auto& name : order) {
    const bool boss = names[name];
    Image f1, f2;
    // At most 16 attempts. If they all collide, the last picture is used although it is a
    // duplicate.
    for (uint64_t salt = 0; salt < 16; ++salt) {
      Design d;
      if (boss && IsBossName(name)) {
        d = BossDesign(name);
      } else {
        auto words = Words(name);
        // Name and salt together give the seed, so a monster looks the same on each run unless a
        // collision forces another salt.
        Rng rng(name, 77 + salt);
        // Taken before the other picks. Most kinds read just the lowest bits as yes-or-no switches
        // for details.
        uint32_t bits = uint32_t(rng.Next());
        Hue color{};
        bool hasColor = ColorOf(words, &color);
        d = MakeDesign(KindOf(words), words, rng, bits, hasColor, color);
        if (boss) {
          // A boss row with a name of its own: the archetype drawn large, with a crown of glowing eyes.
          d.k = 2, d.size = 64;
          // Copied out before d.draw is replaced. The new callback holds this copy; if it called
          // d.draw instead, it would call itself.
          auto inner = d.draw;
          // Wraps the ordinary archetype: the same code at double scale on its own image, with a
          // violet glow blitted beneath it. Kind, colours and details remain those the name gives.
          d.draw = [inner](const Pen& p, int f) {
            Image body(int(32 * p.k), int(32 * p.k));
            Pen b{body, p.k, p.dx, p.dy};
            inner(b, f);
            Blit(p.img, Glow(body, WithAlpha(R(Hue::Violet)[3], 150), 3), 0, 0);
            Blit(p.img, body, 0, 0);
          };
        }
      }
      f1 = Render(d, 0);
      f2 = Render(d, 1);
      // Two names must never share a look: redraw with another seed when they would.
      if (looks.insert(PixelHash(f1)).second || (boss && IsBossName(name))) break;
    }
    const std::string base = "texture/monster/" + name;
    // The suffixes _1 and _2 stand for frames 0 and 1. The group follows the boss flag, so an
    // archetype enlarged for a boss row is filed with the bosses.
    out.Add(base + "_1", f1, kWorldScale, boss ? "bosses" : "monsters");
    out.Add(base + "_2", f2, kWorldScale, boss ? "bosses" : "monsters");
  }
}

}  // namespace pellmoor::artgen
