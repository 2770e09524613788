#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// A multicast event. Subscribe returns a token; handlers may unsubscribe (or subscribe others)
// while the event is being raised: removals take effect at once, additions from the next raise.
template <class... Args>
class Event {
 public:
  using Handler = std::function<void(Args...)>;

  int Subscribe(Handler h) {
    handlers_.push_back({next_, std::move(h)});
    return next_++;
  }
  void Unsubscribe(int token) {
    for (auto& e : handlers_)
      if (e.token == token) e.token = 0;
    if (depth_ == 0) Compact();
  }
  void Clear() {
    for (auto& e : handlers_) e.token = 0;
    if (depth_ == 0) handlers_.clear();
  }
  size_t Count() const {
    size_t n = 0;
    for (auto& e : handlers_) n += e.token != 0;
    return n;
  }
  void Invoke(Args... args) {
    ++depth_;
    const size_t n = handlers_.size();
    for (size_t i = 0; i < n; ++i) {
      if (handlers_[i].token == 0) continue;
      auto h = handlers_[i].fn;  // copy: the vector may grow inside the call
      h(args...);
    }
    if (--depth_ == 0) Compact();
  }
  void operator()(Args... args) { Invoke(args...); }

 private:
  struct Entry {
    int token;
    Handler fn;
  };
  void Compact() {
    std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
  }
  std::vector<Entry> handlers_;
  int next_ = 1;
  int depth_ = 0;
};

}  // namespace engine
