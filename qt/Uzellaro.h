#pragma once

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "model/GameState.h"
#include "qt/Controls.h"
#include "session/Window.h"

namespace zellaro::qt {

class TInputFilter;

// The game window.
class Tfzellaro final : public QWidget {
 public:
  // Builds the window and its controls; FormCreate runs here. The games are drawn from the clock,
  // or from `seed` where a test needs to replay them.
  explicit Tfzellaro(QWidget* parent = nullptr, std::optional<std::uint64_t> seed = std::nullopt);
  // FormDestroy runs here.
  ~Tfzellaro() override;

  // Hands one input to the window and does what it answers.
  session::TAnswer Send(const session::TInput& input);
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
  // The window's state and answers, for the tests; the program has no such call.
  friend class TWindowPeer;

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
  // Told every input and its answer, where a test watches them.
  std::function<void(const session::TInput&, const session::TAnswer&)> answerWatcher_;
  // The window said to end: what the closing does to its controls is no input of its.
  bool ending_ = false;
};

}  // namespace zellaro::qt
