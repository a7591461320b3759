/*
 * Checks where the page's parts land for a desktop window and for touch screens of several sizes
 * and pixel ratios. The calls are plain functions, so a test only passes in a screen and reads the
 * returned placement. A touch layout can need two passes: the first answer may name a width at
 * which the panel is to be measured, and a second call that brings the measured size must then
 * give the final boxes.
 */
#include "session/PagePlacement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zellaro::session::layout {
namespace {

// The ratio is device pixels per CSS pixel. At 2.625, 21 device pixels make exactly 8 CSS pixels
// and no shorter run comes out whole, so the grain is 21; at 1.5 it is 3 device pixels for 2 CSS
// pixels.
struct GrainCase {
  double ratio;
  int grain;
};

class Grains : public ::testing::TestWithParam<GrainCase> {};

TEST_P(Grains, AreTheShortestRunOfDevicePixelsThatIsWholeCssPixels) {
  EXPECT_EQ(DeviceGrain(GetParam().ratio), GetParam().grain) << GetParam().ratio;
}

INSTANTIATE_TEST_SUITE_P(Page, Grains,
                         ::testing::Values(GrainCase{1, 1}, GrainCase{2, 2}, GrainCase{3, 3},
                                           GrainCase{1.5, 3}, GrainCase{1.25, 5}, GrainCase{2.625, 21},
                                           GrainCase{1.75, 7}));

TEST(PagePlacement, TheDesktopWindowSitsCentredWithItsControlsAndCellsWhereTheLayoutSays) {
  const TPagePlacement page = PlacePage(1000, 700, 1, false, 6);
  ASSERT_EQ(page.Mode, TPageLayout::Window);
  EXPECT_FALSE(page.MeasurePanelAt);
  EXPECT_EQ(page.Window.Left, 104);
  EXPECT_EQ(page.Window.Top, 58);
  EXPECT_EQ(page.Window.Width, ClientWidth);
  EXPECT_EQ(page.Spin.Left, SpinEdit1.Left);
  EXPECT_EQ(page.BoardBox.Left, PBox.Left);
  EXPECT_EQ(page.Canvas.Width, PBox.Width);
  ASSERT_EQ(page.Cells.size(), 36U);
  // Cells of 87 pixels from (38, 25), as the view draws them.
  EXPECT_EQ(page.Cells[0].Left, 38);
  EXPECT_EQ(page.Cells[0].Top, 25);
  // With six cells to a line, index 7 is the second cell of the second line, so its left edge is
  // one cell further in, at 125.
  EXPECT_EQ(page.Cells[7].Left, 38 + 87);
  EXPECT_EQ(page.Cells[7].Width, 87);
}

struct TouchCase {
  const char* name;
  int width;
  int height;
  double ratio;
  TPageLayout mode;
};

class TouchLayouts : public ::testing::TestWithParam<TouchCase> {};

// The touch layouts keep the board and the panel on the screen, every length a whole run of
// device pixels, and a board of 8 x 8 cells no smaller than a finger needs.
TEST_P(TouchLayouts, FitTheScreenOnWholeDevicePixels) {
  const TouchCase c = GetParam();
  TPagePlacement page = PlacePage(c.width, c.height, c.ratio, true, 8);
  ASSERT_EQ(page.Mode, c.mode);
  // A request for a measurement is answered here with a made-up panel of 260 by 300; the second
  // answer must not ask again.
  if (page.MeasurePanelAt) {
    EXPECT_LE(*page.MeasurePanelAt, touch::MaxPanelWidth);
    page = PlacePage(c.width, c.height, c.ratio, true, 8, 260, 300);
  }
  ASSERT_FALSE(page.MeasurePanelAt);
  // The grain expressed in CSS pixels: 3 / 1.5 = 2, or 21 / 2.625 = 8. A length is whole when it
  // is a multiple of this, within a small tolerance because the division is in floating point.
  const double run = DeviceGrain(c.ratio) / c.ratio;
  const auto whole = [run](double length) {
    return std::abs(length / run - std::round(length / run)) < 1e-6;
  };
  for (const TBox& box : {page.BoardBox, page.Canvas, page.Cells.front(), page.Cells.back()}) {
    EXPECT_TRUE(whole(box.Left) && whole(box.Top) && whole(box.Width))
        << box.Left << " " << box.Top << " " << box.Width;
  }
  EXPECT_LE(page.BoardBox.Left + page.BoardBox.Width, c.width);
  EXPECT_LE(page.BoardBox.Top + page.BoardBox.Height, c.height);
  EXPECT_GE(page.Panel.Width, c.mode == TPageLayout::Landscape ? touch::MinPanelWidth - 1 : 0);
  EXPECT_LE(page.Panel.Width, touch::MaxPanelWidth);
  const int least = c.mode == TPageLayout::Landscape ? touch::MinCell8Landscape
                    : c.width < touch::NarrowWidth   ? touch::MinCell8Narrow
                                                     : touch::MinCell8;
  // A cell rounded down to a whole run may fall short of the minimum by up to one run, hence the
  // allowance.
  EXPECT_GE(page.Cells.front().Width + run, least);
  ASSERT_EQ(page.Cells.size(), 64U);
}

INSTANTIATE_TEST_SUITE_P(
    Page, TouchLayouts,
    ::testing::Values(TouchCase{"Phone", 390, 844, 3, TPageLayout::Portrait},
                      TouchCase{"NarrowPhone", 320, 568, 2, TPageLayout::Portrait},
                      TouchCase{"PhoneOnItsSide", 844, 390, 3, TPageLayout::Landscape},
                      TouchCase{"Tablet", 768, 1024, 2, TPageLayout::Portrait},
                      TouchCase{"TabletAtAnOddRatio", 1180, 820, 1.5, TPageLayout::Landscape},
                      TouchCase{"WideWindowWithAFinger", 1000, 700, 2.625, TPageLayout::Landscape}),
    [](const ::testing::TestParamInfo<TouchCase>& row) { return std::string(row.param.name); });

}  // namespace
}  // namespace zellaro::session::layout
