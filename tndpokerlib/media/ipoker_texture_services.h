#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/poker_message_ids.h"

namespace libvint {
class ITexture;
}

namespace tndpokerlib {

inline constexpr const char* kTndPokerTextureServicesGuid = "a6b0bbbe-fc9b-4946-9c7b-a8251a391548";

using TTndTextureList = std::vector<std::shared_ptr<libvint::ITexture>>;
// Called with the textures a request loaded. Held weakly by the services:
// a listener its owner let go is never called.
using TTndTexturesListener = std::shared_ptr<std::function<void(const TTndTextureList& textures)>>;

// A card back of the current deck: its id and its thumbnail's texture name.
struct STndCardBack {
  TTndString<char> id;
  TTndString<char> thumbnail;
};

// The card decks and backs of the poker texture services as the lobby's
// settings pages see them.
class ITndPokerTextureServices {
 public:
  virtual ~ITndPokerTextureServices() = default;

  // The current deck ("userCardDeckId" as last applied); empty before one is
  // active. Faces are the textures "<deck>/card-<code>", the back "<deck>/card-back".
  virtual const TTndString<char>& GetCardDeckId() const = 0;
  virtual bool IsCardDeckLoading() const = 0;
  // 2 while a deck loads, 1 for the current deck, 0 when the deck exists and
  // its loading started (108206 when queued, 108195 and "userCardDeckId" when
  // active), -1 otherwise.
  virtual int32_t SelectCardDeck(const TTndString<char>& deckId) = 0;
  // With deck families: an empty filter keeps the ids without a "-" suffix,
  // another keeps the ids whose last suffix equals it in any letter case.
  virtual void GetCardDecks(const TTndString<char>& family, std::vector<TTndString<char>>& ids) const = 0;
  // Empty for the deck's default back.
  virtual const TTndString<char>& GetCardBackId() const = 0;
  // -1 for an empty id or without the deck's atlas; 0 when the atlas has the
  // back, else 1 and the deck's default back. Stores "userCardBack" and posts 108205.
  virtual int32_t SelectCardBack(const TTndString<char>& backId) = 0;
  // The current deck's backs, default first; false without the deck's atlas.
  virtual bool GetCardBacks(std::vector<STndCardBack>& backs) const = 0;
  // True keeps loaded avatar (and card) textures; false drops those nobody holds.
  virtual void SetKeepAvatarTextures(bool keep) = 0;
  // The avatar shown while none is loaded; it is never released.
  virtual int64_t GetDefaultAvatarId() const = 0;
  virtual std::shared_ptr<libvint::ITexture> GetDefaultAvatarTexture() const = 0;
  // The avatar's texture when it is loaded; else null, and the listener is
  // called with it once loaded, on a loading thread. Each request holds the
  // avatar until RemoveAvatar.
  virtual std::shared_ptr<libvint::ITexture> RequestAvatar(int64_t avatarId, const TTndTexturesListener& listener) = 0;
  // Withdraws the listener and lets one hold of the avatar go.
  virtual void RemoveAvatar(int64_t avatarId, const TTndTexturesListener& listener) = 0;
  // The table background the player chose ("tableBackground" as last read),
  // and the configured default one.
  virtual int32_t GetSelectedBackgroundId() const = 0;
  virtual int32_t GetDefaultBackgroundId() const = 0;
};

}  // namespace tndpokerlib
