/*
 * Indexes an asset folder by extensionless path and serves pictures, sounds, templates, parsed
 * documents, texts and fonts. SetRoot builds files_, on which Exists, FilePath, List and the
 * picture and sound loaders depend, so it has to run before them. Templates, documents and texts
 * bypass that index: they open files under root_ by relative path, after Contained has confirmed
 * that the path stays inside the folder. For pictures, sounds and templates a failed load is
 * remembered like a successful one, while an unreadable document or text is tried again at the
 * next request.
 */
#include "platform/engine/Resources.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"

namespace pellmoor {
namespace fs = std::filesystem;

namespace {
// Reads width and height from a PNG's header, so sizes are known without decoding (and headless).
bool PngSize(const std::string& file, int& w, int& h) {
  std::ifstream in(file, std::ios::binary);
  unsigned char head[24];
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return false;
  static const unsigned char sig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(sig, sig + 8, head)) return false;
  // PNG stores these numbers with the highest byte first: bytes 0, 0, 2, 128 make 640. Width
  // starts at byte 16 and height at byte 20.
  auto be32 = [&](int at) {
    return (head[at] << 24) | (head[at + 1] << 16) | (head[at + 2] << 8) | head[at + 3];
  };
  w = be32(16);
  h = be32(20);
  return true;
}

std::string LastSegment(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

Resources::Resources() {
  // These placeholders keep id equal to index in both lists and give unknown ids an entry to fall
  // back on.
  pictures_.push_back({});  // id 0: no picture
  sounds_.emplace_back();   // id 0: no sound
}

Resources::~Resources() = default;

void Resources::SetRoot(std::string root) {
  root_ = std::move(root);
  files_.clear();
  documents_.clear();  // scenes live on with the documents they hold
  texts_.clear();
  contained_.clear();
  lists_.clear();
  pictureFolders_.clear();
  canonicalRoot_.clear();
  std::error_code ec;
  if (root_.empty() || !fs::is_directory(root_, ec)) {
    log::Warning("asset folder not found: " + root_);
    return;
  }
  canonicalRoot_ = fs::canonical(root_, ec).string();
  // The walk yields the root as given followed by the relative path, so the resource path is what lies
  // past that prefix; asking the file system per file (canonical forms of both) cost a readlink for
  // every folder level of every file.
  const std::string base = fs::path(root_).generic_string();
  // Skips the root and its slash: for root "assets" the cut is 7, so "assets/ui/a.png" becomes
  // "ui/a.png".
  const std::size_t cut = base.size() + (base.ends_with('/') ? 0 : 1);
  for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    const std::string found = it->path().generic_string();
    std::string key = found.size() > cut && found.starts_with(base)
                          ? found.substr(cut)
                          : fs::relative(it->path(), root_).generic_string();
    const auto dot = key.rfind('.');
    const auto slash = key.rfind('/');
    // Only a dot after the last slash starts an extension, so a dotted folder name such as
    // "v1.2/icon" stays whole.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) key.resize(dot);
    // Pictures win over other files of the same name (a .png beside a .json of the same resource).
    const std::string ext = it->path().extension().string();
    // The first file found keeps the key unless a .png turns up later; between two other types the
    // order of the walk decides.
    auto [pos, inserted] = files_.emplace(key, it->path().string());
    if (!inserted && ext == ".png") pos->second = it->path().string();
  }
}

bool Resources::Exists(std::string_view path) const { return files_.count(std::string(path)) != 0; }

std::string Resources::FilePath(std::string_view path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second;
}

const std::vector<std::string>& Resources::List(std::string_view folder) const {
  // The index is fixed once the folder is set: a folder listed again (effects at every retry) is listed
  // once.
  if (auto it = lists_.find(folder); it != lists_.end()) return it->second;
  std::string prefix(folder);
  // The closing slash keeps "ui" from also matching "uikit/a". An empty folder name stays empty
  // and so lists the whole index.
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> out;
  for (const auto& entry : files_)
    if (entry.first.starts_with(prefix)) out.push_back(entry.first);
  // Sorted so that callers get an order independent of how files_ is stored.
  std::sort(out.begin(), out.end());
  return lists_.emplace(std::string(folder), std::move(out)).first->second;
}

PictureId Resources::LoadPicture(std::string_view path) {
  if (auto it = pictureByPath_.find(path); it != pictureByPath_.end()) return it->second;
  const std::string key(path);
  const std::string file = FilePath(path);
  Picture p;
  if (file.empty() || !PngSize(file, p.width, p.height)) {
    log::Warning("picture not found: " + key);
    // Remembering id 0 means a missing or unreadable picture is looked for, and warned about, once
    // per path.
    pictureByPath_.emplace(key, 0);
    return 0;
  }
  p.id = static_cast<PictureId>(pictures_.size());
  p.name = LastSegment(path);
  p.path = key;
  pictures_.push_back(p);
  // Has no entry for id 0, so it runs one behind pictures_: the file of id 1 is at index 0. Both
  // lists must grow together.
  pictureFiles_.push_back(file);
  pictureByPath_.emplace(key, p.id);
  return p.id;
}

const Picture& Resources::PictureInfo(PictureId id) const {
  return pictures_[id < pictures_.size() ? id : 0];
}

const std::string& Resources::PictureFile(PictureId id) const {
  static const std::string none;
  return id > 0 && id <= pictureFiles_.size() ? pictureFiles_[id - 1] : none;
}

const std::vector<PictureId>& Resources::LoadPictures(std::string_view folder) {
  if (auto it = pictureFolders_.find(folder); it != pictureFolders_.end()) return it->second;
  std::string prefix(folder);
  if (!prefix.empty() && prefix.back() != '/') prefix += '/';
  std::vector<std::string> paths;
  // Tests the indexed file rather than the key, since keys have lost their extension.
  for (const auto& [key, file] : files_)
    if (key.starts_with(prefix) && file.ends_with(".png")) paths.push_back(key);
  std::sort(paths.begin(), paths.end());
  std::vector<PictureId> out;
  // A .png whose header cannot be read still takes a place here, as id 0.
  for (const auto& p : paths) out.push_back(LoadPicture(p));
  if (out.empty()) log::Warning("no pictures under " + std::string(folder));
  return pictureFolders_.emplace(std::string(folder), std::move(out)).first->second;
}

PictureId Resources::Sprite(std::string_view name) {
  // A buffer of its own: windows look their sprites up by name while they play.
  spritePath_.assign("ui/");
  spritePath_.append(name);
  return LoadPicture(spritePath_);
}

SoundId Resources::LoadSound(std::string_view path) {
  if (auto it = soundByPath_.find(path); it != soundByPath_.end()) return it->second;
  const std::string key(path);
  const std::string file = FilePath(path);
  // Only the index is consulted; the sound file itself is not opened here.
  if (file.empty()) {
    log::Warning("sound not found: " + key);
    soundByPath_.emplace(key, 0);
    return 0;
  }
  const auto id = static_cast<SoundId>(sounds_.size());
  sounds_.push_back(file);
  soundByPath_.emplace(key, id);
  return id;
}

const std::string& Resources::SoundFile(SoundId id) const { return sounds_[id < sounds_.size() ? id : 0]; }

const Template* Resources::LoadTemplate(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second.get();
  const std::string key(path);
  if (!TemplateInside(key)) {
    log::Warning("a template outside the asset folder is not loaded");
    templates_.emplace(key, nullptr);
    return nullptr;
  }
  const std::string rel = "templates/" + key + ".json";
  const std::string file = root_ + "/" + rel;
  std::ifstream in(file);
  if (!in) {
    // A template with no file is remembered as null without a log entry, so a caller may probe for
    // optional templates. A later call does not look at the disk again.
    templates_.emplace(key, nullptr);
    return nullptr;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  auto t = std::make_unique<Template>();
  t->name = LastSegment(path);
  t->file = rel;
  try {
    t->document = std::make_shared<const nlohmann::json>(ParseSceneText(ss.str(), rel));
    // The node points into the parsed document, which the template's shared pointer keeps alive.
    t->node = t->document.get();
  } catch (const SceneError& e) {
    log::Error(e.what());
    templates_.emplace(key, nullptr);
    return nullptr;
  }
  const Template* ref = t.get();
  templates_.emplace(key, std::move(t));
  return ref;
}

std::shared_ptr<const nlohmann::json> Resources::Document(std::string_view relativeFile) {
  if (auto it = documents_.find(relativeFile); it != documents_.end()) return it->second;
  const std::string text = ReadFile(relativeFile);  // kept parsed, not as text
  if (text.empty()) return nullptr;
  // A SceneError from parsing is not caught here, unlike in LoadTemplate; it goes to the caller
  // and nothing is cached.
  auto doc = std::make_shared<const nlohmann::json>(ParseSceneText(text, std::string(relativeFile)));
  documents_.emplace(std::string(relativeFile), doc);
  return doc;
}

FontId Resources::AddFont(FontInfo font) {
  // FindFont returns 0 both for the first font and for no match, so a zero needs the second check.
  // Replacing a font in place keeps its id valid.
  if (FontId existing = FindFont(font.name); existing || (!fonts_.empty() && fonts_[0].name == font.name)) {
    fonts_[existing] = std::move(font);
    return existing;
  }
  fonts_.push_back(std::move(font));
  return static_cast<FontId>(fonts_.size() - 1);
}

FontId Resources::FindFont(std::string_view name) const {
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (fonts_[i].name == name) return static_cast<FontId>(i);
  return 0;
}

const FontInfo& Resources::Font(FontId id) const {
  static const FontInfo none;
  return id < fonts_.size() ? fonts_[id] : none;
}

std::string Resources::Contained(std::string_view relative) const {
  // A scene built again (a retry) names the same files again: the file system is asked once per name.
  if (auto it = contained_.find(relative); it != contained_.end()) return it->second;
  std::string answer = ContainedUncached(relative);
  contained_.emplace(std::string(relative), answer);
  return answer;
}

std::string Resources::ContainedUncached(std::string_view relative) const {
  if (relative.empty() || relative.find('\0') != std::string_view::npos) return {};
  // Normalising first folds inner steps, so "a/../b.json" passes as "b.json", while
  // "a/../../b.json" becomes "../b.json" and is refused below.
  const fs::path rel = fs::path(relative).lexically_normal();
  if (rel.empty() || rel.has_root_name() || rel.has_root_directory()) return {};
  if (rel.begin() != rel.end() && *rel.begin() == "..") return {};
  const std::string normal = rel.generic_string();
  if (normal == "." || normal.empty()) return {};
  // A link inside the folder may still point out of it: compare the resolved place with the folder's.
  if (!canonicalRoot_.empty()) {
    std::error_code ec;
    // The weakly canonical form also accepts a path whose last parts do not exist, so a missing
    // file is reported by the read and not here.
    const fs::path resolved = fs::weakly_canonical(fs::path(canonicalRoot_) / rel, ec);
    if (ec) return {};
    const fs::path base(canonicalRoot_);
    // Compares whole path components, not characters, so "/data/assets2" does not count as inside
    // "/data/assets". The path is inside only if the base is used up.
    auto [b, r] = std::mismatch(base.begin(), base.end(), resolved.begin(), resolved.end());
    if (b != base.end()) return {};
  }
  return normal;
}

bool Resources::TemplateInside(std::string_view name) const {
  if (name.empty() || name.front() == '/') return false;
  const fs::path rel = fs::path(name).lexically_normal();
  // The name is checked before the prefix is added: "../x" would otherwise normalise to "x.json",
  // inside the asset folder but outside templates.
  if (rel.begin() != rel.end() && *rel.begin() == "..") return false;
  return !Contained("templates/" + std::string(name) + ".json").empty();
}

std::string Resources::ReadText(std::string_view relativeFile) const {
  // Tables and pattern files are read again with every scene that uses them (a retry): once from disk.
  if (auto it = texts_.find(relativeFile); it != texts_.end()) return it->second;
  std::string text = ReadFile(relativeFile);
  // An empty result is not kept, because it may stand for a failed read; the next call goes to
  // disk again.
  if (!text.empty()) texts_.emplace(std::string(relativeFile), text);
  return text;
}

std::string Resources::ReadFile(std::string_view relativeFile) const {
  // Contained serves only as a yes or no here; the file is opened by the path as given.
  if (Contained(relativeFile).empty()) {
    log::Warning("not read, not a file inside the asset folder: " + std::string(relativeFile).substr(0, 80));
    return {};
  }
  const std::string file = root_ + "/" + std::string(relativeFile);
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log::Warning("file not found: " + file);
    return {};
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

}  // namespace pellmoor
