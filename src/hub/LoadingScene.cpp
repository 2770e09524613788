// The loading scene: the long-lived objects, then the logo, the progress bar and (China build
// only) the age-rating corner with its notice.
#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/GameSceneKit.h"
#include "core/GameData.h"
#include "core/HomeLoading.h"
#include "core/KeepAlive.h"
#include "core/Keys.h"
#include "core/FocusRing.h"
#include "core/Motion.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "core/Tolv.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Store.h"
#include "hub/HubHooks.h"
#include "hub/HubScenes.h"
#include "core/HubStyle.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_Ads.h"
#include "services/KV_Firebase.h"
#include "services/KV_GameAnalytics.h"
#include "services/KV_MyAdServices.h"
#include "services/KV_NetworkServices.h"
#include "services/KV_PrivacyServices.h"
#include "services/KV_UpdateServices.h"
#include "ui/MyPool.h"
#include "ui/MyPoolUtility.h"
#include "ui/MySound.h"
#include "ui/MySoundUtility.h"

namespace hub {
namespace {

using namespace scenekit::names;

constexpr const char* kMusicClip = "bgMusic";
constexpr Vec2 kReference{1080, 1920};

void CreateSoundManager(engine::World& world) {
  Node* n = world.CreateNode("SoundManager");
  // The music source goes first: the manager takes the source it finds on its object.
  auto* music = n->AddComponent<engine::AudioSource>();
  music->clip = engine::Assets::Clip(kMusicClip);
  music->loop = true;
  auto* sm = n->AddComponent<SoundManager>();
  // Clips are fetched by the very names the manager lists, so a new sound needs its name in
  // ClipNames and a clip of that name.
  for (std::string_view name : SoundManager::ClipNames()) sm->SetClip(name, engine::Assets::Clip(name));
}

void CreateKitObjects(engine::World& world) {
  Node* kit = world.CreateNode("KV_Utility");
  kit->AddComponent<KV_Utility::KeepAlive>();
  kit->AddComponent<KV_Utility::MySoundUtility>()->buttonSound = engine::Assets::Clip("buttonSound");
  world.CreateNode("MyPoolUtility")->AddComponent<KV_Utility::MyPoolUtility>();
  world.CreateNode("MySound")->AddComponent<TolvSDK::MySound>()->buttonSound = engine::Assets::Clip("buttonSound");
  world.CreateNode("MyPool")->AddComponent<TolvSDK::MyPool>();
}

// Builds the corner button and its notice, and hands both to HomeLoading through its fields. The
// corner hangs on the top right of the content: its middle lies 140 and 100 in from the edges,
// which leaves a margin of 30 beside and above the 220 x 140 box.
void BuildAgeCorner(Node* content, HomeLoading* loading, Vec2 cover) {
  Node* corner = kit::Panel(content, "cnObj", {.size = {220, 140}});
  corner->anchor = {1, 1};
  corner->localPosition = {-140, -100};
  loading->cnObj = corner;
  loading->ageBtn = kit::Button(corner, "ageBtn", {.size = {200, 120}}, {.sprite = sprite::kBtnOrange});
  kit::Label(loading->ageBtn->node(), "Text", {.pos = {0, 4}, .size = {170, 90}}, "12+",
             hub_style::Text(64, pal::kTextLight, true));

  // The notice goes under content, not under the corner, so it covers the whole screen and does
  // not depend on the corner being active.
  Node* panel = hub_style::Modal(content, "agePanel", cover);
  loading->agePanel = panel;
  Node* dialog = hub_style::Dialog(panel, "AgeDialog", {.size = {900, 640}}, "Loading.AgeTitle");
  auto tipsStyle = hub_style::Text(44, pal::kInk);
  tipsStyle.align = engine::TextAlign::Left;
  hub_style::Keyed(kit::Label(dialog, "Tips", {.pos = {0, -30}, .size = {760, 440}}, "", tipsStyle), "Loading.AgeTips");
  // The button's middle is 50 in from the right and top edges of the 900 x 640 dialog (450 - 400
  // and 320 - 270).
  loading->closeAgePanelBtn =
      kit::Button(dialog, "closeAgePanelBtn", {.pos = {400, 270}, .size = {110, 110}}, {.sprite = sprite::kClose});
  panel->SetActive(false);
}

}  // namespace

// With nothing stored the default 1 applies, so a first launch has sound. A stored 0 gives 0; a
// stored 5 or -1 gives 1.
void RestoreLaunchSettings() {
  // The stored sound switch comes back at launch; anything but 0 reads as on.
  GameData::soundVolume = engine::PlayerPrefs::GetInt(Keys::soundVolume, 1) == 0 ? 0 : 1;
}

void CreateLongLivedObjects(engine::World& world) {
  Node* tolv = world.CreateNode("Tolv");
  tolv->AddComponent<TolvSDK::Tolv>();
  tolv->AddComponent<TolvSDK::MyLanguage>();
  CreateSoundManager(world);
  CreateKitObjects(world);
  MyGame::Create(world);
  kit::FocusRing::Install(world);
  motion::Apply(world);
  CreateServicesObject(world, [](Node& services) {
    KV_Ads::AddTo(services);
    KV_GameAnalytics::AddTo(services);
    KV_PrivacyServices::AddTo(services);
    KV_NetworkServices::AddTo(services);
    KV_Firebase::AddTo(services);
    KV_MyAdServices::AddTo(services);
    KV_UpdateServices::AddTo(services);
    if (HubHooks::addServices) HubHooks::addServices(services);
  });
}

void BuildLoadingScene(engine::World& world) {
  GameConfig::EnsureLoaded();
  TolvSDK::LoadLocalizationTables();
  RestoreLaunchSettings();
  CreateLongLivedObjects(world);

  const Vec2 canvas = world.canvasSize();
  Node* root = scenekit::AddCanvas(world, "Canvas", sprite::kLoadingBackground);
  // Drawn for 1080 x 1920, scaled to fit; the content fills the canvas in its own units so
  // the age corner sits in the real corner of any screen.
  const float fit = std::min(canvas.x / kReference.x, canvas.y / kReference.y);
  const Vec2 cover = canvas / fit;
  Node* content = kit::Panel(root, "Content", {.size = cover});
  content->localScale = {fit, fit, 1};

  auto* loading = root->AddComponent<HomeLoading>();
  loading->isCnVersion = GameConfig::IsCnVersion();
  kit::Image(content, "Logo", {.pos = {0, 260}, .size = {760, 640}}, {.sprite = sprite::kLoadingLogo});

  hub_style::Keyed(kit::Label(content, "Tips", {.pos = {0, -420}, .size = {800, 80}}, "", hub_style::Text(46, pal::kTextLight)),
                   "Loading.Loading");
  Node* bar =
      kit::Image(content, "loadingBar", {.pos = {0, -520}, .size = {820, 64}}, {.sprite = sprite::kProgressBack})->node();
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->fill = kit::Image(bar, "Fill", {.size = {820, 64}}, {.sprite = sprite::kProgressFill});
  slider->SetValue(0);
  loading->loadingBar = slider;
  loading->loadingProgress = kit::Label(content, "loadingProgress", {.pos = {0, -610}, .size = {400, 80}}, HomeLoading::PercentText(0),
                                        hub_style::Text(52, pal::kTextLight, true));

  BuildAgeCorner(content, loading, cover);
  loading->cnObj->SetActive(false);
}

void RegisterHubScenes() {
  engine::Scenes::Register(kLoadingScene, BuildLoadingScene);
  engine::Scenes::Register(kHomeScene, BuildHomeScene);
}

}  // namespace hub
