#pragma once
#include <string_view>

#include "core/Keys.h"
#include "engine/Component.h"
#include "engine/World.h"

// Asks for the privacy consent before first use: until the player accepts, the game is held
// (time scale 0) and no ad, analytics or push SDK starts. Acceptance is remembered under
// "PassPrivacy"; every later launch starts the SDK stack at the service's first frame.
class KV_PrivacyServices : public engine::Component {
 public:
  static constexpr std::string_view PassPrivacy = Keys::PassPrivacy;

  engine::Prefab privacyUi;    // the dialog; KV_PrivacyUi::MakePrefab() unless set
  engine::Prefab attBeforeUi;  // a tracking pre-prompt; nothing shows it
  static inline KV_PrivacyServices* instance = nullptr;

  // Adds the service to the services object (inside its build, before it awakes).
  static KV_PrivacyServices* AddTo(engine::Node& services);
  // The hub's privacy entry: opens the dialog on the registered service.
  static void OpenPrivacyUi();
  // Whether the player has accepted (the key is there).
  static bool HasConsent();

  // Makes a dialog under the service and holds the game. A dialog already open is kept.
  void ShowPrivacyUi();
  // Starts the SDK stack through the facade.
  void ShowAttBeforeUi();

  ~KV_PrivacyServices() override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  engine::NodeRef dialog_;
};
