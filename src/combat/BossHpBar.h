// The boss's HP bar at the top of the screen: while a boss lives it shows the boss's name in the player's
// language and a wide bar of its HP share; it hides when the boss dies or leaves the field.
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace pellmoor {

class Label;
class MonsterManager;
class Sprite;

class BossHpBar : public Component {
 public:
  static BossHpBar* Instance() { return instance_; }

  void Configure(const Props& props) override;
  void OnCreate() override;
  void OnFrame(float step) override;
  void OnDestroy() override;

  // A boss came onto the field (the boss pattern starts on it).
  void Track(MonsterManager* boss);
  // The text key of a boss's name by its boss number (1 to 12).
  static std::string NameKey(int bossType);

  SceneObject* bar = nullptr;  // shown while the boss lives
  Sprite* fill = nullptr;      // fill amount = the boss's HP share
  Label* nameLabel = nullptr;

 private:
  void Refresh();
  static BossHpBar* instance_;
  MonsterManager* boss_ = nullptr;
  int shownType_ = -1;  // the name shown, in the language of the last refresh
  std::string shownLanguage_;
};

}  // namespace pellmoor
