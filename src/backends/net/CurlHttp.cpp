/*
 * Runs HTTP transfers on a worker thread and gives the answers back to the main thread. Send puts
 * a Transfer into `incoming` and wakes the worker; Run configures it, drives it through the multi
 * handle, has Complete fill in the response and moves it to `finished`, where Poll picks it up and
 * runs its callback. The mutex guards just these two queues, and a Transfer belongs to one side at
 * a time. The destructor must stop and join the worker before the multi handle goes.
 */
#include "backends/net/CurlHttp.h"

#include <curl/curl.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

#include "backends/net/ImageCodec.h"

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
  CURLM* multi = nullptr;
  std::thread worker;
  std::mutex mutex;
  std::deque<std::unique_ptr<Transfer>> incoming;  // queued by the main thread
  std::deque<std::unique_ptr<Transfer>> finished;  // handed back to it
  std::atomic<bool> stopping{false};
  // Counts a request from Send until Poll takes it back, so refused and failed ones are included.
  size_t inFlight = 0;  // main thread only

  void Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    while (!stopping) {
      {
        std::lock_guard lock(mutex);
        while (!incoming.empty()) {
          auto t = std::move(incoming.front());
          incoming.pop_front();
          if (CURL* easy = Configure(*t)) {
            curl_multi_add_handle(multi, easy);
            active.push_back(std::move(t));
          } else {
            // A request that cannot start skips libcurl and goes straight back with its error
            // text, so its callback still runs. The lock already held covers this queue too.
            finished.push_back(std::move(t));
          }
        }
      }
      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        Transfer* t = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        // The order matters: the message and the easy handle are both read here, and neither may
        // be used after the handle is removed and cleaned up.
        Complete(*t, easy, msg->data.result);
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
        for (auto it = active.begin(); it != active.end(); ++it)
          if (it->get() == t) {
            // Locked just for the handover, so image decoding in Complete does not hold up Send or
            // Poll.
            std::lock_guard lock(mutex);
            finished.push_back(std::move(*it));
            active.erase(it);
            break;
          }
      }
      // With nothing in flight only Send or the end wakes it (curl_multi_wakeup): a quiet
      // game keeps this thread asleep instead of waking it every second.
      curl_multi_poll(multi, nullptr, 0, active.empty() ? 3'600'000 : 1000, nullptr);
    }
    // Transfers cut off by the stop never reached Complete, so their header lists are freed here
    // along with their handles.
    for (auto& t : active) {
      curl_multi_remove_handle(multi, t->easy);
      curl_easy_cleanup(t->easy);
      curl_slist_free_all(t->headers);
    }
  }

  CURL* Configure(Transfer& t) {
    HttpResponse& r = t.response;
    if (!IsHttpUrl(t.request.url)) {
      r.error = "refused: only http and https addresses are fetched";
      return nullptr;
    }
    CURL* e = curl_easy_init();
    if (!e) {
      r.error = "cannot create a transfer";
      return nullptr;
    }
    curl_easy_setopt(e, CURLOPT_URL, t.request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // The address check above sees just the first URL. Since redirects are followed, their targets
    // need the same limit on schemes.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(kHttpMaxRedirects));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT, limits.connectTimeoutSeconds);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Keeps libcurl from using signals for timeouts, which does not work well with several
    // threads.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t.errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, &t);
    // Turns down an answer whose declared length is over the cap before its body is read; OnBody
    // catches those that declare no length.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t.cap));
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pocket-puzzles");
    if (t.request.method == "POST") {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      // The explicit size lets the body contain zero bytes. POSTFIELDS does not copy, so libcurl
      // reads from the Transfer's own request while sending.
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.request.body.size()));
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.request.body.data());
      std::string type = "Content-Type: " + (t.request.contentType.empty() ? std::string("application/octet-stream")
                                                                           : t.request.contentType);
      t.headers = curl_slist_append(t.headers, type.c_str());
    }
    if (!t.request.idempotencyKey.empty())
      t.headers = curl_slist_append(t.headers, ("Idempotency-Key: " + t.request.idempotencyKey).c_str());
    // libcurl does not take over the list; it has to live until the transfer ends.
    if (t.headers) curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers);
    t.easy = e;
    return e;
  }

  // Tests run from the most specific cause to the least, since a capped transfer also carries a
  // curl error code. A bad HTTP status keeps the body: a 404 gives "HTTP status 404" along with
  // whatever the server sent. Cap and transfer errors clear it, as it may be incomplete.
  void Complete(Transfer& t, CURL* easy, CURLcode code) {
    HttpResponse& r = t.response;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    r.status = static_cast<int>(status);
    curl_slist_free_all(t.headers);
    t.headers = nullptr;
    if (t.overCap || code == CURLE_FILESIZE_EXCEEDED) {
      r.error = "answer larger than " + CapText(t.cap);
      r.body.clear();
      return;
    }
    if (code != CURLE_OK) {
      r.error = t.errorText[0] ? std::string(t.errorText) : std::string(curl_easy_strerror(code));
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

CurlHttp::CurlHttp(Limits limits) : impl_(std::make_unique<Impl>()) {
  static const bool once = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  (void)once;
  // The worker reads the limits and the multi handle without a lock, so both are set before it
  // starts.
  impl_->limits = limits;
  impl_->multi = curl_multi_init();
  impl_->worker = std::thread([impl = impl_.get()] { impl->Run(); });
}

CurlHttp::~CurlHttp() {
  impl_->stopping = true;
  // An idle worker may be asleep for up to an hour; without this wake-up the join would wait for
  // it.
  curl_multi_wakeup(impl_->multi);
  impl_->worker.join();
  curl_multi_cleanup(impl_->multi);
}

void CurlHttp::Send(HttpRequest request, HttpDone done) {
  auto t = std::make_unique<Transfer>();
  // Read before the request is moved away on the next line.
  t->cap = HttpCap(request.kind);
  t->request = std::move(request);
  t->done = std::move(done);
  ++impl_->inFlight;
  {
    std::lock_guard lock(impl_->mutex);
    impl_->incoming.push_back(std::move(t));
  }
  curl_multi_wakeup(impl_->multi);
}

size_t CurlHttp::InFlight() const { return impl_->inFlight; }

void CurlHttp::Poll() {
  std::deque<std::unique_ptr<Transfer>> ready;
  {
    std::lock_guard lock(impl_->mutex);
    // Callbacks run after the lock is released, so they may call Send, which takes the same mutex.
    ready.swap(impl_->finished);
  }
  for (auto& t : ready) {
    // Lowered before the callback, which therefore sees its own request as finished.
    --impl_->inFlight;
    if (t->done) t->done(t->response);
  }
}

}  // namespace backends::net
