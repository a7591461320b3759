#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/GameState.h"
#include "session/Session.h"
#include "session/SizeSelector.h"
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
  std::function<bool(int)> CanStep;
  // Qt puts its last number back when the field loses the focus.
  std::function<void()> OnFocusOut;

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

  std::function<std::optional<QString>(const QString&)> OnInsert;

 protected:
  void insertFromMimeData(const QMimeData* source) override;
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
// it holds its items, and the window answers to their shortcuts wherever the focus is. It builds
// no widget: a hidden QMenuBar still makes its overflow button, whose icon loads every image
// plugin, and a menu that never opens would only cost the start its code.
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

class TInputFilter;

// The game window.
class Tfzellaro final : public QWidget {
 public:
  // Builds the window and its controls; FormCreate runs here. The games are drawn from the clock,
  // or from `seed` where a test needs to replay them.
  explicit Tfzellaro(QWidget* parent = nullptr, std::optional<std::uint64_t> seed = std::nullopt);
  // FormDestroy runs here.
  ~Tfzellaro() override;

  // The current game, for reading.
  [[nodiscard]] const TGameState& Game() const { return window_->Game().Game(); }
  // The current game; tests use it to set up boards.
  [[nodiscard]] TGameState& MutableGame() { return window_->MutableGame().MutableGame(); }
  // True while a congratulation is waiting to open or is open.
  [[nodiscard]] bool CongratulationActive() const { return window_->Game().CongratulationActive(); }
  // Number of board drawings so far (each run of the paint handler with a board).
  [[nodiscard]] int DrawCount() const { return window_->Game().DrawCount(); }
  [[nodiscard]] TCell Cursor() const { return window_->Game().Cursor(); }
  [[nodiscard]] session::TControl FocusedControl() const { return window_->Focus(); }

  // Hands one input to the window and does what it answers.
  session::TAnswer Send(const session::TInput& input);
  // Every input and its answer, for tests that compare transcripts.
  std::function<void(const session::TInput&, const session::TAnswer&)> OnAnswer;
  // The control a widget of this window is, or None.
  [[nodiscard]] session::TControl ControlOf(const QObject* widget) const;
  // The widget that is that control (the selector's arrows are the selector's).
  [[nodiscard]] QWidget* WidgetOf(session::TControl control) const;

  // Event handlers, named after control and event.
  void FormCreate();
  void FormDestroy();
  void Button2Click();
  void CloseClick();
  void Button1Click();
  void Checkbox1Click();
  void PBoxPaint();

  std::unique_ptr<TMainMenu> MM1;
  QAction* MP3 = nullptr;
  QAction* MP1 = nullptr;
  QAction* MP2 = nullptr;
  QWidget* Panel3 = nullptr;
  QWidget* Panel2 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label1 = nullptr;
  TSpinEdit* SpinEdit1 = nullptr;
  QPushButton* Button2 = nullptr;
  TMemo* Memo1 = nullptr;
  QPushButton* Button1 = nullptr;
  QCheckBox* Checkbox1 = nullptr;
  TPaintBox* PBox = nullptr;
  TAnnouncer* Announcer = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void ConnectEvents();
  void Apply(const session::TAnswer& answer, bool focusArriving);
  // Tells assistive technology what the answer changed on the board.
  void UpdateAccessible(const session::TAnswer& answer) const;
  void ShowCongratulation();

  std::optional<std::uint64_t> seed_;
  std::unique_ptr<session::TWindow> window_;
  std::unique_ptr<TInputFilter> inputFilter_;
  QTimer repeatTimer_;
  bool iconPending_ = false;
};

}  // namespace zellaro::qt
