#pragma once
#include <string>
#include <string_view>

#include "core/Keys.h"
#include "engine/Component.h"
#include "engine/Store.h"
#include "engine/World.h"

// The update prompt: when the remote configuration announces a version while the hub is on
// screen (or before the hub first opened in this launch: then as it opens), compares it with
// the running one and shows KV_UpdateUi by the rules (once per launch unless forced; a cancel
// silences the running version). Answers are kept per running version in the save-file store.
class KV_UpdateServices : public engine::Component {
 public:
  static constexpr std::string_view UPDATE_DIC_VALUE = Keys::UPDATE_DIC_VALUE;
  static inline KV_UpdateServices* instance = nullptr;

  engine::BoolMap UpdateDicValue;
  engine::Prefab updateUi;  // KV_UpdateUi::MakePrefab() unless set
  bool hasShowUpdate = false;

  static KV_UpdateServices* AddTo(engine::Node& services);

  void CheckUpdate();
  // True when `version` is greater than the running app's version.
  bool ConfigIsNewVersion(std::string_view version);
  void ShowUpdateUi();
  void OpenStorePage();
  // The dialog's answers: the map entry for the running version, written whole.
  void Answer(bool remindAgain);
  std::string RunningVersion() const;
  engine::Node* dialog() const { return dialog_.Get(); }

  ~KV_UpdateServices() override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  engine::NodeRef dialog_;
  bool hubOpened_ = false;
  bool checkWhenHubOpens_ = false;  // announced before the hub first opened
};
