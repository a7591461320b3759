/*
 * Exposes the game board to assistive technology as a table, with one small interface per cell. A
 * factory registered with Qt builds the board's interface for the paint box, and cells are then
 * created when first asked for, by index, by screen point or by focus. Cells hold only their place
 * and ask the board for size, name and rectangle, so they show the session's present state. The
 * board keeps the registry ids of its cells and drops them when the size changes or it is
 * destroyed. Actions on a cell go out through the paint box's callbacks, while Update sends name
 * and focus events the other way.
 */
#include "qt/BoardAccessible.h"

#include <QAccessibleActionInterface>
#include <QWindow>
#include <cstddef>

#include "qt/Uzellaro.h"
#include "qt/surface/QtString.h"
#include "session/Texts.h"
#include "view/BoardView.h"

namespace zellaro::qt {

namespace {

// One cell. It has no object of its own: with the board's widget there, every event sent for a
// cell would arrive as one of the board.
class TCellAccessible final : public QAccessibleInterface,
                              public QAccessibleTableCellInterface,
                              public QAccessibleActionInterface {
 public:
  TCellAccessible(TBoardAccessible* board, TCell cell) : board_(board), cell_(cell) {}

  // Only the upper bounds are tested, as TBoardAccessible::Cell creates cells from 1 upwards. A
  // board size of 0 makes every such cell invalid, and that covers a null session too, so callers
  // that test this first may dereference Session.
  [[nodiscard]] bool isValid() const override {
    return board_->isValid() && cell_.X <= board_->BoardSize() && cell_.Y <= board_->BoardSize();
  }
  [[nodiscard]] QObject* object() const override { return nullptr; }
  [[nodiscard]] QWindow* window() const override { return board_->window(); }
  [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override { return nullptr; }
  [[nodiscard]] QAccessibleInterface* parent() const override { return board_; }
  [[nodiscard]] QAccessibleInterface* child(int /*index*/) const override { return nullptr; }
  [[nodiscard]] int childCount() const override { return 0; }
  [[nodiscard]] int indexOfChild(const QAccessibleInterface* /*child*/) const override { return -1; }
  [[nodiscard]] QString text(QAccessible::Text t) const override {
    if (t != QAccessible::Name || !isValid()) {
      return {};
    }
    return ToQString(board_->Box()->Session->CellName(cell_));
  }
  void setText(QAccessible::Text /*t*/, const QString& /*text*/) override {}
  [[nodiscard]] QRect rect() const override { return board_->CellRect(cell_); }
  [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Cell; }
  [[nodiscard]] QAccessible::State state() const override {
    QAccessible::State state;
    state.focusable = true;
    // isValid() has to come first: it keeps Session from being read when there is none.
    state.focused = isValid() && board_->Box()->hasFocus() && board_->Box()->Session->Cursor() == cell_;
    state.invisible = !isValid();
    return state;
  }
  // Qt casts the returned void pointer straight to the requested interface. With several bases
  // each sits at its own address, so the static_cast must pick the right one; a plain `this` would
  // point at the wrong part.
  void* interface_cast(QAccessible::InterfaceType type) override {
    if (type == QAccessible::TableCellInterface) {
      return static_cast<QAccessibleTableCellInterface*>(this);
    }
    if (type == QAccessible::ActionInterface) {
      return static_cast<QAccessibleActionInterface*>(this);
    }
    return nullptr;
  }

  // QAccessibleTableCellInterface
  [[nodiscard]] bool isSelected() const override { return false; }
  [[nodiscard]] QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
  [[nodiscard]] QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
  // Qt counts rows and columns from 0, the game from 1: cell (3, 2) is column 2, row 1.
  [[nodiscard]] int columnIndex() const override { return cell_.X - 1; }
  [[nodiscard]] int rowIndex() const override { return cell_.Y - 1; }
  [[nodiscard]] int columnExtent() const override { return 1; }
  [[nodiscard]] int rowExtent() const override { return 1; }
  [[nodiscard]] QAccessibleInterface* table() const override { return board_; }

  // QAccessibleActionInterface
  [[nodiscard]] QStringList actionNames() const override { return {pressAction(), setFocusAction()}; }
  [[nodiscard]] QString localizedActionName(const QString& name) const override {
    if (name == setFocusAction()) {
      return QAccessibleActionInterface::localizedActionName(name);
    }
    return name == pressAction() ? ToQString(session::texts::PressAction) : QString();
  }
  [[nodiscard]] QString localizedActionDescription(const QString& name) const override {
    return localizedActionName(name);
  }
  // The callbacks are tested because the window clears them while it is being destroyed, and
  // calling an empty std::function throws. Names other than the two offered do nothing.
  void doAction(const QString& name) override {
    if (!isValid()) {
      return;
    }
    if (name == pressAction() && board_->Box()->OnPress) {
      board_->Box()->OnPress(cell_);
    } else if (name == setFocusAction() && board_->Box()->OnFocusCell) {
      board_->Box()->OnFocusCell(cell_);
    }
  }
  [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override { return {}; }

 private:
  TBoardAccessible* board_;
  TCell cell_;
};

// Qt offers the class name as key along with the object. Returning null for other classes lets Qt
// go on to its other factories and its own interfaces.
QAccessibleInterface* BoardFactory(const QString& key, QObject* object) {
  if (key == QLatin1String(TPaintBox::staticMetaObject.className())) {
    if (auto* box = qobject_cast<TPaintBox*>(object); box != nullptr) {
      return new TBoardAccessible(box);
    }
  }
  if (key == QLatin1String(TAnnouncer::staticMetaObject.className())) {
    if (auto* announcer = qobject_cast<TAnnouncer*>(object); announcer != nullptr) {
      return new QAccessibleWidget(announcer, QAccessible::Notification);
    }
  }
  return nullptr;
}

}  // namespace

void InstallBoardAccessibility() {
  static bool installed = false;
  if (!installed) {
    installed = true;
    QAccessible::installFactory(&BoardFactory);
  }
}

TBoardAccessible::TBoardAccessible(TPaintBox* box) : QAccessibleWidget(box, QAccessible::Table) {}

// The registry owns the cells, and each holds a bare pointer to this board, so they must go before
// it does.
TBoardAccessible::~TBoardAccessible() {
  for (const QAccessible::Id id : cells_) {
    if (id != 0) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }
}

// The static_cast holds because the constructor takes nothing but a TPaintBox.
TPaintBox* TBoardAccessible::Box() const {
  return static_cast<TPaintBox*>(widget());
}

// Yields 0 when there is no session or its game has no accepted size. The other methods take 0 as
// "no board": there are no children and no rectangles.
int TBoardAccessible::BoardSize() const {
  const session::TSession* session = Box()->Session;
  return session != nullptr && IsBoardSize(session->Game().BoardSize) ? session->Game().BoardSize : 0;
}

QString TBoardAccessible::text(QAccessible::Text t) const {
  return t == QAccessible::Name ? ToQString(session::texts::BoardName) : QAccessibleWidget::text(t);
}

QAccessible::Role TBoardAccessible::role() const {
  return QAccessible::Table;
}

QAccessible::State TBoardAccessible::state() const {
  QAccessible::State state = QAccessibleWidget::state();
  state.focusable = true;
  return state;
}

int TBoardAccessible::childCount() const {
  return BoardSize() * BoardSize();
}

// Returns the same interface for a cell until the size changes, since its id is kept. Qt's queries
// are const, hence the mutable list and the const_casts.
QAccessibleInterface* TBoardAccessible::Cell(TCell cell) const {
  const int n = BoardSize();
  if (cell.X < 1 || cell.X > n || cell.Y < 1 || cell.Y > n) {
    return nullptr;
  }
  // This must precede the indexing, as the list still has the old size's length. On the first call
  // boardSize_ is 0, so the list is made here.
  if (n != boardSize_) {
    const_cast<TBoardAccessible*>(this)->ResetCells(n);
  }
  // Row by row from 0: with n = 4, cell (3, 2) gives (2 - 1) * 4 + 3 - 1 = 6.
  QAccessible::Id& id = cells_[static_cast<std::size_t>((cell.Y - 1) * n + cell.X - 1)];
  if (id == 0) {
    id = QAccessible::registerAccessibleInterface(
        new TCellAccessible(const_cast<TBoardAccessible*>(this), cell));
  }
  return QAccessible::accessibleInterface(id);
}

QAccessibleInterface* TBoardAccessible::child(int index) const {
  const int n = BoardSize();
  if (index < 0 || index >= n * n) {
    return nullptr;
  }
  // The inverse of the index in Cell: with n = 4, index 6 gives x = 6 % 4 + 1 = 3 and y = 6 / 4 +
  // 1 = 2.
  return Cell({index % n + 1, index / n + 1});
}

int TBoardAccessible::indexOfChild(const QAccessibleInterface* child) const {
  const QAccessible::Id id = QAccessible::uniqueId(const_cast<QAccessibleInterface*>(child));
  for (std::size_t i = 0; i < cells_.size(); ++i) {
    // An id of 0 marks a cell not yet created, so it must never count as a match.
    if (cells_[i] == id && id != 0) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

QRect TBoardAccessible::CellRect(TCell cell) const {
  const TPaintBox* box = Box();
  const int n = BoardSize();
  // A size of 0 also stands for a null session, so this test guards the use of Session below.
  if (n == 0) {
    return {};
  }
  const auto square = box->Session->CellSquare(cell, box->width(), box->height());
  if (!square) {
    return {};
  }
  return {box->mapToGlobal(QPoint(square->Left, square->Top)), QSize(square->Side, square->Side)};
}

QAccessibleInterface* TBoardAccessible::childAt(int x, int y) const {
  const TPaintBox* box = Box();
  const int n = BoardSize();
  if (n == 0) {
    return nullptr;
  }
  // The session's own lookup, the one the click uses.
  const QPoint local = box->mapFromGlobal(QPoint(x, y));
  if (const auto cell = box->Session->CellAt(local.x(), local.y(), box->width(), box->height())) {
    return Cell(*cell);
  }
  return nullptr;
}

// Null here means that no cell has the focus, either because the board lacks it or because the
// cursor is off the board.
QAccessibleInterface* TBoardAccessible::focusChild() const {
  if (!Box()->hasFocus() || Box()->Session == nullptr) {
    return nullptr;
  }
  return Cell(Box()->Session->Cursor());
}

void TBoardAccessible::ResetCells(int boardSize) {
  // The old interfaces are deleted before the list is overwritten, since their ids are kept
  // nowhere else here.
  for (const QAccessible::Id id : cells_) {
    if (id != 0) {
      QAccessible::deleteAccessibleInterface(id);
    }
  }
  boardSize_ = boardSize;
  const auto side = static_cast<std::size_t>(boardSize);
  cells_.assign(side * side, 0);
}

// Names are sent before the focus, so a client that follows the focus has already heard of the
// changes. After a change of size the list is all zeros, and no name events go out for the new
// board.
void TBoardAccessible::Update(const std::vector<TCell>& renamed, std::optional<TCell> focused) {
  const session::TSession* session = Box()->Session;
  const int n = BoardSize();
  if (session == nullptr || n == 0) {
    return;
  }
  if (n != boardSize_) {
    ResetCells(n);
  }
  // Orca takes no name change of a table cell: what a step changed is announced, and the new
  // name is read when the focus comes back to the cell.
  for (const TCell cell : renamed) {
    // Same index as in Cell; it relies on every renamed cell lying on the current board.
    const auto index = static_cast<std::size_t>((cell.Y - 1) * n + cell.X - 1);
    // Only a cell some client has asked for can be out of date there.
    if (cells_[index] != 0) {
      // The event is built from the interface, as a cell has no QObject to name as its source.
      QAccessibleEvent changed(QAccessible::accessibleInterface(cells_[index]), QAccessible::NameChanged);
      QAccessible::updateAccessibility(&changed);
    }
  }
  if (focused) {
    // Unlike the loop above, this creates the cell's interface if need be, since the focus must be
    // told even for a cell nobody has asked for. A place off the board gives null and sends
    // nothing.
    if (QAccessibleInterface* cell = Cell(*focused); cell != nullptr) {
      QAccessibleEvent focus(cell, QAccessible::Focus);
      QAccessible::updateAccessibility(&focus);
    }
  }
}

}  // namespace zellaro::qt
