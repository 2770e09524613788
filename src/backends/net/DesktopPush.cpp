#include "backends/net/DesktopPush.h"

#include <dbus/dbus.h>

#include <atomic>
#include <chrono>
#include <deque>
#include <mutex>
#include <thread>

#include "backends/net/SessionBus.h"
#include "engine/Log.h"

namespace backends::net {

namespace {

// Serves as both the bus name and the interface name in the call below.
constexpr const char* kService = "org.freedesktop.Notifications";
constexpr auto kAnswerWait = std::chrono::seconds(25);

std::string Why(const DBusError& e) { return dbus_error_is_set(&e) && e.message ? e.message : "no reason given"; }

// Asks the notification service for its name; an empty text means it answered. Gives up when
// `stop` is set, within a tenth of a second.
std::string AskNotificationService(const std::atomic<bool>& stop) {
  DBusError err;
  dbus_error_init(&err);
  // A private connection can be closed when the question is done; a shared one must not be.
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &err);
  if (!bus) {
    std::string why = "no session bus: " + Why(err);
    dbus_error_free(&err);
    return why;
  }
  // By default libdbus ends the whole process when the bus connection drops.
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  std::string why;
  DBusMessage* call = dbus_message_new_method_call(kService, "/org/freedesktop/Notifications", kService,
                                                   "GetServerInformation");
  DBusPendingCall* pending = nullptr;
  // The send can succeed and still leave `pending` null when the connection is already lost, hence
  // the third test. The call has no timeout of its own because the loop below keeps the deadline.
  if (!call || !dbus_connection_send_with_reply(bus, call, &pending, DBUS_TIMEOUT_INFINITE) || !pending) {
    why = "cannot ask the session bus";
  } else {
    const auto until = std::chrono::steady_clock::now() + kAnswerWait;
    // Waits in slices of 100 ms so that `stop` and the deadline are checked between them. A lost
    // connection makes the dispatch return false and ends the loop early.
    while (!dbus_pending_call_get_completed(pending) && !stop && std::chrono::steady_clock::now() < until &&
           dbus_connection_read_write_dispatch(bus, 100)) {
    }
    if (DBusMessage* reply = dbus_pending_call_get_completed(pending) ? dbus_pending_call_steal_reply(pending) : nullptr) {
      // The content of a normal reply is not read: that one came at all is the answer, and `why`
      // stays empty.
      if (dbus_set_error_from_message(&err, reply)) why = Why(err);
      dbus_message_unref(reply);
    } else {
      why = stop ? "the game ended first" : "the session bus did not answer";
      dbus_pending_call_cancel(pending);
    }
    dbus_pending_call_unref(pending);
  }
  if (call) dbus_message_unref(call);
  dbus_error_free(&err);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return why;
}

}  // namespace

struct DesktopPush::Impl {
  std::mutex mutex;
  std::deque<std::function<void()>> ready;  // completions for the main thread
  std::thread worker;
  std::atomic<bool> stop{false};
  int pending = 0;  // main thread only
  void Post(std::function<void()> fn) {
    std::lock_guard lock(mutex);
    ready.push_back(std::move(fn));
  }
};

DesktopPush::DesktopPush() : impl_(std::make_unique<Impl>()) {}

DesktopPush::~DesktopPush() {
  impl_->stop = true;
  if (impl_->worker.joinable()) impl_->worker.join();
}

void DesktopPush::CheckAndFixDependencies(std::function<void(PushDependencyStatus)> done) {
  // The bus library is part of the program; it only fails here when out of memory.
  const bool ok = dbus_threads_init_default();
  ++impl_->pending;
  impl_->Post([done = std::move(done), ok] {
    done(ok ? PushDependencyStatus::Available : PushDependencyStatus::UnavailableMissing);
  });
}

void DesktopPush::RequestPermission(std::function<void(const PushPermissionResult&)> done) {
  if (impl_->worker.joinable()) impl_->worker.join();
  ++impl_->pending;
  SessionBusCheck bus = LastSessionBusCheck();
  if (bus.state == SessionBusState::Unknown) bus = PrepareSessionBus();
  if (bus.state == SessionBusState::None || bus.state == SessionBusState::Stuck) {
    // Nothing to ask: libdbus would start a bus of its own, or wait on this one for ever.
    engine::Log::Warning("(Push) " + bus.reason + ": desktop notifications are off");
    PushPermissionResult r;
    r.outcome = PushPermissionResult::Outcome::Faulted;
    r.errors.push_back({"", "no desktop notification service answered on the session bus (" + bus.reason + ")"});
    impl_->Post([done = std::move(done), r] { done(r); });
    return;
  }
  impl_->worker = std::thread([impl = impl_.get(), done = std::move(done)] {
    PushPermissionResult r;
    const std::string why = AskNotificationService(impl->stop);
    if (why.empty()) {
      r.outcome = PushPermissionResult::Outcome::Completed;
    } else {
      r.outcome = PushPermissionResult::Outcome::Faulted;
      r.errors.push_back({"", "no desktop notification service answered on the session bus (" + why + ")"});
    }
    impl->Post([done, r] { done(r); });
  });
}

void DesktopPush::Poll() {
  std::deque<std::function<void()>> ready;
  {
    std::lock_guard lock(impl_->mutex);
    ready.swap(impl_->ready);
  }
  // The queue was emptied under the lock and runs without it, so a callback may make a new
  // request.
  for (auto& fn : ready) {
    --impl_->pending;
    fn();
  }
}

bool DesktopPush::pending() const { return impl_->pending > 0; }

}  // namespace backends::net
