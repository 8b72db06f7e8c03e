#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "app/common/app_message_ids.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/window_message_callback.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CDisplayObjectsCreator;
class IDisplayObject;
class CEventListener;
class CTextField;
class IStage;
}  // namespace libvint

namespace tndpokerlib {
class CCheckBox2Frame;
class CGameLabSectionPagesAccordion;
class IDailySpecialsPromotionProviderItem;
class IPromotionsHelperService;
class ITndCommonDBUserSettingsTable;
}  // namespace tndpokerlib

class CTalmirWelcomeScreenAccordionPagesAdapter;
class CTalmirWelcomeScreenPageBase;

// The lobby's welcome screen: a full-window popup with the pages of the
// lobby definition that pass today's filter (a page shown once on a server
// day is skipped until the next, a daily special the player ticked "do not
// show" is skipped while it is today's) in an accordion, with previous, next
// and close buttons and the do-not-show check box. Made by the lobby on the
// first 210290 and kept by it; runs on the lobby window's message thread and
// locks the stage around display changes. The accordion's page-change events
// come on its animation thread and only touch the touch cover, the buttons
// and the check box.
class CTalmirWelcomeScreen : public libvint::IWindowMessageCallback, public tndpokerlib::ITndAppCommonUIView {
 public:
  static constexpr const char* kDailySpecialsPageId = "dailySpecials";

  CTalmirWelcomeScreen();
  ~CTalmirWelcomeScreen() override;

  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  // Ignored while shown.
  void SetCreationData(const CTndVariant& record);
  void AttachToStage(libvint::IStage* stage, int32_t orientation);
  void UpdateNavigation();
  // The page of the list at `index`, made on first request; null outside the
  // list or when its creation failed.
  CTalmirWelcomeScreenPageBase* GetPage(int32_t index);
  void BuildPageList();
  int32_t GetPageCount() const { return static_cast<int32_t>(m_pageList.size()); }

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // Null means the engine's.
  void SetCreator(libvint::CDisplayObjectsCreator* creator) { m_creator = creator; }
  std::vector<TTndString<char>> GetPageIds() const;

  // 00:00:00 UTC of the server's day now.
  static uint64_t ServerDayStart();

 private:
  struct SPageRecord {
    TTndString<char> id;
    const CTndVariant* record = nullptr;
    CTalmirWelcomeScreenPageBase* page = nullptr;
  };
  struct SObjectSet {
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* closeButton = nullptr;
    libvint::CDisplayObject* previousButton = nullptr;
    libvint::CDisplayObject* nextButton = nullptr;
    libvint::CDisplayObject* touchCover = nullptr;
    tndpokerlib::CGameLabSectionPagesAccordion* accordion = nullptr;
    // The stage may go first: the screen lets go of an accordion only while it lives.
    std::weak_ptr<libvint::IDisplayObject> accordionAlive;
    tndpokerlib::CCheckBox2Frame* checkBox = nullptr;
    libvint::CTextField* checkBoxLabel = nullptr;
  };

  int32_t TodayEventId() const;
  bool SettingHoldsToday(const CTndVariant* record, int32_t eventId) const;
  const SPageRecord* CurrentPageRecord() const;
  void OnCheckBoxClicked();
  void OnChangeStarted();
  void OnChangeFinished();

  TTndString<char> m_name;
  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  CTndVariant m_creationData;
  const CTndVariant* m_definition = nullptr;
  const CTndVariant* m_configuration = nullptr;
  const CTndVariant* m_layoutPrefix = nullptr;
  TTndString<char> m_basePrefix;
  TTndString<char> m_bookmarkPrefix;
  std::shared_ptr<CTalmirWelcomeScreenAccordionPagesAdapter> m_adapter;
  std::map<TTndString<char>, std::unique_ptr<CTalmirWelcomeScreenPageBase>> m_pageCache;
  std::vector<SPageRecord> m_pageList;
  std::map<libvint::IStage*, SObjectSet> m_objectSets;
  SObjectSet* m_objects = nullptr;
  std::shared_ptr<libvint::CEventListener> m_changeStarted;
  std::shared_ptr<libvint::CEventListener> m_changeFinished;
  tndpokerlib::IPromotionsHelperService* m_hub = nullptr;
  tndpokerlib::IDailySpecialsPromotionProviderItem* m_dailySpecials = nullptr;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_settings = nullptr;
  int32_t m_savedPage = -1;
  libvint::CDisplayObjectsCreator* m_creator = nullptr;
};
