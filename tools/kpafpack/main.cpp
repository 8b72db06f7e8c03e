// Packs PNG frames into a packed frame-animation file:
//   kpafpack [--fps N] [--fast] output.kpaf frame0.png frame1.png ...
// Every frame must have the first one's size. --fast uses LZ4's default
// encoder instead of its high-compression one.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "libvint/media/bitmap.h"
#include "libvint/media/png_loader.h"
#include "platform/fs.h"
#include "tools/kpafpack/packed_frames_writer.h"

namespace {

struct SOptions {
  int32_t framesPerSecond = 30;
  bool high = true;
  std::string output;
  std::vector<std::string> inputs;
};

int Usage() {
  std::fprintf(stderr, "usage: kpafpack [--fps N] [--fast] output.kpaf frame.png...\n");
  return 2;
}

bool ParseOptions(int argc, char** argv, SOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--fps" && i + 1 < argc) {
      const char* text = argv[++i];
      char* end = nullptr;
      const long fps = std::strtol(text, &end, 10);
      if (end == text || *end != '\0' || fps < -1000000 || fps > 1000000) return false;
      options.framesPerSecond = static_cast<int32_t>(fps);
    } else if (argument == "--fast") {
      options.high = false;
    } else if (options.output.empty()) {
      options.output = argument;
    } else {
      options.inputs.push_back(argument);
    }
  }
  return !options.output.empty() && !options.inputs.empty();
}

bool ReadFile(const std::string& path, std::vector<uint8_t>& bytes) {
  // A folder opens as a stream but fails on the first read.
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

// The PNG's pixels as RGBA; false with a message when it cannot be read.
bool LoadFrame(const std::string& path, int32_t& width, int32_t& height, std::vector<uint8_t>& rgba) {
  std::vector<uint8_t> bytes;
  if (!ReadFile(path, bytes)) {
    std::fprintf(stderr, "kpafpack: cannot read %s\n", path.c_str());
    return false;
  }
  libvint::CPngLoader loader;
  libvint::CBitmap bitmap;
  TTndString<char> error;
  if (!loader.Load(bytes.data(), bytes.size(), bitmap, error)) {
    std::fprintf(stderr, "kpafpack: %s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  width = bitmap.GetWidth();
  height = bitmap.GetHeight();
  rgba.assign(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetByteSize());
  return true;
}

// An output that is one of the frames would be lost before it is read.
bool OutputIsAnInput(const SOptions& options) {
  for (const std::string& input : options.inputs) {
    std::error_code error;
    if (std::filesystem::equivalent(options.output, input, error)) {
      std::fprintf(stderr, "kpafpack: the output %s is one of the frames\n", options.output.c_str());
      return true;
    }
  }
  return false;
}

int Pack(int argc, char** argv) {
  SOptions options;
  if (!ParseOptions(argc, argv, options)) return Usage();
  if (OutputIsAnInput(options)) return 1;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<std::vector<uint8_t>> frames;
  for (const std::string& input : options.inputs) {
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    frames.emplace_back();
    if (!LoadFrame(input, frameWidth, frameHeight, frames.back())) return 1;
    if (frames.size() == 1) {
      width = frameWidth;
      height = frameHeight;
    } else if (frameWidth != width || frameHeight != height) {
      std::fprintf(stderr, "kpafpack: %s is %dx%d, not %dx%d\n", input.c_str(), frameWidth, frameHeight, width, height);
      return 1;
    }
  }
  const std::vector<uint8_t> file =
      kpafpack::WritePackedFrames(width, height, options.framesPerSecond, frames, options.high);
  if (file.empty()) {
    std::fprintf(stderr, "kpafpack: the frames do not compress\n");
    return 1;
  }
  // Whole or not at all: a full disk leaves no cut file behind.
  if (!platform::fs::ReplaceWhole(options.output, std::as_bytes(std::span<const uint8_t>(file)))) {
    std::fprintf(stderr, "kpafpack: cannot write %s: %s\n", options.output.c_str(), std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace

// Nothing escapes as an exception: whatever stops the run is one line.
int main(int argc, char** argv) {
  try {
    return Pack(argc, argv);
  } catch (const std::exception& exception) {
    std::fprintf(stderr, "kpafpack: %s\n", exception.what());
  }
  return 1;
}
