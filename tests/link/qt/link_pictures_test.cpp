#include <QImage>
#include <QToolBar>

#include "app/command_ids.h"
#include "app/data_bar.h"
#include "app/data_bars.h"
#include "app/remote_surface.h"
#include "app/simulation_view.h"
#include "doc/kepe_display.h"
#include "link/qt/link_fixture.h"

namespace qw {
namespace {

using test::Fixture;
using test::PageSocket;
using test::RecordOf;

class LinkPictures : public test::LinkTest {
 protected:
  // Ticks of the clock, as the program's timer gives them.
  void Tick(int ticks) {
    for (int i = 0; i < ticks; ++i) {
      clock.Advance(50);
      documents.Clock().OnTimer();
    }
  }
  DataBars& Bars() { return *app->Frame().findChild<DataBars*>(); }
  QString Size(std::uint32_t control, int width, int height) {
    return QStringLiteral(R"({"control":%1,"type":"size","width":%2,"height":%3})").arg(control).arg(width).arg(height);
  }
};

QImage LastPicture(const PageSocket& page) {
  return QImage::fromData(page.binary.back().mid(4), "PNG").convertToFormat(QImage::Format_RGB32);
}

// The page's button asks for the tool bar as its controls come online, maybe before the view it
// belongs to is there, and the view area asks again until its picture arrives: the tool bar shows
// however the requests cross.
TEST_F(LinkPictures, TheToolBarShowsOnAViewThePageAsksForLater) {
  OpenAs(QStringLiteral("abc.qw"));
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  ControlRecord toolBar = RecordOf("in_place_tool_bar");
  toolBar.controlWindow = 7;  // the page's button
  page.Send(test::Bytes(toolBar));
  page.Send(Fixture("new_view"));
  ASSERT_TRUE(Handled(before + 2));
  ASSERT_NE(PageSurface(4097), nullptr);
  EXPECT_EQ(PageSurface(4097)->Frame()->LayoutBits(), 0x11);
  // The area asks again before its picture came: the new view shows the bar too.
  page.Send(Fixture("new_view"));
  ASSERT_TRUE(Handled(before + 3));
  EXPECT_EQ(PageSurface(4097)->Frame()->LayoutBits(), 0x11);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));

  // Another page's view of the document shows no bar it did not ask for.
  PageSocket other(Port());
  ControlRecord view = RecordOf("new_view");
  view.ViewName = "other";
  other.Send(test::Bytes(view));
  ASSERT_TRUE(Handled(before + 4));
  ASSERT_EQ(link->SurfaceCount(), 2);
  for (std::uint32_t window = 1; window <= 16; ++window) {
    const RemoteSurface* s = link->Surface(window);
    if (s && s->Frame()->Name() == "other") { EXPECT_FALSE(s->Frame()->ToolBarShown()); }
  }
}

// Asked again for another document's bar, the page's window shows that document.
TEST_F(LinkPictures, ADataBarFollowsTheDocumentAskedFor) {
  SimulationDocument& abc = OpenAs(QStringLiteral("abc.qw"));
  SimulationDocument& xyz = OpenAs(QStringLiteral("xyz.qw"));
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  page.Send(Fixture("data_bar_energy"));
  ASSERT_TRUE(Handled(before + 1));
  ASSERT_NE(PageSurface(4097), nullptr);
  EXPECT_EQ(PageSurface(4097)->Document(), &abc);
  ControlRecord again = RecordOf("data_bar_energy");
  again.FileTitle = "xyz.qw";
  page.Send(test::Bytes(again));
  ASSERT_TRUE(Handled(before + 2));
  EXPECT_EQ(PageSurface(4097)->Document(), &xyz);
  EXPECT_EQ(link->SurfaceCount(), 1);
}

// While the program's own graph bar is open it measures, and the page's graph follows what it
// recorded: the chart scrolls in the page as in the program instead of starting again blank at
// every refresh.
TEST_F(LinkPictures, APagesGraphIsDrawnWhileTheProgramsGraphBarIsOpen) {
  OpenAs(QStringLiteral("abc.qw"), 19);  // "gas piston 1": a graph of four traces
  app->Frame().show();
  Bars().Bar(3)->show();
  ASSERT_TRUE(Bars().Bar(3)->isVisible());
  PageSocket page(Port());
  page.SendText(Size(4097, 300, 200));
  page.Send(Fixture("data_bar_graph"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));
  // Left of the new column, between the label strips: the trace lines once time has passed
  // (beyond the value axes' numbers, which stand there from the start).
  const auto drawn = [](const QImage& picture) {
    int pixels = 0;
    for (int y = 21; y < picture.height() - 21; ++y) {
      for (int x = 0; x < picture.width() * 8 / 10; ++x) pixels += picture.pixel(x, y) != qRgb(255, 255, 255);
    }
    return pixels;
  };
  const int blank = drawn(LastPicture(page));
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        Tick(1);
        return drawn(LastPicture(page)) > blank + 50;
      },
      20000));
}

// A colour message is for the bar as pages show it: the program's own bar keeps its colours.
TEST_F(LinkPictures, ABackgroundMessageLeavesTheProgramsOwnBarAlone) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  app->Frame().show();
  Bars().Bar(0)->show();
  PageSocket page(Port());
  page.Send(Fixture("data_bar_energy"));
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page.binary.empty(); }, 5000));
  const COLORREF own = Bars().Bar(0)->Surface().look.background;
  const QRgb ownPixel = Bars().Bar(0)->Surface().Picture().pixel(1, 1);
  PageSocket colours(Port(), {}, LinkServer::kColourPath);
  const std::uint64_t before = Taken();
  colours.Send(
      QByteArray::fromHex("00000000"
                          "00000000"
                          "0000ff00"));  // energy, blue
  ASSERT_TRUE(Handled(before + 1));
  const std::size_t sent = page.binary.size();
  app->Frame().RefreshFrame(doc, false);
  ASSERT_TRUE(QTest::qWaitFor([&] { return page.binary.size() > sent; }, 5000));
  EXPECT_EQ(LastPicture(page).pixelColor(1, 1), QColor(0, 0, 0xFF));
  EXPECT_EQ(Bars().Bar(0)->Surface().look.background, own);
  EXPECT_EQ(Bars().Bar(0)->Surface().Picture().pixel(1, 1), ownPixel);
}

// A display choice that comes while the document reloads is made once the reload is over.
TEST_F(LinkPictures, ADisplayChoiceThatComesDuringAReloadIsKept) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  doc.Doc().energyDisplays.push_back(std::make_unique<CKEPEDisplay>());
  ASSERT_EQ(doc.Doc().currentEnergy, 0);
  PageSocket page(Port());
  const std::uint64_t before = Taken();
  doc.Doc().reloading = 1;
  ControlRecord second = RecordOf("data_bar_energy");
  second.parameterId = 1;
  page.Send(test::Bytes(second));
  ASSERT_TRUE(Handled(before + 1));
  EXPECT_EQ(doc.Doc().currentEnergy, 0);
  doc.Doc().reloading = 0;
  app->Frame().RefreshFrame(doc, false);
  EXPECT_EQ(doc.Doc().currentEnergy, 1);
}

// One page asks for 32 views of 2048 × 2048: they share the page's pixels, each drawn smaller in
// the shape of its window, and a click lands where the page shows it. More pages share the
// pixels of all pages.
TEST_F(LinkPictures, ManyLargeViewsShareTheirPagesPixels) {
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  ASSERT_TRUE(doc.IsPlaying());
  const auto ask = [&](PageSocket& page, std::uint32_t first, int count) {
    const std::uint64_t before = Taken();
    for (std::uint32_t control = first; control < first + std::uint32_t(count); ++control) {
      page.SendText(Size(control, 2048, control == first ? 1024 : 2048));
      ControlRecord view = RecordOf("new_view");
      view.controlWindow = control;
      view.ViewName = "view " + std::to_string(control);
      page.Send(test::Bytes(view));
    }
    ControlRecord toolBar = RecordOf("in_place_tool_bar");
    toolBar.controlWindow = first;
    page.Send(test::Bytes(toolBar));
    return Handled(before + std::uint64_t(count) + 1);
  };
  const auto pixels = [&](std::uint32_t first, int count) {
    qint64 sum = 0;
    for (std::uint32_t control = first; control < first + std::uint32_t(count); ++control) {
      const QSize size = PageSurface(control)->Size();
      sum += qint64(size.width()) * size.height();
    }
    return sum;
  };
  PageSocket page(Port());
  ASSERT_TRUE(ask(page, 1, 32));
  ASSERT_EQ(link->SurfaceCount(), 32);
  EXPECT_LE(pixels(1, 32), ProgramLink::kPixelsPerPage);
  EXPECT_GT(pixels(1, 32), ProgramLink::kPixelsPerPage * 9 / 10);
  RemoteSurface& wide = *PageSurface(1);
  EXPECT_EQ(wide.Asked(), QSize(2048, 1024));
  EXPECT_EQ(wide.Size().width(), 2 * wide.Size().height());
  EXPECT_EQ(wide.Frame()->size(), wide.Size());

  // Pause where the page shows it, in the page's own pixels.
  EmbeddedViewFrame& frame = *wide.Frame();
  ASSERT_TRUE(frame.ToolBarShown());
  QAction* pause = nullptr;
  for (QAction* action : frame.ToolBar()->actions()) {
    if (action->data().toInt() == cmd::kPause) pause = action;
  }
  ASSERT_NE(pause, nullptr);
  frame.Picture();  // as the page sees it
  const QPointF at = QPointF(frame.ToolBar()->widgetForAction(pause)->geometry().center()) *
                     (double(wide.Asked().width()) / wide.Size().width());
  for (const char* type : {"mousedown", "mouseup"}) {
    page.SendText(QStringLiteral(R"({"control":1,"type":"%1","x":%2,"y":%3,"button":0,"buttons":%4})")
                      .arg(QLatin1String(type))
                      .arg(at.x())
                      .arg(at.y())
                      .arg(type[5] == 'd' ? 1 : 0));
  }
  ASSERT_TRUE(QTest::qWaitFor([&] { return !doc.IsPlaying(); }, 5000));

  // Two more pages of two such views each: all three pages spend their own pixels, more than
  // all pages may have together.
  PageSocket second(Port());
  PageSocket third(Port());
  const qint64 firstAlone = pixels(1, 32);
  ASSERT_TRUE(ask(second, 100, 2));
  ASSERT_TRUE(ask(third, 200, 2));
  EXPECT_LE(pixels(1, 32) + pixels(100, 2) + pixels(200, 2), ProgramLink::kPixelsInAll);
  EXPECT_LT(pixels(1, 32), firstAlone);
  EXPECT_EQ(PageSurface(101)->Size(), PageSurface(201)->Size());
}

}  // namespace
}  // namespace qw
