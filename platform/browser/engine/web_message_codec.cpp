#include "platform/browser/web_message_codec.h"

#include <glib.h>

namespace platform::browser {

GVariant* CWebMessageCodec::Encode(const CListValue& arguments) {
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("av"));
  for (size_t index = 0; index < arguments.GetSize(); ++index) {
    GVariant* item = nullptr;
    switch (arguments.GetType(index)) {
      case EValueType::kBool:
        item = g_variant_new_boolean(arguments.GetBool(index) ? TRUE : FALSE);
        break;
      case EValueType::kInt:
        item = g_variant_new_int32(arguments.GetInt(index));
        break;
      case EValueType::kDouble:
        item = g_variant_new_double(arguments.GetDouble(index));
        break;
      case EValueType::kString:
        item = g_variant_new_string(arguments.GetString(index).c_str());
        break;
      case EValueType::kEmpty:
        item = g_variant_new_tuple(nullptr, 0);
        break;
    }
    g_variant_builder_add(&builder, "v", item);
  }
  return g_variant_builder_end(&builder);
}

std::shared_ptr<CListValue> CWebMessageCodec::Decode(GVariant* parameters) {
  if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE("av"))) {
    return nullptr;
  }
  auto list = CListValue::Create();
  const size_t count = g_variant_n_children(parameters);
  list->SetSize(count);
  for (size_t index = 0; index < count; ++index) {
    GVariant* boxed = g_variant_get_child_value(parameters, index);
    GVariant* item = g_variant_get_variant(boxed);
    if (g_variant_is_of_type(item, G_VARIANT_TYPE_BOOLEAN)) {
      list->SetBool(index, g_variant_get_boolean(item) != FALSE);
    } else if (g_variant_is_of_type(item, G_VARIANT_TYPE_INT32)) {
      list->SetInt(index, g_variant_get_int32(item));
    } else if (g_variant_is_of_type(item, G_VARIANT_TYPE_DOUBLE)) {
      list->SetDouble(index, g_variant_get_double(item));
    } else if (g_variant_is_of_type(item, G_VARIANT_TYPE_STRING)) {
      list->SetString(index, g_variant_get_string(item, nullptr));
    }
    g_variant_unref(item);
    g_variant_unref(boxed);
  }
  return list;
}

}  // namespace platform::browser
