/*
 * Shows a tooltip while a shop object is held and hides it on release. Both handlers derive the
 * text from an object's name: one uses its own name as a text key, the other reads a monster id
 * from its parent's name and formats that table row. Each keeps the text last shown in
 * `description`.
 */
#include "progression/ShopTooltips.h"

#include <charconv>

#include "core/DataTables.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextTable.h"
#include "platform/ui/Tooltip.h"
#include "play/GameManager.h"
#include "progression/LanguageFont.h"

namespace pellmoor {

std::string MonsterTooltipText(const MonsterProperty& row) {
  return "[FFFF00]" + row.name + "\n" + "[-]Atk : " + std::to_string(row.atk) + "\n" +
         "Melee Def : " + std::to_string(row.p_def) + "\n" + "Magic Def : " + std::to_string(row.m_def) +
         "\n" + "Health : " + std::to_string(row.hp);
}

void CharacterTooltip::OnPress(bool isDown) {
  if (!isDown) {
    Tooltip::HideText();
    return;
  }
  description = TextTable::Instance().Get(Object().Name());
  ShowTooltipText(description);
}

void MonsterTooltip::OnPress(bool isDown) {
  if (!isDown) {
    Tooltip::HideText();
    return;
  }
  const GameManager* gm = GameManager::Instance();
  const SceneObject* entry = Object().Parent();
  if (!gm || !entry) return;
  // The entry is named after its monster's id, and the table holds ids from 1000 in order.
  const std::string& name = entry->Name();
  int id = 0;
  const auto parsed = std::from_chars(name.data(), name.data() + name.size(), id);
  // The number must be followed by exactly "(Clone)", and an empty name already fails to parse.
  // "1004(Clone)" gives id 1004, hence index 4.
  if (parsed.ec != std::errc{} || std::string_view(parsed.ptr) != "(Clone)") return;
  const int index = id - 1000;
  // An id below 1000 or past the last row shows nothing instead of reading outside the table.
  if (index < 0 || index >= static_cast<int>(gm->monsterArray.size())) return;
  description = MonsterTooltipText(gm->monsterArray[static_cast<std::size_t>(index)]);
  ShowTooltipText(description);
}

}  // namespace pellmoor
