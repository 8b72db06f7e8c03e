#pragma once

#include <cstdint>
#include <vector>

#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/controls/stage_bindings.h"
#include "tndpokerlib/promotions/promotion_page_base.h"

namespace libvint {
class CDisplayObject;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class IPromotionsHelperService;
class ITndPokerDBTournamentsDataTable;
class IVirtualPromoPromotionProviderItem;
}  // namespace tndpokerlib

// The promotions view's page of a virtual tournament promotion: its info
// texts, its period, the promotion's coming tournaments (found by its tags
// within its period) and a leaderboard block, with buttons to the filtered
// tournament schedule and to the promotion's leaderboard. Owned by the view's
// page cache; message thread, display changes under the stage lock.
class CGenericMTTVirtualPromoViewPage : public tndpokerlib::CPromotionPageBase {
 public:
  struct SParts {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* readMore = nullptr;
    libvint::CDisplayObject* leaderboardsButton = nullptr;
    libvint::CDisplayObject* tournamentsButton = nullptr;
    libvint::CTextField* promoInfo = nullptr;
    libvint::CTextField* period = nullptr;
    libvint::CTextField* buyInInfo = nullptr;
    libvint::CTextField* qualifierInfo = nullptr;
    libvint::CTextField* leaderboardsInfo = nullptr;
    libvint::CTextField* activationInfo = nullptr;
    libvint::CDisplayObject* rows = nullptr;
    std::vector<libvint::CTextField*> rowTexts;
  };

  CGenericMTTVirtualPromoViewPage();
  ~CGenericMTTVirtualPromoViewPage() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  bool Create(tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
              const CTndVariant* params) override;
  bool Show(bool show) override;
  void SetOrientation(uint32_t orientation) override;
  void Resize(uint32_t orientation, libvint::IStage* stage) override;
  bool GetBannerTextures(CTndVariant& out) override;

  virtual void BindStage(libvint::IStage* stage, uint32_t orientation);
  virtual void Refresh();

  SParts* GetParts() const { return m_parts.Current(); }

 protected:
  // Finds the members of a new set under its root.
  virtual void FindParts(SParts& parts);
  // Create's checks and the item's kind; null when they fail.
  tndpokerlib::IVirtualPromoPromotionProviderItem* QueryVirtualItem(
      tndpokerlib::IPromotionProviderItem* item, const std::shared_ptr<libvint::IDisplayObject>& parent,
      const CTndVariant* params) const;
  // Create's last steps, once the page's own configuration is read: the
  // landscape layout of `prefix` is required; nothing changes on failure.
  bool TakeVirtualItem(tndpokerlib::IPromotionProviderItem* item,
                       tndpokerlib::IVirtualPromoPromotionProviderItem* virtualItem,
                       const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params,
                       const TTndString<char>& prefix);
  void ReadLeaderboardConfiguration(const CTndVariant& custom);
  void AttachReadMore(SParts& parts);
  void CollectRowTexts(SParts& parts);

  void RefreshLeaderboardBlock(SParts& parts);
  void RefreshRows(SParts& parts, int64_t start, int64_t end);
  void RefreshPeriod(SParts& parts, bool hasPeriod, int64_t start, int64_t end);
  bool IsBound() const { return m_shown && m_parts.Current() != nullptr; }

  // Empty: the root keeps its definition's name.
  TTndString<char> m_pageContainerId;
  // The leaderboard block also without a leaderboard id.
  bool m_leaderboardBlockAlways = false;
  TTndString<char> m_prefix;
  const CTndVariant* m_configuration = nullptr;
  TTndString<char> m_leaderboardProviderId;
  std::vector<TndVariantPtr> m_optInCategories;
  tndpokerlib::TTndStageBindings<SParts> m_parts;
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  tndpokerlib::IVirtualPromoPromotionProviderItem* m_virtual = nullptr;
  tndpokerlib::ITndPokerDBTournamentsDataTable* m_tournaments = nullptr;
  bool m_monetary = true;
  bool m_optInsKnown = false;
  const CTndVariant* m_tags = nullptr;
};

// The promotion's tournaments as its pages list them: earlier start first,
// then the larger buy-in, else the table's order; ended and cancelled ones
// dropped, and running ones once their registration has closed at `now` or
// entry is refused. Not-started ones and ones without a status stay.
std::vector<CTndVariant> TalmirListPromotionTournaments(std::vector<CTndVariant> records, uint64_t now);
// The ordering alone: earlier "time" first, then the larger "buyIn", stable.
void TalmirSortPromotionTournaments(std::vector<CTndVariant>& records);
// A running tournament's entry: its registration closes after `now` and
// entry is not refused.
bool TalmirIsRegistrationOpen(const CTndVariant& record, uint64_t now);
// "5 Jan, 18:00 - Big Freeroll": the start in the player's zone and the name.
TTndString<char> TalmirPromotionRowText(const CTndVariant& record);
// The abbreviation of the user's "timeZone" at the instant; empty without one.
TTndString<char> TalmirUserZoneLabel(uint64_t instant);
// A record's integer: integers as they are, floating values truncated, a
// bool as 0 or 1, base-10 text; anything else or no such key 0.
int64_t TalmirRecordInteger(const CTndVariant& record, const char* key);
// "5 Jan, 18:00 CET - 12 Jan, 23:00 CET" in the user's offset, the zone's
// abbreviation at the start where the user has a zone; only the space after
// the hyphen may break.
TTndString<char> TalmirFormatPromotionPeriod(uint64_t start, uint64_t end);
// The leaderboard's opt-in answer over its categories in order: 1 at the
// first category opted into, else 0 when one can still be opted into, else
// 2 (also for no categories); 0 while the opt-ins are not known.
int32_t TalmirLeaderboardOptIn(tndpokerlib::IPromotionsHelperService* hub, bool known,
                               const std::vector<TndVariantPtr>& categories);
