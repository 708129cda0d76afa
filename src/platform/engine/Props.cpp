/*
 * Reads typed settings for one scene object out of a JSON value, so that a component can be
 * configured from text and a mistake is reported with its place. The readers look a key up through
 * Find, treat an absent key as a default, an empty list or no reference, and check the JSON type
 * before converting. A value of the wrong type ends in Fail, which throws SceneError. References
 * go further: object paths, templates and bindings are looked up from the owner object outward, at
 * the moment of the call, so what they name must already be there to be found.
 */
#include "platform/engine/Props.h"

#include <cstdlib>

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneFile.h"

namespace pellmoor {
using nlohmann::json;

Props::Props(const json& json, SceneObject& owner, std::string_view file)
    : json_(json), owner_(owner), file_(file) {}

// An empty shared pointer is stored as null, so a single null test on document_ covers both "none
// given" and "given but empty".
Props::Props(const json& json, SceneObject& owner, std::string_view file,
             const std::shared_ptr<const nlohmann::json>* document)
    : json_(json), owner_(owner), file_(file), document_(document && *document ? document : nullptr) {}

// Always throws, and the readers rely on it: after a failed check they go straight on to
// dereference or convert the value. The message runs file, object path, quoted key, reason; an
// empty key leaves its part out.
void Props::Fail(std::string_view key, std::string_view what) const {
  std::string msg(file_);
  msg += ": " + owner_.Path() + ": ";
  if (!key.empty()) msg += "'" + ShownInMessage(key) + "': ";
  // Names and values quoted from the file stay short and printable.
  msg += ShownInMessage(what, 240);
  throw SceneError(msg);
}

// Null means absent, or that the settings are no JSON object at all. A key written with the value
// null is still found, so Has is true for it and the number, text and flag readers reject it
// instead of using the fallback.
const json* Props::Find(std::string_view key) const {
  if (!json_.is_object()) return nullptr;
  auto it = json_.find(key);
  return it == json_.end() ? nullptr : &*it;
}

bool Props::Has(std::string_view key) const { return Find(key) != nullptr; }

int Props::Int(std::string_view key, int fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(key, "expected a whole number");
  return v->get<int>();
}

long long Props::Long(std::string_view key, long long fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number_integer()) Fail(key, "expected a whole number");
  return v->get<long long>();
}

float Props::Float(std::string_view key, float fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_number()) Fail(key, "expected a number");
  return v->get<float>();
}

bool Props::Bool(std::string_view key, bool fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(key, "expected true or false");
  return v->get<bool>();
}

std::string Props::Text(std::string_view key, std::string_view fallback) const {
  const json* v = Find(key);
  if (!v) return std::string(fallback);
  if (!v->is_string()) Fail(key, "expected text");
  return v->get<std::string>();
}

Vec3 Props::Vector(std::string_view key, Vec3 fallback) const {
  const json* v = Find(key);
  if (!v) return fallback;
  // One number fills all three axes: 2 gives (2, 2, 2), a short way to write a uniform size.
  if (v->is_number()) {
    const float f = v->get<float>();
    return {f, f, f};
  }
  if (!v->is_array() || v->size() < 2 || v->size() > 3) Fail(key, "expected [x, y] or [x, y, z]");
  for (const auto& c : *v)
    if (!c.is_number()) Fail(key, "expected numbers");
  // Two elements leave z to the fallback: [3, 4] with a fallback z of 5 gives (3, 4, 5).
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), v->size() > 2 ? (*v)[2].get<float>() : fallback.z};
}

Color Props::ColorValue(std::string_view key, Color fallback) const {
  const json* found = Find(key);
  return found ? ColorOf(*found, key) : fallback;
}

Color Props::ColorOf(const json& value, std::string_view key) const {
  const json* v = &value;
  if (v->is_string()) {
    const std::string s = v->get<std::string>();
    // Reads the two hex digits at a position. strtol stops at the first character that is no
    // digit, so a part like "1G" leaves end short of the terminator and fails.
    auto hex = [&](std::size_t at) -> int {
      char* end = nullptr;
      const std::string part = s.substr(at, 2);
      const long n = std::strtol(part.c_str(), &end, 16);
      if (part.size() != 2 || *end) Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
      return static_cast<int>(n);
    };
    // The length is checked before hex runs, which keeps its substr positions inside the string.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      Fail(key, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // "#FF8000" gives 255, 128, 0 and, having no fourth pair, an alpha of 255.
    return Color::FromBytes(hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 255);
  }
  if (!v->is_array() || v->size() < 3 || v->size() > 4)
    Fail(key, "expected a colour [r, g, b(, a)] or \"#RRGGBB\"");
  for (const auto& c : *v)
    if (!c.is_number()) Fail(key, "expected colour components 0..1");
  return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
          v->size() > 3 ? (*v)[3].get<float>() : 1.0f};
}

std::vector<std::string> Props::TextList(std::string_view key) const {
  std::vector<std::string> out;
  const json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) Fail(key, "expected a list of texts");
  for (const auto& e : *v) {
    if (!e.is_string()) Fail(key, "expected a list of texts");
    out.push_back(e.get<std::string>());
  }
  return out;
}

std::vector<float> Props::FloatList(std::string_view key) const {
  std::vector<float> out;
  const json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) Fail(key, "expected a list of numbers");
  for (const auto& e : *v) {
    if (!e.is_number()) Fail(key, "expected a list of numbers");
    out.push_back(e.get<float>());
  }
  return out;
}

SceneObject* Props::ResolvePath(std::string_view path, std::string_view key) const {
  SceneObject* found = nullptr;
  if (path == ".") {
    found = &owner_;
  } else if (!path.empty() && path.front() == '/') {
    // The owner's scene is searched before the persistent one, so on equal paths the scene's own
    // object wins.
    found = owner_.OwnerScene().FindPath(path);
    if (!found) found = owner_.OwnerScene().GetEngine().Scenes().Persistent().FindPath(path);
  } else if (path.starts_with("../")) {
    SceneObject* base = owner_.Parent();
    std::string_view rest = path;
    while (rest.starts_with("../")) {
      rest.remove_prefix(3);
      // The first "../" is already paid for by starting at the parent; only a further one climbs.
      // For "../../a" base goes from parent to grandparent, then "a" is looked up there. Climbing
      // past the root leaves base null, which ends in the failure below.
      if (rest.starts_with("../")) base = base ? base->Parent() : nullptr;
    }
    // With nothing after the last "../" the ancestor itself is meant.
    found = base ? (rest.empty() ? base : base->FindChild(rest)) : nullptr;
  } else {
    found = owner_.FindChild(path);
  }
  if (!found) Fail(key, "the path '" + std::string(path) + "' names no object");
  return found;
}

SceneObject* Props::Object(std::string_view key) const {
  const json* v = Find(key);
  if (!v || v->is_null()) return nullptr;
  if (!v->is_string()) Fail(key, "expected an object path");
  return ResolvePath(v->get<std::string>(), key);
}

std::vector<SceneObject*> Props::Objects(std::string_view key) const {
  std::vector<SceneObject*> out;
  const json* v = Find(key);
  if (!v) return out;
  if (!v->is_array()) Fail(key, "expected a list of object paths");
  for (const auto& e : *v) {
    if (e.is_null()) {
      // A null entry keeps its place, so the positions in the result match those in the file.
      out.push_back(nullptr);
      continue;
    }
    if (!e.is_string()) Fail(key, "expected a list of object paths");
    out.push_back(ResolvePath(e.get<std::string>(), key));
  }
  return out;
}

const Template* Props::TemplateRef(std::string_view key) const {
  const json* v = Find(key);
  if (!v || v->is_null()) return nullptr;
  if (!v->is_string()) Fail(key, "expected a template name");
  const std::string name = v->get<std::string>();
  // The scene's own template hides one of the same name from the resources.
  if (const Template* t = owner_.OwnerScene().FindTemplate(name)) return t;
  if (const Template* t = owner_.OwnerScene().GetEngine().GetResources().LoadTemplate(name)) return t;
  // No return follows, because Fail does not come back.
  Fail(key, "no template '" + name + "'");
}

Binding Props::ResolveBinding(std::string_view text, std::string_view key) const {
  // Splits at the last dot, so a type name may itself contain dots: "A.B.Run" is operation "Run"
  // of type "A.B". A dot at either end would leave one half empty and is refused.
  const auto dot = text.rfind('.');
  if (dot == std::string_view::npos || dot == 0 || dot + 1 == text.size())
    Fail(key, "expected a binding \"Type.Operation\", got '" + std::string(text) + "'");
  const std::string_view typeName = text.substr(0, dot);
  const std::string_view opName = text.substr(dot + 1);
  const ComponentType* type = TypeRegistry::Get().Find(typeName);
  if (!type) Fail(key, "binding names an unknown component type '" + std::string(typeName) + "'");
  const Operation* op = type->FindOperation(opName);
  if (!op) Fail(key, "the type " + std::string(typeName) + " has no operation '" + std::string(opName) + "'");
  Component* target = nullptr;
  // The nearest target wins: a component on the owner, then the first in its scene, then the first
  // in the persistent scene. On the owner the match is by exact type, and the first such component
  // is taken.
  for (const auto& c : owner_.Components())
    if (c->Type() == type) {
      target = c.get();
      break;
    }
  if (!target) target = owner_.OwnerScene().FirstOfType(*type);
  if (!target) target = owner_.OwnerScene().GetEngine().Scenes().Persistent().FirstOfType(*type);
  if (!target)
    Fail(key, "no object in the scene has a " + std::string(typeName) + " for '" + std::string(text) + "'");
  return {target, op};
}

Binding Props::BindingRef(std::string_view key) const {
  const json* v = Find(key);
  if (!v || v->is_null()) return {};
  if (!v->is_string()) Fail(key, "expected a binding \"Type.Operation\"");
  return ResolveBinding(v->get<std::string>(), key);
}

}  // namespace pellmoor
