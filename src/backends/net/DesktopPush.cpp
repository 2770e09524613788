#include "backends/net/DesktopPush.h"

#include <libnotify/notify.h>

#include <deque>
#include <mutex>
#include <thread>

namespace backends::net {

struct DesktopPush::Impl {
  std::mutex mutex;
  std::deque<std::function<void()>> ready;  // completions for the main thread
  std::thread worker;
  int pending = 0;  // main thread only
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    ready.push_back(std::move(fn));
  }
};

DesktopPush::DesktopPush() : impl_(std::make_unique<Impl>()) {}

DesktopPush::~DesktopPush() {
  if (impl_->worker.joinable()) impl_->worker.join();
  if (notify_is_initted()) notify_uninit();
}

void DesktopPush::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) {
  const bool ok = notify_is_initted() || notify_init("pocket-puzzles");
  ++impl_->pending;
  impl_->Post([done = std::move(done), ok] {
    done(ok ? PushDependencyStatus::Available : PushDependencyStatus::UnavailableMissing);
  });
}

void DesktopPush::RequestPermission(std::function<void(const PushPermissionResult&)> done) {
  if (impl_->worker.joinable()) impl_->worker.join();
  ++impl_->pending;
  impl_->worker = std::thread([impl = impl_.get(), done = std::move(done)] {
    PushPermissionResult r;
    char *name = nullptr, *vendor = nullptr, *version = nullptr, *spec = nullptr;
    // Asks the notification service on the session bus; fails without a bus or a service.
    if (notify_get_server_info(&name, &vendor, &version, &spec)) {
      r.outcome = PushPermissionResult::Outcome::Completed;
    } else {
      r.outcome = PushPermissionResult::Outcome::Faulted;
      r.errors.push_back({"", "no desktop notification service answered on the session bus"});
    }
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(spec);
    impl->Post([done, r] { done(r); });
  });
}

void DesktopPush::Poll() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(impl_->mutex);
    ready.swap(impl_->ready);
  }
  for (auto& fn : ready) {
    --impl_->pending;
    fn();
  }
}

bool DesktopPush::pending() const { return impl_->pending > 0; }

}  // namespace backends::net
