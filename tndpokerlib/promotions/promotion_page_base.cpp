#include "tndpokerlib/promotions/promotion_page_base.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <utility>

#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/core/iwindows_manager.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/display_objects_creator.h"
#include "libvint/display/layout_params.h"
#include "tndpokerlib/controls/display_object_helpers.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/ipromotion_provider_item.h"
#include "tndpokerlib/net/format_local_date_time.h"
#include "tndpokerlib/net/user_time_zone.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {

namespace {

// 9999-12-31 23:59:59 UTC, the last second strftime's "%Y" writes in four digits.
constexpr int64_t kLatestPrintableSecond = 253402300799;

std::mutex g_mainPostMutex;
std::function<void(uint32_t, const CTndVariant&)> g_mainPost;

}  // namespace

bool CPromotionPageBase::TakeParent(IPromotionProviderItem* item,
                                    const std::shared_ptr<libvint::IDisplayObject>& parent, const CTndVariant* params) {
  if (!parent || item == nullptr || params == nullptr || m_stage != nullptr) return false;
  if (parent->GetName().empty() || parent->GetStage() == nullptr) return false;
  m_parentName = parent->GetName();
  m_stage = parent->GetStage();
  m_item = item;
  m_params = params;
  return true;
}

bool CPromotionPageBase::Show(bool show) {
  if (show == m_shown) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    BindStage(m_stage, static_cast<uint32_t>(libvint::CDevice::GetInstance()->GetOrientation()));
    if (CurrentRoot() == nullptr) return false;
    Refresh();
  }
  TndSetShown(CurrentRoot(), show);
  m_shown = show;
  return true;
}

void CPromotionPageBase::SetOrientation(uint32_t) {
  if (CurrentRoot() == nullptr) return;
  if (m_shown) TndSetShown(CurrentRoot(), false);
  OnOrientationLeave();
}

void CPromotionPageBase::Resize(uint32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown) return;
  BindStage(stage, orientation);
  Refresh();
  TndSetShown(CurrentRoot(), true);
}

std::shared_ptr<libvint::CDisplayObject> TndBuildPageRoot(libvint::IStage* stage, const TTndString<char>& parentName,
                                                          const CTndVariant& definitions,
                                                          const TTndString<char>& prefix, uint32_t orientation) {
  if (stage == nullptr) return nullptr;
  const TTndString<char> name = prefix + (orientation == 2 ? "Landscape" : "Portrait");
  const CTndVariant* record = TndFindKey(definitions, name.c_str());
  if (record == nullptr || record->GetType() != CTndVariant::TYPE_MAP || record->GetMap().empty()) return nullptr;
  auto* parent = dynamic_cast<libvint::CDisplayObject*>(stage->FindObjectByName(parentName));
  libvint::CDisplayObjectsCreator* creator = libvint::CBoss::GetInstance()->GetDisplayObjectsCreator();
  if (parent == nullptr || creator == nullptr) return nullptr;
  std::shared_ptr<libvint::CDisplayObject> root = creator->CreateFromDefinition(*record);
  if (!root) return nullptr;
  root->SetVisible(false);
  parent->AddChild(root, true);
  return root;
}

int32_t TndSlideDistance(libvint::IStage* stage, libvint::CDisplayObject& root, int32_t marginUnit, bool horizontal) {
  if (stage == nullptr) return 1;
  libvint::SSize viewport = stage->GetStageObjectSize();
  if (stage->GetScaleFactor() > 0) viewport = stage->GetFittedSize();
  const int32_t extent = horizontal ? root.GetWidth() : root.GetHeight();
  const int32_t along = horizontal ? viewport.width : viewport.height;
  if (marginUnit == libvint::kMarginUnitViewportWidth || marginUnit == libvint::kMarginUnitViewportHeight) {
    const int32_t unit = marginUnit == libvint::kMarginUnitViewportWidth ? viewport.width : viewport.height;
    if (unit <= 0) return 1;
    const double fraction = static_cast<double>(extent) / unit + 0.02;
    return static_cast<int32_t>(fraction * unit + 0.5);
  }
  return along > 0 ? along : 1;
}

const CTndVariant* TndSelectOrientationPatterns(const CTndVariant* patterns, uint32_t orientation) {
  if (patterns == nullptr) return nullptr;
  if (patterns->GetType() == CTndVariant::TYPE_MAP)
    return TndFindKey(*patterns, orientation == 2 ? "landscape" : "portrait");
  if (patterns->GetType() != CTndVariant::TYPE_VECTOR || patterns->Count() == 0) return nullptr;
  const size_t index = std::min<size_t>(orientation == 2 ? 1 : 0, patterns->Count() - 1);
  return patterns->GetVector()[index].get();
}

libvint::CDisplayObject* TndResolveRoleObject(libvint::CDisplayObject* root, const CTndVariant* patterns,
                                              const char* role) {
  const CTndVariant* path = patterns != nullptr ? TndFindKey(*patterns, role) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<libvint::CDisplayObject*>(libvint::TndGetChildByIndexPath(root, path->GetStringRef()).get());
}

void TndAttachReadMore(libvint::CDisplayObject* object, const TTndString<char>& linkId) {
  if (object == nullptr) return;
  if (!linkId.empty()) {
    CTndVariant tag = object->GetTag();
    if (tag.GetType() != CTndVariant::TYPE_MAP) tag = CTndVariant(TndVariantMap());
    tag.SetKey("linkId", linkId.c_str());
    object->SetTag(tag);
  }
  if (const auto listener = TndGetPokerManagerEventListener()) object->AddEventListener(listener);
}

bool TndCopyItemBannerTextures(IPromotionProviderItem* item, const char* key, CTndVariant& out) {
  if (item == nullptr) return false;
  const CTndVariant* textures = TndFindKey(item->GetCustomDefData(), key);
  if (textures == nullptr) return false;
  out.CopyFrom(*textures);
  return true;
}

const CTndVariant* TndFindKey(const CTndVariant& record, const char* key) {
  CTndVariant* element = nullptr;
  return record.TryGet(key, &element) ? element : nullptr;
}

uint32_t TndReadColour(const CTndVariant& value, uint32_t fallback) {
  // Colours come as numbers or decimal texts; a negative, fractional or
  // malformed value counts as absent (NaN is not whole).
  int64_t colour = -1;
  if (value.GetType() == CTndVariant::TYPE_STRING) {
    const TTndString<char>& text = value.GetStringRef();
    if (text.empty() || text.size() > 10 || !std::all_of(text.begin(), text.end(), ::isdigit)) return fallback;
    colour = std::stoll(std::string(text.c_str()));
  } else if (value.GetType() == CTndVariant::TYPE_FLOAT || value.GetType() == CTndVariant::TYPE_DOUBLE) {
    const double number = value.ToDouble();
    if (number == std::floor(number)) colour = value.ToInt64();
  } else if (value.IsNumber()) {
    colour = value.ToInt64();
  }
  if (colour < 0 || colour > int64_t{0xFFFFFFFF}) return fallback;
  return static_cast<uint32_t>(colour);
}

uint32_t TndReadUInt32(const CTndVariant& value, uint32_t fallback) {
  if (value.GetType() == CTndVariant::TYPE_EMPTY) return fallback;
  try {
    return value.ToUInt32();
  } catch (const std::invalid_argument&) {
    return fallback;
  } catch (const std::out_of_range&) {
    return fallback;
  }
}

TTndString<char> TndFormatPromotionTime(int64_t serverSeconds, const char* format) {
  // The user's offset first, then the clamp of the local time: a server time
  // just before 1970 is a local time after it east of UTC.
  const int64_t offset = int64_t{TndGetUserTimeZoneOffsetMinutes()} * 60;
  const int64_t server = std::clamp<int64_t>(serverSeconds, -kLatestPrintableSecond, kLatestPrintableSecond);
  const int64_t local = std::clamp<int64_t>(server + offset, 0, kLatestPrintableSecond);
  return TndFormatLocalDateTime(static_cast<uint64_t>(local), format, false, true);
}

TTndString<char> TndFormatPromotionEndTime(int64_t serverSeconds) {
  return TndFormatPromotionTime(serverSeconds, "%Y-%m-%d  %H:%M");
}

void TndPostPromotionThroughStage(libvint::IStage* stage, uint32_t id, const CTndVariant& data) {
  auto* object = stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&stage->GetStageObject()) : nullptr;
  if (object != nullptr) object->PostMessage(id, data);
}

void TndPostPromotionToEveryWindow(uint32_t id, const CTndVariant& data) {
  if (libvint::CBoss* boss = libvint::CBoss::FindInstance()) boss->PostMessage(id, data);
}

void TndPostPromotionToMainWindow(uint32_t id, const CTndVariant& data) {
  {
    const std::lock_guard lock(g_mainPostMutex);
    if (g_mainPost) {
      g_mainPost(id, data);
      return;
    }
  }
  libvint::CBoss* boss = libvint::CBoss::FindInstance();
  auto* windows = boss != nullptr ? dynamic_cast<libvint::IWindowsManager*>(boss->GetWindowsManager()) : nullptr;
  libvint::IWindow* main = windows != nullptr ? windows->GetMainWindow() : nullptr;
  if (main != nullptr) main->PostMessage(nullptr, id, data);
}

void TndSetPromotionMainWindowPostForTests(std::function<void(uint32_t id, const CTndVariant& data)> post) {
  const std::lock_guard lock(g_mainPostMutex);
  g_mainPost = std::move(post);
}

int32_t TndClampToInt32(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

STndCountdown TndSplitCountdown(int64_t seconds, int64_t hoursFrom) {
  STndCountdown split;
  if (seconds <= 0) return split;
  split.seconds = seconds % 60;
  const int64_t minutes = seconds / 60;
  if (minutes < hoursFrom) {
    split.minutes = minutes;
    return split;
  }
  split.hours = minutes / 60;
  split.minutes = minutes % 60;
  return split;
}

}  // namespace tndpokerlib
