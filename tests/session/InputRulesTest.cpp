#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "session/Session.h"
#include "session/Texts.h"
#include "session/WindowLayout.h"
#include "tests/view/RecordingSurface.h"

namespace zellaro::session {
namespace {

struct PixelCase {
  double position;
  int pixel;
};

class PointerPixels : public ::testing::TestWithParam<PixelCase> {};

// A device pixel at a fractional scale lies partly in two of the area's pixels; the position the
// toolkit reports belongs to the one it falls inside, never to a rounded neighbour.
TEST_P(PointerPixels, LieInThePixelTheyFallInside) {
  EXPECT_EQ(BoardPixel(GetParam().position), GetParam().pixel) << GetParam().position;
}

INSTANTIATE_TEST_SUITE_P(Session, PointerPixels,
                         ::testing::Values(PixelCase{0.0, 0}, PixelCase{0.99, 0}, PixelCase{1.0, 1},
                                           PixelCase{2.0 / 3.0, 0}, PixelCase{5 * 96.0 / 144.0, 3},
                                           PixelCase{100.5, 100}, PixelCase{-0.25, -1},
                                           PixelCase{std::numeric_limits<double>::quiet_NaN(), -1},
                                           PixelCase{std::numeric_limits<double>::infinity(), -1},
                                           PixelCase{1e300, -1}));

TEST(Session, AClickJustInsideACellsLastPixelStaysInThatCell) {
  TSession session(5);
  ASSERT_EQ(session.Shown("6"), TAfter::Redraw);
  view::testing::RecordingPaintArea area(598, 583);
  session.Render(area);
  view::TBoardGeometry geometry;
  const view::TOrigin origin = view::ComputeGeometry(geometry, 6, 598, 583);
  const double edge = origin.OriginX + geometry.CellSize;  // first pixel of column 2
  const double row = origin.OriginY + geometry.CellSize / 2.0;
  session.Click(edge - 0.4, row, 598, 583);
  EXPECT_EQ(session.Cursor(), (TCell{1, 1}));
  EXPECT_EQ(At(session.Game().Entries, 1, 1), 1);
  session.Click(edge, row, 598, 583);
  EXPECT_EQ(session.Cursor(), (TCell{2, 1}));
}

struct LineCase {
  const char* name;
  const char* pasted;
  const char* kept;
};

class RulesPaste : public ::testing::TestWithParam<LineCase> {};

TEST_P(RulesPaste, KeepsTheTextOnOneLine) {
  EXPECT_EQ(texts::OnOneLine(GetParam().pasted), GetParam().kept);
}

INSTANTIATE_TEST_SUITE_P(Texts, RulesPaste,
                         ::testing::Values(LineCase{"CrLfIsOneBlank", "a\r\nb", "a b"},
                                           LineCase{"LoneBreaks", "a\rb\nc", "a b c"},
                                           LineCase{"TwoCrLfAreTwoBlanks", "a\r\n\r\nb", "a  b"},
                                           LineCase{"LfCrIsTwoBreaks", "a\n\rb", "a  b"},
                                           LineCase{"UnicodeSeparators", "a\u2028b\u2029c", "a b c"},
                                           LineCase{"OtherTextStays", "Zahl \u00e4 7+", "Zahl \u00e4 7+"},
                                           LineCase{"TrailingCr", "a\r", "a "}, LineCase{"Empty", "", ""}),
                         [](const ::testing::TestParamInfo<LineCase>& row) {
                           return std::string(row.param.name);
                         });

struct PlaceCase {
  const char* name;
  layout::TRect area;
  int width;
  int height;
  int left;
  int top;
};

class WindowPlace : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(WindowPlace, CentresOnTheWorkAreaAndKeepsTheCaptionOnIt) {
  const layout::TRect placed = layout::CentredOn(GetParam().area, GetParam().width, GetParam().height);
  EXPECT_EQ(placed.Left, GetParam().left);
  EXPECT_EQ(placed.Top, GetParam().top);
  EXPECT_EQ(placed.Width, GetParam().width);
  EXPECT_EQ(placed.Height, GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, WindowPlace,
    ::testing::Values(PlaceCase{"FullHd", {0, 0, 1920, 1040}, 797, 612, 561, 214},
                      PlaceCase{"PanelOnTop", {0, 32, 1280, 992}, 797, 612, 241, 222},
                      PlaceCase{"SecondMonitor", {1920, 0, 1280, 1024}, 800, 600, 2160, 212},
                      PlaceCase{"TooLow", {0, 24, 1024, 576}, 797, 612, 113, 24},
                      PlaceCase{"TooSmall", {10, 20, 640, 480}, 797, 612, 10, 20}),
    [](const ::testing::TestParamInfo<PlaceCase>& row) { return std::string(row.param.name); });

struct PageCase {
  const char* name;
  int width;
  int height;
  bool finger;
  layout::TPageLayout expected;
};

class PageLayoutFor : public ::testing::TestWithParam<PageCase> {};

TEST_P(PageLayoutFor, GivesTheWindowOnlyToAMouseWhereItFits) {
  EXPECT_EQ(layout::PageLayout(GetParam().width, GetParam().height, GetParam().finger), GetParam().expected);
}

using enum layout::TPageLayout;
INSTANTIATE_TEST_SUITE_P(Layout, PageLayoutFor,
                         ::testing::Values(PageCase{"DesktopMouse", 1280, 800, false, Window},
                                           PageCase{"ExactFitMouse", 791, 583, false, Window},
                                           PageCase{"OnePixelShortMouse", 791, 582, false, Landscape},
                                           PageCase{"OnePixelNarrowMouse", 790, 900, false, Portrait},
                                           PageCase{"PhoneUpright", 390, 844, true, Portrait},
                                           PageCase{"PhoneTurned", 844, 390, true, Landscape},
                                           PageCase{"TabletUpright", 768, 1024, true, Portrait},
                                           PageCase{"TabletTurned", 1180, 820, true, Landscape},
                                           PageCase{"TouchScreenDesktop", 1920, 1080, true, Landscape},
                                           PageCase{"SquareFinger", 800, 800, true, Portrait}),
                         [](const ::testing::TestParamInfo<PageCase>& row) {
                           return std::string(row.param.name);
                         });

// The window's places and sizes, its panel's colour and its font's size, pinned here alone: every
// other test, script and page takes them from session/WindowLayout.h.
struct LayoutCase {
  const char* name;
  layout::TRect rect;
  layout::TRect pinned;
};

class WindowPlaces : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(WindowPlaces, AreTheWindowsOwn) {
  const auto written = [](const layout::TRect& r) {
    return std::to_string(r.Left) + ", " + std::to_string(r.Top) + ", " + std::to_string(r.Width) + " x " +
           std::to_string(r.Height);
  };
  EXPECT_EQ(written(GetParam().rect), written(GetParam().pinned))
      << GetParam().name << " in session/WindowLayout.h";
}

INSTANTIATE_TEST_SUITE_P(Layout, WindowPlaces,
                         ::testing::Values(LayoutCase{"Client",
                                                      {0, 0, layout::ClientWidth, layout::ClientHeight},
                                                      {0, 0, 791, 583}},
                                           LayoutCase{"Panel1", layout::Panel1, {0, 0, 193, 583}},
                                           LayoutCase{"PBox", layout::PBox, {193, 0, 598, 583}},
                                           LayoutCase{"Label1", layout::Label1, {32, 36, 53, 14}},
                                           LayoutCase{"SpinEdit1", layout::SpinEdit1, {104, 32, 49, 23}},
                                           LayoutCase{"Button2", layout::Button2, {40, 68, 113, 25}},
                                           LayoutCase{"Memo1", layout::Memo1, {8, 128, 177, 305}},
                                           LayoutCase{"Button1", layout::Button1, {40, 436, 113, 25}},
                                           LayoutCase{"Checkbox1", layout::Checkbox1, {32, 472, 137, 17}}),
                         [](const ::testing::TestParamInfo<LayoutCase>& row) {
                           return std::string(row.param.name);
                         });

TEST(Layout, PanelIsLightGreyAndTheFontTwelvePixels) {
  const view::TColor grey = layout::PanelGrey;
  EXPECT_EQ(grey, (view::TColor{240, 240, 240}))
      << "PanelGrey in session/WindowLayout.h is " << int{grey.R} << ", " << int{grey.G} << ", "
      << int{grey.B} << "; the panel's is 240, 240, 240";
  EXPECT_EQ(layout::FontPixelHeight, 12) << "FontPixelHeight in session/WindowLayout.h";
}

}  // namespace
}  // namespace zellaro::session
