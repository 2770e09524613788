// The loading scene: the long-lived objects, then the logo, the progress bar and (China build
// only) the age-rating corner with its notice.
#include "art/Palette.h"
#include "art/SpriteNames.h"
#include "core/GameData.h"
#include "core/HomeLoading.h"
#include "core/KeepAlive.h"
#include "core/Keys.h"
#include "core/MyGame.h"
#include "core/SoundManager.h"
#include "core/Tolv.h"
#include "engine/Assets.h"
#include "engine/Audio.h"
#include "engine/Store.h"
#include "hub/HubHooks.h"
#include "hub/HubScenes.h"
#include "hub/HubWidgets.h"
#include "services/GameConfig.h"
#include "services/KV_AdServices.h"
#include "services/KV_Ads.h"
#include "services/KV_GameAnalytics.h"
#include "services/KV_NetworkServices.h"
#include "services/KV_PrivacyServices.h"
#include "ui/MyPool.h"
#include "ui/MyPoolUtility.h"
#include "ui/MySound.h"
#include "ui/MySoundUtility.h"

namespace hub {
namespace {

namespace sprite = art::sprite;
namespace pal = art::palette;
using engine::Node;
using engine::Vec2;

constexpr const char* kMusicClip = "bgMusic";
constexpr Vec2 kReference{1080, 1920};

void CreateSoundManager(engine::World& world) {
  Node* n = world.CreateNode("SoundManager");
  // The music source goes first: the manager takes the source it finds on its object.
  auto* music = n->AddComponent<engine::AudioSource>();
  music->clip = engine::Assets::Clip(kMusicClip);
  music->loop = true;
  auto* sm = n->AddComponent<SoundManager>();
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

void BuildAgeCorner(Node* content, HomeLoading* loading, Vec2 cover) {
  Node* corner = hub_ui::Box(content, "cnObj", {0, 0}, {220, 140});
  corner->anchor = {1, 1};
  corner->localPosition = {-140, -100};
  loading->cnObj = corner;
  loading->ageBtn = hub_ui::SpriteButton(corner, "ageBtn", sprite::kBtnOrange, {0, 0}, {200, 120});
  hub_ui::Text(loading->ageBtn->node(), "Text", {0, 4}, {170, 90}, 64, pal::kTextLight, {}, "12+")->bold = true;

  Node* panel = hub_ui::Modal(content, "agePanel", cover);
  loading->agePanel = panel;
  Node* dialog = hub_ui::Dialog(panel, "AgeDialog", {0, 0}, {900, 640}, "Loading.AgeTitle");
  auto* tips = hub_ui::Text(dialog, "Tips", {0, -30}, {760, 440}, 44, pal::kInk, "Loading.AgeTips");
  tips->align = engine::TextAlign::Left;
  loading->closeAgePanelBtn = hub_ui::SpriteButton(dialog, "closeAgePanelBtn", sprite::kClose, {400, 270}, {110, 110});
  panel->SetActive(false);
}

}  // namespace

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
  CreateServicesObject(world, [](Node& services) {
    KV_Ads::AddTo(services);
    KV_GameAnalytics::AddTo(services);
    KV_PrivacyServices::AddTo(services);
    KV_NetworkServices::AddTo(services);
    if (HubHooks::addServices) HubHooks::addServices(services);
  });
}

void BuildLoadingScene(engine::World& world) {
  GameConfig::EnsureLoaded();
  TolvSDK::LoadLocalizationTables();
  RestoreLaunchSettings();
  CreateLongLivedObjects(world);

  const Vec2 canvas = world.canvasSize();
  Node* root = world.CreateNode("Canvas");
  root->size = canvas;
  hub_ui::Picture(root, "Background", sprite::kLoadingBackground, {0, 0}, canvas);
  // Drawn for 1080 x 1920, scaled to fit; the content fills the canvas in its own units so
  // the age corner sits in the real corner of any screen.
  const float fit = std::min(canvas.x / kReference.x, canvas.y / kReference.y);
  const Vec2 cover = canvas / fit;
  Node* content = hub_ui::Box(root, "Content", {0, 0}, cover);
  content->localScale = {fit, fit, 1};

  auto* loading = root->AddComponent<HomeLoading>();
  loading->isCnVersion = GameConfig::IsCnVersion();
  hub_ui::Picture(content, "Logo", sprite::kLoadingLogo, {0, 260}, {760, 640});

  hub_ui::Text(content, "Tips", {0, -420}, {800, 80}, 46, pal::kTextLight, "Loading.Loading");
  Node* bar = hub_ui::Picture(content, "loadingBar", sprite::kProgressBack, {0, -520}, {820, 64})->node();
  auto* slider = bar->AddComponent<engine::Slider>();
  slider->fill = hub_ui::Picture(bar, "Fill", sprite::kProgressFill, {0, 0}, {820, 64});
  slider->SetValue(0);
  loading->loadingBar = slider;
  auto* percent = hub_ui::Text(content, "loadingProgress", {0, -610}, {400, 80}, 52, pal::kTextLight, {}, "0 %");
  percent->bold = true;
  loading->loadingProgress = percent;

  BuildAgeCorner(content, loading, cover);
  loading->cnObj->SetActive(false);
}

void RegisterHubScenes() {
  engine::Scenes::Register(kLoadingScene, BuildLoadingScene);
  engine::Scenes::Register(kHomeScene, BuildHomeScene);
}

}  // namespace hub
