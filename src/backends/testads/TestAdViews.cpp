// The test network's views: full-screen overlays, banner strips and the consent dialog.
#include <algorithm>

#include "engine/BackKey.h"
#include "engine/Presentation.h"
#include "engine/World.h"
#include "backends/testads/TestAdNetwork.h"

namespace testads {

using namespace engine;
using namespace engine::ads;

namespace {

constexpr Color kInk = Color::Hex(0x22303E);
constexpr Color kBackdrop = Color::Hex(0x0B1320, 0.96f);

// Text wraps inside the box and shrinks when it still does not fit, so long titles stay within the
// panel. A positive y places the label higher.
Node* AddLabel(Node* parent, const char* name, const std::string& text, float size, Vec2 box, float y, bool bold) {
  Node* n = parent->CreateChild(name);
  n->size = box;
  n->localPosition = {0, y, 0};
  auto* l = n->AddComponent<Label>(text, size, kInk);
  l->bold = bold;
  l->wrap = true;
  l->shrinkToFit = true;
  return n;
}

// Anchor and pivot both sit at the parent's top-right corner, so the negative offset pulls the
// button inward: side 132 with inset 40 covers 40 to 172 units from each of those edges. Without a
// sprite it is a red square.
Node* AddCloseButton(Node* parent, const char* name, const std::string& sprite, float side, float inset) {
  Node* n = parent->CreateChild(name);
  n->anchor = {1, 1};
  n->pivot = {1, 1};
  n->size = {side, side};
  n->localPosition = {-inset, -inset, 0};
  n->AddComponent<Image>(sprite, sprite.empty() ? Color::Hex(0xD9534F) : Color::White());
  n->AddComponent<Button>();
  return n;
}

// A long-lived full-canvas overlay above the scene; its backdrop takes every touch meant for
// the screen below.
Node* MakeOverlayRoot(World& world, const char* name, int sortingOrder, const char* backdropName,
                      const std::string& sprite, Color backdrop) {
  const Vec2 canvas = world.canvasSize();
  Node* root = world.CreateNode(name);
  // Keeps the overlay through a scene load, so an ad or dialog does not vanish before its handler
  // closes it.
  root->DontDestroyOnLoad();
  root->sortingOrder = sortingOrder;
  root->size = canvas;
  Node* back = root->CreateChild(backdropName);
  back->size = canvas;
  back->AddComponent<Image>(sprite, backdrop);
  return root;
}

}  // namespace

// Builds the node tree only; the calling Show method stores it in fullScreen_ and attaches the
// handlers. The child names are a contract: callers look up adBody and adCloseBtn and use them
// without a null check, and Tick finds adCountdown by name.
Node* TestAdNetwork::MakeFullScreen(const std::string& title, const std::string& text, bool withCountdown) {
  const Vec2 canvas = world_.canvasSize();
  Node* root = MakeOverlayRoot(world_, "AdFullScreen", kFullScreenSortingOrder, "adBackdrop", look_.plain, kBackdrop);

  // Capped in canvas units, and a share of the canvas when that is smaller: 1080 by 1920 gives 880
  // by 1100, while 800 by 1200 gives 688 by 936.
  const Vec2 panel{std::min(880.f, canvas.x * 0.86f), std::min(1100.f, canvas.y * 0.78f)};
  Node* body = root->CreateChild("adBody");
  body->size = panel;
  body->AddComponent<Image>(look_.panel, look_.panel.empty() ? Color::Hex(0xF4EFE6) : Color::White());
  // The whole panel is the ad's click area; the backdrop around it has no button, so a tap there
  // raises no click.
  body->AddComponent<Button>();

  const Vec2 line{panel.x * 0.84f, 120};
  AddLabel(body, "adTitle", title, 72, line, panel.y * 0.34f, true);
  AddLabel(body, "adText", text, 44, {line.x, 200}, panel.y * 0.16f, false);
  Node* pic = body->CreateChild("adPicture");
  pic->size = {260, 260};
  pic->localPosition = {0, -panel.y * 0.08f, 0};
  auto* img = pic->AddComponent<Image>(withCountdown ? look_.videoIcon : look_.panel,
                                       withCountdown && !look_.videoIcon.empty() ? Color::White()
                                                                                 : Color::Hex(0x5B8DEF));
  // Lets touches on the picture reach the panel's button instead of stopping here.
  img->raycastTarget = false;
  // Only the rewarded layout has a countdown label; its wording matches what Tick writes, so a
  // matching number causes no extra redraw.
  if (withCountdown)
    AddLabel(body, "adCountdown", "Reward in " + std::to_string(static_cast<int>(rewardedSeconds)) + " s", 56,
             line, -panel.y * 0.32f, true);
  else
    AddLabel(body, "adSponsor", "Sponsored \xC2\xB7 test ad", 40, line, -panel.y * 0.32f, false);

  // A child of the root, not of the panel, so it sits in the canvas corner. ShowRewarded hides it
  // until the video has ended.
  AddCloseButton(root, "adCloseBtn", look_.closeIcon, 132, 40);
  // A full-screen ad takes the back key; it closes the ad only once its close button shows.
  if (Node* close = root->FindDeep("adCloseBtn"))
    engine::BackKey::On(root, close->GetComponent<Button>(), engine::BackKey::kFullScreen);
  world_.MarkDirty();
  return root;
}

void TestAdNetwork::PlaceBanner(Node* view, const PixelRect& rect) const {
  // Divides pixels by the canvas scale and falls back to 1 when the scale is not positive,
  // avoiding a division by zero.
  const float s = world_.canvasScale() > 0 ? world_.canvasScale() : 1;
  view->anchor = {0, 1};
  view->pivot = {0, 1};
  // Pixel y grows downward and canvas y upward, hence the sign change. At scale 2, a rectangle at
  // y 1820 sized 1080 by 100 lands at -910 with size 540 by 50.
  view->localPosition = {static_cast<float>(rect.x) / s, static_cast<float>(-rect.y) / s, 0};
  view->size = {static_cast<float>(rect.width) / s, static_cast<float>(rect.height) / s};
  const float h = view->size.y;
  if (Node* t = view->Find("adBannerText")) {
    t->size = {view->size.x * 0.8f, h * 0.8f};
    // Text follows the strip's height with a floor: 100 units give size 22, while 50 would give 11
    // and is raised to 16.
    if (auto* l = t->GetComponent<Label>()) l->fontSize = std::max(16.f, h * 0.22f);
  }
  if (Node* c = view->Find("bnrCloseBtn")) {
    // Kept between a tappable minimum and a maximum: a height of 100 gives 30, raised to 36, and
    // 300 gives 90, cut to 84.
    const float side = std::clamp(h * 0.3f, 36.f, 84.f);
    c->size = {side, side};
    c->localPosition = {-side * 0.15f, -side * 0.15f, 0};
  }
  world_.MarkDirty();
}

// Called on the first show of a banner; later shows reuse the node and only place it again. The
// strip itself is the click button.
Node* TestAdNetwork::MakeBannerView(const std::string& id, const PixelRect& rect) {
  Node* v = world_.CreateNode("AdBanner");
  v->DontDestroyOnLoad();
  v->sortingOrder = kBannerSortingOrder;
  v->AddComponent<Image>(look_.banner, look_.banner.empty() ? Color::Hex(0xFFD54F) : Color::White());
  auto alive = std::weak_ptr<bool>(alive_);
  v->AddComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) After(0, [this, id] { banner.onClicked.Invoke({id, "", false}); });
  });
  Node* t = v->CreateChild("adBannerText");
  auto* l = t->AddComponent<Label>("Test banner ad", 40, kInk);
  l->bold = true;
  l->shrinkToFit = true;
  Node* close = AddCloseButton(v, "bnrCloseBtn", look_.closeIcon, 60, 8);
  // Tapping the close button only raises an event; the strip stays until a listener hides or
  // destroys it.
  close->GetComponent<Button>()->onClick.Subscribe([this, alive, id] {
    if (!alive.expired()) After(0, [this, id] { banner.onCloseButtonTapped.Invoke({id, "", false}); });
  });
  // Comes last because it finds the text and close button by name and replaces their provisional
  // sizes.
  PlaceBanner(v, rect);
  return v;
}

// The OK button is the only control wired here, and onAccept must take the dialog down itself, as
// the handler from ShowConsentDialog does. Its sorting order puts it above banners and full-screen
// ads.
Node* TestAdNetwork::MakeConsentView(std::function<void()> onAccept) {
  const Vec2 canvas = world_.canvasSize();
  Node* root = MakeOverlayRoot(world_, "AdConsentDialog", kConsentSortingOrder, "adConsentBackdrop", look_.plain,
                               Color::Hex(0x000000, 0.6f));
  // On a 1080 by 1920 canvas both caps apply, giving 860 by 700; the rows below are placed as
  // shares of that height, the title at 210 and the button at -210.
  const Vec2 panel{std::min(860.f, canvas.x * 0.86f), std::min(700.f, canvas.y * 0.6f)};
  Node* body = root->CreateChild("adConsentPanel");
  body->size = panel;
  body->AddComponent<Image>(look_.panel, look_.panel.empty() ? Color::Hex(0xF4EFE6) : Color::White());
  AddLabel(body, "adConsentTitle", "Personalised ads", 60, {panel.x * 0.84f, 100}, panel.y * 0.3f, true);
  AddLabel(body, "adConsentText", "The test ad network asks for your consent to personalised ads.", 40,
           {panel.x * 0.84f, 220}, panel.y * 0.04f, false);
  Node* ok = body->CreateChild("adConsentOkBtn");
  ok->size = {360, 120};
  ok->localPosition = {0, -panel.y * 0.3f, 0};
  ok->AddComponent<Image>(look_.button, look_.button.empty() ? Color::Hex(0x4CAF50) : Color::White());
  ok->AddComponent<Button>()->onClick.Subscribe(std::move(onAccept));
  Node* okText = ok->CreateChild("adConsentOkText");
  okText->size = ok->size;
  okText->AddComponent<Label>("OK", 52, Color::White())->bold = true;
  world_.MarkDirty();
  return root;
}

}  // namespace testads
