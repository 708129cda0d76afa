/*
 * Fills the type registry with combat's component classes, each paired with a name, and then
 * installs the fighter and angel links. It is one straight run through a single function that
 * keeps no state of its own.
 */
#include "combat/CombatRegistration.h"

#include "combat/AngelManager.h"
#include "combat/AttackButton.h"
#include "combat/BossFireManager.h"
#include "combat/BossHpBar.h"
#include "combat/BossManager.h"
#include "combat/CharacterManager.h"
#include "combat/FighterLinks.h"
#include "combat/FireballManager.h"
#include "combat/HeroControls.h"
#include "combat/HornShotManager.h"
#include "combat/MeteoManager.h"
#include "combat/MonsterManager.h"
#include "combat/PrincessManager.h"
#include "combat/ProjectileLauncher.h"
#include "combat/TouchListener.h"
#include "platform/engine/Registry.h"

namespace pellmoor {

void RegisterCombatTypes() {
  auto& r = TypeRegistry::Get();
  // The string is independent of the C++ class name: renaming the class leaves scene files
  // working, while changing the string breaks those that use it. A new component needs its own
  // line here to be found by name.
  r.Add<CharacterManager>("CharacterManager");
  r.Add<MonsterManager>("MonsterManager");
  r.Add<FireballManager>("FireballManager");
  r.Add<BossManager>("BossManager");
  r.Add<BossHpBar>("BossHpBar");
  r.Add<HornshotManager>("HornshotManager");
  r.Add<BossFireManager>("BossFireManager");
  r.Add<MeteoManager>("MeteoManager");
  r.Add<BombManager>("BombManager");
  r.Add<AttackButton>("AttackButton");
  r.Add<HeroControls>("HeroControls");
  r.Add<ProjectileLauncher>("ProjectileLauncher");
  r.Add<TouchListener>("TouchListener");
  r.Add<AngelManager>("AngelManager");
  r.Add<PrincessManager>("PrincessManager");
  r.Add<HeartManager>("HeartManager");
  InstallFighterLinks();
  InstallAngelLink();
}

}  // namespace pellmoor
