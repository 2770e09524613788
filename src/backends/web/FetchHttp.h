#pragma once
// engine::IHttp on the browser's fetch (web/fetch.js). Nothing blocks: the page reads each
// answer in its own promise chain, with the desktop's limits (the size cap of the kind, the
// timeouts, http and https only, no cookies or other credentials sent to another site), and
// parks it until a frame's Poll hands it to its callback. Images are checked (PNG or JPEG, at
// most 4096 pixels a side, read from the header before anything is decoded), decoded by the
// browser and handed back re-encoded as PNG, as the desktop does.
#include <deque>
#include <map>

#include "engine/Http.h"

namespace backends::web {

class FetchHttp : public engine::IHttp {
 public:
  struct Limits {
    // fetch cannot tell the connection apart from the wait for the answer: the answer's
    // headers must come within this time.
    long connectTimeoutSeconds = engine::kHttpConnectTimeoutSeconds;
    long totalTimeoutMs = engine::kHttpTotalTimeoutSeconds * 1000;
  };
  FetchHttp() : FetchHttp(Limits{}) {}
  explicit FetchHttp(Limits limits) : limits_(limits) {}
  ~FetchHttp() override;  // requests on their way are aborted; their callbacks never run

  void Send(engine::HttpRequest request, engine::HttpDone done) override;
  size_t InFlight() const override { return pending_.size() + refused_.size(); }
  void Poll() override;

 private:
  Limits limits_;
  std::map<int, engine::HttpDone> pending_;  // by the page's request id
  std::deque<std::pair<engine::HttpDone, engine::HttpResponse>> refused_;
};

}  // namespace backends::web
