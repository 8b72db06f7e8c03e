#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "app/selectors/lobby_selector_services.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/widgets/tnd_list_data_provider_base.h"

namespace libvint {
class CDisplayObject;
}
namespace tndpokerlib {
class CTndPokerTicketHelper;
}

// The rows of a tickets category page's list: two stack cards per row in
// portrait, three in landscape, each filled from one displayed stack (the
// counter and second ticket image of a stack of several, the buy-in, the two
// expiry texts, the status overlays and indicators), and an empty bottom row
// when the definition has one. The shared part of the four providers; each
// member fills what its kind of stack adds. Made shared by its page, which
// detaches it in its destructor; the list view reads it on the render thread
// under the stage lock, and the page changes it under the same lock.
class CTicketsListViewDataProvider : public libvint::CTndListDataProviderBase {
 public:
  static constexpr int32_t kStackRow = 0;
  static constexpr int32_t kEmptyBottomRow = 1;
  static constexpr int32_t kLandscape = 2;

  // The child paths of a card for one orientation.
  struct SPattern {
    float oneTicketTopOffset = 0.0f;
    float multipleTicketsTopOffset = 0.0f;
    std::map<std::string, TTndString<char>> paths;
    std::vector<int64_t> expiryLabel;
    std::vector<int64_t> expiryText;
  };

  // A null helper is the process-wide one.
  CTicketsListViewDataProvider(const STalmirSelectorServices& services, tndpokerlib::CTndPokerTicketHelper* helper);

  int32_t GetCount() override;
  CTndVariant GetItem(int32_t /*position*/) override { return CTndVariant(); }
  std::shared_ptr<libvint::CDisplayObject> GetView(int32_t position,
                                                   const std::shared_ptr<libvint::CDisplayObject>& reuse) override;
  int32_t GetViewTypeCount() override { return 2; }
  int32_t GetItemViewType(int32_t position) override;
  // Items offset for the orientation, the member's texts, then the observers.
  void NotifyDataSetChanged() override;

  // False without definitions or prefix, without prefix + "DataProviderConfig"
  // or a non-empty prefix + "ItemLandscape"; the portrait rows are optional on the desktop.
  bool LoadDefinition(const CTndVariant& definitions, const TTndString<char>& prefix);
  // True, with the rows told, when the orientation changed.
  bool SetOrientation(int32_t orientation);
  // 3 in landscape, else 2.
  int32_t GetItemsPerRow() const;
  int32_t GetOrientation() const { return m_orientation.load(); }
  float GetItemsOffset() const { return m_itemsOffset.load(); }
  // The page goes: no rows from here on. Call under the stage lock.
  virtual void Detach() = 0;

 protected:
  // The number of the page's displayed stacks, read under its lock; 0 when detached.
  virtual int32_t CountStacks() = 0;
  // Fills the row's cards from the page's stacks under its lock (through FillCards).
  virtual void FillRow(libvint::CDisplayObject& row, int32_t position, const SPattern& pattern) = 0;
  // The row's first GetItemsPerRow children from stacks position * k + j (hidden past
  // the last of `stacks`), the items offset on every card but the first, further children hidden.
  void FillCards(libvint::CDisplayObject& row, int32_t position, int32_t stacks,
                 const std::function<void(libvint::CDisplayObject& card, int32_t index)>& fill);
  // The member's own configuration keys and language texts.
  virtual void ReadConfiguration(const CTndVariant& /*config*/) {}
  virtual void RefreshTexts() {}

  // Steps shared by every member: counter (alpha only on the tournament
  // pages), second ticket image, labels offset, buy-in, expiry texts,
  // overlays and indicators.
  void FillSharedChildren(libvint::CDisplayObject& card, const SPattern& pattern, int32_t count, int64_t buyIn,
                          int64_t expiry, int32_t state, bool counterAlpha);
  libvint::CDisplayObject* Child(libvint::CDisplayObject& card, const SPattern& pattern, const char* key) const;
  template <class TPart>
  TPart* ChildAs(libvint::CDisplayObject& card, const SPattern& pattern, const char* key) const {
    return dynamic_cast<TPart*>(Child(card, pattern, key));
  }
  void ReadAlphas(const CTndVariant& config);
  TTndString<char> Localized(const TTndString<char>& id) const;
  static void SetTopMargin(libvint::CDisplayObject* object, float margin);

  STalmirSelectorServices m_services;
  tndpokerlib::CTndPokerTicketHelper* m_helper;
  // The members' language texts; read on the render thread.
  mutable std::mutex m_textsMutex;
  float m_activeAlpha = 1.0f;
  float m_nonActiveAlpha = 0.5f;

 private:
  const CTndVariant& EmptyBottomDefinition() const;
  void ReadPattern(const CTndVariant& patterns, const CTndVariant& stacks, const char* name, SPattern& out);

  CTndVariant m_itemLandscape;
  CTndVariant m_emptyLandscape;
  CTndVariant m_itemPortrait;
  CTndVariant m_emptyPortrait;
  CTndVariant m_itemsOffsetTable;
  std::atomic<float> m_itemsOffset{-1.0f};
  std::atomic<int32_t> m_orientation{kLandscape};
  // 0 portrait, 1 landscape.
  SPattern m_patterns[2];
};
