/*
 * Translates between the library's numeric codes and the rest of the program: codes become names
 * for logs and messages, and TEF statuses, operations and currencies become library codes. The
 * name tables are built at compile time from the PGWEB_*_LIST macros and sorted, so that Find can
 * search them by halves and NameOf can fall back to the number. The conversions at the end are
 * plain switches with a fallback for other values. Nothing here changes at run time.
 */
#include "tef/pgweb_codes.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>

namespace tef {
namespace {

// The name views a string literal produced by the row macro, so it stays valid for the whole run.
template <typename Code>
struct CodeName {
  Code code{};
  std::string_view name;
};

// The rows of a list, sorted by code for the binary search.
template <typename Code, std::size_t N>
constexpr std::array<CodeName<Code>, N> SortedByCode(const CodeName<Code> (&rows)[N]) {
  // The rows are const, so a copy is sorted. The lists may therefore be written in any order.
  // Codes should be unique within a list: the sort is not stable, so which of two names sharing a
  // code is found would be unspecified.
  std::array<CodeName<Code>, N> sorted{};
  std::copy(std::begin(rows), std::end(rows), sorted.begin());
  std::sort(sorted.begin(), sorted.end(),
            [](const CodeName<Code>& a, const CodeName<Code>& b) { return a.code < b.code; });
  return sorted;
}

// Swaps the pair and quotes the name: a list row (PWRET_OK, n) becomes {n, "PWRET_OK"} and a
// comma.
#define TEF_CODE_NAME_ROW(name, number) {number, #name},
// The code type is spelled out because it cannot be deduced from braces, while the row count is. A
// new row in a list macro thus needs no change here.
constexpr auto kPwInfo = SortedByCode<PWINFO>({PGWEB_PWINFO_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwRet = SortedByCode<PWRET>({PGWEB_PWRET_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwOper = SortedByCode<PWOPER>({PGWEB_PWOPER_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwCnf = SortedByCode<PWCNF>({PGWEB_PWCNF_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwDat = SortedByCode<PWDAT>({PGWEB_PWDAT_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwVal = SortedByCode<PWVAL>({PGWEB_PWVAL_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwTyp = SortedByCode<PWTYP>({PGWEB_PWTYP_LIST(TEF_CODE_NAME_ROW)});
constexpr auto kPwDpin = SortedByCode<PWDPIN>({PGWEB_PWDPIN_LIST(TEF_CODE_NAME_ROW)});
#undef TEF_CODE_NAME_ROW

template <typename Code, std::size_t N>
const CodeName<Code>* Find(const std::array<CodeName<Code>, N>& table, Code code) {
  // Finds the first row whose code is not below the wanted one, which need not be a match: among
  // 1, 3 and 7, a search for 5 stops at 7.
  const auto row = std::lower_bound(table.begin(), table.end(), code, [](const CodeName<Code>& candidate, Code wanted) {
    return candidate.code < wanted;
  });
  // The end test comes first, because a code above the last row leaves nothing to dereference. The
  // pointer refers to a static table and stays valid.
  return row != table.end() && row->code == code ? &*row : nullptr;
}

template <typename Code, std::size_t N>
std::string NameOf(const std::array<CodeName<Code>, N>& table, Code code, std::string_view prefix) {
  if (const CodeName<Code>* row = Find(table, code)) return std::string(row->name);
  // An unlisted code keeps its number: -5 with the prefix "PWRET_" gives "PWRET_-5". The result is
  // thus never empty, which DoException relies on when it replaces a blank message.
  return std::string(prefix) + std::to_string(code);
}

}  // namespace

std::string PwInfoName(PWINFO code) { return NameOf(kPwInfo, code, "PWINFO_"); }
std::string PwRetName(PWRET code) { return NameOf(kPwRet, code, "PWRET_"); }
std::string PwOperName(PWOPER code) { return NameOf(kPwOper, code, "PWOPER_"); }
std::string PwCnfName(PWCNF code) { return NameOf(kPwCnf, code, "PWCNF_"); }
std::string PwDatName(PWDAT code) { return NameOf(kPwDat, code, "PWDAT_"); }
std::string PwValName(PWVAL code) { return NameOf(kPwVal, code, "PWVAL_"); }
std::string PwTypName(PWTYP code) { return NameOf(kPwTyp, code, "PWTYP_"); }
std::string PwDpinName(PWDPIN code) { return NameOf(kPwDpin, code, "PWDPIN_"); }

// Tells a listed code from one that PwInfoName would show only by its number.
bool PwInfoHasName(PWINFO code) { return Find(kPwInfo, code) != nullptr; }
bool PwOperHasName(PWOPER code) { return Find(kPwOper, code) != nullptr; }
bool PwCnfHasName(PWCNF code) { return Find(kPwCnf, code) != nullptr; }

// The real (986), the US dollar (840) and the euro (978) have their own numbers. Other currencies
// keep the low byte of their ISO code, so 826 gives 58, and the result stays within 0 to 255.
int MoedaFromIso4217(int iso4217) {
  switch (iso4217) {
    case 986: return 0;
    case 840: return 1;
    case 978: return 2;
    default: return iso4217 & 0xFF;
  }
}

// The two success statuses confirm and the error statuses reverse. A value outside the enumeration
// reaches the last return and reverses as well.
PWCNF PwCnfFromStatus(TZOViTEFStatusTransacao status) {
  switch (status) {
    case TZOViTEFStatusTransacao::tefstsSucessoAutomatico: return PWCNF_CNF_AUTO;
    case TZOViTEFStatusTransacao::tefstsSucessoManual: return PWCNF_CNF_MANU_AUT;
    case TZOViTEFStatusTransacao::tefstsErroImpressao: return PWCNF_REV_PRN_AUT;
    case TZOViTEFStatusTransacao::tefstsErroDispesador: return PWCNF_REV_DISP_AUT;
    case TZOViTEFStatusTransacao::tefstsErroDiverso: return PWCNF_REV_MANU_AUT;
  }
  return PWCNF_REV_MANU_AUT;
}

PWOPER PwOperFromOperacao(TZOViTEFOperacao operacao) {
  switch (operacao) {
    case TZOViTEFOperacao::tefopPagamento: return PWOPER_SALE;
    case TZOViTEFOperacao::tefopTesteComunicacao: return PWOPER_NULL;
    case TZOViTEFOperacao::tefopVersao: return PWOPER_VERSION;
    case TZOViTEFOperacao::tefopFechamento: return PWOPER_SETTLEMNT;
    case TZOViTEFOperacao::tefopCancelamento: return PWOPER_SALEVOID;
    case TZOViTEFOperacao::tefopReimpressao: return PWOPER_REPRINT;
    case TZOViTEFOperacao::tefopPrePago: return PWOPER_PREPAID;
    case TZOViTEFOperacao::tefopPreAutorizacao: return PWOPER_PREAUTH;
    case TZOViTEFOperacao::tefopConsultaSaldo: return PWOPER_CRDBALINQ;
    case TZOViTEFOperacao::tefopConsultaCheque: return PWOPER_CHECKINQ;
    case TZOViTEFOperacao::tefopPagamentoConta: return PWOPER_BILLPAYMENT;
    case TZOViTEFOperacao::tefopRelatResumido: return PWOPER_RPTSUMMARY;
    case TZOViTEFOperacao::tefopRelatSintetico: return PWOPER_RPTTRUNC;
    case TZOViTEFOperacao::tefopRelatDetalhado: return PWOPER_RPTDETAIL;
    // No operation and the administrative one both open the administrative operation, as does a
    // value outside the enumeration.
    case TZOViTEFOperacao::tefopNenhuma:
    case TZOViTEFOperacao::tefopAdministrativo: return PWOPER_ADMIN;
  }
  return PWOPER_ADMIN;
}

}  // namespace tef
