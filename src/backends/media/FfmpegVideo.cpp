#include "backends/media/FfmpegVideo.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace backends::media {

namespace {

std::string AvError(int code) {
  char buf[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buf, sizeof buf);
  return buf;
}

class FfmpegStream : public IVideoStream {
 public:
  FfmpegStream(std::string path, int width, int height) : path_(std::move(path)), w_(width), h_(height) {
    worker_ = std::thread([this] { Run(); });
  }
  ~FfmpegStream() override {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    worker_.join();
  }

  bool TakeFrame(Bitmap& out) override {
    std::lock_guard lock(mutex_);
    if (!fresh_) return false;
    fresh_ = false;
    out.width = w_;
    out.height = h_;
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
    return !wake_.wait_until(lock, until, [this] { return stop_; });
  }
  bool stopping() {
    std::lock_guard lock(mutex_);
    return stop_;
  }

  void Run() {
    AVFormatContext* fmt = nullptr;
    int rc = avformat_open_input(&fmt, path_.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail("cannot open the file: " + AvError(rc));
    Decode(fmt);
    avformat_close_input(&fmt);
  }

  void Decode(AVFormatContext* fmt) {
    int rc = avformat_find_stream_info(fmt, nullptr);
    if (rc < 0) return Fail("no stream information: " + AvError(rc));
    const AVCodec* codec = nullptr;
    const int stream = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (stream < 0 || !codec) return Fail("no video stream");
    AVStream* st = fmt->streams[stream];
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return Fail("out of memory");
    avcodec_parameters_to_context(ctx, st->codecpar);
    ctx->thread_count = 1;
    if ((rc = avcodec_open2(ctx, codec, nullptr)) < 0) {
      avcodec_free_context(&ctx);
      return Fail("cannot open the decoder: " + AvError(rc));
    }
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    SwsContext* sws = nullptr;
    std::vector<uint8_t> pixels(static_cast<size_t>(w_) * h_ * 4);
    const double timeBase = av_q2d(st->time_base);
    double frameStep = st->avg_frame_rate.num > 0 ? 1.0 / av_q2d(st->avg_frame_rate) : 1.0 / 30;
    auto passStart = std::chrono::steady_clock::now();
    int64_t shownTotal = 0, shownThisPass = 0;
    double lastT = -1;
    while (!stopping()) {
      rc = av_read_frame(fmt, pkt);
      if (rc < 0) {
        // End of the file (or of what is readable): loop from the start.
        avcodec_send_packet(ctx, nullptr);
        while (avcodec_receive_frame(ctx, frame) == 0) Show(frame, sws, pixels, timeBase, frameStep, passStart, lastT,
                                                            shownThisPass);
        if (shownThisPass == 0) {
          Fail(shownTotal == 0 ? "no frame of it decodes" : "the file stopped decoding");
          break;
        }
        shownTotal += shownThisPass;
        shownThisPass = 0;
        if (av_seek_frame(fmt, stream, 0, AVSEEK_FLAG_BACKWARD) < 0) {
          Fail("cannot go back to its start to loop");
          break;
        }
        avcodec_flush_buffers(ctx);
        passStart = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(frameStep));
        lastT = -1;
        continue;
      }
      if (pkt->stream_index == stream && avcodec_send_packet(ctx, pkt) >= 0) {
        while (avcodec_receive_frame(ctx, frame) == 0)
          if (!Show(frame, sws, pixels, timeBase, frameStep, passStart, lastT, shownThisPass)) break;
      }
      av_packet_unref(pkt);
    }
    sws_freeContext(sws);
    av_frame_free(&frame);
    av_packet_free(&pkt);
    avcodec_free_context(&ctx);
  }

  // Scales one decoded frame and hands it over at its time; false when stopping.
  bool Show(AVFrame* frame, SwsContext*& sws, std::vector<uint8_t>& pixels, double timeBase, double frameStep,
            std::chrono::steady_clock::time_point passStart, double& lastT, int64_t& shown) {
    sws = sws_getCachedContext(sws, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w_, h_,
                               AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!sws) return true;
    uint8_t* dst[4] = {pixels.data(), nullptr, nullptr, nullptr};
    int stride[4] = {w_ * 4, 0, 0, 0};
    sws_scale(sws, frame->data, frame->linesize, 0, frame->height, dst, stride);
    double t = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp * timeBase : lastT + frameStep;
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

std::unique_ptr<IVideoStream> FfmpegVideo::Open(const std::string& nativePath, int width, int height) {
  return std::make_unique<FfmpegStream>(nativePath, width, height);
}

}  // namespace backends::media
