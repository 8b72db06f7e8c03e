#include "tndpokerlib/table/promowidgets/tridora21_token_win_animation.h"

#include <algorithm>
#include <cmath>

#include "foundation/random_seed_provider.h"
#include "foundation/record_members.h"
#include "libvint/animation/ianimation.h"
#include "libvint/animation/itween_animation.h"
#include "libvint/animation/tween.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/layout_params.h"
#include "libvint/display/text_field.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

using TndRecord::MemberPointer;

constexpr const char* kPartSuffixes[] = {"IntroFlyAnimation", "JumbotronSpinAnimationMetal",
                                         "JumbotronSpinAnimationDiamond", "Glow", "TierWinTextAnimation"};
constexpr size_t kIntro = 0;

double TimeOf(const CTndVariant& frame) {
  double time = 0.0;
  TndRecord::ReadNumber(MemberPointer(frame, "time"), time);
  return time;
}

double LastTime(const TndVariantVector& frames) { return frames.empty() ? 0.0 : TimeOf(*frames.back()); }

CTndVariant Frame(double time) {
  CTndVariant frame;
  frame.SetKey("time", CTndVariant(static_cast<int32_t>(std::lround(time))));
  return frame;
}

std::vector<uint32_t> Colours(const CTndVariant* list) {
  std::vector<uint32_t> colours;
  if (list == nullptr) return colours;
  for (const TndVariantPtr& value : TndRecord::Elements(*list)) {
    colours.push_back(value ? static_cast<uint32_t>(value->ToInt64() & 0xFFFFFFFF) : 0u);
  }
  return colours;
}

void ReadFloat(const CTndVariant* variables, const char* key, float& out) {
  double value = 0.0;
  if (TndRecord::ReadNumber(MemberPointer(variables, key), value) == TndRecord::ENumberRead::FOUND &&
      std::isfinite(value)) {
    out = static_cast<float>(value);
  }
}

void ReadInt(const CTndVariant* variables, const char* key, int32_t& out) {
  if (const CTndVariant* value = MemberPointer(variables, key)) out = value->ToInt32();
}

}  // namespace

CTridora21TokenWinAnimation::CTridora21TokenWinAnimation()
    : m_random(CTndRandomSeedProvider::GetInstance()->NextSeed()) {}

CTridora21TokenWinAnimation::~CTridora21TokenWinAnimation() = default;

bool CTridora21TokenWinAnimation::ReadDefinitions(const CTndVariant& tweens, const CTndVariant* variables) {
  const CTndVariant* grey = MemberPointer(tweens, "greyTokenTweens");
  const CTndVariant* coloured = MemberPointer(tweens, "coloredTokenTweenDefinitions");
  if (grey == nullptr || coloured == nullptr || !TndRecord::IsArray(*coloured)) return false;
  m_greyTweens = *grey;
  m_colourTweens.clear();
  for (const TndVariantPtr& list : TndRecord::Elements(*coloured))
    m_colourTweens.push_back(list ? *list : CTndVariant());
  m_glowWinTweens = TndRecord::Member(tweens, "glowWinAnimationTweens");
  m_tierTextTweens = TndRecord::Member(tweens, "tierWinTextAnimationTweens");
  ReadFloat(variables, "lilHexDeltaX", m_introOffsetX);
  ReadFloat(variables, "lilHexDeltaY", m_introOffsetY);
  ReadInt(variables, "timeMinSpinLimit", m_minSpinTime);
  ReadInt(variables, "timeMaxSpinLimit", m_maxSpinTime);
  ReadFloat(variables, "timeShowWinningToken", m_winningTokenTime);
  ReadFloat(variables, "slowdownMinSpeed", m_minSlowdownSpeed);
  ReadFloat(variables, "slowdownTransitionConstant", m_slowdownConstant);
  if (const CTndVariant* steps = MemberPointer(variables, "numberOfSlowdownColorIterations")) {
    m_slowdownSteps =
        std::min<uint32_t>(static_cast<uint32_t>(std::max<int64_t>(0, steps->ToInt64())), kMostSlowdownSteps);
  }
  if (const CTndVariant* name = MemberPointer(variables, "slowdownTransition")) m_transition = TndRecord::TextOf(name);
  if (const CTndVariant* prefix = MemberPointer(variables, "tierPrizeTextLangIdPrefix")) {
    m_prizeTextPrefix = TndRecord::TextOf(prefix);
  }
  m_glowColours = Colours(MemberPointer(variables, "tierGlowColors"));
  m_prizeTextColours = Colours(MemberPointer(variables, "tierPrizeTextColors"));
  // Every colour draw and tier indexes these: four of each, and a first cycle
  // with a length, or no spin can be built.
  const size_t four = static_cast<size_t>(kColourCount);
  if (m_colourTweens.size() < four || m_glowColours.size() < four || m_prizeTextColours.size() < four) return false;
  if (!(LastTime(TndRecord::Elements(m_colourTweens[0])) > 0.0)) return false;
  // A speed of 0 or less would stretch the slow-down without end.
  if (!(m_minSlowdownSpeed >= 0.3f)) m_minSlowdownSpeed = 0.3f;
  m_minSpinTime = std::clamp(m_minSpinTime, 0, 60000);
  m_maxSpinTime = std::clamp(m_maxSpinTime, m_minSpinTime, 60000);
  m_winningTokenTime = std::clamp(m_winningTokenTime, 0.0f, 60000.0f);
  return true;
}

bool CTridora21TokenWinAnimation::Create(const std::shared_ptr<libvint::IDisplayObject>& root,
                                         const CTndVariant& definitions) {
  auto object = std::dynamic_pointer_cast<libvint::CDisplayObject>(root);
  if (!object || m_stage != nullptr || object->GetStage() == nullptr || object->GetName().empty()) return false;
  const TTndString<char> name = object->GetName();
  const CTndVariant* tweens = MemberPointer(definitions, (name + "TweenDefinitions").c_str());
  if (tweens == nullptr || !TndRecord::IsMap(*tweens)) return false;
  if (!ReadDefinitions(*tweens, MemberPointer(definitions, (name + "Variables").c_str()))) return false;
  m_name = name;
  m_stage = object->GetStage();
  return true;
}

void CTridora21TokenWinAnimation::BindToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_bindings.Bind(stage, [&](SBinding& binding) {
    binding.root = std::dynamic_pointer_cast<libvint::CDisplayObject>(stage->FindObjectByNameShared(m_name));
    for (size_t i = 0; i < binding.parts.size(); ++i) {
      binding.parts[i] = TndResolveTextObjectParts(stage->FindObjectByNameShared(m_name + kPartSuffixes[i]));
    }
    binding.winText =
        std::dynamic_pointer_cast<libvint::CTextField>(stage->FindObjectByNameShared(m_name + "WinTierText"));
    binding.glowImage = std::dynamic_pointer_cast<libvint::CImage>(stage->FindObjectByNameShared(m_name + "GlowImage"));
    return binding.root != nullptr;
  });
}

std::shared_ptr<libvint::IDisplayObject> CTridora21TokenWinAnimation::GetRootObject() {
  return Binding() ? Binding()->root : nullptr;
}

void CTridora21TokenWinAnimation::Post(uint32_t id) {
  if (m_stage == nullptr) return;
  if (auto* stage = dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject())) {
    stage->PostMessage(id, CTndVariant());
  }
}

void CTridora21TokenWinAnimation::HideAll() {
  SBinding* binding = Binding();
  if (binding == nullptr) return;
  if (binding->root) binding->root->SetVisible(false);
  for (size_t i = 1; i < binding->parts.size(); ++i) {
    const STndAnimatedObjectParts& part = binding->parts[i];
    if (part.object) part.object->SetVisible(false);
    if (part.animation != nullptr) {
      part.animation->SetPlaying(false);
      part.animation->SetCurrentFrame(0);
    }
  }
  if (binding->winText) binding->winText->SetVisible(false);
  if (binding->glowImage) binding->glowImage->SetVisible(false);
}

bool CTridora21TokenWinAnimation::Show(bool show) {
  if (show || !m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  HideAll();
  m_shown = false;
  Post(VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE);
  return false;
}

void CTridora21TokenWinAnimation::Start(const CTndVariant& payload) {
  if (m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BindToStage(m_stage);
  if (m_shown) {
    Show(false);
    return;
  }
  const CTndVariant* tierValue = MemberPointer(payload, "tier");
  const int32_t tier = tierValue == nullptr ? -1 : (TndRecord::IsNumberOrBool(*tierValue) ? tierValue->ToInt32() : 0);
  // Tiers index the four colours: others end at once.
  if (tier < 0 || tier >= kColourCount || Binding() == nullptr) {
    Post(VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_DONE);
    return;
  }
  m_tier = tier;
  const float x = TndRecord::FloatMember(payload, "x", 0.0f);
  const float y = TndRecord::FloatMember(payload, "y", 0.0f);
  const STndAnimatedObjectParts& intro = Binding()->parts[kIntro];
  if (intro.tween != nullptr) {
    const libvint::SSize size = m_stage->GetStageSize();
    if (intro.object->GetNumChildren() > 0 && size.width > 0 && size.height > 0) {
      if (auto* first = dynamic_cast<libvint::CDisplayObject*>(intro.object->GetChildAt(0).get())) {
        libvint::CLayoutParams* params = first->GetLayoutParams();
        params->m_relativeX = (x + m_introOffsetX) / static_cast<float>(size.width);
        params->m_relativeY = (y + m_introOffsetY) / static_cast<float>(size.height);
        params->m_relativePosition = true;
        first->RequestLayout();
      }
    }
    CTndVariant frames;
    if (intro.tween->GetTweens(frames)) m_introTime = static_cast<float>(LastTime(TndRecord::Elements(frames)));
    if (intro.animation != nullptr) {
      intro.animation->SetPlaying(false);
      intro.animation->SetCurrentFrame(0);
      intro.animation->SetPlaying(true);
    }
    intro.object->SetVisible(true);
  }
  BuildSpin(true);
  if (Binding()->root) Binding()->root->SetVisible(true);
  m_shown = true;
  Post(VRM_TNDPOKERLIB_TOKEN_WIN_ANIMATION_STARTED);
}

void CTridora21TokenWinAnimation::AppendTweens(const CTndVariant& frames, double offset, TndVariantVector& out) {
  for (const TndVariantPtr& frame : TndRecord::Elements(frames)) {
    if (!frame || MemberPointer(*frame, "time") == nullptr) continue;
    auto copy = std::make_shared<CTndVariant>();
    copy->DeepCopyFrom(*frame);
    copy->SetKey("time", CTndVariant(static_cast<int32_t>(std::lround(TimeOf(*frame) + offset))));
    out.push_back(copy);
  }
}

double CTridora21TokenWinAnimation::SlowdownTime(const TTndString<char>& transition, double length, double time) {
  const libvint::CTween::TEasing& easing = libvint::CTween::GetTransitionSlot(transition);
  const double x = length > 0.0 ? (time - m_slowdownConstant) / length : 1.0;
  double z = easing ? std::min(1.0, 1.0 - easing(x)) : m_minSlowdownSpeed;
  // An easing that answers NaN slows down the most.
  if (std::isnan(z)) z = m_minSlowdownSpeed;
  return z > m_minSlowdownSpeed ? time / z : time / m_minSlowdownSpeed;
}

int32_t CTridora21TokenWinAnimation::DrawColour() {
  return std::uniform_int_distribution<int32_t>(0, kColourCount - 1)(m_random);
}

double CTridora21TokenWinAnimation::AppendColour(int32_t colour, double at, TndVariantVector& metal,
                                                 TndVariantVector& diamond) {
  const double half = LastTime(TndRecord::Elements(m_colourTweens[0])) * 0.5;
  if (colour == kDiamond) {
    AppendTweens(m_greyTweens, at, metal);
    AppendTweens(m_colourTweens[kDiamond], at + half, diamond);
    return LastTime(diamond);
  }
  AppendTweens(m_colourTweens[static_cast<size_t>(colour)], at, metal);
  return LastTime(metal);
}

void CTridora21TokenWinAnimation::BuildSpin(bool play) {
  if (m_tier < 0 || m_tier >= kColourCount || m_colourTweens.empty()) return;
  if (m_spinTime == -1) m_spinTime = std::uniform_int_distribution<int32_t>(m_minSpinTime, m_maxSpinTime)(m_random);
  const double cycle = LastTime(TndRecord::Elements(m_colourTweens[0]));
  if (!(cycle > 0.0)) return;
  // A cycle of a fraction of a millisecond must not make millions of frames.
  const auto count = std::min<int64_t>(static_cast<int64_t>(std::floor(m_spinTime / cycle + 0.5)), kMostFastCycles);
  std::array<TndVariantVector, 4> out;
  const auto glow = [&](TndVariantVector& list, double at, int32_t colour) {
    auto frame = std::make_shared<CTndVariant>(Frame(at));
    frame->SetKey("visible", CTndVariant(true));
    frame->SetKey("visible_continuous", CTndVariant(false));
    CTndVariant colourValue;
    colourValue.SetUInt32(m_glowColours[static_cast<size_t>(colour)]);
    frame->SetKey("color", colourValue);
    frame->SetKey("color_continuous", CTndVariant(false));
    list.push_back(frame);
  };
  double g = m_introTime;
  double fastEnd = 0.0;
  for (int64_t n = 0; n < count; ++n) {
    const int32_t colour = DrawColour();
    fastEnd = std::max(fastEnd, AppendColour(colour, g, out[kMetal], out[kDiamondPart]));
    glow(out[kGlow], g, colour);
    g += cycle;
  }
  const TTndString<char> transition =
      libvint::CTween::GetTransitionSlot(m_transition) ? m_transition : TTndString<char>("linear");
  std::array<TndVariantVector, 4> slow;
  double l = 0.0;
  for (uint32_t k = 0; k < m_slowdownSteps; ++k) {
    const bool last = k + 1 == m_slowdownSteps;
    const int32_t colour = last ? m_tier : DrawColour();
    AppendColour(colour, l, slow[kMetal], slow[kDiamondPart]);
    if (last) {
      const size_t from = slow[kGlow].size();
      AppendTweens(m_glowWinTweens, l, slow[kGlow]);
      for (size_t i = from; i < slow[kGlow].size(); ++i) {
        if (MemberPointer(*slow[kGlow][i], "color") == nullptr) continue;
        CTndVariant colourValue;
        colourValue.SetUInt32(m_glowColours[static_cast<size_t>(m_tier)]);
        slow[kGlow][i]->SetKey("color", colourValue);
        slow[kGlow][i]->SetKey("color_continuous", CTndVariant(false));
      }
      AppendTweens(m_tierTextTweens, l, slow[kText]);
    } else {
      glow(slow[kGlow], l, colour);
    }
    l += cycle;
  }
  const double length = l;
  const double cutOff = std::max(out[kMetal].empty() ? fastEnd : LastTime(out[kMetal]), LastTime(out[kDiamondPart]));
  const double offset = fastEnd - cycle;
  for (size_t part = 0; part < slow.size(); ++part) {
    for (size_t i = 0; i < slow[part].size(); ++i) {
      const double stretched = SlowdownTime(transition, length, TimeOf(*slow[part][i])) + offset;
      if (!(stretched > cutOff)) continue;
      slow[part][i]->SetKey("time", CTndVariant(static_cast<int32_t>(std::lround(stretched))));
      out[part].push_back(slow[part][i]);
      const bool lastFrame = i + 1 == slow[part].size();
      const bool ending =
          lastFrame && ((part == kMetal && m_tier != kDiamond) || (part == kDiamondPart && m_tier == kDiamond));
      if (!ending) continue;
      if (part == kDiamondPart) slow[part][i]->SetKey("visible", CTndVariant(true));
      auto end = std::make_shared<CTndVariant>(Frame(stretched + m_winningTokenTime));
      end->SetKey("frame", CTndVariant(11));
      end->SetKey("visible", CTndVariant(false));
      out[part].push_back(end);
    }
  }
  m_built = out;
  SBinding* binding = Binding();
  if (binding == nullptr) return;
  for (size_t part = 0; part < out.size(); ++part) {
    const STndAnimatedObjectParts& target = binding->parts[part + 1];
    if (out[part].empty() || target.tween == nullptr) continue;
    if (target.animation != nullptr) target.animation->SetPlaying(false);
    target.tween->SetTweens(out[part]);
  }
  if (binding->winText) {
    const TTndString<char> id = TTndString<char>::Format("%s%d", m_prizeTextPrefix.c_str(), m_tier);
    libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
    binding->winText->SetText(texts != nullptr && texts->HasText(id.c_str()) ? texts->GetText(id, true)
                                                                             : TTndString<char>());
    binding->winText->SetColor(m_prizeTextColours[static_cast<size_t>(m_tier)]);
  }
  if (!play) return;
  for (size_t part = 1; part < binding->parts.size(); ++part) {
    const STndAnimatedObjectParts& target = binding->parts[part];
    if (target.object) target.object->SetVisible(true);
    if (target.animation == nullptr) continue;
    target.animation->SetCurrentFrame(0);
    target.animation->SetPlaying(true);
  }
}

int32_t CTridora21TokenWinAnimation::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  SBinding* binding = Binding();
  if (!m_shown || binding == nullptr || sender == nullptr || id != libvint::VRM_LIBVINT_ANIMATION_COMPLETE) return -1;
  const STndAnimatedObjectParts& intro = binding->parts[kIntro];
  const STndAnimatedObjectParts& metal = binding->parts[kMetal + 1];
  const STndAnimatedObjectParts& diamond = binding->parts[kDiamondPart + 1];
  const auto playing = [](const STndAnimatedObjectParts& part) {
    return part.animation != nullptr && part.animation->IsPlaying();
  };
  const CTndStageLock lock(m_stage);
  if (intro.object && sender == intro.object.get()) {
    intro.object->SetVisible(false);
    return 0;
  }
  if (metal.object && sender == metal.object.get()) {
    if (!playing(diamond)) Show(false);
    return 0;
  }
  if (diamond.object && sender == diamond.object.get()) {
    if (!playing(metal)) Show(false);
    return 0;
  }
  return -1;
}

void CTridora21TokenWinAnimation::SetOrientation(int32_t, int32_t) {
  SBinding* binding = Binding();
  if (!m_shown || binding == nullptr) return;
  const CTndStageLock lock(m_stage);
  const STndAnimatedObjectParts& intro = binding->parts[kIntro];
  if (intro.animation != nullptr) intro.animation->SetPlaying(false);
  if (intro.object) intro.object->SetVisible(false);
  for (size_t part = 0; part < m_saved.size(); ++part) {
    libvint::IAnimation* animation = binding->parts[part + 1].animation;
    if (animation == nullptr) continue;
    m_saved[part] = {animation->IsPlaying(), animation->GetCurrentFrame()};
    animation->SetPlaying(false);
    animation->SetCurrentFrame(0);
  }
  if (binding->root) binding->root->SetVisible(false);
}

void CTridora21TokenWinAnimation::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  const CTndStageLock lock(stage);
  BindToStage(stage);
  SBinding* binding = Binding();
  if (binding == nullptr) return;
  BuildSpin(false);
  if (binding->root) binding->root->SetVisible(true);
  for (size_t part = 0; part < m_saved.size(); ++part) {
    const STndAnimatedObjectParts& target = binding->parts[part + 1];
    if (target.animation == nullptr) continue;
    if (target.object) target.object->SetVisible(true);
    target.animation->SetCurrentFrame(m_saved[part].position);
    target.animation->SetPlaying(m_saved[part].playing);
  }
}

}  // namespace tndpokerlib
