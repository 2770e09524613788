#pragma once
#include <chrono>
#include <string>
#include <thread>

#include "backends/net/ImageCodec.h"
#include "engine/Http.h"
#include "engine/World.h"

namespace nettest {

// Polls until nothing is in flight; false after `seconds` of real time.
inline bool Drain(engine::IHttp& http, double seconds = 5) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (http.InFlight() > 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    http.Poll();
  }
  return true;
}

// Runs frames of the world (1/60 s each) until nothing is in flight and `frames` more have run.
// `inFlightStep` is the game time each frame takes while a request is out; a test that counts game
// time passes 0 so a slow machine does not move its clock on.
inline bool RunUntilIdle(engine::World& world, engine::IHttp& http, double seconds = 5, int settle = 3,
                         float inFlightStep = 1.0f / 60) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  int quiet = 0;
  while (quiet < settle) {
    if (std::chrono::steady_clock::now() > end) return false;
    world.Step(http.InFlight() == 0 ? 1.0f / 60 : inFlightStep);
    if (http.InFlight() == 0) ++quiet;
    else {
      quiet = 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  return true;
}

// A small solid-colour PNG.
inline std::string Png(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  backends::net::DecodedImage img;
  img.width = w;
  img.height = h;
  img.rgba.resize(static_cast<size_t>(w) * h * 4);
  for (size_t i = 0; i < img.rgba.size(); i += 4) {
    img.rgba[i] = r;
    img.rgba[i + 1] = g;
    img.rgba[i + 2] = b;
    img.rgba[i + 3] = 255;
  }
  return backends::net::EncodePng(img);
}

}  // namespace nettest
