#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/lobby/lobby_sdi_container_child_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/data/ipoker_db_playthrough_bonus_table.h"

namespace libvint {
class CButton;
class CDisplayObject;
class CDisplayObjectsCreator;
class CLangLocalizer;
class CQuad;
class CTextField;
}  // namespace libvint

namespace tndpokerlib {
class CTndHttpListener2;
class CTndPokerCurrencyFormatter;
class IHttpListenerPoolService;
class ITndCommonDBAppConfigTable;
class ITndPokerTokenData;
}  // namespace tndpokerlib

// What the playthrough bonus page uses of the client. Every member may be
// null or empty; the page skips what is missing. Not owned.
struct SPlaythroughBonusPageServices {
  tndpokerlib::ITndPokerDBPlaythroughBonusTable* bonuses = nullptr;
  tndpokerlib::ITndPokerTokenData* session = nullptr;
  tndpokerlib::ITndCommonDBAppConfigTable* configuration = nullptr;
  tndpokerlib::CTndPokerCurrencyFormatter* formatter = nullptr;
  libvint::CLangLocalizer* localizer = nullptr;
  tndpokerlib::IHttpListenerPoolService* http = nullptr;
  // Null: the engine's.
  libvint::CDisplayObjectsCreator* creator = nullptr;
  // Sends "getbonuses"; false when it could not be sent.
  std::function<bool()> sendGetBonuses;
  // Now on the server's clock, in seconds.
  std::function<int64_t()> serverNow;
  // The device's orientation (1 portrait, 2 landscape).
  std::function<int32_t()> orientation;
  // Writes one line to the client log.
  std::function<void(const TTndString<char>&)> log;

  // The data store's bonus, session and configuration tables, the service
  // container's formatter and HTTP pool, the engine's default localizer, the
  // command sender, the server clock, the device and the client log.
  static SPlaythroughBonusPageServices FromContainer();
};

// The player's playthrough bonus, view type 14 of the lobby's single-document
// container: the active bonus with one progress item per step around the
// current one, the current step's share and payout and the expiry, the names
// of the bonuses that follow, information texts by loyalty programme and a
// button that cancels the bonus after a confirmation, through the poker back
// end's HTTP interface. One set of display objects per stage, kept until the
// page goes.
//
// Owned by the container (shared); runs on the lobby window's message thread
// with the stage locked around display changes. The confirmation box and the
// cancel request answer through a handle the page shares weakly: the box's
// answer and the HTTP worker's callbacks only post a numbered message to the
// page's window, which the page takes on its own thread; the destructor ends
// the request and clears the handle, so no answer reaches a page that is gone.
class CPlaythroughBonusViewPage : public ILobbySDIContainerChildView {
 public:
  static constexpr int32_t kViewType = 14;

  explicit CPlaythroughBonusViewPage(
      const SPlaythroughBonusPageServices& services = SPlaythroughBonusPageServices::FromContainer());
  ~CPlaythroughBonusViewPage() override;
  CPlaythroughBonusViewPage(const CPlaythroughBonusViewPage&) = delete;
  CPlaythroughBonusViewPage& operator=(const CPlaythroughBonusViewPage&) = delete;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override;

  // `configuration` is the lobby's definitions map, which outlives the page.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& configuration) override;
  bool IsShown() override { return m_shown; }
  // False when unchanged or without a stage.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  void ReloadBonusData();
  void UpdateBonusView();
  void ReloadTexts(bool force);

  // The first step the progress items show for `steps` steps, `items` items
  // and `completed` completed steps.
  static int32_t FirstShownStep(int32_t steps, int32_t items, int32_t completed);
  // The cancel address: the link with exactly one "/" before the path;
  // empty unless the link is https (or plain http to this machine).
  static TTndString<char> CancelUrl(const TTndString<char>& link);
  // The server's error code as it may be logged: without control bytes, at
  // most 64 bytes.
  static TTndString<char> LoggableErrorCode(const TTndString<char>& code);

  int32_t GetHoursLimit() const { return m_hoursLimit; }
  int32_t GetDaysLimit() const { return m_daysLimit; }
  bool IsCancelAllowed() const { return m_cancelAllowed; }
  uint32_t GetPendingCancelId() const { return m_pendingCancelId; }
  const tndpokerlib::SPlaythroughBonusDBTableRecord& GetActiveBonus() const { return m_activeBonus; }
  size_t GetUpcomingCount() const { return m_upcoming.size(); }
  // The current set's object of a name after the root name; null without.
  libvint::CDisplayObject* GetObject(const char* suffix) const;
  size_t GetProgressItemCount() const;
  libvint::CQuad* GetProgressQuad(size_t item) const;

 private:
  struct SProgressItem {
    libvint::CDisplayObject* item = nullptr;
    libvint::CDisplayObject* completed = nullptr;
    libvint::CTextField* text = nullptr;
    libvint::CQuad* quad = nullptr;
  };
  struct SDisplayObjectsSet {
    std::shared_ptr<libvint::CDisplayObject> root;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* activeBonus = nullptr;
    libvint::CDisplayObject* noActiveBonus = nullptr;
    libvint::CDisplayObject* upcomingContainer = nullptr;
    libvint::CTextField* bonusName = nullptr;
    libvint::CTextField* nextPayoutAmount = nullptr;
    libvint::CTextField* nextPayoutProgress = nullptr;
    libvint::CDisplayObject* infoChallenges = nullptr;
    libvint::CDisplayObject* infoLoyalty = nullptr;
    libvint::CTextField* expires = nullptr;
    libvint::CButton* cancelButton = nullptr;
    libvint::CDisplayObject* infoChallenges2 = nullptr;
    libvint::CDisplayObject* infoLoyalty2 = nullptr;
    std::vector<libvint::CTextField*> upcoming;
    std::vector<SProgressItem> items;
  };
  // What the box's answer and the HTTP callbacks reach the page through.
  struct SAnswerHandle;

  void ReadLimits(const CTndVariant* record, const char* daysKey, const char* hoursKey);
  void EvaluateJurisdictionRule();
  void BindSet(SDisplayObjectsSet& set, libvint::IStage* stage);
  void UpdateActiveBonus(SDisplayObjectsSet& set);
  void UpdateProgressItems(SDisplayObjectsSet& set, double share);
  void UpdateCancelButton(SDisplayObjectsSet& set);
  void UpdateLoyaltyTexts(SDisplayObjectsSet& set);
  TTndString<char> ExpiryText() const;
  TTndString<char> Amount(int64_t cents) const;
  TTndString<char> Localized(const char* langId) const;

  void ConfirmCancel();
  void OnCancelConfirmResult(int32_t result);
  void SendCancel();
  void OnCancelAnswered(const CTndVariant& answer);
  void FailCancel();
  void ShowCancelErrorMessage();
  void EnableCancelButton(bool enabled);
  void PostToWindow(uint32_t id, const CTndVariant& data) const;
  static void OnConfirmBoxAnswered(int32_t button, const CTndVariant& userValue);

  SPlaythroughBonusPageServices m_services;
  std::shared_ptr<SAnswerHandle> m_handle;
  TTndString<char> m_pageName;
  TTndString<char> m_rootName;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_configuration = nullptr;
  CTndVariant m_creationData;
  CTndVariant m_showData;
  TTndString<char> m_definitionPrefix;
  TTndString<char> m_textExpiresOn;
  TTndString<char> m_textExpiresIn;
  TTndString<char> m_textLessDays;
  TTndString<char> m_textLessHours;
  std::array<TTndString<char>, 12> m_monthAbbrev;
  TTndString<char> m_language;
  bool m_textsLoaded = false;
  int32_t m_hoursLimit = 48;
  int32_t m_daysLimit = 30;
  uint32_t m_pendingCancelId = 0;
  // A copy taken at Create: a reloaded configuration cannot leave it dangling.
  CTndVariant m_jurisdictionRule;
  bool m_hasJurisdictionRule = false;
  bool m_cancelAllowed = true;
  tndpokerlib::SPlaythroughBonusDBTableRecord m_activeBonus;
  std::vector<tndpokerlib::SPlaythroughBonusDBTableRecord> m_upcoming;
  uint32_t m_colorNormal = 0xFF888888;
  uint32_t m_colorCurrent = 0xFFFFFFFF;
  uint32_t m_colorCompleted = 0xFF555555;
  std::map<libvint::IStage*, std::unique_ptr<SDisplayObjectsSet>> m_sets;
  SDisplayObjectsSet* m_current = nullptr;
  std::shared_ptr<tndpokerlib::CTndHttpListener2> m_client;
};
