#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "model/GameState.h"
#include "session/Session.h"

namespace zellaro::app {

// The board size selector: steps with arrows and keys only; nothing can be typed, pasted or
// dropped into it, but Delete can still empty it.
class TSpinEdit final : public QSpinBox {
 public:
  explicit TSpinEdit(QWidget* parent);

  // The size the game reads: the number shown, or the minimum when the text is not a number.
  [[nodiscard]] int BoardValue() const;

  void stepBy(int steps) override;

 protected:
  [[nodiscard]] StepEnabled stepEnabled() const override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  [[nodiscard]] std::string ShownText() const;
};

// The rules text: editable, but a line break can neither be typed nor pasted.
class TMemo final : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The board's paint area; forwards painting and every mouse press to the window.
class TPaintBox final : public QWidget {
 public:
  explicit TPaintBox(QWidget* parent);

  std::function<void()> OnPaint;
  std::function<void(QPoint)> OnMouseDown;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
};

class TShortcutKeyFilter;

// The game window.
class Tfzellaro final : public QMainWindow {
 public:
  // Builds the window and its controls; FormCreate runs here. The games are drawn from the clock,
  // or from `seed` where a test needs to replay them.
  explicit Tfzellaro(QWidget* parent = nullptr, std::optional<std::uint64_t> seed = std::nullopt);
  // FormDestroy runs here.
  ~Tfzellaro() override;

  // The current game, for reading.
  [[nodiscard]] const TGameState& Game() const { return session_->Game(); }
  // The current game; tests use it to set up boards.
  [[nodiscard]] TGameState& MutableGame() { return session_->MutableGame(); }
  // True while a congratulation is waiting to open or is open.
  [[nodiscard]] bool CongratulationActive() const { return session_->CongratulationActive(); }
  // Number of board drawings so far (each run of the paint handler with a board).
  [[nodiscard]] int DrawCount() const { return session_->DrawCount(); }

  // Event handlers, named after control and event.
  void FormCreate();
  void FormShow();
  void FormActivate();
  void FormDestroy();
  void Button2Click();
  void CloseClick();
  void Button1Click();
  void Checkbox1Click();
  void PBoxPaint();
  void PBoxMouseDown(QPoint position);

  QMenuBar* MM1 = nullptr;
  QMenu* MP3 = nullptr;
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

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void ConnectEvents();
  // Does what the session answered: repaint now, and congratulate once that drawing is done.
  void Follow(session::TAfter after);
  void ShowCongratulation();

  std::optional<std::uint64_t> seed_;
  std::unique_ptr<session::TSession> session_;
  std::unique_ptr<TShortcutKeyFilter> keyFilter_;
};

}  // namespace zellaro::app
