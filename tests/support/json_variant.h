#pragma once

#include <cjson/cJSON.h>

#include <string>

#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"

// Readers the tests use on the JSON texts the operator double reports.
namespace jsontest {

// The record's member, or the shared empty variant when it has none.
using TndRecord::Member;

// Any JSON value, arrays included, as a variant.
inline CTndVariant ParseJson(const std::string& text) {
  const CTndObject wrapper(("{\"v\": " + text + "}").c_str());
  CTndVariant value;
  wrapper.Get("v", value);
  return value;
}

// The variant as one line of JSON.
inline std::string JsonText(const CTndVariant& value) {
  cJSON* node = TndVariantToJson(value);
  char* printed = node == nullptr ? nullptr : cJSON_PrintUnformatted(node);
  std::string json = printed == nullptr ? "null" : printed;
  cJSON_free(printed);
  cJSON_Delete(node);
  return json;
}

// A JSON object text as the map of its members, read by the client's JSON
// reader.
inline CTndVariant Json(const std::string& text) {
  CTndObject record(text.c_str());
  return CTndVariant(record.GetEntries());
}

}  // namespace jsontest
