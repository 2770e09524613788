/*
 * Plays the pictures of a video file by pacing decoded frames against the steady clock. Open
 * returns at once, and the stream's worker then gets FFmpeg's functions from a process-wide table,
 * opens the file and repeats read, decode, scale and wait until something fails or the stream is
 * destroyed. Worker and caller meet in a one-frame slot under mutex_, where a newer frame
 * overwrites one nobody took. A failure ends the worker and is seen through failed() and error().
 */
#include "backends/media/FfmpegVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}
#include <dlfcn.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

#include "engine/Log.h"

namespace backends::media {

namespace {

// The major version comes from the headers compiled against, so the struct layouts used here match
// the library that is opened; avutil with major 58 gives libavutil.so.58.
#define PP_AV_SO(lib, major) "lib" #lib ".so." AV_STRINGIFY(major)

// FFmpeg's libraries and the ones they bring map about 24 MB and take tens of milliseconds
// to load: they are opened on the first stream's worker, not at start.
struct Av {
  decltype(&::av_strerror) strerror_;
  decltype(&::avformat_open_input) open_input;
  decltype(&::avformat_close_input) close_input;
  decltype(&::avformat_find_stream_info) find_stream_info;
  decltype(&::av_find_best_stream) find_best_stream;
  decltype(&::av_read_frame) read_frame;
  decltype(&::av_seek_frame) seek_frame;
  decltype(&::avcodec_alloc_context3) alloc_context3;
  decltype(&::avcodec_parameters_to_context) parameters_to_context;
  decltype(&::avcodec_open2) open2;
  decltype(&::avcodec_free_context) free_context;
  decltype(&::avcodec_send_packet) send_packet;
  decltype(&::avcodec_receive_frame) receive_frame;
  decltype(&::avcodec_flush_buffers) flush_buffers;
  decltype(&::av_packet_alloc) packet_alloc;
  decltype(&::av_packet_free) packet_free;
  decltype(&::av_packet_unref) packet_unref;
  decltype(&::av_frame_alloc) frame_alloc;
  decltype(&::av_frame_free) frame_free;
  decltype(&::sws_getCachedContext) getCachedContext;
  decltype(&::sws_scale) scale;
  decltype(&::sws_freeContext) freeContext;
};

struct AvLoad {
  std::unique_ptr<Av> av;  // null when it did not load
  std::string note;        // what happened, for the log
  mutable std::atomic<bool> told{false};  // the load line was logged
};

// One result is kept per library list, failures included, so a failed load is not tried again. The
// lock is held during the load, which makes a second stream wait for the first instead of loading
// twice. Entries are never erased, so the returned reference stays valid for the streams.
const AvLoad& LoadAv(const std::vector<std::string>& libs) {
  static std::mutex mutex;
  static std::map<std::vector<std::string>, std::unique_ptr<AvLoad>> loads;
  std::lock_guard lock(mutex);
  auto& slot = loads[libs];
  if (slot) return *slot;
  slot = std::make_unique<AvLoad>();
  const auto start = std::chrono::steady_clock::now();
  std::vector<void*> handles;
  for (const auto& name : libs) {
    // Never closed: FFmpeg's libraries do not promise to unload cleanly.
    void* h = ::dlopen(name.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!h) {
      const char* why = ::dlerror();
      slot->note = "video decoding is not available: " + std::string(why ? why : name);
      return *slot;
    }
    handles.push_back(h);
  }
  // Tries the libraries in turn, so callers need not know which one holds a symbol; the first miss
  // leaves its name in the note and ends the && chain below.
  auto find = [&](auto& fn, const char* symbol) {
    for (void* h : handles)
      if (void* f = ::dlsym(h, symbol)) {
        fn = reinterpret_cast<std::remove_reference_t<decltype(fn)>>(f);
        return true;
      }
    slot->note = std::string("video decoding is not available: no ") + symbol + " in the loaded libraries";
    return false;
  };
  auto av = std::make_unique<Av>();
  bool ok = find(av->strerror_, "av_strerror") && find(av->open_input, "avformat_open_input") &&
            find(av->close_input, "avformat_close_input") && find(av->find_stream_info, "avformat_find_stream_info") &&
            find(av->find_best_stream, "av_find_best_stream") && find(av->read_frame, "av_read_frame") &&
            find(av->seek_frame, "av_seek_frame") && find(av->alloc_context3, "avcodec_alloc_context3") &&
            find(av->parameters_to_context, "avcodec_parameters_to_context") && find(av->open2, "avcodec_open2") &&
            find(av->free_context, "avcodec_free_context") && find(av->send_packet, "avcodec_send_packet") &&
            find(av->receive_frame, "avcodec_receive_frame") && find(av->flush_buffers, "avcodec_flush_buffers") &&
            find(av->packet_alloc, "av_packet_alloc") && find(av->packet_free, "av_packet_free") &&
            find(av->packet_unref, "av_packet_unref") && find(av->frame_alloc, "av_frame_alloc") &&
            find(av->frame_free, "av_frame_free") && find(av->getCachedContext, "sws_getCachedContext") &&
            find(av->scale, "sws_scale") && find(av->freeContext, "sws_freeContext");
  if (!ok) return *slot;
  // Set only once every pointer is filled, so a non-null av means the whole table can be called.
  slot->av = std::move(av);
  const auto ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::string names;
  for (const auto& n : libs) names += (names.empty() ? "" : ", ") + n;
  slot->note = "video decoding loaded (" + names + ") in " + std::to_string(static_cast<int>(ms + 0.5)) + " ms";
  return *slot;
}

std::string AvError(const Av& av, int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av.strerror_(code, buf, sizeof buf);
  return buf;
}

class FfmpegStream : public IVideoStream {
 public:
  FfmpegStream(std::string path, int width, int height, const std::vector<std::string>& libs)
      : path_(std::move(path)), w_(width), h_(height), libs_(libs) {
    // Started in the body because mutex_, wake_ and stop_ are declared after worker_ and must
    // exist before Run uses them.
    worker_ = std::thread([this] { Run(); });
  }
  ~FfmpegStream() override {
    {
      // Changing stop_ under the lock keeps the worker from missing the wake-up between testing
      // stop_ and going to sleep. The join can still last as long as the FFmpeg call or library
      // load in progress.
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  bool TakeFrame(Bitmap& out) override {
    std::lock_guard lock(mutex_);
    // The log is the main thread's: the worker's load is told here, once per process.
    if (load_ && load_->av && !load_->told.exchange(true)) Log::Info(load_->note);
    if (!fresh_) return false;
    fresh_ = false;
    out.width = w_;
    out.height = h_;
    // The caller's old buffer moves into ready_, whose memory the next frame can reuse; fresh_
    // keeps those stale pixels from being handed out.
    out.rgba.swap(ready_);
    return true;
  }
  bool failed() const override { return failed_; }
  std::string error() const override {
    std::lock_guard lock(mutex_);
    return error_;
  }

 private:
  void Fail(std::string why) {
    std::lock_guard lock(mutex_);
    error_ = std::move(why);
    failed_ = true;
  }
  // Waits until `until` or the stop; false when stopping.
  bool SleepUntil(std::chrono::steady_clock::time_point until) {
    std::unique_lock lock(mutex_);
    // wait_until returns the value of stop_, hence the negation. A time already past returns at
    // once, so late frames go out without a pause rather than being skipped.
    return !wake_.wait_until(lock, until, [this] { return stop_; });
  }
  bool stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  void Run() {
    const AvLoad& load = LoadAv(libs_);
    {
      std::lock_guard lock(mutex_);
      load_ = &load;
    }
    if (!load.av) return Fail(load.note);
    av_ = load.av.get();
    AVFormatContext* fmt = nullptr;
    int rc = av_->open_input(&fmt, path_.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail("cannot open the file: " + AvError(*av_, rc));
    Decode(fmt);
    av_->close_input(&fmt);
  }

  void Decode(AVFormatContext* fmt) {
    int rc = av_->find_stream_info(fmt, nullptr);
    if (rc < 0) return Fail("no stream information: " + AvError(*av_, rc));
    const AVCodec* codec = nullptr;
    const int stream = av_->find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return Fail("no video stream");
    AVStream* st = fmt->streams[stream];
    AVCodecContext* ctx = av_->alloc_context3(codec);
    if (!ctx) return Fail("out of memory");
    av_->parameters_to_context(ctx, st->codecpar);
    ctx->thread_count = 1;
    if ((rc = av_->open2(ctx, codec, nullptr)) < 0) {
      av_->free_context(&ctx);
      return Fail("cannot open the decoder: " + AvError(*av_, rc));
    }
    AVPacket* pkt = av_->packet_alloc();
    AVFrame* frame = av_->frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(w_) * h_ * 4);
    const double timeBase = av_q2d(st->time_base);
    // Seconds per frame, used where timestamps are missing or do not advance: a rate of 25/1 gives
    // 0.04, an unknown rate falls back to 1/30.
    double frameStep = st->avg_frame_rate.num > 0 ? 1.0 / av_q2d(st->avg_frame_rate) : 1.0 / 30;
    auto passStart = std::chrono::steady_clock::now();
    int64_t shownTotal = 0, shownThisPass = 0;
    double lastT = -1;
    while (!stopping()) {
      rc = av_->read_frame(fmt, pkt);
      if (rc < 0) {
        // End of the file (or of what is readable): loop from the start.
        av_->send_packet(ctx, nullptr);
        // The null packet makes the decoder give up the frames it still holds. Show's result is
        // not needed: after a stop each wait returns at once and the outer loop ends.
        while (av_->receive_frame(ctx, frame) == 0) Show(frame, sws, pixels, timeBase, frameStep, passStart, lastT,
                                                            shownThisPass);
        // A pass without a picture would otherwise repeat forever without waiting.
        if (shownThisPass == 0) {
          Fail(shownTotal == 0 ? "no frame of it decodes" : "the file stopped decoding");
          break;
        }
        shownTotal += shownThisPass;
        shownThisPass = 0;
        if (av_->seek_frame(fmt, stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
          Fail("cannot go back to its start to loop");
          break;
        }
        // A drained decoder accepts no more packets until it is flushed.
        av_->flush_buffers(ctx);
        // The last frame was just shown, so the next pass starts one step later to give it its
        // time on screen; at 25 frames a second that is 40 ms.
        passStart = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameStep));
        // Below zero, so that a first timestamp of 0 counts as later than it.
        lastT = -1;
        continue;
      }
      if (pkt->stream_index == stream && av_->send_packet(ctx, pkt) >= 0) {
        // A packet may yield no frame or several. The break leaves only this loop, so the packet
        // is still released before stopping() is tested.
        while (av_->receive_frame(ctx, frame) == 0)
          if (!Show(frame, sws, pixels, timeBase, frameStep, passStart, lastT, shownThisPass)) break;
      }
      av_->packet_unref(pkt);
    }
    av_->freeContext(sws);
    av_->frame_free(&frame);
    av_->packet_free(&pkt);
    av_->free_context(&ctx);
  }

  // Scales one decoded frame and hands it over at its time; false when stopping.
  bool Show(AVFrame* frame, SwsContext*& sws, std::vector<uint8_t>& pixels, double timeBase, double frameStep,
            std::chrono::steady_clock::time_point passStart, double& lastT, int64_t& shown) {
    // The scaler is reused while size and format stay the same and replaced when they change
    // mid-file. Without one the frame is skipped and not counted, so a file that never scales ends
    // as a failure in Decode.
    sws = av_->getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w_, h_,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return true;
    uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int stride[4] = {w_ * 4, 0, 0, 0};
    av_->scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
    double t = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp * timeBase : lastT + frameStep;
    // Keeps times strictly rising: after 0.08 with a step of 0.04, a frame stamped 0.08 again is
    // moved to 0.12.
    if (t <= lastT) t = lastT + frameStep;
    lastT = t;
    if (!SleepUntil(passStart + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                    std::chrono::duration<double>(std::max(0.0, t))))) return false;
    {
      std::lock_guard lock(mutex_);
      ready_ = pixels;
      fresh_ = true;
    }
    ++shown;
    return true;
  }

  std::string path_;
  int w_, h_;
  std::vector<std::string> libs_;
  const AvLoad* load_ = nullptr;  // under mutex_
  const Av* av_ = nullptr;        // worker only
  std::thread worker_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  bool stop_ = false;
  std::atomic<bool> failed_{false};
  std::string error_;
  std::vector<uint8_t> ready_;
  bool fresh_ = false;
};

}  // namespace

FfmpegVideo::FfmpegVideo()
    : FfmpegVideo({PP_AV_SO(avutil, LIBAVUTIL_VERSION_MAJOR), PP_AV_SO(avcodec, LIBAVCODEC_VERSION_MAJOR),
                   PP_AV_SO(avformat, LIBAVFORMAT_VERSION_MAJOR), PP_AV_SO(swscale, LIBSWSCALE_VERSION_MAJOR)}) {}

// Problems with the file or the libraries do not show here but later, through failed(). The stream
// copies the library list, so it may outlive this object.
std::unique_ptr<IVideoStream> FfmpegVideo::Open(const std::string& nativePath, int width, int height) {
  return std::make_unique<FfmpegStream>(nativePath, width, height, libraries_);
}

}  // namespace backends::media
