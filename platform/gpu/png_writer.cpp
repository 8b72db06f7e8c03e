#include "platform/gpu/png_writer.h"

#include <png.h>

#include <cstddef>
#include <span>

#include "platform/fs.h"

namespace platform::gpu {

namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}

void FlushNothing(png_structp) {}

// libpng reports errors by longjmp; only plain data lives across setjmp here.
bool Encode(const SRgbaImage& image, std::vector<uint8_t>* out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return false;
  }
  png_set_write_fn(png, out, AppendBytes, FlushNothing);
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const size_t pitch = static_cast<size_t>(image.width) * 4;
  for (int32_t y = 0; y < image.height; ++y) {
    png_write_row(png, const_cast<png_bytep>(image.pixels.data() + static_cast<size_t>(y) * pitch));
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return true;
}

}  // namespace

std::optional<std::vector<uint8_t>> EncodePng(const SRgbaImage& image) {
  if (image.width < 1 || image.height < 1) return std::nullopt;
  if (image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    return std::nullopt;
  }
  std::vector<uint8_t> bytes;
  if (!Encode(image, &bytes)) return std::nullopt;
  return bytes;
}

bool WritePngFile(const std::string& path, const SRgbaImage& image) {
  const std::optional<std::vector<uint8_t>> bytes = EncodePng(image);
  if (!bytes) return false;
  return fs::ReplaceWhole(path, std::as_bytes(std::span(*bytes)));
}

}  // namespace platform::gpu
