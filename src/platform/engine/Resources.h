// Resources by path: "texture/monster/Slime_1" names assets/texture/monster/Slime_1.png under the asset
// folder. Pictures, sounds, templates and fonts; a missing resource is an empty handle and a logged
// warning, never a crash.
#pragma once
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/engine/Backend.h"
#include "platform/engine/Render.h"
#include "platform/engine/TextMap.h"

namespace pellmoor {

struct Template;

struct Picture {
  PictureId id = 0;
  int width = 0;
  int height = 0;
  std::string name;  // the last path segment ("Slime_1")
  std::string path;  // the resource path it was loaded by ("texture/monster/Slime_1")
  explicit operator bool() const { return id != 0; }
};

struct FontInfo {
  std::string name;
  std::string file;
  int face = 0;
};

class Resources {
 public:
  Resources();
  ~Resources();

  // Indexes every file under `root` once; paths are kept without extension.
  void SetRoot(std::string root);
  const std::string& Root() const { return root_; }
  bool Exists(std::string_view path) const;
  // The file of a resource path, or empty.
  std::string FilePath(std::string_view path) const;
  // Every resource path directly or deeper under a folder ("Sounds", "templates/Effect/PS"), sorted. The
  // list is kept until the asset folder changes.
  const std::vector<std::string>& List(std::string_view folder) const;

  PictureId LoadPicture(std::string_view path);
  const Picture& PictureInfo(PictureId id) const;
  const std::string& PictureFile(PictureId id) const;
  std::size_t PictureCount() const { return pictures_.size() - 1; }
  // Every picture directly or deeper under a folder, sorted by path; kept like List().
  const std::vector<PictureId>& LoadPictures(std::string_view folder);
  // A UI sprite by name ("ui/" + name).
  PictureId Sprite(std::string_view name);
  SoundId LoadSound(std::string_view path);
  const std::string& SoundFile(SoundId id) const;
  // A template file ("Effect/PS/FX_Heal" -> templates/Effect/PS/FX_Heal.json), parsed once; null if missing
  // or malformed (logged).
  const Template* LoadTemplate(std::string_view path);
  // A scene or template file (a path relative to the asset folder), parsed once and kept: null when the
  // file is missing or empty; throws SceneError when it is not valid JSON.
  std::shared_ptr<const nlohmann::json> Document(std::string_view relativeFile);

  // Fonts by name; the default font is id 0.
  FontId AddFont(FontInfo font);
  FontId FindFont(std::string_view name) const;
  const FontInfo& Font(FontId id) const;
  std::size_t FontCount() const { return fonts_.size(); }

  // Texts of authored files (tables, text table), read whole and kept; empty with a warning when missing
  // or not inside the asset folder.
  std::string ReadText(std::string_view relativeFile) const;

  // The normal form of a relative path that stays inside the asset folder ("scenes/../templates/A.json"
  // gives "templates/A.json"); empty when the path is absolute, climbs out of the folder after
  // normalising, or leaves it through a symbolic link. Scene files name other files only through this.
  std::string Contained(std::string_view relative) const;
  // Whether a template name ("Effect/PS/FX_Heal") names a file inside the asset folder's templates/.
  bool TemplateInside(std::string_view name) const;

  // What a component worked out once from a node of a parsed document (an effect's settings from its
  // template node), found again by the node, so copies of a template made later (a pool refilled, the
  // scene built again at a retry) skip reading the node. The entry keeps the document alive: the node's
  // address cannot come back as another node's.
  template <class T>
  const T* Derived(const nlohmann::json* node) const {
    auto it = derived_.find({node, &typeid(T)});
    return it == derived_.end() ? nullptr : static_cast<const T*>(it->second.value.get());
  }
  template <class T>
  const T& KeepDerived(std::shared_ptr<const nlohmann::json> document, const nlohmann::json* node, T value) {
    auto made = std::make_shared<const T>(std::move(value));
    const T& ref = *made;
    derived_[{node, &typeid(T)}] = {std::move(document), std::move(made)};
    return ref;
  }

 private:
  std::string root_;
  std::string canonicalRoot_;  // root_ with symbolic links resolved, for Contained()
  // Pictures and sounds are looked up by path during play.
  template <class T>
  using PathMap = TextMap<T>;
  PathMap<std::string> files_;  // resource path -> file
  std::vector<Picture> pictures_;
  std::vector<std::string> pictureFiles_;
  PathMap<PictureId> pictureByPath_;
  std::vector<std::string> sounds_;
  PathMap<SoundId> soundByPath_;
  PathMap<std::unique_ptr<Template>> templates_;
  PathMap<std::shared_ptr<const nlohmann::json>> documents_;
  mutable PathMap<std::string> texts_;
  std::string ReadFile(std::string_view relativeFile) const;
  std::string ContainedUncached(std::string_view relative) const;
  std::vector<FontInfo> fonts_;
  std::string spritePath_;
  struct DerivedKey {
    const nlohmann::json* node;
    const std::type_info* type;
    bool operator==(const DerivedKey&) const = default;
  };
  struct DerivedHash {
    std::size_t operator()(const DerivedKey& k) const {
      // The type by its address, as the key compares it: hash_code() would hash the type's name.
      return std::hash<const void*>{}(k.node) * 31 + std::hash<const void*>{}(k.type);
    }
  };
  struct DerivedEntry {
    std::shared_ptr<const nlohmann::json> document;
    std::shared_ptr<const void> value;
  };
  std::unordered_map<DerivedKey, DerivedEntry, DerivedHash> derived_;
  mutable PathMap<std::string> contained_;           // Contained() answers, which ask the file system
  mutable PathMap<std::vector<std::string>> lists_;  // List() answers
  PathMap<std::vector<PictureId>> pictureFolders_;   // LoadPictures() answers
};

}  // namespace pellmoor
