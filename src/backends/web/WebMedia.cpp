/*
 * Connects the engine's picture and video interfaces to decoding done by the page. Picture bytes
 * leave under a token, and the pump matches finished tokens to the callbacks waiting for them.
 * Videos are checked by their header, opened on the page and polled for their frame count. The
 * engine receives bitmaps holding a size and a shared picture handle, not pixels.
 */
#include "backends/web/WebMedia.h"

#include <emscripten/emscripten.h>

#include <cstdlib>
#include <map>

// The slice copies the bytes, because the decode ends after the caller's string is gone.
EM_JS(void, pp_media_decode, (int token, const uint8_t* bytes, int len),
      { Module.ppMedia.decode(token, HEAPU8.slice(bytes, bytes + len)); });
// The next finished decode: info = {token, picture id (0: not an image), width, height}.
EM_JS(int, pp_media_next_decode, (int32_t* info), { return Module.ppMedia.nextDecode(info); });
EM_JS(void, pp_media_release, (int id), { Module.ppMedia.release(id); });
EM_JS(int, pp_media_video_open, (const uint8_t* bytes, int len, const char* type),
      { return Module.ppMedia.videoOpen(HEAPU8.slice(bytes, bytes + len), UTF8ToString(type)); });
// info = {frames presented, failed, width, height}; a failure's text is malloc'd into *error.
EM_JS(void, pp_media_video_state, (int id, int32_t* info, char** error), { Module.ppMedia.videoState(id, info, error); });
EM_JS(void, pp_media_pause_all, (int paused), { Module.ppMedia.pauseAll(!!paused); });

namespace backends::web {

namespace {

// Owns one page picture id and releases it when the last shared holder goes, so a bitmap may
// outlive the stream it came from.
struct PagePicture : engine::ExternalPicture {
  explicit PagePicture(int pictureId) { id = pictureId; }
  ~PagePicture() override { pp_media_release(id); }
};

std::map<int, engine::Bitmaps::Done>& Decodes() {
  static std::map<int, engine::Bitmaps::Done> waiting;
  return waiting;
}

class WebVideoStream : public engine::IVideoStream {
 public:
  WebVideoStream(int id, int width, int height) : picture_(std::make_shared<PagePicture>(id)), w_(width), h_(height) {}
  explicit WebVideoStream(std::string error) : error_(std::move(error)) {}

  // Compares the page's frame count with the last one taken, so frames missed between calls
  // collapse into one: with shown_ at 4 and frames_ at 7, one bitmap is returned and shown_
  // becomes 7.
  bool TakeFrame(engine::Bitmap& out) override {
    if (!picture_ || !Refresh()) return false;
    if (frames_ == shown_) return false;
    shown_ = frames_;
    out = {};
    out.width = w_;
    out.height = h_;
    out.external = picture_;
    return true;
  }
  bool failed() const override {
    // A failure is learned only by asking the page, so this const query has to update the state
    // first.
    const_cast<WebVideoStream*>(this)->Refresh();
    return !error_.empty();
  }
  std::string error() const override { return error_; }

 private:
  // False once the video failed.
  bool Refresh() {
    if (!picture_) return false;
    int32_t info[4] = {};
    char* error = nullptr;
    pp_media_video_state(picture_->id, info, &error);
    frames_ = info[0];
    if (info[1]) {
      error_ = error ? error : "the browser cannot play it";
      // Drops the stream's own hold; later calls then stop at the null check and error_ keeps its
      // text.
      picture_.reset();
    }
    std::free(error);
    return picture_ != nullptr;
  }
  std::shared_ptr<PagePicture> picture_;
  int w_ = 0, h_ = 0;
  int frames_ = 0, shown_ = 0;
  std::string error_;
};

}  // namespace

void BindBrowserDecoder() {
  engine::Bitmaps::SetLaterDecoder([](std::string bytes, engine::Bitmaps::Done done) {
    static int next = 1;
    const int token = next++;
    // Stored before the bytes go out, so the token is known whenever the page reports it.
    Decodes().emplace(token, std::move(done));
    pp_media_decode(token, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int>(bytes.size()));
  });
}

void PumpBrowserDecodes() {
  for (;;) {
    int32_t info[4] = {};
    if (!pp_media_next_decode(info)) break;
    auto it = Decodes().find(info[0]);
    if (it == Decodes().end()) {
      // No PagePicture will own this id, so it is released by hand.
      if (info[1]) pp_media_release(info[1]);
      continue;
    }
    // Taken out of the map before it runs, so a callback may start another decode, which adds to
    // the same map.
    engine::Bitmaps::Done done = std::move(it->second);
    Decodes().erase(it);
    if (!info[1]) {
      done(std::nullopt);
      continue;
    }
    engine::Bitmap b;
    b.width = info[2];
    b.height = info[3];
    b.external = std::make_shared<PagePicture>(info[1]);
    done(std::move(b));
  }
}

void PauseVideos(bool paused) { pp_media_pause_all(paused ? 1 : 0); }

std::string CheckVideoFile(std::string_view b) {
  // The unsigned cast matters: where char is signed, a byte such as 0xA3 would be negative and
  // never match.
  auto at = [&](size_t i) { return static_cast<unsigned char>(b[i]); };
  if (b.size() >= 12 && b.substr(4, 4) == "ftyp") return {};
  if (b.size() >= 4 && at(0) == 0x1A && at(1) == 0x45 && at(2) == 0xDF && at(3) == 0xA3) return {};
  return "not an MP4 or WebM video";
}

std::unique_ptr<engine::IVideoStream> WebVideo::Open(const std::string& nativePath, int width, int height) {
  auto bytes = files_.Read(nativePath);
  if (!bytes) return std::make_unique<WebVideoStream>("no such file");
  if (std::string why = CheckVideoFile(*bytes); !why.empty()) return std::make_unique<WebVideoStream>(why);
  // The check above guarantees at least 4 bytes, so substr(4, 4) cannot throw; at exactly 4 it is
  // empty.
  const char* type = bytes->substr(4, 4) == "ftyp" ? "video/mp4" : "video/webm";
  const int id = pp_media_video_open(reinterpret_cast<const uint8_t*>(bytes->data()), static_cast<int>(bytes->size()), type);
  return std::make_unique<WebVideoStream>(id, width, height);
}

}  // namespace backends::web
