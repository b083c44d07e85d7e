/*
 * Presents a query's result set to Qt's views as a table. SetResult swaps the whole result inside
 * a model reset, and the views then ask for sizes, cells and headers, which are read from the
 * stored result each time. Numbers and dates become Brazilian text only when displayed, with
 * decimals and captions looked up by column index.
 */
#include "app/ui/db_result_model.h"

#include "util/number_format.h"
#include "util/strings.h"

namespace db {

void ResultModel::SetResult(ResultSet result) {
  beginResetModel();
  result_ = std::move(result);
  endResetModel();
}

// A valid parent is a cell, and cells of a flat table have no children, hence 0.
int ResultModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(result_.RowCount());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(result_.ColumnCount());
}

// Decimals set for a column apply to its integers too, but not to text or dates in it. Without
// them a non-integer number keeps its own digits and swaps the point for a comma: "12.5" shows as
// "12,5".
QString ResultModel::DisplayText(const Value& value, int column) const {
  const auto decimals = decimals_.find(column);
  const bool numeric = value.IsInteger() || value.IsDouble() || value.IsCurrency();
  if (numeric && decimals != decimals_.end()) {
    return QString::fromStdString(util::FormatNumberBR(value.AsDouble(), decimals->second));
  }
  if (value.IsDateTime()) return QString::fromStdString(util::FormatDateTimeBR(value.AsDateTime()));
  if (numeric && !value.IsInteger()) return QString::fromStdString(util::ReplaceAll(value.AsString(), ".", ","));
  return QString::fromStdString(value.AsString());
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  // Called without arguments, both counts use the top level, so an index past the current result
  // gives an empty value instead of reading outside it.
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Value& value = result_.At(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
  if (role == Qt::DisplayRole) return DisplayText(value, index.column());
  if (role == Qt::TextAlignmentRole && (value.IsInteger() || value.IsDouble() || value.IsCurrency())) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  // The caption is looked up before the range check, so a captioned column has its header even
  // while the result is empty.
  const auto caption = captions_.find(section);
  if (caption != captions_.end()) return caption->second;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(result_.Columns()[static_cast<std::size_t>(section)]);
}

}  // namespace db
