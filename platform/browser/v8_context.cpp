#include "platform/browser/v8_context.h"

#include "platform/browser/frame.h"

namespace platform::browser {

namespace {

thread_local std::shared_ptr<CFrame> t_currentFrame;

}  // namespace

std::shared_ptr<CV8Context> CV8Context::GetCurrentContext() {
  return t_currentFrame ? std::make_shared<CV8Context>(t_currentFrame) : nullptr;
}

void CV8Context::SetCurrentFrame(std::shared_ptr<CFrame> frame) { t_currentFrame = std::move(frame); }

}  // namespace platform::browser
