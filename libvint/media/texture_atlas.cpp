#include "libvint/media/texture_atlas.h"

#include <tinyxml2.h>

#include <set>
#include <string_view>
#include <utility>

#include "libvint/media/bitmap.h"
#include "libvint/render/texture.h"

namespace libvint {

namespace {

// An optional integer attribute; false when present but not an integer.
bool ReadInt(const tinyxml2::XMLElement& element, const char* name, int32_t& value) {
  const tinyxml2::XMLError result = element.QueryIntAttribute(name, &value);
  return result == tinyxml2::XML_SUCCESS || result == tinyxml2::XML_NO_ATTRIBUTE;
}

bool ReadFrame(const tinyxml2::XMLElement& element, CTextureAtlas::SFrameDescription& frame, TTndString<char>& error) {
  const char* name = element.Attribute("name");
  if (name == nullptr || *name == '\0') {
    error = "a SubTexture has no name";
    return false;
  }
  frame.name = name;
  CSubTexture::SRegion& region = frame.region;
  int32_t frameX = 0;
  int32_t frameY = 0;
  int32_t frameWidth = -1;
  int32_t frameHeight = -1;
  if (!ReadInt(element, "x", region.x) || !ReadInt(element, "y", region.y) ||
      !ReadInt(element, "width", region.width) || !ReadInt(element, "height", region.height) ||
      !ReadInt(element, "frameX", frameX) || !ReadInt(element, "frameY", frameY) ||
      !ReadInt(element, "frameWidth", frameWidth) || !ReadInt(element, "frameHeight", frameHeight) ||
      element.QueryBoolAttribute("rotated", &frame.rotated) == tinyxml2::XML_WRONG_ATTRIBUTE_TYPE) {
    error = TTndString<char>::Format("SubTexture '%s' has a malformed attribute", name);
    return false;
  }
  if (region.x < 0 || region.y < 0 || region.x > CBitmap::kMaxSide || region.y > CBitmap::kMaxSide ||
      region.width < 1 || region.height < 1 || region.width > CBitmap::kMaxSide || region.height > CBitmap::kMaxSide) {
    error = TTndString<char>::Format("SubTexture '%s' has a bad rectangle", name);
    return false;
  }
  // The picture upright: a turned rectangle stands on its side in the page.
  const int32_t uprightWidth = frame.rotated ? region.height : region.width;
  const int32_t uprightHeight = frame.rotated ? region.width : region.height;
  CSubTexture::SFrame& placed = frame.frame;
  placed.offsetX = -frameX;
  placed.offsetY = -frameY;
  placed.width = frameWidth < 0 ? uprightWidth : frameWidth;
  placed.height = frameHeight < 0 ? uprightHeight : frameHeight;
  if (placed.offsetX < 0 || placed.offsetY < 0 || placed.width > CBitmap::kMaxSide ||
      placed.height > CBitmap::kMaxSide || placed.offsetX > placed.width - uprightWidth ||
      placed.offsetY > placed.height - uprightHeight) {
    error = TTndString<char>::Format("SubTexture '%s' has a frame that does not hold it", name);
    return false;
  }
  return true;
}

}  // namespace

bool CTextureAtlas::Parse(const char* xml, size_t size, TTndString<char>& imagePath,
                          std::vector<SFrameDescription>& frames, TTndString<char>& error) {
  frames.clear();
  imagePath.clear();
  tinyxml2::XMLDocument document;
  if (xml == nullptr || document.Parse(xml, size) != tinyxml2::XML_SUCCESS) {
    error = TTndString<char>::Format("malformed XML: %s", xml == nullptr ? "none" : document.ErrorStr());
    return false;
  }
  const tinyxml2::XMLElement* root = document.RootElement();
  if (root == nullptr || std::string_view(root->Name()) != "TextureAtlas") {
    error = "the root element is not TextureAtlas";
    return false;
  }
  const char* path = root->Attribute("imagePath");
  if (path == nullptr || *path == '\0') {
    error = "the atlas has no imagePath";
    return false;
  }
  std::set<TTndString<char>> names;
  for (const tinyxml2::XMLElement* element = root->FirstChildElement("SubTexture"); element != nullptr;
       element = element->NextSiblingElement("SubTexture")) {
    SFrameDescription frame;
    if (!ReadFrame(*element, frame, error)) {
      frames.clear();
      return false;
    }
    if (!names.insert(frame.name).second) {
      error = TTndString<char>::Format("SubTexture '%s' is named twice", frame.name.c_str());
      frames.clear();
      return false;
    }
    frames.push_back(std::move(frame));
  }
  imagePath = path;
  return true;
}

std::shared_ptr<CTextureAtlas> CTextureAtlas::Create(std::shared_ptr<ITexture> page,
                                                     const std::vector<SFrameDescription>& frames,
                                                     TTndString<char>& error) {
  if (page == nullptr) {
    error = "no page texture";
    return nullptr;
  }
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  page->GetImageSize(pageWidth, pageHeight);
  std::shared_ptr<CTextureAtlas> atlas(new CTextureAtlas(page));
  for (const SFrameDescription& frame : frames) {
    const CSubTexture::SRegion& region = frame.region;
    if (region.x > pageWidth - region.width || region.y > pageHeight - region.height) {
      error = TTndString<char>::Format("SubTexture '%s' reaches outside the %dx%d page", frame.name.c_str(), pageWidth,
                                       pageHeight);
      return nullptr;
    }
    atlas->m_textures[frame.name] = std::make_shared<CSubTexture>(page, frame.name, region, frame.frame, frame.rotated);
  }
  return atlas;
}

std::shared_ptr<CSubTexture> CTextureAtlas::GetTexture(const TTndString<char>& name) const {
  const auto found = m_textures.find(name);
  return found == m_textures.end() ? nullptr : found->second;
}

CTextureAtlas::CTextureAtlas(std::shared_ptr<ITexture> page) : m_page(std::move(page)) {}

}  // namespace libvint
