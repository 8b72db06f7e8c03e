#include "tndpokerlib/popups/compliance/reality_check_nl_origin_popup.h"

#include <algorithm>
#include <optional>

#include "foundation/record_members.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/circle_progress_bar.h"
#include "tndpokerlib/controls/shared_stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/popups/compliance/compliance_view_support.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/ipoker_jurisdiction_service.h"
#include "tndpokerlib/services/poker_currency_formatter.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kClick = 514;
constexpr uint32_t kLanguageLoaded = 4108;
constexpr const char* kPeriods[3] = {"daily", "weekly", "monthly"};
constexpr const char* kPeriodSuffixes[3] = {"Daily", "Weekly", "Monthly"};

CTndVariant IdValue(int64_t id) {
  CTndVariant value;
  value.SetInt64(id);
  return value;
}

TTndString<char> NativeMoney(const CTndVariant* amount) {
  CTndPokerCurrencyFormatter* formatter = TndGetCurrencyFormatter();
  const std::optional<int64_t> cents = TndReadRemoteCount(amount);
  return formatter != nullptr && cents ? formatter->FormatNative(*cents, 3) : TTndString<char>();
}

}  // namespace

CRealityCheckNlOriginPopup::CRealityCheckNlOriginPopup() { TndQueryPokerService(kJurisdictionServiceGuid, &m_service); }

CRealityCheckNlOriginPopup::~CRealityCheckNlOriginPopup() { CancelAutoClose(); }

bool CRealityCheckNlOriginPopup::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                        const CTndVariant& definitions) {
  if (!root || root->GetStage() == nullptr || root->GetName().empty() || TndIsStageRoot(root.get())) return false;
  m_name = root->GetName();
  if (auto* object = dynamic_cast<libvint::CDisplayObject*>(root.get())) object->SetVisible(false);
  m_shown = false;
  if (const CTndVariant* configuration =
          TndRecord::MemberPointer(definitions, "defRealityCheckNlOriginPopupConfiguration")) {
    ReadConfiguration(*configuration);
  }
  FindControls(root->GetStage());
  m_stage.Reset(root->GetStage());
  return true;
}

bool CRealityCheckNlOriginPopup::ReadConfiguration(const CTndVariant& record) {
  if (const CTndVariant* buyIn = TndRecord::MemberPointer(record, "autoCloseTimeBuyIn"))
    m_autoCloseBuyIn = TndDefinitionInteger(*buyIn, m_autoCloseBuyIn);
  if (const CTndVariant* periodic = TndRecord::MemberPointer(record, "autoCloseTimePeriodic"))
    m_autoClosePeriodic = TndDefinitionInteger(*periodic, m_autoClosePeriodic);
  const CTndVariant* ranges = TndRecord::MemberPointer(record, "circleRanges");
  if (ranges == nullptr || ranges->GetType() != CTndVariant::TYPE_VECTOR) return true;
  for (const TndVariantPtr& entry : ranges->GetVector()) {
    if (!entry || entry->GetType() != CTndVariant::TYPE_VECTOR || entry->Count() < 3) continue;
    const TndVariantVector& values = entry->GetVector();
    m_ranges.push_back({static_cast<float>(TndDefinitionInteger(*values[0])) / 100.0f,
                        static_cast<float>(TndDefinitionInteger(*values[1])) / 100.0f,
                        TndDefinitionColor(*values[2], 0)});
  }
  return true;
}

void CRealityCheckNlOriginPopup::FindControls(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_controls.Bind(stage, [&](SControls& c) {
    c.root = TndFindStageChild(stage, m_name, "");
    c.close = TndFindStageChild(stage, m_name, "ButtonClose");
    for (size_t i = 0; i < 3; ++i) {
      const TTndString<char> period = kPeriodSuffixes[i];
      c.sessionContainers[i] = TndFindStageChild(stage, m_name, ("Container" + period + "SessionLimit").c_str());
      c.depositContainers[i] = TndFindStageChild(stage, m_name, ("Container" + period + "DepositLimit").c_str());
      c.sessionTexts[i] = TndTextFieldOf(TndFindStageChild(stage, m_name, ("Text" + period + "SessionLimit").c_str()));
      c.depositTexts[i] = TndTextFieldOf(TndFindStageChild(stage, m_name, ("Text" + period + "DepositLimit").c_str()));
      c.progress[i] =
          dynamic_cast<CCircleProgressBar*>(TndFindStageChild(stage, m_name, ("ProgressCtrl" + period).c_str()));
    }
    c.balanceText = TndTextFieldOf(TndFindStageChild(stage, m_name, "TextBalanceLimit"));
    c.currentSession = TndTextFieldOf(TndFindStageChild(stage, m_name, "TextCurrentSession"));
    return c.root != nullptr;
  });
}

void CRealityCheckNlOriginPopup::SetRecordId(int64_t id) {
  if (id > 0 && id != m_recordId) m_recordId = id;
}

void CRealityCheckNlOriginPopup::UpdateHoursUnit() { m_hoursUnit = TndLocalizedText("units.h"); }

void CRealityCheckNlOriginPopup::UpdateFromRecord() {
  SControls* c = Current();
  if (c == nullptr || !m_record) return;
  const CTndVariant* limits = TndRecord::MemberPointer(*m_record, "limits");
  if (limits == nullptr) return;
  if (const CTndVariant* session = TndRecord::MemberPointer(*limits, "session")) {
    for (size_t i = 0; i < 3; ++i) {
      if (c->sessionContainers[i] == nullptr) continue;
      const CTndVariant* period = TndRecord::MemberPointer(*session, kPeriods[i]);
      const std::optional<int64_t> limit =
          period != nullptr ? TndReadRemoteCount(TndRecord::MemberPointer(*period, "limit")) : std::nullopt;
      if (limit) {
        TndSetFieldText(c->sessionTexts[i],
                        TTndString<char>::Format("%.1f%s", static_cast<double>(*limit) / 3600.0, m_hoursUnit.c_str()));
        const int64_t remaining = TndReadRemoteCount(TndRecord::MemberPointer(*period, "remaining")).value_or(0);
        if (c->progress[i] != nullptr) {
          // A limit of 0 divides nothing: the circle is full.
          const float used = *limit == 0 || remaining > *limit
                                 ? 1.0f
                                 : std::min(1.0f, static_cast<float>(*limit - remaining) / static_cast<float>(*limit));
          c->progress[i]->SetProgress(used);
          const float ratio = *limit == 0 ? 0.01f : static_cast<float>(remaining) / static_cast<float>(*limit);
          for (const SRange& range : m_ranges) {
            if (range.lower <= ratio && ratio <= range.upper) {
              c->progress[i]->SetColor(range.color);
              break;
            }
          }
        }
      }
      c->sessionContainers[i]->SetVisible(limit.has_value());
    }
  }
  if (const CTndVariant* deposit = TndRecord::MemberPointer(*limits, "deposit")) {
    for (size_t i = 0; i < 3; ++i) {
      if (c->depositContainers[i] == nullptr) continue;
      const CTndVariant* amount = TndRecord::MemberPointerAt(*deposit, {kPeriods[i], "amount"});
      const bool present = c->depositTexts[i] != nullptr && TndReadRemoteCount(amount).has_value();
      if (present) c->depositTexts[i]->SetText(NativeMoney(amount));
      c->depositContainers[i]->SetVisible(present);
    }
  }
  if (c->balanceText != nullptr) {
    const CTndVariant* amount = TndRecord::MemberPointerAt(*limits, {"balance", "amount"});
    const bool present = TndReadRemoteCount(amount).has_value();
    if (present) c->balanceText->SetText(NativeMoney(amount));
    c->balanceText->SetVisible(present);
  }
  if (c->currentSession != nullptr) {
    const std::optional<int64_t> duration =
        TndReadRemoteCount(TndRecord::MemberPointerAt(*m_record, {"rcinfo", "duration"}));
    if (duration) {
      c->currentSession->SetText(
          TndFillPlaceholders(TndLocalizedText("realityCheck.popup.timePlayed"),
                              {TTndString<char>::Format("%lld", static_cast<long long>(*duration / 60))}));
    }
    c->currentSession->SetVisible(duration.has_value());
  }
}

bool CRealityCheckNlOriginPopup::Open(int64_t id, bool periodic) {
  if (m_service == nullptr || id <= 0) return true;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return true;
  std::shared_ptr<CTndVariant> record = m_service->GetRealityCheckResult(id);
  if (!record) return false;
  const bool wasShown = m_shown;
  if (wasShown) {
    m_record = record;
    UpdateFromRecord();
    m_periodic = true;
    if (periodic) {
      m_service->AcknowledgeRealityCheck(m_recordId);
      m_recordId = id;
    } else {
      m_service->AcknowledgeRealityCheck(id);
    }
  } else {
    m_record = record;
    FindControls(lock.Stage());
    UpdateHoursUnit();
    UpdateFromRecord();
    m_periodic = periodic;
    if (Current() != nullptr) TndSetShown(Current()->root, true);
    m_recordId = id;
    TndPostThroughStage(lock.Stage(), VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_OPENED, IdValue(id));
  }
  if (!wasShown || m_autoClose) ArmAutoClose();
  m_shown = true;
  return true;
}

libvint::IJuggler* CRealityCheckNlOriginPopup::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  const std::shared_ptr<libvint::IStage> stage = m_stage.Share();
  libvint::IWindow* window = stage != nullptr ? stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

void CRealityCheckNlOriginPopup::CancelAutoClose() {
  if (!m_autoClose) return;
  if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_autoClose);
  m_autoClose.reset();
}

void CRealityCheckNlOriginPopup::ArmAutoClose() {
  const int64_t seconds = m_periodic ? m_autoClosePeriodic : m_autoCloseBuyIn;
  CancelAutoClose();
  libvint::IJuggler* juggler = Juggler();
  if (seconds < 1 || juggler == nullptr) return;
  // The destructor removes the call from the juggler before the popup goes.
  m_autoClose = juggler->DelayCall([this](const CTndVariant&) { OnAutoClose(); }, seconds * 1000, CTndVariant());
}

void CRealityCheckNlOriginPopup::OnAutoClose() {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  m_autoClose.reset();
  Show(false);
}

bool CRealityCheckNlOriginPopup::Show(bool show) {
  if (!m_shown || show || m_service == nullptr) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  CancelAutoClose();
  const int64_t id = m_recordId;
  m_service->AcknowledgeRealityCheck(id);
  if (m_periodic) {
    TndPostToEveryWindow(VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE, IdValue(id));
  } else {
    TndPostThroughStage(lock.Stage(), VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_CLOSED, IdValue(id));
  }
  m_recordId = 0;
  m_record.reset();
  if (Current() != nullptr) TndSetShown(Current()->root, false);
  m_shown = false;
  return true;
}

void CRealityCheckNlOriginPopup::SetOrientation(int32_t, int32_t) {
  if (!m_shown || Current() == nullptr) return;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone()) return;
  TndSetShown(Current()->root, false);
}

void CRealityCheckNlOriginPopup::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  FindControls(stage);
  UpdateFromRecord();
  if (Current() != nullptr) TndSetShown(Current()->root, true);
}

std::shared_ptr<libvint::IDisplayObject> CRealityCheckNlOriginPopup::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

int32_t CRealityCheckNlOriginPopup::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || Current() == nullptr) return -1;
  if (sender == nullptr) {
    if (id == kLanguageLoaded) {
      const CTndSharedStageLock lock(m_stage);
      if (lock.Gone()) return -1;
      UpdateHoursUnit();
      UpdateFromRecord();
    } else if (id == VRM_TNDPOKERLIB_REALITY_CHECK_NL_ORIGIN_POPUP_AUTO_CLOSE) {
      Show(false);
    }
    return -1;
  }
  if (id == kClick && TndIsSender(sender, Current()->close)) {
    Show(false);
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
