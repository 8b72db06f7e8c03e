#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/media/ipoker_texture_services.h"
#include "tndpokerlib/poker_lib_service.h"

namespace controlstest {

using tndpokerlib::TTndTextureList;
using tndpokerlib::TTndTexturesListener;

// The avatar side of the poker texture services: avatars it has "cached"
// answer at once, others are kept waiting with their listeners until the
// test delivers them. Unlike the real services it also keeps each listener
// strongly, as a loader that already took one does, so that a late delivery
// reaches an avatar that is gone.
class CAvatarServicesDouble : public tndpokerlib::ITndPokerLibService, public tndpokerlib::ITndPokerTextureServices {
 public:
  int32_t OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) override { return 0; }
  bool Init(const CTndVariant&) override { return true; }
  void Shutdown() override {}
  bool Start() override { return true; }
  bool Stop() override { return true; }
  const TTndString<char>& GetCardDeckId() const override { return m_deck; }
  bool IsCardDeckLoading() const override { return false; }
  int32_t SelectCardDeck(const TTndString<char>&) override { return -1; }
  void GetCardDecks(const TTndString<char>&, std::vector<TTndString<char>>&) const override {}
  const TTndString<char>& GetCardBackId() const override { return m_deck; }
  int32_t SelectCardBack(const TTndString<char>&) override { return -1; }
  bool GetCardBacks(std::vector<tndpokerlib::STndCardBack>&) const override { return false; }
  void SetKeepAvatarTextures(bool) override {}
  int64_t GetDefaultAvatarId() const override { return 1; }
  int32_t GetSelectedBackgroundId() const override { return selectedBackground; }
  int32_t GetDefaultBackgroundId() const override { return defaultBackground; }
  std::shared_ptr<libvint::ITexture> GetDefaultAvatarTexture() const override { return m_default; }
  std::shared_ptr<libvint::ITexture> RequestAvatar(int64_t id, const TTndTexturesListener& listener) override {
    const std::lock_guard lock(m_mutex);
    m_requests.push_back(id);
    const auto cached = m_cached.find(id);
    if (cached != m_cached.end()) return cached->second;
    m_waiting[id].push_back(listener);
    return nullptr;
  }
  void RemoveAvatar(int64_t id, const TTndTexturesListener&) override {
    const std::lock_guard lock(m_mutex);
    m_removed.push_back(id);
  }

  std::atomic<int32_t> selectedBackground{0};
  std::atomic<int32_t> defaultBackground{0};

  // Calls the listeners waiting for the avatar, on the calling thread.
  void Deliver(int64_t id, const std::shared_ptr<libvint::ITexture>& texture) {
    std::vector<TTndTexturesListener> listeners;
    {
      const std::lock_guard lock(m_mutex);
      listeners = m_waiting[id];
      m_waiting.erase(id);
    }
    for (const TTndTexturesListener& listener : listeners) {
      if (listener) (*listener)(TTndTextureList{texture});
    }
  }
  std::vector<int64_t> Requests() {
    const std::lock_guard lock(m_mutex);
    return m_requests;
  }
  // The deck GetCardDeckId answers (empty: none active).
  void SetDeck(const TTndString<char>& deck) { m_deck = deck; }
  std::vector<int64_t> Removed() {
    const std::lock_guard lock(m_mutex);
    return m_removed;
  }

  std::map<int64_t, std::shared_ptr<libvint::ITexture>> m_cached;
  std::shared_ptr<libvint::ITexture> m_default;

 private:
  TTndString<char> m_deck;
  std::mutex m_mutex;
  std::map<int64_t, std::vector<TTndTexturesListener>> m_waiting;
  std::vector<int64_t> m_requests;
  std::vector<int64_t> m_removed;
};

}  // namespace controlstest
