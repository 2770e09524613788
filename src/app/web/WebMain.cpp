// The page's entry points: main makes the game; the page's runtime (web/runtime.js) calls the
// exported functions from its animation frames and event handlers.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "app/AppHost.h"
#include "app/web/WebApp.h"
#include "engine/Assets.h"
#include "engine/Node.h"

// A file the page fetched before start (assets/...), as a malloc'd text, or 0.
EM_JS(char*, pp_page_asset, (const char* name), {
  const text = Module.ppPage.asset(UTF8ToString(name));
  return text === null ? 0 : Module.ppText(text);
});
EM_JS(char*, pp_page_language, (), {
  const l = Module.ppPage.language();
  return l ? allocateUTF8(l) : 0;
});
EM_JS(void, pp_page_started, (), { Module.ppPage.started(); });

namespace {
app::web::WebApp* g_app = nullptr;
}

extern "C" {

EMSCRIPTEN_KEEPALIVE double pp_frame(double nowMs) { return g_app ? g_app->Frame(nowMs) : 1000.0; }
// kind: 0 down, 1 move, 2 up; id: the page's pointer id for touches, -1 for the mouse.
EMSCRIPTEN_KEEPALIVE void pp_pointer(int kind, int id, float x, float y) {
  if (g_app) g_app->Pointer(kind, id, x, y);
}
EMSCRIPTEN_KEEPALIVE void pp_back() {
  if (g_app) g_app->Back();
}
EMSCRIPTEN_KEEPALIVE void pp_secondary_click(float x, float y) {
  if (g_app) g_app->SecondaryClick(x, y);
}
// dx, dy: page pixels, positive y scrolls the content up.
EMSCRIPTEN_KEEPALIVE void pp_scroll(float x, float y, float dx, float dy) {
  if (g_app) g_app->Scroll(x, y, dx, dy);
}
// name: the key as the automation driver writes it ("left", "shift+tab", "enter", "f").
EMSCRIPTEN_KEEPALIVE void pp_key(const char* name) {
  if (g_app && name) g_app->Key(name);
}
// The accessible mirror's buttons: a screen reader's press, and the browser's focus on one
// (the game's ring follows it). Node ids are whole numbers well inside a double's range.
EMSCRIPTEN_KEEPALIVE void pp_press_node(double id) {
  if (g_app && id > 0) g_app->PressNode(static_cast<engine::NodeId>(id));
}
EMSCRIPTEN_KEEPALIVE void pp_focus_node(double id) {
  if (g_app && id > 0) g_app->FocusNode(static_cast<engine::NodeId>(id));
}
EMSCRIPTEN_KEEPALIVE void pp_resize(int width, int height) {
  if (g_app) g_app->Resize(width, height);
}
EMSCRIPTEN_KEEPALIVE void pp_focus(int focused) {
  if (g_app) g_app->Focus(focused != 0);
}
EMSCRIPTEN_KEEPALIVE void pp_safe_area(float top, float bottom, float left, float right) {
  if (g_app) g_app->SafeArea(top, bottom, left, right);
}
EMSCRIPTEN_KEEPALIVE void pp_redraw() {
  if (g_app) g_app->ForceRedraw();
}
EMSCRIPTEN_KEEPALIVE void pp_repaint_fresh() {
  if (g_app) g_app->RepaintFresh();
}
EMSCRIPTEN_KEEPALIVE void pp_run_script(int token, const char* text) {
  if (g_app) g_app->RunScript(token, text ? text : "");
}
// Counts for the page's measurements: frames stepped, frames drawn, items of the last drawn frame,
// the changed parts it repainted (0: the whole canvas), whether a frame waits to be shown.
EMSCRIPTEN_KEEPALIVE double pp_stat(int which) {
  if (!g_app) return 0;
  const auto& s = g_app->renderer().stats();
  switch (which) {
    case 0: return static_cast<double>(g_app->stepped());
    case 1: return static_cast<double>(s.frames);
    case 2: return s.items;
    case 3: return s.spritesPainted;
    case 4: return s.textsMade;
    case 5: return s.regions;
    case 6: return g_app->held() ? 1 : 0;
    default: return 0;
  }
}

// The on-screen box of the first active node at `path` (as the driver matches paths), in
// canvas pixels from the top-left: out = {x, y, width, height}. 0 when there is none.
EMSCRIPTEN_KEEPALIVE int pp_node_rect(const char* path, float* out) {
  if (!g_app || !path || !g_app->launched()) return 0;
  engine::World& w = g_app->world();
  engine::Node* n = w.FindPath(path);
  if (!n) return 0;
  engine::Vec2 a = w.WorldToScreen(n->LocalToWorldPoint(n->RectMin()));
  engine::Vec2 b = w.WorldToScreen(n->LocalToWorldPoint(n->RectMax()));
  const float h = w.screenSize().y;
  out[0] = std::min(a.x, b.x);
  out[1] = h - std::max(a.y, b.y);
  out[2] = std::abs(b.x - a.x);
  out[3] = std::abs(b.y - a.y);
  return 1;
}

}  // extern "C"

int main() {
  engine::Assets::SetTextReader([](std::string_view rel) -> std::optional<std::string> {
    std::string name(rel);
    char* text = pp_page_asset(name.c_str());
    if (!text) return std::nullopt;
    std::string s(text);
    std::free(text);
    return s;
  });
  static app::web::WebApp webApp;
  g_app = &webApp;
  if (char* lang = pp_page_language()) {
    webApp.SetLanguage(lang);
    std::free(lang);
  }
  webApp.LaunchAtFirstFrame();
  pp_page_started();  // the page tells the size, the safe area and the online state now
  return 0;
}
