/*
 * Checks how a result model turns rows into display text, and how a result set narrows to named
 * columns.
 */
#include "app/ui/common/db_result_model.h"

#include <gtest/gtest.h>

#include "app/db/db_error.h"

namespace {

TEST(ResultModel, ShowsRowsWithCaptionsAndPtBrNumbers) {
  db::ResultSet rows({"PRO_ID", "PRO_DESCRICAO", "ICU_VLR_PRODUTO", "ICU_QTD_PRODUTO"});
  rows.AddRow({12, "ARROZ", 1234.5, 0.125});
  rows.AddRow({13, nullptr, util::Currency::Parse("2.675"), 3.0});
  db::ResultModel model;
  model.SetResult(rows);
  model.SetCaption(1, "Produto");
  model.SetDecimals(2, 2);

  EXPECT_EQ(model.rowCount(), 2);
  EXPECT_EQ(model.columnCount(), 4);
  EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "PRO_ID");
  EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Produto");
  EXPECT_EQ(model.data(model.index(0, 0)).toString(), "12");
  EXPECT_EQ(model.data(model.index(0, 2)).toString(), "1.234,50");
  // As a double, 2.675 lies just below the tie and would round to 2,67; the Currency value must
  // give 2,68.
  EXPECT_EQ(model.data(model.index(1, 2)).toString(), "2,68");
  // Column 3 has no decimals set, so 0.125 keeps its three digits and only the separator changes.
  EXPECT_EQ(model.data(model.index(0, 3)).toString(), "0,125");
  EXPECT_EQ(model.data(model.index(1, 1)).toString(), "");
  // Row 5 is past the two rows: no value at all, unlike the empty text of a null field.
  EXPECT_FALSE(model.data(model.index(5, 0)).isValid());
  EXPECT_EQ(model.data(model.index(0, 2), Qt::TextAlignmentRole).value<Qt::Alignment>(),
            Qt::AlignRight | Qt::AlignVCenter);
}

TEST(ResultSet, SelectKeepsTheNamedColumnsInTheirOrder) {
  db::ResultSet rows({"PRO_ID", "PRO_DESCRICAO", "PRO_VLR_VENDA"});
  rows.AddRow({12, "ARROZ", 5.5});
  rows.AddRow({13, "FEIJAO", 7.25});
  // Names match whatever their case, and the result keeps the spelling asked for.
  const db::ResultSet selected = rows.Select({"pro_vlr_venda", "PRO_ID"});
  EXPECT_EQ(selected.Columns(), (std::vector<std::string>{"pro_vlr_venda", "PRO_ID"}));
  ASSERT_EQ(selected.RowCount(), 2u);
  EXPECT_EQ(selected(1, "PRO_VLR_VENDA").AsDouble(), 7.25);
  EXPECT_EQ(selected(1, "PRO_ID").AsInteger(), 13);
  EXPECT_EQ(db::ResultSet({"PRO_ID"}).Select({"PRO_ID"}).RowCount(), 0u);
  // A set without columns takes on the name asked for, while one that has columns throws for an
  // unknown name.
  EXPECT_EQ(db::ResultSet().Select({"PRO_ID"}).ColumnCount(), 1u) << "no query run yet";
  EXPECT_THROW(rows.Select({"PRO_ID", "COL_NOME"}), db::DbError);
}

}  // namespace
