#include "tndpokerlib/net/platform_login.h"

#include <exception>

#include "foundation/json.h"
#include "foundation/object.h"
#include "foundation/record_members.h"
#include "foundation/variant.h"
#include "libvint/core/engine_log.h"
#include "tndpokerlib/poker_message_ids.h"

namespace tndpokerlib {

namespace {

constexpr const char* kRegistrationErrors[] = {"ALIAS_RESERVED", "DAILY_LIMIT_REACHED", "INVALID_AVATARID",
                                               "ALIAS_BANNED",   "INVALID_ALIAS",       "REGISTRATION_TIMEOUT"};

bool IsRegistrationError(const TTndString<char>& code) {
  for (const char* error : kRegistrationErrors) {
    if (code == error) return true;
  }
  return false;
}

bool ParseReply(const TTndString<char>& body, CTndVariant& reply) {
  try {
    CTndObject record(body.c_str());
    if (record.GetEntries().empty()) return false;
    reply = CTndVariant(record.GetEntries());
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

using TndRecord::Member;

}  // namespace

CTndPlatformLogin::CTndPlatformLogin(std::shared_ptr<ITndNetMessagePoster> poster,
                                     std::shared_ptr<CTndHttpListener2> client)
    : m_poster(std::move(poster)), m_client(std::move(client)) {
  if (!m_client) return;
  m_client->SetCompletedCallback(
      [this](CTndHttpListener2* client, int32_t httpStatus) { HandleReply(httpStatus, client->GetResponseBody()); });
  m_client->SetFailedCallback([this](CTndHttpListener2*, int32_t transferCode, int32_t httpStatus) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndPlatformLogin::OnFailed] transfer error %d, HTTP status %d",
                                                   transferCode, httpStatus));
    PostFailure("error", TTndString<char>::Format("TRANSFER_%d", transferCode), CTndVariant());
  });
}

bool CTndPlatformLogin::RequestToken(const TTndString<char>& url, const TTndString<char>& ticket,
                                     const TTndString<char>& clientId) {
  CTndObject request;
  request.SetString("ticket", ticket);
  request.SetString("clientid", clientId);
  return Post(url, TndObjectToJson(request));
}

bool CTndPlatformLogin::RequestTokenWithIdentity(const TTndString<char>& url, const TTndString<char>& ticket,
                                                 const TTndString<char>& clientId, const TTndString<char>& alias,
                                                 int32_t avatarId) {
  CTndObject request;
  request.SetString("ticket", ticket);
  request.SetString("clientid", clientId);
  request.SetString("alias", alias);
  request.SetInt("avatarid", avatarId);
  return Post(url, TndObjectToJson(request));
}

bool CTndPlatformLogin::HandleReply(int32_t httpStatus, const TTndString<char>& body) {
  CTndVariant reply;
  if (!ParseReply(body, reply)) {
    libvint::TndEngineLog(
        TTndString<char>::Format("[CTndPlatformLogin::HandleReply] unreadable reply, HTTP status %d", httpStatus));
    PostFailure("error", TTndString<char>::Format("HTTP_%d", httpStatus), CTndVariant());
    return false;
  }
  const TTndString<char> errorCode = Member(reply, "errorcode").ToString();
  const TTndString<char> status = Member(reply, "status").ToString();
  if (errorCode == "REGISTRATION_NEEDED") {
    if (m_poster) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_REGISTRATION_NEEDED, reply);
    return false;
  }
  if (IsRegistrationError(errorCode)) {
    CTndVariant refusal;
    refusal.SetKey("errorcode", errorCode);
    refusal.SetKey("details", Member(reply, "details"));
    if (m_poster) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_REGISTRATION_ERROR, refusal);
    return false;
  }
  // A session needs its XMPP account; anything else that is not one fails.
  if (httpStatus / 100 != 2 || !errorCode.empty() || status == "error" || !reply.HasKey("xmpp")) {
    libvint::TndEngineLog(TTndString<char>::Format("[CTndPlatformLogin::HandleReply] login refused: %s, HTTP status %d",
                                                   errorCode.empty() ? "no session" : errorCode.c_str(), httpStatus));
    PostFailure(status.empty() ? "error" : status,
                errorCode.empty() ? TTndString<char>::Format("HTTP_%d", httpStatus) : errorCode,
                Member(reply, "details"));
    return false;
  }
  if (m_poster) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_LOGIN_TOKEN_RECEIVED, reply);
  return true;
}

bool CTndPlatformLogin::Post(const TTndString<char>& url, const TTndString<char>& body) {
  return m_client && m_client->Post(url, body, TndContentTypeJsonHeaders);
}

void CTndPlatformLogin::PostFailure(const TTndString<char>& status, const TTndString<char>& errorCode,
                                    const CTndVariant& details) {
  CTndVariant failure;
  failure.SetKey("status", status);
  failure.SetKey("errorCode", errorCode);
  CTndVariant detailRecord;
  detailRecord.SetType(CTndVariant::TYPE_MAP);
  if (details.GetType() == CTndVariant::TYPE_MAP) detailRecord = details;
  failure.SetKey("details", detailRecord);
  if (m_poster) m_poster->PostToAllWindows(VRM_TNDPOKERLIB_LOGIN_FAILED, failure);
}

}  // namespace tndpokerlib
