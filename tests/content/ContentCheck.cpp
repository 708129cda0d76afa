/*
 * Finds the resource names and text keys that JSON assets and C++ sources mention, and tells
 * whether a folder of built assets holds a given name. Two separate paths produce references:
 * ScanAssetFile parses JSON and walks its nodes and components, while Tokenize cuts source text
 * into tokens that ResourceRefs and TextKeyRefs search for literals and call arguments. Rule
 * tables steer both paths and supply a kind and a prefix, so the references carry full names of
 * the form BuiltAssets::Has looks up. TextTableNames has to run before TextKeyRefs, which relies
 * on the variable names it gathers. Comparing references with assets is left to the caller.
 */
#include "ContentCheck.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

namespace pellmoor::content {
namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// ---------------------------------------------------------------------------------------------------
// What names a resource. Scene and template files: the component properties that hold a resource name,
// by component type and key ("*" in a key path walks every member of an object or element of a list). A
// string list checks each element. The prefix is put in front before the lookup (a sprite is "ui/" + name).
struct KeyRule {
  const char* type;
  const char* key;
  RefKind kind;
  const char* prefix;
};
// A type may have several rows, as ParticleEmitter does, and Component applies every row that
// fits. A property listed here is taken out of the later search by kNameRules.
constexpr KeyRule kKeyRules[] = {
    {"QuadRenderer", "picture", RefKind::Picture, ""},
    {"ParticleEmitter", "picture", RefKind::Picture, ""},
    {"ParticleEmitter", "pictures", RefKind::Picture, ""},
    {"Trail", "picture", RefKind::Picture, ""},
    {"Sprite", "name", RefKind::Picture, "ui/"},
    {"Picture", "picture", RefKind::Picture, ""},
    {"Animator", "clips/*/tracks/*/pictures", RefKind::Picture, ""},
    {"Button", "sound", RefKind::SoundName, ""},
    {"Label", "key", RefKind::TextKey, ""},
    // The play scene controller's data tables, by file, and its pools' templates: a template of the
    // scene by name or a template file by path.
    {"GameManager", "monDB", RefKind::File, ""},
    {"GameManager", "itemDB", RefKind::File, ""},
    {"GameManager", "characterDB", RefKind::File, ""},
    {"GameManager", "foodDB", RefKind::File, ""},
    {"GameManager", "rebirthDB", RefKind::File, ""},
    {"GameManager", "pools/*/template", RefKind::Template, ""},
};

// Wherever a scene property or a code literal starts with one of these, it is a resource name of that
// kind, whatever key or call holds it. The last two are bare names: the sound bank's clips and the effect
// templates ("FX_Heal" is played from "Effect/PS/FX_Heal").
struct NameRule {
  const char* start;
  RefKind kind;
  const char* prefix;
};
// MatchNameRule returns the first entry that fits, so a longer start such as "ui/big/" would have
// to stand before "ui/" to have any effect.
constexpr NameRule kNameRules[] = {
    {"texture/", RefKind::Picture, ""},    {"ui/", RefKind::Picture, ""},
    {"Effect/", RefKind::Template, ""},    {"BossEffect/", RefKind::Template, ""},
    {"Templates/", RefKind::Template, ""}, {"Sounds/", RefKind::SoundPath, ""},
    {"sfx_", RefKind::SoundName, ""},      {"FX_", RefKind::Template, "Effect/PS/"},
};

// Code: calls whose argument names a resource or a text key.
enum class Receiver { Any, TextTable };
// First takes the first argument, whatever expression it is. LoneLiteral takes the first argument
// that consists of one string token, at any position in the list.
enum class Pick { First, LoneLiteral };
struct CallRule {
  const char* call;
  RefKind kind;
  const char* prefix;
  Pick pick;
  // Get and Has are common method names, so they count just when TextTableReceiver recognises the
  // object before them. Any skips that test.
  Receiver receiver;
};
// Every row here must keep Receiver::Any, because ResourceRefs passes no set of table names to
// CallRefs.
constexpr CallRule kResourceCalls[] = {
    {"Play_Effect_Sound", RefKind::SoundName, "", Pick::First, Receiver::Any},
    {"PlayBGM", RefKind::SoundName, "", Pick::First, Receiver::Any},
    {"PlayAmbient", RefKind::SoundName, "", Pick::First, Receiver::Any},
    {"Play_Fx", RefKind::Template, "Effect/PS/", Pick::First, Receiver::Any},
    {"PlayFor", RefKind::Template, "Effect/PS/", Pick::First, Receiver::Any},
    {"PushGO", RefKind::Template, "Effect/PS/", Pick::First, Receiver::Any},
    {"ReleaseAfter", RefKind::Template, "Effect/PS/", Pick::First, Receiver::Any},
    {"LoadPicture", RefKind::Picture, "", Pick::First, Receiver::Any},
    {"LoadPictures", RefKind::Picture, "", Pick::First, Receiver::Any},
    {"SetPicture", RefKind::Picture, "", Pick::First, Receiver::Any},
    {"SetSpriteName", RefKind::Picture, "ui/", Pick::First, Receiver::Any},
    {"LoadTemplate", RefKind::Template, "", Pick::First, Receiver::Any},
    {"LoadSound", RefKind::SoundPath, "", Pick::First, Receiver::Any},
};
constexpr CallRule kTextCalls[] = {
    {"Get", RefKind::TextKey, "", Pick::First, Receiver::TextTable},
    {"Has", RefKind::TextKey, "", Pick::First, Receiver::TextTable},
    {"SetKey", RefKind::TextKey, "", Pick::First, Receiver::Any},
    {"Localize", RefKind::TextKey, "", Pick::First, Receiver::Any},
    {"Localized", RefKind::TextKey, "", Pick::First, Receiver::Any},
    {"LocalizedText", RefKind::TextKey, "", Pick::First, Receiver::Any},
    {"GetText", RefKind::TextKey, "", Pick::First, Receiver::Any},
    {"GetLocalizedText", RefKind::TextKey, "", Pick::First, Receiver::Any},
    // Floating messages and refusals show their text as given: a lone literal there must be a key the
    // caller forgot to look up, or it shows untranslated.
    {"PickupMessage", RefKind::TextKey, "", Pick::LoneLiteral, Receiver::Any},
    {"DisplayError", RefKind::TextKey, "", Pick::LoneLiteral, Receiver::Any},
    {"DisplayMessage", RefKind::TextKey, "", Pick::LoneLiteral, Receiver::Any},
};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, which ParseFile then reports as invalid JSON and Tokenize turns into no tokens.
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The pointer refers to the static table, so it stays valid for the whole run; null means the text
// does not look like a resource name.
const NameRule* MatchNameRule(std::string_view s) {
  for (const NameRule& r : kNameRules)
    if (s.starts_with(r.start)) return &r;
  return nullptr;
}

std::vector<std::string> Split(std::string_view s, char sep) {
  std::vector<std::string> out;
  std::size_t start = 0;
  while (true) {
    const auto at = s.find(sep, start);
    out.emplace_back(s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) break;
    start = at + 1;
  }
  return out;
}

// Visits the values at a key path ("clips/*/tracks/*/pictures") with their JSON pointers.
void AtKeyPath(const json& v, const std::vector<std::string>& parts, std::size_t i, const std::string& ptr,
               const std::function<void(const json&, const std::string&)>& visit) {
  // All parts are used up, so v is the value the path leads to, whatever its type; the visitor has
  // to check that.
  if (i == parts.size()) {
    visit(v, ptr);
    return;
  }
  // A star fans out over every member or element and puts the real key or index in the pointer, so
  // one path can lead to many visits, such as "/clips/run/tracks/0/pictures" and
  // "/clips/run/tracks/1/pictures". On a plain value it leads to none.
  if (parts[i] == "*") {
    if (v.is_object())
      for (auto it = v.begin(); it != v.end(); ++it)
        AtKeyPath(*it, parts, i + 1, ptr + "/" + it.key(), visit);
    if (v.is_array())
      for (std::size_t k = 0; k < v.size(); ++k)
        AtKeyPath(v[k], parts, i + 1, ptr + "/" + std::to_string(k), visit);
    return;
  }
  // A property that is absent, or a parent of another type, ends this branch without a visit and
  // without an error, so optional properties need no special case.
  if (!v.is_object()) return;
  if (auto it = v.find(parts[i]); it != v.end()) AtKeyPath(*it, parts, i + 1, ptr + "/" + parts[i], visit);
}

// Turns one node tree into references appended to a FileScan. It keeps a reference to that scan,
// which must outlive it, and its own copy of the local template names.
class Walker {
 public:
  Walker(FileScan& scan, std::set<std::string> localTemplates)
      : scan_(scan), local_(std::move(localTemplates)) {}

  // Handles the node's template, components and patches, then calls itself for the children with
  // the extended path. That path serves to tell a reader where a reference sits and plays no part
  // in lookups.
  void Node(const json& node, const std::string& file, const std::string& parentPath) {
    if (!node.is_object()) return;
    std::string name = node.value("name", std::string());
    if (auto t = node.find("template"); t != node.end() && t->is_string()) {
      const std::string tname = t->get<std::string>();
      // A copy without a name of its own goes by its template's name in the reported path; a node
      // with neither is shown as "?".
      if (name.empty()) name = tname;
      Add(file, parentPath + "/" + name + ": template", RefKind::Template, tname);
    }
    const std::string here = parentPath + "/" + (name.empty() ? "?" : name);
    if (auto cs = node.find("components"); cs != node.end() && cs->is_array())
      for (const auto& c : *cs) Component(c, file, here);
    if (auto ps = node.find("patch"); ps != node.end() && ps->is_array())
      for (const auto& p : *ps) {
        // A patch entry has the shape of a component plus a path to the node it changes, relative
        // to this one. With here = "/Menu", the path "Title" reports as "/Menu/Title", while "."
        // or no path reports as "/Menu".
        const std::string path = p.is_object() ? p.value("path", std::string(".")) : std::string(".");
        Component(p, file, path == "." ? here : here + "/" + path);
      }
    if (auto ch = node.find("children"); ch != node.end() && ch->is_array())
      for (const auto& c : *ch) Node(c, file, here);
  }

 private:
  void Add(const std::string& file, const std::string& where, RefKind kind, std::string value) {
    SceneRef ref{file, where, kind, std::move(value)};
    // Reads ref.value because the parameter was moved from when ref was built. The flag marks a
    // template defined by the document or its includes, which needs no template file of its own.
    ref.localTemplate = kind == RefKind::Template && local_.count(ref.value) != 0;
    scan_.refs.push_back(std::move(ref));
  }

  // Works in two passes: the key rules for this type come first and record what they visited, then
  // every remaining string is tried against kNameRules. The order matters, since the second pass
  // relies on that record to avoid reporting a property twice.
  void Component(const json& c, const std::string& file, const std::string& where) {
    if (!c.is_object()) return;
    const std::string type = c.value("type", std::string());
    if (!type.empty()) scan_.types.insert(type);
    std::set<std::string> covered;
    // The loop goes on after a match because one type can have several rules.
    for (const KeyRule& rule : kKeyRules) {
      if (type != rule.type) continue;
      AtKeyPath(c, Split(rule.key, '/'), 0, "", [&](const json& v, const std::string& ptr) {
        // Marks the value itself even if it turns out to be empty or of another type, so the
        // second pass skips it together with everything below it.
        covered.insert(ptr);
        auto one = [&](const json& s, const std::string& at) {
          // An empty string is taken as a property that is not set and gives no reference.
          if (!s.is_string() || s.get<std::string>().empty()) return;
          covered.insert(at);
          // The location uses ptr, the property's own pointer, so each string in a list is
          // reported at the list and not at its index. For a Sprite named "hp" the value becomes
          // "ui/hp".
          Add(file, where + ": " + type + ptr, rule.kind, rule.prefix + s.get<std::string>());
        };
        if (v.is_array()) {
          for (std::size_t k = 0; k < v.size(); ++k) one(v[k], ptr + "/" + std::to_string(k));
        } else {
          one(v, ptr);
        }
      });
    }
    // Anything else that reads as a resource name.
    std::function<void(const json&, const std::string&)> any = [&](const json& v, const std::string& ptr) {
      // Compares pointers as text, so this walk has to build them just as AtKeyPath does: "/"
      // before each key or index, and an empty string for the component.
      if (covered.count(ptr)) return;
      if (v.is_object()) {
        // Leaves out the component's own "type", which names a class. A "type" key deeper down is
        // ordinary data and is still searched.
        for (auto it = v.begin(); it != v.end(); ++it)
          if (!(ptr.empty() && it.key() == "type")) any(*it, ptr + "/" + it.key());
      } else if (v.is_array()) {
        for (std::size_t k = 0; k < v.size(); ++k) any(v[k], ptr + "/" + std::to_string(k));
      } else if (v.is_string()) {
        const std::string s = v.get<std::string>();
        if (const NameRule* r = MatchNameRule(s))
          Add(file, where + ": " + type + ptr, r->kind, r->prefix + s);
      }
    };
    any(c, "");
  }

  FileScan& scan_;
  std::set<std::string> local_;
};

// Any one of these keys marks a document that holds node trees. An object without them is treated
// by ScanAssetFile as a single node, the form of a template file.
bool IsDocument(const json& doc) {
  return doc.is_object() && (doc.contains("objects") || doc.contains("templates") || doc.contains("include"));
}

// On failure returns nothing and fills in error; on success error is left untouched. Parse
// exceptions are caught here, so a malformed file becomes a message and does not stop the scan of
// others.
std::optional<json> ParseFile(const std::string& root, const std::string& rel, std::string& error) {
  const fs::path p = fs::path(root) / rel;
  std::error_code ec;
  if (!fs::is_regular_file(p, ec)) {
    error = rel + ": missing";
    return std::nullopt;
  }
  try {
    return json::parse(ReadAll(p));
  } catch (const json::exception& e) {
    error = rel + ": not valid JSON: " + e.what();
    return std::nullopt;
  }
}

// The template names a document and its includes define.
void TemplateNames(const std::string& root, const json& doc, int depth, std::set<std::string>& out) {
  // The depth limit ends includes that form a circle. The starting document has depth 0 and levels
  // up to 8 are read, the same reach as in ScanDocument; the two limits should change together, or
  // references could be scanned without the templates they use.
  if (!doc.is_object() || depth > 8) return;
  if (auto t = doc.find("templates"); t != doc.end() && t->is_object())
    for (auto it = t->begin(); it != t->end(); ++it) out.insert(it.key());
  if (auto inc = doc.find("include"); inc != doc.end() && inc->is_array())
    for (const auto& f : *inc) {
      if (!f.is_string()) continue;
      // A failed include is passed over here because ScanDocument parses the same file again and
      // deals with the failure there.
      std::string ignored;
      if (auto sub = ParseFile(root, f.get<std::string>(), ignored))
        TemplateNames(root, *sub, depth + 1, out);
    }
}

// Scans the includes first, then this document's templates and objects, all into one FileScan. The
// same local set goes down to every include, so a node in an included file may use a template that
// the including document defines.
void ScanDocument(const std::string& root, const std::string& rel, const json& doc,
                  const std::set<std::string>& local, int depth, FileScan& scan) {
  Walker walker(scan, local);
  if (auto inc = doc.find("include"); inc != doc.end() && inc->is_array())
    for (const auto& f : *inc) {
      if (!f.is_string()) continue;
      const std::string sub = f.get<std::string>();
      // The reference is filed under the including document, with the path as written, which is
      // resolved from the asset root and not from the folder of rel.
      scan.refs.push_back({rel, "/: include", RefKind::File, sub});
      std::string error;
      auto subDoc = ParseFile(root, sub, error);
      if (!subDoc) {
        // An include that does not exist is already covered by the File reference just added,
        // whose lookup will fail. One that exists but cannot be parsed would pass that lookup, so
        // it has to mark the whole scan as failed.
        if (fs::exists(fs::path(root) / sub)) {
          scan.parsed = false;
          scan.error = error;
        }
        continue;
      }
      if (depth < 8) ScanDocument(root, sub, *subDoc, local, depth + 1, scan);
    }
  if (auto t = doc.find("templates"); t != doc.end() && t->is_object())
    for (auto it = t->begin(); it != t->end(); ++it) {
      // A template's own root is named by its key; its path is where copies will be named from.
      walker.Node(*it, rel, "/" + it.key() + "(template)");
    }
  if (auto o = doc.find("objects"); o != doc.end() && o->is_array())
    for (const auto& n : *o) walker.Node(n, rel, "");
}

// ---------------------------------------------------------------------------------------------------
// Tokens

bool IdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
// The cast matters: the character functions are undefined for negative values, and a plain char
// can be negative for bytes outside ASCII, such as UTF-8 text.
bool IdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The index of the token that closes the bracket at `open`, or tokens.size().
std::size_t Matching(const std::vector<Token>& t, std::size_t open) {
  // The three kinds of bracket share one counter, which suffices for code whose brackets are
  // balanced. The token at open raises it to 1, so open has to be an opening bracket.
  int depth = 0;
  for (std::size_t i = open; i < t.size(); ++i) {
    if (t[i].kind != Token::Kind::Punct) continue;
    const std::string& s = t[i].text;
    if (s == "(" || s == "[" || s == "{") ++depth;
    if (s == ")" || s == "]" || s == "}") {
      if (--depth == 0) return i;
    }
  }
  return t.size();
}

// The opening bracket that `close` closes, or npos.
std::size_t MatchingBack(const std::vector<Token>& t, std::size_t close) {
  int depth = 0;
  // Starts one past close and lowers i before use, so the first token read is close itself and the
  // loop ends after index 0 without the unsigned index wrapping round.
  for (std::size_t i = close + 1; i-- > 0;) {
    if (t[i].kind != Token::Kind::Punct) continue;
    const std::string& s = t[i].text;
    if (s == ")" || s == "]" || s == "}") ++depth;
    if (s == "(" || s == "[" || s == "{") {
      if (--depth == 0) return i;
    }
  }
  return std::string::npos;
}

// An index past the end simply gives false, which lets callers look several tokens ahead without
// checking the size themselves.
bool IsPunct(const std::vector<Token>& t, std::size_t i, std::string_view s) {
  return i < t.size() && t[i].kind == Token::Kind::Punct && t[i].text == s;
}

// A literal that code extends: followed by "+", or by ")" "+" (std::string("texture/map/stage") + n), or
// kept in a constant named as a prefix (kHitSoundPrefix = "sfx_se_normal_hit_0").
bool Extended(const std::vector<Token>& t, std::size_t i) {
  if (IsPunct(t, i + 1, "+") || (IsPunct(t, i + 1, ")") && IsPunct(t, i + 2, "+"))) return true;
  // The name is two tokens back, as in kHitSoundPrefix = "..." or kHitSoundPrefix{"..."}, so a
  // literal among the first two tokens cannot have one.
  if (i < 2 || !(IsPunct(t, i - 1, "=") || IsPunct(t, i - 1, "{") || IsPunct(t, i - 1, "("))) return false;
  const Token& name = t[i - 2];
  return name.kind == Token::Kind::Ident && (name.text.ends_with("Prefix") || name.text.ends_with("prefix"));
}

// A literal that is the argument's own text, not an argument of a call inside it (SetSpriteName(props.
// Text("name")) names no sprite): at the argument's top level, or the text of a string made from it.
bool OwnText(const std::vector<Token>& t, std::size_t begin, std::size_t k) {
  // Counts the brackets still open between the argument's start and the literal. In
  // std::string("ui/a") the depth is 1 and the token before "(" is string, so the literal counts;
  // in props.Text("name") that token is Text, so it does not.
  int depth = 0;
  for (std::size_t j = begin; j < k; ++j) {
    if (t[j].kind != Token::Kind::Punct) continue;
    if (t[j].text == "(" || t[j].text == "[" || t[j].text == "{") ++depth;
    if (t[j].text == ")" || t[j].text == "]" || t[j].text == "}") --depth;
  }
  if (depth == 0) return true;
  return depth == 1 && k >= 2 && IsPunct(t, k - 1, "(") &&
         (t[k - 2].text == "string" || t[k - 2].text == "string_view");
}
// A literal that is the tail of a built text (name + "_1").
bool Tail(const std::vector<Token>& t, std::size_t i) {
  // A tail is no name by itself, and looking it up would report a missing resource that nobody
  // asked for.
  return i > 0 && (IsPunct(t, i - 1, "+") || IsPunct(t, i - 1, "+="));
}

struct Arg {
  std::size_t begin, end;  // token range [begin, end)
};

// The arguments of the call whose "(" is at `open`.
std::vector<Arg> Arguments(const std::vector<Token>& t, std::size_t open) {
  std::vector<Arg> out;
  const std::size_t close = Matching(t, open);
  // Commas split only at depth 0, so f(a, g(b, c)) has two arguments: a, and g(b, c).
  int depth = 0;
  std::size_t start = open + 1;
  for (std::size_t i = open + 1; i < close; ++i) {
    if (t[i].kind != Token::Kind::Punct) continue;
    const std::string& s = t[i].text;
    if (s == "(" || s == "[" || s == "{") ++depth;
    if (s == ")" || s == "]" || s == "}") --depth;
    if (s == "," && depth == 0) {
      out.push_back({start, i});
      start = i + 1;
    }
  }
  // The last argument has no comma after it and is added here. An empty pair of brackets gives no
  // arguments at all.
  if (close > open + 1) out.push_back({start, close});
  return out;
}

// Accepts two forms before the call name: a variable whose name is in names, and
// TextTable::Instance() itself. In TextTable::Instance().Get( the tokens are numbered 0 to 7 and
// Get is 6, so end is 4, open is 3, and the three tokens before open must read TextTable, ::,
// Instance.
bool TextTableReceiver(const std::vector<Token>& t, std::size_t call, const std::set<std::string>& names) {
  if (call < 2 || !(IsPunct(t, call - 1, ".") || IsPunct(t, call - 1, "->"))) return false;
  const std::size_t end = call - 2;
  if (t[end].kind == Token::Kind::Ident) return names.count(t[end].text) != 0;
  if (!IsPunct(t, end, ")")) return false;
  const std::size_t open = MatchingBack(t, end);
  return open != std::string::npos && open >= 3 && t[open - 1].text == "Instance" &&
         IsPunct(t, open - 2, "::") && t[open - 3].text == "TextTable";
}

// Appends a reference for each literal that a listed call takes as its name. Calls are matched by
// name alone, so a declaration matches too, but without a string literal among its parameters it
// adds nothing. textTableNames may be null only if no rule asks for Receiver::TextTable.
void CallRefs(const std::vector<Token>& t, const std::string& file, const CallRule* rules,
              std::size_t ruleCount, const std::set<std::string>* textTableNames, std::vector<CodeRef>& out) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    if (t[i].kind != Token::Kind::Ident || !IsPunct(t, i + 1, "(")) continue;
    const CallRule* rule = nullptr;
    for (std::size_t r = 0; r < ruleCount; ++r)
      if (t[i].text == rules[r].call) rule = &rules[r];
    if (!rule) continue;
    if (rule->receiver == Receiver::TextTable && !TextTableReceiver(t, i, *textTableNames)) continue;
    const std::vector<Arg> args = Arguments(t, i + 1);
    if (args.empty()) continue;
    Arg arg = args[0];
    if (rule->pick == Pick::LoneLiteral) {
      const auto lone = std::find_if(args.begin(), args.end(), [&](const Arg& a) {
        return a.end == a.begin + 1 && t[a.begin].kind == Token::Kind::String;
      });
      // No argument is a literal by itself, so the text was looked up or built elsewhere and there
      // is nothing to check.
      if (lone == args.end()) continue;
      arg = *lone;
    }
    // In "cond ? a : b" only the branches are names.
    int depth = 0;
    for (std::size_t k = arg.begin; k < arg.end; ++k) {
      if (t[k].kind != Token::Kind::Punct) continue;
      if (t[k].text == "(" || t[k].text == "[" || t[k].text == "{") ++depth;
      if (t[k].text == ")" || t[k].text == "]" || t[k].text == "}") --depth;
      // Moves the start past the condition. In SetPicture(mode == "big" ? "ui/a" : "ui/b") the
      // literal "big" is dropped and both branches stay. Depth 0 keeps a conditional inside a
      // nested call from moving it.
      if (t[k].text == "?" && depth == 0) arg.begin = k + 1;
    }
    for (std::size_t k = arg.begin; k < arg.end; ++k) {
      if (t[k].kind != Token::Kind::String || Tail(t, k) || !OwnText(t, arg.begin, k)) continue;
      const bool prefix = Extended(t, k);
      // An empty literal names nothing, but one that code extends is kept as a prefix, since the
      // rule's own prefix may still say where the name lies.
      if (t[k].text.empty() && !prefix) continue;
      // The value is the full name: Play_Fx("FX_Heal") gives "Effect/PS/FX_Heal". With the prefix
      // flag set, it is the beginning of a name and has to be looked up as such.
      out.push_back({file, t[k].line, t[i].text, rule->kind, rule->prefix + t[k].text, prefix});
    }
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------

std::string AssetDir() {
  // A variable that is unset and one that is set but empty give the same result, an empty path.
  if (const char* dir = std::getenv("PELLMOOR_ASSET_DIR"); dir && *dir) return dir;
  return {};
}

std::string SourceDir() { return PELLMOOR_SOURCE_DIR; }

const char* KindName(RefKind kind) {
  // There is no default label, so compilers that warn about unhandled enumerators point here when
  // a RefKind is added. The return after the switch covers values outside the enum.
  switch (kind) {
    case RefKind::Picture:
      return "picture";
    case RefKind::Template:
      return "template";
    case RefKind::SoundName:
      return "sound";
    case RefKind::SoundPath:
      return "sound file";
    case RefKind::TextKey:
      return "text key";
    case RefKind::File:
      return "file";
  }
  return "?";
}

namespace {
// The lines of an index file the generators write, or nothing when there is none.
std::optional<std::vector<std::string>> IndexLines(const std::string& root, const char* name) {
  std::ifstream in(fs::path(root) / name);
  // No file and an empty file differ: nothing makes the constructor fall back to listing the
  // folder, while an empty list means the index names no assets.
  if (!in) return std::nullopt;
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    // getline removes just the line feed, so an index with Windows line ends would otherwise leave
    // a carriage return on every name and no lookup would match.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

bool AnyStartsWith(const std::set<std::string>& names, std::string_view prefix) {
  // In a sorted set the names that share a prefix stand together, and lower_bound finds where they
  // would begin, so one test is enough. With "ui/a", "ui/hp_1" and "ui/hp_2", the prefix "ui/hp_"
  // lands on "ui/hp_1".
  const auto it = names.lower_bound(std::string(prefix));
  return it != names.end() && it->starts_with(prefix);
}
}  // namespace

BuiltAssets::BuiltAssets(const std::string& root) {
  // The root has to be set before the listing and path calls below, which take names relative to
  // it.
  resources_.SetRoot(root);
  // What the generators wrote in their last run, by their indexes, so that a file a generator no longer
  // makes (left over in an old build folder) does not count.
  if (auto index = IndexLines(root, "texture-index.txt")) {
    // An index line is not enough by itself: the name must also resolve to a .png path to count as
    // a picture.
    for (const std::string& p : *index)
      if (resources_.FilePath(p).ends_with(".png")) pictures_.insert(p);
  } else {
    for (const std::string& p : resources_.List(""))
      if (resources_.FilePath(p).ends_with(".png")) pictures_.insert(p);
  }
  if (auto index = IndexLines(root, "sound-index.txt")) {
    for (const std::string& p : *index)
      if (resources_.Exists(p)) soundPaths_.insert(p);
  } else {
    for (const std::string& p : resources_.List("Sounds")) soundPaths_.insert(p);
  }
  // Runs after soundPaths_ is complete and keeps the part after the last slash:
  // "Sounds/ui/sfx_tap" gives "sfx_tap". A path without a slash is kept whole, as npos + 1 is 0.
  // Clips with the same last part in different folders share one entry.
  for (const std::string& path : soundPaths_) soundNames_.insert(path.substr(path.rfind('/') + 1));
}

// The name carries neither folder nor extension: "Effect/PS/FX_Heal" is looked for as
// templates/Effect/PS/FX_Heal.json under the root.
bool BuiltAssets::HasTemplate(std::string_view path) const {
  std::error_code ec;
  return fs::is_regular_file(fs::path(Root()) / ("templates/" + std::string(path) + ".json"), ec);
}

bool BuiltAssets::AnyTemplateWithPrefix(std::string_view prefix) const {
  const std::string full = "templates/" + std::string(prefix);
  // Lists the folder that holds the prefix and compares whole paths: "Effect/PS/FX_" lists
  // "templates/Effect/PS" and looks for paths that begin with "templates/Effect/PS/FX_". A slash
  // is sure to be found, since full starts with "templates/".
  const std::string dir = full.substr(0, full.rfind('/'));
  for (const std::string& p : resources_.List(dir))
    if (p.starts_with(full) && resources_.FilePath(p).ends_with(".json")) return true;
  return false;
}

bool BuiltAssets::Has(RefKind kind, std::string_view name, bool prefix) const {
  // The closing slash keeps a folder apart from names that merely begin alike: "texture/deco" as a
  // folder must not be matched by "texture/decor_1".
  const std::string folder = std::string(name) + "/";
  switch (kind) {
    case RefKind::Picture:
      if (prefix) return AnyStartsWith(pictures_, name);
      // A folder of pictures counts too (the code loads all pictures under "texture/deco").
      return pictures_.count(std::string(name)) != 0 || AnyStartsWith(pictures_, folder);
    case RefKind::Template:
      if (prefix) return AnyTemplateWithPrefix(name);
      return HasTemplate(name) || AnyTemplateWithPrefix(folder);
    // Sound names are bare clip names without folders, so there is no folder test as for the kinds
    // around it.
    case RefKind::SoundName:
      if (prefix) return AnyStartsWith(soundNames_, name);
      return soundNames_.count(std::string(name)) != 0;
    case RefKind::SoundPath:
      if (prefix) return AnyStartsWith(soundPaths_, name);
      return soundPaths_.count(std::string(name)) != 0 || AnyStartsWith(soundPaths_, folder);
    case RefKind::File: {
      std::error_code ec;
      if (!prefix) return fs::is_regular_file(fs::path(Root()) / std::string(name), ec);
      // Keeps the slash, so that dir plus a file name can be compared with name: "data/mon" gives
      // "data/", and an entry monster.json becomes "data/monster.json", which matches. Without a
      // slash dir is empty and the root is listed. A folder that cannot be opened yields no
      // entries, hence false.
      const std::string dir = std::string(name).substr(0, std::string(name).rfind('/') + 1);
      for (const auto& e : fs::directory_iterator(fs::path(Root()) / dir, ec))
        if ((dir + e.path().filename().string()).starts_with(name)) return true;
      return false;
    }
    // Text keys are not looked up here, so false says nothing about whether a key exists.
    case RefKind::TextKey:
      return false;
  }
  return false;
}

// Failures come back in the result's error and not as exceptions from the parser. The scan takes
// in included files too, and each reference names the file it was found in.
FileScan ScanAssetFile(const std::string& assetRoot, const std::string& relativeFile) {
  FileScan scan;
  scan.file = relativeFile;
  std::string error;
  auto doc = ParseFile(assetRoot, relativeFile, error);
  if (!doc) {
    scan.error = error;
    return scan;
  }
  if (!doc->is_object()) {
    scan.error = relativeFile + ": must hold a JSON object";
    return scan;
  }
  // Set before the walk because ScanDocument may set it back to false when an include cannot be
  // parsed.
  scan.parsed = true;
  if (IsDocument(*doc)) {
    std::set<std::string> local;
    // The names of the whole include tree are gathered before any node is visited, since a node
    // may use a template that is defined further down or in another file.
    TemplateNames(assetRoot, *doc, 0, local);
    ScanDocument(assetRoot, relativeFile, *doc, local, 0, scan);
  } else {
    Walker(scan, {}).Node(*doc, relativeFile, "");
  }
  return scan;
}

// Returns paths relative to assetRoot with forward slashes, the form ScanAssetFile takes. A folder
// that does not exist gives an empty list.
std::vector<std::string> JsonFilesUnder(const std::string& assetRoot, const std::string& folder) {
  std::vector<std::string> out;
  std::error_code ec;
  const fs::path dir = fs::path(assetRoot) / folder;
  if (!fs::is_directory(dir, ec)) return out;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".json")
      out.push_back(fs::relative(it->path(), assetRoot).generic_string());
  // Directory iteration has no defined order, so sorting makes reports the same from run to run
  // and machine to machine.
  std::sort(out.begin(), out.end());
  return out;
}

// A small C++ lexer, exact enough for the token patterns searched here. Comments and preprocessor
// lines leave no tokens, so names in them are not checked, and line counts every newline passed
// over so that references can be located.
std::vector<Token> Tokenize(std::string_view s) {
  std::vector<Token> out;
  int line = 1;
  bool lineStart = true;
  std::size_t i = 0;
  auto push = [&](Token::Kind k, std::string text, int at) {
    // The joined literal keeps the line of its first piece. Without joining, a name split over two
    // pieces would be looked up as two wrong ones.
    if (k == Token::Kind::String && !out.empty() && out.back().kind == Token::Kind::String) {
      out.back().text += text;  // "a" "b" is one literal
      return;
    }
    out.push_back({k, std::move(text), at});
  };
  while (i < s.size()) {
    const char c = s[i];
    if (c == '\n') {
      ++line;
      lineStart = true;
      ++i;
      continue;
    }
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++i;
      continue;
    }
    // Blanks do not clear lineStart, so an indented directive counts too. The closing newline is
    // left for the main loop, which counts it; a continued line is counted here.
    if (c == '#' && lineStart) {  // preprocessor line, with continuations
      while (i < s.size() && s[i] != '\n') {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == '\n') {
          ++line;
          ++i;
        }
        ++i;
      }
      continue;
    }
    lineStart = false;
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '/') {
      while (i < s.size() && s[i] != '\n') ++i;
      continue;
    }
    if (c == '/' && i + 1 < s.size() && s[i + 1] == '*') {
      i += 2;
      while (i + 1 < s.size() && !(s[i] == '*' && s[i + 1] == '/')) {
        if (s[i] == '\n') ++line;
        ++i;
      }
      // For a comment that is not closed this goes past the end, which ends the main loop.
      i += 2;
      continue;
    }
    if (IdentStart(c)) {
      std::size_t j = i;
      while (j < s.size() && IdentChar(s[j])) ++j;
      std::string word(s.substr(i, j - i));
      if (j < s.size() && s[j] == '"' &&
          (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
        // Raw string: R"delim( ... )delim"
        const std::size_t paren = s.find('(', j);
        // The closing mark includes the delimiter, so quotes and brackets in the body do not end
        // the literal early: for R"x(a")x" it is )x" and the body is a".
        const std::string delim = ")" + std::string(s.substr(j + 1, paren - j - 1)) + "\"";
        const std::size_t end = s.find(delim, paren);
        const std::string body(
            s.substr(paren + 1, (end == std::string_view::npos ? s.size() : end) - paren - 1));
        // Taken before the body's newlines are counted, so the token carries the line on which the
        // literal opens.
        const int at = line;
        line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
        push(Token::Kind::String, body, at);
        i = end == std::string_view::npos ? s.size() : end + delim.size();
        continue;
      }
      if (j < s.size() && (s[j] == '"' || s[j] == '\'') &&
          (word == "u8" || word == "u" || word == "U" || word == "L")) {
        // Moves to the quote without a token for the prefix; otherwise an identifier would stand
        // between adjacent literals and in the place where Extended, Tail and OwnText look for
        // punctuation.
        i = j;  // an encoding prefix: the literal follows
        continue;
      }
      push(Token::Kind::Ident, std::move(word), line);
      i = j;
      continue;
    }
    if (std::isdigit(static_cast<unsigned char>(c)) ||
        (c == '.' && i + 1 < s.size() && std::isdigit(static_cast<unsigned char>(s[i + 1])))) {
      std::size_t j = i;
      while (j < s.size()) {
        const char d = s[j];
        // The digit separator has to be consumed with the number: in 1'000 the quote would
        // otherwise open a character literal and swallow the code after it.
        if (IdentChar(d) || d == '.' || d == '\'') {
          ++j;
        } else if ((d == '+' || d == '-') &&
                   (s[j - 1] == 'e' || s[j - 1] == 'E' || s[j - 1] == 'p' || s[j - 1] == 'P')) {
          ++j;
        } else {
          break;
        }
      }
      push(Token::Kind::Number, std::string(s.substr(i, j - i)), line);
      i = j;
      continue;
    }
    if (c == '"' || c == '\'') {
      const int at = line;
      std::string text;
      std::size_t j = i + 1;
      while (j < s.size() && s[j] != c && s[j] != '\n') {
        if (s[j] == '\\' && j + 1 < s.size()) {
          const char e = s[j + 1];
          // Turns \n and \t into their characters; any other escape keeps just the character after
          // the backslash, so \" gives a quote and does not end the literal.
          text += e == 'n' ? '\n' : e == 't' ? '\t' : e;
          j += 2;
          continue;
        }
        text += s[j++];
      }
      i = j + 1;
      if (c == '"') {
        push(Token::Kind::String, std::move(text), at);
      } else {
        out.push_back({Token::Kind::Number, std::move(text), at});  // a character: nothing to check
      }
      continue;
    }
    // Joining these pairs keeps the tests for single characters exact: "==" is not read as the "="
    // of an assignment, nor "++" as the "+" that extends a literal. Receivers and tails are also
    // matched against "->", "::" and "+=" as whole tokens.
    static const char* pairs[] = {"::", "->", "+=", "++", "==", "!=", "<=", ">=", "&&", "||", "<<", ">>"};
    std::string p(1, c);
    for (const char* two : pairs)
      if (i + 1 < s.size() && s[i] == two[0] && s[i + 1] == two[1]) p = two;
    out.push_back({Token::Kind::Punct, p, line});
    i += p.size();
  }
  return out;
}

// Combines two searches: every literal that starts like a resource name, wherever it stands, and
// the arguments of the calls in kResourceCalls, which also catch names without a telling start,
// such as SetSpriteName("hp") for "ui/hp".
std::vector<CodeRef> ResourceRefs(const std::vector<Token>& t, const std::string& file) {
  std::vector<CodeRef> out;
  for (std::size_t i = 0; i < t.size(); ++i) {
    if (t[i].kind != Token::Kind::String) continue;
    const NameRule* rule = MatchNameRule(t[i].text);
    if (!rule) continue;
    const std::string& v = t[i].text;
    // A literal that ends in a slash or underscore counts as a beginning even when no "+" follows
    // it, so "texture/map/" is matched against the names below it.
    const bool prefix = Extended(t, i) || v.ends_with("/") || v.ends_with("_");
    out.push_back({file, t[i].line, "literal", rule->kind, rule->prefix + v, prefix});
  }
  CallRefs(t, file, kResourceCalls, std::size(kResourceCalls), nullptr, out);
  // A literal that both rules find is reported once.
  std::sort(out.begin(), out.end(), [](const CodeRef& a, const CodeRef& b) {
    return std::tie(a.line, a.value, a.kind) < std::tie(b.line, b.value, b.kind);
  });
  out.erase(std::unique(out.begin(), out.end(),
                        [](const CodeRef& a, const CodeRef& b) {
                          return a.line == b.line && a.value == b.value && a.kind == b.kind;
                        }),
            out.end());
  return out;
}

// textTableNames has to cover the variables this file uses, including members declared in a
// header; Get or Has on a variable missing from it is skipped without notice.
std::vector<CodeRef> TextKeyRefs(const std::vector<Token>& t, const std::string& file,
                                 const std::set<std::string>& textTableNames) {
  std::vector<CodeRef> out;
  CallRefs(t, file, kTextCalls, std::size(kTextCalls), &textTableNames, out);
  return out;
}

// Adds to out without clearing it, so calls over several files gather one set. Names are kept
// without their scope, so a name found in one file counts wherever the set is used. For tt =
// TextTable::Instance(); the match starts at tt and needs all seven tokens after it, up to the
// semicolon.
void TextTableNames(const std::vector<Token>& t, std::set<std::string>& out) {
  for (std::size_t i = 0; i + 1 < t.size(); ++i) {
    // TextTable& name, TextTable* name, const TextTable& name; not a function returning one
    // (TextTable& TextTable::Instance(), TextTable& Table()).
    if (t[i].kind == Token::Kind::Ident && t[i].text == "TextTable" &&
        (IsPunct(t, i + 1, "&") || IsPunct(t, i + 1, "*")) && i + 2 < t.size() &&
        t[i + 2].kind == Token::Kind::Ident && !IsPunct(t, i + 3, "::") && !IsPunct(t, i + 3, "("))
      out.insert(t[i + 2].text);
    // name = TextTable::Instance(); the table itself, not a text fetched from it.
    if (t[i].kind == Token::Kind::Ident && IsPunct(t, i + 1, "=") && i + 7 < t.size() &&
        t[i + 2].text == "TextTable" && IsPunct(t, i + 3, "::") && t[i + 4].text == "Instance" &&
        IsPunct(t, i + 5, "(") && IsPunct(t, i + 6, ")") && IsPunct(t, i + 7, ";"))
      out.insert(t[i].text);
  }
}

// Reads the .cpp and .h files under src and returns them tokenized, sorted by path. Paths are
// relative to sourceRoot, so they begin with "src/". If the folder cannot be opened the list is
// empty, so a caller should not take an empty result for a passed check.
std::vector<SourceFile> ReadSources(const std::string& sourceRoot) {
  std::vector<SourceFile> out;
  std::error_code ec;
  const fs::path src = fs::path(sourceRoot) / "src";
  for (auto it = fs::recursive_directory_iterator(src, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string ext = it->path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    out.push_back({fs::relative(it->path(), sourceRoot).generic_string(), Tokenize(ReadAll(it->path()))});
  }
  std::sort(out.begin(), out.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
  return out;
}

}  // namespace pellmoor::content
