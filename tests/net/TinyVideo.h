/*
 * Encodes synthetic frames with libavcodec and muxes them into an mp4 through libavformat, all in
 * one function that returns false when setup or handing a frame to the encoder fails. The order of
 * steps matters: the encoder is opened before its parameters are copied to the stream, the header
 * is written before the packets, and the encoder is drained before the trailer.
 */
#pragma once
// Writes a small MPEG-4 video (moving colour bars) for the player's tests and benchmarks.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <string>

namespace nettest {

inline bool WriteTinyMp4(const std::string& path, int w, int h, int frames, int fps) {
  AVFormatContext* fmt = nullptr;
  if (avformat_alloc_output_context2(&fmt, nullptr, "mp4", path.c_str()) < 0) return false;
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
  AVStream* st = codec ? avformat_new_stream(fmt, nullptr) : nullptr;
  AVCodecContext* ctx = codec ? avcodec_alloc_context3(codec) : nullptr;
  bool ok = st && ctx;
  if (ok) {
    ctx->width = w;
    ctx->height = h;
    ctx->pix_fmt = AV_PIX_FMT_YUV420P;
    ctx->time_base = {1, fps};
    ctx->framerate = {fps, 1};
    ctx->gop_size = 10;
    ctx->bit_rate = 400000;
    // mp4 keeps the codec headers in the container instead of in the packets, and the encoder has
    // to know this before it is opened.
    if (fmt->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(st->codecpar, ctx) >= 0;
    st->time_base = ctx->time_base;
  }
  ok = ok && avio_open(&fmt->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(fmt, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* pkt = av_packet_alloc();
  if (ok) {
    frame->format = ctx->pix_fmt;
    frame->width = w;
    frame->height = h;
    ok = av_frame_get_buffer(frame, 0) >= 0;
  }
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, pkt) == 0) {
      // Encoder timestamps count frames in units of 1/fps; the muxer may choose another stream
      // time base while writing the header.
      av_packet_rescale_ts(pkt, ctx->time_base, st->time_base);
      pkt->stream_index = st->index;
      av_interleaved_write_frame(fmt, pkt);
    }
  };
  for (int i = 0; ok && i < frames; ++i) {
    // The encoder may still hold a reference to this buffer from the previous round.
    av_frame_make_writable(frame);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) frame->data[0][y * frame->linesize[0] + x] = static_cast<uint8_t>((x + i * 4) % 256);
    for (int y = 0; y < h / 2; ++y)
      for (int x = 0; x < w / 2; ++x) {
        frame->data[1][y * frame->linesize[1] + x] = static_cast<uint8_t>(128 + y);
        frame->data[2][y * frame->linesize[2] + x] = static_cast<uint8_t>(64 + x);
      }
    frame->pts = i;
    ok = avcodec_send_frame(ctx, frame) >= 0;
    drain();
  }
  if (ok) {
    // A null frame makes the encoder give up the packets it has held back.
    avcodec_send_frame(ctx, nullptr);
    drain();
    av_write_trailer(fmt);
  }
  av_packet_free(&pkt);
  av_frame_free(&frame);
  avcodec_free_context(&ctx);
  if (fmt->pb) avio_closep(&fmt->pb);
  avformat_free_context(fmt);
  return ok;
}

}  // namespace nettest
