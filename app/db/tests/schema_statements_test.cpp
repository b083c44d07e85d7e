// The checkout's own reading statements run against the schema as the scripts build it:
// a missing or misnamed table or column fails here rather than on the sale screen.
#include <gtest/gtest.h>

#include "app/db/db_connection.h"
#include "testsupport/firebird_db.h"

namespace {

// One statement and the values for its question marks, in the order the marks appear in the text.
// An empty list goes with a text that has none.
struct Statement {
  const char* sql;
  db::Params params;
};

// Running without an exception is all that is asked of each statement: its rows are not looked at,
// and an empty result passes. The one exception is the product list, whose row count is checked at
// the end. A statement changed in the program has to be changed here too, since these texts are
// copies that nothing ties to the code using them.
TEST(ShopSchema, CheckoutStatementsRun) {
  testsupport::FirebirdDb shop({testsupport::FirebirdDb::DemoScript()});
  db::Connection connection;
  connection.Open(shop.Params());
  // The two ends of a one-day window that runs from four in the morning to four the next morning.
  // They are fixed dates, so a run does not depend on the day it is made. Rows need not fall
  // inside the window for a statement to pass.
  const util::DateTime from = util::DateTime::Encode(2026, 1, 1, 4, 0, 0);
  const util::DateTime to = util::DateTime::Encode(2026, 1, 2, 4, 0, 0);
  // Values are bound by position, so each list must follow its text mark by mark. The statement
  // that sums payments by form shows why this needs care: the first half of its UNION takes the
  // two dates and then the user, while the second takes the seller and then the dates, hence from,
  // to, 1, 1, from, to. A list of the wrong length is refused with a DbError and would fail the
  // test without any fault in the schema.
  const Statement statements[] = {
      {"SELECT vendedor.ven_id, ven_login, ven_senha, ven_usuario, vendedor.col_id, ven_funcionario, "
       "ven_vendedor_interno FROM vendedor WHERE vendedor.ven_usuario = 'T'",
       {}},
      {"SELECT produto.pro_id, pro_descricao, item_nfce.cup_id, icu_qtd_produto, icu_vlr_produto, pro_cod_interno, "
       "(icu_qtd_produto * icu_vlr_produto) AS total_produto, item_nfce.icu_id, icu_descricao, icu_vlr_desconto, "
       "icu_per_desconto, icu_base_icms, icu_per_icms, icu_vlr_icms FROM produto, item_nfce "
       "WHERE produto.pro_id = item_nfce.pro_id AND item_nfce.cup_id = ? ORDER BY item_nfce.icu_id",
       {1}},
      {"SELECT produto.pro_id, pro_descricao, pro_qtd_estoque, pro_vlr_venda, pro_cod_interno, pro_referencia, "
       "produto.ncm_id, pro_tipo_importado, pro_tipo_normal, pro_tipo_substituido, col_nome, pro_vlr_compra, "
       "pro_vlr_balcao, produto.emb_id, pro_cod_barras, pro_vlr_custo, pro_compor_receita, pro_agrupar, "
       "pro_inativo_venda, pro_inativo_compra, pro_est_virtual FROM produto LEFT JOIN fornecedor ON produto.for_id = "
       "fornecedor.for_id LEFT JOIN colaborador ON fornecedor.col_id = colaborador.col_id WHERE pro_id > 0",
       {}},
      {"SELECT forma_pagamento, SUM(total_sistema) total_sistema, SUM(total_manual) total_manual FROM (SELECT "
       "cre_pagamento forma_pagamento, SUM(cre_vlr_receber) total_sistema, 0 total_manual FROM receber, nfce WHERE "
       "nfce.cup_pedido = receber.cup_pedido AND (nfce.cup_dta_registro BETWEEN ? AND ?) AND nfce.usu_id = ? AND "
       "nfce.cup_status <> 'Cancelado' AND nfce.cup_status <> 'Orçamento' GROUP BY cre_pagamento UNION SELECT "
       "pgcx_descricao forma_pagamento, 0 total_sistema, SUM(pgcx_valor) total_manual FROM pagamentos_caixa WHERE "
       "ven_id = ? AND (pgcx_dta_registro BETWEEN ? AND ?) GROUP BY pgcx_descricao ) group by 1",
       {from, to, 1, 1, from, to}},
      {"SELECT mov_caixa.mcx_dta_movimento, mov_caixa.mcx_descricao, mov_caixa.mcx_vlr_entrada, "
       "mov_caixa.mcx_vlr_saida, mov_caixa.mcx_saldo_atual, mov_caixa.ven_id, mov_caixa.mcx_id, "
       "configuracao_empresa.fantasia FROM mov_caixa, configuracao_empresa WHERE (mov_caixa.mcx_dta_movimento "
       "BETWEEN ? AND ?) AND ven_id = ? ORDER BY mcx_dta_movimento ASC",
       {from, to, 1}},
      {"SELECT cup_id, icu_qtd_produto, pro_id, pro_descricao, icu_per_desconto, (icu_vlr_produto + "
       "icu_vlr_desconto) icu_vlr_produto, (icu_vlr_produto * icu_qtd_produto) icu_total, (icu_vlr_desconto * "
       "icu_qtd_produto) icu_vlr_desconto FROM nfce, item_nfce, produto WHERE item_nfce.cup_id = nfce.cup_id AND "
       "produto.pro_id = item_nfce.pro_id AND ((cup_status = 'Finalizado') or (cup_status = 'Emitido') or "
       "(cup_status = 'Autorizado')) AND cup_dta_emissao >= ? AND cup_dta_emissao <= ? AND icu_vlr_desconto > 0 AND "
       "nfce.usu_id = ?",
       {from, to, 1}},
      {"SELECT SUM(nfce.cup_tot_cupom) AS total_cancelado FROM nfce WHERE (nfce.cup_dta_registro BETWEEN ? AND ?) "
       "AND nfce.usu_id = ? AND nfce.cup_status = 'Cancelado'",
       {from, to, 1}},
      {"SELECT col_id, cli_id, col_nome FROM cliente, colaborador WHERE colaborador.col_id = cliente.col_id AND "
       "cliente.cli_senha_cadastro = ?",
       {"4321"}},
      {"SELECT cli_tipo FROM colaborador, cliente WHERE colaborador.col_id = cliente.col_id AND col_id_controle = ?",
       {6}},
      {"SELECT ibge_id_municipio FROM ibge WHERE ibge_uf = ? AND ibge_municipio = ?", {"SP", "SÃO PAULO"}},
      {"SELECT * FROM pagamentos_caixa WHERE ven_id = ? AND (pgcx_dta_registro BETWEEN ? AND ?) ORDER BY "
       "pgcx_descricao",
       {1, from, to}},
      {"SELECT fantasia AS razao_social, cnpj, logotipo, arquivo_ini_nfce, regime_tributario FROM "
       "configuracao_empresa",
       {}},
      {"SELECT nfce_nota, nfce_codigo_etiqueta, nfce_vlr_etiqueta, nfce_obs_fixa, cfg2_modelo_fech_caixa, "
       "pdv_imprimir_so_nfce FROM configuracao_2",
       {}},
      {"SELECT per_op_id FROM permissao_operacao WHERE ven_id = ? AND tel_modulo = ? AND per_op_finalizar = 'T' "
       "AND per_op_editar_nivel = 'GERAL'",
       {3, "Caixa"}},
      {"SELECT ibpt_nacional, ibpt_importado FROM ibpt WHERE ibpt_ncm = ?", {"10063021"}},
      {"SELECT cbe_00, cbe_10, cbe_20, cbe_30, cbe_40, cbe_41, cbe_50, cbe_51, cbe_60, cbe_70, cbe_90 FROM "
       "codigo_beneficio WHERE ncm_id = ?",
       {1}},
      {"SELECT nat_cfop, nat_cst_pis, nat_cst_cofins FROM natureza", {}},
      {"SELECT tpro_qtd_promocao, tpro_vlr_promocao FROM tabela_promocao WHERE pro_id = ?", {1}},
      {"SELECT mtc_descricao, mtc_tipo FROM motivo_caixa", {}},
      {"SELECT ban_id FROM banco WHERE ban_nome = ?", {"001"}},
      {"SELECT bct_id, bct_agencia, bct_conta FROM banco_conta", {}},
      {"SELECT end_rua, end_numero, end_complemento, end_cidade, end_estado FROM enderecos WHERE col_id = ?", {6}},
  };
  // A failed expectation does not stop the loop, so one run reports every statement that the
  // schema breaks. The text is added to the message because the entries have no names of their
  // own.
  for (const Statement& statement : statements) {
    EXPECT_NO_THROW(connection.Execute(statement.sql, statement.params)) << statement.sql;
  }
  // Index 2 is the product list, so an entry added before it must move this number as well. Its
  // LEFT JOINs keep a product that has no supplier, and the count would fall short if they became
  // inner joins. It would exceed the table's if a join matched a product twice. The check also
  // relies on every PRO_ID being above 0, as the statement filters on that.
  EXPECT_EQ(connection.Execute(statements[2].sql).RowCount(),
            static_cast<std::size_t>(connection.Execute("SELECT COUNT(*) AS N FROM PRODUTO")(0, "N").AsInteger()));
}

}  // namespace
