#pragma once

// The player's answer to the privacy terms, kept under "PassPrivacy" (only its presence
// counts). A leaf that calls no service: the privacy service and its dialog record the answer,
// and the SDK starters (the ad adapter, analytics, push) read it before they start anything,
// so none of them has to reach back into the privacy service.
namespace PrivacyConsent {

bool Given();
// Records the acceptance (written at once).
void Give();

}  // namespace PrivacyConsent
