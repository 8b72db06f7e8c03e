#include "app/common/talmir_view_button_listener.h"

#include <utility>

#include "app/common/view_root.h"
#include "libvint/core/event_listener.h"
#include "libvint/display/display_object.h"

namespace {

constexpr const char* kTouchEnd = "eventTouchEnd";

}  // namespace

bool CTalmirViewButtonListener::Bind(const std::shared_ptr<libvint::CDisplayObject>& root, const char* name,
                                     std::function<void()> action) {
  Unbind();
  m_button = TalmirFindInViewShared(root, name);
  if (!m_button) return false;
  m_listener = libvint::CEventListener::Create(kTouchEnd, [action = std::move(action)](libvint::IEvent*) { action(); });
  m_button->AddEventListener(m_listener);
  return true;
}

void CTalmirViewButtonListener::Unbind() {
  if (m_button) m_button->RemoveEventListener(m_listener);
  m_listener.reset();
  m_button.reset();
}
