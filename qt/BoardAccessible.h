#pragma once

#include <QAccessibleWidget>
#include <QList>
#include <QString>
#include <optional>
#include <vector>

#include "model/GameState.h"
#include "session/Session.h"

namespace zellaro::qt {

class TPaintBox;

// Gives the board an accessible table named "Spielfeld" whose cells assistive technology can
// read and press. Must run before the first widget is created: Qt caches an interface per object.
void InstallBoardAccessibility();

// The board as a table of n x n cells, row by row, each named with its place. Its cells are
// interfaces of their own, without an object, kept in the registry. It offers no table
// interface: with one, Orca 43 reads the whole row on every change of row (see
// docs/accessibility.md).
class TBoardAccessible final : public QAccessibleWidget {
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

  // Tells assistive technology what the window's answer changed: the names of renamed cells,
  // and the cell the window says holds the focus now, if any.
  void Update(const std::vector<TCell>& renamed, std::optional<TCell> focused);

  [[nodiscard]] TPaintBox* Box() const;
  [[nodiscard]] int BoardSize() const;
  // Cell (x, y), counted from 1; none off the board.
  [[nodiscard]] QAccessibleInterface* Cell(TCell cell) const;
  // The cell's screen rectangle.
  [[nodiscard]] QRect CellRect(TCell cell) const;

 private:
  void ResetCells(int boardSize);

  // One registered interface per cell, row by row; 0 until asked for.
  mutable std::vector<QAccessible::Id> cells_;
  int boardSize_ = 0;
};

}  // namespace zellaro::qt
