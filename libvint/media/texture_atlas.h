#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "libvint/media/sub_texture.h"

namespace libvint {

class ITexture;

// A texture atlas: one page texture and the named pictures cut from it. The
// assets manager loads atlases from an XML description and its page image
// and hands them out shared; the pictures are also found by name through
// CAssetsManager::GetTexture. Immutable once made, so any thread may read it.
//
// The description is the common TextureAtlas form, one SubTexture per picture:
//   <TextureAtlas imagePath="cards.png">
//     <SubTexture name="card-back" x="0" y="0" width="64" height="96"/>
//     <SubTexture name="rabbit" x="64" y="0" width="30" height="40"
//                 frameX="-2" frameY="-4" frameWidth="34" frameHeight="48" rotated="true"/>
//   </TextureAtlas>
// imagePath is the page image, relative to the description's folder; x, y,
// width and height are the picture's rectangle in the page as stored (turned
// 90 degrees clockwise when rotated is true); the optional frame attributes
// give a trimmed picture's place in its original frame: frameX and frameY are
// the negated offsets of the stored rectangle in it, frameWidth and
// frameHeight its size.
class CTextureAtlas {
 public:
  struct SFrameDescription {
    TTndString<char> name;
    CSubTexture::SRegion region;
    CSubTexture::SFrame frame;
    bool rotated = false;
  };

  // Reads a description. False with `error` set for XML that is not well
  // formed, a root other than TextureAtlas, a missing imagePath, a picture
  // without a name or with a name used twice, a non-numeric or negative
  // coordinate, an empty or absurdly large rectangle, or a frame that does
  // not hold its rectangle.
  static bool Parse(const char* xml, size_t size, TTndString<char>& imagePath, std::vector<SFrameDescription>& frames,
                    TTndString<char>& error);
  // The atlas of a page and the parsed pictures; null with `error` set for a
  // null page or a picture that reaches outside the page image.
  static std::shared_ptr<CTextureAtlas> Create(std::shared_ptr<ITexture> page,
                                               const std::vector<SFrameDescription>& frames, TTndString<char>& error);

  // The picture of the name, or null.
  std::shared_ptr<CSubTexture> GetTexture(const TTndString<char>& name) const;
  const std::map<TTndString<char>, std::shared_ptr<CSubTexture>>& GetTextures() const { return m_textures; }
  const std::shared_ptr<ITexture>& GetPage() const { return m_page; }

 private:
  explicit CTextureAtlas(std::shared_ptr<ITexture> page);

  const std::shared_ptr<ITexture> m_page;
  std::map<TTndString<char>, std::shared_ptr<CSubTexture>> m_textures;
};

}  // namespace libvint
