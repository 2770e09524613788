#include "games/shootmerge/BtnSM.h"

#include "art/SpriteNames.h"
#include "engine/World.h"
#include "games/shootmerge/ShootMergeRules.h"

void BtnSM::Start() {
  // Bound here rather than at creation: the template sets the parts after adding this component.
  if (tapButton) tapButton->onClick.Subscribe([this] { OnClick(); });
}

void BtnSM::Bind(int tileId, shootmerge::BoardIntents* intents) {
  id = tileId;
  fatherScript = intents;
}

void BtnSM::ShowValue(int32_t theValue) {
  value = theValue;
  spriteID = shootmerge::SpriteID(value);
  // Past 4096 there is no numbered picture of its own; the skin's general tile still shows
  // the real value rather than a 2.
  if (picture) picture->sprite = art::sprite::ShootTile(value);
  world().MarkDirty();
}

void BtnSM::SetShadow(bool on) {
  if (shadow) shadow->SetActive(on);
}

void BtnSM::SetTapEnabled(bool on) {
  if (tapButton) tapButton->interactable = on;
}

void BtnSM::OnClick() {
  if (fatherScript) fatherScript->ChooseTile(id);
}
