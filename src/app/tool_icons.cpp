#include "app/tool_icons.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <cmath>
#include <functional>
#include <map>

#include "app/command_ids.h"

namespace qw {

namespace {

using namespace cmd;
using Draw = std::function<void(QPainter&)>;

const QColor kInk(40, 40, 40);
const QColor kVelocity(30, 60, 220);
const QColor kForce(210, 30, 30);
const QColor kAcceleration(0, 120, 0);
const QColor kPaper(255, 255, 255);
const QColor kSteel(120, 130, 145);

QPen Pen(const QColor& c, qreal width = 1.0, Qt::PenStyle style = Qt::SolidLine) {
  QPen pen(c, width, style, Qt::RoundCap, Qt::RoundJoin);
  return pen;
}

// A shaded ball: the simulation's basic object.
void Ball(QPainter& p, QPointF c, qreal r, const QColor& base = QColor(150, 160, 175)) {
  QRadialGradient g(c + QPointF(-r * 0.4, -r * 0.4), r * 1.6);
  g.setColorAt(0.0, Qt::white);
  g.setColorAt(0.45, base);
  g.setColorAt(1.0, base.darker(220));
  p.setPen(Pen(base.darker(250), 0.6));
  p.setBrush(g);
  p.drawEllipse(c, r, r);
}

void Arrow(QPainter& p, QPointF from, QPointF to, const QColor& c, qreal width = 1.4, qreal head = 3.2) {
  const QPointF d = to - from;
  const qreal len = std::hypot(d.x(), d.y());
  if (len <= 0) return;
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  p.setPen(Pen(c, width));
  p.drawLine(from, to - u * head * 0.6);
  QPolygonF tip;
  tip << to << to - u * head + n * head * 0.55 << to - u * head - n * head * 0.55;
  p.setPen(Pen(c, 0.8));
  p.setBrush(c);
  p.drawPolygon(tip);
}

void Spring(QPainter& p, QPointF a, QPointF b, int coils, const QColor& c, qreal amp = 1.8) {
  const QPointF d = b - a;
  const qreal len = std::hypot(d.x(), d.y());
  const QPointF u = d / len;
  const QPointF n(-u.y(), u.x());
  QPainterPath path(a);
  const int points = coils * 2;
  for (int i = 1; i <= points; ++i) {
    const qreal t = qreal(i) / (points + 1);
    path.lineTo(a + d * t + n * ((i % 2) ? amp : -amp));
  }
  path.lineTo(b);
  p.setPen(Pen(c, 1.1));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
}

void Page(QPainter& p, QRectF r) {
  const qreal fold = 3.5;
  QPolygonF page;
  page << r.topLeft() << QPointF(r.right() - fold, r.top()) << QPointF(r.right(), r.top() + fold) << r.bottomRight()
       << r.bottomLeft();
  p.setPen(Pen(kInk, 0.8));
  p.setBrush(kPaper);
  p.drawPolygon(page);
  QPolygonF corner;
  corner << QPointF(r.right() - fold, r.top()) << QPointF(r.right() - fold, r.top() + fold)
         << QPointF(r.right(), r.top() + fold);
  p.setBrush(QColor(210, 210, 210));
  p.drawPolygon(corner);
}

// Corner brackets that mark something as selected.
void SelectionMarks(QPainter& p, QRectF r) {
  p.setPen(Pen(kInk, 1.0));
  const qreal k = 2.5;
  for (const QPointF& c : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()}) {
    const qreal sx = c.x() == r.left() ? 1 : -1;
    const qreal sy = c.y() == r.top() ? 1 : -1;
    p.drawLine(c, c + QPointF(sx * k, 0));
    p.drawLine(c, c + QPointF(0, sy * k));
  }
}

// The centre-of-mass sign: a circle in quarters, black and white.
void CentreOfMass(QPainter& p, QPointF c, qreal r) {
  const QRectF box(c.x() - r, c.y() - r, 2 * r, 2 * r);
  p.setPen(Qt::NoPen);
  p.setBrush(Qt::white);
  p.drawEllipse(box);
  p.setBrush(kInk);
  p.drawPie(box, 0 * 16, 90 * 16);
  p.drawPie(box, 180 * 16, 90 * 16);
  p.setPen(Pen(kInk, 0.9));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(box);
}

void ProxyTag(QPainter& p, QRectF r) {
  p.setPen(Pen(QColor(120, 60, 0), 0.8));
  p.setBrush(QColor(255, 220, 120));
  p.drawRoundedRect(r, 1.2, 1.2);
  QFont font;
  font.setPixelSize(int(r.height()) + 1);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(120, 60, 0));
  p.drawText(r, Qt::AlignCenter, QStringLiteral("P"));
}

// A chain link between two points, broken in the middle when `broken`.
void Chain(QPainter& p, QPointF a, QPointF b, bool broken) {
  const QPointF m = (a + b) / 2;
  p.setPen(Pen(kInk, 1.2));
  if (!broken) {
    p.drawLine(a, b);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(m, 1.8, 1.2);
    return;
  }
  const QPointF d = (b - a) * 0.18;
  p.drawLine(a, m - d);
  p.drawLine(m + d, b);
  p.setPen(Pen(kForce, 1.1));
  p.drawLine(m + QPointF(-1.3, -1.3), m + QPointF(1.3, 1.3));
  p.drawLine(m + QPointF(-1.3, 1.3), m + QPointF(1.3, -1.3));
}

void Ground(QPainter& p, qreal y, qreal x0, qreal x1) {
  p.setPen(Pen(kInk, 1.0));
  p.drawLine(QPointF(x0, y), QPointF(x1, y));
  p.setPen(Pen(kInk, 0.7));
  for (qreal x = x0 + 1; x < x1; x += 2.5) p.drawLine(QPointF(x, y + 0.5), QPointF(x - 1.8, y + 2.5));
}

void Camera(QPainter& p, QRectF body) {
  p.setPen(Pen(kInk, 0.8));
  p.setBrush(QColor(70, 70, 80));
  p.drawRoundedRect(body, 1.2, 1.2);
  p.drawRect(QRectF(body.left() + 1.5, body.top() - 1.8, 3, 1.8));
  QRadialGradient lens(body.center(), body.height() * 0.4);
  lens.setColorAt(0, QColor(160, 200, 255));
  lens.setColorAt(1, QColor(20, 40, 90));
  p.setBrush(lens);
  p.drawEllipse(body.center(), body.height() * 0.33, body.height() * 0.33);
}

void Panel(QPainter& p) {
  p.setPen(Pen(kInk, 0.8));
  p.setBrush(QColor(236, 236, 236));
  p.drawRect(QRectF(1.5, 2.5, 13, 11.5));
  p.setBrush(QColor(40, 90, 170));
  p.drawRect(QRectF(1.5, 2.5, 13, 2.5));
}

void Text(QPainter& p, QRectF r, const QString& text, const QColor& c, bool bold = true) {
  QFont font;
  font.setPixelSize(int(r.height()));
  font.setBold(bold);
  p.setFont(font);
  p.setPen(c);
  p.drawText(r, Qt::AlignCenter, text);
}

void Scissors(QPainter& p) {
  p.setPen(Pen(kInk, 1.2));
  p.drawLine(QPointF(5.5, 10), QPointF(11, 1.5));
  p.drawLine(QPointF(10.5, 10), QPointF(5, 1.5));
  p.setPen(Pen(QColor(200, 30, 30), 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(4.5, 12.5), 2.3, 2.3);
  p.drawEllipse(QPointF(11.5, 12.5), 2.3, 2.3);
}

void CurvedArrow(QPainter& p, bool left) {
  QPainterPath path;
  path.moveTo(12.5, 12);
  path.cubicTo(14.5, 5, 7, 2.5, 3.5, 7);
  p.save();
  if (!left) {
    p.translate(16, 0);
    p.scale(-1, 1);
  }
  p.setPen(Pen(QColor(30, 80, 170), 1.6));
  p.setBrush(Qt::NoBrush);
  p.drawPath(path);
  QPolygonF tip;
  tip << QPointF(1.5, 9.5) << QPointF(2.5, 4.5) << QPointF(6.5, 7.5);
  p.setPen(Pen(QColor(30, 80, 170), 0.6));
  p.setBrush(QColor(30, 80, 170));
  p.drawPolygon(tip);
  p.restore();
}

std::map<int, Draw> MakePainters() {
  std::map<int, Draw> d;

  // Files and editing
  d[kNewWithChoice] = [](QPainter& p) {
    Page(p, QRectF(2.5, 1, 10.5, 14));
    Ball(p, QPointF(7.5, 9.5), 2.6, QColor(60, 140, 220));
  };
  d[kFileOpen] = [](QPainter& p) {
    p.setPen(Pen(QColor(120, 90, 0), 0.8));
    p.setBrush(QColor(230, 190, 70));
    p.drawPolygon(QPolygonF({{1, 4}, {5, 4}, {6, 5.5}, {13, 5.5}, {13, 13.5}, {1, 13.5}}));
    p.setBrush(QColor(255, 220, 110));
    p.drawPolygon(QPolygonF({{3, 8}, {15.5, 8}, {13, 13.5}, {1, 13.5}}));
  };
  d[kFileSave] = [](QPainter& p) {
    p.setPen(Pen(QColor(20, 40, 90), 0.8));
    p.setBrush(QColor(50, 90, 170));
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {13, 1.5}, {14.5, 3}, {14.5, 14.5}, {1.5, 14.5}}));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(3.5, 1.5, 8.5, 5.5));
    p.setBrush(QColor(200, 200, 200));
    p.drawRect(QRectF(4.5, 9.5, 7, 5));
    p.setBrush(QColor(50, 90, 170));
    p.drawRect(QRectF(9, 10.5, 1.5, 3));
  };
  d[kCut] = Scissors;
  d[kCopy] = [](QPainter& p) {
    Page(p, QRectF(1.5, 1, 8.5, 10.5));
    Page(p, QRectF(6, 4.5, 8.5, 10.5));
  };
  d[kPaste] = [](QPainter& p) {
    p.setPen(Pen(QColor(90, 60, 20), 0.8));
    p.setBrush(QColor(170, 120, 60));
    p.drawRoundedRect(QRectF(1.5, 2.5, 10, 12.5), 1, 1);
    p.setBrush(QColor(190, 190, 200));
    p.drawRoundedRect(QRectF(4, 1, 5, 3), 1, 1);
    Page(p, QRectF(7, 6, 7.5, 9.5));
  };
  d[kFilePrint] = [](QPainter& p) {
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(QColor(170, 170, 175));
    p.drawRoundedRect(QRectF(1, 6, 14, 6), 1.2, 1.2);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 10, 8, 4.5));
    p.setPen(Pen(QColor(60, 200, 60), 1.2));
    p.drawPoint(QPointF(12.8, 7.8));
  };
  d[kUndo] = [](QPainter& p) { CurvedArrow(p, true); };
  d[kRedo] = [](QPainter& p) { CurvedArrow(p, false); };

  // Display switches
  d[kRotateResize] = [](QPainter& p) {
    p.setPen(Pen(kInk, 0.8, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(2.5, 4.5, 9, 9));
    p.setPen(Pen(kInk, 0.6));
    p.setBrush(kInk);
    for (const QPointF c : {QPointF(2.5, 4.5), QPointF(11.5, 4.5), QPointF(2.5, 13.5), QPointF(11.5, 13.5)}) {
      p.drawRect(QRectF(c.x() - 1.1, c.y() - 1.1, 2.2, 2.2));
    }
    QPainterPath turn;
    turn.moveTo(9, 1.8);
    turn.quadTo(14.5, 1.5, 14.5, 7);
    p.setPen(Pen(kForce, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(turn);
    p.setBrush(kForce);
    p.setPen(Pen(kForce, 0.6));
    p.drawPolygon(QPolygonF({{12.6, 6.5}, {16, 6.5}, {14.5, 9.2}}));
  };
  d[kShowTracks] = [](QPainter& p) {
    p.setPen(Pen(QColor(120, 120, 120), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(2.5, 12), 1.2, 1.2);
    p.drawEllipse(QPointF(5, 9.5), 1.5, 1.5);
    p.drawEllipse(QPointF(8, 7.5), 1.8, 1.8);
    Ball(p, QPointF(12, 5.5), 3.2);
  };
  d[kShowOrbits] = [](QPainter& p) {
    p.setPen(Pen(QColor(90, 90, 120), 0.9));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 7, 4.5);
    Ball(p, QPointF(7, 8), 2.4, QColor(255, 200, 0));
    Ball(p, QPointF(12.7, 4.8), 1.7, QColor(60, 130, 230));
  };
  d[kShowCentresOfMass] = [](QPainter& p) { CentreOfMass(p, QPointF(8, 8), 5.5); };
  d[kHearSounds] = [](QPainter& p) {
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(QColor(90, 90, 90));
    p.drawPolygon(QPolygonF({{1.5, 6}, {4, 6}, {8, 2.5}, {8, 13.5}, {4, 10}, {1.5, 10}}));
    p.setPen(Pen(kInk, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(6, 4.5, 6, 7), -50 * 16, 100 * 16);
    p.drawArc(QRectF(5, 2, 10, 12), -50 * 16, 100 * 16);
  };
  d[kColourBondStress] = [](QPainter& p) {
    Spring(p, QPointF(3, 13), QPointF(8, 8), 2, QColor(20, 60, 230), 2.0);
    Spring(p, QPointF(8, 8), QPointF(13, 3), 2, QColor(230, 20, 20), 2.0);
    Ball(p, QPointF(3, 13), 2.2);
    Ball(p, QPointF(13, 3), 2.2);
  };
  d[kShowVelocity] = [](QPainter& p) {
    Ball(p, QPointF(5, 11), 3.5);
    Arrow(p, QPointF(6.5, 9.5), QPointF(15, 1.5), kVelocity);
  };
  d[kShowForces] = [](QPainter& p) {
    Ball(p, QPointF(5, 11), 3.5);
    Arrow(p, QPointF(6.5, 9.5), QPointF(15, 1.5), kForce, 1.8);
  };
  d[kShowAcceleration] = [](QPainter& p) {
    Ball(p, QPointF(5, 11), 3.5);
    Arrow(p, QPointF(6.5, 9.5), QPointF(15, 1.5), kAcceleration);
    Arrow(p, QPointF(6.5, 9.5), QPointF(12.5, 4), kAcceleration);
  };

  // Cameras and the mouse
  d[kLookFrom] = [](QPainter& p) {
    Ball(p, QPointF(8, 11.5), 3.8);
    Camera(p, QRectF(4.5, 2.5, 7.5, 5));
  };
  d[kLookAt] = [](QPainter& p) {
    p.setPen(Pen(kInk, 0.9));
    p.setBrush(Qt::white);
    QPainterPath eye;
    eye.moveTo(0.5, 5);
    eye.quadTo(4.5, 0.5, 8.5, 5);
    eye.quadTo(4.5, 9.5, 0.5, 5);
    p.drawPath(eye);
    p.setBrush(QColor(40, 90, 160));
    p.drawEllipse(QPointF(4.5, 5), 1.7, 1.7);
    Arrow(p, QPointF(7.5, 7.5), QPointF(10.5, 10.5), kInk, 1.0, 2.6);
    Ball(p, QPointF(12.5, 12.5), 2.8);
  };
  d[kTakeMouseControl] = [](QPainter& p) {
    p.setPen(Pen(kInk, 0.9));
    p.setBrush(QColor(235, 235, 235));
    p.drawRoundedRect(QRectF(4, 4.5, 8, 11), 3.5, 3.5);
    p.drawLine(QPointF(4, 9), QPointF(12, 9));
    p.drawLine(QPointF(8, 4.5), QPointF(8, 9));
    p.setBrush(Qt::NoBrush);
    QPainterPath cable;
    cable.moveTo(8, 4.5);
    cable.cubicTo(8, 1, 12, 3, 13, 0.5);
    p.drawPath(cable);
  };
  d[kEditCamera] = [](QPainter& p) { Camera(p, QRectF(1.5, 5, 13, 8.5)); };
  d[kEditSimulation] = [](QPainter& p) {
    Panel(p);
    p.setPen(Pen(kInk, 0.8));
    p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
    p.drawLine(QPointF(3.5, 11.5), QPointF(12.5, 11.5));
    p.setBrush(QColor(90, 90, 90));
    p.drawRect(QRectF(6, 6.8, 1.6, 2.4));
    p.drawRect(QRectF(9.5, 10.3, 1.6, 2.4));
  };
  d[kEditGraphs] = [](QPainter& p) {
    Panel(p);
    p.setPen(Pen(kInk, 0.8));
    p.drawLine(QPointF(3.5, 6.5), QPointF(3.5, 12.5));
    p.drawLine(QPointF(3.5, 12.5), QPointF(13, 12.5));
    QPainterPath curve;
    curve.moveTo(3.5, 11.5);
    curve.cubicTo(6, 5, 8, 13, 12.5, 7);
    p.setPen(Pen(kForce, 1.1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(curve);
  };
  d[kAbout] = [](QPainter& p) {
    p.setPen(Pen(QColor(20, 60, 140), 0.8));
    p.setBrush(QColor(50, 110, 200));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    Text(p, QRectF(2, 2, 12, 12), QStringLiteral("?"), Qt::white);
  };
  d[kContextHelp] = [](QPainter& p) {
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(Qt::white);
    p.drawPolygon(QPolygonF({{1.5, 1.5}, {1.5, 12}, {4, 9.5}, {6, 14}, {7.5, 13.3}, {5.6, 9}, {9, 9}}));
    Text(p, QRectF(8.5, 1, 7.5, 10), QStringLiteral("?"), QColor(30, 80, 170));
  };

  // The clock
  d[kRewind] = [](QPainter& p) {
    p.setPen(Pen(QColor(20, 50, 120), 0.6));
    p.setBrush(QColor(40, 90, 190));
    p.drawRect(QRectF(2, 3.5, 1.8, 9));
    p.drawPolygon(QPolygonF({{3.8, 8}, {9, 3.5}, {9, 12.5}}));
    p.drawPolygon(QPolygonF({{9, 8}, {14.2, 3.5}, {14.2, 12.5}}));
  };
  d[kPause] = [](QPainter& p) {
    p.setPen(Pen(QColor(20, 50, 120), 0.6));
    p.setBrush(QColor(40, 90, 190));
    p.drawRect(QRectF(4, 3, 3, 10));
    p.drawRect(QRectF(9, 3, 3, 10));
  };
  d[kPlay] = [](QPainter& p) {
    p.setPen(Pen(QColor(0, 90, 0), 0.6));
    p.setBrush(QColor(20, 170, 40));
    p.drawPolygon(QPolygonF({{4, 2.5}, {13.5, 8}, {4, 13.5}}));
  };

  // Editing objects
  d[kFix] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.3));
    p.drawLine(QPointF(8, 9), QPointF(8, 13));
    Ground(p, 13, 2, 14);
    Ball(p, QPointF(8, 6), 4);
    p.setPen(Pen(kInk, 0.6));
    p.setBrush(kForce);
    p.drawEllipse(QPointF(8, 6), 1.3, 1.3);
  };
  d[kRelease] = [](QPainter& p) {
    Ground(p, 13, 2, 14);
    Ball(p, QPointF(6.5, 8), 3.6);
    Arrow(p, QPointF(11, 11), QPointF(14, 2.5), kVelocity, 1.1, 2.6);
  };
  d[kGroupRigidly] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(QColor(225, 235, 250));
    p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 2, 2);
    p.setPen(Pen(kInk, 2.0));
    p.drawLine(QPointF(4.5, 8), QPointF(11.5, 8));
    Ball(p, QPointF(4.5, 8), 2.8);
    Ball(p, QPointF(11.5, 8), 2.8);
  };
  d[kGroupLoosely] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.0, Qt::DashLine));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(0.5, 3.5, 15, 9), 2, 2);
    Ball(p, QPointF(4.5, 8), 2.8);
    Ball(p, QPointF(11.5, 8), 2.8);
  };
  d[kUngroup] = [](QPainter& p) {
    p.setPen(Pen(kInk, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{6, 3.5}, {1, 3.5}, {1, 12.5}, {6, 12.5}}));
    p.drawPolyline(QPolygonF({{10, 3.5}, {15, 3.5}, {15, 12.5}, {10, 12.5}}));
    Ball(p, QPointF(4, 8), 2.5);
    Ball(p, QPointF(12, 8), 2.5);
  };
  d[kBond] = [](QPainter& p) {
    Spring(p, QPointF(3.5, 12.5), QPointF(12.5, 3.5), 4, kInk);
    Ball(p, QPointF(3.5, 12.5), 2.8);
    Ball(p, QPointF(12.5, 3.5), 2.8);
  };
  d[kUnbond] = [](QPainter& p) {
    Spring(p, QPointF(3.5, 12.5), QPointF(7, 9), 1, kInk);
    Spring(p, QPointF(9, 7), QPointF(12.5, 3.5), 1, kInk);
    Ball(p, QPointF(3.5, 12.5), 2.8);
    Ball(p, QPointF(12.5, 3.5), 2.8);
  };
  d[kRelativeView] = [](QPainter& p) {
    Arrow(p, QPointF(6, 10), QPointF(15.5, 10), kInk, 1.0, 2.6);
    Arrow(p, QPointF(6, 10), QPointF(6, 0.5), kInk, 1.0, 2.6);
    Ball(p, QPointF(6, 10), 3.3, QColor(230, 140, 40));
  };
  d[kCenter] = [](QPainter& p) {
    p.setPen(Pen(kForce, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 6, 6);
    p.drawLine(QPointF(8, 0.5), QPointF(8, 4.5));
    p.drawLine(QPointF(8, 11.5), QPointF(8, 15.5));
    p.drawLine(QPointF(0.5, 8), QPointF(4.5, 8));
    p.drawLine(QPointF(11.5, 8), QPointF(15.5, 8));
    Ball(p, QPointF(8, 8), 2.5);
  };
  d[kHollowSphere] = [](QPainter& p) {
    p.setPen(Pen(QColor(80, 90, 110), 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8), 5.8, 5.8);
  };
  d[kSolidSphere] = [](QPainter& p) { Ball(p, QPointF(8, 8), 6.5); };
  d[kSelectCentresOfMass] = [](QPainter& p) {
    SelectionMarks(p, QRectF(0.5, 0.5, 15, 15));
    CentreOfMass(p, QPointF(8, 8), 4.5);
  };
  d[kSetObjectColour] = [](QPainter& p) {
    const QRectF box(1.5, 1.5, 13, 13);
    const QColor colours[] = {QColor(230, 30, 30), QColor(250, 210, 0), QColor(30, 170, 60), QColor(30, 80, 220)};
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 4; ++i) {
      p.setBrush(colours[i]);
      p.drawPie(box, i * 90 * 16, 90 * 16);
    }
    p.setPen(Pen(kInk, 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(box);
  };
  d[kShowOutlines] = [](QPainter& p) {
    p.setPen(Pen(Qt::black, 1.8));
    p.setBrush(QColor(120, 180, 240));
    p.drawEllipse(QPointF(8, 8), 6, 6);
  };

  // Proxies
  d[kSelectProxy] = [](QPainter& p) {
    SelectionMarks(p, QRectF(0.5, 0.5, 15, 15));
    Ball(p, QPointF(6.5, 9.5), 3.5);
    ProxyTag(p, QRectF(9, 2.5, 5, 6));
  };
  d[kLinkObjectsToProxy] = [](QPainter& p) {
    Chain(p, QPointF(4, 12), QPointF(11.5, 5), false);
    Ball(p, QPointF(4, 12), 3.2);
    ProxyTag(p, QRectF(10, 1, 5.5, 6.5));
  };
  d[kUnlinkObjectsFromProxy] = [](QPainter& p) {
    Chain(p, QPointF(4, 12), QPointF(11.5, 5), true);
    Ball(p, QPointF(4, 12), 3.2);
    ProxyTag(p, QRectF(10, 1, 5.5, 6.5));
  };
  d[kSelectProxyBond] = [](QPainter& p) {
    SelectionMarks(p, QRectF(0.5, 0.5, 15, 15));
    Spring(p, QPointF(2.5, 13), QPointF(9, 6.5), 3, kInk, 1.5);
    ProxyTag(p, QRectF(9.5, 2, 5, 6));
  };
  d[kLinkBondsToProxy] = [](QPainter& p) {
    Spring(p, QPointF(0.5, 15), QPointF(6, 9.5), 2, kInk, 1.5);
    Chain(p, QPointF(6, 9.5), QPointF(11.5, 5), false);
    ProxyTag(p, QRectF(10, 1, 5.5, 6.5));
  };
  d[kUnlinkBondsFromProxy] = [](QPainter& p) {
    Spring(p, QPointF(0.5, 15), QPointF(6, 9.5), 2, kInk, 1.5);
    Chain(p, QPointF(6, 9.5), QPointF(11.5, 5), true);
    ProxyTag(p, QRectF(10, 1, 5.5, 6.5));
  };

  // Bonds and 3D vectors
  d[kBondsRememberLength] = [](QPainter& p) {
    Spring(p, QPointF(1.5, 5), QPointF(14.5, 5), 4, kInk, 2.2);
    p.setPen(Pen(QColor(120, 90, 20), 0.8));
    p.setBrush(QColor(250, 220, 130));
    p.drawRect(QRectF(1, 10, 14, 4.5));
    for (int i = 0; i <= 6; ++i) {
      const qreal x = 2 + i * 2;
      p.drawLine(QPointF(x, 10), QPointF(x, i % 2 ? 11.5 : 12.5));
    }
  };
  d[kColourBondDeformation] = [](QPainter& p) {
    // Squeezed on the left, stretched on the right.
    Spring(p, QPointF(1, 8), QPointF(6, 8), 3, QColor(20, 90, 230), 2.8);
    Spring(p, QPointF(6, 8), QPointF(15, 8), 2, QColor(230, 110, 0), 2.0);
    p.setPen(Pen(kInk, 1.0));
    p.drawLine(QPointF(1, 3.5), QPointF(1, 12.5));
    p.drawLine(QPointF(15, 3.5), QPointF(15, 12.5));
  };
  d[kVectors3D] = [](QPainter& p) {
    const QPointF o(6, 10);
    Arrow(p, o, QPointF(15.5, 10), kForce, 1.1, 2.6);
    Arrow(p, o, QPointF(6, 0.5), kAcceleration, 1.1, 2.6);
    Arrow(p, o, QPointF(1, 15), kVelocity, 1.1, 2.6);
  };
  d[kReverseVectorsDotted] = [](QPainter& p) {
    Ball(p, QPointF(8, 8), 2.8);
    Arrow(p, QPointF(10, 8), QPointF(15.5, 8), kVelocity, 1.2, 2.8);
    p.setPen(Pen(kVelocity, 1.1, Qt::DotLine));
    p.drawLine(QPointF(6, 8), QPointF(1.5, 8));
    p.setPen(Pen(kVelocity, 0.8));
    p.drawLine(QPointF(0.5, 8), QPointF(2.5, 6.3));
    p.drawLine(QPointF(0.5, 8), QPointF(2.5, 9.7));
  };
  return d;
}

const std::map<int, Draw>& Painters() {
  static const std::map<int, Draw> painters = MakePainters();
  return painters;
}

QPixmap Render(const Draw& draw, int size) {
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(size / 16.0, size / 16.0);
  draw(painter);
  return pixmap;
}

QIcon IconOf(const Draw& draw) {
  QIcon icon;
  for (const int size : {16, 20, 24, 32, 48}) icon.addPixmap(Render(draw, size));
  return icon;
}

}  // namespace

bool HasToolIcon(int commandId) { return Painters().count(commandId) != 0; }

QIcon ToolIcon(int commandId) {
  const auto it = Painters().find(commandId);
  return it == Painters().end() ? QIcon() : IconOf(it->second);
}

QIcon ProgramIcon() {
  return IconOf([](QPainter& p) {
    QLinearGradient sky(QPointF(0, 0), QPointF(0, 16));
    sky.setColorAt(0, QColor(20, 40, 90));
    sky.setColorAt(1, QColor(10, 15, 40));
    p.setPen(Qt::NoPen);
    p.setBrush(sky);
    p.drawRoundedRect(QRectF(0, 0, 16, 16), 3, 3);
    p.setPen(Pen(QColor(170, 190, 230), 0.7));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QPointF(8, 8.5), 6.5, 3.5);
    Ball(p, QPointF(8, 8.5), 3.2, QColor(255, 190, 40));
    Ball(p, QPointF(13.3, 6.6), 1.5, QColor(80, 160, 255));
  });
}

}  // namespace qw
