/*
 * Checks how the 44-digit access key is built, how its code is drawn and how it is grouped for
 * reading. The key is, in order, state (2 digits), year and month (4), CNPJ or CPF (14), model
 * (2), series (3), number (9), emission form (1), code (8) and check digit (1); the substr offsets
 * in the tests follow from these widths. Tests that need a known code install a scripted source
 * through DefinirSorteioNumerico, a shared setting that the script object clears when it dies.
 */
#include "dfe/base/chave_acesso.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>

#include "dfe/base/dfe_exception.h"

namespace dfe {
namespace {

// Gives the 2405 in the keys below; the day and time leave no trace in them.
util::DateTime Maio2024() { return util::DateTime::Encode(2024, 5, 17, 10, 30); }

// Answers the scripted values in order, then keeps repeating the last one.
class SorteioRoteirizado {
 public:
  // The callback keeps `this`, so the object must stay in place while draws can happen. `valores`
  // must not be empty, since each draw reads front().
  explicit SorteioRoteirizado(std::deque<std::uint64_t> valores) : valores_(std::move(valores)) {
    DefinirSorteioNumerico([this](std::uint64_t limite) {
      limites.push_back(limite);
      const std::uint64_t v = valores_.front();
      if (valores_.size() > 1) valores_.pop_front();
      return v;
    });
  }
  // Removes the callback before the object it points to is gone; the test of the real generator
  // also relies on this.
  ~SorteioRoteirizado() { DefinirSorteioNumerico(nullptr); }
  // The limit asked for at each draw, so its size is the number of draws.
  std::vector<std::uint64_t> limites;

 private:
  std::deque<std::uint64_t> valores_;
};

TEST(MontarChaveAcesso, ChavesConhecidas) {
  struct Caso {
    DadosChaveAcesso dados;
    const char* chave;
  };
  // The last digit is modulo 11 with weights 2 to 9 from the right: the first 43 digits of the
  // third key sum to 498, remainder 3, and 11 - 3 gives 8.
  const Caso casos[] = {
      {{35, util::DateTime::Encode(2008, 5, 1), "99.999.090/9102-70", 55, 1, 1, 5, 18005127},
       "35080599999090910270550010000000015180051273"},
      {{52, util::DateTime::Encode(2006, 4, 30), "33009911002506", 55, 12, 780, 0, 26730161},
       "52060433009911002506550120000007800267301615"},
      {{35, Maio2024(), "11.222.333/0001-81", 65, 1, 123, 1, 12345678}, "35240511222333000181650010000001231123456788"},
      // An 11-digit CPF is padded to 14 with three leading zeros.
      {{35, Maio2024(), "123.456.789-09", 65, 1, 123, 1, 12345678}, "35240500012345678909650010000001231123456781"},
      // A code below -1 stands for a document read back with zeros: no drawing.
      {{35, Maio2024(), "11222333000181", 65, 1, 123, 1, -2}, "35240511222333000181650010000001231000000000"},
      // Extra digit followed by a 7-digit code.
      {{41, util::DateTime::Encode(2023, 12, 31), "11222333000181", 55, 999, 999999999, 9, 1234567, 5},
       "41231211222333000181559999999999999512345673"},
  };
  for (const Caso& c : casos) {
    SCOPED_TRACE(c.chave);
    EXPECT_EQ(MontarChaveAcesso(c.dados), c.chave);
  }
}

// Oversized fields are cut on the right so that later ones keep their offsets: series 1234 becomes
// 123 and the 15-digit document loses its final 9.
TEST(MontarChaveAcesso, NumeroMaiorQueOCampoGuardaOsPrimeirosDigitos) {
  DadosChaveAcesso d{35, Maio2024(), "112223330001819", 65, 1234, 123, 1, 12345678};
  const std::string chave = MontarChaveAcesso(d);
  EXPECT_EQ(chave.substr(6, 14), "11222333000181");
  EXPECT_EQ(chave.substr(22, 3), "123");
  EXPECT_EQ(chave.size(), 44u);
}

TEST(MontarChaveAcesso, CodigoZeroOuMenosUmSorteia) {
  for (int cNF : {0, -1}) {
    SCOPED_TRACE("cNF " + std::to_string(cNF));
    SorteioRoteirizado sorteio({87654321});
    DadosChaveAcesso d{35, Maio2024(), "11222333000181", 65, 1, 123, 1, cNF};
    const std::string chave = MontarChaveAcesso(d);
    EXPECT_EQ(chave.substr(35, 8), "87654321");
    EXPECT_EQ(sorteio.limites.front(), 99999999u);
  }
  // With an extra digit the code is drawn with seven digits.
  SorteioRoteirizado sorteio({7654321});
  // Position 34 holds emission form 1, followed by the extra digit 4 and the code 7654321.
  DadosChaveAcesso d{35, Maio2024(), "11222333000181", 65, 1, 123, 1, 0, 4};
  const std::string chave = MontarChaveAcesso(d);
  EXPECT_EQ(chave.substr(34, 9), "147654321");
  EXPECT_EQ(sorteio.limites.front(), 9999999u);
}

TEST(GerarCodigoNumericoAleatorio, SorteiaDeNovoCodigosProibidosEONumeroDaNota) {
  // The two calls share one script: the first uses three values, the second the remaining five.
  SorteioRoteirizado sorteio({0, 11111111, 99999999 - 1, 12345678, 90123456, 1234567, 123, 42424242});
  // 99999998 repeats no digit: only the forbidden ones before it are skipped.
  EXPECT_EQ(GerarCodigoNumericoAleatorio(123, 8), 99999998);
  EXPECT_EQ(GerarCodigoNumericoAleatorio(123, 8), 42424242);  // 123 equals the number
}

TEST(GerarCodigoNumericoAleatorio, SeteDigitosTemSuaPropriaTabela) {
  // The first three are refused, 123456 being 0123456 in seven digits, so 5 comes from the fourth
  // draw.
  SorteioRoteirizado sorteio({1234567, 123456, 2222222, 5});
  EXPECT_EQ(GerarCodigoNumericoAleatorio(0, 7), 5);
  EXPECT_EQ(sorteio.limites.size(), 4u);
}

TEST(GerarCodigoNumericoAleatorio, GeradorCriptograficoNuncaDaCodigoProibido) {
  const std::set<int> proibidos{0,        11111111, 22222222, 33333333, 44444444, 55555555, 66666666,
                                77777777, 88888888, 99999999, 12345678, 23456789, 34567890, 45678901,
                                56789012, 67890123, 78901234, 89012345, 90123456, 1234567};
  std::set<int> vistos;
  for (int i = 0; i < 2000; ++i) {
    const int codigo = GerarCodigoNumericoAleatorio(5, 8);
    ASSERT_GE(codigo, 0);
    ASSERT_LT(codigo, 99999999);
    ASSERT_EQ(proibidos.count(codigo), 0u);
    ASSERT_NE(codigo, 5);
    vistos.insert(codigo);
  }
  // Among about 100 million codes, 2000 draws should give some 0.02 repeats, so allowing nine
  // makes a chance failure very unlikely.
  EXPECT_GT(vistos.size(), 1990u);  // a fixed or clock-seeded sequence would repeat
}

TEST(GerarCodigoNumericoAleatorio, QuantidadeDeDigitosForaDaFaixa) {
  EXPECT_THROW(GerarCodigoNumericoAleatorio(1, 1), EZOViDFeException);
  EXPECT_THROW(GerarCodigoNumericoAleatorio(1, 10), EZOViDFeException);
}

TEST(AgruparChaveAcesso, GruposDeQuatro) {
  const std::string grupos = "3524 0511 2223 3300 0181 6500 1000 0001 2311 2345 6788";
  EXPECT_EQ(AgruparChaveAcesso("35240511222333000181650010000001231123456788"), grupos);
  // Spaces, dots and hyphens are dropped before grouping.
  EXPECT_EQ(AgruparChaveAcesso("3524 0511.2223-3300 0181 6500 1000 0001 2311 2345 6788"), grupos);
  // A digit count of 4k + 1 keeps its last digit in a group of its own.
  EXPECT_EQ(AgruparChaveAcesso("123456789"), "1234 5678 9");
  EXPECT_EQ(AgruparChaveAcesso("12345"), "1234 5");
  EXPECT_EQ(AgruparChaveAcesso("123"), "123");
  EXPECT_EQ(AgruparChaveAcesso(""), "");
}

}  // namespace
}  // namespace dfe
