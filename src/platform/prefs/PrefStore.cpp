/*
 * Keeps the entries in a hash map and lists the changed ones for the next commit. Reads go through
 * Find, value writes through Touch, and dirty_ points straight at map nodes, which keep their
 * address when the map grows. A node on that list must therefore stay in the map until the list is
 * cleared, so DeleteKey only marks its slot as absent. A store writes out DirtyNodes first and
 * calls FinishCommit after that.
 */
#include "platform/prefs/PrefStore.h"

#include <bit>
#include <cstdint>

namespace pellmoor {

std::string_view PrefKindName(PrefKind kind) {
  switch (kind) {
    case PrefKind::Int:
      return "int";
    case PrefKind::Float:
      return "float";
    case PrefKind::Text:
      return "text";
  }
  return "?";
}

const CachedPrefStore::Slot* CachedPrefStore::Find(std::string_view key) const {
  auto it = map_.find(key);
  if (it == map_.end() || !it->second.present) return nullptr;
  return &it->second;
}

std::int32_t CachedPrefStore::GetInt(std::string_view key) const {
  const Slot* slot = Find(key);
  return slot && slot->entry.kind == PrefKind::Int ? slot->entry.intValue : 0;
}

float CachedPrefStore::GetFloat(std::string_view key) const {
  const Slot* slot = Find(key);
  return slot && slot->entry.kind == PrefKind::Float ? slot->entry.floatValue : 0.0f;
}

std::string_view CachedPrefStore::GetString(std::string_view key) const {
  const Slot* slot = Find(key);
  return slot && slot->entry.kind == PrefKind::Text ? std::string_view(slot->entry.text) : std::string_view();
}

bool CachedPrefStore::HasKey(std::string_view key) const { return Find(key) != nullptr; }

// The caller must store the value afterwards, since a slot revived with the same kind may still
// hold its old number.
CachedPrefStore::Slot& CachedPrefStore::Touch(std::string_view key, PrefKind kind) {
  auto it = map_.find(key);
  if (it == map_.end()) it = map_.emplace(std::string(key), Slot{}).first;
  Slot& slot = it->second;
  if (!slot.present) {
    slot.present = true;
    ++present_;
  }
  if (slot.entry.kind != kind) {
    slot.entry.kind = kind;
    slot.entry.intValue = 0;
    slot.entry.floatValue = 0;
    slot.entry.text.clear();
  }
  // Listed once however often it is written, so a commit sees just the last value.
  if (!slot.dirty) {
    slot.dirty = true;
    dirty_.push_back(&*it);
  }
  return slot;
}

void CachedPrefStore::SetInt(std::string_view key, std::int32_t value) {
  const Slot* old = Find(key);
  // An unchanged value leaves nothing to commit. After deleting a 5, setting 5 does count as a
  // write, because Find hides the deleted slot.
  if (old && old->entry.kind == PrefKind::Int && old->entry.intValue == value) return;
  Touch(key, PrefKind::Int).entry.intValue = value;
}

void CachedPrefStore::SetFloat(std::string_view key, float value) {
  // Compared bit for bit, so that NaN and a change of sign of zero still count as writes.
  const Slot* old = Find(key);
  if (old && old->entry.kind == PrefKind::Float &&
      std::bit_cast<std::uint32_t>(old->entry.floatValue) == std::bit_cast<std::uint32_t>(value)) {
    return;
  }
  Touch(key, PrefKind::Float).entry.floatValue = value;
}

void CachedPrefStore::SetString(std::string_view key, std::string_view value) {
  const Slot* old = Find(key);
  if (old && old->entry.kind == PrefKind::Text && old->entry.text == value) return;
  Touch(key, PrefKind::Text).entry.text.assign(value);
}

void CachedPrefStore::DeleteKey(std::string_view key) {
  auto it = map_.find(key);
  if (it == map_.end() || !it->second.present) return;
  Slot& slot = it->second;
  slot.present = false;
  --present_;
  slot.entry.text.clear();
  if (!slot.dirty) {
    slot.dirty = true;
    dirty_.push_back(&*it);
  }
}

void CachedPrefStore::DeleteAll() {
  Forget();
  // Set after Forget, which clears it. Pending writes are dropped; later ones belong after the
  // wipe.
  clearAll_ = true;
}

void CachedPrefStore::ForEach(
    const std::function<void(std::string_view key, const PrefEntry& entry)>& visit) const {
  // The visitor must not add keys: an insertion can rehash the map and invalidate this loop's
  // iterator.
  for (const auto& [key, slot] : map_) {
    if (slot.present) visit(key, slot.entry);
  }
}

std::size_t CachedPrefStore::Size() const { return present_; }

void CachedPrefStore::Load(std::string_view key, PrefEntry entry) {
  auto it = map_.find(key);
  if (it == map_.end()) it = map_.emplace(std::string(key), Slot{}).first;
  // Counted only when not yet present, so loading a key twice replaces the entry but adds one to
  // the size.
  if (!it->second.present) ++present_;
  it->second.entry = std::move(entry);
  it->second.present = true;
}

void CachedPrefStore::Forget() {
  map_.clear();
  dirty_.clear();
  present_ = 0;
  clearAll_ = false;
}

void CachedPrefStore::FinishCommit() {
  for (Node* node : dirty_) {
    node->second.dirty = false;
    // present_ stays as it is, since DeleteKey already lowered it.
    if (!node->second.present) map_.erase(map_.find(node->first));
  }
  dirty_.clear();
  clearAll_ = false;
}

}  // namespace pellmoor
