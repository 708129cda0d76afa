// The picture families. Each draws at a small art resolution and registers its pictures with the
// output, which scales them up by whole numbers so the pixels stay crisp.
#pragma once

#include "Output.h"
#include "Tables.h"

namespace pellmoor::artgen {

// World pictures are shown at four screen pixels per art pixel, the interface at three.
constexpr int kWorldScale = 4;
constexpr int kUiScale = 3;

void MakeMonsters(Output& out, const Tables& tables);
void MakeHeroes(Output& out);
void MakeItems(Output& out, const Tables& tables);
void MakeArtifacts(Output& out);
void MakeBackgrounds(Output& out);
void MakeWorld(Output& out, const Tables& tables);
void MakeEffects(Output& out);
void MakeUi(Output& out);
// The three story pictures of the prologue ("texture/prologue/prologue_1" ..).
void MakePrologue(Output& out);

// Single frames the story pictures reuse: a hero (the Knight or the Sorceress) and the princess, 32 x 32.
Image HeroPicture(bool knight);
Image PrincessPicture();

}  // namespace pellmoor::artgen
