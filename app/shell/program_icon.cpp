#include "app/shell/program_icon.h"

#include <utility>
#include <vector>

#include "foundation/client_log.h"
#include "foundation/file.h"
#include "libvint/media/bitmap.h"
#include "libvint/media/png_loader.h"
#include "platform/icon_resources.h"

namespace {

bool ReadBytes(const TTndString<char>& path, std::vector<uint8_t>& bytes) {
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen() || file.GetSize() == 0) return false;
  bytes.resize(file.GetSize());
  return file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) == bytes.size();
}

}  // namespace

bool TalmirRegisterProgramIcon(uint16_t id, const TTndString<char>& path) {
  std::vector<uint8_t> bytes;
  libvint::CBitmap bitmap;
  TTndString<char> error;
  if (!ReadBytes(path, bytes)) {
    error = "it cannot be read";
  } else if (libvint::CPngLoader().Load(bytes.data(), bytes.size(), bitmap, error)) {
    platform::SIconImage icon{bitmap.GetWidth(), bitmap.GetHeight(),
                              std::vector<uint8_t>(bitmap.GetPixels(), bitmap.GetPixels() + bitmap.GetByteSize())};
    if (platform::RegisterIconResource(id, std::move(icon))) return true;
    error = "its size and pixels disagree";
  }
  CClientLog::GetInstance()->Write(TTndString<char>::Format(
      "[TalmirRegisterProgramIcon] The program icon %s is left out: %s", path.c_str(), error.c_str()));
  return false;
}
