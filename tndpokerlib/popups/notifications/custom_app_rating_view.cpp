#include "tndpokerlib/popups/notifications/custom_app_rating_view.h"

#include "foundation/path_resolver.h"
#include "foundation/record_members.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/istage.h"
#include "libvint/core/lang_localizer.h"
#include "libvint/core/localizer_lookup.h"
#include "libvint/display/display_object.h"
#include "libvint/display/text_field.h"
#include "platform/system.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_message_ids.h"
#include "tndpokerlib/query_poker_service.h"
#include "tndpokerlib/services/iapp_rating_service.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

constexpr uint32_t kLeftButtonUp = 514;

using TndRecord::MemberPointer;

bool IsTrue(const CTndVariant& data, const char* key) {
  const CTndVariant* value = MemberPointer(data, key);
  return value != nullptr && value->ToBool();
}

}  // namespace

std::shared_ptr<CTndCustomAppRatingView> CTndCustomAppRatingView::MakeShared() {
  ITndAppRatingService* service = nullptr;
  TndQueryPokerService(kAppRatingServiceGuid, &service);
  return std::make_shared<CTndCustomAppRatingView>(service);
}

CTndCustomAppRatingView::CTndCustomAppRatingView(ITndAppRatingService* service) : m_service(service) {}
CTndCustomAppRatingView::~CTndCustomAppRatingView() = default;

bool CTndCustomAppRatingView::Create(const std::shared_ptr<libvint::IDisplayObject>& rootObject, const CTndVariant&) {
  auto* root = dynamic_cast<libvint::CDisplayObject*>(rootObject.get());
  if (root == nullptr || root->GetStage() == nullptr || root->GetName().empty()) return false;
  m_name = root->GetName();
  root->SetVisible(false);
  m_shown = false;
  m_stage = root->GetStage();
  AttachToStage(m_stage);
  return true;
}

void CTndCustomAppRatingView::AttachToStage(libvint::IStage* stage) {
  if (stage == nullptr) return;
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.root = TndFindStageChild(stage, m_name, "");
    layout.text = dynamic_cast<libvint::CTextField*>(TndFindStageChild(stage, m_name, "Text"));
    layout.yes = TndFindStageChild(stage, m_name, "ButtonYes");
    layout.no = TndFindStageChild(stage, m_name, "ButtonNo");
    layout.ratingContainer = TndFindStageChild(stage, m_name, "RatingValuesContainer");
    layout.ratingButtons = TndCollectNumberedChildren(stage, m_name, "RatingButton", 0);
    if (layout.yes != nullptr) {
      if (!m_yesListener) {
        // The button may raise its event after the lobby let the view go.
        std::weak_ptr<CTndCustomAppRatingView> self = weak_from_this();
        m_yesListener = libvint::CEventListener::Create("eventTouchEnd", [self](libvint::IEvent* event) {
          if (const auto view = self.lock()) view->OnYes(event);
        });
      }
      layout.yes->AddEventListener(m_yesListener);
    }
    return layout.root != nullptr;
  });
}

bool CTndCustomAppRatingView::IsShown() { return m_shown; }

bool CTndCustomAppRatingView::Show(bool show) {
  if (show == m_shown || m_stage == nullptr) return false;
  {
    const CTndStageLock lock(m_stage);
    if (show) {
      AttachToStage(m_stage);
      m_rating = 0;
      m_scene = 0;
      Text address;
      if (m_service != nullptr && m_service->GetQuestionnaireUrl(address)) m_questionnaireUrl = address;
      UpdateScene();
    }
    if (Current() != nullptr && Current()->root != nullptr) Current()->root->SetVisible(show);
    m_shown = show;
  }
  PostFromStage(show ? VRM_TNDPOKERLIB_APP_RATING_VIEW_SHOWN : VRM_TNDPOKERLIB_APP_RATING_VIEW_HIDDEN);
  return true;
}

void CTndCustomAppRatingView::PostFromStage(uint32_t id) {
  auto* stageObject = m_stage != nullptr ? dynamic_cast<libvint::CDisplayObject*>(&m_stage->GetStageObject()) : nullptr;
  if (stageObject != nullptr) stageObject->PostMessage(id, CTndVariant());
}

void CTndCustomAppRatingView::UpdateRatingButtons() {
  if (Current() == nullptr) return;
  const std::vector<libvint::CDisplayObject*>& buttons = Current()->ratingButtons;
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i]->SetSelected(static_cast<int32_t>(i) < m_rating);
}

void CTndCustomAppRatingView::UpdateScene() {
  SLayout* layout = Current();
  if (layout == nullptr) return;
  if (m_scene == 0) UpdateRatingButtons();
  if (layout->ratingContainer != nullptr) layout->ratingContainer->SetVisible(m_scene == 0);
  if (layout->yes != nullptr) layout->yes->SetEnabled(m_scene == 1 || m_scene == 2 || m_rating >= 1);
  if (layout->text == nullptr) return;
  libvint::CLangLocalizer* texts = libvint::TndFindLocalizer();
  const Text pattern =
      texts != nullptr ? texts->GetText(Text::Format("appCustomRatingView.text.scene%d", m_scene), false) : Text();
  // {0} the application's name, {1} empty.
  layout->text->SetText(
      Text::FormatIndexedTexts(pattern.c_str(), {CTndPathResolver::GetInstance()->GetApplicationName().c_str(), ""}));
}

void CTndCustomAppRatingView::OnYes(libvint::IEvent*) {
  SLayout* layout = Current();
  if (layout == nullptr || layout->yes == nullptr || !layout->yes->IsEnabled() || m_rating < 1 || m_service == nullptr)
    return;
  if (m_scene == 0) {
    m_service->SubmitCustomRating(m_rating);
  } else if (m_scene == 1) {
    m_service->RequestSystemRating();
    Show(false);
  } else if (m_scene == 2) {
    // http and https only, started without a shell.
    platform::system::OpenInBrowser(m_questionnaireUrl.c_str());
    Show(false);
  }
  // The answer of the service enables it again.
  layout->yes->SetEnabled(false);
}

int32_t CTndCustomAppRatingView::OnMessage(libvint::IDisplayObject* sender, uint32_t id, const CTndVariant& data) {
  SLayout* layout = Current();
  if (layout == nullptr || !m_shown) return -1;
  if (id == kLeftButtonUp && sender != nullptr) {
    if (sender == layout->no) {
      if (m_service != nullptr && (m_scene == 0 || m_scene == 1)) m_service->Dismiss();
      Show(false);
      return 0;
    }
    for (size_t i = 0; i < layout->ratingButtons.size(); ++i) {
      if (sender != layout->ratingButtons[i]) continue;
      if (m_scene != 0) return 0;
      const CTndStageLock lock(m_stage);
      m_rating = static_cast<int32_t>(i) + 1;
      UpdateScene();
      return 0;
    }
    return -1;
  }
  if (id == VRM_TNDPOKERLIB_APP_RATING_SUBMITTED && sender == nullptr) {
    const bool good = IsTrue(data, "isGoodRating");
    int32_t next = -1;
    if (good && IsTrue(data, "systemRatingAllowed")) next = 1;
    if (!good && MemberPointer(data, "isGoodRating") != nullptr && !m_questionnaireUrl.empty()) next = 2;
    if (next < 0) {
      Show(false);
      return 0;
    }
    const CTndStageLock lock(m_stage);
    m_scene = next;
    UpdateScene();
    return 0;
  }
  if (id == VRM_TNDPOKERLIB_XMPP_USER_DISCONNECTED && sender == nullptr) Show(false);
  return -1;
}

void CTndCustomAppRatingView::SetOrientation(int32_t, int32_t) {
  if (m_shown && Current() != nullptr && Current()->root != nullptr) Current()->root->SetVisible(false);
}

void CTndCustomAppRatingView::Resize(int32_t, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  AttachToStage(stage);
  UpdateScene();
  if (Current()->root != nullptr) Current()->root->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndCustomAppRatingView::GetRootObject() {
  return Current() != nullptr && Current()->root != nullptr ? Current()->root->GetSharedPtr() : nullptr;
}

}  // namespace tndpokerlib
