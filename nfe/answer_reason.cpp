/*
 * Tries three cases in order: status 217 with a blank reason gives "SEFAZ respondeu 217 sem
 * motivo", status 0 a fixed phrase.
 */
#include "nfe/answer_reason.h"

#include "util/plain_text.h"
#include "util/strings.h"

namespace nfe {

std::string AnswerReason(int cStat, std::string_view xMotivo) {
  if (!util::BlankLine(xMotivo)) return util::Trim(util::OneLine(util::AnswerExcerpt(xMotivo)));
  if (cStat != 0) return "SEFAZ respondeu " + std::to_string(cStat) + " sem motivo";
  return "resposta da SEFAZ sem situação legível";
}

}  // namespace nfe
