#include "libvint/media/internal/asset_decoder.h"

#include <new>
#include <utility>

#include "foundation/file.h"
#include "libvint/media/bitmap.h"
#include "libvint/media/bitmap_loaders.h"
#include "libvint/media/font_face.h"
#include "libvint/media/sound.h"
#include "libvint/media/texture_atlas.h"
#include "libvint/render/video_driver.h"

namespace libvint {

namespace {

bool ReadWholeFile(const TTndString<char>& path, std::vector<uint8_t>& bytes, TTndString<char>& error) {
  CTndFile file(path, kTndFileRead | kTndFileBinary);
  if (!file.IsOpen()) {
    error = TTndString<char>::Format("cannot open '%s'", path.c_str());
    return false;
  }
  try {
    bytes.resize(file.GetSize());
  } catch (const std::bad_alloc&) {
    error = "out of memory";
    return false;
  }
  if (file.Read(bytes.data(), static_cast<uint32_t>(bytes.size())) != bytes.size()) {
    error = TTndString<char>::Format("cannot read '%s'", path.c_str());
    return false;
  }
  return true;
}

std::shared_ptr<ITexture> MakeTexture(const std::vector<uint8_t>& bytes, const SAssetItem& item, IVideoDriver& driver,
                                      const CBitmapLoaders& loaders, TTndString<char>& error) {
  CBitmap bitmap;
  if (!loaders.Load(bytes.data(), bytes.size(), bitmap, error)) {
    return nullptr;
  }
  const int32_t width = bitmap.GetWidth();
  const int32_t height = bitmap.GetHeight();
  std::shared_ptr<ITexture> texture =
      driver.CreateTextureFromRgba(bitmap.TakePixels(), width, height, item.smoothing, item.mipmaps, item.duplicate);
  if (texture == nullptr) {
    error = "the driver made no texture";
  }
  return texture;
}

// An atlas's page lies beside its description. Its name comes from the file,
// which may have been downloaded: it may name a file in that folder or below,
// never an absolute, virtual or parent path.
bool PagePath(const SAssetItem& item, const TTndString<char>& imagePath, TTndString<char>& path,
              TTndString<char>& error) {
  const bool unsafe = imagePath.empty() || imagePath.front() == '/' || imagePath.find(':') != TTndString<char>::npos ||
                      imagePath.find('\\') != TTndString<char>::npos || imagePath == ".." ||
                      imagePath.starts_with("../") || imagePath.find("/../") != TTndString<char>::npos ||
                      imagePath.ends_with("/..");
  if (unsafe) {
    error = TTndString<char>::Format("the page path '%s' leaves the atlas's folder", imagePath.c_str());
    return false;
  }
  const size_t slash = item.file.find_last_of('/');
  path = imagePath;
  if (slash != TTndString<char>::npos) {
    path.insert(0, item.file, 0, slash + 1);
  }
  return true;
}

bool DecodeAtlas(const SAssetItem& item, IVideoDriver& driver, const CBitmapLoaders& loaders, SLoadedAsset& loaded,
                 TTndString<char>& error) {
  TTndString<char> imagePath;
  std::vector<CTextureAtlas::SFrameDescription> frames;
  if (!CTextureAtlas::Parse(reinterpret_cast<const char*>(item.bytes.data()), item.bytes.size(), imagePath, frames,
                            error)) {
    return false;
  }
  TTndString<char> pagePath;
  std::vector<uint8_t> pageBytes;
  if (!PagePath(item, imagePath, pagePath, error) || !ReadWholeFile(pagePath, pageBytes, error)) {
    return false;
  }
  std::shared_ptr<ITexture> page = MakeTexture(pageBytes, item, driver, loaders, error);
  if (page == nullptr) {
    return false;
  }
  loaded.atlas = CTextureAtlas::Create(std::move(page), frames, error);
  return loaded.atlas != nullptr;
}

}  // namespace

bool CAssetDecoder::Read(SAssetItem& item, TTndString<char>& error) {
  if (item.fromMemory) {
    return true;
  }
  if (item.kind == EAssetKind::kMemoryFile) {
    item.mappedFile = CTndMemoryMappedFile::Create();
    if (!item.mappedFile->Open(item.file)) {
      error = TTndString<char>::Format("cannot map '%s'", item.file.c_str());
      return false;
    }
    return true;
  }
  return ReadWholeFile(item.file, item.bytes, error);
}

bool CAssetDecoder::Decode(SAssetItem& item, IVideoDriver& driver, const CBitmapLoaders& loaders, SLoadedAsset& loaded,
                           TTndString<char>& error) {
  switch (item.kind) {
    case EAssetKind::kTexture:
      loaded.texture = MakeTexture(item.bytes, item, driver, loaders, error);
      return loaded.texture != nullptr;
    case EAssetKind::kAtlas:
      return DecodeAtlas(item, driver, loaders, loaded, error);
    case EAssetKind::kSound:
      loaded.sound = CSound::LoadFromMemory(item.bytes.data(), item.bytes.size(), error);
      return loaded.sound != nullptr;
    case EAssetKind::kFont:
      loaded.font = CFontFace::Create(std::move(item.bytes), error);
      return loaded.font != nullptr;
    case EAssetKind::kBitmap: {
      auto bitmap = std::make_shared<CBitmap>();
      if (!loaders.Load(item.bytes.data(), item.bytes.size(), *bitmap, error)) {
        return false;
      }
      loaded.bitmap = std::move(bitmap);
      return true;
    }
    case EAssetKind::kMemoryFile:
      if (item.mappedFile == nullptr) {
        std::vector<char> buffer(item.bytes.begin(), item.bytes.end());
        item.mappedFile = CTndMemoryMappedFile::Create();
        if (!item.mappedFile->OpenFromMemory(std::move(buffer))) {
          error = "an empty memory file";
          return false;
        }
      }
      loaded.memoryFile = std::move(item.mappedFile);
      return true;
  }
  error = "unknown asset kind";
  return false;
}

}  // namespace libvint
