#include "core/GameSceneKit.h"

#include "engine/BackKey.h"
#include "engine/Localization.h"

namespace scenekit {

SavedGameButtons AddSavedGameQuestion(engine::Node* dialog, engine::Button* back) {
  using namespace names;
  auto text = [](const char* key) { return engine::Localization::Text(key); };
  Node* panel = dialog->Find("Panel");
  kit::Label(panel, "Body", {.pos = {0, 110}, .size = {760, 100}}, text("ShootMerge.ContinueAsk"),
             {.size = 46, .color = pal::kInkSoft, .bold = true, .wrap = true});
  SavedGameButtons b;
  b.continueBtn = AddButton(panel, "continueLastTimeBtn", sprite::kBtnGreen, {540, 150}, {0, -40, 0});
  AddLabel(b.continueBtn->node(), "Text", text("Game.Continue"), {480, 110}, {0, 4, 0}, 58, pal::kTextLight);
  b.newGameBtn = AddButton(panel, "newGameBtn", sprite::kBtnOrange, {540, 150}, {0, -220, 0});
  AddLabel(b.newGameBtn->node(), "Text", text("ShootMerge.NewGame"), {480, 110}, {0, 4, 0}, 58, pal::kTextLight);
  engine::BackKey::On(dialog, back, engine::BackKey::kDialog);
  return b;
}

}  // namespace scenekit
