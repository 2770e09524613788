/*
 * Shows one of two node lists and hides the other, once, according to the device's language.
 */
#include "core/CNLanguage.h"

#include "core/Tolv.h"

void CNLanguage::Awake() {
  const bool chinese = TolvSDK::MyLanguage::IsChineseDevice(TolvSDK::MyLanguage::DeviceLanguage(world()));
  for (auto& ref : CNObjs)
    if (engine::Node* n = ref.Get()) n->SetActive(chinese);
  for (auto& ref : ENObjs)
    if (engine::Node* n = ref.Get()) n->SetActive(!chinese);
}
