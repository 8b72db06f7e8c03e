#include "libvint/media/jpeg_loader.h"

#include <csetjmp>
#include <cstddef>
#include <cstdio>

#include <jpeglib.h>

#include "libvint/media/bitmap.h"

namespace libvint {

namespace {

// A progressive stream may hold any number of scans; real files have a few
// dozen at most, so more than this is an attack on decoding time.
constexpr int kMaxScans = 1000;

// The decoder with the jump target its error handler returns to. Only plain
// data lives here: longjmp skips destructors.
struct SJpegState {
  jpeg_decompress_struct cinfo;
  jpeg_error_mgr errorManager;
  jpeg_progress_mgr progress;
  jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
};

SJpegState& StateOf(j_common_ptr cinfo) {
  return *reinterpret_cast<SJpegState*>(reinterpret_cast<char*>(cinfo) - offsetof(SJpegState, cinfo));
}

[[noreturn]] void OnError(j_common_ptr cinfo) {
  SJpegState& state = StateOf(cinfo);
  (*cinfo->err->format_message)(cinfo, state.message);
  longjmp(state.jump, 1);
}

void OnMessage(j_common_ptr cinfo, int level) {
  // Level -1 is a warning about corrupt or missing data: refuse the image.
  if (level < 0) {
    OnError(cinfo);
  }
}

void OnProgress(j_common_ptr cinfo) {
  const auto* decompress = reinterpret_cast<j_decompress_ptr>(cinfo);
  if (decompress->input_scan_number > kMaxScans) {
    SJpegState& state = StateOf(cinfo);
    std::snprintf(state.message, sizeof(state.message), "more than %d scans", kMaxScans);
    longjmp(state.jump, 1);
  }
}

// Runs the decoder; on failure the decoder's message is in state.message.
bool Decode(SJpegState& state, const uint8_t* data, size_t size, CBitmap& bitmap) {
  if (setjmp(state.jump) != 0) {
    return false;
  }
  jpeg_create_decompress(&state.cinfo);
  state.cinfo.progress = &state.progress;
  jpeg_mem_src(&state.cinfo, data, static_cast<unsigned long>(size));
  jpeg_read_header(&state.cinfo, TRUE);
  if (state.cinfo.jpeg_color_space == JCS_CMYK || state.cinfo.jpeg_color_space == JCS_YCCK) {
    std::snprintf(state.message, sizeof(state.message), "CMYK images are not supported");
    return false;
  }
  if (!CBitmap::IsAcceptableSize(state.cinfo.image_width, state.cinfo.image_height)) {
    std::snprintf(state.message, sizeof(state.message), "image of %ux%u pixels is too large", state.cinfo.image_width,
                  state.cinfo.image_height);
    return false;
  }
  state.cinfo.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&state.cinfo);
  if (!bitmap.Allocate(static_cast<int32_t>(state.cinfo.output_width),
                       static_cast<int32_t>(state.cinfo.output_height))) {
    std::snprintf(state.message, sizeof(state.message), "out of memory");
    return false;
  }
  while (state.cinfo.output_scanline < state.cinfo.output_height) {
    JSAMPROW row = bitmap.GetRow(static_cast<int32_t>(state.cinfo.output_scanline));
    jpeg_read_scanlines(&state.cinfo, &row, 1);
  }
  jpeg_finish_decompress(&state.cinfo);
  return true;
}

}  // namespace

bool CJpegLoader::CanLoad(const uint8_t* data, size_t size) const {
  return size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff;
}

bool CJpegLoader::Load(const uint8_t* data, size_t size, CBitmap& bitmap, TTndString<char>& error) const {
  bitmap.Clear();
  if (!CanLoad(data, size)) {
    error = "not a JPEG file";
    return false;
  }
  SJpegState state{};
  state.cinfo.err = jpeg_std_error(&state.errorManager);
  state.errorManager.error_exit = OnError;
  state.errorManager.emit_message = OnMessage;
  state.progress.progress_monitor = OnProgress;
  const bool decoded = Decode(state, data, size, bitmap);
  jpeg_destroy_decompress(&state.cinfo);
  if (!decoded) {
    error = state.message;
    bitmap.Clear();
  }
  return decoded;
}

}  // namespace libvint
