#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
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

namespace zellaro::qt {

// The board size selector: steps with arrows and keys only; nothing can be typed, pasted or
// dropped into it, but Delete can still empty it.
class TSpinEdit final : public QSpinBox {
 public:
  explicit TSpinEdit(QWidget* parent);

  // The size the game reads: the number shown, or the minimum when the text is not a number.
  [[nodiscard]] int BoardValue() const;
  // The text shown, which the session turns into a size.
  [[nodiscard]] std::string ShownText() const;

  void stepBy(int steps) override;
  // Ends a held arrow: the window lost the focus or was hidden.
  void LetGoOfArrow();

 protected:
  [[nodiscard]] StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void keyPressEvent(QKeyEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void hideEvent(QHideEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The arrow under the point, or SC_None.
  [[nodiscard]] QStyle::SubControl ArrowAt(QPoint point) const;
  void RepeatTick();
  void Follow(session::TSpinRepeat::TTick tick);

  session::TSpinRepeat repeat_;
  QStyle::SubControl heldArrow_ = QStyle::SC_None;
  QTimer repeatTimer_;
  // While the repeat makes its step.
  bool repeating_ = false;
};

// The rules text: editable, but a line break can neither be typed nor pasted.
class TMemo final : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
};

// The board's paint area; forwards painting, every mouse press, the keys of its keyboard cursor
// and its focus to the window. Tab reaches it; a click does not focus it.
class TPaintBox final : public QWidget {
  Q_OBJECT

 public:
  explicit TPaintBox(QWidget* parent);

  std::function<void()> OnPaint;
  std::function<void(QPointF)> OnMouseDown;
  std::function<void(session::TBoardKey)> OnKey;
  // A character typed on the board, for the session's reading keys.
  std::function<void(const QString&)> OnLetter;
  std::function<void(bool)> OnFocus;
  // An assistive technology's press on a cell.
  std::function<void(TCell)> OnPress;
  // An assistive technology moved the focus to a cell.
  std::function<void(TCell)> OnFocusCell;
  // The game whose board this is, for its accessible cells.
  const session::TSession* Session = nullptr;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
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

class TShortcutKeyFilter;

// The game window.
class Tfzellaro final : public QWidget {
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
  [[nodiscard]] TCell Cursor() const { return session_->Cursor(); }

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
  void PBoxMouseDown(QPointF position);
  void PBoxKey(session::TBoardKey key);
  void PBoxFocus(bool focused);
  void PBoxPress(TCell cell);
  void PBoxFocusCell(TCell cell);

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
  void changeEvent(QEvent* event) override;

 private:
  void CreateControls();
  void CreateMenu();
  void ConnectEvents();
  // Does what the session answered: repaint now, and congratulate once that drawing is done.
  void Follow(session::TAfter after, bool focusCursor = false);
  // Tells assistive technology what the last answer changed on the board.
  void UpdateAccessible(bool focusCursor) const;
  void ShowCongratulation();

  std::optional<std::uint64_t> seed_;
  std::unique_ptr<session::TSession> session_;
  std::unique_ptr<TShortcutKeyFilter> keyFilter_;
  bool iconPending_ = false;
};

}  // namespace zellaro::qt
