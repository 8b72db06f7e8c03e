#include "tndpokerlib/controls/spine_animation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>

#include "foundation/memory_mapped_file.h"
#include "libvint/core/engine_log.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/create.h"
#include "libvint/display/query_kind.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "libvint/render/gpu_buffer_object.h"
#include "libvint/render/gpu_program.h"
#include "libvint/render/render_support.h"
#include "libvint/render/texture.h"
#include "libvint/render/video_driver.h"
#include "libvint/render/video_driver_liveness.h"
#include "platform/numeric_cast.h"
#include "platform/spine/skeleton_binary.h"
#include "platform/spine/skeleton_json.h"

namespace tndpokerlib {

namespace {

using platform::gpu::SFloat4;
using platform::gpu::SSpriteVertex;
namespace spine = platform::spine;

constexpr int32_t kOne = 1;
constexpr int32_t kOneMinusSrcColour = 769;
constexpr int32_t kSrcAlpha = 770;
constexpr int32_t kOneMinusSrcAlpha = 771;
constexpr int32_t kDstColour = 774;

struct STexturesMap {
  std::mutex lock;
  std::map<TTndString<char>, TTndString<char>> ids;
};

STexturesMap& TexturesMap() {
  static STexturesMap map;
  return map;
}

// The definition keys' integers: numbers truncated, bools, decimal text;
// anything else 0.
int32_t IntegerOf(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_STRING: {
      const TTndString<char>& text = value.GetStringRef();
      int32_t parsed = 0;
      const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
      return result.ec == std::errc() ? parsed : 0;
    }
    case CTndVariant::TYPE_BOOL:
      return value.ToBool() ? 1 : 0;
    default:
      return value.IsNumber() ? platform::ClampToInteger<int32_t>(value.ToDouble()) : 0;
  }
}

// The file name of a page without its folder and extension.
TTndString<char> PageBaseName(const std::string& pageName) {
  std::string name = pageName;
  std::replace(name.begin(), name.end(), '/', '\\');
  const size_t slash = name.rfind('\\');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(0, dot);
  return TTndString<char>(name);
}

bool ReadFile(const TTndString<char>& path, std::string& bytes) {
  CTndMemoryMappedFile file;
  if (!file.Open(path)) return false;
  bytes.assign(file.GetData(), static_cast<size_t>(file.GetSize()));
  return true;
}

bool ReadMemoryFile(const TTndString<char>& path, std::string& bytes) {
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  const std::shared_ptr<CTndMemoryMappedFile> file = assets ? assets->GetMemoryFile(path) : nullptr;
  if (!file || !file->GetData()) return false;
  bytes.assign(file->GetData(), static_cast<size_t>(file->GetSize()));
  return true;
}

bool SameBlend(const libvint::SBlendFunc& a, const libvint::SBlendFunc& b) {
  return a.srcColour == b.srcColour && a.destColour == b.destColour && a.srcAlpha == b.srcAlpha &&
         a.destAlpha == b.destAlpha;
}

libvint::SBlendFunc Pair(int32_t source, int32_t destination) { return {source, destination, source, destination}; }

}  // namespace

class CSpineAnimation::CListener : public spine::ITrackListener {
 public:
  explicit CListener(CSpineAnimation& owner) : m_owner(owner) {}
  void OnTrackEvent(spine::ETrackEvent event, const std::shared_ptr<spine::STrackEntry>& entry) override {
    m_owner.OnTrackEvent(event, entry);
  }

 private:
  CSpineAnimation& m_owner;
};

// The vertex list grows on the first draw and keeps its size: most of a
// table's animations never draw, and a list reserved for a large skeleton
// made each of them hold 80 KB.
CSpineAnimation::CSpineAnimation() : m_listener(std::make_shared<CListener>(*this)) {
  AdvanceEachFrame();
  SetGPUProgramName(kDefaultProgram);
}

CSpineAnimation::~CSpineAnimation() {
  // A control released after its window keeps no destroyed driver's buffer.
  if (m_vertexBuffer) {
    libvint::TndUseLiveVideoDriver(m_driver,
                                   [this](libvint::IVideoDriver& driver) { driver.ReleaseBuffer(m_vertexBuffer); });
  }
  ReleaseSkeleton(true);
}

std::shared_ptr<libvint::CDisplayObject> CSpineAnimation::CreateFromDefinition(const CTndVariant& record) {
  return libvint::TndCreate<CSpineAnimation>(&record);
}

TTndString<char> CSpineAnimation::MappedTextureId(const TTndString<char>& pageName) {
  STexturesMap& map = TexturesMap();
  std::lock_guard<std::mutex> guard(map.lock);
  const auto found = map.ids.find(pageName);
  return found == map.ids.end() ? pageName : found->second;
}

void CSpineAnimation::ReleaseSkeleton(bool withAtlas) {
  m_animation = nullptr;
  m_entry.reset();
  m_animationName.clear();
  m_state.reset();
  m_clipper.reset();
  m_skeleton.reset();
  m_skeletonData.reset();
  if (!withAtlas) return;
  m_atlas.reset();
  m_pageTextureIds.clear();
  m_pageTextures.clear();
}

void CSpineAnimation::OnPage(spine::SAtlasPage& page) {
  const TTndString<char> id = MappedTextureId(PageBaseName(page.name));
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  std::shared_ptr<libvint::ITexture> texture = assets ? assets->GetTexture(id) : nullptr;
  m_pageTextureIds.push_back(id);
  if (texture) {
    page.texture = reinterpret_cast<uintptr_t>(texture.get());
    // Regions are in the image's pixels; a texture padded beyond its image
    // is allowed for when drawing.
    texture->GetImageSize(page.width, page.height);
  }
  m_pageTextures.push_back(std::move(texture));
}

libvint::ITexture* CSpineAnimation::PageTexture(size_t page) {
  if (page >= m_pageTextures.size()) return nullptr;
  if (!m_pageTextures[page]) {
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    if (assets) m_pageTextures[page] = assets->GetTexture(m_pageTextureIds[page]);
  }
  return m_pageTextures[page].get();
}

bool CSpineAnimation::SetAtlas(const TTndString<char>& path) {
  if (m_playing || path == m_atlasPath) return false;
  ReleaseSkeleton(true);
  m_dataFilePath.clear();
  if (path.empty()) {
    m_atlasPath.clear();
    return false;
  }
  std::string text;
  if (!ReadFile(path, text) && !ReadMemoryFile(path, text)) return false;
  auto atlas = std::make_unique<spine::CAtlas>();
  if (!atlas->Load(text, [this](spine::SAtlasPage& page) { OnPage(page); })) {
    m_pageTextureIds.clear();
    m_pageTextures.clear();
    libvint::TndEngineLog(TTndString<char>::Format("[CSpineAnimation::SetAtlas] %s holds no atlas page", path.c_str()));
    return false;
  }
  m_atlas = std::move(atlas);
  m_atlasPath = path;
  if (m_useAnimationBlending && m_atlas->GetPages().front().premultipliedAlpha) {
    m_premultipliedAlpha = true;
    SetBlendFunc(Pair(kOne, kOneMinusSrcAlpha));
  }
  return true;
}

bool CSpineAnimation::SetDataFile(const TTndString<char>& path) {
  if (m_playing || path == m_dataFilePath || !m_atlas) return false;
  ReleaseSkeleton(false);
  if (path.empty()) {
    m_dataFilePath.clear();
    return false;
  }
  auto data = std::make_shared<spine::CSkeletonData>();
  std::string bytes;
  std::string error = "no such file";
  bool read = false;
  if (ReadFile(path, bytes)) {
    const size_t dot = path.rfind('.');
    if (dot != std::string::npos && path.substr(dot + 1) == "json") {
      spine::CSkeletonJson reader;
      read = reader.Read(bytes, *data);
      error = reader.GetError();
    } else {
      spine::CSkeletonBinary reader;
      read = reader.Read(bytes, *data);
      error = reader.GetError();
    }
  } else if (ReadMemoryFile(path, bytes)) {
    spine::CSkeletonBinary binary;
    read = binary.Read(bytes, *data);
    error = binary.GetError();
    if (!read) {
      spine::CSkeletonJson json;
      read = json.Read(bytes, *data);
      error = json.GetError();
    }
  }
  if (!read) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CSpineAnimation::SetDataFile] %s refused: %s", path.c_str(), error.c_str()));
    return false;
  }
  m_skeletonData = std::move(data);
  m_skeleton = std::make_unique<spine::CSkeleton>(m_skeletonData);
  m_skeleton->placement.scaleY = -1.0f;
  m_clipper = std::make_unique<spine::CClipper>();
  m_skeleton->SetBonesToSetupPose();
  m_skeleton->UpdateWorldTransform();
  m_state = std::make_unique<spine::CAnimationState>();
  m_state->SetListener(m_listener);
  m_state->timeScale = m_speed;
  m_dataFilePath = path;
  if (!m_defaultAnimation.empty()) SetAnimation(m_defaultAnimation);
  // The new skeleton is placed by the next measure.
  RequestLayout();
  Invalidate(true);
  return true;
}

bool CSpineAnimation::SetAnimation(const TTndString<char>& name) {
  if (m_playing || !m_state) return false;
  m_positionMs = -1;
  m_durationMs = 0;
  m_entry.reset();
  const spine::CAnimation* animation = name.empty() ? nullptr : m_skeletonData->FindAnimation(name);
  if (!animation) {
    m_animation = nullptr;
    m_animationName.clear();
    return false;
  }
  m_animation = animation;
  m_animationName = name;
  m_durationMs = platform::ClampToInteger<int32_t>(static_cast<double>(animation->duration) * 1000.0);
  SetCurrentFrame(0);
  return true;
}

bool CSpineAnimation::PlayAnimation(const TTndString<char>& name, bool loop) {
  if (!m_playing && SetAnimation(name)) {
    SetRepeatCount(loop ? 0 : 1);
    SetPlaying(true);
  }
  return false;
}

bool CSpineAnimation::HasAnimation(const TTndString<char>& name) const {
  return m_state && !name.empty() && m_skeletonData->FindAnimation(name);
}

bool CSpineAnimation::GetSkeletonBounds(SSpineBounds& bounds) {
  if (!m_skeleton) return false;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_skeleton->SetBonesToSetupPose();
  m_skeleton->UpdateWorldTransform();
  bounds = {std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), std::numeric_limits<float>::lowest(),
            std::numeric_limits<float>::lowest()};
  const spine::CSkeletonData& data = m_skeleton->GetData();
  for (const int32_t slot : m_skeleton->drawOrder) {
    const spine::SAttachment* attachment = m_skeleton->slots[static_cast<size_t>(slot)].attachment;
    if (!attachment || (attachment->type != spine::EAttachmentType::kRegion && !attachment->IsMesh())) continue;
    if (data.bones[static_cast<size_t>(data.slots[static_cast<size_t>(slot)].bone)].skinRequired) continue;
    if (!m_skeleton->ComputeWorldVertices(slot, nullptr, m_worldVertices)) continue;
    for (size_t i = 0; i + 1 < m_worldVertices.size(); i += 2) {
      bounds.minX = std::min(bounds.minX, m_worldVertices[i]);
      bounds.maxX = std::max(bounds.maxX, m_worldVertices[i]);
      bounds.minY = std::min(bounds.minY, m_worldVertices[i + 1]);
      bounds.maxY = std::max(bounds.maxY, m_worldVertices[i + 1]);
    }
  }
  return true;
}

bool CSpineAnimation::StartTrack(int32_t positionMs) {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_state && m_skeletonData) {
    m_state = std::make_unique<spine::CAnimationState>();
    m_state->SetListener(m_listener);
    m_state->timeScale = m_speed;
  }
  if (!m_animation || !m_state) return false;
  std::shared_ptr<spine::STrackEntry> entry = m_state->SetAnimation(0, m_animation, false);
  if (!entry) return false;
  m_entry = entry;
  entry->userData = reinterpret_cast<uintptr_t>(this);
  m_durationMs = platform::ClampToInteger<int32_t>(static_cast<double>(entry->animationEnd) * 1000.0);
  if (m_stopFrame >= 0) entry->animationEnd = m_stopTime;
  m_positionMs = positionMs;
  m_seekPending = true;
  m_playing = true;
  return true;
}

void CSpineAnimation::UpdateSkeleton(float seconds) {
  if (!m_state || !m_skeleton) return;
  m_state->Update(seconds);
  m_state->Apply(*m_skeleton);
  m_skeleton->UpdateWorldTransform();
  Invalidate(true);
}

void CSpineAnimation::PoseAt(float seconds) {
  m_skeleton->SetBonesToSetupPose();
  m_animation->Apply(*m_skeleton, -1.0f, seconds, false, nullptr, 1.0f, spine::EMixBlend::kSetup);
  m_skeleton->UpdateWorldTransform();
}

void CSpineAnimation::OnTrackEvent(spine::ETrackEvent event, const std::shared_ptr<spine::STrackEntry>& entry) {
  if (!entry || entry->userData != reinterpret_cast<uintptr_t>(this)) return;
  if (event == spine::ETrackEvent::kDispose) {
    if (entry == m_entry) m_entry.reset();
    return;
  }
  if (event != spine::ETrackEvent::kComplete || entry != m_entry) return;
  m_positionMs = platform::ClampToInteger<int32_t>(static_cast<double>(entry->animationEnd) * 1000.0);
  m_entry.reset();
  const int32_t before = m_remainingPlays--;
  if (before <= 1) {
    if (m_repeatCount > 0) {
      SetPlaying(false);
      return;
    }
    m_remainingPlays = before;
  }
  StartTrack(0);
}

int32_t CSpineAnimation::GetFrameCount() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_state ? m_durationMs : 0;
}

int32_t CSpineAnimation::GetCurrentFrame() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  return m_state ? m_positionMs : -1;
}

int64_t CSpineAnimation::GetDuration() {
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_state) return 0;
  return platform::ClampToInteger<int64_t>(m_durationMs / static_cast<double>(m_speed));
}

int32_t CSpineAnimation::SetCurrentFrame(int32_t frame) {
  if (frame < 0 || !m_state) return -1;
  frame = std::min(frame, m_durationMs);
  if (m_playing) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    return StartTrack(frame) ? 0 : -1;
  }
  if (!m_animation) return -1;
  PoseAt(static_cast<float>(frame) / 1000.0f);
  m_positionMs = frame;
  Invalidate(true);
  return 0;
}

int32_t CSpineAnimation::SetStopFrame(int32_t frame) {
  if (frame >= GetFrameCount()) return -1;
  m_stopFrame = frame;
  m_stopTime = static_cast<float>(frame) / 1000.0f;
  if (!m_playing) return 0;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_entry) return 0;
  if (frame < 0) {
    m_entry->animationEnd = static_cast<float>(m_durationMs) / 1000.0f;
  } else if (m_stopTime > m_entry->animationLast) {
    m_entry->animationEnd = m_stopTime;
  }
  return 0;
}

bool CSpineAnimation::SetPlaying(bool playing) {
  if (playing == m_playing || !m_state) return false;
  if (playing) {
    std::lock_guard<std::recursive_mutex> guard(m_lock);
    m_remainingPlays = m_repeatCount;
    // A play asked for at the end starts again from the beginning.
    StartTrack(m_positionMs < m_durationMs ? std::max(m_positionMs, 0) : 0);
  } else {
    m_playing = false;
    m_seekPending = false;
    PostMessage(libvint::VRM_LIBVINT_ANIMATION_COMPLETE, CTndVariant());
    DispatchEventWith("animation_stop", false, nullptr);
  }
  Invalidate(true);
  return true;
}

void CSpineAnimation::SetSpeed(float speed) {
  if (m_playing || speed == m_speed) return;
  m_speed = speed > 0.0f ? speed : 0.01f;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (m_state) m_state->timeScale = m_speed;
}

void CSpineAnimation::SetRepeatCount(int32_t repeatCount) {
  if (repeatCount == m_repeatCount || m_playing) return;
  m_repeatCount = std::max(repeatCount, 0);
}

bool CSpineAnimation::GetProperty(const TTndString<char>& name, CTndVariant& value) const {
  if (name == "frame") {
    value.SetInt32(const_cast<CSpineAnimation*>(this)->GetCurrentFrame());
    return true;
  }
  return CQuad::GetProperty(name, value);
}

bool CSpineAnimation::SetProperty(const TTndString<char>& name, const CTndVariant& value) {
  if (name == "frame") {
    SetCurrentFrame(IntegerOf(value));
    return true;
  }
  return CQuad::SetProperty(name, value);
}

void* CSpineAnimation::QueryKind(int32_t kind) {
  if (kind == libvint::kQueryKindAnimation) return static_cast<libvint::IAnimation*>(this);
  if (kind == libvint::kQueryKindDisplayObject || kind == libvint::kQueryKindQuad) return this;
  return nullptr;
}

void CSpineAnimation::LoadDefinition(const CTndVariant& record) {
  CQuad::LoadDefinition(record);
  CTndVariant* value = nullptr;
  if (record.TryGet("texturesMap", &value) && value->GetType() == CTndVariant::TYPE_VECTOR) {
    STexturesMap& map = TexturesMap();
    std::lock_guard<std::mutex> guard(map.lock);
    for (const TndVariantPtr& pair : value->GetVector()) {
      if (!pair || pair->GetType() != CTndVariant::TYPE_VECTOR || pair->Count() != 2) continue;
      const auto text = [](const TndVariantPtr& item) {
        return item && item->GetType() == CTndVariant::TYPE_STRING ? item->GetStringRef() : TTndString<char>();
      };
      map.ids[text(pair->GetVector()[0])] = text(pair->GetVector()[1]);
    }
  }
  if (record.TryGet("disableCulling", &value)) m_cullingDisabled = value->ToBool();
  if (record.TryGet("triangleFaceCW", &value)) m_frontFaceCCW = !value->ToBool();
  if (record.TryGet("texture", &value)) {
    libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
    if (assets) m_defaultTexture = assets->GetTexture(value->ToString());
  }
  if (record.TryGet("useSpineClipping", &value)) m_useClipping = value->ToBool();
  if (record.TryGet("repeat", &value)) SetRepeatCount(IntegerOf(*value));
  if (record.TryGet("speed", &value)) SetSpeed(value->ToFloat());
  if (record.TryGet("defaultAnimation", &value)) m_defaultAnimation = value->ToString();
  if (record.TryGet("useAnimationBlending", &value)) m_useAnimationBlending = value->ToBool();
  if (record.TryGet("atlas", &value)) SetAtlas(value->ToString());
  if (record.TryGet("dataFile", &value)) SetDataFile(value->ToString());
  if (record.TryGet("stopFrame", &value)) SetStopFrame(IntegerOf(*value));
  if (record.TryGet("play", &value)) SetPlaying(value->ToBool());
}

void CSpineAnimation::OnMeasure(int32_t widthSpec, int32_t heightSpec) {
  CQuad::OnMeasure(widthSpec, heightSpec);
  if (!m_skeleton) return;
  const libvint::IStage* stage = GetStage();
  if (!stage) return;
  const spine::CSkeletonData& data = m_skeleton->GetData();
  const libvint::SSize reference = stage->GetReferenceSize();
  const bool landscape = libvint::CDevice::GetInstance()->GetOrientation() == libvint::kOrientationLandscape;
  int32_t w = platform::ClampToInteger<int32_t>(data.width);
  int32_t h = platform::ClampToInteger<int32_t>(data.height);
  if (w == 0) w = landscape ? reference.width : reference.height;
  if (w == 0) w = 2048;
  if (h == 0) h = landscape ? reference.height : reference.width;
  if (h == 0) h = 1152;
  spine::SSkeletonPlacement& placement = m_skeleton->placement;
  if (w > 0) placement.scaleX = static_cast<float>(GetMeasuredWidth()) / static_cast<float>(w);
  if (h > 0) placement.scaleY = -(static_cast<float>(GetMeasuredHeight()) / static_cast<float>(h));
  // The data box's left edge at the object's, as its top edge is below.
  placement.x = -data.x * placement.scaleX;
  placement.y = -(static_cast<float>(h) + data.y) * placement.scaleY;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  m_skeleton->UpdateWorldTransform();
  Invalidate(true);
}

void CSpineAnimation::AdvanceTime(int64_t elapsedMs) {
  CQuad::AdvanceTime(elapsedMs);
  if (!m_skeleton) return;
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  if (!m_playing || !m_state) return;
  if (m_seekPending) {
    m_seekPending = false;
    UpdateSkeleton(static_cast<float>(std::max(m_positionMs, 0)) / 1000.0f);
  } else {
    UpdateSkeleton(static_cast<float>(elapsedMs) / 1000.0f);
  }
  if (m_entry && m_entry->animationLast >= 0.0f)
    m_positionMs = platform::ClampToInteger<int32_t>(static_cast<double>(m_entry->animationLast) * 1000.0);
}

void CSpineAnimation::AddTriangles(const std::vector<float>& positions, const std::vector<float>& uvs,
                                   const std::vector<uint16_t>& triangles, const SFloat4& colour) {
  const size_t count = std::min(positions.size(), uvs.size()) / 2;
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    // The skeleton is flipped vertically: the winding swaps with it.
    const uint16_t order[3] = {triangles[t + 1], triangles[t], triangles[t + 2]};
    if (order[0] >= count || order[1] >= count || order[2] >= count) continue;
    for (const uint16_t index : order) {
      SSpriteVertex vertex;
      vertex.position = {positions[index * 2u], positions[index * 2u + 1], 0.0f};
      vertex.colour = colour;
      vertex.uv = {uvs[index * 2u], uvs[index * 2u + 1]};
      m_vertices.push_back(vertex);
    }
  }
}

void CSpineAnimation::RenderSelf(libvint::CRenderSupport* renderSupport, float alpha) {
  m_drawnBatches.clear();
  if (!renderSupport || !IsVisible() || alpha <= 0.0f || !m_skeleton) return;
  renderSupport->FlushBatch();
  if (!m_driver) m_driver = renderSupport->GetVideoDriver();
  if (!m_program && m_driver) m_program = m_driver->GetGPUProgram(GetGPUProgramName());
  if (!m_program) return;
  const std::shared_ptr<libvint::ITexture> defaultTexture = m_defaultTexture.lock();
  libvint::ITexture* batchTexture = defaultTexture.get();
  const libvint::SBlendFunc saved = GetBlendFunc();
  m_vertices.clear();
  std::lock_guard<std::recursive_mutex> guard(m_lock);
  const spine::CSkeletonData& data = m_skeleton->GetData();
  const spine::SColor& skeletonColour = m_skeleton->color;
  int32_t clipEnd = -2;
  for (const int32_t slotIndex : m_skeleton->drawOrder) {
    const spine::SSlotState& slot = m_skeleton->slots[static_cast<size_t>(slotIndex)];
    const spine::SSlotData& slotData = data.slots[static_cast<size_t>(slotIndex)];
    const spine::SAttachment* attachment = slot.attachment;
    if (!attachment) continue;
    const bool boneActive = !data.bones[static_cast<size_t>(slotData.bone)].skinRequired;
    // Drawn in a step of its own, so that the clip's end is checked after
    // every slot, drawn or not.
    const auto drawSlot = [&] {
      if (slot.color.a <= 0.0f || !boneActive) return;
      libvint::SBlendFunc blend = saved;
      if (m_useAnimationBlending) {
        switch (slotData.blend) {
          case spine::EBlendMode::kNormal:
            blend = Pair(m_premultipliedAlpha ? kOne : kSrcAlpha, kOneMinusSrcAlpha);
            break;
          case spine::EBlendMode::kAdditive:
            blend = Pair(m_premultipliedAlpha ? kOne : kSrcAlpha, kOne);
            break;
          case spine::EBlendMode::kMultiply:
            blend = Pair(kDstColour, kOneMinusSrcAlpha);
            break;
          case spine::EBlendMode::kScreen:
            blend = Pair(kOne, kOneMinusSrcColour);
            break;
        }
      }
      const bool region = attachment->type == spine::EAttachmentType::kRegion;
      if (attachment->type == spine::EAttachmentType::kClipping) {
        if (m_clipper && m_skeleton->ComputeWorldVertices(slotIndex, nullptr, m_worldVertices) &&
            m_clipper->Start(m_worldVertices))
          clipEnd = attachment->endSlot;
        return;
      }
      if (!region && !attachment->IsMesh()) return;
      // The sequence frame's region, else the attachment's own.
      TTndString<char> path(attachment->path);
      if (attachment->hasSequence) {
        const int32_t frame = slot.sequenceIndex >= 0 ? slot.sequenceIndex : attachment->sequence.setupIndex;
        std::string number = std::to_string(attachment->sequence.start + frame);
        if (static_cast<int32_t>(number.size()) < attachment->sequence.digits)
          number.insert(0, static_cast<size_t>(attachment->sequence.digits) - number.size(), '0');
        path += number;
      }
      const spine::SAtlasRegion* atlasRegion = m_atlas ? m_atlas->FindRegion(path) : nullptr;
      libvint::ITexture* texture = atlasRegion ? PageTexture(static_cast<size_t>(atlasRegion->page)) : nullptr;
      if ((texture && texture != batchTexture) || !SameBlend(blend, GetBlendFunc())) {
        if (batchTexture && (!region || batchTexture->IsCreated())) {
          DrawBatch(*renderSupport, batchTexture, m_vertices);
          m_vertices.clear();
        }
        if (texture) batchTexture = texture;
        SetBlendFunc(blend);
      }
      if (!m_skeleton->ComputeWorldVertices(slotIndex, atlasRegion, m_worldVertices)) return;
      m_uvs.assign(m_worldVertices.size(), 0.0f);
      if (region) {
        float corners[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        if (atlasRegion) spine::CAtlas::GetCornerUvs(*atlasRegion, corners);
        // Corners come bottom-left first; the atlas gives top-left first.
        const size_t from[4] = {3, 0, 1, 2};
        for (size_t i = 0; i < 4; ++i) {
          m_uvs[i * 2] = corners[from[i] * 2];
          m_uvs[i * 2 + 1] = corners[from[i] * 2 + 1];
        }
        m_triangles = {0, 1, 2, 2, 3, 0};
      } else {
        const size_t count = std::min(m_uvs.size(), attachment->uvs.size()) / 2;
        for (size_t i = 0; i < count && atlasRegion; ++i) {
          const float x = attachment->uvs[i * 2];
          const float y = attachment->uvs[i * 2 + 1];
          const bool turned = atlasRegion->degrees == 90;
          const float du = atlasRegion->u2 - atlasRegion->u;
          const float dv = atlasRegion->v2 - atlasRegion->v;
          m_uvs[i * 2] = atlasRegion->u + (turned ? y : x) * du;
          m_uvs[i * 2 + 1] = atlasRegion->v + (turned ? 1.0f - x : y) * dv;
        }
        m_triangles = attachment->triangles;
      }
      SFloat4 colour{skeletonColour.r * slot.color.r * attachment->color.r,
                     skeletonColour.g * slot.color.g * attachment->color.g,
                     skeletonColour.b * slot.color.b * attachment->color.b,
                     skeletonColour.a * slot.color.a * attachment->color.a * alpha};
      // Premultiplied pages need premultiplied tints, or fading brightens.
      if (m_premultipliedAlpha) colour = {colour.x * colour.w, colour.y * colour.w, colour.z * colour.w, colour.w};
      if (colour.w > 0.0f || !m_clipper) {
        if (m_useClipping && m_clipper && m_clipper->IsClipping()) {
          m_clipper->ClipTriangles(m_worldVertices, m_uvs, m_triangles, m_clippedVertices, m_clippedUvs,
                                   m_clippedTriangles);
          AddTriangles(m_clippedVertices, m_clippedUvs, m_clippedTriangles, colour);
        } else {
          AddTriangles(m_worldVertices, m_uvs, m_triangles, colour);
        }
      }
    };
    drawSlot();
    if (m_clipper && clipEnd == slotIndex) {
      m_clipper->End();
      clipEnd = -2;
    }
  }
  if (m_clipper) m_clipper->End();
  if (batchTexture) DrawBatch(*renderSupport, batchTexture, m_vertices);
  m_vertices.clear();
  SetBlendFunc(saved);
  m_driver->SetBlendFunc(saved);
  renderSupport->FlushBatch();
}

void CSpineAnimation::DrawBatch(libvint::CRenderSupport& support, libvint::ITexture* texture,
                                std::vector<SSpriteVertex>& vertices) {
  if (vertices.empty() || !m_driver || !m_program) return;
  m_driver->ReleaseBuffer(m_vertexBuffer);
  if (texture && texture->IsCreated()) {
    int32_t imageWidth = 0, imageHeight = 0, textureWidth = 0, textureHeight = 0;
    texture->GetImageSize(imageWidth, imageHeight);
    texture->GetTextureSize(textureWidth, textureHeight);
    if (textureWidth > 0 && textureHeight > 0 && (imageWidth != textureWidth || imageHeight != textureHeight)) {
      const float scaleU = static_cast<float>(imageWidth) / static_cast<float>(textureWidth);
      const float scaleV = static_cast<float>(imageHeight) / static_cast<float>(textureHeight);
      for (SSpriteVertex& vertex : vertices) vertex.uv = {vertex.uv.x * scaleU, vertex.uv.y * scaleV};
    }
  }
  m_vertexBuffer =
      m_driver->CreateBuffer(libvint::kGPUBufferVertex, libvint::kGPUBufferDynamic, vertices.data(),
                             static_cast<uint32_t>(vertices.size() * sizeof(SSpriteVertex)), sizeof(SSpriteVertex), 0);
  if (!m_vertexBuffer) return;
  m_program->Begin();
  m_vertexBuffer->Bind();
  const libvint::SBlendFunc blend = GetBlendFunc();
  m_driver->SetBlendFunc(blend);
  const int32_t cullMode = m_driver->GetCullMode();
  const bool frontFaceCCW = m_driver->GetFrontFaceCCW();
  m_driver->SetRasterizerState(m_cullingDisabled ? libvint::kCullNone : cullMode, m_frontFaceCCW);
  m_program->SetUniformMatrix("VRC_MMatrix", 1, false, &support.GetModelViewMatrix().registers[0].x);
  m_program->SetUniformMatrix("VRC_VMatrix", 1, false, &support.GetViewMatrix().registers[0].x);
  m_program->SetUniformMatrix("VRC_PMatrix", 1, false, &support.GetProjectionMatrix().registers[0].x);
  m_driver->SetTexture(0, texture ? texture->GetBaseTexture() : nullptr);
  const int32_t unit = 0;
  m_program->SetUniformInts("VRC_Textures", &unit, 1);
  m_program->Apply();
  m_driver->DrawTriangles(0, static_cast<uint32_t>(vertices.size()));
  m_vertexBuffer->Unbind();
  m_driver->SetTexture(0, nullptr);
  m_program->End();
  m_driver->SetRasterizerState(cullMode, frontFaceCCW);
  support.AddDrawCalls(1);
  m_drawnBatches.push_back({blend, vertices.size()});
}

}  // namespace tndpokerlib
