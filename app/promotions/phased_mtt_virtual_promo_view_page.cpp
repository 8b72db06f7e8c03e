#include "app/promotions/phased_mtt_virtual_promo_view_page.h"

#include <algorithm>
#include <limits>
#include <string>

#include "app/promotions/generic_mtt_virtual_promo_view_page.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/itext_field.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/digital_digit_cell.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_app_db.h"
#include "tndpokerlib/data/ipoker_db_tournaments_data_table.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/promotions/ivirtual_promo_promotion_provider_item.h"
#include "tndpokerlib/promotions/promotion_kinds.h"
#include "tndpokerlib/server_time.h"

namespace {

using libvint::CDisplayObject;
using libvint::CTextField;
using tndpokerlib::TndFindKey;

constexpr uint32_t kClick = 514;
constexpr const char* kDefaultPrefix = "defPhasedMTTVirtualPromoViewPage";

TTndString<char> StringAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

uint64_t UnsignedAt(const CTndVariant& record, const char* key) {
  const CTndVariant* value = TndFindKey(record, key);
  if (value == nullptr) return 0;
  try {
    return value->ToUInt64();
  } catch (const std::exception&) {
    return 0;
  }
}

bool Has(const CTndVariant& record, const char* key) { return TndFindKey(record, key) != nullptr; }

// A text of the default localizer; `keyWhenMissing` gives the id itself.
TTndString<char> Localized(const TTndString<char>& id, bool keyWhenMissing) {
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  if (texts == nullptr) return keyWhenMissing ? id : TTndString<char>();
  return texts->GetText(id, keyWhenMissing);
}

TTndString<char> WithLabel(uint64_t time, const TTndString<char>& label, bool trailingSpace) {
  TTndString<char> text = tndpokerlib::TndFormatDateTime(time) + " ";
  if (!label.empty()) text += label;
  if (!label.empty() && trailingSpace) text += " ";
  return text.MakeSpacesNonBreaking();
}

void SetShown(CDisplayObject* object, bool shown) {
  if (object != nullptr) object->SetVisible(shown);
}

}  // namespace

std::string CPhasedMTTVirtualPromoViewPage::PrizeDigits(int64_t cents, size_t cellCount) {
  std::string digits = std::to_string(std::max<int64_t>(cents, 0) / 100);
  if (digits.size() > cellCount) digits.assign(cellCount, '9');
  std::reverse(digits.begin(), digits.end());
  return digits;
}

CPhasedMTTVirtualPromoViewPage::CPhasedMTTVirtualPromoViewPage() = default;

CPhasedMTTVirtualPromoViewPage::~CPhasedMTTVirtualPromoViewPage() = default;

bool CPhasedMTTVirtualPromoViewPage::Create(tndpokerlib::IPromotionProviderItem* item,
                                            const std::shared_ptr<libvint::IDisplayObject>& parent,
                                            const CTndVariant* params) {
  if (!parent || item == nullptr || params == nullptr || m_stage != nullptr) return false;
  tndpokerlib::IVirtualPromoPromotionProviderItem* virtualItem = nullptr;
  if (!item->QueryInterface(tndpokerlib::kVirtualPromoItemInterfaceId, reinterpret_cast<void**>(&virtualItem)) ||
      virtualItem == nullptr)
    return false;
  const CTndVariant& custom = item->GetCustomDefData();
  TTndString<char> prefix = kDefaultPrefix;
  if (const CTndVariant* given = TndFindKey(custom, "containerDefPrefix"))
    if (given->GetType() == CTndVariant::TYPE_STRING) prefix = given->GetStringRef();
  // The desktop is no phone: its portrait layout may be missing.
  if (TndFindKey(*params, (prefix + "Landscape").c_str()) == nullptr) return false;
  if (!TakeParent(item, parent, params)) return false;
  m_virtual = virtualItem;
  m_prefix = prefix;
  m_langIdPromoInfoText = StringAt(custom, "langIdPromoInfoText");
  m_promoInfoText = StringAt(custom, "promoInfoText");
  m_langIdPromoInfoTextNonMonetary = StringAt(custom, "langIdPromoInfoTextNonMonetary");
  m_promoInfoTextNonMonetary = StringAt(custom, "promoInfoTextNonMonetary");
  m_langIdPhase1Period = StringAt(custom, "langIdPhase1Period");
  m_langIdPhase2Start = StringAt(custom, "langIdPhase2Start");
  m_langIdPhase1OpenButtonLabel = StringAt(custom, "langIdPhase1OpenButtonLabel");
  m_langIdPhase2OpenButtonLabel = StringAt(custom, "langIdPhase2OpenButtonLabel");
  m_tournaments = tndpokerlib::FindTable<tndpokerlib::ITndPokerDBTournamentsDataTable>(
      tndpokerlib::TndGetPokerDataStore(), tndpokerlib::kTournamentsDataTableGuid);
  return true;
}

bool CPhasedMTTVirtualPromoViewPage::GetBannerTextures(CTndVariant& out) {
  if (m_item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(m_item->GetCustomDefData(), "cpViewBannerTextures");
  if (textures == nullptr) return false;
  out = *textures;
  return true;
}

void CPhasedMTTVirtualPromoViewPage::BindStage(libvint::IStage* stage, uint32_t orientation) {
  if (stage == nullptr || m_params == nullptr) return;
  m_parts.Bind(stage, [&](SParts& parts) {
    const std::shared_ptr<CDisplayObject> root =
        tndpokerlib::TndBuildPageRoot(stage, m_parentName, *m_params, m_prefix, orientation);
    if (!root) return false;
    if (m_pageId.empty()) m_pageId = root->GetName();
    parts.root = root.get();
    FindParts(parts);
    return true;
  });
  if (m_parts.Current() != nullptr && m_parts.Current()->root == nullptr) m_parts.ForgetCurrent();
}

void CPhasedMTTVirtualPromoViewPage::FindParts(SParts& parts) {
  libvint::IStage* stage = m_stage;
  const auto under = [&](const char* suffix) {
    return dynamic_cast<CDisplayObject*>(stage->FindObjectByNameUnder(m_pageId + suffix, parts.root));
  };
  parts.readMore = under("ReadMoreLayout");
  parts.openButton = under("ButtonOpenTournaments");
  if (parts.openButton != nullptr)
    parts.openButtonLabel =
        static_cast<libvint::ITextField*>(parts.openButton->QueryKind(libvint::kQueryKindTextField));
  parts.promoInfo = dynamic_cast<CTextField*>(stage->FindObjectByName(m_pageId + "TextPromoInfo"));
  parts.phase1Period = dynamic_cast<CTextField*>(under("TextPhase1Period"));
  parts.phase2Start = dynamic_cast<CTextField*>(under("TextPhase2Start"));
  parts.rows = under("ContainerTourItems");
  if (parts.rows != nullptr) {
    for (int32_t i = 0; i < parts.rows->GetNumChildren(); ++i)
      if (auto* text = dynamic_cast<CTextField*>(parts.rows->GetChildAt(i).get())) parts.rowTexts.push_back(text);
  }
  for (int i = 0;; ++i) {
    const TTndString<char> name = TTndString<char>::Format("%sPrizepoolValueDigit%d", m_pageId.c_str(), i);
    auto* cell = dynamic_cast<tndpokerlib::CDigitalDigitCell*>(stage->FindObjectByNameUnder(name, parts.root));
    if (cell == nullptr) break;
    cell->SetCharacter(0, true);
    parts.prizeDigits.push_back(cell);
  }
  if (parts.readMore != nullptr) {
    TTndString<char> linkId;
    if (!m_item->GetReadMoreLinkId(linkId)) linkId.clear();
    tndpokerlib::TndAttachReadMore(parts.readMore, linkId);
  }
  ApplyPromoInfo(parts);
}

void CPhasedMTTVirtualPromoViewPage::ApplyPromoInfo(SParts& parts) {
  if (parts.promoInfo == nullptr) return;
  const TTndString<char>& langId = !m_monetary && !m_langIdPromoInfoTextNonMonetary.empty()
                                       ? m_langIdPromoInfoTextNonMonetary
                                       : m_langIdPromoInfoText;
  if (!langId.empty()) {
    parts.promoInfo->SetLangIdText(langId);
    return;
  }
  const TTndString<char>& text =
      !m_monetary && !m_promoInfoTextNonMonetary.empty() ? m_promoInfoTextNonMonetary : m_promoInfoText;
  if (!text.empty()) parts.promoInfo->SetText(text);
}

bool CPhasedMTTVirtualPromoViewPage::Show(bool show) {
  if (show == m_shown) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  if (show) {
    m_monetary = m_item->IsMonetary();
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (m_parts.Current() == nullptr) return false;
    m_tags = nullptr;
    if (!m_virtual->GetPromotionDataValue("tags", m_tags)) m_tags = nullptr;
    Refresh();
  } else {
    m_targetTournamentId = 0;
    m_qualifiersListed = false;
  }
  if (SParts* parts = m_parts.Current()) SetShown(parts->root, show);
  m_shown = show;
  return true;
}

void CPhasedMTTVirtualPromoViewPage::SetOrientation(uint32_t) {
  if (IsBound()) SetShown(m_parts.Current()->root, false);
}

void CPhasedMTTVirtualPromoViewPage::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  if (m_parts.Current() == nullptr) return;
  Refresh();
  SetShown(m_parts.Current()->root, true);
}

void CPhasedMTTVirtualPromoViewPage::Refresh() {
  SParts* parts = m_parts.Current();
  if (parts == nullptr) return;
  int64_t start = 0;
  int64_t end = 0;
  if (!m_virtual->GetPeriod(start, end)) start = end = 0;
  m_targetTournamentId = 0;
  m_qualifiersListed = false;
  int64_t prizePool = 0;
  uint64_t phase2Time = 0;
  const uint64_t now = static_cast<uint64_t>(tndpokerlib::TndGetServerTime());
  std::vector<CTndVariant> records;
  if (m_tournaments != nullptr && m_tags != nullptr) {
    CTndVariant filter(TndVariantMap{});
    filter.SetKey("tags", *m_tags);
    filter.SetKey("minStartTime", CTndVariant().SetUInt64(static_cast<uint64_t>(start)));
    filter.SetKey("maxStartTime", CTndVariant().SetUInt64(static_cast<uint64_t>(end)));
    m_tournaments->GetTournaments(filter, &records);
    TalmirSortPromotionTournaments(records);
  }
  size_t filled = 0;
  for (const CTndVariant& record : records) {
    const TTndString<char> status = StringAt(record, "tournamentStatus");
    if (status == "ENDED" || status == "CANCELLED") continue;
    const bool qualifier = Has(record, "lastPlayedLevel") && TalmirRecordInteger(record, "lastPlayedLevel") > 0 &&
                           Has(record, "targetTournament") && TalmirRecordInteger(record, "targetTournament") != 0;
    if (Has(record, "firstPlayedLevel") && TalmirRecordInteger(record, "firstPlayedLevel") >= 0) {
      if (prizePool == 0 && Has(record, "prizePool")) prizePool = TalmirRecordInteger(record, "prizePool");
      if (phase2Time == 0 && Has(record, "time")) phase2Time = UnsignedAt(record, "time");
      if (m_targetTournamentId == 0 && Has(record, "trid")) m_targetTournamentId = UnsignedAt(record, "trid");
      continue;
    }
    const bool passes = status == "NOT_STARTED" || TalmirIsRegistrationOpen(record, now);
    if (!passes || !qualifier) continue;
    m_qualifiersListed = true;
    if (filled < parts->rowTexts.size()) {
      parts->rowTexts[filled]->SetText(TalmirPromotionRowText(record));
      parts->rowTexts[filled]->SetVisible(true);
      ++filled;
    }
  }
  for (size_t i = filled; i < parts->rowTexts.size(); ++i) parts->rowTexts[i]->SetVisible(false);
  const bool upcoming = phase2Time != 0 && phase2Time >= now;
  FillPeriodTexts(*parts, start, end, phase2Time, upcoming);
  tndpokerlib::TndSetDigitCells(parts->prizeDigits, upcoming ? PrizeDigits(prizePool, parts->prizeDigits.size()) : "",
                                0, !upcoming);
  SetShown(parts->rows, m_qualifiersListed);
  FillOpenButton(*parts);
}

void CPhasedMTTVirtualPromoViewPage::FillPeriodTexts(SParts& parts, int64_t start, int64_t end, uint64_t phase2Time,
                                                     bool upcoming) {
  const TTndString<char> label = TalmirUserZoneLabel(static_cast<uint64_t>(start));
  if (parts.phase1Period != nullptr && !m_langIdPhase1Period.empty()) {
    const TTndString<char> from = start != 0 ? WithLabel(static_cast<uint64_t>(start), label, true) : "N/A";
    const TTndString<char> to = end != 0 ? WithLabel(static_cast<uint64_t>(end), label, false) : "N/A";
    parts.phase1Period->SetText(
        TTndString<char>::FormatIndexedArgs(Localized(m_langIdPhase1Period, false).c_str(), from.c_str(), to.c_str()));
  }
  if (parts.phase2Start != nullptr && !m_langIdPhase2Start.empty()) {
    const TTndString<char> at = upcoming ? WithLabel(phase2Time, label, false) : "N/A";
    parts.phase2Start->SetText(
        TTndString<char>::FormatIndexedArgs(Localized(m_langIdPhase2Start, false).c_str(), at.c_str()));
  }
}

void CPhasedMTTVirtualPromoViewPage::FillOpenButton(SParts& parts) {
  if (parts.openButton == nullptr) return;
  if (!m_qualifiersListed && m_targetTournamentId == 0) {
    parts.openButton->SetVisible(false);
    return;
  }
  const TTndString<char>& id = m_qualifiersListed ? m_langIdPhase1OpenButtonLabel : m_langIdPhase2OpenButtonLabel;
  const char* fallback = m_qualifiersListed ? "PHASE 1 LIST" : "GO TO TOURNAMENT";
  if (parts.openButtonLabel != nullptr) parts.openButtonLabel->SetText(id.empty() ? fallback : Localized(id, true));
  parts.openButton->SetVisible(true);
}

int32_t CPhasedMTTVirtualPromoViewPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                  const CTndVariant& data) {
  if (!IsBound()) return -1;
  if (sender == nullptr &&
      (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED ||
       (id == tndpokerlib::VRM_TNDPOKERLIB_GLOBAL_USER_SETTINGS_UPDATED && TndFindKey(data, "timeZone") != nullptr))) {
    Refresh();
    return -1;
  }
  SParts* parts = m_parts.Current();
  if (id != kClick || sender == nullptr || parts->openButton == nullptr || sender != parts->openButton) return -1;
  if (m_qualifiersListed) {
    CTndVariant payload;
    if (m_tags != nullptr) {
      CTndVariant setup(TndVariantMap{});
      setup.SetKey("tags", *m_tags);
      payload = CTndVariant(TndVariantMap{});
      payload.SetKey("externalFilterSetupData", setup);
    }
    tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_SHOW_MTT_SCHEDULE_FILTERED, payload);
  } else if (m_targetTournamentId != 0) {
    tndpokerlib::TndPostPromotionToEveryWindow(tndpokerlib::VRM_TNDPOKERLIB_OPEN_MTT_LOBBY,
                                               CTndVariant().SetUInt64(m_targetTournamentId));
  }
  return 0;
}
