// Every XML golden of the writer, read back and written again, gives the same bytes: the
// reader restores everything the writer wrote.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "nfe/model/tests/fixtures/nfe_writer_fixtures.h"
#include "util/files.h"

namespace pcn::testes {
namespace {

std::vector<std::string> GoldensXml() {
  std::vector<std::string> arquivos;
  for (const auto& entrada : std::filesystem::directory_iterator(NFE_READER_GOLDEN))
    if (entrada.path().extension() == ".xml") arquivos.push_back(entrada.path().string());
  std::sort(arquivos.begin(), arquivos.end());
  return arquivos;
}

class LeituraDosGoldens : public EscritorNFeTeste {};

TEST_F(LeituraDosGoldens, WriteReadWriteGivesTheSameBytes) {
  const std::vector<std::string> arquivos = GoldensXml();
  ASSERT_FALSE(arquivos.empty());
  for (const std::string& arquivo : arquivos) {
    const std::string original = util::ReadFileBytes(arquivo);
    TNFe nfe;
    nfe.SetXMLString(original);
    EXPECT_TRUE(Gerar(nfe)) << arquivo;
    EXPECT_EQ(xml_, original) << arquivo;
    EXPECT_GT(nfe.Det.Count(), 0) << arquivo;
  }
}

}  // namespace
}  // namespace pcn::testes
