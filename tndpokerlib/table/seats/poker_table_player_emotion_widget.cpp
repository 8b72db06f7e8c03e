#include "tndpokerlib/table/seats/poker_table_player_emotion_widget.h"

#include <algorithm>

#include "foundation/record_members.h"
#include "foundation/file.h"
#include "libvint/animation/packed_frame_animation.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "platform/clock.h"
#include "tndpokerlib/media/icached_files_service.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/table/seats/seat_view_support.h"
#include "tndpokerlib/controls/shared_stage_lock.h"

namespace tndpokerlib {
namespace {

constexpr uint32_t kAnimationComplete = 4096;
constexpr uint32_t kTimer = 275;
constexpr uint32_t kLeftButtonUp = 514;
constexpr int32_t kImage = 2;
constexpr int32_t kAnimation = 3;
constexpr int32_t kText = 1;

template <typename T>
T* PartAt(libvint::CDisplayObject* root, const CTndVariant* paths, const char* key) {
  const CTndVariant* path = paths != nullptr ? TndRecord::MemberPointer(*paths, key) : nullptr;
  if (root == nullptr || path == nullptr || path->GetType() != CTndVariant::TYPE_STRING) return nullptr;
  return dynamic_cast<T*>(libvint::TndGetChildByIndexPath(root, path->ToString()).get());
}

}  // namespace

CTndPokerTablePlayerEmotionWidget::CTndPokerTablePlayerEmotionWidget() {
  TndQueryPokerService(kPokerTableChatServiceGuid, &m_chat);
  TndQueryPokerService(kTndCachedFilesServiceGuid, &m_cachedFiles);
  m_assets = libvint::TndFindAssetsManager();
}

CTndPokerTablePlayerEmotionWidget::~CTndPokerTablePlayerEmotionWidget() = default;

bool CTndPokerTablePlayerEmotionWidget::Create(const std::shared_ptr<libvint::IDisplayObject>& container,
                                               const CTndVariant& definitions) {
  auto object = TndViewObject(container);
  if (m_chat == nullptr || m_assets == nullptr || !object) return false;
  m_container = object;
  const CTndVariant* id = TndRecord::MemberPointer(object->GetTag(), "configDefId");
  const CTndVariant* configuration = id != nullptr && id->GetType() == CTndVariant::TYPE_STRING
                                         ? TndRecord::MemberPointer(definitions, id->ToString().c_str())
                                         : nullptr;
  if (configuration != nullptr) m_configuration.DeepCopyFrom(*configuration);
  if (!BuildLayout(object->GetStage())) return false;
  m_stage.Reset(object->GetStage());
  // Definitions cannot hide objects: nothing shows before the first emote.
  const CTndStageLock lock(m_stage.Get());
  object->SetVisible(false);
  return true;
}

void CTndPokerTablePlayerEmotionWidget::SetContainer(const std::shared_ptr<libvint::IDisplayObject>& container) {
  if (auto object = TndViewObject(container)) m_container = object;
}

std::shared_ptr<libvint::IDisplayObject> CTndPokerTablePlayerEmotionWidget::GetRootObject() { return m_container; }

bool CTndPokerTablePlayerEmotionWidget::BuildLayout(libvint::IStage* stage) {
  if (stage == nullptr) return false;
  auto found = m_partsByStage.find(stage);
  if (found == m_partsByStage.end()) {
    if (!m_container) return false;
    SParts parts;
    parts.root = m_container.get();
    const CTndVariant* patterns = TndRecord::MemberPointer(m_configuration, "childrenPatterns");
    const int32_t orientation = TndViewDeviceOrientation();
    const CTndVariant* paths = nullptr;
    if (patterns != nullptr && patterns->GetType() == CTndVariant::TYPE_VECTOR) {
      const size_t index = orientation == 1 ? 0 : 1;
      if (index < patterns->Count()) paths = patterns->GetVector()[index].get();
    }
    parts.items = PartAt<libvint::CDisplayObject>(parts.root, paths, "containerItems");
    parts.backgroundObject = PartAt<libvint::CDisplayObject>(parts.root, paths, "imageBackground");
    if (parts.backgroundObject == nullptr) parts.backgroundObject = parts.root;
    parts.background = dynamic_cast<libvint::CImage*>(parts.backgroundObject);
    parts.image = PartAt<libvint::CImage>(parts.root, paths, "emotionItemImage");
    parts.animation = PartAt<libvint::CPackedFrameAnimation>(parts.root, paths, "emotionItemAnimation");
    parts.textContainer = PartAt<libvint::CDisplayObject>(parts.root, paths, "emotionItemTextContainer");
    parts.text = PartAt<libvint::CTextField>(parts.root, paths, "emotionItemText");
    parts.textBack = PartAt<libvint::CImage>(parts.root, paths, "emotionItemTextImageBack");
    found = m_partsByStage.emplace(stage, parts).first;
  }
  m_parts = &found->second;
  return true;
}

libvint::CImage* CTndPokerTablePlayerEmotionWidget::GetImage() const {
  return m_parts != nullptr ? m_parts->image : nullptr;
}

libvint::CPackedFrameAnimation* CTndPokerTablePlayerEmotionWidget::GetAnimation() const {
  return m_parts != nullptr ? m_parts->animation : nullptr;
}

libvint::CDisplayObject* CTndPokerTablePlayerEmotionWidget::GetItemsContainer() const {
  return m_parts != nullptr ? m_parts->items : nullptr;
}

void CTndPokerTablePlayerEmotionWidget::SetMirrored(bool mirrored) {
  m_mirrored = mirrored;
  if (m_parts == nullptr) return;
  if (m_parts->items != nullptr) {
    const int32_t width = m_parts->backgroundObject != nullptr ? m_parts->backgroundObject->GetWidth() : 0;
    m_parts->items->SetAnchorX(mirrored ? 1.0f : 0.0f);
    TndViewMoveTo(*m_parts->items, mirrored ? width : 0, m_parts->items->GetY());
  }
  if (m_parts->background != nullptr) m_parts->background->SetFlipTextureU(mirrored);
}

int64_t CTndPokerTablePlayerEmotionWidget::NowMs() const { return platform::clock::MonotonicNs() / 1000000; }

void CTndPokerTablePlayerEmotionWidget::StartAnimation(const STndChatItem& item, bool fromStart) {
  libvint::CPackedFrameAnimation* animation = GetAnimation();
  if (animation == nullptr) return;
  animation->SetRepeatCount(item.repeat);
  if (fromStart) animation->SetCurrentFrame(0);
  animation->SetPlaying(true);
  animation->SetVisible(true);
}

void CTndPokerTablePlayerEmotionWidget::StartShowing(int32_t timerMs) {
  m_startNs = platform::clock::MonotonicNs();
  if (m_container) {
    m_container->SetTimer(std::max(timerMs, 1), false);
    m_container->SetVisible(true);
  }
}

bool CTndPokerTablePlayerEmotionWidget::StartDownload(const STndChatItem& item) {
  if (m_cachedFiles == nullptr) return false;
  std::weak_ptr<CTndPokerTablePlayerEmotionWidget> self = weak_from_this();
  // The item travels with the request; a completion after the widget (or
  // its table) went, or after a newer emote, does nothing.
  auto carried = std::make_shared<const STndChatItem>(item);
  const uint64_t serial = ++m_downloadSerial;
  STndRequestedCachedFile request;
  request.file = item.path;
  return m_cachedFiles->RequestFile(request, [self, carried, serial](const STndRequestedCachedFileDataResponse& r) {
    const auto widget = self.lock();
    if (!widget || widget->m_downloadSerial != serial) return;
    widget->OnCachedFile(r, *carried);
  });
}

bool CTndPokerTablePlayerEmotionWidget::LoadAnimation(const STndChatItem& item, bool& pending) {
  pending = false;
  libvint::CPackedFrameAnimation* animation = GetAnimation();
  if (item.resourceId.empty() || animation == nullptr) return false;
  animation->SetPlaying(false);
  animation->SetCurrentFrame(0);
  if (m_assets != nullptr && m_assets->GetMemoryFile(item.resourceId)) return animation->LoadResource(item.resourceId);
  if (item.path.empty()) return false;
  if (TndFileExists(item.path)) return animation->LoadFile(item.path);
  pending = StartDownload(item);
  return false;
}

bool CTndPokerTablePlayerEmotionWidget::PlayEmotion(int32_t assetId, int32_t showTimeSeconds) {
  if (assetId < 1 || showTimeSeconds < 1) {
    Show(false);
    return false;
  }
  STndChatItem item;
  if (m_chat == nullptr || !m_chat->GetItem(assetId, item)) return false;
  const CTndSharedStageLock lock(m_stage);
  if (!BuildLayout(lock.Stage())) return false;
  bool started = false;
  bool pending = false;
  if (item.type == kImage && !item.resourceId.empty()) {
    if (GetImage() != nullptr && GetImage()->SetTextureByName(item.resourceId)) {
      GetImage()->SetVisible(true);
      started = true;
    }
  } else if (item.type == kAnimation) {
    started = LoadAnimation(item, pending);
    if (started) StartAnimation(item, true);
    started = started || pending;
  }
  if (!started) return false;
  if (item.type != m_item.type && !pending) HideItem(m_item.type);
  // A pending download of an earlier emote must not show any more.
  if (!pending) ++m_downloadSerial;
  m_item = item;
  m_pending = pending;
  // Clamped, so that seconds × 1000 stays in range.
  m_showTimeMs = std::min(showTimeSeconds, kMaxShowTimeSeconds) * 1000;
  if (!pending) StartShowing(m_showTimeMs);
  m_shown = true;
  return true;
}

void CTndPokerTablePlayerEmotionWidget::OnCachedFile(const STndRequestedCachedFileDataResponse& response,
                                                     const STndChatItem& item) {
  const CTndSharedStageLock lock(m_stage);
  if (lock.Gone() || !m_shown || !response.succeeded) return;
  libvint::CPackedFrameAnimation* animation = GetAnimation();
  if (animation == nullptr) return;
  bool loaded = false;
  if (!response.localFilePath.empty()) {
    loaded = animation->LoadFile(response.localFilePath);
  } else if (response.data != nullptr && response.size > 0) {
    loaded = animation->LoadFromMemory(response.data, response.size, true);
  }
  if (!loaded) return;
  if (item.type != m_item.type) HideItem(m_item.type);
  m_pending = false;
  StartAnimation(item, true);
  StartShowing(m_showTimeMs);
}

void CTndPokerTablePlayerEmotionWidget::Hide() {
  if (m_parts == nullptr) return;
  if (m_container) {
    m_container->SetTimer(0, false);
    m_container->SetVisible(false);
  }
  HideItem(m_item.type);
}

void CTndPokerTablePlayerEmotionWidget::HideItem(int32_t kind) {
  if (m_parts == nullptr) return;
  if (kind == kText) {
    if (m_parts->textContainer != nullptr) m_parts->textContainer->SetVisible(false);
    if (m_parts->text != nullptr) {
      m_parts->text->SetText("");
      m_parts->text->SetVisible(false);
    }
  } else if (kind == kImage && m_parts->image != nullptr) {
    m_parts->image->SetTexture(nullptr);
    m_parts->image->SetVisible(false);
  } else if (kind == kAnimation && m_parts->animation != nullptr) {
    if (m_parts->animation->IsLoaded()) {
      m_parts->animation->SetPlaying(false);
      m_parts->animation->Unload();
    }
    m_parts->animation->SetVisible(false);
  }
}

bool CTndPokerTablePlayerEmotionWidget::Show(bool show) {
  if (show == m_shown || show) return false;
  const CTndSharedStageLock lock(m_stage);
  if (lock.Stage() == nullptr) return false;
  m_shown = false;
  Hide();
  ++m_downloadSerial;
  m_pending = false;
  m_item = STndChatItem();
  m_startNs = 0;
  m_showTimeMs = 0;
  return true;
}

void CTndPokerTablePlayerEmotionWidget::SetOrientation(int32_t, int32_t) {
  if (m_shown) Hide();
}

void CTndPokerTablePlayerEmotionWidget::Resize(int32_t, libvint::IStage* stage) {
  m_stage.Reset(stage);
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  if (!BuildLayout(stage)) return;
  SetMirrored(m_mirrored);
  const int64_t elapsed = m_startNs > 0 ? (platform::clock::MonotonicNs() - m_startNs) / 1000000 : 0;
  if (m_item.type == kImage) {
    if (GetImage() != nullptr && GetImage()->SetTextureByName(m_item.resourceId)) GetImage()->SetVisible(true);
  } else if (m_item.type == kAnimation && !m_item.resourceId.empty()) {
    bool pending = false;
    const bool loaded = LoadAnimation(m_item, pending);
    m_pending = pending;
    if (pending || !loaded) return;
    libvint::CPackedFrameAnimation* animation = GetAnimation();
    const int64_t cycles = animation->GetDuration() * std::max(m_item.repeat, 1);
    if (m_item.repeat < 1 || elapsed < cycles) {
      StartAnimation(m_item, true);
    } else if (m_item.keepVisible) {
      animation->SetCurrentFrame(std::max(animation->GetFrameCount() - 1, 0));
      animation->SetVisible(true);
    } else {
      StartAnimation(m_item, true);
    }
  }
  if (m_container) {
    const int64_t left = std::clamp<int64_t>(m_showTimeMs - elapsed, 1, m_showTimeMs > 0 ? m_showTimeMs : 1);
    m_container->SetTimer(static_cast<int32_t>(left), false);
    m_container->SetVisible(true);
  }
}

int32_t CTndPokerTablePlayerEmotionWidget::OnMessage(libvint::IDisplayObject* sender, uint32_t id,
                                                     const CTndVariant& data) {
  if (!m_shown || m_parts == nullptr) return -1;
  if (id == VRM_TNDPOKERLIB_TABLE_CHAT_AVAILABILITY_CHANGED && sender == nullptr) {
    if (!data.ToBool()) Show(false);
    return -1;
  }
  if (id == kAnimationComplete && sender != nullptr && sender == m_parts->animation) {
    if (!m_item.keepVisible) Show(false);
    return 0;
  }
  if ((id == kTimer || id == kLeftButtonUp) && sender != nullptr && sender == m_container.get()) {
    Show(false);
    return 0;
  }
  return -1;
}

}  // namespace tndpokerlib
