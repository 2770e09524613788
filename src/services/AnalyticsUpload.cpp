#include "services/AnalyticsUpload.h"

#include <charconv>
#include <cstdio>

#include "engine/Files.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace {

uint64_t Fnv1a64(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// A missing or empty mark counts as nothing sent yet.
uint64_t ReadOffset(engine::IFiles& files) {
  auto text = files.Read(AnalyticsUpload::kSentFile);
  uint64_t v = 0;
  if (!text || text->empty()) return 0;
  auto r = std::from_chars(text->data(), text->data() + text->size(), v);
  if (r.ec != std::errc()) {
    engine::Log::Warning("(Analytics) upload mark unreadable; sending the log from its start");
    return 0;
  }
  return v;
}

// The batch sent last and not acknowledged yet, when it starts at `offset` and still lies in
// the log; 0 otherwise.
uint64_t PendingEnd(engine::IFiles& files, uint64_t offset, size_t logSize) {
  auto text = files.Read(AnalyticsUpload::kPendingFile);
  if (!text) return 0;
  uint64_t from = 0, to = 0;
  const char* p = text->data();
  const char* end = p + text->size();
  auto a = std::from_chars(p, end, from);
  if (a.ec != std::errc() || a.ptr == end || *a.ptr != ' ') return 0;
  auto b = std::from_chars(a.ptr + 1, end, to);
  if (b.ec != std::errc() || from != offset || to <= offset || to > logSize) return 0;
  return to;
}

}  // namespace

AnalyticsUpload::AnalyticsUpload(std::string url) : url_(std::move(url)) {}
AnalyticsUpload::~AnalyticsUpload() { *busy_ = true; }  // answers after this are ignored

// The result is a view into `log`, which must outlive it. With "a\nb\nc" and offset 0 the batch is
// "a\nb\n" and `end` is 4; "c" has no line feed yet.
std::string_view AnalyticsUpload::NextBatch(std::string_view log, uint64_t offset, uint64_t& end) {
  end = offset;
  if (offset >= log.size()) return {};
  size_t pos = static_cast<size_t>(offset);
  int lines = 0;
  while (lines < kMaxBatch) {
    size_t nl = log.find('\n', pos);
    if (nl == std::string_view::npos) break;  // a line still being written waits
    pos = nl + 1;
    ++lines;
  }
  end = pos;
  return log.substr(static_cast<size_t>(offset), pos - static_cast<size_t>(offset));
}

engine::Routine AnalyticsUpload::Run(engine::World& world) {
  for (;;) {
    TryUpload(world);
    co_await engine::WaitRealtime(kIntervalSeconds);
  }
}

bool AnalyticsUpload::TryUpload(engine::World& world) {
  engine::IFiles* files = world.platform.files;
  engine::IHttp* http = world.platform.http;
  if (*busy_ || !files || !http) return false;
  auto log = files->Read(kLogFile);
  if (!log) return false;
  uint64_t offset = ReadOffset(*files);
  if (offset > log->size()) {
    engine::Log::Warning("(Analytics) the log is shorter than what was sent; sending it from its start");
    offset = 0;
  }
  uint64_t end = PendingEnd(*files, offset, log->size());
  std::string_view batch;
  if (end > 0 && (*log)[static_cast<size_t>(end - 1)] == '\n') {
    // The batch whose answer was lost goes again as it was: same events, same key.
    batch = std::string_view(*log).substr(static_cast<size_t>(offset), static_cast<size_t>(end - offset));
  } else {
    batch = NextBatch(*log, offset, end);
    if (batch.empty()) return false;
    if (!files->Write(kPendingFile, std::to_string(offset) + " " + std::to_string(end)))
      engine::Log::Warning("(Analytics) cannot record the batch on its way; a retry after a crash may carry more events");
  }
  char key[40];
  std::snprintf(key, sizeof key, "%016llx-%llu", static_cast<unsigned long long>(Fnv1a64(batch)),
                static_cast<unsigned long long>(offset));
  engine::HttpRequest req;
  req.url = url_;
  req.method = "POST";
  req.body = std::string(batch);
  req.contentType = "application/x-ndjson";
  req.idempotencyKey = key;
  *busy_ = true;
  auto busy = busy_;
  http->Send(std::move(req), [busy, files, end](const engine::HttpResponse& r) {
    if (busy.use_count() == 1) return;  // the uploader is gone
    *busy = false;
    if (!r.ok) {
      // A refusal says the batch was not taken: the next try may carry more. Without an
      // answer it may have been, so the range stays.
      if (r.status >= 300) files->Write(AnalyticsUpload::kPendingFile, "");
      engine::Log::Warning("(Analytics) upload failed, the events stay for the next try: " + r.error);
      return;
    }
    if (!files->Write(AnalyticsUpload::kSentFile, std::to_string(end)))
      engine::Log::Warning("(Analytics) cannot record the upload; the batch will be sent again with the same key");
  });
  return true;
}
