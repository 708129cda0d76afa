// The stage's layout and the spawners that feed the world from the right edge: monster waves, elites, the
// boss, decorations, chests, the endless mode's bonfires and the angel, with the monster level rising one
// step every 1000 units of distance until the stage's maximum. They run on the fixed step while the world
// scrolls (GameManager::OnFixedStep).
#include <algorithm>
#include <charconv>

#include "core/PrefKeys.h"
#include "core/SecurePrefs.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"
#include "play/BonfireManager.h"
#include "play/DecoManager.h"
#include "play/GameManager.h"
#include "play/PlayHelpers.h"
#include "play/PlayTutorials.h"
#include "play/RunEconomy.h"
#include "play/RunLinks.h"
#include "play/TreasureManager.h"

namespace pellmoor {

namespace keys = prefkeys;

namespace {

// Where the world enters and where things stand on it, in the stage root's pixels.
constexpr float kGroundY = -155;
// Elites and the boss stand higher than the wave monsters on kGroundY; SpawnElite and
// SpawnWaveMonsters also give them their own scales.
constexpr float kEliteY = -125;
constexpr float kBossY = -90;
constexpr float kMonsterZ = -3;
// Only waves enter here. SpawnElite rolls its own x between 750 and 950, so changing this value
// does not move the elites.
constexpr float kEnterX = 750;
constexpr float kPlaceX = 800;

void ZeroVelocity(SceneObject& obj) {
  if (auto* body = obj.Get<RigidBody>()) body->velocity = {0, 0};
}

}  // namespace

// A rate of 0 or less never succeeds. The second argument is ignored.
bool GameManager::IsChance(int rate, int) { return GetEngine().GetRandom().Range(0, 100) < rate; }

// True for the first 100 units after a bonfire countdown is loaded and for its last 100. With a
// maximum of 5000 that is above 4900 and below 100. Monsters and decorations both hold back then,
// which keeps the ground around a bonfire clear. A countdown that has run below zero is no gap.
bool GameManager::InBonfireGap() const {
  const float c = bonfireUpdateCount;
  const float m = bonfireMaxCount;
  return (c >= 0 && c < 100) || (c > m - 100 && c <= m);
}

// ---------------------------------------------------------------------------------------------------
// Stage set-up

void GameManager::PickupMap() {
  // posStage counts from 0 and the picture names from 1, so stage 0 loads "stage1".
  Scene& scene = Object().OwnerScene();
  Resources& res = GetEngine().GetResources();
  mapTexture = res.LoadPicture("texture/map/stage" + std::to_string(posStage + 1));
  for (const char* name : {"Map1", "Map2"})
    if (SceneObject* map = scene.Find(name))
      if (Drawable* d = map->Get<Drawable>()) d->SetPictureId(mapTexture);

  PickupTile();

  Random& rnd = GetEngine().GetRandom();
  // About one run in ten gets weather, split evenly between states 1 and 2. The state is kept even
  // when the option is off; only the call to OnWeather depends on it.
  weatherState = 0;
  if (rnd.Range(0, 100) <= 9) weatherState = rnd.Range(0, 100) >= 50 ? 2 : 1;
  if (weatherState != 0 && WeatherOptionOn()) OnWeather();
}

void GameManager::PickupTile() {
  const int n = GetEngine().GetRandom().Range(1, 11);
  const std::string tile = "tile" + std::to_string(n);
  Scene& scene = Object().OwnerScene();
  for (const char* name : {"Land1", "Land2"})
    if (SceneObject* land = scene.Find(name))
      if (auto* sprite = land->Get<Sprite>()) sprite->SetSpriteName(tile);
}

// ---------------------------------------------------------------------------------------------------
// Monsters

void GameManager::PlaceMonster(SceneObject& monster, Vec3 position, Vec3 scale) {
  // A monster from the pool can still carry the place, turn, scale and speed of its last use, so
  // all four are set before it is shown.
  monster.SetLocalPosition(position);
  monster.SetLocalRotation(monRotation);
  monster.SetLocalScale(scale);
  ZeroVelocity(monster);
}

// Runs the monster countdowns, then acts on them in order: level, elite or wave, angel. The level
// comes first so that a spawn in the same call already uses the new one. In a boss stage or a
// bonfire gap it returns before counting, so the countdowns stand still instead of piling up
// spawns.
void GameManager::PickupMonster() {
  if (isBossStage) return;
  if (InBonfireGap()) return;

  monsterUpdateCount -= updateUnit;
  angelUpdateCount -= updateUnit;
  if (isEliteMode) monsterEliteCount -= updateUnit;
  if (isLevelupMode) monsterLevelupCount -= updateUnit;

  // The level is raised first and pulled back if it passed the maximum. With a maximum of 10,
  // level 10 shows 90%, and the step to 11 shows 100% before the level returns to 10 and is saved.
  // At 30 isBossReady is set too, which ends the raising.
  if (monsterLevelupCount <= 0) {
    if (!isBossReady) {
      SetMonsterLevel(GetMonsterLevel() + 1);
      UpdateProgress(false);
    }
    if (GetMonsterLevel() > MonsterMaxLevel) {
      SetMonsterLevel(MonsterMaxLevel);
      SaveMonsterLv();
      if (GetMonsterLevel() == 30) isBossReady = true;
    }
    monsterLevelupCount = 1000;
  }

  // Elites come 1000 units apart, from 1500 down to 500. One takes the place of a wave that is due
  // in the same call; the wave's countdown stays at or below zero, so it follows on the next call
  // that spawns no elite.
  bool eliteCame = false;
  if (isEliteMode && monsterEliteCount <= 500) {
    SpawnElite();
    monsterEliteCount = 1500;
    eliteCame = true;
  }
  if (!eliteCame && monsterUpdateCount <= 0) SpawnWave();
  RollAngel();
}

void GameManager::SpawnElite() {
  // Picks from the rows up to seven below the level, from row 30 up in endless mode. At the
  // stage's maximum the upper bound drops by one: level 10 of 10 gives the bounds 3 and 9, because
  // row 9 is the one SpawnWaveMonsters turns into the boss.
  const int L = GetMonsterLevel();
  const int lo = isEndlessMode ? std::max(L - 7, 30) : std::max(L - 7, 0);
  const int hi = isEndlessMode ? L : (L >= MonsterMaxLevel ? L - 1 : L);
  const int index = std::min(GetEngine().GetRandom().Range(lo, hi), 58);
  // Checked before the pool is touched, so a missing row does not cost a pooled monster.
  if (index < 0 || static_cast<std::size_t>(index) >= monsterArray.size()) return;
  SceneObject* monster = Pool(PoolId::Monster).pop();
  if (!monster) return;
  NoteTaken(PoolId::Monster, monster);
  PlaceMonster(*monster, {static_cast<float>(GetEngine().GetRandom().Range(750, 950)), kEliteY, kMonsterZ},
               OneHalfSize);
  MonsterHooks& monsters = runlinks::Monsters();
  // The last argument tells the kinds apart: 0 for a wave monster, 1 for an elite, 2 for the boss.
  monsters.SetUp(*monster, monsterArray[static_cast<std::size_t>(index)], 1);
  monster->SetActive(true);
  monsters.DisableHpBar(*monster);
  ++run.countMonstersSpawned;
}

void GameManager::SpawnWave() {
  Random& rnd = GetEngine().GetRandom();
  const int L = GetMonsterLevel();
  // The row is at most four below the level and not below the stage's first row, or row 30 in
  // endless mode. The further it lies below the level, the larger the group may be: at level 10,
  // row 6 allows up to four monsters and row 9 a single one.
  int lo = std::max(L - 4, posStage * 10);
  if (isEndlessMode && lo < 30) lo = 30;
  const int d = rnd.Range(lo, L);
  const int count = rnd.Range(1, std::min(L - d, 7) + 1);
  if (d >= 0 && static_cast<std::size_t>(d) < monsterArray.size()) {
    ++run.countWaves;
    SpawnWaveMonsters(monsterArray[static_cast<std::size_t>(d)], d, count);
  } else {
    log::Warning("no monster row " + std::to_string(d) + " for level " + std::to_string(L));
  }
  // Reloaded even when the row was missing, so the warning does not come back on every step. About
  // one wave in ten is followed closely by the next, after 41 to 51 units; the others wait
  // anywhere up to 322.
  monsterUpdateCount = rnd.Range(41.0f, rnd.Range(0, 100) <= 9 ? 51.0f : 322.0f);
}

void GameManager::SpawnWaveMonsters(const MonsterProperty& record, int d, int count) {
  Random& rnd = GetEngine().GetRandom();
  for (int i = 0; i < count; ++i) {
    // An empty pool cuts the wave short; the monsters already placed stay.
    SceneObject* monster = Pool(PoolId::Monster).pop();
    if (!monster) return;
    NoteTaken(PoolId::Monster, monster);
    // The first monster enters at kEnterX exactly. Each later one rolls its own offset times its
    // index: the second stands 50 to 100 units behind the first, the third 100 to 200.
    const float x = kEnterX + static_cast<float>(i * rnd.Range(50, 100));
    PlaceMonster(*monster, {x, kGroundY, kMonsterZ}, ObjectSize);
    MonsterHooks& monsters = runlinks::Monsters();
    // Rows count from 0, so this is the monster of the stage's top level, the boss. Setting
    // isBossStage makes PickupMonster return at once, which stops further waves, elites, level
    // rises and angels.
    if (d == MonsterMaxLevel - 1) {
      SecurePrefs::SetInt(keys::CallBossKey(saveTempString, posStage), 1);
      UpdateProgress(true);
      monsters.SetUp(*monster, record, 2);
      // Replaces the normal size and ground height given by PlaceMonster; the x it entered at is
      // kept.
      monster->SetLocalScale(DoubleSize);
      Vec3 p = monster->LocalPosition();
      p.y = kBossY;
      monster->SetLocalPosition(p);
      isBossStage = true;
      SetShown(objWarning, true);
      StopBGM();
      PlayEffectSound("sfx_se_boss_appearance_effect_01", 0.65f);
      PlayBGM(record.name == "Red Dragon" ? "sfx_bgm_finalboss" : "sfx_bgm_boss", 0.35f);
    } else {
      monsters.SetUp(*monster, record, 0);
    }
    monster->SetActive(true);
    monsters.UpdateHpBar(*monster);
    ++run.countMonstersSpawned;
  }
}

void GameManager::RollAngel() {
  if (angelUpdateCount > 0) return;
  // Reloaded before the roll, so a failed or refused try waits another 300 units. About one try in
  // ten passes, and then only below the maximum level and while the angel's animation is not
  // playing.
  angelUpdateCount = 300;
  if (GetEngine().GetRandom().Range(0, 100) > 9) return;
  if (AnimationPlaying(objAngel) || GetMonsterLevel() >= MonsterMaxLevel) return;
  PlayEffectSound("sfx_se_angel_appear", 0.65f);
  // The sound announces the angel a second and a half before it becomes active.
  CallLater("ActiveAngel", 1.5f);
}

// ---------------------------------------------------------------------------------------------------
// Decorations, chests and bonfires

void GameManager::PickupDeco() {
  // Makes one try each time more than 20 units have passed. About one try in five places
  // something, and about one in ten of those is a chest, roughly 2% of all tries. An empty chest
  // pool places nothing; no decoration steps in.
  if (InBonfireGap()) return;
  decoUpdateCount += updateUnit;
  if (decoUpdateCount <= 20) return;
  Random& rnd = GetEngine().GetRandom();
  if (rnd.Range(0, 100) > 80) {
    if (rnd.Range(0, 100) > 90) {
      if (SceneObject* chest = Pool(PoolId::Treasure).pop()) {
        NoteTaken(PoolId::Treasure, chest);
        chest->SetLocalPosition({kPlaceX, kGroundY, 0});
        // Picture 0 is the closed chest; a reused one may still show the open picture.
        if (!treasureTexture.empty())
          if (Drawable* d = chest->GetInChildren<Drawable>(true)) d->SetPictureId(treasureTexture[0]);
        auto* t = chest->Get<TreasureManager>();
        if (t) {
          t->UpdateSpeed();
          t->bOpened = false;
        }
        chest->SetActive(true);
        if (!bHaveChestArtifact) ++run.countAppearChest;
        if (tutorials) tutorials->OnChest();
      }
    } else if (SceneObject* deco = Pool(PoolId::Deco).pop()) {
      NoteTaken(PoolId::Deco, deco);
      deco->SetLocalPosition({kPlaceX, kGroundY, 0});
      // The same number picks the picture and becomes the decoration's type, so the order of
      // decoTexture matters beyond looks.
      const int t = rnd.Range(0, static_cast<int>(decoTexture.size()));
      if (!decoTexture.empty())
        if (Drawable* d = deco->GetInChildren<Drawable>(true))
          d->SetPictureId(decoTexture[static_cast<std::size_t>(t)]);
      if (auto* behaviour = deco->Get<DecoManager>()) {
        behaviour->UpdateSpeed();
        behaviour->DisableEnter();
        behaviour->SetDecoType(t);
      }
      deco->SetActive(true);
      if (tutorials) tutorials->OnDecoration();
    }
  }
  decoUpdateCount = 0;
}

void GameManager::PickupBonfire() {
  // Counts down in every mode but is reloaded only in endless mode. Elsewhere it keeps falling
  // below zero, and InBonfireGap stays false from then on.
  bonfireUpdateCount -= updateUnit;
  if (bonfireUpdateCount > 0 || !isEndlessMode) return;
  if (SceneObject* bonfire = Pool(PoolId::Bonfire).pop()) {
    NoteTaken(PoolId::Bonfire, bonfire);
    bonfire->SetLocalPosition({kPlaceX, kGroundY, 0});
    if (auto* b = bonfire->Get<BonfireManager>()) {
      b->UpdateSpeed();
      b->isPass = false;
    }
    bonfire->SetActive(true);
  }
  Random& rnd = GetEngine().GetRandom();
  const int L = GetMonsterLevel();
  // Level 45 is in band 1 and rolls 2000 to 7000 units, level 62 in band 2 and rolls 2000 to
  // 10000. From level 63 the fixed range applies.
  const int band = L / 30;  // whole bands of thirty levels
  bonfireUpdateCount =
      L >= 63 ? rnd.Range(7000.0f, 20000.0f) : rnd.Range(2000.0f, static_cast<float>(band * 3000 + 4000));
  // Must equal the fresh countdown: InBonfireGap measures the first 100 units from it.
  bonfireMaxCount = bonfireUpdateCount;
}

// ---------------------------------------------------------------------------------------------------
// Distance, progress and the monster level

void GameManager::DistanceProceed(float dist) {
  run.varDistance += dist;
  // Five units make one metre, so 1234 units show as 246m. The label is written only when the
  // whole metre changes.
  const int metres = static_cast<int>(run.varDistance / 5);
  if (metres == shownMetres_ || !objDistance) return;
  shownMetres_ = metres;
  Label* label = objDistance->GetInChildren<Label>(true);
  if (!label) return;
  // Formatted in a kept buffer: the distance changes every few fixed steps of the run.
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, metres).ptr;
  textScratch_.assign(digits, end);
  textScratch_ += 'm';
  label->SetText(textScratch_);
}

void GameManager::UpdateProgress(bool isBoss) {
  if (!labelProgress) return;
  // Built in the kept buffer: a level rise during play should not reach for the heap.
  textScratch_.assign(TextTable::Instance().Get("Progress"));
  if (isBoss) {
    textScratch_ += " : 100%";
  } else {
    // The share of the stage's ten levels already passed: in stage 1, level 15 gives (15 - 10 - 1)
    // / 10, or 40%.
    const float base = static_cast<float>(posStage * 10);
    const float p = (static_cast<float>(GetMonsterLevel()) - base - 1) /
                    (static_cast<float>(MonsterMaxLevel) - base) * 100;
    // Endless runs start at level 31 whatever the stage, which puts the formula outside 0..100 on most
    // stages; a progress bar does not go below empty or past full.
    const int shown = std::clamp(static_cast<int>(p), 0, 100);
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, shown).ptr;
    textScratch_ += " : ";
    textScratch_.append(digits, end);
    textScratch_ += '%';
  }
  labelProgress->SetText(textScratch_);
  // Makes the next DistanceProceed write its label again even within the same metre.
  shownMetres_ = -1;  // the buffer is shared with the distance label
}

void GameManager::SaveMonsterLv() {
  SecurePrefs::SetInt(keys::SlotKey(saveTempString, keys::slot::kMonLv), GetMonsterLevel());
}

// Stage 0 ends at level 10, stage 2 at level 30.
void GameManager::SetStageMonsterMaxLevel() { MonsterMaxLevel = posStage * 10 + 10; }

// Purchase ids start at 1000 for row 0. The row sets only the price; the level rises by one
// whichever row is bought. The money is spent first, so a refused payment leaves the level and the
// save untouched.
bool GameManager::UpMonster(int id) {
  const int row = id - 1000;
  if (row < 0 || static_cast<std::size_t>(row) >= monsterArray.size()) {
    log::Warning("no monster row for the level purchase " + std::to_string(id));
    return false;
  }
  if (!economy->SpendMoney(monsterArray[static_cast<std::size_t>(row)].up_money)) return false;
  SetMonsterLevel(GetMonsterLevel() + 1);
  SaveMonsterLv();
  return true;
}

}  // namespace pellmoor
