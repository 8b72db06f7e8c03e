#include "app/lobby/talmir_welcome_screen_page_base.h"

#include <algorithm>
#include <cstdlib>

#include "app/lobby/lobby_messages.h"
#include "foundation/numeric_cast.h"
#include "foundation/record_members.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/lobby/helpers/lobby_helper_lookups.h"
#include "tndpokerlib/controls/stage_lock.h"

namespace {

using libvint::CDisplayObject;

constexpr uint32_t kClick = 514;
constexpr uint32_t kLanguageLoaded = 4108;

using TndRecord::MemberPointer;
using TndRecord::TextOf;

// Numbers truncated, bools as 0 or 1, decimal strings; anything else 0.
int32_t MessageIdOf(const CTndVariant* value) {
  if (value == nullptr) return 0;
  if (value->GetType() == CTndVariant::TYPE_STRING) return std::atoi(value->ToString().c_str());
  if (value->IsNumber() || value->GetType() == CTndVariant::TYPE_BOOL) return value->ToInt32();
  return 0;
}

// The "childrenPatterns"."landscape" of a configuration record; false without.
bool ReadPatterns(const CTndVariant* configuration, CTndVariant& landscape) {
  const CTndVariant* patterns = MemberPointer(MemberPointer(configuration, "childrenPatterns"), "landscape");
  if (patterns == nullptr || patterns->GetType() != CTndVariant::TYPE_MAP) return false;
  landscape.DeepCopyFrom(*patterns);
  return true;
}

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

// The slot of an orientation; the desktop builds only landscape.
int32_t SlotOf(int32_t orientation) { return orientation == 1 ? 0 : 1; }

const char* kRangeKeys[CTalmirWelcomeScreenPageBase::kRangeLists] = {
    "ratioRangesAnimationPageChangeByBookmarkTouchPageBecomesVisible",
    "ratioRangesAnimationPageChangeByBookmarkTouchPageHides",
    "ratioRangesAnimationIntermediatePageChangeByBookmarkTouch",
    "ratioRangesAnimationPageChangeBySwipePageBecomesVisible",
    "ratioRangesAnimationPageChangeBySwipePageHides",
};

}  // namespace

CTalmirWelcomeScreenPageBase::CTalmirWelcomeScreenPageBase() { m_localizer = tndpokerlib::TndLobbyLocalizer(nullptr); }

CDisplayObject* CTalmirWelcomeScreenPageBase::PatternChild(CDisplayObject* root, const CTndVariant& patterns,
                                                           const char* key) {
  const CTndVariant* path = MemberPointer(&patterns, key);
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->ToString()).get());
}

bool CTalmirWelcomeScreenPageBase::Create(const std::shared_ptr<libvint::IDisplayObject>& context,
                                          const CTndVariant& definition) {
  if (!context || definition.GetType() != CTndVariant::TYPE_MAP || m_creation.GetType() != CTndVariant::TYPE_MAP)
    return false;
  m_titleLangId = TextOf(MemberPointer(&m_creation, "pageTitleLangId"));
  const TTndString<char> bodyPrefix = TextOf(MemberPointer(&m_creation, "prefixPageBaseDefId"));
  const TTndString<char> bookmarkPrefix = TextOf(MemberPointer(&m_creation, "prefixPageBookmarkDefId"));
  const TTndString<char> contentPrefix = TextOf(MemberPointer(&m_creation, "prefixPageDefId"));
  if (bodyPrefix.empty() || bookmarkPrefix.empty()) return false;
  // The client runs on the desktop platform: only landscape is built.
  const int32_t landscape = 1;
  if (!ReadPatterns(MemberPointer(&definition, (bookmarkPrefix + "Configuration").c_str()),
                    m_bookmarkPatterns[landscape]))
    return false;
  const CTndVariant* body = MemberPointer(&definition, (bodyPrefix + "Configuration").c_str());
  if (!ReadPatterns(body, m_bodyPatterns[landscape])) return false;
  for (int32_t list = 0; list < kRangeLists; ++list) {
    if (const CTndVariant* ranges = MemberPointer(body, kRangeKeys[list])) ReadRatioRanges(*ranges, m_ranges[list]);
  }
  const CTndVariant* content =
      contentPrefix.empty() ? nullptr : MemberPointer(&definition, (contentPrefix + "Configuration").c_str());
  if (content != nullptr) {
    if (!ReadPatterns(content, m_contentPatterns[landscape])) return false;
    m_showMessageId = MessageIdOf(MemberPointer(content, "broadcastPageShowNotificationMessageId"));
    m_hideMessageId = MessageIdOf(MemberPointer(content, "broadcastPageHideNotificationMessageId"));
  }
  if (!ReadConfiguration(content != nullptr ? *content : *body)) return false;
  m_bookmarks[landscape] = CreateNamed(definition, bookmarkPrefix + "Landscape");
  m_bodies[landscape] = CreateNamed(definition, bodyPrefix + "Landscape");
  if (!m_bookmarks[landscape] || !m_bodies[landscape]) return false;
  m_definition = &definition;
  if (!CreateContent(definition)) return false;
  m_stage = context->GetStage();
  AttachLayout(DeviceOrientation());
  return true;
}

bool CTalmirWelcomeScreenPageBase::CreateContentObjects(const CTndVariant& definition) {
  const TTndString<char> prefix = TextOf(MemberPointer(&m_creation, "prefixPageDefId"));
  if (prefix.empty()) return false;
  m_contents[1] = CreateNamed(definition, prefix + "Landscape");
  return m_contents[1] != nullptr;
}

void CTalmirWelcomeScreenPageBase::ReadRatioRanges(const CTndVariant& record, TRanges lists[2]) {
  CGameLabRatioRangeReader::Read(record, lists);
}

void CTalmirWelcomeScreenPageBase::AttachLayout(int32_t orientation) {
  // Without a portrait build the landscape objects serve both.
  int32_t slot = SlotOf(orientation);
  if (!m_bodies[slot]) slot = 1;
  if (!m_bookmarkAttached[slot] && m_bookmarks[slot]) {
    m_bookmarkSets[slot].bookmark = m_bookmarks[slot].get();
    m_bookmarkSets[slot].title = dynamic_cast<libvint::CTextField*>(
        PatternChild(m_bookmarks[slot].get(), m_bookmarkPatterns[slot], "textPageTitle"));
    m_bookmarkAttached[slot] = true;
  }
  if (!m_bodyAttached[slot] && m_bodies[slot]) {
    SDisplayBasePageObjectsSet& set = m_bodySets[slot];
    CDisplayObject* root = m_bodies[slot].get();
    set.root = root;
    set.mainBackground = PatternChild(root, m_bodyPatterns[slot], "pageMainBackground");
    set.fakeBackground = PatternChild(root, m_bodyPatterns[slot], "pageFakeBackground");
    set.closeButton = PatternChild(root, m_bodyPatterns[slot], "buttonClose");
    set.contentContainer = PatternChild(root, m_bodyPatterns[slot], "containerContentInjection");
    m_bodyAttached[slot] = true;
  }
  m_body = &m_bodySets[slot];
  m_bookmark = &m_bookmarkSets[slot];
  OnLayoutAttached(slot + 1);
}

std::shared_ptr<CDisplayObject> CTalmirWelcomeScreenPageBase::CreateNamed(const CTndVariant& definition,
                                                                          const TTndString<char>& name) const {
  const CTndVariant* record = MemberPointer(&definition, name.c_str());
  if (record == nullptr || record->GetType() != CTndVariant::TYPE_MAP) return nullptr;
  libvint::CDisplayObjectsCreator* creator =
      m_creator != nullptr ? m_creator : libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  return creator != nullptr ? creator->CreateFromDefinition(*record) : nullptr;
}

std::shared_ptr<CDisplayObject> CTalmirWelcomeScreenPageBase::GetPageObject() {
  const int32_t slot = SlotOf(DeviceOrientation());
  return m_bodies[slot] ? m_bodies[slot] : m_bodies[1];
}

std::shared_ptr<CDisplayObject> CTalmirWelcomeScreenPageBase::GetBookmarkObject() {
  const int32_t slot = SlotOf(DeviceOrientation());
  return m_bookmarks[slot] ? m_bookmarks[slot] : m_bookmarks[1];
}

std::shared_ptr<libvint::IDisplayObject> CTalmirWelcomeScreenPageBase::GetRootObject() { return GetPageObject(); }

void CTalmirWelcomeScreenPageBase::UpdateTitle() {
  if (m_bookmark == nullptr || m_bookmark->title == nullptr) return;
  if (m_titleLangId.empty()) {
    m_bookmark->title->SetVisible(false);
    return;
  }
  m_bookmark->title->SetLangIdText(m_titleLangId);
  m_bookmark->title->SetVisible(true);
}

bool CTalmirWelcomeScreenPageBase::Show(bool show) {
  if (show && !m_shown) {
    AttachLayout(DeviceOrientation());
    UpdateTitle();
    Refresh();
    if (m_showMessageId > 0) libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(m_showMessageId), {});
  } else if (!show && m_shown && m_hideMessageId > 0) {
    libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(m_hideMessageId), {});
  }
  m_shown = show;
  return true;
}

void CTalmirWelcomeScreenPageBase::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  AttachLayout(orientation);
  UpdateTitle();
  Refresh();
}

void CTalmirWelcomeScreenPageBase::PostToStage(uint32_t id) const {
  if (m_stage == nullptr) return;
  if (auto* object = dynamic_cast<CDisplayObject*>(&m_stage->GetStageObject())) object->PostMessage(id, {});
}

int32_t CTalmirWelcomeScreenPageBase::RequestClose() {
  PostToStage(GM_TNDPOKER_WELCOME_DAILY_SPECIALS_ACTION);
  return 0;
}

int32_t CTalmirWelcomeScreenPageBase::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_body == nullptr) return -1;
  if (id == kClick && sender != nullptr && sender == m_body->closeButton) return RequestClose();
  if (id == kLanguageLoaded && sender == nullptr) {
    tndpokerlib::CTndStageLock lock(m_stage);
    OnLanguageLoaded();
  }
  return -1;
}

void CTalmirWelcomeScreenPageBase::BeginChange() {
  if (m_body == nullptr) return;
  if (m_body->mainBackground != nullptr) m_savedAlpha = m_body->mainBackground->GetAlpha();
  if (m_body->fakeBackground != nullptr) {
    m_body->fakeBackground->SetAlpha(0.0f);
    m_body->fakeBackground->SetVisible(true);
  }
  m_progress = 0.0f;
}

void CTalmirWelcomeScreenPageBase::BeginChangeByBookmark(bool becomesVisible, bool direction) {
  BeginChange();
  UpdateChangeByBookmark(becomesVisible, direction, false, 0.0001f);
}

void CTalmirWelcomeScreenPageBase::BeginChangeBySwipe(bool becomesVisible, bool direction) {
  BeginChange();
  UpdateChangeBySwipe(becomesVisible, direction, 0.0001f);
}

void CTalmirWelcomeScreenPageBase::UpdateChangeByBookmark(bool becomesVisible, bool direction, bool intermediate,
                                                          float ratio) {
  const ERangeList list = intermediate ? kIntermediate : becomesVisible ? kBookmarkVisible : kBookmarkHides;
  Progress(Ranges(list, DeviceOrientation()), direction, ratio, intermediate);
}

void CTalmirWelcomeScreenPageBase::UpdateChangeBySwipe(bool becomesVisible, bool direction, float ratio) {
  Progress(Ranges(becomesVisible ? kSwipeVisible : kSwipeHides, DeviceOrientation()), direction, ratio, false);
}

void CTalmirWelcomeScreenPageBase::Progress(const TRanges& ranges, bool direction, float ratio, bool intermediate) {
  CGameLabRatioRangeReader::Step(ranges, m_progress, ratio,
                                 [&](const SRange& range, float x) { ApplyAnimationStep(range, direction, x); });
  m_progress = intermediate && ratio >= 1.0f ? 0.0f : ratio;
}

void CTalmirWelcomeScreenPageBase::EndChangeByBookmark() {
  EndChangeBySwipe();
  m_progress = 0.0f;
}

void CTalmirWelcomeScreenPageBase::EndChangeBySwipe() {
  if (m_body != nullptr && m_body->fakeBackground != nullptr) m_body->fakeBackground->SetVisible(false);
}

void CTalmirWelcomeScreenPageBase::ApplyAnimationStep(const SRange& range, bool direction, float value) {
  if (m_body == nullptr) return;
  const float v = CGameLabRatioRangeReader::Driven(range, value);
  const auto alpha = [](CDisplayObject* object, float a) {
    if (object != nullptr) object->SetAlpha(a);
  };
  switch (range.channel) {
    case 0:
      alpha(m_body->mainBackground, v * m_savedAlpha);
      break;
    case 4:
      alpha(m_body->closeButton, v);
      break;
    case 8:
      alpha(m_body->root, v);
      break;
    case 9:
      alpha(m_bookmark != nullptr ? m_bookmark->bookmark : nullptr, v);
      break;
    case 10:
      alpha(m_body->fakeBackground, v * m_savedAlpha);
      break;
    case 11: {
      const int32_t type = range.value.GetType();
      if (m_body->mainBackground == nullptr || m_body->fakeBackground == nullptr || m_stage == nullptr) break;
      if (type != CTndVariant::TYPE_FLOAT && type != CTndVariant::TYPE_DOUBLE) break;
      const float width = static_cast<float>(m_stage->GetStageObjectSize().width);
      const int32_t offset = TndClampToInteger<int32_t>(width * range.value.ToFloat() * value);
      const int32_t s = m_body->mainBackground->GetX() + offset;
      m_body->fakeBackground->SetX(direction ? -s : s);
      break;
    }
    default:
      break;
  }
}
