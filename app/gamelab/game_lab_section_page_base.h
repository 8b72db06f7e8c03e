#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "app/gamelab/game_lab_page_services.h"
#include "app/gamelab/game_lab_ratio_range_reader.h"
#include "app/gamelab/igame_lab_section_page.h"
#include "foundation/string.h"
#include "foundation/variant.h"
#include "tndpokerlib/shell/app_common_ui_view.h"

namespace libvint {
class CDisplayObject;
class CTextField;
class IAnimateable;
class IAnimation;
class IStage;
}  // namespace libvint

// The base of every game-lab section page: the page frame and its bookmark
// built from their definitions ("prefixPageBaseDefId", "prefixPageBookmarkDefId"
// + "Landscape"/"Portrait"/"Configuration"), their parts found by child-index
// patterns, the texts, the lock overlay from the player's game-lab level, the
// info button (210278 on press and enter, 210279 on leave), data requests to
// the game-lab table (on show, on configured broadcasts or on a period), the
// show and hide notifications, and the page-change animation the accordion
// drives through the frame's ratio ranges, with the "gamelab" sounds.
//
// Subclassing: a page prepares its own members, then calls Create; it
// overrides CreateContent (calling CreateContentObjects), ReadConfiguration,
// BuildOrientationContent, RefreshValues and, where it needs, UpdateTexts,
// SetLocked and OnLanguageChanged. The piece of the game-lab view that owns
// the pages calls them under the stage lock on its window's message thread;
// the page-change steps and Show come from the accordion on the render
// thread inside the stage update. The page has no lock of its own.
class CGameLabSectionPageBase : public IGameLabSectionPage, public tndpokerlib::ITndAppCommonUIView {
 public:
  using SAnimationRatioRange = CGameLabRatioRangeReader::SRange;
  using TRatioRanges = CGameLabRatioRangeReader::TRanges;

  // The five ratio-range lists of the frame's configuration.
  enum ERatioRangeList {
    kBookmarkBecomesVisible = 0,
    kBookmarkHides,
    kBookmarkIntermediate,
    kSwipeBecomesVisible,
    kSwipeHides,
    kRatioRangeLists
  };
  static constexpr int32_t kMaxRefreshSeconds = 86400;

  explicit CGameLabSectionPageBase(const SGameLabPageServices& services = SGameLabPageServices::FromContainer());
  ~CGameLabSectionPageBase() override;
  CGameLabSectionPageBase(const CGameLabSectionPageBase&) = delete;
  CGameLabSectionPageBase& operator=(const CGameLabSectionPageBase&) = delete;

  // 0 handled, -1 not; see the class comment for what it handles.
  int32_t OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) override;
  const std::shared_ptr<libvint::CDisplayObject>& GetPageObject() override;
  const std::shared_ptr<libvint::CDisplayObject>& GetBookmarkObject() override;
  void SetCreationData(const CTndVariant& data) override { m_creationData.DeepCopyFrom(data); }
  void HandleAccordionEvent(int32_t, int32_t, bool) override {}
  void OnBookmarkPageChangeStart(bool becomesVisible, bool forward) override;
  void OnBookmarkPageChangeProgress(bool becomesVisible, bool forward, bool intermediate, float ratio) override;
  void OnBookmarkPageChangeEnd(bool becomesVisible, bool forward) override;
  void OnSwipePageChangeStart(bool becomesVisible, bool forward) override;
  void OnSwipePageChangeProgress(bool becomesVisible, bool forward, float ratio) override;
  void OnSwipePageChangeEnd(bool becomesVisible, bool forward) override;

  // Binds the base and bookmark sets of the orientation (once), makes them
  // current, then BuildOrientationContent.
  virtual void ApplyOrientation(int32_t orientation);
  // Posts 210278 from the info button; -1.
  virtual int32_t OnInfoButtonActivated(const CTndVariant& data, uint32_t id, libvint::IDisplayObject* sender);
  virtual bool CreateContent(const CTndVariant& definitions);
  virtual void BuildOrientationContent(int32_t) {}
  virtual void UpdateTexts();
  virtual void RefreshValues() {}
  virtual void SetLocked(bool locked);
  virtual void SetPlayerLevel(int32_t playerLevel);
  virtual void OnLanguageChanged() { UpdateTexts(); }
  // False makes Create fail.
  virtual bool ReadConfiguration(const CTndVariant&) { return true; }
  // Builds the content roots from "prefixPageDefId" + "Landscape" (and
  // "Portrait" off the desktop); false without them.
  virtual bool CreateContentObjects(const CTndVariant& definitions);
  virtual void ParseRatioRanges(const CTndVariant& value, TRatioRanges lists[2]);
  virtual void ApplyRatioRange(const SAnimationRatioRange& range, bool forward, float x);
  // Posts 111195 to every window for a hand id other than 0.
  virtual void OpenReplayer(uint64_t handId);
  // Asks the table for the page's data while the player's level opens it.
  virtual void RequestDataUpdate();

  // The other names of the game-lab view's share for the operations above;
  // they forward and are never overridden.
  bool ReadPageConfiguration(const CTndVariant& configuration) { return ReadConfiguration(configuration); }
  bool CreatePageContentRoots(const CTndVariant& definitions) { return CreateContentObjects(definitions); }
  void BuildOrientationObjects(int32_t orientation) { ApplyOrientation(orientation); }
  void BuildPageObjects(int32_t orientation) { BuildOrientationContent(orientation); }
  void ApplyTexts() { UpdateTexts(); }
  void OnLanguageLoaded() { OnLanguageChanged(); }
  void SetAvailableLevel(int32_t level) { SetPlayerLevel(level); }
  void RequestData() { RequestDataUpdate(); }

  // The template of creation: false, with nothing undone, when any step fails.
  bool Create(const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant& definitions) override;
  bool IsShown() override { return m_shown; }
  // Always true.
  bool Show(bool visible) override;
  void SetOrientation(int32_t, int32_t = 0) override {}
  void Resize(int32_t orientation, libvint::IStage* stage) override;
  std::shared_ptr<libvint::IDisplayObject> GetRootObject() override;

  int32_t GetLevel() const { return m_level; }
  int32_t GetPlayerLevel() const { return m_playerLevel; }
  int32_t GetSectionType() const { return m_sectionType; }
  int32_t GetSectionSubType() const { return m_sectionSubType; }
  int32_t GetRefreshPeriodSeconds() const { return m_refreshSeconds; }
  const std::vector<int32_t>& GetBroadcastMessageIds() const { return m_broadcastIds; }
  int32_t GetShowNotificationId() const { return m_showNotificationId; }
  int32_t GetHideNotificationId() const { return m_hideNotificationId; }
  bool IsRefreshRunning() const { return m_refreshCall != nullptr; }
  const TRatioRanges& GetRatioRanges(ERatioRangeList list, int32_t orientation) const;
  float GetPreviousRatio() const { return m_previousRatio; }

 protected:
  struct SDisplayBasePageObjectsSet {
    virtual ~SDisplayBasePageObjectsSet() = default;
    libvint::CDisplayObject* root = nullptr;
    libvint::CDisplayObject* pageMainBackground = nullptr;
    libvint::CDisplayObject* pageFakeBackground = nullptr;
    libvint::CDisplayObject* buttonInfo = nullptr;
    libvint::CDisplayObject* containerPageTitle = nullptr;
    libvint::CDisplayObject* containerDecorativePageTitle = nullptr;
    libvint::CTextField* textSectionName = nullptr;
    libvint::CTextField* textCurrentLevel = nullptr;
    libvint::CTextField* textPageTitle = nullptr;
    libvint::CTextField* textPageSubTitle = nullptr;
    libvint::CDisplayObject* containerDecorationCorners = nullptr;
    libvint::IAnimation* animationDecorationCorners = nullptr;
    libvint::CDisplayObject* containerContentInjection = nullptr;
    libvint::CDisplayObject* containerLockedStateDefault = nullptr;
  };
  struct SDisplayBookmarkObjectsSet {
    virtual ~SDisplayBookmarkObjectsSet() = default;
    libvint::CDisplayObject* root = nullptr;
    libvint::CTextField* textCurrentLevel = nullptr;
    libvint::CTextField* textPageTitle = nullptr;
  };

  // The slot (0 portrait, 1 landscape) of an orientation; the desktop builds
  // and uses only landscape.
  static int32_t SlotOf(int32_t orientation);
  static int32_t DeviceOrientation();
  static bool NeedsPortrait();
  // The child of `root` at the pattern of `role`; null without one.
  static libvint::CDisplayObject* PatternChild(libvint::CDisplayObject* root, const CTndVariant& patterns,
                                               const char* role);

  const CTndVariant& CreationData() const { return m_creationData; }
  const CTndVariant* Definitions() const { return m_definitions; }
  libvint::IStage* Stage() const { return m_stage; }
  const SGameLabPageServices& Services() const { return m_services; }
  SDisplayBasePageObjectsSet* CurrentBaseSet() const { return m_currentBase; }
  SDisplayBookmarkObjectsSet* CurrentBookmarkSet() const { return m_currentBookmark; }
  const std::shared_ptr<libvint::CDisplayObject>& ContentRoot(int32_t orientation) const;
  const CTndVariant& ContentPatterns(int32_t orientation) const;
  // The level text, "common.text.levelAbrrevWithNumber" with {0} the level.
  TTndString<char> LevelText() const;

 private:
  bool ReadPrefixes(TTndString<char>& frame, TTndString<char>& bookmark) const;
  bool ReadFrameConfiguration(const CTndVariant* configuration);
  void ReadPageConfigurationRecord(const CTndVariant& configuration);
  bool BuildObjects(const CTndVariant& definitions, const TTndString<char>& frame, const TTndString<char>& bookmark);
  std::shared_ptr<libvint::CDisplayObject> BuildNamed(const CTndVariant& definitions,
                                                      const TTndString<char>& name) const;
  void BindBookmarkSet(int32_t slot);
  void BindBaseSet(int32_t slot);
  void StartPeriodicRefresh();
  void PlaySound(const TTndString<char>& name) const;
  void BeginChange();
  void EndChange();
  void Progress(const TRatioRanges& ranges, bool forward, float ratio);
  void PostFromInfoButton(uint32_t id, const CTndVariant& data) const;

  libvint::IStage* m_stage = nullptr;
  bool m_shown = false;
  const CTndVariant* m_definitions = nullptr;
  CTndVariant m_creationData;
  int32_t m_sectionType = 0;
  int32_t m_sectionSubType = 0;
  int32_t m_level = 0;
  int32_t m_playerLevel = 0;
  TTndString<char> m_sectionNameLangId;
  TTndString<char> m_pageTitleLangId;
  TTndString<char> m_pageSubTitleLangId;
  int32_t m_showNotificationId = 0;
  int32_t m_hideNotificationId = 0;
  SGameLabPageServices m_services;
  SDisplayBasePageObjectsSet m_baseSets[2];
  SDisplayBasePageObjectsSet* m_currentBase = nullptr;
  SDisplayBookmarkObjectsSet m_bookmarkSets[2];
  SDisplayBookmarkObjectsSet* m_currentBookmark = nullptr;
  std::shared_ptr<libvint::CDisplayObject> m_pageObjects[2];
  std::shared_ptr<libvint::CDisplayObject> m_bookmarkObjects[2];
  std::shared_ptr<libvint::CDisplayObject> m_contentRoots[2];
  CTndVariant m_basePatterns[2];
  CTndVariant m_bookmarkPatterns[2];
  CTndVariant m_contentPatterns[2];
  TRatioRanges m_ratioRanges[kRatioRangeLists][2];
  float m_previousRatio = 0.0f;
  float m_savedMainBackgroundAlpha = 1.0f;
  std::vector<int32_t> m_broadcastIds;
  int32_t m_refreshSeconds = 0;
  std::shared_ptr<libvint::IAnimateable> m_refreshCall;
};
