#include "app/gamelab/game_lab_section_page_base.h"

#include <algorithm>

#include "app/common/app_message_ids.h"
#include "app/gamelab/game_lab_orientation_slot.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/query_kind.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipoker_db_game_lab_data_table.h"
#include "tndpokerlib/media/poker_sounds_manager.h"
#include "tndpokerlib/poker_message_ids.h"

namespace {

using libvint::CDisplayObject;
using TndRecord::MemberPointer;

constexpr uint32_t kLeftButtonUp = 514;
constexpr uint32_t kMouseEnter = 2304;
constexpr uint32_t kMouseLeave = 675;

constexpr const char* kSoundGroup = "gamelab";
constexpr const char* kSoundSwitchStart = "gamelabSectionSubPageSwitchStart";
constexpr const char* kSoundSwitchEnd = "gamelabSectionSubPageSwitchEnd";
constexpr const char* kSoundSwitching = "gamelabSectionSubPageSwitching";
constexpr const char* kLevelTextId = "common.text.levelAbrrevWithNumber";
// The first step of every change, so that ranges starting at 0 take their
// first value at once.
constexpr float kFirstStepRatio = 0.0001f;

constexpr const char* kRatioRangeKeys[CGameLabSectionPageBase::kRatioRangeLists] = {
    "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
    "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
    "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
    "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
    "ratioRangesAnimationPageChangeBySwipePageHides",
};

// A text member; another kind counts as empty.
TTndString<char> TextKey(const CTndVariant& record, const char* key) {
  return TndRecord::TextOf(MemberPointer(record, key));
}

// The "childrenPatterns" of a configuration record into the two slots; false
// without "landscape", or without "portrait" where portrait is built.
bool ReadChildrenPatterns(const CTndVariant* configuration, CTndVariant patterns[2], bool needsPortrait) {
  const CTndVariant* children = MemberPointer(configuration, "childrenPatterns");
  if (children == nullptr || children->GetType() != CTndVariant::TYPE_MAP) return false;
  const CTndVariant* landscape = MemberPointer(children, "landscape");
  if (landscape == nullptr) return false;
  patterns[1].DeepCopyFrom(*landscape);
  const CTndVariant* portrait = MemberPointer(children, "portrait");
  if (portrait == nullptr) return !needsPortrait;
  patterns[0].DeepCopyFrom(*portrait);
  return true;
}

// A message id of the configuration: integer conversion, used above 0.
int32_t MessageId(const CTndVariant& record, const char* key) {
  const CTndVariant* value = MemberPointer(record, key);
  return value != nullptr ? std::max(0, value->ToInt32()) : 0;
}

void SetAlpha(CDisplayObject* object, float alpha) {
  if (object != nullptr) object->SetAlpha(alpha);
}

}  // namespace

CGameLabSectionPageBase::CGameLabSectionPageBase(const SGameLabPageServices& services) : m_services(services) {}

CGameLabSectionPageBase::~CGameLabSectionPageBase() {
  m_refreshCall.reset();
  m_currentBase = nullptr;
  m_currentBookmark = nullptr;
  m_stage = nullptr;
}

int32_t CGameLabSectionPageBase::SlotOf(int32_t orientation) {
  return NeedsPortrait() ? TndOrientationSlot(orientation) : TndOrientationSlot(2);
}

int32_t CGameLabSectionPageBase::DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

bool CGameLabSectionPageBase::NeedsPortrait() {
  return libvint::CDevice::GetInstance()->GetDeviceClass() != libvint::kDeviceClassDesktop;
}

CDisplayObject* CGameLabSectionPageBase::PatternChild(CDisplayObject* root, const CTndVariant& patterns,
                                                      const char* role) {
  const CTndVariant* path = MemberPointer(patterns, role);
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

const std::shared_ptr<CDisplayObject>& CGameLabSectionPageBase::GetPageObject() {
  return m_pageObjects[SlotOf(DeviceOrientation())];
}

const std::shared_ptr<CDisplayObject>& CGameLabSectionPageBase::GetBookmarkObject() {
  return m_bookmarkObjects[SlotOf(DeviceOrientation())];
}

std::shared_ptr<libvint::IDisplayObject> CGameLabSectionPageBase::GetRootObject() { return GetPageObject(); }

const std::shared_ptr<CDisplayObject>& CGameLabSectionPageBase::ContentRoot(int32_t orientation) const {
  return m_contentRoots[SlotOf(orientation)];
}

const CTndVariant& CGameLabSectionPageBase::ContentPatterns(int32_t orientation) const {
  return m_contentPatterns[SlotOf(orientation)];
}

const CGameLabSectionPageBase::TRatioRanges& CGameLabSectionPageBase::GetRatioRanges(ERatioRangeList list,
                                                                                     int32_t orientation) const {
  return m_ratioRanges[list][SlotOf(orientation)];
}

bool CGameLabSectionPageBase::Create(const std::shared_ptr<libvint::IDisplayObject>& parent,
                                     const CTndVariant& definitions) {
  if (!parent || definitions.GetType() != CTndVariant::TYPE_MAP) return false;
  if (m_creationData.GetType() != CTndVariant::TYPE_MAP || m_creationData.Count() == 0) return false;
  const CTndVariant* level = MemberPointer(m_creationData, "level");
  if (level == nullptr) return false;
  m_level = level->ToInt32();
  if (const CTndVariant* type = MemberPointer(m_creationData, "sectionType")) m_sectionType = type->ToInt32();
  if (const CTndVariant* sub = MemberPointer(m_creationData, "sectionSubType")) m_sectionSubType = sub->ToInt32();
  m_sectionNameLangId = TextKey(m_creationData, "sectionNameLangId");
  m_pageTitleLangId = TextKey(m_creationData, "pageTitleLangId");
  m_pageSubTitleLangId = TextKey(m_creationData, "pageSubTitleLangId");
  TTndString<char> frame;
  TTndString<char> bookmark;
  if (!ReadPrefixes(frame, bookmark)) return false;
  const bool portrait = NeedsPortrait();
  if (!ReadChildrenPatterns(MemberPointer(definitions, (bookmark + "Configuration").c_str()), m_bookmarkPatterns,
                            portrait))
    return false;
  const CTndVariant* frameConfiguration = MemberPointer(definitions, (frame + "Configuration").c_str());
  if (!ReadFrameConfiguration(frameConfiguration)) return false;
  const TTndString<char> page = TextKey(m_creationData, "prefixPageDefId");
  const CTndVariant* pageConfiguration =
      page.empty() ? nullptr : MemberPointer(definitions, (page + "Configuration").c_str());
  if (pageConfiguration != nullptr) {
    if (!ReadChildrenPatterns(pageConfiguration, m_contentPatterns, portrait)) return false;
    ReadPageConfigurationRecord(*pageConfiguration);
  }
  if (!ReadConfiguration(pageConfiguration != nullptr ? *pageConfiguration : *frameConfiguration)) return false;
  if (!BuildObjects(definitions, frame, bookmark)) return false;
  m_definitions = &definitions;
  if (!CreateContent(definitions)) return false;
  m_stage = parent->GetStage();
  ApplyOrientation(DeviceOrientation());
  UpdateTexts();
  RefreshValues();
  if (m_services.table != nullptr) SetPlayerLevel(m_services.table->GetLoyaltyLevel());
  return true;
}

bool CGameLabSectionPageBase::ReadPrefixes(TTndString<char>& frame, TTndString<char>& bookmark) const {
  frame = TextKey(m_creationData, "prefixPageBaseDefId");
  bookmark = TextKey(m_creationData, "prefixPageBookmarkDefId");
  return !frame.empty() && !bookmark.empty();
}

bool CGameLabSectionPageBase::ReadFrameConfiguration(const CTndVariant* configuration) {
  if (!ReadChildrenPatterns(configuration, m_basePatterns, NeedsPortrait())) return false;
  for (int32_t list = 0; list < kRatioRangeLists; ++list) {
    if (const CTndVariant* ranges = MemberPointer(configuration, kRatioRangeKeys[list]))
      ParseRatioRanges(*ranges, m_ratioRanges[list]);
  }
  // Clamped so that the period in milliseconds stays far inside 64 bits
  // and the refresh still comes at least once a day.
  const CTndVariant* timeout = MemberPointer(configuration, "timeoutRequestPageDataUpdate");
  const int64_t seconds = timeout != nullptr && TndRecord::IsNumberOrBool(*timeout) ? timeout->ToInt64() : 0;
  m_refreshSeconds = static_cast<int32_t>(std::clamp<int64_t>(seconds, 0, kMaxRefreshSeconds));
  return true;
}

void CGameLabSectionPageBase::ReadPageConfigurationRecord(const CTndVariant& configuration) {
  m_broadcastIds.clear();
  for (const TndVariantPtr& id : TndRecord::ListMember(configuration, "broadcastedMessagesRequestDataUpdate")) {
    const int32_t value = id ? id->ToInt32() : 0;
    if (value >= 1) m_broadcastIds.push_back(value);
  }
  m_showNotificationId = MessageId(configuration, "broadcastPageShowNotificationMessageId");
  m_hideNotificationId = MessageId(configuration, "broadcastPageHideNotificationMessageId");
}

std::shared_ptr<CDisplayObject> CGameLabSectionPageBase::BuildNamed(const CTndVariant& definitions,
                                                                    const TTndString<char>& name) const {
  const CTndVariant* record = MemberPointer(definitions, name.c_str());
  if (record == nullptr || record->GetType() != CTndVariant::TYPE_MAP) return nullptr;
  libvint::CDisplayObjectsCreator* creator = m_services.creator;
  if (creator == nullptr) creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  return creator != nullptr ? creator->CreateFromDefinition(*record) : nullptr;
}

bool CGameLabSectionPageBase::BuildObjects(const CTndVariant& definitions, const TTndString<char>& frame,
                                           const TTndString<char>& bookmark) {
  const char* suffixes[2] = {"Portrait", "Landscape"};
  for (int32_t slot = 1; slot >= (NeedsPortrait() ? 0 : 1); --slot) {
    m_bookmarkObjects[slot] = BuildNamed(definitions, bookmark + suffixes[slot]);
    m_pageObjects[slot] = BuildNamed(definitions, frame + suffixes[slot]);
    if (!m_bookmarkObjects[slot] || !m_pageObjects[slot]) return false;
  }
  return true;
}

bool CGameLabSectionPageBase::CreateContent(const CTndVariant&) { return true; }

bool CGameLabSectionPageBase::CreateContentObjects(const CTndVariant& definitions) {
  const TTndString<char> prefix = TextKey(m_creationData, "prefixPageDefId");
  if (prefix.empty()) return false;
  m_contentRoots[1] = BuildNamed(definitions, prefix + "Landscape");
  if (!m_contentRoots[1]) return false;
  if (!NeedsPortrait()) return true;
  m_contentRoots[0] = BuildNamed(definitions, prefix + "Portrait");
  return m_contentRoots[0] != nullptr;
}

void CGameLabSectionPageBase::ApplyOrientation(int32_t orientation) {
  const int32_t slot = SlotOf(orientation);
  BindBookmarkSet(slot);
  BindBaseSet(slot);
  BuildOrientationContent(orientation);
}

void CGameLabSectionPageBase::BindBookmarkSet(int32_t slot) {
  SDisplayBookmarkObjectsSet& set = m_bookmarkSets[slot];
  m_currentBookmark = &set;
  if (set.root != nullptr || !m_bookmarkObjects[slot]) return;
  set.root = m_bookmarkObjects[slot].get();
  const CTndVariant& patterns = m_bookmarkPatterns[slot];
  set.textCurrentLevel = dynamic_cast<libvint::CTextField*>(PatternChild(set.root, patterns, "textCurrentLevel"));
  set.textPageTitle = dynamic_cast<libvint::CTextField*>(PatternChild(set.root, patterns, "textPageTitle"));
}

void CGameLabSectionPageBase::BindBaseSet(int32_t slot) {
  SDisplayBasePageObjectsSet& set = m_baseSets[slot];
  m_currentBase = &set;
  if (set.root != nullptr || !m_pageObjects[slot]) return;
  CDisplayObject* root = set.root = m_pageObjects[slot].get();
  const CTndVariant& p = m_basePatterns[slot];
  const auto text = [&](const char* role) { return dynamic_cast<libvint::CTextField*>(PatternChild(root, p, role)); };
  set.pageMainBackground = PatternChild(root, p, "pageMainBackground");
  set.pageFakeBackground = PatternChild(root, p, "pageFakeBackground");
  set.containerPageTitle = PatternChild(root, p, "containerPageTitle");
  set.textCurrentLevel = text("textCurrentLevel");
  set.textPageTitle = text("textPageTitle");
  set.textPageSubTitle = text("textPageSubTitle");
  set.containerDecorativePageTitle = PatternChild(root, p, "containerDecorativePageTitle");
  set.textSectionName = text("textSectionName");
  set.containerDecorationCorners = PatternChild(root, p, "containerDecorationCorners");
  if (CDisplayObject* corners = PatternChild(root, p, "animationDecorationCorners"))
    set.animationDecorationCorners =
        static_cast<libvint::IAnimation*>(corners->QueryKind(libvint::kQueryKindAnimation));
  set.containerContentInjection = PatternChild(root, p, "containerContentInjection");
  set.containerLockedStateDefault = PatternChild(root, p, "containerLockedStateDefault");
  set.buttonInfo = PatternChild(root, p, "buttonInfo");
}

TTndString<char> CGameLabSectionPageBase::LevelText() const {
  const TTndString<char> pattern =
      m_services.localizer != nullptr ? m_services.localizer->GetText(kLevelTextId, true) : kLevelTextId;
  const TTndString<char> level = TTndString<char>::Format("%d", m_level);
  return TTndString<char>::FormatIndexedArgs(pattern.c_str(), level.c_str());
}

void CGameLabSectionPageBase::UpdateTexts() {
  const auto langText = [](libvint::CTextField* field, const TTndString<char>& id) {
    if (field == nullptr) return;
    field->SetLangIdText(id);
    field->SetVisible(!id.empty());
  };
  const TTndString<char> level = LevelText();
  if (m_currentBase != nullptr) {
    if (m_currentBase->textCurrentLevel != nullptr) m_currentBase->textCurrentLevel->SetText(level);
    langText(m_currentBase->textSectionName, m_sectionNameLangId);
    langText(m_currentBase->textPageTitle, m_pageTitleLangId);
    langText(m_currentBase->textPageSubTitle, m_pageSubTitleLangId);
  }
  if (m_currentBookmark == nullptr) return;
  if (m_currentBookmark->textCurrentLevel != nullptr) m_currentBookmark->textCurrentLevel->SetText(level);
  langText(m_currentBookmark->textPageTitle, m_pageTitleLangId);
}

void CGameLabSectionPageBase::SetPlayerLevel(int32_t playerLevel) {
  m_playerLevel = playerLevel;
  SetLocked(playerLevel < m_level);
}

void CGameLabSectionPageBase::SetLocked(bool locked) {
  if (m_currentBase == nullptr) return;
  if (m_currentBase->containerLockedStateDefault != nullptr)
    m_currentBase->containerLockedStateDefault->SetVisible(locked);
  if (m_currentBase->buttonInfo != nullptr) m_currentBase->buttonInfo->SetVisible(!locked);
}

bool CGameLabSectionPageBase::Show(bool visible) {
  if (visible && m_services.table != nullptr) {
    RequestDataUpdate();
    SetPlayerLevel(m_services.table->GetLoyaltyLevel());
    StartPeriodicRefresh();
  }
  if (visible && !m_shown && m_showNotificationId > 0)
    m_services.PostToAllWindows(static_cast<uint32_t>(m_showNotificationId), CTndVariant());
  if (!visible) {
    m_refreshCall.reset();
    if (m_shown && m_hideNotificationId > 0)
      m_services.PostToAllWindows(static_cast<uint32_t>(m_hideNotificationId), CTndVariant());
  }
  m_shown = visible;
  return true;
}

// The call holds the table and the page's keys, never the page, so that a
// call running on the render thread while the page goes away touches
// nothing of it; dropping the call stops it.
void CGameLabSectionPageBase::StartPeriodicRefresh() {
  if (!m_broadcastIds.empty() || m_refreshSeconds <= 0 || m_refreshCall != nullptr || m_stage == nullptr) return;
  libvint::IWindow* window = m_stage->GetWindow();
  libvint::IJuggler* juggler = window != nullptr ? window->GetJuggler() : nullptr;
  if (juggler == nullptr) return;
  tndpokerlib::ITndPokerDBGameLabDataTable* table = m_services.table;
  const int32_t type = m_sectionType;
  const int32_t subType = m_sectionSubType;
  const int32_t level = m_level;
  m_refreshCall = juggler->DelayCallRepeating(
      [table, type, subType, level](const CTndVariant&) {
        if (table->GetLoyaltyLevel() >= level) table->RequestData(type, subType, level);
      },
      int64_t{m_refreshSeconds} * 1000, 0, CTndVariant());
}

void CGameLabSectionPageBase::RequestDataUpdate() {
  if (m_services.table == nullptr || m_services.table->GetLoyaltyLevel() < m_level) return;
  m_services.table->RequestData(m_sectionType, m_sectionSubType, m_level);
}

void CGameLabSectionPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  ApplyOrientation(orientation);
  UpdateTexts();
  RefreshValues();
  SetPlayerLevel(m_playerLevel);
}

void CGameLabSectionPageBase::PostFromInfoButton(uint32_t id, const CTndVariant& data) const {
  if (m_currentBase != nullptr && m_currentBase->buttonInfo != nullptr)
    m_currentBase->buttonInfo->PostMessage(id, data);
}

int32_t CGameLabSectionPageBase::OnInfoButtonActivated(const CTndVariant& data, uint32_t, libvint::IDisplayObject*) {
  PostFromInfoButton(GM_TNDPOKER_GAME_LAB_SHOW_INFO_POPUP, data);
  return -1;
}

int32_t CGameLabSectionPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  if (!m_shown || m_currentBase == nullptr) return -1;
  if (sender != nullptr) {
    if (m_currentBase->buttonInfo == nullptr || sender != m_currentBase->buttonInfo) return -1;
    if (id == kLeftButtonUp) return OnInfoButtonActivated(data, id, sender);
    if (id == kMouseEnter) {
      OnInfoButtonActivated(data, id, sender);
      return 0;
    }
    if (id == kMouseLeave) {
      PostFromInfoButton(GM_TNDPOKER_GAME_LAB_HIDE_INFO_POPUP, data);
      return 0;
    }
    return -1;
  }
  if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_DATA_UPDATED) {
    {
      tndpokerlib::CTndStageLock lock(m_stage);
      SetPlayerLevel(data.ToInt32());
    }
    RequestDataUpdate();
  } else if (id == tndpokerlib::VRM_TNDPOKERLIB_DB_GAME_LAB_SECTION_DATA_UPDATED) {
    tndpokerlib::CTndStageLock lock(m_stage);
    RefreshValues();
  } else if (id == libvint::VRM_LIBVINT_LANGUAGE_LOADED) {
    tndpokerlib::CTndStageLock lock(m_stage);
    OnLanguageChanged();
  } else if (std::find(m_broadcastIds.begin(), m_broadcastIds.end(), static_cast<int32_t>(id)) !=
             m_broadcastIds.end()) {
    RequestDataUpdate();
  }
  return -1;
}

void CGameLabSectionPageBase::OpenReplayer(uint64_t handId) {
  if (handId == 0) return;
  CTndVariant specific;
  specific.SetKey("replayerOpenFrom", "gamelab");
  CTndVariant record;
  record.SetKey("handId", TndRecord::UInt64Value(handId));
  record.SetKey("specific", specific);
  m_services.PostToAllWindows(tndpokerlib::VRM_TNDPOKERLIB_OPEN_REPLAYER_TABLE, record);
}

void CGameLabSectionPageBase::ParseRatioRanges(const CTndVariant& value, TRatioRanges lists[2]) {
  CGameLabRatioRangeReader::Read(value, lists);
}

void CGameLabSectionPageBase::PlaySound(const TTndString<char>& name) const {
  if (m_services.sounds == nullptr || m_stage == nullptr) return;
  m_services.sounds->PlayInGroup(kSoundGroup, name, &m_stage->GetStageObject(), false, 0, 1.0f, false);
}

void CGameLabSectionPageBase::BeginChange() {
  if (m_currentBase != nullptr && m_currentBase->pageMainBackground != nullptr)
    m_savedMainBackgroundAlpha = m_currentBase->pageMainBackground->GetAlpha();
  if (m_currentBase != nullptr && m_currentBase->pageFakeBackground != nullptr) {
    m_currentBase->pageFakeBackground->SetAlpha(0.0f);
    m_currentBase->pageFakeBackground->SetVisible(true);
  }
  m_previousRatio = 0.0f;
}

void CGameLabSectionPageBase::OnBookmarkPageChangeStart(bool becomesVisible, bool forward) {
  PlaySound(kSoundSwitchStart);
  BeginChange();
  OnBookmarkPageChangeProgress(becomesVisible, forward, false, kFirstStepRatio);
}

void CGameLabSectionPageBase::OnSwipePageChangeStart(bool becomesVisible, bool forward) {
  BeginChange();
  if (becomesVisible) PlaySound(kSoundSwitching);
  OnSwipePageChangeProgress(becomesVisible, forward, kFirstStepRatio);
}

void CGameLabSectionPageBase::OnBookmarkPageChangeProgress(bool becomesVisible, bool forward, bool intermediate,
                                                           float ratio) {
  const ERatioRangeList list = intermediate     ? kBookmarkIntermediate
                               : becomesVisible ? kBookmarkBecomesVisible
                                                : kBookmarkHides;
  Progress(GetRatioRanges(list, DeviceOrientation()), forward, ratio);
  if (!intermediate || ratio < 1.0f) return;
  m_previousRatio = 0.0f;
  PlaySound(kSoundSwitching);
}

void CGameLabSectionPageBase::OnSwipePageChangeProgress(bool becomesVisible, bool forward, float ratio) {
  Progress(GetRatioRanges(becomesVisible ? kSwipeBecomesVisible : kSwipeHides, DeviceOrientation()), forward, ratio);
}

void CGameLabSectionPageBase::Progress(const TRatioRanges& ranges, bool forward, float ratio) {
  CGameLabRatioRangeReader::Step(ranges, m_previousRatio, ratio, [&](const SAnimationRatioRange& range, float x) {
    ApplyRatioRange(range, forward, x);
  });
  m_previousRatio = ratio;
}

void CGameLabSectionPageBase::OnBookmarkPageChangeEnd(bool, bool) {
  EndChange();
  m_previousRatio = 0.0f;
}

void CGameLabSectionPageBase::OnSwipePageChangeEnd(bool, bool) { EndChange(); }

void CGameLabSectionPageBase::EndChange() {
  PlaySound(kSoundSwitchEnd);
  if (m_currentBase != nullptr && m_currentBase->pageFakeBackground != nullptr)
    m_currentBase->pageFakeBackground->SetVisible(false);
}

void CGameLabSectionPageBase::ApplyRatioRange(const SAnimationRatioRange& range, bool forward, float x) {
  SDisplayBasePageObjectsSet* set = m_currentBase;
  if (set == nullptr) return;
  const float v = CGameLabRatioRangeReader::Driven(range, x);
  switch (range.channel) {
    case 0:
      SetAlpha(set->pageMainBackground, v * m_savedMainBackgroundAlpha);
      break;
    case 1:
      SetAlpha(set->containerContentInjection, v);
      break;
    case 2:
      SetAlpha(set->containerPageTitle, v);
      break;
    case 3:
      SetAlpha(set->containerDecorativePageTitle, v);
      break;
    case 4:
      SetAlpha(set->buttonInfo, v);
      break;
    case 5:
      SetAlpha(set->containerLockedStateDefault, v);
      break;
    case 6:
      SetAlpha(set->containerDecorationCorners, v);
      break;
    case 7:
      if (libvint::IAnimation* corners = set->animationDecorationCorners) {
        const int32_t count = corners->GetFrameCount();
        if (count > 0)
          corners->SetCurrentFrame(
              std::min(count - 1, TndClampToInteger<int32_t>(static_cast<double>(count) * static_cast<double>(v))));
      }
      break;
    case 8:
      SetAlpha(set->root, v);
      break;
    case 9:
      SetAlpha(m_currentBookmark != nullptr ? m_currentBookmark->root : nullptr, v);
      break;
    case 10:
      SetAlpha(set->pageFakeBackground, v * m_savedMainBackgroundAlpha);
      break;
    case 11: {
      const int32_t type = range.value.GetType();
      if (set->pageFakeBackground == nullptr || set->pageMainBackground == nullptr || m_stage == nullptr) break;
      if (type != CTndVariant::TYPE_FLOAT && type != CTndVariant::TYPE_DOUBLE) break;
      const double width = m_stage->GetStageObjectSize().width;
      const int32_t shift = TndClampToInteger<int32_t>(width * range.value.ToDouble() * static_cast<double>(x));
      const int64_t position = int64_t{set->pageMainBackground->GetX()} + shift;
      set->pageFakeBackground->SetX(TndClampToInteger<int32_t>(static_cast<double>(forward ? -position : position)));
      break;
    }
    default:
      break;
  }
}
