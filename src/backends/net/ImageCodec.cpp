/*
 * Turns PNG or JPEG bytes into RGBA pixels and pixels back into PNG, using stb. Both functions
 * check sizes before they hand a buffer to stb, and both report failure through an empty result.
 */
#include "backends/net/ImageCodec.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>


namespace backends::net {

std::optional<DecodedImage> DecodeImage(std::string_view bytes, std::string* error) {
  auto fail = [&](std::string why) -> std::optional<DecodedImage> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  // stb takes the length as an int, so larger inputs are refused before the cast.
  if (bytes.empty() || bytes.size() > static_cast<size_t>(INT32_MAX)) return fail("not an image (no data)");
  const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  const int len = static_cast<int>(bytes.size());
  int w = 0, h = 0, comp = 0;
  // Reads just the header, so the size limit applies before memory for the pixels is allocated.
  if (!stbi_info_from_memory(data, len, &w, &h, &comp)) return fail("not an image");
  if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide)
    return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is too large");
  // The final 4 asks for RGBA whatever the source has; `comp` still receives the source's own
  // channel count.
  stbi_uc* pixels = stbi_load_from_memory(data, len, &w, &h, &comp, 4);
  if (!pixels) return fail(std::string("not a readable image: ") + stbi_failure_reason());
  DecodedImage out;
  out.width = w;
  out.height = h;
  out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
  stbi_image_free(pixels);
  return out;
}

std::string EncodePng(const DecodedImage& image) {
  // stb reads height rows of width * 4 bytes without knowing the buffer's size: a 2x2 image must
  // hold exactly 16 bytes.
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != static_cast<size_t>(image.width) * image.height * 4)
    return {};
  std::string out;
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  if (!stbi_write_png_to_func(append, &out, image.width, image.height, 4, image.rgba.data(), image.width * 4))
    return {};
  return out;
}

}  // namespace backends::net
