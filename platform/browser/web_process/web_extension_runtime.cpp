#include "platform/browser/web_process/web_extension_runtime.h"

#include <wpe/webkit-web-extension.h>
#include <unistd.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>
#include <vector>

#include "platform/browser/app.h"
#include "platform/browser/extension.h"
#include "platform/browser/frame.h"
#include "platform/browser/frame_host.h"
#include "platform/browser/render_process_handler.h"
#include "platform/browser/v8_context.h"
#include "platform/browser/v8_value.h"
#include "platform/browser/web_message_codec.h"

namespace platform::browser {

namespace {

constexpr const char* kNativeCall = "__tndNativeCall";

// One page of the web process: its main frame as the handlers see it.
class CPageHost : public IFrameHost, public std::enable_shared_from_this<CPageHost> {
 public:
  explicit CPageHost(WebKitWebPage* page) : m_page(page) {}

  void Bind() {
    m_frame = std::make_shared<CFrame>(weak_from_this(),
                                       CWebMessageCodec::PageFrameIdentifier(webkit_web_page_get_id(m_page)), true);
  }
  const std::shared_ptr<CFrame>& Frame() const { return m_frame; }
  WebKitWebPage* Page() const { return m_page; }

  void NavigateFrame(const std::string&, const std::string&) override {}
  void ExecuteScriptInFrame(const std::string&, const std::string& code, const std::string&, int) override {
    WebKitFrame* frame = webkit_web_page_get_main_frame(m_page);
    JSCContext* context = webkit_frame_get_js_context(frame);
    g_object_unref(jsc_context_evaluate(context, code.c_str(), static_cast<gssize>(code.size())));
    g_object_unref(context);
  }
  void SendProcessMessageFromFrame(const std::string&, EProcessId target,
                                   const std::shared_ptr<CProcessMessage>& message) override {
    if (target != EProcessId::kBrowser || !message) {
      return;
    }
    webkit_web_page_send_message_to_view(
        m_page,
        webkit_user_message_new(message->GetName().c_str(), CWebMessageCodec::Encode(*message->GetArgumentList())),
        nullptr, nullptr, nullptr);
  }

 private:
  WebKitWebPage* m_page;
  std::shared_ptr<CFrame> m_frame;
};

struct SRuntime {
  std::shared_ptr<CApp> app;
  std::shared_ptr<CRenderProcessHandler> handler;
  std::vector<SExtension> extensions;
  std::map<uint64_t, std::shared_ptr<CPageHost>> pages;
};

SRuntime& Runtime() {
  static SRuntime* runtime = new SRuntime();
  return *runtime;
}

// "native function NAME();" becomes a function calling the extension's
// handler through the one native entry.
std::string BindNatives(const std::string& code, size_t extensionIndex) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t found = code.find("native function", from);
    if (found == std::string::npos) {
      return out + code.substr(from);
    }
    size_t cursor = found + std::char_traits<char>::length("native function");
    while (cursor < code.size() && std::isspace(static_cast<unsigned char>(code[cursor])) != 0) {
      ++cursor;
    }
    const size_t nameStart = cursor;
    while (cursor < code.size() && (std::isalnum(static_cast<unsigned char>(code[cursor])) != 0 ||
                                    code[cursor] == '_' || code[cursor] == '$')) {
      ++cursor;
    }
    const std::string name = code.substr(nameStart, cursor - nameStart);
    const size_t end = code.find(';', cursor);
    if (name.empty() || end == std::string::npos) {
      return out + code.substr(from);
    }
    out += code.substr(from, found - from);
    out += "var " + name + " = function () { return " + kNativeCall + ".apply(this, [" +
           std::to_string(extensionIndex) + ", \"" + name + "\"].concat(Array.prototype.slice.call(arguments))); };";
    from = end + 1;
  }
}

std::shared_ptr<CV8Value> ToValue(JSCValue* value) {
  if (jsc_value_is_null(value)) {
    return CV8Value::CreateNull();
  }
  if (jsc_value_is_boolean(value)) {
    return CV8Value::CreateBool(jsc_value_to_boolean(value) != FALSE);
  }
  if (jsc_value_is_number(value)) {
    const double number = jsc_value_to_double(value);
    const bool whole = std::isfinite(number) && std::floor(number) == number &&
                       number >= std::numeric_limits<int32_t>::min() && number <= std::numeric_limits<int32_t>::max() &&
                       !(number == 0 && std::signbit(number));
    return whole ? CV8Value::CreateInt(static_cast<int32_t>(number)) : CV8Value::CreateDouble(number);
  }
  if (jsc_value_is_string(value)) {
    gchar* text = jsc_value_to_string(value);
    auto made = CV8Value::CreateString(text != nullptr ? text : "");
    g_free(text);
    return made;
  }
  return jsc_value_is_undefined(value) ? CV8Value::CreateUndefined() : CV8Value::CreateObject();
}

JSCValue* FromValue(JSCContext* context, const std::shared_ptr<CV8Value>& value) {
  if (!value || value->IsUndefined()) {
    return jsc_value_new_undefined(context);
  }
  switch (value->GetKind()) {
    case CV8Value::EKind::kNull:
      return jsc_value_new_null(context);
    case CV8Value::EKind::kBool:
      return jsc_value_new_boolean(context, value->GetBoolValue() ? TRUE : FALSE);
    case CV8Value::EKind::kInt:
    case CV8Value::EKind::kDouble:
      return jsc_value_new_number(context, value->GetDoubleValue());
    case CV8Value::EKind::kString:
      return jsc_value_new_string(context, value->GetStringValue().c_str());
    default:
      return jsc_value_new_undefined(context);
  }
}

// The one native entry: (extension index, function name, the call's arguments).
JSCValue* NativeCall(GPtrArray* arguments, gpointer data) {
  auto* page = static_cast<CPageHost*>(data);
  JSCContext* context = jsc_context_get_current();
  const std::vector<SExtension>& extensions = Runtime().extensions;
  if (arguments->len < 2 || !jsc_value_is_number(static_cast<JSCValue*>(arguments->pdata[0]))) {
    return jsc_value_new_undefined(context);
  }
  const int32_t index = jsc_value_to_int32(static_cast<JSCValue*>(arguments->pdata[0]));
  if (index < 0 || static_cast<size_t>(index) >= extensions.size() || !extensions[index].handler) {
    return jsc_value_new_undefined(context);
  }
  gchar* rawName = jsc_value_to_string(static_cast<JSCValue*>(arguments->pdata[1]));
  const std::string name = rawName != nullptr ? rawName : "";
  g_free(rawName);
  std::vector<std::shared_ptr<CV8Value>> values;
  for (guint at = 2; at < arguments->len; ++at) {
    values.push_back(ToValue(static_cast<JSCValue*>(arguments->pdata[at])));
  }
  std::shared_ptr<CV8Value> result;
  std::string exception;
  CV8Context::SetCurrentFrame(page->Frame());
  const bool handled = extensions[index].handler->Execute(name, CV8Value::CreateObject(), values, result, exception);
  CV8Context::SetCurrentFrame(nullptr);
  if (!exception.empty()) {
    jsc_context_throw(context, exception.c_str());
  } else if (!handled) {
    jsc_context_throw(context, ("native function " + name + " is not handled").c_str());
  }
  return FromValue(context, result);
}

bool IsBridgePage(WebKitFrame* frame) {
  const gchar* uri = webkit_frame_get_uri(frame);
  const std::string url = uri != nullptr ? uri : "";
  return url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0 || url.rfind("file:///", 0) == 0;
}

std::shared_ptr<CPageHost> PageHostFor(WebKitWebPage* page);

void InstallExtensions(WebKitScriptWorld* world, WebKitWebPage* page, WebKitFrame* frame, gpointer) {
  if (!webkit_frame_is_main_frame(frame) || !IsBridgePage(frame)) {
    return;
  }
  const std::shared_ptr<CPageHost> host = PageHostFor(page);
  JSCContext* context = webkit_frame_get_js_context_for_script_world(frame, world);
  JSCValue* call = jsc_value_new_function_variadic(context, kNativeCall, G_CALLBACK(NativeCall), host.get(), nullptr,
                                                   JSC_TYPE_VALUE);
  jsc_context_set_value(context, kNativeCall, call);
  g_object_unref(call);
  const std::vector<SExtension>& extensions = Runtime().extensions;
  for (size_t index = 0; index < extensions.size(); ++index) {
    const std::string code = BindNatives(extensions[index].code, index);
    g_object_unref(jsc_context_evaluate(context, code.c_str(), static_cast<gssize>(code.size())));
    if (JSCException* exception = jsc_context_get_exception(context)) {
      std::fprintf(stderr, "[CWebExtensionRuntime::InstallExtensions] extension %s failed: %s\n",
                   extensions[index].name.c_str(), jsc_exception_get_message(exception));
      jsc_context_clear_exception(context);
    }
  }
  g_object_unref(context);
}

gboolean OnPageMessage(WebKitWebPage* page, WebKitUserMessage* message, gpointer) {
  const auto found = Runtime().pages.find(webkit_web_page_get_id(page));
  const auto arguments = CWebMessageCodec::Decode(webkit_user_message_get_parameters(message));
  if (found == Runtime().pages.end() || !arguments || !Runtime().handler) {
    return FALSE;
  }
  const gchar* name = webkit_user_message_get_name(message);
  Runtime().handler->OnProcessMessageReceived(found->second->Frame(), EProcessId::kBrowser,
                                              CProcessMessage::Create(name != nullptr ? name : "", arguments));
  return TRUE;
}

// The page's host, made at its first sight: a page the engine moved into this
// process on a navigation may clear its window before it is announced.
std::shared_ptr<CPageHost> PageHostFor(WebKitWebPage* page) {
  const uint64_t id = webkit_web_page_get_id(page);
  if (const auto found = Runtime().pages.find(id); found != Runtime().pages.end()) {
    return found->second;
  }
  auto host = std::make_shared<CPageHost>(page);
  host->Bind();
  Runtime().pages[id] = host;
  g_signal_connect(page, "user-message-received", G_CALLBACK(OnPageMessage), nullptr);
  g_object_weak_ref(
      G_OBJECT(page), [](gpointer data, GObject*) { Runtime().pages.erase(reinterpret_cast<uintptr_t>(data)); },
      reinterpret_cast<gpointer>(static_cast<uintptr_t>(id)));
  CListValue pid;
  pid.SetInt(0, static_cast<int32_t>(::getpid()));
  pid.SetString(1, std::to_string(id));
  webkit_web_page_send_message_to_view(
      page, webkit_user_message_new(CWebMessageCodec::kProcessIdMessage, CWebMessageCodec::Encode(pid)), nullptr,
      nullptr, nullptr);
  return host;
}

void OnPageCreated(WebKitWebExtension*, WebKitWebPage* page, gpointer) { PageHostFor(page); }

}  // namespace

void CWebExtensionRuntime::Start(WebKitWebExtension* extension, std::shared_ptr<CApp> app) {
  SRuntime& runtime = Runtime();
  runtime.app = std::move(app);
  runtime.handler = runtime.app ? runtime.app->GetRenderProcessHandler() : nullptr;
  if (runtime.handler) {
    runtime.handler->OnWebKitInitialized();
  }
  runtime.extensions = RegisteredExtensions();
  g_signal_connect(extension, "page-created", G_CALLBACK(OnPageCreated), nullptr);
  g_signal_connect(webkit_script_world_get_default(), "window-object-cleared", G_CALLBACK(InstallExtensions), nullptr);
}

}  // namespace platform::browser
