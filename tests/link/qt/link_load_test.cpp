#include <QTimer>

#include "link/qt/link_fixture.h"

namespace qw {
namespace {

using test::Fixture;
using test::PageSocket;

class LinkLoad : public test::LinkTest {};

// Twenty pages send 10,000 records each at once: every one is applied, none is lost, and the
// program's event loop keeps turning while they come in.
TEST_F(LinkLoad, TwentyPagesOfTenThousandRecords) {
  constexpr int kPages = 20;
  constexpr int kRecords = 10000;
  SimulationDocument& doc = OpenAs(QStringLiteral("abc.qw"));
  const QByteArray kinds[] = {Fixture("find_document"), Fixture("linked_text"), Fixture("view_control"),
                              Fixture("view_options")};
  std::vector<std::unique_ptr<PageSocket>> pages;
  for (int p = 0; p < kPages; ++p) {
    pages.push_back(std::make_unique<PageSocket>(Port()));
    ASSERT_TRUE(pages.back()->Connected());
  }
  const std::uint64_t applied = Server().RecordsApplied();
  const std::uint64_t refused = Server().RecordsRefused();
  for (int i = 0; i < kRecords; ++i) {
    for (int p = 0; p < kPages; ++p) {
      QByteArray record = kinds[i % 4];
      record[0] = char(p + 1);  // each page its own control
      record[1] = 0;
      pages[std::size_t(p)]->Send(record);
    }
  }
  // Turns of the event loop that find the records partly handled.
  int turnsBetween = 0;
  QTimer turns;
  QObject::connect(&turns, &QTimer::timeout, [&] {
    const std::uint64_t done = Server().RecordsApplied() - applied;
    if (done > 0 && done < std::uint64_t(kPages * kRecords)) ++turnsBetween;
  });
  turns.start(0);
  ASSERT_TRUE(Handled(applied + refused + kPages * kRecords));
  EXPECT_EQ(Server().RecordsApplied(), applied + kPages * kRecords);
  EXPECT_EQ(Server().RecordsRefused(), refused);
  EXPECT_GT(turnsBetween, 0);
  for (int p = 0; p < kPages; ++p) EXPECT_TRUE(pages[std::size_t(p)]->Connected());
  EXPECT_EQ(doc.Linked().linkedTextWindows[7], std::uint32_t(kPages));
}

}  // namespace
}  // namespace qw
