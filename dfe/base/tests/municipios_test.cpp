/*
 * Looks up municipalities in a semicolon-separated text file, by code and by name. The fixture
 * writes two small lists in temporary folders, and the tests pass a folder to each call, so no
 * installed list is needed. The flag at the end of the code lookup decides whether a missing file
 * raises an exception.
 */
#include "dfe/base/municipios.h"

#include <gtest/gtest.h>

#include "dfe/base/dfe_exception.h"
#include "testsupport/temp_dir.h"
#include "util/files.h"

namespace dfe {
namespace {

class Municipios : public ::testing::Test {
 protected:
  // The list mixes CRLF and LF endings and holds a malformed and a blank line, which the lookups
  // have to skip. Row order counts: the longer names stand before the shorter ones that they
  // contain.
  void SetUp() override {
    util::WriteFileAtomic(pasta.File("ZOViIBGE.txt"),
                          "4106902;PR;Curitiba\r\n"
                          "4109401;PR;Guarapuava\r\n"
                          "4316808;RS;Santa Cruz do Sul\r\n"
                          "4306106;RS;Cruz Alta\r\n"
                          "4216305;SC;São José do Cedro\n"
                          "4216602;SC;São José\n"
                          "linha sem formato\n"
                          "\n");
    util::WriteFileAtomic(outra.File("ZOViIBGE.txt"), "3550308;SP;S\xE3o Paulo\n");
  }
  testsupport::TempDir pasta;
  testsupport::TempDir outra;
};

TEST_F(Municipios, BuscarPorCodigo) {
  std::string uf = "XX", nome = "velho";
  BuscarMunicipioPorCodigo(4106902, uf, pasta.Path(), nome, true);
  EXPECT_EQ(uf, "PR");
  EXPECT_EQ(nome, "Curitiba");

  // Old output values must be cleared on a miss, or the caller would keep the previous city.
  BuscarMunicipioPorCodigo(4199999, uf, pasta.Path(), nome, true);  // not in the list
  EXPECT_EQ(uf, "");
  EXPECT_EQ(nome, "");

  // A Windows-1252 file from a shop machine reads as well.
  BuscarMunicipioPorCodigo(3550308, uf, outra.Path(), nome, true);
  EXPECT_EQ(uf, "SP");
  EXPECT_EQ(nome, "São Paulo");
}

// The first two digits stand for the state, and 99 is none. The lookup ends before the file is
// opened, so the empty folder raises nothing even with the flag set.
TEST_F(Municipios, CodigoSemEstadoValidoNaoProcura) {
  testsupport::TempDir vazia;
  std::string uf = "PR", nome = "x";
  EXPECT_NO_THROW(BuscarMunicipioPorCodigo(9999999, uf, vazia.Path(), nome, true));
  EXPECT_EQ(uf, "");
  EXPECT_EQ(nome, "");
}

TEST_F(Municipios, ArquivoAusente) {
  testsupport::TempDir vazia;
  std::string uf, nome;
  try {
    BuscarMunicipioPorCodigo(4106902, uf, vazia.Path(), nome, true);
    FAIL();
  } catch (const EZOViDFeException& e) {
    EXPECT_EQ(std::string(e.what()), "Arquivo de municípios não encontrado: " + vazia.File("ZOViIBGE.txt"));
  }
  EXPECT_NO_THROW(BuscarMunicipioPorCodigo(4106902, uf, vazia.Path(), nome, false));
  EXPECT_EQ(uf, "");
  // The name lookup has no flag and answers 0 when the file is missing.
  EXPECT_EQ(BuscarCodigoMunicipioPorNome("Curitiba", "PR", vazia.Path()), 0);
}

// An empty state searches the whole list, while an empty name gives 0 instead of matching the
// first row.
TEST_F(Municipios, BuscarCodigoPorNome) {
  const std::tuple<const char*, const char*, int> casos[] = {
      {"Curitiba", "PR", 4106902},  {"curitiba", "pr", 4106902},
      {"Curitiba", "SC", 0},        {"Curitiba", "", 4106902},
      {"Cruz", "RS", 4316808},                                    // not exact: the first name that holds it
      {"Cruz Alta", "RS", 4306106}, {"São José", "SC", 4216602},  // the exact name wins over an earlier longer one
      {"SAO JOSE", "SC", 4216602},                                // accents and case ignored
      {"Ponta Grossa", "PR", 0},    {"", "PR", 0},
  };
  for (const auto& [cidade, uf, codigo] : casos) {
    SCOPED_TRACE(cidade);
    EXPECT_EQ(BuscarCodigoMunicipioPorNome(cidade, uf, pasta.Path()), codigo);
  }
}

}  // namespace
}  // namespace dfe
