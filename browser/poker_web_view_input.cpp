#include "browser/poker_web_view.h"
#include "browser/tandu_cef_browser_client.h"
#include "browser/web_view_services.h"

namespace tndpokerlib {

using TanduRodado::CEFBrowser::ITanduCEFBrowserClient;

namespace {

int32_t IntOf(const CTndVariant& record, const char* key) {
  CTndVariant* value = nullptr;
  return record.TryGet(key, &value) ? value->ToInt32() : 0;
}

}  // namespace

bool CPokerWebView::OnTouchBegin(const CTndVariant& record) {
  TndMarkWebViewUserActivity();
  return IsValid() ? SendLeftButtonDown(record) : CTndWebViewBase::OnTouchBegin(record);
}

bool CPokerWebView::OnTouchEnd(const CTndVariant& record) {
  return IsValid() ? SendLeftButtonUp(record) : CTndWebViewBase::OnTouchEnd(record);
}

bool CPokerWebView::OnMiddleDown(const CTndVariant& record) {
  TndMarkWebViewUserActivity();
  return IsValid() ? SendMiddleButtonDown(record) : CTndWebViewBase::OnMiddleDown(record);
}

bool CPokerWebView::OnMiddleUp(const CTndVariant& record) {
  return IsValid() ? SendMiddleButtonUp(record) : CTndWebViewBase::OnMiddleUp(record);
}

bool CPokerWebView::OnRightDown(const CTndVariant& record) {
  TndMarkWebViewUserActivity();
  return IsValid() ? SendRightButtonDown(record) : CTndWebViewBase::OnRightDown(record);
}

bool CPokerWebView::OnRightUp(const CTndVariant& record) {
  return IsValid() ? SendRightButtonUp(record) : CTndWebViewBase::OnRightUp(record);
}

bool CPokerWebView::OnTouchMove(const CTndVariant& record) {
  if (!IsValid()) {
    return CTndWebViewBase::OnTouchMove(record);
  }
  return PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseMove);
}

bool CPokerWebView::OnMouseLeave(const CTndVariant& record) {
  if (!IsValid()) {
    return CTndWebViewBase::OnMouseLeave(record);
  }
  return PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseMove);
}

bool CPokerWebView::OnMouseWheel(const CTndVariant& record) {
  TndMarkWebViewUserActivity();
  if (!IsValid()) {
    return CTndWebViewBase::OnMouseWheel(record);
  }
  return PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseWheel);
}

bool CPokerWebView::OnKeyDown(const CTndVariant& record) {
  TndMarkWebViewUserActivity();
  return IsValid() ? PostKeyTask(record) : CTndWebViewBase::OnKeyDown(record);
}

bool CPokerWebView::OnKeyUp(const CTndVariant& record) {
  return IsValid() ? PostKeyTask(record) : CTndWebViewBase::OnKeyUp(record);
}

bool CPokerWebView::OnChar(const CTndVariant& record) {
  if (IsValid()) {
    PostKeyTask(record);
  }
  return false;
}

bool CPokerWebView::SendLeftButtonDown(const CTndVariant& record) {
  return !IsValid() || PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseClick);
}

bool CPokerWebView::SendLeftButtonUp(const CTndVariant& record) {
  return !IsValid() || PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseClick);
}

bool CPokerWebView::SendRightButtonDown(const CTndVariant& record) {
  return !IsValid() || PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseClick);
}

bool CPokerWebView::SendRightButtonUp(const CTndVariant& record) {
  return !IsValid() || PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseClick);
}

bool CPokerWebView::SendMiddleButtonDown(const CTndVariant& record) {
  return !IsValid() || PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseClick);
}

bool CPokerWebView::SendMiddleButtonUp(const CTndVariant& record) {
  return !IsValid() || PostPointerTask(record, &ITanduCEFBrowserClient::SendMouseClick);
}

// The browser takes the pointer in view pixels; the record goes on as the
// stage made it.
bool CPokerWebView::PostPointerTask(const CTndVariant& record,
                                    void (ITanduCEFBrowserClient::*send)(int32_t, int32_t, const CTndVariant&)) {
  const int32_t stageY = IntOf(record, "ystage");
  const int32_t stageX = IntOf(record, "xstage");
  const libvint::SPoint local = GlobalToLocal(libvint::SPoint{stageX, stageY});
  PostClientTask([x = local.x, y = local.y, copy = CTndVariant(record), send](ITanduCEFBrowserClient* client) {
    client->SetFocus(true);
    (client->*send)(x, y, copy);
  });
  return true;
}

bool CPokerWebView::PostKeyTask(const CTndVariant& record) {
  PostClientTask([copy = CTndVariant(record)](ITanduCEFBrowserClient* client) { client->SendKey(copy); });
  return true;
}

}  // namespace tndpokerlib
