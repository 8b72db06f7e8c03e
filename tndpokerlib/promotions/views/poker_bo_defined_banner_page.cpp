#include "tndpokerlib/promotions/views/poker_bo_defined_banner_page.h"

#include <algorithm>
#include <cctype>

#include "foundation/record_members.h"
#include "libvint/core/device.h"
#include "libvint/core/istage.h"
#include "libvint/display/display_object.h"
#include "libvint/display/image.h"
#include "libvint/display/text_field.h"
#include "libvint/media/assets_lookup.h"
#include "libvint/media/assets_manager.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/media/cached_assets_loading_helper.h"
#include "tndpokerlib/poker_manager_accessors.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr uint32_t kWmTimer = 275;

using TndRecord::MemberPointer;

int32_t DeviceOrientation() { return libvint::CDevice::GetInstance()->GetOrientation(); }

TTndString<char> StringOf(const CTndVariant* value) {
  return value != nullptr && value->GetType() == CTndVariant::TYPE_STRING ? value->GetStringRef() : TTndString<char>();
}

bool StartsWithNoCase(const TTndString<char>& text, const char* prefix) {
  const std::string_view wanted(prefix);
  if (text.size() < wanted.size()) return false;
  return std::equal(wanted.begin(), wanted.end(), text.c_str(),
                    [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

void FillText(libvint::CTextField* field, const CTndVariant* value) {
  if (field == nullptr) return;
  const TTndString<char> text = StringOf(value);
  field->SetText(text);
  field->SetVisible(!text.empty());
}

}  // namespace

CPokerBODefinedBannerPage::CPokerBODefinedBannerPage() = default;

CPokerBODefinedBannerPage::~CPokerBODefinedBannerPage() = default;

bool CPokerBODefinedBannerPage::IsWebAddress(const TTndString<char>& address) {
  const bool secure = StartsWithNoCase(address, "https://");
  const size_t host = secure ? 8 : 7;
  return (secure || StartsWithNoCase(address, "http://")) && address.size() > host;
}

bool CPokerBODefinedBannerPage::ReadCreationData(const CTndVariant&) {
  m_textureGroup = StringOf(MemberPointer(m_creationData, "textureGroupName"));
  return true;
}

void CPokerBODefinedBannerPage::FindStageObjects(libvint::IStage* stage, SBODefinedBannerStageObjects& objects) {
  if (const auto listener = TndGetPokerManagerEventListener()) objects.root->AddEventListener(listener);
  objects.image = FindPart<libvint::CImage>(stage, objects, "ImageBackground");
  objects.title = FindPart<libvint::CTextField>(stage, objects, "TextTitle");
  objects.description = FindPart<libvint::CTextField>(stage, objects, "TextDescription");
  objects.terms = FindPart<libvint::CTextField>(stage, objects, "TextTermsConditions");
}

TTndString<char> CPokerBODefinedBannerPage::ImageAddress(int32_t orientation) const {
  const bool landscape = orientation == 2;
  const char* suffix = landscape ? "landscape" : "portrait";
  if (landscape && MemberPointer(m_creationData, "landscapeUsePortrait") != nullptr &&
      MemberPointer(m_creationData, "landscapeUsePortrait")->ToBool())
    suffix = "portrait";
  if (!landscape && MemberPointer(m_creationData, "portraitUseLandscape") != nullptr &&
      MemberPointer(m_creationData, "portraitUseLandscape")->ToBool())
    suffix = "landscape";
  if (m_pageData.GetType() != CTndVariant::TYPE_MAP) return {};
  const TTndString<char> address = StringOf(MemberPointer(m_pageData, (TTndString<char>("imgurl_") + suffix).c_str()));
  // Server data names no local file, relative path or virtual prefix ("app:", "cache:").
  return IsWebAddress(address) ? address : TTndString<char>();
}

void CPokerBODefinedBannerPage::UpdateView() {
  if (m_current == nullptr || m_current->image == nullptr || m_current->image->GetTexture()) return;
  const TTndString<char> address = ImageAddress(DeviceOrientation());
  if (address.empty()) return;
  const TTndString<char> id = TextureIdOf(address);
  libvint::CAssetsManager* assets = libvint::TndFindAssetsManager();
  if (assets == nullptr) return;
  if (std::shared_ptr<libvint::ITexture> texture = assets->GetTexture(id)) {
    m_current->image->SetTexture(texture);
    m_loader.reset();
    m_imageRequested = false;
    SetRetryTimer(false);
    return;
  }
  StartLoad(address);
}

void CPokerBODefinedBannerPage::StartLoad(const TTndString<char>& address) {
  if (m_imageRequested) return;
  // A server that keeps failing is asked again only at the next showing or after the retry delay.
  if (m_loads >= kMaxLoadsPerShowing) {
    SetRetryTimer(true);
    return;
  }
  if (!m_loader) {
    m_loader = std::make_unique<CCachedAssetsLoadingHelper>();
    m_loader->SetOwner(m_current->root.get(), m_stage);
    // Its own end messages also report a load that never reached the assets manager.
    m_loader->SetNotifyOwner(1);
  }
  CTndVariant texture;
  texture.SetKey("id", TextureIdOf(address));
  texture.SetKey("file", address);
  texture.SetKey("smoothing", true);
  texture.SetKey("duplicate", true);
  texture.SetKey("mipmaps", true);
  if (!m_textureGroup.empty()) texture.SetKey("group", m_textureGroup);
  CTndVariant list;
  list.SetType(CTndVariant::TYPE_VECTOR, true);
  list.PushBack(texture);
  m_loader->SetTextures(list);
  ++m_loads;
  m_imageRequested = m_loader->Start();
}

void CPokerBODefinedBannerPage::SetRetryTimer(bool on) {
  if (m_current != nullptr) m_current->root->SetTimer(on ? kRetryDelayMs : 0, false);
}

void CPokerBODefinedBannerPage::UpdateTexts() {
  if (m_current == nullptr) return;
  const bool record = m_pageData.GetType() == CTndVariant::TYPE_MAP;
  FillText(m_current->title, record ? MemberPointer(m_pageData, "subject") : nullptr);
  FillText(m_current->description, record ? MemberPointer(m_pageData, "textline1") : nullptr);
  FillText(m_current->terms, record ? MemberPointer(m_pageData, "tctext") : nullptr);
  const TTndString<char> link = record ? StringOf(MemberPointer(m_pageData, "clickurl")) : TTndString<char>();
  // Opened by the browser: "javascript:", "file:" and the like from server data are never followed.
  const bool opens = IsWebAddress(link);
  if (opens) {
    CTndVariant tag;
    tag.SetKey("link", link);
    m_current->root->SetTag(tag);
  }
  m_current->root->SetTouchable(opens);
}

bool CPokerBODefinedBannerPage::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  const CTndStageLock lock(m_stage);
  if (show) {
    m_loads = 0;
    BindStageObjects(m_stage, DeviceOrientation());
    UpdateView();
    UpdateTexts();
  }
  if (m_current != nullptr) {
    m_current->root->SetVisible(show);
    // A hidden banner holds no texture: the assets manager keeps it by its id.
    if (!show && m_current->image != nullptr) m_current->image->ClearTexture();
  }
  if (!show) {
    // A load that ends while hidden would report to nobody: the next showing asks afresh.
    SetRetryTimer(false);
    m_loader.reset();
    m_imageRequested = false;
  }
  m_shown = show;
  return true;
}

void CPokerBODefinedBannerPage::SetOrientation(int32_t, int32_t) {
  if (!m_shown || m_current == nullptr) return;
  if (m_current->image != nullptr) m_current->image->ClearTexture();
  m_current->root->SetVisible(false);
}

void CPokerBODefinedBannerPage::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || m_stage == nullptr) return;
  const CTndStageLock lock(m_stage);
  BindStageObjects(m_stage, orientation);
  UpdateView();
  UpdateTexts();
  if (m_current != nullptr) m_current->root->SetVisible(true);
}

int32_t CPokerBODefinedBannerPage::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant&) {
  if (!m_shown || m_current == nullptr) return -1;
  if (id == kWmTimer && sender == m_current->root.get()) {
    SetRetryTimer(false);
    m_loads = 0;
    UpdateView();
    return 0;
  }
  const bool loaderEnded = id == VRM_TNDPOKERLIB_CACHED_ASSETS_READY ||
                           id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_COMPLETE ||
                           id == VRM_TNDPOKERLIB_CACHED_ASSETS_LOAD_CANCELED;
  if (!loaderEnded || !m_loader || sender == nullptr || sender->GetStage() != m_stage) return -1;
  m_imageRequested = false;
  UpdateView();
  return 0;
}

}  // namespace tndpokerlib
