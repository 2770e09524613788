#include "services/PrivacyConsent.h"

#include "core/Keys.h"
#include "engine/Store.h"

namespace PrivacyConsent {

bool Given() { return engine::PlayerPrefs::HasKey(Keys::PassPrivacy); }

void Give() { engine::PlayerPrefs::SetInt(Keys::PassPrivacy, 1); }

}  // namespace PrivacyConsent
