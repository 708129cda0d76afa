// Equipment pictures, one per row of the item table: the shape from the slot (and the hero's line),
// the material from the item's place in its line or from a word of its name, details from its hash.
#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

#include "Art.h"
#include "Pen.h"

namespace pellmoor::artgen {

namespace {

struct Material {
  const char* word;
  Ramp ramp;
};

// From plain to legendary; an item's place in its line picks one unless its name names one.
std::vector<Material> Metals() {
  // The order is the ranking: an item's tier is an index into this list. Inserting or removing an
  // entry moves items to other tiers, and with them the trims and details that depend on tier.
  return {{"wood", R(Hue::Brown)},    {"bronze", R(Hue::Amber)},
          {"iron", R(Hue::Gray)},     {"steel", Tint(R(Hue::Sky), 0, 0.35f, 0)},
          {"silver", R(Hue::White)},  {"knight", R(Hue::Slate)},
          {"gold", R(Hue::Gold)},     {"mithril", R(Hue::Teal)},
          {"crystal", R(Hue::Cyan)},  {"flame", R(Hue::Lava)},
          {"dark", R(Hue::Purple)},   {"holy", Tint(R(Hue::Yellow), 0, 0.5f, 0.1f)},
          {"dragon", R(Hue::Crimson)}};
}

std::vector<Material> Cloths() {
  // Shorter than the metal list, so the same rank in a line can give a different tier for cloth
  // than for metal.
  return {{"cloth", R(Hue::Tan)},    {"silk", R(Hue::Sky)},     {"mage", R(Hue::Blue)},
          {"magic", R(Hue::Purple)}, {"fire", R(Hue::Red)},     {"ice", R(Hue::Ice)},
          {"arch", R(Hue::Indigo)},  {"holy", R(Hue::White)},   {"star", R(Hue::Navy)},
          {"dark", R(Hue::Shadow)},  {"forest", R(Hue::Forest)}};
}

// Built once, on the first call. Lookups need the whole word, which is why "wood" and "wooden" are
// both listed.
const std::map<std::string, Hue>& WordHues() {
  static const std::map<std::string, Hue> m = {
      {"wood", Hue::Brown},    {"wooden", Hue::Brown},  {"oak", Hue::Brown},      {"bone", Hue::Bone},
      {"leather", Hue::Brown}, {"bronze", Hue::Amber},  {"copper", Hue::Rust},    {"iron", Hue::Gray},
      {"steel", Hue::Slate},   {"silver", Hue::White},  {"gold", Hue::Gold},      {"golden", Hue::Gold},
      {"mithril", Hue::Teal},  {"crystal", Hue::Cyan},  {"flame", Hue::Lava},     {"fire", Hue::Red},
      {"ice", Hue::Ice},       {"frost", Hue::Ice},     {"thunder", Hue::Yellow}, {"dark", Hue::Purple},
      {"shadow", Hue::Shadow}, {"holy", Hue::Yellow},   {"dragon", Hue::Crimson}, {"ruby", Hue::Red},
      {"emerald", Hue::Green}, {"sapphire", Hue::Blue}, {"rune", Hue::Teal},      {"star", Hue::Navy},
      {"cloth", Hue::Tan},     {"silk", Hue::Sky},      {"chain", Hue::Gray},     {"black", Hue::Charcoal},
  };
  return m;
}

std::vector<std::string> Words(const std::string& name) {
  std::vector<std::string> out;
  std::string w;
  // The added space ends the last word, which would otherwise be lost. Any sign that is not a
  // letter or digit splits, so "Dragon-Bone Axe" gives dragon, bone, axe.
  for (char c : name + " ") {
    // The cast is needed because isalnum and tolower are undefined for negative char values.
    if (std::isalnum(static_cast<unsigned char>(c)))
      w += char(std::tolower(static_cast<unsigned char>(c)));
    else if (!w.empty())
      out.push_back(w), w.clear();
  }
  return out;
}

// Matches the start of a word, not the whole: "horn" also finds "horned", but "axe" does not find
// "poleaxe".
bool Has(const std::vector<std::string>& words, const char* w) {
  for (auto& x : words)
    if (x.rfind(w, 0) == 0) return true;
  return false;
}

// What the shape functions need to know about one item. Tier adds richer parts as it rises, while
// the low bits of `bits` act as yes-or-no switches, so items of the same tier can still differ.
struct Look {
  Ramp mat, trim, gem, wood, leather;
  uint32_t bits;
  int tier;
};

void Sword(const Pen& p, const Look& l, const std::vector<std::string>& w) {
  // The name decides the weapon before tier or bits are consulted; axes and hammers return early,
  // and everything else is drawn as a sword.
  if (Has(w, "axe")) {
    p.C(5, 20, 16, 7, 0.9f, l.wood);
    p.P({{13, 4}, {20, 2}, {22, 9}, {17, 12}, {15, 8}}, l.mat, true);
    p.L(16, 5, 20, 9, l.mat[4]);
    return;
  }
  if (Has(w, "hammer") || Has(w, "mace")) {
    p.C(5, 20, 14, 9, 0.9f, l.wood);
    p.R(12, 3, 21, 10, l.mat, true);
    p.D(16, 6, l.gem[3]);
    return;
  }
  // The blade widens with tier up to 6 and by one random switch: tier 3 with the bit set gives 1.1
  // + 0.4 + 0.24 = 1.74. The cap keeps it below 2.
  float wdt = 1.1f + (l.bits & 1) * 0.4f + std::min(l.tier, 6) * 0.08f;
  // blade from the guard up to the tip (bottom left to top right)
  p.C(9, 15, 20.5f, 3.5f, wdt, l.mat, true);
  p.L(10, 14, 19.5f, 4.5f, l.mat[4]);
  if (l.bits & 2) p.P({{19, 2.5f}, {22, 2}, {21.5f, 5}}, l.mat);
  // guard
  if (l.bits & 4) {
    p.C(6, 12, 12, 18, 0.9f, l.trim);
  } else {
    p.C(6.5f, 13, 11.5f, 18, 0.8f, l.trim);
    p.D(6, 12.5f, l.trim[4]);
    p.D(12, 18.5f, l.trim[4]);
  }
  p.C(4.5f, 19.5f, 8, 16, 0.8f, l.leather);
  // From tier 4 the end of the grip shows the gem colour instead of the trim.
  p.E(3.8f, 20.2f, 1.4f, 1.4f, l.tier >= 4 ? l.gem : l.trim);
}

void Staff(const Pen& p, const Look& l, const std::vector<std::string>& w) {
  p.C(4, 21, 16, 8, 0.9f, l.wood, true);
  // A word in the name picks the head, tested in this order; otherwise the four heads take turns
  // by tier, so tier 6 gives the crowned head and tier 7 the star.
  int top = Has(w, "star") ? 3 : Has(w, "scepter") ? 2 : Has(w, "rod") || Has(w, "crystal") ? 1 : l.tier % 4;
  switch (top) {
    case 0:  // orb in a claw
      p.C(15, 9, 15.5f, 4.5f, 0.6f, l.trim);
      p.C(15, 9, 20, 8, 0.6f, l.trim);
      p.E(18, 6, 3.2f, 3.2f, l.gem, true);
      p.D(17, 5, kWhite);
      break;
    case 1:  // crystal
      p.P({{16, 8}, {18, 2}, {22, 4}, {20, 10}}, l.gem, true);
      p.L(17.5f, 7, 19, 3.5f, l.gem[4]);
      break;
    case 2:  // crowned head
      p.E(17, 7, 2.8f, 2.6f, l.trim, true);
      p.P({{14.5f, 5}, {15, 1.5f}, {16.5f, 3.5f}, {17.5f, 0.8f}, {18.5f, 3.5f}, {20, 1.5f}, {19.8f, 5}},
          l.trim);
      p.D(17, 7, l.gem[3]);
      break;
    default:  // star
      p.PF({{18, 1.5f},
            {19.3f, 5},
            {23, 5.2f},
            {20, 7.4f},
            {21.2f, 11},
            {18, 8.8f},
            {14.8f, 11},
            {16, 7.4f},
            {13, 5.2f},
            {16.7f, 5}},
           l.gem[3]);
      p.D(18, 6, kWhite);
      break;
  }
  p.C(7, 18, 9, 16, 1.1f, l.trim);
  if (l.tier >= 3) p.D(21.5f, 2.5f, l.gem[4]);
}

void Armor(const Pen& p, const Look& l, bool robe) {
  if (robe) {
    p.P({{8, 3}, {16, 3}, {20, 8}, {18.5f, 10}, {17, 8.5f}, {19, 21}, {5, 21}, {7, 8.5f}, {5.5f, 10}, {4, 8}},
        l.mat, true);
    p.L(12, 4, 12, 20, l.trim[2]);
    p.P({{9, 3}, {12, 7}, {15, 3}}, l.trim);
    p.L(6, 20, 18, 20, l.trim[3]);
    if (l.tier >= 3) p.D(12, 8, l.gem[3]);
    return;
  }
  p.P({{7, 3}, {17, 3}, {21, 6}, {20, 11}, {17.5f, 10}, {17, 20}, {7, 20}, {6.5f, 10}, {4, 11}, {3, 6}},
      l.mat, true);
  p.E(5, 6, 2.6f, 2.6f, l.trim);
  p.E(19, 6, 2.6f, 2.6f, l.trim);
  p.L(12, 5, 12, 19, l.mat[1]);
  p.L(8, 15, 16, 15, l.mat[1]);
  p.P({{9, 3}, {12, 6}, {15, 3}}, l.leather);
  if (l.bits & 1) p.E(12, 10, 1.6f, 1.6f, l.gem);
  if (l.tier <= 1)  // chain rings
    for (int y = 8; y < 19; y += 2)
      for (int x = 8 + (y / 2) % 2; x < 17; x += 2) p.D(float(x), float(y), l.mat[3]);
}

void Helmet(const Pen& p, const Look& l, bool mage, const std::vector<std::string>& w) {
  // Cloth headgear is chosen by name: crown or circlet, then hood, and a pointed hat when neither
  // word is present.
  if (mage) {
    if (Has(w, "crown") || Has(w, "circlet")) {
      bool crown = Has(w, "crown");
      p.R(5, 12, 19, 16, l.trim, true);
      if (crown)
        p.P({{5, 12.5f}, {5, 5}, {8.5f, 9}, {12, 3}, {15.5f, 9}, {19, 5}, {19, 12.5f}}, l.trim, true);
      p.E(12, 14, 1.6f, 1.6f, l.gem);
      return;
    }
    if (Has(w, "hood")) {
      p.P({{4, 20}, {5, 8}, {12, 3}, {19, 8}, {20, 20}, {16, 18}, {12, 13}, {8, 18}}, l.mat, true);
      p.EF(12, 15, 3.5f, 4, Hex(0x1b1326));
      return;
    }
    p.P({{2, 18}, {22, 18}, {17, 15}, {15, 7}, {18, 1.5f}, {11, 5}, {7, 15}}, l.mat, true);
    p.C(3, 17.5f, 21, 17.5f, 1.3f, l.mat);
    p.L(7.5f, 15, 16.5f, 15, l.trim[3]);
    if (l.tier >= 2) p.D(12, 10, l.gem[4]);
    return;
  }
  p.E(12, 12, 8, 8, l.mat, true);
  // Order matters: the band drawn next begins above this cleared area and reaches into it, so
  // painted earlier it would lose its lower rows.
  p.RF(3, 15, 21, 21, kClear);
  p.R(4, 13, 20, 17, l.mat, true);
  p.RF(6, 11.5f, 18, 12.5f, Hex(0x1b1326));
  p.L(12, 4.5f, 12, 11, l.mat[4]);
  // Horns and the red crest exclude each other: horns come from the name or a random switch at any
  // tier, and the crest only from tier 3 on a helmet without them.
  if (Has(w, "horn") || (l.bits & 1)) {
    p.C(5, 7, 2, 2, 1.0f, R(Hue::Bone));
    p.C(19, 7, 22, 2, 1.0f, R(Hue::Bone));
  } else if (l.tier >= 3) {
    p.C(12, 4, 16, 1.5f, 1.1f, R(Hue::Red));
  }
  if (l.tier >= 5) p.D(12, 8, l.gem[3]);
}

void Pants(const Pen& p, const Look& l) {
  p.P({{5, 3}, {19, 3}, {20, 21}, {14, 21}, {12, 9}, {10, 21}, {4, 21}}, l.mat, true);
  p.R(5, 3, 19, 6, l.leather, true);
  p.D(12, 4.5f, l.trim[3]);
  p.L(7, 12, 7, 20, l.mat[1]);
  // Knee plates, one for each leg, from tier 2.
  if (l.tier >= 2) {
    p.R(4.5f, 13, 10.5f, 16, l.mat, true);
    p.R(13.5f, 13, 19.5f, 16, l.mat, true);
  }
}

void Shield(const Pen& p, const Look& l) {
  // Two tiers share each shape until the cap: 0 and 1 give the round shield, 2 and 3 the pointed
  // one, 4 and 5 the one with an inset, and 6 upward the tall rectangle. The round one has a
  // wooden body, so the material shows only in its centre.
  int shape = std::min(3, l.tier / 2);
  if (shape == 0) {
    p.E(12, 12, 9, 9, l.wood, true);
    p.E(12, 12, 3, 3, l.mat, true);
    p.L(12, 4, 12, 8, l.wood[1]);
  } else if (shape == 1) {
    p.P({{4, 3}, {20, 3}, {20, 11}, {12, 21}, {4, 11}}, l.mat, true);
    p.L(12, 4, 12, 19, l.trim[3]);
    p.L(5, 9, 19, 9, l.trim[3]);
  } else if (shape == 2) {
    p.P({{5, 2}, {19, 2}, {19, 13}, {12, 22}, {5, 13}}, l.mat, true);
    p.P({{8, 5}, {16, 5}, {16, 12}, {12, 17}, {8, 12}}, l.trim);
    p.E(12, 10, 1.8f, 1.8f, l.gem);
  } else {
    p.R(4, 2, 20, 22, l.mat, true);
    p.R(7, 5, 17, 19, l.trim);
    p.E(12, 12, 2.5f, 2.5f, l.gem, true);
  }
  if (l.bits & 1) p.D(6, 5, l.mat[4]);
}

void Shoes(const Pen& p, const Look& l, const std::vector<std::string>& w) {
  p.P({{8, 3}, {15, 3}, {15, 14}, {21, 16}, {21, 20}, {6, 20}, {7, 13}}, l.mat, true);
  p.R(7, 3, 16, 6, l.trim, true);
  p.L(6.5f, 19, 20.5f, 19, l.leather[1]);
  // "winged" counts as well, since the word test looks at beginnings; from tier 4 the wings appear
  // whatever the name.
  if (Has(w, "wing") || l.tier >= 4) {
    p.P({{15, 6}, {21, 2}, {22, 5}, {19, 7}, {21, 8}, {16, 10}}, R(Hue::White), true);
  }
}

void Gloves(const Pen& p, const Look& l) {
  // The cuff goes first because the hand overlaps its upper edge.
  p.R(6, 12, 18, 21, l.trim, true);
  p.P({{6, 13}, {5, 6}, {7, 3}, {17, 3}, {19, 6}, {18, 13}}, l.mat, true);
  // Three dark lines at x = 9.5, 12 and 14.5 divide the block into four fingers.
  for (int i = 0; i < 3; ++i) p.L(9.5f + i * 2.5f, 3.5f, 9.5f + i * 2.5f, 8, l.mat[1]);
  p.C(5, 9, 3, 5, 1.3f, l.mat);
  if (l.tier >= 2) p.E(12, 16.5f, 1.4f, 1.4f, l.gem);
}

}  // namespace

void MakeItems(Output& out, const Tables& tables) {
  // Each line (slot and hero) sorted by id gives every item its place from plain to legendary.
  std::map<std::pair<int, int>, std::vector<int>> lines;
  // All rows are grouped before any picture is drawn, because an item's rank depends on the
  // complete line. The key is the type plus the thousands of the id: type 1 with id 3042 goes to
  // line {1, 3}.
  for (const auto& it : tables.items) lines[{it.type, it.id / 1000}].push_back(it.id);
  for (auto& [key, ids] : lines) std::sort(ids.begin(), ids.end());
  auto metals = Metals();
  auto cloths = Cloths();
  std::set<std::string> done;
  for (const auto& it : tables.items) {
    // The first row with a name settles the picture through its own id and type. Skipped rows
    // still count in their line's ranking.
    if (!done.insert(it.name).second) continue;  // two rows with one name share one picture
    auto words = Words(it.name);
    const auto& ids = lines[{it.type, it.id / 1000}];
    // The id was put into this very line above, so the search always finds it.
    int rank = int(std::find(ids.begin(), ids.end(), it.id) - ids.begin());
    bool mage = it.id >= 3000 || Has(words, "robe") || Has(words, "hat") || Has(words, "staff") ||
                Has(words, "wand") || Has(words, "rod");
    // Only types 2 and 3 switch to cloth; a mage's other items stay with the metals.
    bool cloth = mage && (it.type == 2 || it.type == 3);
    const auto& mats = cloth ? cloths : metals;
    // Seeded from the name, not the row, so reordering the table leaves the random details alone.
    // Tint, gem and bits are drawn in that order from one generator, so a new draw placed between
    // them changes the ones after it.
    Rng rng(it.name, 5);
    Look l;
    // Spreads the line over the material list. With 20 items and 13 metals, rank 10 gives 130 / 20
    // = 6 and rank 19 gives 12; with only 4 items the last reaches 39 / 4 = 9, so short lines stop
    // below the top.
    l.tier = int(size_t(rank) * mats.size() / std::max<size_t>(ids.size(), 1));
    l.tier = std::clamp(l.tier, 0, int(mats.size()) - 1);
    l.mat = mats[size_t(l.tier)].ramp;
    // The first word of the name that has a colour wins. It replaces only the material colour; the
    // tier, and so the trim and details, still follows the rank.
    for (auto& w : words) {
      auto f = WordHues().find(w);
      if (f != WordHues().end()) {
        l.mat = R(f->second);
        break;
      }
    }
    // A small random shift, applied after the name's colour is chosen, so items of the same
    // material do not all look identical.
    l.mat = Tint(l.mat, rng.Real(-8, 8), 1, 0);
    l.trim = l.tier >= 5 ? R(Hue::Gold) : l.tier >= 2 ? R(Hue::Amber) : R(Hue::Brown);
    static constexpr Hue kGems[] = {Hue::Red, Hue::Cyan, Hue::Lime, Hue::Violet, Hue::Sky, Hue::Orange};
    l.gem = R(kGems[rng.Int(0, 5)]);
    l.wood = R(Hue::Brown);
    l.leather = R(Hue::Rust);
    l.bits = uint32_t(rng.Next());

    if (it.type == 1 && mage) {
      // A staff shows its power in its gem: the material colour goes there, the shaft stays wood.
      l.gem = l.mat;
      // The lowest tier takes a fixed gem colour, even if the name supplied another; the plainest
      // metal is the same brown as the shaft and would hardly stand out.
      if (l.tier == 0) l.gem = R(Hue::Lime);
    }
    // The coordinates in the shape functions assume this 24 by 24 canvas.
    Image img(24, 24);
    Pen p{img, 1};
    switch (it.type) {
      case 1:
        if (mage)
          Staff(p, l, words);
        else
          Sword(p, l, words);
        break;
      case 2:
        Armor(p, l, cloth);
        break;
      case 3:
        Helmet(p, l, cloth, words);
        break;
      case 4:
        Pants(p, l);
        break;
      case 5:
        Shield(p, l);
        break;
      case 6:
        Shoes(p, l, words);
        break;
      case 7:
        Gloves(p, l);
        break;
      default:  // an unknown kind still gets a picture: a chest of its colour
        p.R(4, 8, 20, 20, l.mat, true);
        break;
    }
    // Runs once the shape is complete, so parts that touch share a single outline. It needs a free
    // pixel around the shape, since whatever falls off the canvas is lost.
    Outline(img, kInk);
    out.Add("texture/item/" + it.name, img, kWorldScale, "items");
  }
}

}  // namespace pellmoor::artgen
