#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CImage;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {

class CDigitalDigitCell;
class ITndPokerAppDB;
class ITndPokerDBHighHandPromoTable;
class ITndPokerTextureServices;

// The combined promotions view's page of "besthands": per game (Texas, then
// Omaha) the period's best hand, its holder and its cards, a countdown to the
// period's end while one runs or to the next start between periods, the
// promotion's end date and a read-more link. Data from the high-hand table.
// Owned by the view's page cache; message thread, display changes under the
// stage lock.
class CHighHandPromoViewPages : public CPromotionPageBase {
 public:
  static constexpr int32_t kTimerIntervalMs = 250;
  // Countdowns beyond this (47:59:59) show blank cells.
  static constexpr int64_t kLongestCountdown = 172799;

  struct SHand {
    libvint::CDisplayObject* item = nullptr;
    libvint::CTextField* handValue = nullptr;
    libvint::CTextField* alias = nullptr;
    std::vector<libvint::CImage*> cards;
  };
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CTextField* endDate = nullptr;
    libvint::CDisplayObject* active = nullptr;
    libvint::CDisplayObject* inactive = nullptr;
    std::vector<SHand> hands;
    libvint::CDisplayObject* startHours = nullptr;
    libvint::CDisplayObject* finishHours = nullptr;
    std::vector<CDigitalDigitCell*> startDigits;
    std::vector<CDigitalDigitCell*> finishDigits;
  };

  // Null store and textures: the poker container's.
  explicit CHighHandPromoViewPages(ITndPokerAppDB* store = nullptr, ITndPokerTextureServices* textures = nullptr);
  ~CHighHandPromoViewPages() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  void SelectItem(IPromotionProviderItem* item) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();
  virtual void UpdateCountdown(bool finish);

  SParts* GetParts() const { return m_parts.Current(); }

  // A server card code as the deck's texture name part ("as" of "AS"); empty
  // for anything but a rank 2-9, T, J, Q, K, A and a suit c, d, h, s.
  static TTndString<char> CardTextureCode(const TTndString<char>& code);

 private:
  bool BindParts(libvint::IStage* stage, SParts& parts, uint32_t orientation);
  void ShowHand(SHand& hand, int32_t index);

  TTndString<char> m_rootName;
  CTndVariant m_definitions[2];
  TTndStageBindings<SParts> m_parts;
  ITndPokerAppDB* m_store = nullptr;
  ITndPokerDBHighHandPromoTable* m_table = nullptr;
  ITndPokerTextureServices* m_textures = nullptr;
  uint64_t m_periodEnd = 0;
  uint64_t m_nextStart = 0;
  bool m_activeWasVisible = false;
  bool m_inactiveWasVisible = false;
};

}  // namespace tndpokerlib
