// Shared pieces of the content checks: the built asset folder as the engine resolves it, the references
// that scene and template files make, and a small reader of C++ sources that finds the literal resource
// paths, sound names and text keys the code asks for.
#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Resources.h"

namespace pellmoor::content {

// The build's asset folder (PELLMOOR_ASSET_DIR, set by ctest), or empty when the test runs without it.
std::string AssetDir();
// The checkout the test was built from.
std::string SourceDir();

// What a name in a scene, a template or the code refers to.
enum class RefKind {
  Picture,    // a PNG by resource path ("texture/monster/Slime_1")
  Template,   // a template file by resource path ("Effect/PS/FX_Heal" -> templates/Effect/PS/FX_Heal.json)
  SoundName,  // a clip of the sound bank by its name ("sfx_se_coin"): any Sounds/**/<name>
  SoundPath,  // a sound by resource path ("Sounds/sfx_se_coin")
  TextKey,    // a key of the text table
  File,       // a file by its path relative to the asset folder, extension included ("tables/item.csv")
};
const char* KindName(RefKind kind);

// The built assets, indexed by the engine's own resource lookup and the generators' index files.
class BuiltAssets {
 public:
  explicit BuiltAssets(const std::string& root);
  const std::string& Root() const { return resources_.Root(); }

  // True when `name` (a whole name, or a prefix when `prefix`) resolves. Text keys are not assets: the
  // caller checks them against a text table.
  bool Has(RefKind kind, std::string_view name, bool prefix) const;

 private:
  bool HasTemplate(std::string_view path) const;
  bool AnyTemplateWithPrefix(std::string_view prefix) const;

  Resources resources_;
  std::set<std::string> pictures_;    // resource paths
  std::set<std::string> soundPaths_;  // "Sounds/sfx_se_coin"
  std::set<std::string> soundNames_;  // "sfx_se_coin"
};

// One name a scene or template file uses.
struct SceneRef {
  std::string file;   // relative to the asset folder
  std::string where;  // object path, component type and key: "/UI/Gold: Sprite/name"
  RefKind kind;
  std::string value;           // as the engine looks it up (a sprite's "ui/" is already in front)
  bool localTemplate = false;  // a template reference the file's own templates resolve
};

// Everything one scene or template file says, read without an engine.
struct FileScan {
  std::string file;
  bool parsed = false;
  std::string error;            // why it did not parse
  std::vector<SceneRef> refs;   // resource names and text keys
  std::set<std::string> types;  // component types used (patches included)
};

// Reads `relativeFile` under the asset folder: a scene document ("include", "templates", "objects") or a
// template file (one node). Included documents are read too, and their references reported under their
// own file names.
FileScan ScanAssetFile(const std::string& assetRoot, const std::string& relativeFile);
// Every *.json under a folder of the asset tree, relative to the asset folder, sorted.
std::vector<std::string> JsonFilesUnder(const std::string& assetRoot, const std::string& folder);

// ---------------------------------------------------------------------------------------------------
// C++ sources

struct Token {
  enum class Kind { Ident, String, Number, Punct };
  Kind kind;
  std::string text;  // a string literal's contents, escapes decoded, adjacent literals joined
  int line;
};
// Tokens of a C++ source without comments and preprocessor lines.
std::vector<Token> Tokenize(std::string_view source);

// A literal the code names, as it stands in the source.
struct CodeRef {
  std::string file;  // relative to the checkout
  int line;
  std::string context;  // the call it is passed to, or "literal"
  RefKind kind;
  std::string value;  // with the rule's prefix in front
  bool prefix;        // the code appends to it ("texture/map/stage" + n)
};

// Resource paths written as literals ("texture/...", "ui/...", "Effect/...", ...) and literal arguments of
// the calls that load resources or play sounds and effects.
std::vector<CodeRef> ResourceRefs(const std::vector<Token>& tokens, const std::string& file);
// Literal text keys: arguments of the text table's Get and Has, of label key setters and localizing
// helpers, and lone literal messages of the floating-message calls. `textTableNames` are the variables
// that hold the text table (see TextTableNames).
std::vector<CodeRef> TextKeyRefs(const std::vector<Token>& tokens, const std::string& file,
                                 const std::set<std::string>& textTableNames);
// Names the code declares of the text table's type ("TextTable& texts", "auto& t = TextTable::Instance()").
void TextTableNames(const std::vector<Token>& tokens, std::set<std::string>& out);

struct SourceFile {
  std::string path;  // relative to the checkout
  std::vector<Token> tokens;
};
// Every *.cpp and *.h under src/ of the checkout, sorted by path.
std::vector<SourceFile> ReadSources(const std::string& sourceRoot);

}  // namespace pellmoor::content
