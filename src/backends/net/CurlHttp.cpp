#include "backends/net/CurlHttp.h"

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/net/CurlLibrary.h"
#include "backends/net/ImageCodec.h"
#include "engine/Log.h"

namespace backends::net {

namespace {

// libcurl keeps raw pointers into this object (private data, write target, error buffer, POST
// body), so it must not move while a transfer runs. The queues pass unique_ptrs around, which
// leaves its address unchanged.
struct Transfer {
  HttpRequest request;
  HttpDone done;
  HttpResponse response;
  size_t cap = 0;
  bool overCap = false;
  char errorText[CURL_ERROR_SIZE] = {};
  curl_slist* headers = nullptr;
  CURL* easy = nullptr;
};

// Returning a count other than n makes libcurl fail with a general write error; overCap lets
// Complete report the size limit instead.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* t = static_cast<Transfer*>(user);
  const size_t n = size * count;
  if (t->response.body.size() + n > t->cap) {
    t->overCap = true;
    return 0;  // aborts the transfer
  }
  t->response.body.append(data, n);
  return n;
}

// Whole kilobytes, rounded down: 1536 gives "1 KB".
std::string CapText(size_t cap) { return std::to_string(cap / 1024) + " KB"; }

// Image answers are checked and re-encoded off the main thread.
void FinishImage(HttpResponse& r) {
  std::string why;
  auto image = DecodeImage(r.body, &why);
  if (!image) {
    r.ok = false;
    r.error = why;
    r.body.clear();
    return;
  }
  r.width = image->width;
  r.height = image->height;
  r.body = EncodePng(*image);
  if (r.body.empty()) {
    r.ok = false;
    r.error = "the image could not be encoded as PNG";
  }
}

}  // namespace

struct CurlHttp::Impl {
  Limits limits;
  std::thread worker;  // started by the first Send
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> incoming;  // queued by the main thread
  std::deque<std::unique_ptr<Transfer>> finished;  // handed back to it
  // Set once by the worker, under the mutex, when the library is open (or could not be).
  const CurlLoad* load = nullptr;
  const CurlApi* curl = nullptr;
  CURLM* multi = nullptr;
  std::string unavailable;  // why no request can be sent; requests then fail at once
  std::atomic<bool> stopping{false};
  // Counts a request from Send until Poll takes it back, so refused and failed ones are included.
  size_t inFlight = 0;  // main thread only

  void Fail(std::unique_ptr<Transfer> t, const std::string& why) {
    t->response.error = why;
    finished.push_back(std::move(t));
  }

  void Run() {
    const CurlLoad& loaded = LoadCurl(limits.library);
    CURLM* m = loaded.api ? loaded.api->multi_init() : nullptr;
    {
      std::lock_guard lock(mutex);
      load = &loaded;
      if (!m) {
        unavailable = loaded.api ? "cannot create a transfer set" : loaded.why;
        for (auto& t : incoming) Fail(std::move(t), unavailable);
        incoming.clear();
        return;
      }
      curl = loaded.api.get();
      multi = m;
    }
    const CurlApi& c = *curl;
    std::vector<std::unique_ptr<Transfer>> active;
    while (!stopping) {
      {
        std::lock_guard lock(mutex);
        while (!incoming.empty()) {
          auto t = std::move(incoming.front());
          incoming.pop_front();
          if (CURL* easy = Configure(*t)) {
            c.multi_add_handle(multi, easy);
            active.push_back(std::move(t));
          } else {
            finished.push_back(std::move(t));
          }
        }
      }
      int running = 0;
      c.multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = c.multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        Transfer* t = nullptr;
        c.easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        Complete(*t, easy, msg->data.result);
        c.multi_remove_handle(multi, easy);
        c.easy_cleanup(easy);
        for (auto it = active.begin(); it != active.end(); ++it)
          if (it->get() == t) {
            std::lock_guard lock(mutex);
            finished.push_back(std::move(*it));
            active.erase(it);
            break;
          }
      }
      // With nothing in flight only Send or the end wakes it (curl_multi_wakeup): a quiet
      // game keeps this thread asleep instead of waking it every second.
      c.multi_poll(multi, nullptr, 0, active.empty() ? 3'600'000 : 1000, nullptr);
    }
    for (auto& t : active) {
      c.multi_remove_handle(multi, t->easy);
      c.easy_cleanup(t->easy);
      c.slist_free_all(t->headers);
    }
  }

  CURL* Configure(Transfer& t) {
    const CurlApi& c = *curl;
    HttpResponse& r = t.response;
    CURL* e = c.easy_init();
    if (!e) {
      r.error = "cannot create a transfer";
      return nullptr;
    }
    c.easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    c.easy_setopt(e, CURLOPT_PRIVATE, &t);
    c.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    c.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    c.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    c.easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kHttpMaxRedirects));
    c.easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    c.easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    c.easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    c.easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    c.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    c.easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    c.easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    c.easy_setopt(e, CURLOPT_WRITEDATA, &t);
    c.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    c.easy_setopt(e, CURLOPT_USERAGENT, "pocket-puzzles");
    if (t.request.method == "POST") {
      c.easy_setopt(e, CURLOPT_POST, 1L);
      c.easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
      c.easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
      std::string type = "Content-Type: ";
      type.append(t.request.contentType.empty() ? "application/octet-stream" : t.request.contentType);
      t.headers = c.slist_append(t.headers, type.c_str());
    }
    if (!t.request.idempotencyKey.empty()) {
      std::string key = "Idempotency-Key: ";
      key.append(t.request.idempotencyKey);
      t.headers = c.slist_append(t.headers, key.c_str());
    }
    if (t.headers) c.easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    t.easy = e;
    return e;
  }

  void Complete(Transfer& t, CURL* easy, CURLcode code) {
    const CurlApi& c = *curl;
    HttpResponse& r = t.response;
    long status = 0;
    c.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    c.slist_free_all(t.headers);
    t.headers = nullptr;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "answer larger than " + CapText(t.cap);
      r.body.clear();
      return;
    }
    if (code != CURLE_OK) {
      r.error = t.errorText[0] ? std::string(t.errorText) : std::string(c.easy_strerror(code));
      r.body.clear();
      return;
    }
    if (status < 200 || status > 299) {
      r.error = "HTTP status " + std::to_string(status);
      return;
    }
    r.ok = true;
    if (t.request.kind == HttpKind::Image) FinishImage(r);
  }
};

CurlHttp::CurlHttp() : CurlHttp(Limits{}) {}

CurlHttp::CurlHttp(Limits limits) : impl_(std::make_unique<Impl>()) { impl_->limits = std::move(limits); }

CurlHttp::~CurlHttp() {
  if (!impl_->worker.joinable()) return;
  impl_->stopping = true;
  const CurlApi* curl = nullptr;
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    curl = impl_->curl;
    multi = impl_->multi;
  }
  // Still null: the worker is opening the library and sees `stopping` before its first wait.
  if (multi) curl->multi_wakeup(multi);
  impl_->worker.join();
  if (impl_->multi) impl_->curl->multi_cleanup(impl_->multi);
}

void CurlHttp::Send(HttpRequest request, HttpDone done) {
  auto t = std::make_unique<Transfer>();
  t->cap = HttpCap(request.kind);
  t->request = std::move(request);
  t->done = std::move(done);
  ++impl_->inFlight;
  const CurlApi* curl = nullptr;
  CURLM* multi = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    // A refused address fails without opening the library.
    if (!IsHttpUrl(t->request.url)) {
      impl_->Fail(std::move(t), "refused: only http and https addresses are fetched");
      return;
    }
    if (!impl_->unavailable.empty()) {
      impl_->Fail(std::move(t), impl_->unavailable);
      return;
    }
    impl_->incoming.push_back(std::move(t));
    curl = impl_->curl;
    multi = impl_->multi;
  }
  if (!impl_->worker.joinable())
    impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
  else if (multi)
    curl->multi_wakeup(multi);
}

size_t CurlHttp::InFlight() const { return impl_->inFlight; }

void CurlHttp::Poll() {
  std::deque<std::unique_ptr<Transfer>> ready;
  const CurlLoad* load = nullptr;
  {
    std::lock_guard lock(impl_->mutex);
    ready.swap(impl_->finished);
    load = impl_->load;
  }
  // The log is the main thread's: the library's opening is told here, once per process.
  if (load && !load->told.exchange(true)) {
    if (load->api) Log::Info(load->note);
    else Log::Warning(load->note);
  }
  for (auto& t : ready) {
    --impl_->inFlight;
    if (t->done) t->done(t->response);
  }
}

}  // namespace backends::net
