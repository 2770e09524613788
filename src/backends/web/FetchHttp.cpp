#include "backends/web/FetchHttp.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

EM_JS(void, pp_net_send,
      (int id, const char* url, const char* method, const uint8_t* body, int bodyLen, const char* contentType,
       const char* idempotencyKey, int kind, double cap, double headersMs, double totalMs),
      {
        Module.ppNet.send(id, UTF8ToString(url), UTF8ToString(method), HEAPU8.slice(body, body + bodyLen),
                          UTF8ToString(contentType), UTF8ToString(idempotencyKey), kind, cap, headersMs, totalMs);
      });
// The next finished answer: info = {id, ok, status, width, height, body length}; the body and
// the error text are malloc'd for the caller. 0 when none is waiting.
EM_JS(int, pp_net_next, (int32_t* info, uint8_t** body, char** error), { return Module.ppNet.next(info, body, error); });
EM_JS(void, pp_net_abort, (int id), { Module.ppNet.abort(id); });

namespace backends::web {

namespace {
int g_nextId = 1;  // across clients, so a relaunched game never takes an older game's answer
}

FetchHttp::~FetchHttp() {
  for (const auto& [id, done] : pending_) pp_net_abort(id);
}

void FetchHttp::Send(engine::HttpRequest request, engine::HttpDone done) {
  if (!engine::IsHttpUrl(request.url)) {
    engine::HttpResponse r;
    r.error = "refused: only http and https addresses are fetched";
    refused_.emplace_back(std::move(done), std::move(r));
    return;
  }
  const int id = g_nextId++;
  pending_.emplace(id, std::move(done));
  const bool post = request.method == "POST";
  const std::string& type = request.contentType.empty() ? std::string("application/octet-stream") : request.contentType;
  const int kind = request.kind == engine::HttpKind::Text ? 0 : request.kind == engine::HttpKind::Image ? 1 : 2;
  pp_net_send(id, request.url.c_str(), post ? "POST" : "GET", reinterpret_cast<const uint8_t*>(request.body.data()),
              post ? static_cast<int>(request.body.size()) : 0, post ? type.c_str() : "",
              request.idempotencyKey.c_str(), kind, static_cast<double>(engine::HttpCap(request.kind)),
              static_cast<double>(limits_.connectTimeoutSeconds) * 1000.0, static_cast<double>(limits_.totalTimeoutMs));
}

void FetchHttp::Poll() {
  // Callbacks may send again: take what is ready first.
  auto refused = std::move(refused_);
  refused_.clear();
  for (auto& [done, r] : refused)
    if (done) done(r);
  for (;;) {
    int32_t info[6] = {};
    uint8_t* body = nullptr;
    char* error = nullptr;
    if (!pp_net_next(info, &body, &error)) break;
    engine::HttpResponse r;
    r.ok = info[1] != 0;
    r.status = info[2];
    r.width = info[3];
    r.height = info[4];
    if (body) r.body.assign(reinterpret_cast<const char*>(body), static_cast<size_t>(info[5]));
    if (error) r.error = error;
    std::free(body);
    std::free(error);
    auto it = pending_.find(info[0]);
    if (it == pending_.end()) continue;  // an aborted request's late answer
    engine::HttpDone done = std::move(it->second);
    pending_.erase(it);
    if (done) done(r);
  }
}

}  // namespace backends::web
