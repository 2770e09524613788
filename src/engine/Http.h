#pragma once
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

// What a request fetches; each kind has its own size cap.
enum class HttpKind {
  Text,   // a feed, a configuration, an upload's answer: 1 MB
  Image,  // PNG or JPEG, decoded and handed back re-encoded as PNG: 4 MB
  Bytes,  // raw bytes such as a video file: 16 MB
};

constexpr size_t kHttpTextCap = size_t{1} << 20;
constexpr size_t kHttpImageCap = size_t{4} << 20;
constexpr size_t kHttpBytesCap = size_t{16} << 20;
constexpr size_t HttpCap(HttpKind k) {
  return k == HttpKind::Text ? kHttpTextCap : k == HttpKind::Image ? kHttpImageCap : kHttpBytesCap;
}
// At most this many redirects are followed, each only to http or https.
constexpr int kHttpMaxRedirects = 3;
constexpr long kHttpConnectTimeoutSeconds = 10;
constexpr long kHttpTotalTimeoutSeconds = 30;

struct HttpRequest {
  std::string url;
  HttpKind kind = HttpKind::Text;
  std::string method = "GET";  // GET or POST
  std::string body;            // POST only
  std::string contentType;     // POST only
  std::string idempotencyKey;  // sent as Idempotency-Key when set, so a resent POST is recognised
};

struct HttpResponse {
  bool ok = false;   // transport succeeded and status is 2xx
  int status = 0;    // 0 when no answer came
  std::string error;
  std::string body;  // text or raw bytes; for images the PNG re-encoding
  int width = 0, height = 0;  // images only
};
using HttpDone = std::function<void(const HttpResponse&)>;

// True for an absolute http:// or https:// address with a host (scheme in any case).
bool IsHttpUrl(std::string_view url);

// Asynchronous HTTP. A frame never waits on it: the answer's callback runs on the main thread
// inside a later frame's Poll (at frame start). Addresses other than http/https fail at once
// (in the next Poll) without touching the network.
class IHttp {
 public:
  virtual ~IHttp() = default;
  virtual void Send(HttpRequest request, HttpDone done) = 0;
  void Get(const std::string& url, HttpDone done) { Get(url, HttpKind::Text, std::move(done)); }
  void Get(const std::string& url, HttpKind kind, HttpDone done) {
    HttpRequest r;
    r.url = url;
    r.kind = kind;
    Send(std::move(r), std::move(done));
  }
  // Requests sent whose callback has not run yet.
  virtual size_t InFlight() const = 0;
  virtual void Poll() {}
};

}  // namespace engine
