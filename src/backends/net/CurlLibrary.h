#pragma once
// libcurl opened at run time. It and the TLS, Kerberos and LDAP libraries it brings map about
// 8 MB, and a session may send nothing: CurlHttp opens it on its first request, not at exec.
#include <curl/curl.h>

#include <atomic>
#include <memory>
#include <string>

namespace backends::net {

// The functions CurlHttp calls; the header gives their types and constants.
struct CurlApi {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_wakeup) multi_wakeup;
};

struct CurlLoad {
  std::unique_ptr<CurlApi> api;  // null when the library could not be used
  std::string why;               // then why, for each request's error
  std::string note;              // what happened, for the log
  mutable std::atomic<bool> told{false};  // the note was logged
};

// Opens `library` (a file name or path) and runs curl_global_init, once per process and name;
// later calls return the same load. Thread-safe; the library is never closed.
const CurlLoad& LoadCurl(const std::string& library);

}  // namespace backends::net
