/*
 * Builds the JSON text with which a control is answered: each function opens an object through
 * Begin with the same two leading keys, adds its own and returns the finished text.
 */
#include "link/page_answers.h"

#include <cmath>

#include "link/json_text.h"
#include "link/link_dispatcher.h"

namespace qw {

namespace {

JsonText& Begin(JsonText& j, std::uint32_t control, const char* type) {
  return j.BeginObject().Key("control").Number(double(control)).Key("type").String(type);
}

}  // namespace

std::string ErrorAnswer(std::uint32_t control, int messageType, const LinkOutcome& outcome) {
  // A null refusal becomes an empty string; the text falls back on this reason when the outcome
  // has no detail.
  const std::string reason = outcome.refusal ? outcome.refusal : "";
  JsonText j;
  Begin(j, control, "error").Key("message").Number(messageType).Key("error").String(LinkErrorName(outcome.error));
  j.Key("reason").String(reason).Key("text").String(outcome.detail.empty() ? reason : outcome.detail).EndObject();
  return j.Text();
}

std::string ClearedAnswer(std::uint32_t control) {
  JsonText j;
  Begin(j, control, "cleared").EndObject();
  return j.Text();
}

std::string ValueAnswer(std::uint32_t control, std::int32_t parameterId, std::optional<float> value) {
  JsonText j;
  Begin(j, control, "value").Key("parameterId").Number(parameterId).Key("value");
  // JSON has no way to write NaN or infinity, so both go out as null.
  if (value && std::isfinite(*value)) {
    j.Number(*value);
  } else {
    j.Null();
  }
  j.EndObject();
  return j.Text();
}

}  // namespace qw
