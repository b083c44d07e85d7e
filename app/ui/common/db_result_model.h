#pragma once
// A read-only Qt table model over the rows of a query, for the checkout's grids.
// Numbers are shown in pt-BR form; a column can be given a fixed number of decimals, or
// be a column of codes held as numbers (bar codes), shown whole as the digits stored. A text
// is shown as one line of plain text (util::OneLine), whatever the shop's data holds.
#include <QAbstractTableModel>
#include <map>
#include <set>

#include "app/db/db_result_set.h"

namespace db {

class ResultModel : public QAbstractTableModel {
 public:
  explicit ResultModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  void SetResult(ResultSet result);
  void SetCaption(int column, const QString& caption) { captions_[column] = caption; }
  void SetDecimals(int column, int decimals) { decimals_[column] = decimals; }
  // A code column: a whole number shows its digits alone (no separators, no exponent) and
  // is aligned as text.
  void SetCode(int column) { codes_.insert(column); }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

 private:
  QString DisplayText(const Value& value, int column) const;

  ResultSet result_;
  std::map<int, QString> captions_;
  std::map<int, int> decimals_;
  std::set<int> codes_;
};

}  // namespace db
