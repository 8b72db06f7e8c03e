#include "tndpokerlib/lobby/generic_slide_menu.h"

#include <algorithm>
#include <cmath>

#include "foundation/record_members.h"
#include "libvint/animation/tween.h"
#include "libvint/core/boss.h"
#include "libvint/core/device.h"
#include "libvint/core/event_listener.h"
#include "libvint/core/ievent.h"
#include "libvint/core/ijuggler.h"
#include "libvint/core/istage.h"
#include "libvint/core/window.h"
#include "libvint/display/display_helpers.h"
#include "libvint/display/display_object.h"
#include "libvint/widgets/list_view.h"
#include "tndpokerlib/lobby/generic_slide_menu_data_provider.h"
#include "tndpokerlib/lobby/stage_bindings.h"
#include "tndpokerlib/controls/stage_lock.h"
#include "tndpokerlib/poker_manager_accessors.h"

namespace tndpokerlib {
namespace {

using Text = TTndString<char>;

using TndRecord::MemberPointer;

}  // namespace

CTndGenericSlideMenu::CTndGenericSlideMenu() = default;
// The juggler holds the slide weakly, so dropping it cancels it; the stage
// may be gone already when a module releases its views after its stages.
CTndGenericSlideMenu::~CTndGenericSlideMenu() {
  if (m_tween) m_tween->SetOnComplete(nullptr, CTndVariant());
}

int32_t CTndGenericSlideMenu::OnMessage(libvint::IDisplayObject*, uint32_t, const CTndVariant&) { return -1; }

std::shared_ptr<CTndGenericSlideMenuDataProvider> CTndGenericSlideMenu::CreateDataProvider() {
  return std::make_shared<CTndGenericSlideMenuDataProvider>();
}

bool CTndGenericSlideMenu::Create(const std::shared_ptr<libvint::IDisplayObject>& menuObject,
                                  const CTndVariant& definitions) {
  auto* menu = dynamic_cast<libvint::CDisplayObject*>(menuObject.get());
  if (menu == nullptr || menu->GetStage() == nullptr) return false;
  if (definitions.GetType() != CTndVariant::TYPE_MAP || definitions.Count() == 0) return false;
  const CTndVariant* prefix = MemberPointer(menu->GetTag(), "itemsDefPrefix");
  if (prefix == nullptr || MemberPointer(menu->GetTag(), "menuListPattern") == nullptr) return false;
  if (menu->GetName().empty()) return false;
  m_name = menu->GetName();
  std::shared_ptr<CTndGenericSlideMenuDataProvider> provider = CreateDataProvider();
  if (!provider || !provider->LoadItems(definitions, prefix->ToString())) return false;
  m_provider = provider;
  // The list views outlive no menu they call: the listener holds it weakly.
  std::weak_ptr<CTndGenericSlideMenu> self = weak_from_this();
  m_clickListener = libvint::CEventListener::Create("listview_selected_item_clicked", [self](libvint::IEvent* event) {
    if (const std::shared_ptr<CTndGenericSlideMenu> menu = self.lock()) menu->OnItemClicked(event);
  });
  m_stage = menu->GetStage();
  CTndStageLock lock(m_stage);
  PrepareForStage(m_stage);
  return true;
}

void CTndGenericSlideMenu::PrepareForStage(libvint::IStage* stage) {
  m_layouts.Bind(stage, [&](SLayout& layout) {
    layout.container = TndFindStageChild(stage, m_name, "");
    if (layout.container == nullptr) return false;
    const CTndVariant& tag = layout.container->GetTag();
    if (const CTndVariant* value = MemberPointer(tag, "layout_marginLeft")) {
      layout.marginStart = value->ToFloat();
      layout.marginAt = 0;
    }
    if (const CTndVariant* value = MemberPointer(tag, "marginStart")) layout.marginStart = value->ToFloat();
    if (const CTndVariant* value = MemberPointer(tag, "marginNormal")) layout.marginNormal = value->ToFloat();
    if (const CTndVariant* value = MemberPointer(tag, "marginAt")) {
      Text edge = value->ToString();
      edge.MakeLower();
      if (edge == "top") layout.marginAt = 1;
      if (edge == "right") layout.marginAt = 2;
      if (edge == "bottom") layout.marginAt = 3;
    }
    const CTndVariant* slideTime = MemberPointer(tag, "slideAnimationTime");
    m_slideTimeMs = slideTime != nullptr ? slideTime->ToInt32() : 300;
    if (const CTndVariant* path = MemberPointer(tag, "menuListPattern")) {
      layout.listView =
          dynamic_cast<libvint::CListView*>(libvint::TndGetChildByIndexPath(layout.container, path->ToString()).get());
    }
    if (layout.listView != nullptr && m_clickListener) layout.listView->AddEventListener(m_clickListener);
    OnContainerPrepared(stage, layout);
    return true;
  });
}

void CTndGenericSlideMenu::OnContainerPrepared(libvint::IStage*, SLayout&) {}

void CTndGenericSlideMenu::RefreshItems() {
  if (m_provider) m_provider->Refresh();
}

bool CTndGenericSlideMenu::IsShown() { return m_shown; }

bool CTndGenericSlideMenu::Show(bool show) {
  if (m_stage == nullptr) return false;
  // Under the lock: a slide's completion changes the state on the juggler's thread.
  CTndStageLock lock(m_stage);
  const bool heading = m_tween ? m_slidingIn : m_shown;
  if (show == heading || Current() == nullptr) return false;
  if (show) {
    PrepareForStage(m_stage);
    if (m_provider) {
      m_provider->SetOrientation(libvint::CDevice::GetInstance()->GetOrientation());
      RefreshItems();
      if (Current()->listView != nullptr) Current()->listView->SetDataProvider(m_provider);
    }
  }
  if (Current()->container == nullptr) return false;
  StartSlide(show);
  Current()->container->SetVisible(true);
  return true;
}

libvint::IJuggler* CTndGenericSlideMenu::Juggler() const {
  if (m_jugglerOverride != nullptr) return m_jugglerOverride;
  libvint::IWindow* window = m_stage != nullptr ? m_stage->GetWindow() : nullptr;
  return window != nullptr ? window->GetJuggler() : nullptr;
}

Text CTndGenericSlideMenu::MarginProperty(const SLayout& layout) const {
  static const char* const kSides[] = {"Left", "Top", "Right", "Bottom"};
  return Text("layout_margin") + kSides[layout.marginAt >= 0 && layout.marginAt <= 3 ? layout.marginAt : 0];
}

int64_t CTndGenericSlideMenu::SlideTimeTo(const SLayout& layout, float end) const {
  const float way = std::fabs(layout.marginNormal - layout.marginStart);
  CTndVariant now;
  if (way <= 0.0f || !layout.container->GetProperty(MarginProperty(layout), now)) return m_slideTimeMs;
  const float left = std::min(std::fabs(end - now.ToFloat()), way);
  return static_cast<int64_t>(std::lround(m_slideTimeMs * left / way));
}

void CTndGenericSlideMenu::StartSlide(bool show) {
  SLayout* layout = Current();
  if (layout == nullptr || layout->container == nullptr) return;
  const float end = show ? layout->marginNormal : layout->marginStart;
  int64_t timeMs = m_slideTimeMs;
  if (m_tween) {
    // A slide still running stops where it is; its completion must not run,
    // and the new one goes back from there at the same pace.
    m_tween->SetOnComplete(nullptr, CTndVariant());
    if (libvint::IJuggler* juggler = Juggler()) juggler->Remove(m_tween);
    timeMs = SlideTimeTo(*layout, end);
  }
  m_slidingIn = show;
  m_tween = std::make_shared<libvint::CTween>(layout->container->GetSharedPtr(), timeMs, "linear");
  const libvint::CTween* slide = m_tween.get();
  m_tween->SetOnComplete(TndWhileAlive(weak_from_this(), m_stage,
                                       [slide](CTndGenericSlideMenu& menu, const CTndVariant& shown) {
                                         CTndStageLock lock(menu.m_stage);
                                         // A completion already on its way when a newer slide replaced it.
                                         if (menu.m_tween.get() == slide) menu.OnSlideFinished(shown.ToBool());
                                       }),
                         CTndVariant(show));
  CTndVariant endValue;
  endValue.SetFloat(end);
  m_tween->Animate(MarginProperty(*layout), endValue);
  if (libvint::IJuggler* juggler = Juggler()) {
    juggler->Add(m_tween);
  } else {
    m_tween->Finish();
  }
}

void CTndGenericSlideMenu::OnSlideFinished(bool shown) {
  CTndStageLock lock(m_stage);
  m_tween.reset();
  m_shown = shown;
  if (Current() != nullptr && Current()->container != nullptr) {
    Current()->container->SetVisible(shown);
    Current()->container->PostMessage(shown ? GetShownMessageId() : GetHiddenMessageId(), CTndVariant());
  }
}

void CTndGenericSlideMenu::OnItemClicked(libvint::IEvent* event) {
  const auto* record = event != nullptr ? static_cast<const CTndVariant*>(event->GetData()) : nullptr;
  const CTndVariant* selection = record != nullptr ? MemberPointer(*record, "selection") : nullptr;
  if (selection == nullptr || !m_provider) return;
  int32_t actionId = -1;
  bool broadcast = false;
  Text linkId;
  if (!m_provider->GetItemAction(selection->ToInt32(), actionId, broadcast, linkId)) return;
  if (!linkId.empty()) TndOpenLink(linkId, false);
  if (actionId > 0) {
    if (broadcast) {
      libvint::CBoss::GetInstance()->PostMessage(static_cast<uint32_t>(actionId), CTndVariant());
    } else if (Current() != nullptr && Current()->container != nullptr) {
      Current()->container->PostMessage(static_cast<uint32_t>(actionId), CTndVariant());
    }
  }
  if (!linkId.empty() || actionId > 0) Show(false);
}

void CTndGenericSlideMenu::SetOrientation(int32_t, int32_t) {
  CTndStageLock lock(m_stage);
  if (m_tween) m_tween->Finish();
  if (Current() == nullptr) return;
  if (Current()->listView != nullptr) Current()->listView->SetDataProvider(nullptr);
  if (Current()->container != nullptr) Current()->container->SetVisible(false);
}

void CTndGenericSlideMenu::Resize(int32_t orientation, libvint::IStage* stage) {
  m_stage = stage;
  if (!m_shown || stage == nullptr) return;
  CTndStageLock lock(stage);
  PrepareForStage(stage);
  SLayout* layout = Current();
  if (m_provider) {
    m_provider->SetOrientation(orientation);
    RefreshItems();
    if (layout->listView != nullptr) layout->listView->SetDataProvider(m_provider);
  }
  if (layout->container == nullptr) return;
  CTndVariant margin;
  margin.SetFloat(layout->marginNormal);
  layout->container->SetProperty(MarginProperty(*layout), margin);
  layout->container->RequestLayout();
  layout->container->SetVisible(true);
}

std::shared_ptr<libvint::IDisplayObject> CTndGenericSlideMenu::GetRootObject() {
  return Current() != nullptr && Current()->container != nullptr ? Current()->container->GetSharedPtr() : nullptr;
}

void CTndGenericSlideMenu::CloseByOutsideTouch() { Show(false); }

bool CTndGenericSlideMenu::ContainsObject(libvint::IDisplayObject* object) {
  if (object == nullptr || Current() == nullptr || !m_shown || m_tween) return false;
  return object == Current()->container || object == static_cast<libvint::IDisplayObject*>(Current()->listView);
}

}  // namespace tndpokerlib
