/*
 * Runs state-registration numbers through validation and formatting, largely as tables of state,
 * number and expected text. MensagemValidacaoIE returns an empty string for a valid number, and
 * error texts must match exactly. The tables of valid, wrong-digit and wrong-position numbers go
 * through Conferir, which puts the common prefix back on each message. Two tests use
 * TZOViValidador instead, for the computed digit and for the options that show it or pad the
 * number; there the type and state are set before Validar. The mask tests call the free functions
 * directly.
 */
#include "dfe/base/inscricao_estadual.h"

#include <gtest/gtest.h>

#include <string>

#include "dfe/base/validador.h"

namespace dfe {
namespace {

// One table row. It holds bare pointers, so the texts must outlive it, as string literals do.
struct CasoIE {
  const char* uf;
  const char* ie;
  const char* mensagem;  // without the "Insc.Estadual inválida para UF " prefix; empty: valid
};

// Rebuilds the full message of a row. An empty one stays empty, because a valid number gets no
// prefix either.
std::string Prefixada(const CasoIE& c) {
  if (*c.mensagem == '\0') return "";
  return std::string("Insc.Estadual inválida para ") + c.uf + " " + c.mensagem;
}

// EXPECT_EQ carries on after a mismatch and the trace names state and number, so one run reports
// each bad row.
void Conferir(std::initializer_list<CasoIE> casos) {
  for (const CasoIE& c : casos) {
    SCOPED_TRACE(std::string(c.uf) + " " + c.ie);
    EXPECT_EQ(MensagemValidacaoIE(c.ie, c.uf), Prefixada(c));
  }
}

constexpr const char* kDV = "Dígito verificador inválido.";

// Dots, hyphens and slashes are dropped before checking, and the state may be in lower case.
// Several states accept more than one form: PE takes 9 or 14 digits, RN 9 or 10, TO 11 or 9, and
// SP a plain number or one starting with P.
TEST(InscricaoEstadual, ValidasPorEstado) {
  Conferir({
      {"AC", "01.004.823/001-12", ""},
      {"AC", "010000003", ""},
      {"AL", "240000048", ""},
      {"AP", "030123459", ""},
      {"AP", "030170071", ""},
      {"AP", "030190231", ""},
      {"AM", "99.999.999-0", ""},
      {"BA", "123456-63", ""},  // eight digits: padded to nine, second digit 1: modulus 10
      {"BA", "123456630", ""},
      {"BA", "173456639", ""},  // second digit 7: modulus 11
      {"CE", "06000001-5", ""},
      {"DF", "07300001001-09", ""},
      {"ES", "999999990", ""},
      {"GO", "10.987.654-7", ""},
      {"GO", "101031051", ""},
      {"GO", "200000080", ""},
      {"MA", "120000385", ""},
      {"MT", "0013000001-9", ""},
      {"MT", "130000019", ""},  // nine digits: padded to eleven
      {"MS", "280000006", ""},
      {"MG", "062.307.904/0081", ""},
      {"PA", "15-999999-5", ""},
      {"PB", "160000017", ""},
      {"PR", "123.45678-50", ""},
      {"PE", "0321418-40", ""},
      {"PE", "18.1.001.0000004-9", ""},
      {"PI", "193016567", ""},
      {"RJ", "99.999.99-3", ""},
      {"RN", "20.040.040-1", ""},
      {"RN", "20.0.040.040-0", ""},
      {"RS", "224/3658792", ""},
      {"RO", "101.62521-3", ""},
      {"RO", "0000000062521-3", ""},
      {"RR", "24006628-1", ""},
      {"SC", "251.040.852", ""},
      {"SE", "27123456-3", ""},
      {"SP", "110.042.490.114", ""},
      {"SP", "P-01100424.3/002", ""},
      {"TO", "29.01.022783-6", ""},
      {"TO", "29.022.783-6", ""},
      {"sp", "110.042.490.114", ""},
  });
}

// These rows get past the length and position checks. Where a state has two check digits, either
// may be the wrong one: SP 110042490115 breaks the last, 110042491114 the first, in ninth place.
// The P form of SP has its digit before the final three characters.
TEST(InscricaoEstadual, DigitoVerificadorErrado) {
  Conferir({
      {"AC", "0100482300113", kDV},  {"AL", "240000049", kDV},      {"AP", "030123458", kDV},
      {"AP", "030170070", kDV},      {"AM", "999999991", kDV},      {"BA", "123456631", kDV},
      {"BA", "123456730", kDV},      {"CE", "060000016", kDV},      {"DF", "0730000100108", kDV},
      {"ES", "999999991", kDV},      {"GO", "109876548", kDV},      {"GO", "200000081", kDV},
      {"MA", "120000386", kDV},      {"MT", "00130000018", kDV},    {"MS", "280000007", kDV},
      {"MG", "0623079040082", kDV},  {"MG", "0623079040181", kDV},  {"PA", "159999996", kDV},
      {"PB", "160000018", kDV},      {"PR", "1234567851", kDV},     {"PE", "032141841", kDV},
      {"PE", "18100100000048", kDV}, {"PI", "193016568", kDV},      {"RJ", "99999994", kDV},
      {"RN", "200400402", kDV},      {"RN", "2000400401", kDV},     {"RS", "2243658793", kDV},
      {"RO", "101625214", kDV},      {"RO", "00000000625214", kDV}, {"RR", "240066282", kDV},
      {"SC", "251040853", kDV},      {"SE", "271234564", kDV},      {"SP", "110042490115", kDV},
      {"SP", "110042491114", kDV},   {"SP", "P011004244002", kDV},  {"TO", "29010227837", kDV},
      {"TO", "290227837", kDV},
  });
}

TEST(InscricaoEstadual, TamanhoErrado) {
  // The text says "somente" even when too many characters were typed, as for BA with 10 instead of
  // 9.
  auto tamanho = [](int esperado, int digitado) {
    return "Tamanho inválido: Esperado " + std::to_string(esperado) + " caracteres, mas foram digitados somente " +
           std::to_string(digitado) + " caracteres.";
  };
  // Where a state has two lengths, the message names just one: PE with 13 digits expects 9, not
  // 14, and RO with 8 expects 14. The leading P of SP counts as a character. EX expects length 0,
  // so 123 fails there.
  const std::tuple<const char*, const char*, int, int> casos[] = {
      {"AC", "0100482300", 13, 10},  // any length but nine is taken as the 13-digit form
      {"AL", "24000004", 9, 8},      {"AP", "03012345", 9, 8},
      {"AM", "99999999", 9, 8},      {"BA", "1234566301", 9, 10},
      {"CE", "06000001", 9, 8},      {"DF", "073000010010", 13, 12},
      {"ES", "99999999", 9, 8},      {"GO", "10987654", 9, 8},
      {"MA", "12000038", 9, 8},      {"MT", "0013000001", 11, 10},
      {"MS", "28000000", 9, 8},      {"MG", "062307904008", 13, 12},
      {"PA", "15999999", 9, 8},      {"PB", "16000001", 9, 8},
      {"PR", "123456785", 10, 9},    {"PE", "1810010000000", 9, 13},
      {"PI", "19301656", 9, 8},      {"RJ", "9999999", 8, 7},
      {"RN", "20040040", 10, 8},     {"RS", "224365879", 10, 9},
      {"RO", "10162521", 14, 8},     {"RR", "24006628", 9, 8},
      {"SC", "25104085", 9, 8},      {"SE", "27123456", 9, 8},
      {"SP", "11004249011", 12, 11}, {"SP", "P01100424300", 13, 12},
      {"TO", "2901022783", 9, 10},   {"EX", "123", 0, 3},
  };
  for (const auto& [uf, ie, esperado, digitado] : casos) {
    SCOPED_TRACE(std::string(uf) + " " + ie);
    EXPECT_EQ(MensagemValidacaoIE(ie, uf),
              std::string("Insc.Estadual inválida para ") + uf + " " + tamanho(esperado, digitado));
  }
}

// Positions count from 1, and the message lists the digits allowed there: AL 250000048 has a 5 in
// second place where a 4 is needed. The trailing space is part of the expected text.
TEST(InscricaoEstadual, PosicaoFixaErrada) {
  Conferir({
      {"AC", "110000003", "Dígito 1 deveria ser 0 "},
      {"AL", "250000048", "Dígito 2 deveria ser 4 "},
      {"AP", "040123459", "Dígito 2 deveria ser 3 "},
      {"CE", "160000015", "Dígito 1 deveria ser 0 "},
      {"DF", "0930000100109", "Dígito 2 deveria ser 7,8 "},
      {"GO", "309876547", "Dígito 1 deveria ser 1,2 "},  // replaces the prefix message
      {"MA", "130000385", "Dígito 2 deveria ser 2 "},
      {"MS", "290000006", "Dígito 2 deveria ser 8 "},
      {"PA", "169999995", "Dígito 2 deveria ser 5 "},
      {"PB", "170000017", "Dígito 2 deveria ser 6 "},
      {"PE", "28100100000049", "Dígito 1 deveria ser 1 "},
      {"PE", "18000100000049", "Dígito 3 deveria ser 1-9 "},
      {"PI", "183016567", "Dígito 2 deveria ser 9 "},
      {"RJ", "29999993", "Dígito 1 deveria ser 1,7,8,9 "},
      {"RN", "210400401", "Dígito 2 deveria ser 0 "},
      {"RO", "001625213", "Dígito 1 deveria ser 1-9 "},
      {"RR", "250066281", "Dígito 2 deveria ser 4 "},
      {"TO", "29210227836", "Dígito 3 deveria ser 0,9 "},
      {"TO", "29050227836", "Dígito 4 deveria ser 1,2,3,9 "},
  });
}

TEST(InscricaoEstadual, IsentoUFECaracteres) {
  // Exemption is recognised after trimming, in upper or lower case, and it does not depend on the
  // state: an empty or unknown one passes too.
  EXPECT_EQ(MensagemValidacaoIE(" isento ", "SP"), "");
  EXPECT_EQ(MensagemValidacaoIE("Isento", ""), "");
  EXPECT_EQ(MensagemValidacaoIE("ISENTO", "XX"), "");
  EXPECT_EQ(MensagemValidacaoIE("110042490114", ""), "Informe a UF no campo Complemento");
  EXPECT_EQ(MensagemValidacaoIE("110042490114", "XX"), "UF inválido: XX");
  EXPECT_EQ(MensagemValidacaoIE("12A456789", "SC"), "Caracteres inválidos na Inscrição Estadual");
  // SP takes a P in first place; after a digit it is refused like other letters.
  EXPECT_EQ(MensagemValidacaoIE("1P2345678", "SP"), "Caracteres inválidos na Inscrição Estadual");
  // A space inside the number is not dropped, unlike the punctuation.
  EXPECT_EQ(MensagemValidacaoIE("12 456789", "SC"), "Caracteres inválidos na Inscrição Estadual");
}

TEST(InscricaoEstadual, PrefixoDeGoiasFicaMesmoComDigitosCertos) {
  // Prefix 15 is outside both ranges although the check digit is right: 1 x 9 + 5 x 8 = 49,
  // remainder 5, and 11 - 5 = 6.
  EXPECT_EQ(MensagemValidacaoIE("150000006", "GO"),
            "Insc.Estadual inválida para GO Prefixo IE Inválido 10 ou 11 / 20 a 29");
  // With a wrong digit as well, the digit message takes the place of the prefix one.
  EXPECT_EQ(MensagemValidacaoIE("150000007", "GO"), "Insc.Estadual inválida para GO Dígito verificador inválido.");
}

TEST(InscricaoEstadual, DigitoCalculadoEExibeDigitoCorreto) {
  TZOViValidador v;
  v.SetTipoDocto(TZOViValTipoDocto::docInscEst);
  v.SetComplemento("SP");
  // The first check digit is the 0 in ninth place; DigitoCalculado does not keep it.
  v.SetDocumento("110.042.490.114");
  ASSERT_TRUE(v.Validar());
  EXPECT_EQ(v.DigitoCalculado(), "4");  // the second digit, the last one computed

  // The option stays on for the AL case below, as the same component is reused.
  v.SetExibeDigitoCorreto(true);
  v.SetDocumento("110042490115");
  EXPECT_FALSE(v.Validar());
  // The suffix brings two dots of its own, which follow the full stop of the usual message.
  EXPECT_EQ(v.MsgErro(), "Insc.Estadual inválida para SP Dígito verificador inválido... Calculado: 4");

  v.SetComplemento("AL");
  // Weights 9 to 2 over 24000004 give 18 + 32 + 8 = 58, remainder 3, and 11 - 3 = 8, the digit
  // shown.
  v.SetDocumento("240000049");
  EXPECT_FALSE(v.Validar());
  EXPECT_EQ(v.MsgErro(), "Insc.Estadual inválida para AL Dígito verificador inválido... Calculado: 8");
}

TEST(InscricaoEstadual, AjustarTamanhoCompletaAntesDeConferir) {
  TZOViValidador v;
  v.SetTipoDocto(TZOViValTipoDocto::docInscEst);
  v.SetAjustarTamanho(true);
  // Each number lacks leading zeros: CE grows from 8 to 9 characters, AC from 12 to 13, and RO
  // from 6 to the 14 of its long form, not the 9 of its short one.
  const std::pair<const char*, const char*> casos[] = {{"CE", "60000015"}, {"AC", "100482300112"}, {"RO", "625213"}};
  for (const auto& [uf, ie] : casos) {
    SCOPED_TRACE(ie);
    v.SetComplemento(uf);
    v.SetDocumento(ie);
    EXPECT_TRUE(v.Validar()) << v.MsgErro();
  }
  // Uses the state left by the last pass, so RO must stay last in the table. The result shows that
  // the padded number is the one formatted.
  EXPECT_EQ(v.Formatar(), "0000000062521-3");
}

TEST(MascaraInscricaoEstadual, MascaraPorEstado) {
  // Length picks the mask where a state has two: nine digits for RN group as 2-3-3-1, ten as
  // 2-1-3-3-1. BA is padded to nine digits before its mask is applied. AL and EX numbers, and the
  // word isento, come back as given.
  const std::tuple<const char*, const char*, const char*> casos[] = {
      {"AC", "0100482300112", "01.004.823/001-12"},
      {"AL", "240000048", "240000048"},
      {"AM", "999999990", "99.999.999-0"},
      {"BA", "12345663", "0123456-63"},
      {"CE", "060000015", "06000001-5"},
      {"DF", "0730000100109", "07300001001-09"},
      {"GO", "109876547", "10.987.654-7"},
      {"MT", "00130000019", "0013000001-9"},
      {"MG", "0623079040081", "062.307.904/0081"},
      {"PA", "159999995", "15-999999-5"},
      {"PR", "1234567850", "123.45678-50"},
      {"PE", "032141840", "0321418-40"},
      {"PE", "18100100000049", "18.1.001.0000004-9"},
      {"PE", "0321418-40", "0321418-40"},  // typed punctuation does not pick the long form
      {"RJ", "99999993", "99.999.99-3"},
      {"RN", "200400401", "20.040.040-1"},
      {"RN", "2000400400", "20.0.040.040-0"},
      {"RS", "2243658792", "224/3658792"},
      {"RO", "101625213", "101.62521-3"},
      {"RO", "00000000625213", "0000000062521-3"},
      {"SC", "251040852", "251.040.852"},
      {"sp", "110042490114", "110.042.490.114"},
      {"SP", "P011004243002", "P-01100424.3/002"},
      {"TO", "29010227836", "29.01.022783-6"},
      {"TO", "290227836", "29.022.783-6"},
      {"EX", "12345", "12345"},
      {"SP", "isento", "isento"},
  };
  for (const auto& [uf, ie, esperado] : casos) {
    SCOPED_TRACE(std::string(uf) + " " + ie);
    EXPECT_EQ(MascararInscricaoEstadual(ie, uf), esperado);
  }
  // The mask function counts the raw text: the hyphen makes ten characters, and the long form is
  // chosen. MascararInscricaoEstadual gives the short form for the same input, as the table above
  // shows.
  EXPECT_EQ(MascaraInscricaoEstadual("0321418-40", "PE"), "**.*.***.*******-*");
  EXPECT_EQ(MascaraInscricaoEstadual("032141840", "PE"), "*******-**");
  EXPECT_EQ(MascaraInscricaoEstadual("P0", "SP"), "*-********.*/***");
  // A lone P is not enough to pick the P mask; with one more character, as above, it is.
  EXPECT_EQ(MascaraInscricaoEstadual("P", "SP"), "***.***.***.***");
  // An unknown state gets one asterisk for each character, with no separators.
  EXPECT_EQ(MascaraInscricaoEstadual("1234", "XX"), "****");
}

}  // namespace
}  // namespace dfe
