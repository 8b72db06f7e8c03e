// The header of the tournament lobby: name, game type, icons, description,
// extra links and the tournament's own image.
#include <utility>

#include "app/mtt/talmir_lobby_mtt_specific.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "libvint/core/ievent.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/data/icommon_db_app_config_table.h"
#include "tndpokerlib/lobby/helpers/lobby_time_format.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/media/tournament_image_texture_id.h"

using TndRecord::IsMap;
using TndRecord::Member;
using TndRecord::MemberPointer;

namespace {

constexpr size_t kShortestImageLink = 12;
constexpr int32_t kSecondsPerHour = 3600;

// "rebuys" or "addon" of the rules: a non-empty array or record.
bool HasPart(const CTndVariant& rules, const char* key) {
  const CTndVariant& part = Member(rules, key);
  return (TndRecord::IsArray(part) || IsMap(part)) && part.Count() > 0;
}

bool IsWebLink(const TTndString<char>& link) { return link.starts_with("https://") || link.starts_with("http://"); }

}  // namespace

TTndString<char> CTalmirLobbyMttSpecific::ExtraLink(const CTndVariant& record, const char* name) const {
  const CTndVariant& links = Member(record, "extraLinks");
  if (!IsMap(links)) return {};
  const CTndVariant* value = MemberPointer(links, name);
  if (value == nullptr) return {};
  if (value->GetType() == CTndVariant::TYPE_STRING) {
    const CTndObject parsed(value->GetStringRef().c_str());
    CTndVariant link;
    if (!parsed.Get(m_services.selector.brandCode, link) || link.GetType() != CTndVariant::TYPE_STRING) return {};
    return link.GetStringRef();
  }
  if (!IsMap(*value)) return {};
  const CTndVariant& link = Member(*value, m_services.selector.brandCode.c_str());
  return link.GetType() == CTndVariant::TYPE_STRING ? link.GetStringRef() : TTndString<char>();
}

void CTalmirLobbyMttSpecific::OpenExtraLink(const TTndString<char>& link) const {
  if (link.empty() || !m_services.openLink) return;
  CTndVariant configured;
  const bool isKey = m_services.appConfig != nullptr && m_services.appConfig->GetLink(link, configured);
  // Server data names the link: only configured keys and web links are opened.
  if (isKey || IsWebLink(link)) m_services.openLink(link);
}

void CTalmirLobbyMttSpecific::OnReadMoreClicked(libvint::IEvent*) {
  TTndString<char> link;
  {
    // Runs on the render thread while the message thread may replace the record.
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (IsMap(m_record) && m_record.Count() > 0) link = ExtraLink(m_record, "readMore");
  }
  OpenExtraLink(link);
}

void CTalmirLobbyMttSpecific::OnExtraLinkClicked(libvint::IEvent* event) {
  const void* target = event != nullptr ? static_cast<const void*>(event->GetTarget()) : nullptr;
  TTndString<char> link;
  {
    const tndpokerlib::CTndStageLock lock(m_stage);
    if (!IsMap(m_record) || m_record.Count() == 0 || m_layout == nullptr) return;
    auto isTarget = [&](const char* suffix) {
      libvint::CDisplayObject* object = m_layout->Object(suffix);
      return object != nullptr && target == static_cast<const void*>(static_cast<libvint::IEventDispatcher*>(object));
    };
    const bool promo = isTarget("ImagePromoOption");
    if (!promo) link = ExtraLink(m_record, "twitch");
    if (link.empty() && !isTarget("ImageTwitchOption")) link = ExtraLink(m_record, "promo");
  }
  OpenExtraLink(link);
}

void CTalmirLobbyMttSpecific::FillHeader() {
  if (m_tournamentId == 0 || !IsMap(m_record) || m_record.Count() == 0 || m_layout == nullptr) return;
  const SMttSpecificLobbyLayout& layout = *m_layout;
  const bool bounty = m_record.HasKey("__tagBounty");
  const bool mystery = bounty && TndRecord::BoolMember(m_record, "mysteryProgressive", false);
  const bool omaha = TndRecord::Text(Member(m_record, "game")) == "Omaha";
  const bool twitch = !ExtraLink(m_record, "twitch").empty();
  const bool promo = !ExtraLink(m_record, "promo").empty();
  bool turbo = false, flip = false, hyper = false, satellite = false, slow = false, phase = false;
  for (const TndVariantPtr& tagPtr : TndRecord::ListMember(m_record, "tournamentTags")) {
    if (!tagPtr) continue;
    const CTndVariant& tag = *tagPtr;
    const TTndString<char>& text = TndRecord::Text(tag);
    turbo |= text == "turbo";
    flip |= text == "flip";
    hyper |= text == "hyper";
    satellite |= text == "satellite";
    slow |= text == "slow";
    phase |= text == "phase";
  }
  const TTndString<char> qualifier = satellite ? m_texts[kQualifierFrame] : TTndString<char>();
  TTndString<char> speed;
  if (flip)
    speed = m_texts[kFlipFrame];
  else if (hyper)
    speed = m_texts[kHyperFrame];
  else if (turbo)
    speed = m_texts[kTurboFrame];
  else if (slow)
    speed = m_texts[kSlowFrame];
  else if (phase)
    speed = m_texts[kPhasedFrame];
  const TTndString<char> first = !qualifier.empty() ? qualifier : speed;
  const TTndString<char> second = !qualifier.empty() ? speed : TTndString<char>();

  layout.SetVisible("ContainerVisitedToursView", !m_ownWindow);
  if (m_record.HasKey("tname")) {
    const TTndString<char>& name = TndRecord::Text(Member(m_record, "tname"));
    layout.SetText("TextTourName", name);
    // Its own window shows no other tournament: the window is named after it.
    libvint::IWindow* window = m_ownWindow && m_stage != nullptr ? m_stage->GetWindow() : nullptr;
    if (window != nullptr && !name.empty()) window->SetTitle(name.c_str());
  }
  TTndString<char> gameType = Localized(omaha ? "common.gameType.omaha" : "common.gameType.texas") + " ";
  if (m_record.HasKey("type")) gameType += TndRecord::Text(Member(m_record, "type")) + " ";
  if (m_record.HasKey("trid"))
    gameType += TTndString<char>::Format("(ID %llu)",
                                         static_cast<unsigned long long>(TndRecord::UInt64Member(m_record, "trid")));
  layout.SetText("TextGameType", gameType);
  layout.SetVisible("ButtonOpenInNewWindow", !m_ownWindow && m_services.selector.detachedMttLobby != nullptr);
  for (const auto& [suffix, shown] : {std::pair{"ImageTwitchOption", twitch}, std::pair{"ImagePromoOption", promo}}) {
    if (libvint::CDisplayObject* icon = layout.Object(suffix)) {
      icon->SetVisible(shown);
      icon->SetTouchable(shown);
    }
  }
  layout.SetVisible("ImageTexasGameType", !omaha);
  layout.SetVisible("ImageOmahaGameType", omaha);
  layout.SetVisible("ImageBountyOption", bounty && !mystery);
  layout.SetVisible("ImageBountyJPPKOOption", bounty && mystery);
  const CTndVariant& rules = Member(m_record, "rebuyRules");
  const bool rebuys = HasPart(rules, "rebuys");
  const bool addon = HasPart(rules, "addon");
  if (rebuys || addon) {
    layout.SetVisible("StatusIconsContainerRebuyAddon", true);
    layout.SetText("TextStatusIconsRebuyAddon", rebuys && addon ? "R/A" : (rebuys ? "R" : "A"));
  }
  for (const auto& [suffix, frame] :
       {std::pair{"ImageStatusFeature1", first}, std::pair{"ImageStatusFeature2", second}}) {
    libvint::CImage* image = layout.Image(suffix);
    if (image == nullptr) continue;
    if (!frame.empty()) image->SetTextureByName(frame);
    image->SetVisible(!frame.empty());
  }
  if (layout.Object("StatusIconsEstimation") != nullptr) {
    int32_t seconds = 0;
    const bool read = TndRecord::ReadNumber(MemberPointer(m_record, "durationEstimateSeconds"), seconds) ==
                      TndRecord::ENumberRead::FOUND;
    libvint::CTextField* text = layout.Text("TextStatusIconsEstimation");
    const bool shown = read && seconds > 0 && text != nullptr;
    if (shown) {
      const int32_t hours = seconds / kSecondsPerHour;
      TTndString<char> estimate;
      if (hours >= 4) {
        estimate = TTndString<char>::Format("%d-%d%s", hours, hours + 1, m_texts[kHoursUnit].c_str());
      } else if (seconds % kSecondsPerHour != 0) {
        tndpokerlib::TndFormatHoursMinutes(seconds, m_texts[kHoursUnit], m_texts[kMinutesUnit], estimate);
      } else {
        estimate = TTndString<char>::Format("%d%s", hours, m_texts[kHoursUnit].c_str());
      }
      text->SetText(estimate);
    }
    layout.SetVisible("StatusIconsEstimation", shown);
  }
  if (libvint::CDisplayObject* icons = layout.Object("StatusIconsContainer"))
    icons->SetTouchable((twitch || promo) && !m_services.desktop);
  if (m_record.HasKey("description"))
    layout.SetText("TextTourDescription", TndRecord::Text(Member(m_record, "description")));
  layout.SetVisible("ReadMoreLinkLayout", !ExtraLink(m_record, "readMore").empty());
}

void CTalmirLobbyMttSpecific::LoadTournamentImage() {
  if (m_tournamentId == 0 || !IsMap(m_record) || m_record.Count() == 0 || m_layout == nullptr) return;
  libvint::CImage* image = m_layout->Image("ImageTournamentSpecific");
  if (image == nullptr || image->GetTexture() || !m_record.HasKey("image")) return;
  const TTndString<char> link = TndRecord::Text(Member(m_record, "image"));
  const TTndString<char> id = tndpokerlib::TndTournamentImageTextureId(link);
  // The texture of an earlier show of this image, still in the assets manager.
  if (!id.empty() && id == m_imageTextureId && ApplyTournamentImage()) return;
  if (m_imageLoading || link.size() <= kShortestImageLink || id.empty() || link == m_failedImageLink) return;
  if (!m_imageLoader) {
    m_imageLoader = std::make_unique<tndpokerlib::CCachedAssetsLoadingHelper>();
    m_imageLoader->SetOwner(nullptr, m_stage);
  }
  m_imageTextureId = id;
  m_imageLink = link;
  if (ApplyTournamentImage()) return;
  CTndVariant texture(TndVariantMap{});
  texture.SetKey("smoothing", true);
  texture.SetKey("mipmaps", true);
  texture.SetKey("duplicate", true);
  texture.SetKey("id", id);
  texture.SetKey("file", link);
  CTndVariant assets;
  assets.PushBack(texture);
  m_imageLoader->SetAssets(assets);
  m_imageLoading = true;
  m_imageLoader->Start();
}

int64_t CTalmirLobbyMttSpecific::GetImageRequestId() const {
  return m_imageLoader ? m_imageLoader->GetRequestId() : -1;
}

bool CTalmirLobbyMttSpecific::ApplyTournamentImage() {
  if (m_imageTextureId.empty() || m_services.assets == nullptr || m_layout == nullptr) return false;
  libvint::CImage* image = m_layout->Image("ImageTournamentSpecific");
  std::shared_ptr<libvint::ITexture> texture = m_services.assets->GetTexture(m_imageTextureId);
  if (!texture || image == nullptr) return false;
  const tndpokerlib::CTndStageLock lock(m_stage);
  image->SetVisible(true);
  image->SetTexture(texture);
  return true;
}
