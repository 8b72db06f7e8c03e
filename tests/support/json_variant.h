#pragma once

#include <string>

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

}  // namespace jsontest
