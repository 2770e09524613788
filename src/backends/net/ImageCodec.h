#pragma once
// PNG/JPEG decoding and PNG encoding (stb). Pure functions: safe on any thread.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace backends::net {


struct DecodedImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4, top row first
};

// Images larger than this on a side are refused before their pixels are decoded.
constexpr int kMaxImageSide = 4096;

// Nullopt (with `error` set) when the bytes are not a readable PNG or JPEG of a sane size.
std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error = nullptr);
// Empty on failure.
std::string EncodePng(const DecodedImage& image);

}  // namespace backends::net
