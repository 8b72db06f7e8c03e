#pragma once

#include <memory>
#include <vector>

#include "foundation/string.h"
#include "tndpokerlib/media/ipoker_texture_services.h"

namespace gamelabtest {

// The player's deck, as the texture services name it: the asset set's
// "normal" atlas until a case picks another. No avatars.
class CGameLabDeckDouble : public tndpokerlib::ITndPokerTextureServices {
 public:
  const TTndString<char>& GetCardDeckId() const override { return m_deck; }
  bool IsCardDeckLoading() const override { return false; }
  int32_t SelectCardDeck(const TTndString<char>& deck) override {
    m_deck = deck;
    return 0;
  }
  void GetCardDecks(const TTndString<char>&, std::vector<TTndString<char>>&) const override {}
  const TTndString<char>& GetCardBackId() const override { return m_deck; }
  int32_t SelectCardBack(const TTndString<char>&) override { return 0; }
  bool GetCardBacks(std::vector<tndpokerlib::STndCardBack>&) const override { return false; }
  void SetKeepAvatarTextures(bool) override {}
  int64_t GetDefaultAvatarId() const override { return 0; }
  std::shared_ptr<libvint::ITexture> GetDefaultAvatarTexture() const override { return nullptr; }
  std::shared_ptr<libvint::ITexture> RequestAvatar(int64_t, const tndpokerlib::TTndTexturesListener&) override {
    return nullptr;
  }
  void RemoveAvatar(int64_t, const tndpokerlib::TTndTexturesListener&) override {}
  int32_t GetSelectedBackgroundId() const override { return 0; }
  int32_t GetDefaultBackgroundId() const override { return 0; }

 private:
  TTndString<char> m_deck = "normal";
};

}  // namespace gamelabtest
