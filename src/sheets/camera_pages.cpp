// The pages of the camera sheet: they edit the camera the active view shows.
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <cmath>
#include <memory>

#include "app/command_ids.h"
#include "app/main_frame.h"
#include "app/qt_text.h"
#include "app/simulation_document.h"
#include "app/simulation_view.h"
#include "core/qw_object.h"
#include "doc/camera.h"
#include "doc/qwell_doc.h"
#include "platform/context.h"
#include "platform/notifier.h"
#include "sheets/property_frame.h"
#include "sheets/property_page.h"
#include "sheets/sheet_slider.h"

namespace qw {

namespace {

// What one click of a "Move:" button changes: the focus distance by 2 %, or a swing of 0.02.
constexpr float kMoveStep = 0.02f;

// The camera index the view shows: past the end of the list, the first camera.
int ShownCamera(const SimulationView& view, const CQwellDoc& doc) {
  // View indices from 3 up stand for cameras: index 5 is camera 2, or camera 0 when the list holds
  // only two. The cast of the size keeps the comparison signed, since an index below 3 makes k
  // negative and it is then returned as it is.
  const int k = view.ViewIndex() - 3;
  return k < int(doc.cameras.size()) ? k : 0;
}

// The three edits of a vector with one ">>".
class VectorRow {
 public:
  // The label takes the next free grid row and the edits the one below, so the row number is read
  // before anything is added. The widgets are children of the page, which deletes them; this
  // object only points at them and must not be used after the page is gone.
  VectorRow(PropertyPage& page, QGridLayout* grid, const QString& label) {
    const int row = grid->rowCount();
    grid->addWidget(new QLabel(label, &page), row, 0, 1, 3);
    auto* box = new QHBoxLayout;
    const char* names[] = {"X=", "Y=", "Z="};
    for (int i = 0; i < 3; ++i) {
      box->addWidget(new QLabel(QString::fromLatin1(names[i]), &page));
      edits[i] = new QLineEdit(&page);
      box->addWidget(edits[i]);
    }
    apply = new QPushButton(QStringLiteral(">>"), &page);
    apply->setFixedWidth(32);
    box->addWidget(apply);
    grid->addLayout(box, row + 1, 0, 1, 3);
  }
  void Show(const Vec3& v) {
    const float c[] = {v.x, v.y, v.z};
    for (int i = 0; i < 3; ++i) edits[i]->setText(FormatNumber(c[i]));
  }

  QLineEdit* edits[3];
  QPushButton* apply;
};

// Base of the camera pages. None of its helpers keeps a camera pointer between calls: each asks
// Camera() again, because the view may show another camera by then, or none.
class CameraPage : public PropertyPage {
 public:
  using PropertyPage::PropertyPage;

 protected:
  // Changes the camera shown, as one step of its document.
  void ChangeCamera(const std::function<bool(CCamera&)>& change, unsigned after) {
    // The callback returns false when there is no camera or when change declines, which tells
    // Change that nothing was altered. Callers capture their locals by reference in change, so it
    // has to run before this call returns.
    Change(
        [&](CQwellDoc&) {
          CCamera* camera = Camera();
          return camera && change(*camera);
        },
        after);
  }
  // The value read through get, with the camera; none without one.
  std::function<std::optional<double>()> FromCamera(const std::function<double(CCamera&)>& get) {
    // The returned function outlives this call, so it holds its own copy of get, and it looks the
    // camera up on each reading.
    return [this, get]() -> std::optional<double> {
      if (CCamera* camera = Camera()) return get(*camera);
      return std::nullopt;
    };
  }
  std::optional<Vec3> ReadVector(const VectorRow& row, const QString& field) {
    float c[3];
    for (int i = 0; i < 3; ++i) {
      // The first field without a usable number ends the reading, so a caller gets all three
      // components or none and never applies half a vector.
      const std::optional<double> v = ReadNumber(row.edits[i], field, FieldRange::kAnyNumber);
      if (!v) return std::nullopt;
      c[i] = float(*v);
    }
    return Vec3{c[0], c[1], c[2]};
  }
};

class GeneralPage final : public CameraPage {
 public:
  explicit GeneralPage(MainFrame& frame) : CameraPage(frame, QStringLiteral("General")) {
    names_ = new QComboBox(this);
    names_->setObjectName(QStringLiteral("cameraNames"));
    names_->setEditable(true);
    // Typed text renames the current camera. Without NoInsert, pressing Return would also add the
    // text to the list as a new item, and the items would no longer match the cameras by index.
    names_->setInsertPolicy(QComboBox::NoInsert);
    AddRow(QStringLiteral("Select or edit camera name:"), names_);
    connect(names_->lineEdit(), &QLineEdit::editingFinished, this, [this] { Rename(names_->currentText()); });
    // The activated signal comes only from a choice by the user, so the loader can call
    // setCurrentIndex without switching the view again. Adding 3 undoes the subtraction in
    // ShownCamera.
    connect(names_, &QComboBox::activated, this, [this](int k) {
      if (SimulationView* view = View(); view && Camera()) {
        view->SetViewIndex(3 + k);
        emit reloadRequested();
      }
    });

    AddLongText(QStringLiteral("About this camera:"), [this](CQwellDoc&) -> std::string* {
      CCamera* camera = Camera();
      return camera ? &camera->description : nullptr;
    });

    planeView_ = new QCheckBox(QStringLiteral("Plane view"), this);
    axis_ = new QComboBox(this);
    axis_->addItems({QStringLiteral("Front view"), QStringLiteral("Side view"), QStringLiteral("Top view")});
    AddRow({}, planeView_);
    AddRow({}, axis_);
    connect(planeView_, &QCheckBox::clicked, this, [this](bool on) {
      ChangeCamera(
          [on](CCamera& camera) {
            camera.planeView = on ? 1 : 0;
            return true;
          },
          kViews);
      UpdateAxis();
    });
    connect(axis_, &QComboBox::activated, this, [this](int choice) {
      // Maps the order of the list to the axis number kept in the camera: front is 2, side is 0,
      // top is 1. The loader below holds the inverse mapping, so the two must be changed together.
      static constexpr int kAxisOf[] = {2, 0, 1};
      ChangeCamera(
          [choice](CCamera& camera) {
            camera.planeAxis = kAxisOf[choice];
            return true;
          },
          kViews);
      UpdateAxis();
    });
    // The row after the last one takes all spare height and keeps the controls at the top. This
    // has to follow every call that adds a row, or the stretch would fall on a row in use.
    grid_->setRowStretch(grid_->rowCount(), 1);

    AddLoader([this] {
      CCamera* camera = Camera();
      const CQwellDoc* doc = Doc();
      setEnabled(camera != nullptr);
      if (!camera || !doc) return;
      // The list is rebuilt in the order of doc->cameras before the current index is set, since
      // that index counts through the same list.
      names_->clear();
      for (const auto& c : doc->cameras) names_->addItem(ToQString(c->name));
      names_->setCurrentIndex(ShownCamera(*View(), *doc));
      planeView_->setChecked(camera->planeView != 0);
      axis_->setCurrentIndex(camera->planeAxis == 2 ? 0 : camera->planeAxis == 1 ? 2 : 1);
    });
  }

 private:
  void Rename(const QString& name) {
    const std::string text = name.toStdString();
    ChangeCamera(
        [&](CCamera& camera) {
          // The end of editing is also signalled when the field merely loses the focus, so an
          // unchanged name is turned down here and does not count as a change.
          if (camera.name == text) return false;
          camera.name = text;
          return true;
        },
        kNothing);
    frame_.FillViewModeList(Document(), true);
    // Only the text of the shown camera's item is replaced, which keeps the list in step with the
    // new name without a reload of the page.
    if (CQwellDoc* doc = Doc(); doc && Camera()) names_->setItemText(ShownCamera(*View(), *doc), name);
  }
  void UpdateAxis() {
    // Sets the index the view already has. The call is made for what SetViewIndex does to the view
    // after a plane setting has changed, not to go to another camera.
    if (SimulationView* view = View()) view->SetViewIndex(view->ViewIndex());
  }

  QComboBox* names_;
  QCheckBox* planeView_;
  QComboBox* axis_;
};

class LookFromPage final : public CameraPage {
 public:
  explicit LookFromPage(MainFrame& frame) : CameraPage(frame, QStringLiteral("Look from")) {
    auto* selected = new QCheckBox(QStringLiteral("Look from selected object"), this);
    AddRow({}, selected);
    // The new state of the box is ignored: the command decides what happens, and the reload then
    // sets the tick from the camera's own mode and object.
    connect(selected, &QCheckBox::clicked, this, [this] {
      frame_.Commands().Execute(cmd::kLookFrom);
      emit reloadRequested();
    });
    AddLoader([this, selected] {
      CCamera* camera = Camera();
      selected->setChecked(camera && camera->lookFromMode == LookFromObject && camera->lookFromObject);
    });

    zoom_ = AddSlider(
        QStringLiteral("Zoom:"), SheetSlider::Kind::Log, [this] { return Camera() ? double(Camera()->zoom) : 0.0; },
        [this](double value) {
          // The slider and the number field below edit the same zoom. A value outside the positive
          // range is refused without touching the camera, and Load() follows in either case so
          // that the controls show the zoom the camera really has.
          ChangeCamera(
              [value](CCamera& camera) {
                if (!InRange(FieldRange::kPositive, value)) return false;
                camera.zoom = float(value);
                return true;
              },
              kViews);
          Load();
        });
    zoom_->setObjectName(QStringLiteral("zoomSlider"));
    AddNumber(
        QStringLiteral("Zoom:"), FieldRange::kPositive, FromCamera([](CCamera& c) { return double(c.zoom); }),
        [this](CQwellDoc&, double v) {
          if (CCamera* camera = Camera()) camera->zoom = float(v);
        },
        kViews);

    lockMagn_ = new QCheckBox(QStringLiteral("Lock magn"), this);
    lockMagn_->setObjectName(QStringLiteral("lockMagn"));
    AddRow({}, lockMagn_);
    AddButton(QStringLiteral("Pick focus"), [this] { PickFocus(); });

    auto* moves = new QHBoxLayout;
    // Each button moves the camera the way it says: in towards what it looks at, up, or to its
    // right. A swing of a negative angle takes the eye up or to the right.
    const struct {
      const char* text;
      int axis;  // 0 in/out, 1 up/down, 2 right/left
      int delta;
    } kMoves[] = {{"in", 0, -1}, {"out", 0, 1}, {"up", 1, -1}, {"dn", 1, 1}, {"rt", 2, -1}, {"lt", 2, 1}};
    for (const auto& m : kMoves) {
      auto* button = new QToolButton(this);
      button->setText(QString::fromLatin1(m.text));
      button->setObjectName(QStringLiteral("move_%1").arg(QString::fromLatin1(m.text)));
      // Holding a button down repeats its click, and each repeat is a full step through Move.
      button->setAutoRepeat(true);
      moves->addWidget(button);
      // The axis and delta are copied into the handler, because kMoves is local to the constructor
      // and is gone by the time a button is clicked.
      connect(button, &QToolButton::clicked, this, [this, axis = m.axis, delta = m.delta] { Move(axis, delta); });
    }
    const int row = grid_->rowCount();
    grid_->addWidget(new QLabel(QStringLiteral("Move:"), this), row, 0);
    grid_->addLayout(moves, row, 1, 1, 2);

    position_ = std::make_unique<VectorRow>(*this, grid_, QStringLiteral("Camera Position"));
    connect(position_->apply, &QPushButton::clicked, this, [this] {
      if (!Camera()) return;
      // All fields are read before the change begins, so an entry that is refused leaves the
      // camera as it was.
      const std::optional<Vec3> p = ReadVector(*position_, QStringLiteral("Camera Position"));
      if (!p) return;
      ChangeCamera(
          [&](CCamera& camera) {
            camera.SetLookFromPoint(*p);
            return true;
          },
          kViews | kReload);
    });
    AddLoader([this] {
      CCamera* camera = Camera();
      setEnabled(camera != nullptr);
      if (!camera) return;
      Vec3 dir = camera->GetDirection();
      position_->Show(camera->GetLookFrom(&dir));
    });
    grid_->setRowStretch(grid_->rowCount(), 1);
  }

  // "Move:": in and out change the focus distance (the orbit's radius when the camera orbits)
  // by 2 % a click; the others swing the camera round what it looks at.
  void Move(int axis, int delta) {
    const bool lock = lockMagn_->isChecked();
    ChangeCamera(
        [&](CCamera& camera) {
          if (axis == 0) {
            // "in" gives a factor of 0.98 and "out" 1.02, so a distance of 50 becomes 49 or 51. As
            // steps multiply, a positive distance never reaches zero by subtraction, and "in"
            // followed by "out" gives 49.98 rather than exactly 50.
            const float f = 1.0f + kMoveStep * float(delta);
            if (camera.lookFromMode == LookFromOrbit) {
              camera.orbitRadius *= f;
            } else {
              camera.Dolly(camera.focusDistance * f, lock, true);
            }
          } else {
            // The angle is 0.02 with the sign of delta; the flag is true for "rt" and "lt" and
            // false for "up" and "dn".
            camera.Orbit(kMoveStep * float(delta), axis == 2);
          }
          return true;
        },
        kViews);
    // The move has changed the eye position, so the position fields have to be read again.
    emit reloadRequested();
  }

 private:
  void PickFocus() {
    CQwellDoc* doc = Doc();
    if (!Camera() || !doc) return;
    // This comes before the change because the callback follows doc->selection, which needs
    // something selected. With nothing selected there is only a beep and the camera stays
    // untouched.
    if (doc->SelectedObjects().empty()) {
      PickBeep();
      return;
    }
    ChangeCamera(
        [doc](CCamera& camera) {
          Vec3 dir = camera.GetDirection();
          const Vec3 eye = camera.GetLookFrom(&dir);
          Vec3 target;
          doc->selection->GetPosition(&target);
          // Only the distance is set: an eye at (0, 0, 0) and an object at (3, 4, 0) give 5. The
          // camera does not turn, so an object off to the side stays there.
          camera.focusDistance = (target - eye).Length();
          return true;
        },
        kViews);
  }

  SheetSlider* zoom_;
  QCheckBox* lockMagn_;
  std::unique_ptr<VectorRow> position_;
};

class LookAtPage final : public CameraPage {
 public:
  explicit LookAtPage(MainFrame& frame) : CameraPage(frame, QStringLiteral("Look at")) {
    auto* selected = new QCheckBox(QStringLiteral("Set to look at selected object"), this);
    AddRow({}, selected);
    connect(selected, &QCheckBox::clicked, this, [this] {
      frame_.Commands().Execute(cmd::kLookAt);
      emit reloadRequested();
    });
    auto* backwards = new QCheckBox(QStringLiteral("Look backwards"), this);
    AddRow({}, backwards);
    connect(backwards, &QCheckBox::clicked, this, [this](bool on) {
      ChangeCamera(
          [on](CCamera& camera) {
            // The camera stores the opposite of the tick: looking backwards is forward == 0, and
            // the loader tests for the same value.
            camera.forward = on ? 0 : 1;
            return true;
          },
          kViews | kReload);
    });
    for (const bool horizontal : {true, false}) {
      auto* pan = AddSlider(
          horizontal ? QStringLiteral("Horizontal Pan:") : QStringLiteral("Vertical Pan:  down / up"),
          SheetSlider::Kind::Angle, [] { return 0.0; },
          [this, horizontal](double change) {
            ChangeCamera(
                [&](CCamera& camera) {
                  camera.Turn(float(horizontal ? change : -change), horizontal);
                  return true;
                },
                kViews);
          });
      pan->setObjectName(horizontal ? QStringLiteral("horizontalPan") : QStringLiteral("verticalPan"));
    }
    direction_ = std::make_unique<VectorRow>(*this, grid_, QStringLiteral("LookAt Direction"));
    connect(direction_->apply, &QPushButton::clicked, this, [this] {
      if (!Camera()) return;
      const std::optional<Vec3> d = ReadVector(*direction_, QStringLiteral("LookAt Direction"));
      if (!d) return;
      // The vector (0, 0, 0) points nowhere, so it is turned down with a message before
      // SetDirection can get it. Any other length is accepted; the vector need not be of unit
      // length here.
      if (d->Length() == 0.0f) {
        GlobalContext().notifier->MessageBox("LookAt Direction needs a direction that is not zero.", MessageButtons::Ok,
                                             MessageIcon::Warning);
        return;
      }
      ChangeCamera(
          [&](CCamera& camera) {
            camera.SetDirection(*d);
            return true;
          },
          kViews | kReload);
    });
    AddLoader([this, selected, backwards] {
      CCamera* camera = Camera();
      setEnabled(camera != nullptr);
      if (!camera) return;
      // The tick needs both the mode and an object: a camera in object mode with no object shows
      // as unticked.
      selected->setChecked(camera->lookAtMode == LookAtObject && camera->lookAtObject);
      backwards->setChecked(camera->forward == 0);
      direction_->Show(camera->GetDirection());
    });
    grid_->setRowStretch(grid_->rowCount(), 1);
  }

 private:
  std::unique_ptr<VectorRow> direction_;
};

}  // namespace

// Each call makes a fresh set of pages, in the order listed. They are handed over as plain
// pointers and nothing here keeps or deletes them.
std::vector<PropertyPage*> MakeCameraPages(MainFrame& frame) {
  return {new GeneralPage(frame), new LookFromPage(frame), new LookAtPage(frame)};
}

}  // namespace qw
