#include "foundation/json.h"

#include <cjson/cJSON.h>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>

namespace {

using TJsonTree = std::unique_ptr<cJSON, decltype(&cJSON_Delete)>;

cJSON* ArrayOf(const CTndVariant& vector) {
  // A snapshot of the element pointers, so that the elements outlive the walk.
  const TndVariantVector elements = vector.GetVector();
  cJSON* array = cJSON_CreateArray();
  if (!array) return nullptr;
  for (const TndVariantPtr& element : elements) {
    if (!element) continue;
    cJSON* node = TndVariantToJson(*element);
    if (node && !cJSON_AddItemToArray(array, node)) cJSON_Delete(node);
  }
  return array;
}

cJSON* ObjectOf(const TndVariantMap& source) {
  const TndVariantMap entries = source;
  cJSON* object = cJSON_CreateObject();
  if (!object) return nullptr;
  for (const auto& [key, element] : entries) {
    if (!element) continue;
    cJSON* node = TndVariantToJson(*element);
    if (node && !cJSON_AddItemToObject(object, key.c_str(), node)) cJSON_Delete(node);
  }
  return object;
}

bool IsInt32Valued(double value) {
  if (!(value >= -2147483648.0 && value <= 2147483647.0)) return false;
  return std::fabs(value - static_cast<double>(static_cast<int32_t>(value))) <= DBL_EPSILON;
}

// "%d", "%.0f" or "%f" in the classic locale, whatever the process locale is.
void AppendNumber(double value, std::string& out) {
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  // Room for the 309 integral digits of the largest double, sign, point and six decimals.
  char buffer[336];
  std::to_chars_result printed;
  if (IsInt32Valued(value)) {
    printed = std::to_chars(buffer, buffer + sizeof buffer, static_cast<int32_t>(value));
  } else if (std::fabs(value - std::floor(value)) <= DBL_EPSILON) {
    printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 0);
  } else {
    printed = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  }
  out.append(buffer, printed.ptr);
}

void AppendString(const char* text, std::string& out) {
  static constexpr char kHexDigits[] = "0123456789abcdef";
  out += '"';
  for (const char* cursor = text ? text : ""; *cursor; ++cursor) {
    const unsigned char byte = static_cast<unsigned char>(*cursor);
    switch (byte) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (byte >= 0x20) {
          out += static_cast<char>(byte);
        } else {
          out += "\\u00";
          out += kHexDigits[byte >> 4];
          out += kHexDigits[byte & 0x0F];
        }
    }
  }
  out += '"';
}

void AppendNode(const cJSON* node, std::string& out);

void AppendChildren(const cJSON* parent, char open, char close, bool named, std::string& out) {
  out += open;
  for (const cJSON* child = parent->child; child; child = child->next) {
    if (child != parent->child) out += ',';
    if (named) {
      AppendString(child->string, out);
      out += ':';
    }
    AppendNode(child, out);
  }
  out += close;
}

void AppendNode(const cJSON* node, std::string& out) {
  if (cJSON_IsTrue(node)) {
    out += "true";
  } else if (cJSON_IsFalse(node)) {
    out += "false";
  } else if (cJSON_IsNumber(node)) {
    AppendNumber(node->valuedouble, out);
  } else if (cJSON_IsString(node)) {
    AppendString(node->valuestring, out);
  } else if (cJSON_IsArray(node)) {
    AppendChildren(node, '[', ']', false, out);
  } else if (cJSON_IsObject(node)) {
    AppendChildren(node, '{', '}', true, out);
  } else {
    out += "null";
  }
}

}  // namespace

cJSON* TndVariantToJson(const CTndVariant& value) {
  switch (value.GetType()) {
    case CTndVariant::TYPE_EMPTY:
      return cJSON_CreateNull();
    case CTndVariant::TYPE_INT16:
    case CTndVariant::TYPE_UINT16:
    case CTndVariant::TYPE_INT32:
    case CTndVariant::TYPE_UINT32:
    case CTndVariant::TYPE_INT64:
    case CTndVariant::TYPE_UINT64:
    case CTndVariant::TYPE_FLOAT:
    case CTndVariant::TYPE_DOUBLE:
      return cJSON_CreateNumber(value.ToDouble());
    case CTndVariant::TYPE_BOOL:
      return cJSON_CreateBool(value.ToBool());
    case CTndVariant::TYPE_STRING:
      return cJSON_CreateString(value.GetStringRef().c_str());
    case CTndVariant::TYPE_VECTOR:
      return ArrayOf(value);
    case CTndVariant::TYPE_MAP:
      return ObjectOf(value.GetMap());
    default:
      return nullptr;
  }
}

TTndString<char> TndObjectToJson(const CTndObject& record) {
  if (record.GetEntries().empty()) return "{}";
  const TJsonTree tree(ObjectOf(record.GetEntries()), &cJSON_Delete);
  if (!tree) return "{}";
  std::string text;
  AppendNode(tree.get(), text);
  return TTndString<char>(std::move(text));
}
