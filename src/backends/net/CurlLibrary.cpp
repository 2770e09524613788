#include "backends/net/CurlLibrary.h"

#include <dlfcn.h>

#include <chrono>
#include <map>
#include <mutex>

namespace backends::net {

namespace {

template <typename Fn>
bool Find(void* handle, Fn& fn, const char* symbol) {
  void* f = ::dlsym(handle, symbol);
  if (!f) return false;
  fn = reinterpret_cast<Fn>(f);
  return true;
}

void Unavailable(CurlLoad& load, const std::string& library, const std::string& why) {
  load.why = "cannot use ";
  load.why.append(library).append(" (").append(why).append(")");
  load.note = "network requests are not available: ";
  load.note.append(load.why);
}

void Open(const std::string& library, CurlLoad& load) {
  const auto start = std::chrono::steady_clock::now();
  // Never closed: curl and its TLS library do not promise to unload cleanly.
  void* h = ::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!h) {
    const char* why = ::dlerror();
    Unavailable(load, library, why ? why : "it cannot be opened");
    return;
  }
  auto api = std::make_unique<CurlApi>();
  const char* missing = nullptr;
  auto find = [&](auto& fn, const char* symbol) {
    if (!missing && !Find(h, fn, symbol)) missing = symbol;
  };
  find(api->global_init, "curl_global_init");
  find(api->easy_strerror, "curl_easy_strerror");
  find(api->easy_init, "curl_easy_init");
  find(api->easy_setopt, "curl_easy_setopt");
  find(api->easy_getinfo, "curl_easy_getinfo");
  find(api->easy_cleanup, "curl_easy_cleanup");
  find(api->slist_append, "curl_slist_append");
  find(api->slist_free_all, "curl_slist_free_all");
  find(api->multi_init, "curl_multi_init");
  find(api->multi_cleanup, "curl_multi_cleanup");
  find(api->multi_add_handle, "curl_multi_add_handle");
  find(api->multi_remove_handle, "curl_multi_remove_handle");
  find(api->multi_perform, "curl_multi_perform");
  find(api->multi_info_read, "curl_multi_info_read");
  find(api->multi_poll, "curl_multi_poll");
  find(api->multi_wakeup, "curl_multi_wakeup");
  if (missing) {
    Unavailable(load, library, std::string("it has no ") + missing);
    return;
  }
  if (api->global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    Unavailable(load, library, "curl_global_init failed");
    return;
  }
  load.api = std::move(api);
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  load.note = "network library loaded (" + library + ") in " + std::to_string(static_cast<int>(ms + 0.5)) + " ms";
}

}  // namespace

const CurlLoad& LoadCurl(const std::string& library) {
  static std::mutex mutex;
  static std::map<std::string, std::unique_ptr<CurlLoad>> loads;
  std::lock_guard lock(mutex);
  auto& slot = loads[library];
  if (!slot) {
    slot = std::make_unique<CurlLoad>();
    Open(library, *slot);
  }
  return *slot;
}

}  // namespace backends::net
