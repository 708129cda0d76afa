// The shop's press-and-hold tooltips besides the item tooltip: an attribute's explanation on the
// character tab, and a met monster's figures on the monster-level panel.
#pragma once
#include <string>

#include "platform/engine/Component.h"

namespace pellmoor {

struct MonsterProperty;

// "[FFFF00]" name, then its attack, melee and magic defence and health, one a line.
std::string MonsterTooltipText(const MonsterProperty& row);

// On an object named after the text key of its explanation ("TooltipStr" ...).
class CharacterTooltip : public Component {
 public:
  static void Describe(TypeBuilder<CharacterTooltip>&) {}
  void OnPress(bool isDown) override;

  std::string description;
};

// On a child of a monster-level entry ("1004(Clone)"): the figures of that entry's monster row.
class MonsterTooltip : public Component {
 public:
  static void Describe(TypeBuilder<MonsterTooltip>&) {}
  void OnPress(bool isDown) override;

  std::string description;
};

// Marks the character tab and the monster tab of the shop.
class CharTabManager : public Component {
 public:
  static void Describe(TypeBuilder<CharTabManager>&) {}
};
class MonsterTabManager : public Component {
 public:
  static void Describe(TypeBuilder<MonsterTabManager>&) {}
};
// The gem tab's panel: it makes itself known, and the shop asks no more of it.
class GemTabManager : public Component {
 public:
  static void Describe(TypeBuilder<GemTabManager>&) {}
  static GemTabManager* Instance() { return instance_; }
  void OnCreate() override { instance_ = this; }
  void OnDestroy() override {
    if (instance_ == this) instance_ = nullptr;
  }

 private:
  static inline GemTabManager* instance_ = nullptr;
};

}  // namespace pellmoor
