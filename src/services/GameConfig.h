#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The build's configuration: process-wide settings with build defaults, some rewritten at run
// time by the remote configuration, plus the fixed web addresses and the ad SDK ids.
// Addresses and ids are not compiled in: they come from assets/config.json (LoadFromAssets)
// and an optional override file of the same form (LoadFromJsonText). Secret values (the ad
// SDK's app key) are kept here only and must never be printed; MyDebug masks them.
class GameConfig {
 public:
  enum class Account : int32_t { TOLV = 0, PELK = 1 };
  // The value name travels to the ad SDK as text (ChannelName), spelled as declared.
  enum class Channel : int32_t { GooglePlay = 0, AppStoreWD = 1, AppStoreCN = 2, AppStoreTW = 3, TapTap = 4, HYKB = 5, vivo = 6 };

  static const char* AccountName(Account a);
  static const char* ChannelName(Channel c);

  // ---- fields, in declaration order
  static inline Account CurAccount = Account::TOLV;
  static constexpr Channel CurChannel = Channel::GooglePlay;
  static inline bool DebugMode = false;
  static inline bool ShowReview = false;
  static constexpr bool ShowShare = true;
  static inline bool UseTestId = false;
  static inline bool IsRecordImage = false;
  static inline bool IsRecordVideo = false;
  static inline bool ShowMyAd = false;
  // Empty means unset (until the remote configuration arrives); readers fall back to the
  // default getters below.
  static inline std::string IconAdConfigUrl;
  static inline std::string VideoAdConfigUrl;
  static inline int32_t IntAdRate = 180;  // seconds
  static inline int32_t OpnAdRate = 300;  // seconds
  static inline int32_t BnrAdRate = 420;  // seconds
  static inline int32_t BnrAdType = 0;
  static inline std::string Version;
  static inline bool ShowUpdate = false;
  static inline std::string UpdateTitle;
  static inline std::string UpdateTips;
  static inline bool ForceUpdate = false;

  // ---- address getters (settings from config.json; empty when no configuration was loaded)
  static bool IsCnVersion();
  static std::string ReviewUrl();
  static std::string StoreUrl();
  static std::string GetDefaultIconAdConfigUrl();   // <houseAdConfigFolder>IconAdConfig.txt
  static std::string GetDefaultVideoAdConfigUrl();  // <houseAdConfigFolder>VideoAdConfig.txt
  static std::string PrivacyUrl();
  static std::string TermsUrl();
  static std::string ThirdUrl();

  // ---- network settings (config.json, top level)
  // Where the remote configuration is fetched (empty: none) and how often, in seconds.
  static std::string RemoteConfigUrl();
  static int32_t RemoteConfigRefreshSeconds();  // default 600
  // Where analytics events are uploaded in batches (empty: they stay in the local log only).
  static std::string AnalyticsUrl();
  // The push SDK's analytics session time-out, in minutes (default 30).
  static int32_t AnalyticsSessionTimeoutMinutes();

  // ---- ad SDK ids (settings from config.json "adIds"; the ids holder of the adapter reads
  // them here). AppKey is a secret.
  struct AdIds {
    std::string appId;           // 14 characters
    std::string appKey;          // 32 characters, secret
    std::string opnPlacementId;  // 14 characters each
    std::string homBnrPlacementId;
    std::string gamBnrPlacementId;
    std::string rwdPlacementId;
    std::string intPlacementId;
    std::vector<std::string> otherNetworkUnitIds;  // 5 x 38 characters, unused
    std::string storeClientId;                     // 18 characters, unused
  };
  static const AdIds& Ids();

  // ---- loading
  // Reads "config.json" through engine::Assets and applies it; texts applied before the first
  // read (an override file) are applied again on top, so they win whatever the call order.
  // False (settings kept) when the file is missing or not valid.
  static bool LoadFromAssets();
  // Applies a JSON text of the config.json form; only the keys present change (an override
  // file may carry just a few). False, with nothing changed, when the text is not valid JSON
  // or a value has the wrong type; `error` then says why (never quoting a value).
  static bool LoadFromJsonText(std::string_view text, std::string* error = nullptr);
  // LoadFromAssets unless it ran already.
  static void EnsureLoaded();
  static bool loaded();

  // Every secret value currently configured (non-empty ones), for masking in logs.
  static std::vector<std::string> SecretValues();
  // The text with every configured secret value replaced by "***".
  static std::string MaskSecrets(std::string_view text);

  // Build defaults again, settings cleared (tests and the automation driver).
  static void ResetToDefaults();
};
