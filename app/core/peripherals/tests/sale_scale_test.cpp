// F11 on a real shop database with a simulated Toledo scale on a pseudo-terminal (mapped to
// COM7): the set-up from DadosBalanca.ini, the reading and the item it inserts.
#include "app/core/peripherals/sale_scale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/core/tests/sale_screen_fixture.h"
#include "devices/ports/port_map.h"
#include "devices/scale/tests/line_scale.h"
#include "testsupport/pty_pair.h"
#include "util/files.h"
#include "util/strings.h"

namespace {

const std::string ENQ = "\x05";
std::string Frame(const std::string& weight) { return "\x02" + weight + "\x03"; }

// A Toledo on COM7, 4800 baud, two stop bits (a pseudo-terminal opened again refuses the
// parity and data bits a first opening set, so those stay at 8 and none here).
constexpr const char* kToledo =
    "[DadosBalanca]\nBalanca=2\nParity=0\nStopBits=2\nDataBits=8\nBaud=4800\nPorta=COM7\nHandShaking=0\n";

class SaleScaleTest : public SaleScreenFixture {
 protected:
  SaleScaleTest() {
    devices::SetPortMap({{"COM7", pty.SlavePath()}});
    scale.Watch(balanca);
    screen.iniciar_venda();
  }
  ~SaleScaleTest() override { devices::SetPortMap({}); }

  void Settings(const std::string& text) { util::WriteFileAtomic(shop.File("DadosBalanca.ini"), text); }
  // The product being entered: 54, at 33,51.
  void EnterProduct() {
    screen.entrada.produto = "EXTRAFORTE SOLAR 250G";
    screen.edtProdutoExit();
    ASSERT_EQ(screen.entrada.codigo, "54");
  }
  db::ResultSet Items() {
    return connection.Execute("SELECT pro_id, icu_qtd_produto FROM item_nfce WHERE cup_id = ? ORDER BY icu_id",
                              {screen.venda.cupId});
  }

  testsupport::PtyPair pty;
  devices::testing::LineScale scale{pty};
  devices::TZOViBAL balanca;
  app::SaleScale comandos{screen, errorLog, balanca, shop.Path()};
};

TEST_F(SaleScaleTest, AWeightAboveZeroBecomesTheQuantityAndInsertsTheItem) {
  Settings(kToledo);
  EnterProduct();
  scale.Answer(ENQ, {Frame("000750")});
  comandos.btnF11Click();

  const db::ResultSet items = Items();
  ASSERT_EQ(items.RowCount(), 1u);
  EXPECT_EQ(items(0, "PRO_ID").AsInteger(), 54);
  EXPECT_DOUBLE_EQ(items(0, "ICU_QTD_PRODUTO").AsDouble(), 0.75);
  EXPECT_EQ(screen.entrada.qtdDecimais, 2) << "back to two decimals after the weighed item";
  EXPECT_EQ(screen.entrada.codigo, "");
  EXPECT_EQ(scale.Received(), ENQ);
  EXPECT_TRUE(prompter.errors.empty());

  // The settings were applied to the port, and the scale stays on until the next F11.
  EXPECT_EQ(balanca.Modelo(), devices::balToledo);
  EXPECT_EQ(balanca.Device().Baud(), 4800);
  EXPECT_EQ(balanca.Device().Stop(), devices::s2);
  EXPECT_TRUE(balanca.Ativo());

  EnterProduct();
  scale.Answer(ENQ, {Frame("001250")});
  comandos.btnF11Click();
  ASSERT_EQ(Items().RowCount(), 2u) << "a second F11 sets the scale up again and reads again";
  EXPECT_DOUBLE_EQ(Items()(1, "ICU_QTD_PRODUTO").AsDouble(), 1.25);
}

TEST_F(SaleScaleTest, NoWeightInsertsNothingAndTheMessagePanelSaysWhy) {
  struct Case {
    const char* name;
    std::vector<std::string> frames;
    bool priced;
    const char* aviso;  // nullptr: the panel stays hidden
  };
  const Case cases[] = {
      {"nothing on the scale",
       {Frame("000000")},
       true,
       "Nenhum peso na balança. Coloque o produto e tecle F11 novamente."},
      {"unstable", {Frame("+III,III")}, true, "Peso instável. Aguarde a balança estabilizar e tecle F11 novamente."},
      {"negative", {Frame("-III,III")}, true, "Peso negativo na balança. Verifique a tara e tecle F11 novamente."},
      {"overload", {Frame("+SSS,SSS")}, true, "Peso acima da capacidade da balança."},
      {"no answer", {}, true, "A balança não respondeu. Verifique a conexão e a configuração e tecle F11 novamente."},
      {"half a frame",
       {"\x02"
        "0007"},
       true,
       "A balança não respondeu. Verifique a conexão e a configuração e tecle F11 novamente."},
      {"no product priced yet", {Frame("000750")}, false, nullptr},
  };
  Settings(kToledo);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EnterProduct();
    if (!c.priced) screen.entrada.valor = util::Currency();
    scale.Answer(ENQ, c.frames);
    comandos.btnF11Click();
    EXPECT_EQ(Items().RowCount(), 0u);
    EXPECT_EQ(screen.entrada.codigo, "54") << "the product stays in the fields";
    EXPECT_EQ(screen.pnlMsgUsuarioVisivel, c.aviso != nullptr);
    if (c.aviso) {
      EXPECT_EQ(screen.lblmsgUsuario, c.aviso);
    }
  }
  EXPECT_EQ(scale.Requests(), 7);
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_TRUE(prompter.warnings.empty());

  // The notice goes with the next weighing that gives a weight.
  EnterProduct();
  scale.Answer(ENQ, {Frame("+III,III")});
  comandos.btnF11Click();
  ASSERT_TRUE(screen.pnlMsgUsuarioVisivel);
  scale.Answer(ENQ, {Frame("000750")});
  comandos.btnF11Click();
  EXPECT_EQ(Items().RowCount(), 1u);
  EXPECT_FALSE(screen.pnlMsgUsuarioVisivel);
}

TEST_F(SaleScaleTest, ACodeTypedAndNotLookedUpIsLookedUpBeforeTheWeighing) {
  Settings(kToledo);
  screen.entrada.codigo = "54";  // typed; F11 comes before the field is left
  scale.Answer(ENQ, {Frame("000750")});
  comandos.btnF11Click();
  const db::ResultSet items = Items();
  ASSERT_EQ(items.RowCount(), 1u);
  EXPECT_EQ(items(0, "PRO_ID").AsInteger(), 54);
  EXPECT_DOUBLE_EQ(items(0, "ICU_QTD_PRODUTO").AsDouble(), 0.75) << "the weight, not one unit";
  EXPECT_EQ(scale.Received(), ENQ);

  // A code no product has: the operator is warned and the scale is not asked.
  screen.entrada.codigo = "999999";
  comandos.btnF11Click();
  EXPECT_EQ(prompter.warnings, std::vector<std::string>{"Produto não Localizado!"});
  EXPECT_EQ(scale.Received(), ENQ);
  EXPECT_EQ(Items().RowCount(), 1u);
  EXPECT_TRUE(prompter.errors.empty());
}

TEST_F(SaleScaleTest, AScaleNoticeKeepsTheReturnMode) {
  Settings(kToledo);
  screen.Devoluo1Click();
  ASSERT_TRUE(screen.ModoDevolucao());
  EnterProduct();
  scale.Answer(ENQ, {Frame("+III,III")});
  comandos.btnF11Click();
  EXPECT_EQ(screen.lblmsgUsuario,
            "MODO DEVOLUÇÃO ATIVO - Peso instável. Aguarde a balança estabilizar e tecle F11 novamente.");
  EXPECT_TRUE(screen.ModoDevolucao());
  screen.Devoluo1Click();
  EXPECT_FALSE(screen.ModoDevolucao()) << "Ctrl+D switches the return mode off, notice and all";
  EXPECT_FALSE(screen.pnlMsgUsuarioVisivel);

  comandos.btnF11Click();
  ASSERT_EQ(screen.lblmsgUsuario, "Peso instável. Aguarde a balança estabilizar e tecle F11 novamente.");
  screen.Devoluo1Click();
  EXPECT_TRUE(screen.ModoDevolucao()) << "and on, however the panel showed a notice";
  EXPECT_EQ(screen.lblmsgUsuario, "MODO DEVOLUÇÃO ATIVO");
}

TEST_F(SaleScaleTest, AnEmptyCodeFieldDoesNothingNotEvenReadTheSettings) {
  Settings("[DadosBalanca]\nBalanca=2\nPorta=COM7\n");  // read, it would fail: no data bits
  EnterProduct();
  screen.entrada.codigo = "   ";
  comandos.btnF11Click();
  EXPECT_TRUE(prompter.errors.empty());
  EXPECT_EQ(balanca.Modelo(), devices::balNenhum);
  EXPECT_EQ(balanca.Porta(), "COM1");
  EXPECT_FALSE(balanca.Ativo());
  EXPECT_EQ(Items().RowCount(), 0u);
  EXPECT_EQ(ErrorLogText(), "");
}

// The dialog shows the device's message on one line, its line feed a blank.
TEST_F(SaleScaleTest, AFailedSetUpIsReportedOnceAndNoWeightIsAskedFor) {
  struct Case {
    const char* name;
    const char* settings;  // nullptr: no file
    const char* message;
  };
  const Case cases[] = {
      {"no file", nullptr, "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8"},
      {"no data bits", "[DadosBalanca]\nBalanca=2\nBaud=9600\nPorta=COM7\n",
       "Valor deve estar na faixa de 5 a 8.\nNormalmente os equipamentos Seriais utilizam: 7 ou 8"},
      {"no speed", "[DadosBalanca]\nBalanca=2\nDataBits=8\nPorta=COM7\n",
       "Valor deve estar na faixa de 50 a 4000000.\nNormalmente os equipamentos Seriais utilizam: 9600"},
      {"a model outside the list", "[DadosBalanca]\nBalanca=36\nDataBits=8\nBaud=9600\nPorta=COM7\n",
       "Balanca inválido em DadosBalanca.ini: 36"},
      {"a parity outside the list", "[DadosBalanca]\nBalanca=2\nParity=5\nDataBits=8\nBaud=9600\nPorta=COM7\n",
       "Parity inválido em DadosBalanca.ini: 5"},
      // The port is set by then: only the failure keeps F11 from reading on it.
      {"a handshake outside the list", "[DadosBalanca]\nBalanca=2\nDataBits=8\nBaud=9600\nPorta=COM7\nHandShaking=9\n",
       "HandShaking inválido em DadosBalanca.ini: 9"},
      {"no port", "[DadosBalanca]\nBalanca=2\nParity=2\nDataBits=7\nBaud=9600\nHandShaking=1\n", "Porta não definida"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    prompter.errors.clear();
    if (c.settings) {
      Settings(c.settings);
    } else {
      std::remove(shop.File("DadosBalanca.ini").c_str());
    }
    EnterProduct();
    comandos.btnF11Click();
    EXPECT_EQ(prompter.errors,
              std::vector<std::string>{"Falha ao Ativar Balança\r\n" + util::ReplaceAll(c.message, "\n", " ")});
    EXPECT_FALSE(balanca.Ativo());
    EXPECT_EQ(Items().RowCount(), 0u);
    EXPECT_EQ(scale.Received(), "") << "no reading with settings applied in part";
  }
  EXPECT_EQ(pty.ReadAvailable(0), "") << "no reading with settings applied in part";
  // The last case got as far as the port: every setting before it was applied.
  EXPECT_EQ(balanca.Device().Parity(), devices::pEven);
  EXPECT_EQ(balanca.Device().Data(), 7);
  EXPECT_EQ(balanca.Device().HandShake(), devices::hsXON_XOFF);
  EXPECT_NE(ErrorLogText().find("Erro Usuario [Falha ao Ativar Balança]"), std::string::npos);
}

}  // namespace
