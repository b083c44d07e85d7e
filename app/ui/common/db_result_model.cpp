/*
 * Turns typed query values into what a grid shows. SetResult swaps the rows under a model reset,
 * and data then picks text and alignment from the value's type and the column's settings.
 * Captions, decimals and code columns are kept by column position, apart from the result, so they
 * stay in force when a new one arrives.
 */
#include "app/ui/common/db_result_model.h"

#include <cmath>
#include <string>

#include "util/number_format.h"
#include "util/plain_text.h"
#include "util/strings.h"

namespace db {

void ResultModel::SetResult(ResultSet result) {
  beginResetModel();
  result_ = std::move(result);
  endResetModel();
}

int ResultModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is a cell, and cells of a flat table have no children.
  return parent.isValid() ? 0 : static_cast<int>(result_.RowCount());
}

int ResultModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(result_.ColumnCount());
}

namespace {

// A code held as a number: a whole value as its digits, anything else as stored.
std::string CodeText(const Value& value) {
  if (!value.IsDouble()) return value.AsString();
  const double number = value.AsDouble();
  // The finite check and the 1e18 bound keep the cast below within long long, which ends near
  // 9.2e18. So 7891234567890.0 gives "7891234567890", while 12.5 stays as stored.
  if (!std::isfinite(number) || std::trunc(number) != number || std::fabs(number) >= 1e18) return value.AsString();
  return std::to_string(static_cast<long long>(number));
}

}  // namespace

QString ResultModel::DisplayText(const Value& value, int column) const {
  // The order decides: a code column ignores its decimals, and fixed decimals win over the plain
  // swap of point for comma, which turns "12.5" into "12,5". Integers without decimals fall
  // through to the last line.
  if (codes_.contains(column)) return QString::fromStdString(CodeText(value));
  const auto decimals = decimals_.find(column);
  const bool numeric = value.IsInteger() || value.IsDouble() || value.IsCurrency();
  if (numeric && decimals != decimals_.end()) {
    return QString::fromStdString(util::FormatNumberBR(value.AsDouble(), decimals->second));
  }
  if (value.IsDateTime()) return QString::fromStdString(util::FormatDateTimeBR(value.AsDateTime()));
  if (numeric && !value.IsInteger()) return QString::fromStdString(util::ReplaceAll(value.AsString(), ".", ","));
  return QString::fromStdString(util::OneLine(value.AsString()));
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) return {};
  const Value& value = result_.At(static_cast<std::size_t>(index.row()), static_cast<std::size_t>(index.column()));
  if (role == Qt::DisplayRole) return DisplayText(value, index.column());
  const bool numeric = value.IsInteger() || value.IsDouble() || value.IsCurrency();
  // Codes are left out here so that they keep the view's default alignment, like text.
  if (role == Qt::TextAlignmentRole && numeric && !codes_.contains(index.column())) {
    return QVariant::fromValue(Qt::Alignment(Qt::AlignRight | Qt::AlignVCenter));
  }
  return {};
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal) return {};
  // Looked up before the range check, so a caption is answered even while no result is set.
  const auto caption = captions_.find(section);
  if (caption != captions_.end()) return caption->second;
  if (section < 0 || section >= columnCount()) return {};
  return QString::fromStdString(result_.Columns()[static_cast<std::size_t>(section)]);
}

}  // namespace db
