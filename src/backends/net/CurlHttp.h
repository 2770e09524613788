#pragma once
// engine::IHttp on libcurl's multi interface, driven by one worker thread. The main thread
// only queues requests and, in Poll, runs the callbacks of the answers that are complete.
// libcurl is opened by the worker, which the first request starts: a session that sends
// nothing never maps it. Without the library every request fails and play goes on offline.
#include <memory>
#include <string>

#include "engine/Http.h"

namespace backends::net {

using namespace engine;

inline constexpr const char* kCurlLibrary = "libcurl.so.4";

class CurlHttp : public IHttp {
 public:
  struct Limits {
    long connectTimeoutSeconds = kHttpConnectTimeoutSeconds;
    long totalTimeoutMs = kHttpTotalTimeoutSeconds * 1000;
    std::string library = kCurlLibrary;  // the file opened on the first request
  };
  CurlHttp();
  explicit CurlHttp(Limits limits);
  ~CurlHttp() override;  // stops the worker; callbacks not yet run are dropped

  void Send(HttpRequest request, HttpDone done) override;
  size_t InFlight() const override;
  void Poll() override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace backends::net
