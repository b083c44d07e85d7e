/*
 * Checks the PayGo Web code lists against the functions that turn codes into names and application
 * values into codes. The list macros are expanded here into rows of name and number, while row
 * counts, number ranges and a few literal pairs are written out by hand as an independent measure.
 * Tables() joins each list to its name function, so one loop can walk them all. The remaining
 * tests pin what that loop can't show: the order of the numbers, the text for unlisted codes, the
 * predicates and the mappings. They share constant data only, so their order doesn't matter.
 */
#include "tef/pgweb_codes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "tef/pgweb_api.h"

namespace {

struct Numbered {
  std::string name;
  // Signed, because the PWRET codes run below zero while the PWINFO codes go up to 65535.
  long number;
};

// #name makes text of the identifier without expanding it, and number stays a value. Each row
// brings its own trailing comma, which a braced list accepts after the last one.
#define TEST_NUMBERED_ROW(name, number) {#name, number},
const std::vector<Numbered> kInfo = {PGWEB_PWINFO_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kRet = {PGWEB_PWRET_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kOper = {PGWEB_PWOPER_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kCnf = {PGWEB_PWCNF_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kDat = {PGWEB_PWDAT_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kVal = {PGWEB_PWVAL_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kTyp = {PGWEB_PWTYP_LIST(TEST_NUMBERED_ROW)};
const std::vector<Numbered> kDpin = {PGWEB_PWDPIN_LIST(TEST_NUMBERED_ROW)};
#undef TEST_NUMBERED_ROW

struct Table {
  const char* title;
  const std::vector<Numbered>& rows;
  // Written by hand rather than taken from rows, so a name dropped from or added to a list shows
  // up as a failure.
  std::size_t count;
  std::function<std::string(long)> nameOf;
  long min;
  // Inclusive, like min. UINT32_MAX fits only where long has 64 bits; with a 32-bit long the
  // braces in Tables() would reject it as a narrowing conversion.
  long max;
};

const std::vector<Table>& Tables() {
  // Built on the first call, inside a running test, when the vectors that the rows refer to have
  // already been constructed.
  static const std::vector<Table> tables = {
      {"PWINFO", kInfo, 159, [](long c) { return tef::PwInfoName(static_cast<PWINFO>(c)); }, 0, UINT16_MAX},
      {"PWRET", kRet, 194, [](long c) { return tef::PwRetName(static_cast<PWRET>(c)); }, INT16_MIN, INT16_MAX},
      {"PWOPER", kOper, 55, [](long c) { return tef::PwOperName(static_cast<PWOPER>(c)); }, 0, UINT8_MAX},
      {"PWCNF", kCnf, 10, [](long c) { return tef::PwCnfName(static_cast<PWCNF>(c)); }, 0, UINT32_MAX},
      {"PWDAT", kDat, 16, [](long c) { return tef::PwDatName(static_cast<PWDAT>(c)); }, 0, UINT8_MAX},
      {"PWVAL", kVal, 7, [](long c) { return tef::PwValName(static_cast<PWVAL>(c)); }, 0, UINT8_MAX},
      {"PWTYP", kTyp, 5, [](long c) { return tef::PwTypName(static_cast<PWTYP>(c)); }, 0, UINT8_MAX},
      {"PWDPIN", kDpin, 14, [](long c) { return tef::PwDpinName(static_cast<PWDPIN>(c)); }, 0, UINT16_MAX},
  };
  return tables;
}

// Every list is complete, numbers each name once within its code type, and every name
// reads back through the name table, so the log and the library agree.
TEST(PgWebCodes, EveryListNumbersEachNameOnceAndNamesItBack) {
  for (const Table& table : Tables()) {
    SCOPED_TRACE(table.title);
    EXPECT_EQ(table.rows.size(), table.count);
    std::set<long> numbers;
    for (const Numbered& row : table.rows) {
      SCOPED_TRACE(row.name);
      // insert() returns false in second when the number is already in the set, which catches two
      // names sharing one code.
      EXPECT_TRUE(numbers.insert(row.number).second) << "number used twice: " << row.number;
      // Both bounds matter for the nameOf() call below: its cast would change a number too big for
      // the type, as 256 becomes 0 in eight bits.
      EXPECT_GE(row.number, table.min);
      EXPECT_LE(row.number, table.max);
      EXPECT_EQ(table.nameOf(row.number), row.name);
    }
  }
}

// The numbers chosen for unnumbered names keep the table's order inside the published
// ranges, so a named code never lands between codes of another family.
TEST(PgWebCodes, ChosenNumbersFollowTheTableOrderInsideThePublishedRanges) {
  for (std::size_t i = 1; i < kInfo.size(); ++i) {
    SCOPED_TRACE(kInfo[i].name);
    EXPECT_GT(kInfo[i].number, kInfo[i - 1].number);
  }
  // Accepts 0, the single codes -402 and -400, and two ranges that include both of their ends.
  const auto inRange = [](long code) {
    return code == 0 || (code >= -2599 && code <= -2417) || (code >= -2200 && code <= -2100) || code == -402 ||
           code == -400;
  };
  for (std::size_t i = 0; i < kRet.size(); ++i) {
    SCOPED_TRACE(kRet[i].name);
    EXPECT_TRUE(inRange(kRet[i].number)) << kRet[i].number;
    // Row 1 isn't compared with row 0, so the list may open with 0 and go on with its lowest
    // negative code. From row 2 on the numbers must climb strictly.
    if (i > 1) {
      EXPECT_GT(kRet[i].number, kRet[i - 1].number);
    }
  }
}

TEST(PgWebCodes, NamesFallBackToThePrefixAndTheDecimalCode) {
  struct Case {
    std::string name;
    std::string expected;
  };
  // An unlisted code still gives a readable name: 1 becomes PWINFO_1, and -1 keeps its sign as
  // PWRET_-1.
  const Case cases[] = {
      {tef::PwInfoName(0), "PWINFO_RET"},       {tef::PwInfoName(1), "PWINFO_1"},
      {tef::PwInfoName(65535), "PWINFO_65535"}, {tef::PwRetName(-2491), "PWRET_CANCEL"},
      {tef::PwRetName(-1), "PWRET_-1"},         {tef::PwRetName(1), "PWRET_1"},
      {tef::PwOperName(3), "PWOPER_3"},         {tef::PwCnfName(0), "PWCNF_0"},
      {tef::PwDatName(4), "PWDAT_4"},           {tef::PwValName(100), "PWVAL_100"},
      {tef::PwTypName(4), "PWTYP_4"},           {tef::PwDpinName(0), "PWDPIN_0"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

// The result collection reads every named item from PWINFO_OPERATION to PWINFO_UNIQUEID
// but PWINFO_PPINFO: 156 items, the ones the response mapping reads among them.
TEST(PgWebCodes, TheResultCollectionReadsTheNamedItems) {
  int collected = 0;
  for (int code = PWINFO_OPERATION; code <= PWINFO_UNIQUEID; ++code) {
    // Codes without a name inside the span are visited but not counted, so the total changes as
    // soon as a name is added or removed there.
    if (code != PWINFO_PPINFO && tef::PwInfoHasName(static_cast<PWINFO>(code))) ++collected;
  }
  EXPECT_EQ(collected, 156);
  for (PWINFO mapped :
       {17, 37, 38, 40, 41, 49, 50, 53, 54, 59,  60,  61,  67,  68,  69,  70,  72,  73,   74,   75,   77,   78,
        79, 80, 82, 83, 84, 85, 87, 88, 96, 115, 116, 192, 193, 194, 196, 200, 244, 7992, 8002, 8055, 48910}) {
    SCOPED_TRACE(mapped);
    EXPECT_TRUE(tef::PwInfoHasName(mapped));
  }
  EXPECT_FALSE(tef::PwInfoHasName(1));
  EXPECT_TRUE(tef::PwOperHasName(PWOPER_VERSION));
  EXPECT_FALSE(tef::PwOperHasName(3));
  EXPECT_TRUE(tef::PwCnfHasName(PWCNF_REV_ABORT));
  EXPECT_FALSE(tef::PwCnfHasName(1));
}

TEST(PgWebCodes, ComponentStatusesAndOperationsGiveTheLibrarysCodes) {
  using S = TZOViTEFStatusTransacao;
  const std::pair<S, std::string> statuses[] = {
      {S::tefstsSucessoAutomatico, "PWCNF_CNF_AUTO"}, {S::tefstsSucessoManual, "PWCNF_CNF_MANU_AUT"},
      {S::tefstsErroImpressao, "PWCNF_REV_PRN_AUT"},  {S::tefstsErroDispesador, "PWCNF_REV_DISP_AUT"},
      {S::tefstsErroDiverso, "PWCNF_REV_MANU_AUT"},
  };
  // Comparing names rather than numbers makes a failed mapping readable in the test output.
  for (const auto& [status, name] : statuses) EXPECT_EQ(tef::PwCnfName(tef::PwCnfFromStatus(status)), name);

  using O = TZOViTEFOperacao;
  // tefopNenhuma and tefopAdministrativo both give PWOPER_ADMIN, so the mapping can't be reversed
  // from the code.
  const std::pair<O, std::string> operations[] = {
      {O::tefopNenhuma, "PWOPER_ADMIN"},
      {O::tefopPagamento, "PWOPER_SALE"},
      {O::tefopAdministrativo, "PWOPER_ADMIN"},
      {O::tefopTesteComunicacao, "PWOPER_NULL"},
      {O::tefopVersao, "PWOPER_VERSION"},
      {O::tefopFechamento, "PWOPER_SETTLEMNT"},
      {O::tefopCancelamento, "PWOPER_SALEVOID"},
      {O::tefopReimpressao, "PWOPER_REPRINT"},
      {O::tefopPrePago, "PWOPER_PREPAID"},
      {O::tefopPreAutorizacao, "PWOPER_PREAUTH"},
      {O::tefopConsultaSaldo, "PWOPER_CRDBALINQ"},
      {O::tefopConsultaCheque, "PWOPER_CHECKINQ"},
      {O::tefopPagamentoConta, "PWOPER_BILLPAYMENT"},
      {O::tefopRelatResumido, "PWOPER_RPTSUMMARY"},
      {O::tefopRelatSintetico, "PWOPER_RPTTRUNC"},
      {O::tefopRelatDetalhado, "PWOPER_RPTDETAIL"},
  };
  for (const auto& [operacao, name] : operations) {
    SCOPED_TRACE(tef::EnumName(operacao));
    EXPECT_EQ(tef::PwOperName(tef::PwOperFromOperacao(operacao)), name);
  }
}

TEST(PgWebCodes, CurrencyIndexFromTheIso4217Code) {
  struct Case {
    int iso;
    int moeda;
  };
  // 986, 840 and 978 have the indexes 0, 1 and 2. An ISO code of 0 also gives 0, so that result
  // alone doesn't tell whether a currency was set.
  for (const Case& c : {Case{986, 0}, Case{840, 1}, Case{978, 2}, Case{32, 32}, Case{826, 58}, Case{0, 0}}) {
    SCOPED_TRACE(c.iso);
    EXPECT_EQ(tef::MoedaFromIso4217(c.iso), c.moeda);
  }
}

}  // namespace
