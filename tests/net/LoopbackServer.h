#pragma once
// An HTTP server on 127.0.0.1 at an ephemeral port, inside the test process. Tests add the
// answers they need; helpers cover the bad ones (stall, cut-off, redirect, oversized,
// garbage). It stops by itself when it goes out of scope, stalls included.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <set>
#include <vector>

class LoopbackServer {
 public:
  LoopbackServer() {
    // One request per connection: a kept-alive connection would hold the stop back.
    server_.set_keep_alive_max_count(1);
    server_.set_keep_alive_timeout(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // A stop before the server runs is lost and would leave it listening: wait (bounded).
    for (int i = 0; i < 5000 && !server_.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~LoopbackServer() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    stalled_.notify_all();
    server_.stop();
    thread_.join();
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const { return port_; }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

  // A fixed answer.
  void Serve(const std::string& path, std::string body, std::string type = "text/plain", int status = 200) {
    server_.Get(path, [this, path, body = std::move(body), type = std::move(type), status](const httplib::Request&,
                                                                                           httplib::Response& res) {
      Count(path);
      res.status = status;
      res.set_content(body, type.c_str());
    });
  }
  // Holds the answer back for up to `seconds` (or until the server stops).
  void Stall(const std::string& path, double seconds = 5) {
    server_.Get(path, [this, path, seconds](const httplib::Request&, httplib::Response& res) {
      Count(path);
      std::unique_lock lock(mutex_);
      stalled_.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopping_; });
      res.set_content("late", "text/plain");
    });
  }
  // Announces `body` but closes the connection after half of it.
  void CutOff(const std::string& path, std::string body) {
    server_.Get(path, [this, path, body = std::move(body)](const httplib::Request&, httplib::Response& res) {
      Count(path);
      res.set_content_provider(body.size(), "application/octet-stream",
                               [body](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset >= body.size() / 2) return false;
                                 sink.write(body.data(), body.size() / 2);
                                 return true;
                               });
    });
  }
  void Redirect(const std::string& path, std::string to) {
    server_.Get(path, [this, path, to = std::move(to)](const httplib::Request&, httplib::Response& res) {
      Count(path);
      res.set_redirect(to);
    });
  }
  // Records every POST body to `path` and answers `status`; a repeated Idempotency-Key is
  // acknowledged without being recorded again.
  void Collect(const std::string& path, int status = 200) {
    server_.Post(path, [this, path, status](const httplib::Request& req, httplib::Response& res) {
      Count(path);
      std::unique_lock lock(mutex_);
      res.status = collectStatus_.count(path) ? collectStatus_[path] : status;
      const std::string key = req.get_header_value("Idempotency-Key");
      keys_[path].push_back(key);
      if (res.status >= 200 && res.status < 300) {
        if (key.empty() || seenKeys_.insert(key).second) posts_[path].push_back(req.body);
        if (lose_[path] > 0) {
          // Stored, but the answer breaks off: the client never learns it arrived.
          --lose_[path];
          res.set_content_provider(64, "application/json", [](size_t, size_t, httplib::DataSink&) { return false; });
          return;
        }
      }
      res.set_content("{}", "application/json");
      // A held answer waits (at most 10 s) so a test can end the process before it is seen.
      stalled_.wait_for(lock, std::chrono::seconds(10), [this, &path] { return stopping_ || !held_.count(path); });
    });
  }
  void HoldAnswers(const std::string& path) {
    std::lock_guard lock(mutex_);
    held_.insert(path);
  }
  void ReleaseAnswers(const std::string& path) {
    {
      std::lock_guard lock(mutex_);
      held_.erase(path);
    }
    stalled_.notify_all();
  }
  // The next `count` stored posts to `path` lose their answer.
  void LoseAnswers(const std::string& path, int count) {
    std::lock_guard lock(mutex_);
    lose_[path] = count;
  }
  // The Idempotency-Key of every post to `path`, in order of arrival.
  std::vector<std::string> Keys(const std::string& path) {
    std::lock_guard lock(mutex_);
    return keys_[path];
  }
  void SetCollectStatus(const std::string& path, int status) {
    std::lock_guard lock(mutex_);
    collectStatus_[path] = status;
  }
  std::vector<std::string> Posts(const std::string& path) {
    std::lock_guard lock(mutex_);
    return posts_[path];
  }
  int Hits(const std::string& path) {
    std::lock_guard lock(mutex_);
    return hits_[path];
  }

 private:
  void Count(const std::string& path) {
    std::lock_guard lock(mutex_);
    ++hits_[path];
  }
  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::mutex mutex_;
  std::condition_variable stalled_;
  bool stopping_ = false;
  std::map<std::string, int> hits_;
  std::map<std::string, int> collectStatus_;
  std::map<std::string, std::vector<std::string>> posts_;
  std::set<std::string> seenKeys_;
  std::map<std::string, std::vector<std::string>> keys_;
  std::map<std::string, int> lose_;
  std::set<std::string> held_;
};
