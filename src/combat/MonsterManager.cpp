#include "combat/MonsterManager.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Physics.h"
#include "platform/engine/Props.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Widget.h"
#include "play/GameManager.h"
#include "play/LandManager.h"

namespace pellmoor {

void MonsterManager::Describe(TypeBuilder<MonsterManager>& b) {
  b.Op("UpdateSpeed", &MonsterManager::UpdateSpeed)
      .Op("UpdateHpBar", &MonsterManager::UpdateHpBar)
      .Op("DisableHpBar", &MonsterManager::DisableHpBar)
      .Op("DeactiveMonster", &MonsterManager::DeactiveMonster);
}

void MonsterManager::Configure(const Props& props) {
  CheckPropertyKeys(props, {"aniSpeed"});
  aniSpeed = props.Float("aniSpeed", aniSpeed);
}

void MonsterManager::OnCreate() {
  objMiniHpBar = Object().FindChild("miniHpUI");
  if (objMiniHpBar)
    if (SceneObject* bar = objMiniHpBar->FindChild("miniHpBar")) miniHpBar = bar->Get<Sprite>();
  // The picture sits on the first drawable that is not part of the HP bar.
  body_ = Object().Get<Drawable>();
  if (!body_)
    for (SceneObject* child : Object().Children())
      if (child != objMiniHpBar)
        if (Drawable* d = child->GetInChildren<Drawable>(true)) {
          body_ = d;
          break;
        }
}

void MonsterManager::OnStart() { UpdateSpeed(); }

void MonsterManager::OnActivate() { releasing_ = false; }

void MonsterManager::SetData(const MonsterProperty& data, int type) {
  lv = data.level;
  mon_name = data.name;
  if (type == 0 || type == 2) {
    isElite = false;
    atk = data.atk;
    p_def = data.p_def;
    m_def = data.m_def;
    hp = hpMax = tempHpMax = data.hp;
    drop_money = data.drop_money;
    if (type == 2) {
      // The boss patterns and their effects come with the bosses.
      patternCounter = 0;
      if (GameManager* gm = GameManager::Instance()) gm->isBossMode = true;
    }
  } else if (type == 1) {
    isElite = true;
    atk = data.atk;
    p_def = data.p_def;
    m_def = data.m_def;
    hp = hpMax = tempHpMax = 3 * data.hp;
    drop_money = 2 * data.drop_money;
  }
  // A row of the scene's table has its pictures loaded already; any other row is looked up.
  const GameManager* gm = GameManager::Instance();
  const std::size_t row = gm && !gm->monsterArray.empty() ? static_cast<std::size_t>(&data - gm->monsterArray.data()) : 0;
  if (gm && row < gm->monsterPictures.size() && &gm->monsterArray[row] == &data) {
    aniTexture = gm->monsterPictures[row];
  } else {
    Resources& res = GetEngine().GetResources();
    aniTexture[0] = res.LoadPicture(data.texture1Path);
    aniTexture[1] = res.LoadPicture(data.texture2Path);
  }
  ShowFrame(0);
  aniKey = 1;
  delayTime = aniSpeed;
  if (objMiniHpBar) {
    const bool endless = gm && gm->isEndlessMode;
    const float v = endless ? static_cast<float>(lv) : static_cast<float>(hp);
    const float d = endless ? 10.0f : 10000.0f;
    const float f = endless ? 0.3f : 0.6f;
    Vec3 s = objMiniHpBar->LocalScale();
    s.x = (v / d + 1) * -0.0078131249f * f;
    objMiniHpBar->SetLocalScale(s);
  }
}

void MonsterManager::UpdateSpeed() {
  if (LandManager* land = LandManager::Find()) speed = land->scrollSpeed;
}

void MonsterManager::UpdateHpBar() {
  if (miniHpBar) miniHpBar->SetFillAmount(hpMax > 0 ? static_cast<float>(hp) / static_cast<float>(hpMax) : 0);
}

void MonsterManager::DisableHpBar() {
  if (objMiniHpBar) objMiniHpBar->SetActive(false);
}

void MonsterManager::DeactiveMonster() {
  GameManager* gm = GameManager::Instance();
  // Once on its way back it is not sent again: a second push would hand the same monster out twice.
  if (!gm || releasing_ || !Object().ActiveInScene()) return;
  releasing_ = true;
  StartRoutine(MonsterPushGO(gm->monsterPool, &Object(), 0));
}

Routine MonsterManager::MonsterPushGO(ScenePool& pool, SceneObject* obj, float waitSecond) {
  co_await WaitSeconds(waitSecond);
  monState = MonState::READY;
  obj->SetActive(false);
  pool.push(obj);
}

void MonsterManager::ShowFrame(int key) {
  if (body_ && aniTexture[key]) body_->SetPictureId(aniTexture[key]);
}

void MonsterManager::OnFrame(float step) {
  if (delayTime <= 0) {
    ShowFrame(aniKey);
    aniKey = aniKey == 0 ? 1 : 0;
    delayTime = aniSpeed;
  } else {
    delayTime -= step;
  }
  const GameManager* gm = GameManager::Instance();
  if (monState == MonState::AIR || releasing_ || !gm || !gm->bScroll) return;
  if (GetEngine().GetTime().GameTime() - delayMove > 0.4) Object().Translate({speed * step, 0, 0});
  if (Object().LocalPosition().x < -700) DeactiveMonster();
}

}  // namespace pellmoor
