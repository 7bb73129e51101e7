/*
 * Builds the status bar's labels, a stretching one for messages and two fixed at the right, and
 * changes their texts by index.
 */
#include "app/status_panes.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStatusBar>

namespace qw {

namespace {

QLabel* SizedPane(QStatusBar* bar, const char* sample, const char* name) {
  auto* label = new QLabel(bar);
  label->setObjectName(QString::fromLatin1(name));
  label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  label->setIndent(3);
  // Room for the longest expected text, plus 10 pixels, keeps the bar from shifting as the numbers
  // change.
  label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QString::fromLatin1(sample)) + 10);
  bar->addPermanentWidget(label);
  return label;
}

}  // namespace

StatusPanes::StatusPanes(QStatusBar* bar) {
  panes_[0] = new QLabel(QString::fromLatin1(kIdleText), bar);
  panes_[0]->setObjectName(QStringLiteral("messagePane"));
  panes_[0]->setIndent(3);
  bar->addWidget(panes_[0], 1);
  panes_[1] = SizedPane(bar, kTimeSample, "timePane");
  panes_[2] = SizedPane(bar, kPaceSample, "pacePane");
}

// The index is not checked: pane must be 0, 1 or 2.
QString StatusPanes::Text(int pane) const { return panes_[pane]->text(); }

void StatusPanes::SetText(int pane, const QString& text) {
  // Setting the same text still relays out the bar; skip it.
  if (panes_[pane]->text() != text) panes_[pane]->setText(text);
}

}  // namespace qw
