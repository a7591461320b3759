#pragma once

// The controls the window is made of, where Qt's own do not behave as the window's must: each
// leaves every decision to the window and only shows what it is told.

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/GameState.h"
#include "session/Session.h"
#include "session/Window.h"

namespace zellaro::qt {

// The board size selector. Its text is the window's; it never steps on its own, and what it
// edits is asked of the window first.
class TSpinEdit final : public QSpinBox {
 public:
  explicit TSpinEdit(QWidget* parent);

  // The size the game reads: the number shown, or the minimum when the text is not a number.
  [[nodiscard]] int BoardValue() const;
  // Shows the window's text, with the caret at that place.
  void Show(const std::string& text, int caret);
  [[nodiscard]] QLineEdit* Field() const { return lineEdit(); }
  // The arrow under the point, or the field.
  [[nodiscard]] session::TControl PartAt(QPoint point) const;

  void stepBy(int steps) override;
  // Asked whether the field takes an edit to this text.
  std::function<bool(const QString&)> TakesEdit;

 protected:
  [[nodiscard]] StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // While the field shows what it is told, or puts back its own number, nothing is asked.
  bool quiet_ = false;
};

// The rules text: what is pasted or dropped goes in as the window says.
class TMemo final : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);

  // Text pasted or dropped (dropped: true), and what goes in instead, if anything.
  std::function<std::optional<QString>(const QString&, bool dropped)> OnInsert;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
  void dropEvent(QDropEvent* event) override;

 private:
  bool dropping_ = false;
};

// The board's paint area. Tab reaches it; a click does not focus it.
class TPaintBox final : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent);

  std::function<void()> OnPaint;
  // An assistive technology's press on a cell, and its move of the focus to a cell.
  std::function<void(TCell)> OnPress;
  std::function<void(TCell)> OnFocusCell;
  // The game whose board this is, for its accessible cells.
  const session::TSession* Session = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Says a short text to assistive technology without showing anything: an empty notification
// that appears with the text as its name.
class TAnnouncer final : public QWidget {
  Q_OBJECT

 public:
  explicit TAnnouncer(QWidget* parent);
  void Announce(const QString& text);
};

// The window's main menu. Its only top-level item is hidden, so it never shows as a bar or opens;
// it holds its items and the keys they name, while Enter and Esc are the window's own keys,
// wherever the focus is. It builds no widget: a hidden QMenuBar still makes its overflow button,
// whose icon loads every image plugin, and a menu that never opens would only cost the start its
// code.
class TMainMenu final {
 public:
  explicit TMainMenu(QWidget* window) : window_(window) {}

  // A top-level item.
  QAction* AddItem(const QString& caption);
  // An item in the menu of `parent`, a top-level item.
  QAction* AddItem(QAction* parent, const QString& caption);
  // Whether any top-level item shows, which would make the menu a bar.
  [[nodiscard]] bool ShowsBar() const;

 private:
  QWidget* window_;
  std::vector<QAction*> items_;
};

}  // namespace zellaro::qt
