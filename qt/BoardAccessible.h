#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QString>
#include <vector>

#include "model/GameState.h"
#include "session/Session.h"

namespace zellaro::qt {

class TPaintBox;

// Gives the board a table interface named "Spielfeld" whose cells assistive technology can read
// and press. Must run before the first widget is created: Qt caches an interface per object.
void InstallBoardAccessibility();

// The board as a table of n x n cells. Its cells are interfaces of their own, without an object,
// kept in the registry and replaced where a screen reader has to notice a change.
class TBoardAccessible final : public QAccessibleWidget, public QAccessibleTableInterface {
 public:
  explicit TBoardAccessible(TPaintBox* box);
  ~TBoardAccessible() override;
  TBoardAccessible(const TBoardAccessible&) = delete;
  TBoardAccessible& operator=(const TBoardAccessible&) = delete;

  // QAccessibleInterface
  [[nodiscard]] QString text(QAccessible::Text t) const override;
  [[nodiscard]] QAccessible::Role role() const override;
  [[nodiscard]] QAccessible::State state() const override;
  [[nodiscard]] int childCount() const override;
  [[nodiscard]] QAccessibleInterface* child(int index) const override;
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override;
  [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override;
  [[nodiscard]] QAccessibleInterface* focusChild() const override;
  void* interface_cast(QAccessible::InterfaceType type) override;

  // QAccessibleTableInterface
  [[nodiscard]] QAccessibleInterface* caption() const override { return nullptr; }
  [[nodiscard]] QAccessibleInterface* summary() const override { return nullptr; }
  [[nodiscard]] QAccessibleInterface* cellAt(int row, int column) const override;
  [[nodiscard]] int selectedCellCount() const override { return 0; }
  [[nodiscard]] QList<QAccessibleInterface*> selectedCells() const override { return {}; }
  [[nodiscard]] QString columnDescription(int /*column*/) const override { return {}; }
  [[nodiscard]] QString rowDescription(int /*row*/) const override { return {}; }
  [[nodiscard]] int selectedColumnCount() const override { return 0; }
  [[nodiscard]] int selectedRowCount() const override { return 0; }
  [[nodiscard]] int columnCount() const override;
  [[nodiscard]] int rowCount() const override;
  [[nodiscard]] QList<int> selectedColumns() const override { return {}; }
  [[nodiscard]] QList<int> selectedRows() const override { return {}; }
  [[nodiscard]] bool isColumnSelected(int /*column*/) const override { return false; }
  [[nodiscard]] bool isRowSelected(int /*row*/) const override { return false; }
  bool selectRow(int /*row*/) override { return false; }
  bool selectColumn(int /*column*/) override { return false; }
  bool unselectRow(int /*row*/) override { return false; }
  bool unselectColumn(int /*column*/) override { return false; }
  void modelChange(QAccessibleTableModelChangeEvent* /*event*/) override {}

  // Tells assistive technology what the window's answer changed: a new board, the names of
  // renamed cells, and the cursor's cell as the focused object when focusCursor is set.
  void Update(bool newBoard, const std::vector<TCell>& renamed, bool focusCursor);

  [[nodiscard]] TPaintBox* Box() const;
  [[nodiscard]] int BoardSize() const;
  // The cell's screen rectangle.
  [[nodiscard]] QRect CellRect(TCell cell) const;

 private:
  [[nodiscard]] QAccessibleInterface* Cell(TCell cell) const;
  void ResetCells(int boardSize);

  // One registered interface per cell, row by row; 0 until asked for.
  mutable std::vector<QAccessible::Id> cells_;
  int boardSize_ = 0;
};

}  // namespace zellaro::qt
