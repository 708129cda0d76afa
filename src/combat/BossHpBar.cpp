#include "combat/BossHpBar.h"

#include "combat/MonsterManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Props.h"
#include "platform/ui/Label.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/TextTable.h"

namespace pellmoor {

BossHpBar* BossHpBar::instance_ = nullptr;

void BossHpBar::Configure(const Props& props) {
  bar = props.Object("bar");
  fill = props.Get<Sprite>("fill");
  nameLabel = props.Get<Label>("nameLabel");
}

void BossHpBar::OnCreate() {
  instance_ = this;
  if (bar) bar->SetActive(false);
}

void BossHpBar::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

std::string BossHpBar::NameKey(int bossType) { return "Play_BossName" + std::to_string(bossType); }

void BossHpBar::Track(MonsterManager* boss) {
  // Set up before it is shown: the next frame finds it on the field.
  boss_ = boss;
  shownType_ = -1;
}

void BossHpBar::OnFrame(float) { Refresh(); }

void BossHpBar::Refresh() {
  // A pooled monster that went back, died or came back as another monster is no boss to show.
  if (boss_ && (!boss_->Object().ActiveInScene() || boss_->GetState() == MonState::DEAD ||
                boss_->BossType == BossList::Monster || boss_->bBossDeath))
    boss_ = nullptr;
  if (bar && bar->ActiveSelf() != (boss_ != nullptr)) bar->SetActive(boss_ != nullptr);
  if (!boss_) return;
  if (fill)
    fill->SetFillAmount(boss_->hpMax > 0 ? static_cast<float>(boss_->hp) / static_cast<float>(boss_->hpMax)
                                         : 0);
  const int type = static_cast<int>(boss_->BossType);
  TextTable& table = TextTable::Instance();
  if (nameLabel && (type != shownType_ || table.Language() != shownLanguage_)) {
    shownType_ = type;
    shownLanguage_ = table.Language();
    nameLabel->SetText(table.Has(NameKey(type)) ? table.Get(NameKey(type)) : boss_->mon_name);
  }
}

}  // namespace pellmoor
