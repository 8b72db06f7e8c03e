#include "platform/browser/page_context.h"

#include <duktape.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/browser/frame.h"
#include "platform/browser/page_sink.h"
#include "platform/browser/v8_context.h"
#include "platform/clock.h"

namespace platform::browser {

namespace {

constexpr size_t kErrorBytes = 512;

const char kShim[] = R"JS(
var window = this;
var self = this;
(function (g) {
  var shim = g.__tndShim;
  var title = '';
  var loadListeners = [];
  g.document = {};
  Object.defineProperty(g.document, 'title', {
    get: function () { return title; },
    set: function (value) { title = String(value); shim.title(title); }
  });
  g.location = {};
  Object.defineProperty(g.location, 'href', {
    get: function () { return shim.url; },
    set: function (value) { shim.navigate(String(value)); }
  });
  g.location.assign = function (url) { shim.navigate(String(url)); };
  g.open = function (url) { shim.open(url === undefined ? '' : String(url)); return null; };
  g.console = { log: function () { shim.console(Array.prototype.join.call(arguments, ' ')); } };
  g.console.error = g.console.warn = g.console.info = g.console.log;
  g.addEventListener = function (type, listener) {
    if ((type === 'load' || type === 'DOMContentLoaded') && typeof listener === 'function') {
      loadListeners.push(listener);
    }
  };
  g.document.addEventListener = g.addEventListener;
  g.document.getElementById = function (id) {
    var texts = g.__tndElementTexts;
    id = String(id);
    if (!texts || !Object.prototype.hasOwnProperty.call(texts, id)) { return null; }
    return { id: id, textContent: texts[id] };
  };
  g.__tndRunLoad = function () {
    var calls = loadListeners.slice();
    if (typeof g.onload === 'function') { calls.push(g.onload); }
    for (var i = 0; i < calls.length; i++) {
      try { calls[i].call(g); } catch (e) { g.console.log(String(e)); }
    }
  };
  var timers = {};
  var nextTimer = 1;
  g.setTimeout = function (callback, delayMs) {
    var id = nextTimer++;
    timers[id] = { callback: callback, due: shim.now() + (delayMs > 0 ? delayMs : 0) };
    return id;
  };
  g.clearTimeout = function (id) { delete timers[id]; };
  g.__tndRunTimers = function () {
    var now = shim.now();
    var due = [];
    var id;
    for (id in timers) { if (timers[id].due <= now) { due.push(+id); } }
    due.sort(function (a, b) { return (timers[a].due - timers[b].due) || (a - b); });
    for (var i = 0; i < due.length; i++) {
      var timer = timers[due[i]];
      delete timers[due[i]];
      try { if (typeof timer.callback === 'function') { timer.callback(); } } catch (e) { g.console.log(String(e)); }
    }
    var next = -1;
    now = shim.now();
    for (id in timers) {
      var wait = Math.max(0, timers[id].due - now);
      if (next < 0 || wait < next) { next = wait; }
    }
    return next;
  };
})(this);
)JS";

CPageContext* Owner(duk_context* context) {
  duk_memory_functions functions;
  duk_get_memory_functions(context, &functions);
  return static_cast<CPageContext*>(functions.udata);
}

void Fatal(void*, const char* message) {
  std::fprintf(stderr, "[CPageContext] script engine failure: %s\n", message ? message : "");
  std::abort();
}

std::string Lower(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return lower;
}

std::string DecodeEntities(const std::string& text) {
  static const std::pair<const char*, const char*> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}};
  std::string out;
  for (size_t index = 0; index < text.size();) {
    bool replaced = false;
    for (const auto& [entity, value] : kEntities) {
      const size_t length = std::strlen(entity);
      if (text.compare(index, length, entity) == 0) {
        out += value;
        index += length;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      out += text[index++];
    }
  }
  return out;
}

// The text between the first <tag ...> and </tag>, from `from` on; npos in
// `from` when there is none. `attributes` gets the opening tag's inside.
bool NextElement(const std::string& html, const std::string& lower, const std::string& tag, size_t& from,
                 std::string& attributes, std::string& content) {
  const size_t open = lower.find("<" + tag, from);
  if (open == std::string::npos) {
    return false;
  }
  const size_t openEnd = lower.find('>', open);
  if (openEnd == std::string::npos) {
    return false;
  }
  const size_t close = lower.find("</" + tag, openEnd);
  if (close == std::string::npos) {
    return false;
  }
  attributes = lower.substr(open + 1 + tag.size(), openEnd - open - 1 - tag.size());
  content = html.substr(openEnd + 1, close - openEnd - 1);
  from = close + tag.size() + 2;
  return true;
}

// The text of every element of the page that has an id, by id (the first
// element of an id wins): what lies between its start tag and its end tag,
// tags left out and entities decoded. Case is kept, as ids are
// case-sensitive.
std::vector<std::pair<std::string, std::string>> ElementTexts(const std::string& html, const std::string& lower) {
  std::vector<std::pair<std::string, std::string>> texts;
  for (size_t at = lower.find(" id=", 0); at != std::string::npos; at = lower.find(" id=", at + 4)) {
    // Only an attribute: the last "<" before it opens a tag not closed yet.
    const size_t tagStart = lower.rfind('<', at);
    const size_t lastClose = lower.rfind('>', at);
    const size_t tagEnd = lower.find('>', at);
    if (tagStart == std::string::npos || tagEnd == std::string::npos ||
        (lastClose != std::string::npos && lastClose > tagStart)) {
      continue;
    }
    const char quote = html[at + 4];
    if (quote != '"' && quote != '\'') continue;
    const size_t idEnd = html.find(quote, at + 5);
    if (idEnd == std::string::npos || idEnd > tagEnd) continue;
    size_t nameEnd = tagStart + 1;
    while (nameEnd < lower.size() && std::isalnum(static_cast<unsigned char>(lower[nameEnd]))) ++nameEnd;
    const std::string tag = lower.substr(tagStart + 1, nameEnd - tagStart - 1);
    const size_t close = tag.empty() ? std::string::npos : lower.find("</" + tag, tagEnd);
    const std::string inner = close == std::string::npos ? "" : html.substr(tagEnd + 1, close - tagEnd - 1);
    std::string text;
    bool inTag = false;
    for (const char c : inner) {
      if (c == '<') inTag = true;
      if (!inTag) text += c;
      if (c == '>') inTag = false;
    }
    texts.emplace_back(html.substr(at + 5, idEnd - at - 5), DecodeEntities(text));
  }
  return texts;
}

// "native function NAME();" becomes a binding to the extension's handler.
std::string BindNatives(const std::string& code, size_t extensionIndex) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t found = code.find("native function", from);
    if (found == std::string::npos) {
      out += code.substr(from);
      return out;
    }
    size_t cursor = found + std::strlen("native function");
    while (cursor < code.size() && std::isspace(static_cast<unsigned char>(code[cursor]))) {
      ++cursor;
    }
    const size_t nameStart = cursor;
    while (cursor < code.size() &&
           (std::isalnum(static_cast<unsigned char>(code[cursor])) || code[cursor] == '_' || code[cursor] == '$')) {
      ++cursor;
    }
    const std::string name = code.substr(nameStart, cursor - nameStart);
    const size_t end = code.find(';', cursor);
    if (name.empty() || end == std::string::npos) {
      out += code.substr(from);
      return out;
    }
    out += code.substr(from, found - from);
    out += "var " + name + " = __tndNative(" + std::to_string(extensionIndex) + ", \"" + name + "\");";
    from = end + 1;
  }
}

std::shared_ptr<CV8Value> ToValue(duk_context* context, duk_idx_t index) {
  switch (duk_get_type(context, index)) {
    case DUK_TYPE_NULL:
      return CV8Value::CreateNull();
    case DUK_TYPE_BOOLEAN:
      return CV8Value::CreateBool(duk_get_boolean(context, index) != 0);
    case DUK_TYPE_NUMBER: {
      const double number = duk_get_number(context, index);
      const bool whole = std::isfinite(number) && std::floor(number) == number &&
                         number >= std::numeric_limits<int32_t>::min() &&
                         number <= std::numeric_limits<int32_t>::max() && !(number == 0 && std::signbit(number));
      return whole ? CV8Value::CreateInt(static_cast<int32_t>(number)) : CV8Value::CreateDouble(number);
    }
    case DUK_TYPE_STRING: {
      duk_size_t length = 0;
      const char* text = duk_get_lstring(context, index, &length);
      return CV8Value::CreateString(std::string(text ? text : "", length));
    }
    case DUK_TYPE_OBJECT:
    case DUK_TYPE_BUFFER:
    case DUK_TYPE_POINTER:
    case DUK_TYPE_LIGHTFUNC:
      return CV8Value::CreateObject();
    default:
      return CV8Value::CreateUndefined();
  }
}

void PushValue(duk_context* context, const std::shared_ptr<CV8Value>& value) {
  if (!value) {
    duk_push_undefined(context);
    return;
  }
  switch (value->GetKind()) {
    case CV8Value::EKind::kNull:
      duk_push_null(context);
      break;
    case CV8Value::EKind::kBool:
      duk_push_boolean(context, value->GetBoolValue());
      break;
    case CV8Value::EKind::kInt:
      duk_push_int(context, value->GetIntValue());
      break;
    case CV8Value::EKind::kDouble:
      duk_push_number(context, value->GetDoubleValue());
      break;
    case CV8Value::EKind::kString:
      duk_push_lstring(context, value->GetStringValue().data(), value->GetStringValue().size());
      break;
    case CV8Value::EKind::kObject:
      duk_push_object(context);
      break;
    default:
      duk_push_undefined(context);
      break;
  }
}

// The C++ part of a native call, kept apart so that no C++ object is alive
// when the interpreter raises an error (it unwinds with longjmp).
duk_ret_t CallNative(duk_context* context, char* error) {
  CPageContext* owner = Owner(context);
  const duk_idx_t count = duk_get_top(context);
  duk_push_current_function(context);
  duk_get_prop_string(context, -1, DUK_HIDDEN_SYMBOL("tndExtension"));
  const duk_uint_t extensionIndex = duk_get_uint(context, -1);
  duk_pop(context);
  duk_get_prop_string(context, -1, DUK_HIDDEN_SYMBOL("tndName"));
  const std::string name = duk_get_string(context, -1) ? duk_get_string(context, -1) : "";
  duk_pop_2(context);
  if (extensionIndex >= owner->GetExtensions().size() || !owner->GetExtensions()[extensionIndex].handler) {
    std::snprintf(error, kErrorBytes, "native function %s has no handler", name.c_str());
    return 0;
  }
  std::vector<std::shared_ptr<CV8Value>> arguments;
  for (duk_idx_t index = 0; index < count; ++index) {
    arguments.push_back(ToValue(context, index));
  }
  duk_push_this(context);
  const auto object = ToValue(context, -1);
  duk_pop(context);
  std::shared_ptr<CV8Value> result;
  std::string exception;
  const bool handled =
      owner->GetExtensions()[extensionIndex].handler->Execute(name, object, arguments, result, exception);
  if (!exception.empty()) {
    std::snprintf(error, kErrorBytes, "%s", exception.c_str());
    return 0;
  }
  if (!handled || !result) {
    return 0;
  }
  PushValue(context, result);
  return 1;
}

duk_ret_t NativeCall(duk_context* context) {
  char error[kErrorBytes] = "";
  const duk_ret_t result = CallNative(context, error);
  if (error[0] != '\0') {
    return duk_error(context, DUK_ERR_ERROR, "%s", error);
  }
  return result;
}

duk_ret_t MakeNative(duk_context* context) {
  const duk_uint_t extensionIndex = duk_get_uint(context, 0);
  duk_push_c_function(context, NativeCall, DUK_VARARGS);
  duk_push_uint(context, extensionIndex);
  duk_put_prop_string(context, -2, DUK_HIDDEN_SYMBOL("tndExtension"));
  duk_dup(context, 1);
  duk_put_prop_string(context, -2, DUK_HIDDEN_SYMBOL("tndName"));
  return 1;
}

// Calls the sink with the first argument as text; no C++ object outlives it.
template <void (IPageSink::*Method)(const std::string&, const std::string&)>
duk_ret_t SinkCall(duk_context* context) {
  CPageContext* owner = Owner(context);
  const char* text = duk_safe_to_string(context, 0);
  (owner->GetSink().*Method)(owner->GetFrame()->GetIdentifier(), text ? text : "");
  return 0;
}

duk_ret_t Now(duk_context* context) {
  duk_push_number(context, static_cast<double>(platform::clock::MonotonicNs() / 1000000));
  return 1;
}

// Sets the current frame for native calls made during a script run.
class CCurrentFrame {
 public:
  explicit CCurrentFrame(const std::shared_ptr<CFrame>& frame) { CV8Context::SetCurrentFrame(frame); }
  ~CCurrentFrame() { CV8Context::SetCurrentFrame(nullptr); }
};

}  // namespace

CPageContext::CPageContext(std::shared_ptr<CFrame> frame, IPageSink& sink, std::vector<SExtension> extensions)
    : m_frame(std::move(frame)), m_sink(sink), m_extensions(std::move(extensions)) {
  m_context = duk_create_heap(nullptr, nullptr, nullptr, this, Fatal);
}

CPageContext::~CPageContext() {
  if (m_context != nullptr) {
    duk_destroy_heap(m_context);
  }
}

bool CPageContext::Load(const std::string& html, const std::vector<std::pair<std::string, std::string>>& startScripts) {
  if (m_context == nullptr) {
    return false;
  }
  InstallShim();
  for (size_t index = 0; index < m_extensions.size(); ++index) {
    Evaluate(BindNatives(m_extensions[index].code, index), m_extensions[index].name);
  }
  for (const auto& [code, scriptUrl] : startScripts) {
    Evaluate(code, scriptUrl);
  }
  const std::string lower = Lower(html);
  size_t from = 0;
  std::string attributes;
  std::string content;
  if (NextElement(html, lower, "title", from, attributes, content)) {
    duk_push_global_object(m_context);
    duk_get_prop_string(m_context, -1, "document");
    const std::string title = DecodeEntities(content);
    duk_push_lstring(m_context, title.data(), title.size());
    {
      const CCurrentFrame current(m_frame);
      duk_put_prop_string(m_context, -2, "title");
    }
    duk_pop_2(m_context);
  }
  duk_push_global_object(m_context);
  duk_push_object(m_context);
  for (const auto& [id, text] : ElementTexts(html, lower)) {
    if (duk_has_prop_lstring(m_context, -1, id.data(), id.size())) continue;
    duk_push_lstring(m_context, text.data(), text.size());
    duk_put_prop_lstring(m_context, -2, id.data(), id.size());
  }
  duk_put_prop_string(m_context, -2, "__tndElementTexts");
  duk_pop(m_context);
  from = 0;
  while (NextElement(html, lower, "script", from, attributes, content)) {
    if (attributes.find("src=") == std::string::npos) {
      Evaluate(content, m_frame->GetURL());
    }
  }
  Evaluate("__tndRunLoad();", "load");
  return true;
}

void CPageContext::Execute(const std::string& code, const std::string& scriptUrl) {
  if (m_context != nullptr) {
    Evaluate(code, scriptUrl);
  }
}

int CPageContext::RunTimers() {
  if (m_context == nullptr) {
    return -1;
  }
  const CCurrentFrame current(m_frame);
  duk_push_global_object(m_context);
  duk_get_prop_string(m_context, -1, "__tndRunTimers");
  int next = -1;
  if (duk_pcall(m_context, 0) == DUK_EXEC_SUCCESS && duk_is_number(m_context, -1)) {
    const double wait = duk_get_number(m_context, -1);
    next = wait < 0 ? -1 : (wait > 60000 ? 60000 : static_cast<int>(wait));
  }
  duk_pop_2(m_context);
  return next;
}

bool CPageContext::Evaluate(const std::string& code, const std::string& scriptUrl) {
  const CCurrentFrame current(m_frame);
  duk_push_lstring(m_context, scriptUrl.data(), scriptUrl.size());
  if (duk_pcompile_lstring_filename(m_context, 0, code.data(), code.size()) != 0 ||
      duk_pcall(m_context, 0) != DUK_EXEC_SUCCESS) {
    const char* message = duk_safe_to_string(m_context, -1);
    m_sink.OnPageConsole(m_frame->GetIdentifier(), std::string("error: ") + (message ? message : ""));
    duk_pop(m_context);
    return false;
  }
  duk_pop(m_context);
  return true;
}

void CPageContext::InstallShim() {
  duk_push_global_object(m_context);
  duk_push_c_function(m_context, MakeNative, 2);
  duk_put_prop_string(m_context, -2, "__tndNative");
  duk_push_object(m_context);
  duk_push_c_function(m_context, SinkCall<&IPageSink::OnPageTitle>, 1);
  duk_put_prop_string(m_context, -2, "title");
  duk_push_c_function(m_context, SinkCall<&IPageSink::OnPageNavigate>, 1);
  duk_put_prop_string(m_context, -2, "navigate");
  duk_push_c_function(m_context, SinkCall<&IPageSink::OnPagePopup>, 1);
  duk_put_prop_string(m_context, -2, "open");
  duk_push_c_function(m_context, SinkCall<&IPageSink::OnPageConsole>, 1);
  duk_put_prop_string(m_context, -2, "console");
  duk_push_c_function(m_context, Now, 0);
  duk_put_prop_string(m_context, -2, "now");
  const std::string url = m_frame->GetURL();
  duk_push_lstring(m_context, url.data(), url.size());
  duk_put_prop_string(m_context, -2, "url");
  duk_put_prop_string(m_context, -2, "__tndShim");
  duk_pop(m_context);
  Evaluate(kShim, "shim");
}

}  // namespace platform::browser
