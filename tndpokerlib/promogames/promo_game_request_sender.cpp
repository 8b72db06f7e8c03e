#include "tndpokerlib/promogames/promo_game_request_sender.h"

#include <memory>

#include "foundation/record_members.h"
#include "tndpokerlib/net/action_request.h"
#include "tndpokerlib/net/xmpp_connection_manager.h"

namespace tndpokerlib {

namespace {

constexpr const char* kComponentKey = "promogamejid";

CTndVariant ReadParam(const CTndVariant& value, ETndPromoParamReading reading) {
  CTndVariant param;
  switch (reading) {
    case ETndPromoParamReading::TEXT:
      param.SetString(TndRecord::Text(value));
      break;
    case ETndPromoParamReading::INT32:
      param.SetInt32(value.ToInt32());
      break;
    case ETndPromoParamReading::COPY:
      param.DeepCopyFrom(value);
      break;
  }
  return param;
}

}  // namespace

bool CTndPromoGameRequestSender::BuildParams(const STndPromoActionRule& rule, const CTndVariant& input,
                                             CTndObject& params) {
  if (!rule.action || !TndRecord::IsMap(input)) return false;
  for (const STndPromoParamRule& param : rule.params) {
    const CTndVariant* value = TndRecord::MemberPointer(input, param.inputKey);
    if (!value) {
      if (param.required) return false;
      continue;
    }
    params.Set(param.paramsKey, ReadParam(*value, param.reading));
  }
  return true;
}

bool CTndPromoGameRequestSender::SendRequest(const TTndString<char>& action, const CTndObject& params) {
  const std::shared_ptr<CXmppConnectionManager> manager = TndGetXmppConnectionManager();
  if (!manager) return false;
  const CTndObject request = TndMakeActionRequest(action, params);
  if (manager->IsShuttingDown()) return false;
  const std::shared_ptr<IXmppConnection> master = manager->GetMasterConnection();
  if (!master) return false;
  const std::shared_ptr<ITndPokerTokenData> token = manager->GetTokenData();
  if (!token || !token->IsTokenValid()) return false;
  return master->Send(request, token->ResolveAddress(kComponentKey));
}

bool CTndPromoGameRequestSender::Send(const STndPromoActionRule& rule, const CTndVariant& input) {
  CTndObject params;
  if (!BuildParams(rule, input, params)) return false;
  return SendRequest(rule.action, params);
}

bool CTndPromoGameRequestSender::Debug(CTndVariant& command) {
  const CTndVariant& inner = TndRecord::Member(command, "action");
  const CTndVariant* action = TndRecord::MemberPointer(inner, "action");
  if (!TndRecord::IsMap(inner) || !action) return false;
  // A command without a name would reach the component as nothing it knows.
  const TTndString<char>& actionName = TndRecord::Text(*action);
  if (actionName.empty()) return false;
  CTndObject params;
  if (const CTndVariant* gameId = TndRecord::MemberPointer(command, "promogameId")) {
    params.Set("gameId", ReadParam(*gameId, ETndPromoParamReading::COPY));
  }
  for (const auto& [key, value] : inner.GetMap()) {
    if (key.empty() || key == "action" || !value) continue;
    params.Set(key, ReadParam(*value, ETndPromoParamReading::COPY));
  }
  return SendRequest(actionName, params);
}

}  // namespace tndpokerlib
