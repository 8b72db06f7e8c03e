#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/gamelab/game_lab_page_services.h"
#include "app/gamelab/igame_lab_section_pages_owner.h"
#include "app/gamelab/igame_lab_sub_sections_owner.h"
#include "app/lobby/lobby_sdi_container_child_view.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "libvint/core/rect.h"

class CGameLabAccordionPagesAdapter;
class CGameLabSectionPageBase;
class CGameLabSectionWidgetCtrl;
class CGameLabSubSectionsListAdapter;

namespace libvint {
class CDisplayObject;
class CEventListener;
class CListView;
class CTextField;
class CTween;
class IAnimateable;
class IJuggler;
}  // namespace libvint

namespace tndpokerlib {
class CGameLabSectionPagesAccordion;
class ITndCommonDBUserSettingsTable;
}  // namespace tndpokerlib

// The game lab of the player profile, view type 7 of the lobby's
// single-document container: a main view of section tiles with the player's
// game-lab level, and a section view with the open section's pages in an
// accordion, page buttons, the sub-sections list, back and home buttons and
// an info popup. A tile click zooms the main view into the tile and
// cross-fades to the section; back or home plays it in reverse. An ambient
// sound loops while the view is shown. The last section, sub-section and
// page are kept in the user settings. One set of objects per stage.
//
// Owned by the container (shared); runs on the lobby window's message
// thread, which changes display objects under the stage lock. Tween
// completions, layout-pass actions and the accordion's events come from the
// render thread: each takes the stage lock and then checks the view's
// liveness token, which the destructor clears under the same lock.
class CLobbyPlayerProfileGameLabView : public ILobbySDIContainerChildView,
                                       public IGameLabSectionPagesOwner,
                                       public IGameLabSubSectionsOwner {
 public:
  // The longest data refresh period the view takes (one day).
  static constexpr int32_t kMaxRefreshMinutes = 1440;
  // Section types a page key holds.
  static constexpr int32_t kMaxSectionType = 127;

  struct SMargins {
    float left = 0.0f;
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
  };

  // What Create reads from the configuration record.
  struct SConfiguration {
    int32_t zoomInMs = 300;
    int32_t zoomOutMs = 300;
    int32_t crossFadeInMs = 400;
    int32_t crossFadeOutMs = 50;
    bool together = true;
    TTndString<char> zoomInTransition = "easeIn";
    TTndString<char> mainDisappearTransition = "easeOut";
    TTndString<char> sectionAppearTransition = "easeOut";
    TTndString<char> mainFromSectionTransition = "easeOut";
    TTndString<char> mainAppearTransition = "easeIn";
    TTndString<char> sectionDisappearTransition = "easeIn";
    float scaleX[2] = {2.0f, 2.0f};
    float scaleY[2] = {2.0f, 2.0f};
    TTndString<char> prefixPageBaseDefId;
    TTndString<char> prefixPageBookmarkDefId;
    TTndString<char> soundFeature = "gamelab";
    TTndString<char> ambientSound = "gamelabAmbient";
    TTndString<char> enterSound = "gamelabEnterSection";
    TTndString<char> exitSound = "gamelabExitSection";
    TTndString<char> switchSound = "gamelabSectionSubTypeSwitchStart";
    int32_t refreshMinutes = 0;
    TTndString<char> keyLastSection;
    TTndString<char> keySubSectionFormat;
    TTndString<char> keyPageFormat;
  };

  // Null settings: the data store's user settings table, when there is one.
  explicit CLobbyPlayerProfileGameLabView(const SGameLabPageServices& services = SGameLabPageServices::FromContainer(),
                                          tndpokerlib::ITndCommonDBUserSettingsTable* settings = nullptr);
  ~CLobbyPlayerProfileGameLabView() override;
  CLobbyPlayerProfileGameLabView(const CLobbyPlayerProfileGameLabView&) = delete;
  CLobbyPlayerProfileGameLabView& operator=(const CLobbyPlayerProfileGameLabView&) = delete;

  // 0 handled, -1 not; nothing while hidden or without objects.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  void SetViewCreationData(const CTndVariant& data) override { m_creationData.DeepCopyFrom(data); }
  void SetViewShowData(const CTndVariant& data) override { m_showData.DeepCopyFrom(data); }
  void Setup(libvint::IStage* stage, int32_t orientation) override { SetupStage(stage, orientation); }
  // -1 failure, 0 objects built for the stage, 1 the stage's objects made current.
  int32_t SetupStage(libvint::IStage* stage, int32_t orientation);

  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // False when unchanged or without a stage.
  bool Show(bool show) override;
  void SetOrientation(int32_t orientation, int32_t extra = 0) override;
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  // The juggler the transitions and the refresh run on; null: the window's.
  void SetJuggler(libvint::IJuggler* juggler) { m_juggler = juggler; }

  // Shows the section (section type, sub-section, page) at once.
  void OpenSection(int32_t sectionType, int32_t subSection, int32_t page);

  // The accordion's and the sub-sections list's questions.
  int32_t GetOpenSectionType() override { return m_currentSection; }
  int32_t GetOpenSubSectionIndex() override { return m_currentSubSection; }
  int32_t GetOpenSectionPageCount() override { return m_currentSection > 0 ? m_pageCount : 0; }
  // Made on first request (under the stage lock) and kept; null when the
  // section type is outside 1-127 or the page's Create failed.
  CGameLabSectionPageBase* GetSectionPage(int32_t sectionType, int32_t subSection, int32_t index) override;
  int32_t GetSubSectionsCount() override { return m_subSectionCount; }
  const CTndVariant& GetOpenSectionRecord() override { return SectionRecord(m_currentSection); }
  int32_t GetCurrentSubSectionType() override { return m_currentSubSection; }
  TTndString<char> GetSubSectionNameLangId(int32_t position) override;

  // (type << 24) | (sub-section byte << 16) | (page byte << 8); 0 for a type
  // outside 1-127.
  static uint32_t MakePageKey(int32_t sectionType, int32_t subSection, int32_t page);
  // (section byte << 8) | sub-section byte as a signed 16-bit number; a
  // negative argument stands for the current one.
  int16_t MakeSectionKey(int32_t sectionType, int32_t subSection) const;
  int32_t ResolveSectionType(int32_t sectionType) const;
  int32_t ReadLastVisibleSection() const;
  // 0 when not below the open section's sub-section count.
  int32_t ReadLastVisibleSubSection(int32_t sectionType) const;
  // 0 when not below the page count of that section and sub-section.
  int32_t ReadLastVisiblePage(int32_t sectionType, int32_t subSection) const;
  // The margins that centre the tile object in the main container once it is
  // scaled by the orientation's zoom factors, in pixels; the pair members not
  // written keep their values. False when a length is 0 or an object missing.
  bool ComputeZoomMargins(libvint::CDisplayObject* tile, int32_t orientation, SMargins& margins) const;
  bool ComputeSectionZoomMargins(int32_t sectionType, int32_t orientation, SMargins& margins) const;
  // Where the info popup goes next to the sender (bounds relative to the root).
  struct SPopupPlacement {
    int32_t x = 0;
    int32_t y = 0;
  };
  static SPopupPlacement PlaceInfoPopup(bool landscape, const libvint::SRect& sender, int32_t popupWidth,
                                        int32_t popupHeight, int32_t rootWidth, int32_t rootHeight,
                                        int32_t horizontalEdge, int32_t verticalEdge);

  const SConfiguration& GetConfiguration() const { return m_config; }
  int32_t GetLevel() const { return m_level; }
  int32_t GetPageCount() const { return m_pageCount; }
  int64_t GetAmbientHandle() const { return m_ambient; }
  bool IsRefreshRunning() const { return m_refreshCall != nullptr; }
  bool HasPendingLayoutAction() const { return m_layoutListener != nullptr; }
  const std::vector<std::unique_ptr<CGameLabSectionWidgetCtrl>>& GetTiles() const { return m_tiles; }
  // The current stage's object of a suffix ("ContainerMainView", ...); null without.
  libvint::CDisplayObject* GetObject(const char* suffix) const;

 private:
  struct SObjects;
  struct SLiveness {
    bool alive = true;
  };

  void ReadConfiguration(const CTndVariant& configuration);
  void MakeTiles(SObjects& objects, libvint::IStage* stage);
  void BindObjects(SObjects& objects, libvint::IStage* stage);
  void AddPageChangeListeners(SObjects& objects);
  void AssignSectionsToWidgets();
  void RefreshAvailableLevel();
  void UpdateLevelText();
  void UpdateSectionCounts();
  void ShowCurrentSection(int32_t orientation);
  void ResetMainView();
  void SaveMainMargins(int32_t orientation);
  void UpdatePageButtons(bool show);
  void StartAmbientSound(bool restart);
  void StopAmbientSound();
  void PlayOnce(const TTndString<char>& sound);
  void ShowInfoPopup(bool show, libvint::IDisplayObject* sender);
  void StartRefresh();
  void DropTweens();
  void DropLayoutListener();
  void SetLayoutListener(std::function<void()> action);
  void DetachAdapters();

  int32_t OnSenderMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  int32_t PassOn(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data);
  void OpenFromTile(const CTndVariant& data);
  void StartCrossFade();
  void LeaveSection();
  void CloseSection();
  void SwitchSubSection(const CTndVariant& data);
  void OnPageChanged(const CTndVariant& data);
  void OpenByMessage(const CTndVariant& data);
  void PlaceZoomedMain();
  void PlacePopup();

  // Runs the action under the stage lock while the view lives.
  std::function<void()> Guarded(std::function<void()> action);
  const CTndVariant& SectionRecord(int32_t sectionType) const;
  const CTndVariant& PageList(int32_t sectionType, int32_t subSection) const;
  int32_t SubSectionCountOf(int32_t sectionType) const;
  int32_t PageCountOf(int32_t sectionType, int32_t subSection) const;
  CGameLabSectionWidgetCtrl* TileOf(int32_t sectionType) const;
  const SMargins& SavedMargins(int32_t orientation) const;
  float ScaleX(int32_t orientation) const;
  float ScaleY(int32_t orientation) const;
  void WriteSetting(const TTndString<char>& key, const CTndVariant& value) const;
  CTndVariant ReadSetting(const TTndString<char>& key) const;
  void WriteLastSection(int32_t key) const;
  void WritePage(int16_t sectionKey, const CTndVariant& page) const;
  std::unique_ptr<CGameLabSectionPageBase> MakePage(int32_t sectionType, int32_t subSection, int32_t index) const;
  CTndVariant PageCreationData(int32_t sectionType, int32_t subSection, int32_t index, bool& found) const;
  libvint::IJuggler* Juggler() const;
  static int32_t DeviceOrientation();

  SGameLabPageServices m_services;
  tndpokerlib::ITndCommonDBUserSettingsTable* m_settings = nullptr;
  std::shared_ptr<SLiveness> m_liveness = std::make_shared<SLiveness>();
  SConfiguration m_config;
  CTndVariant m_creationData;
  CTndVariant m_showData;
  CTndVariant m_sections;
  std::map<int32_t, TndVariantPtr> m_sectionMap;
  TTndString<char> m_prefix;
  TTndString<char> m_parentName;
  TTndString<char> m_objectPrefix;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_tileParams;
  bool m_hasTileParams = false;
  libvint::IStage* m_stage = nullptr;
  libvint::IJuggler* m_juggler = nullptr;
  bool m_shown = false;
  int32_t m_currentSection = -1;
  int32_t m_currentSubSection = 0;
  int32_t m_subSectionCount = 1;
  int32_t m_pageCount = 0;
  int32_t m_level = 0;
  int64_t m_ambient = -1;
  std::shared_ptr<libvint::IAnimateable> m_refreshCall;
  std::map<libvint::IStage*, std::unique_ptr<SObjects>> m_objectsByStage;
  SObjects* m_current = nullptr;
  std::shared_ptr<libvint::CTween> m_mainTween;
  std::shared_ptr<libvint::CTween> m_sectionTween;
  SMargins m_savedMargins[2];
  std::shared_ptr<libvint::CEventListener> m_layoutListener;
  libvint::CDisplayObject* m_layoutListenerHost = nullptr;
  std::shared_ptr<libvint::CEventListener> m_pageChangeStarted;
  std::shared_ptr<libvint::CEventListener> m_pageChangeFinished;
  libvint::IDisplayObject* m_infoSender = nullptr;
  std::vector<std::unique_ptr<CGameLabSectionWidgetCtrl>> m_tiles;
  std::map<uint32_t, std::unique_ptr<CGameLabSectionPageBase>> m_pages;
  std::shared_ptr<CGameLabAccordionPagesAdapter> m_pagesAdapter;
  std::shared_ptr<CGameLabSubSectionsListAdapter> m_subSectionsAdapter;
};
