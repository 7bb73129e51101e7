/*
 * Checks that the binary record fixtures, their JSON listing, the packer and the parser agree. For
 * each entry, FromFields turns the listed values into a ControlRecord, which is packed and
 * compared with the file's 168 bytes. The file is then parsed, and must either be refused for the
 * listed reason or give a record that packs to the same bytes.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

#include "link/control_record.h"

namespace qw {
namespace {

// The record a fixture's field values describe.
ControlRecord FromFields(const QJsonObject& f) {
  // A field missing from the listing reads as 0 or an empty text, so an entry need name only the
  // fields it sets.
  auto i = [&f](const char* name) { return std::int32_t(f.value(QLatin1String(name)).toInteger()); };
  auto u = [&f](const char* name) { return std::uint32_t(f.value(QLatin1String(name)).toInteger()); };
  // JSON has no NaN or infinity, so the listing writes them as strings: "NaN" gives NaN and every
  // other string gives positive infinity.
  auto x = [&f](const char* name) {
    const QJsonValue v = f.value(QLatin1String(name));
    if (v.isString()) return v.toString() == u"NaN" ? NAN : INFINITY;
    return float(v.toDouble());
  };
  auto s = [&f](const char* name) { return f.value(QLatin1String(name)).toString().toStdString(); };
  ControlRecord r;
  r.controlWindow = u("controlWindow");
  r.messageType = i("messageType");
  r.FileTitle = s("FileTitle");
  r.colour = u("colour");
  r.bUseBGColour = i("bUseBGColour");
  r.value = x("value");
  r.parameterId = i("parameterId");
  r.FillColour = u("FillColour");
  r.bUseFillColour = i("bUseFillColour");
  r.ScaleView = x("ScaleView");
  r.ViewName = s("ViewName");
  r.bLogRadius = i("bLogRadius");
  r.propRadius = x("propRadius");
  r.propRadius2 = x("propRadius2");
  r.ArrowMax = x("ArrowMax");
  r.LogScale = x("LogScale");
  r.bDrawOrbits = i("bDrawOrbits");
  r.bRedraw = i("bRedraw");
  r.bReadArrowLog = i("bReadArrowLog");
  r.bShowPlanetDetail = i("bShowPlanetDetail");
  r.bShowPlanetAxis = i("bShowPlanetAxis");
  r.bShowPlanetShadow = i("bShowPlanetShadow");
  r.bShowPlanetLatLong = i("bShowPlanetLatLong");
  r.bDrawLabels = i("bDrawLabels");
  r.bWindowHeight = i("bWindowHeight");
  // This field has only 16 bits, so a listed value outside -32768 to 32767 would wrap: 40000
  // becomes -25536.
  r.nWindowWidth = std::int16_t(i("nWindowWidth"));
  r.floatData = x("floatData");
  r.longData = i("longData");
  return r;
}

// Every fixture is the record its listed field values pack to, so that a control that packs
// those values sends these bytes. Texts of 32 characters have no room for their NUL: those
// files hold the 32 characters whole, and the program refuses them.
TEST(RecordFixtures, EachFileHoldsTheFieldsItsListingGives) {
  QFile listing(QStringLiteral(QW_RECORD_FIXTURES "/records.json"));
  ASSERT_TRUE(listing.open(QIODevice::ReadOnly));
  const QJsonArray records =
      QJsonDocument::fromJson(listing.readAll()).object().value(QStringLiteral("records")).toArray();
  // A listing that is malformed or lacks "records" gives an empty array, and the loop below would
  // then pass without checking a file.
  ASSERT_FALSE(records.isEmpty());
  for (const QJsonValue entry : records) {
    const QJsonObject e = entry.toObject();
    const QString name = e.value(QStringLiteral("name")).toString();
    QFile file(QStringLiteral(QW_RECORD_FIXTURES "/") + e.value(QStringLiteral("file")).toString());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    const QByteArray bytes = file.readAll();
    const ControlRecord fields = FromFields(e.value(QStringLiteral("fields")).toObject());
    RecordBytes packed = PackRecord(fields);
    // The packer cuts a text to 31 characters; a 32-character fixture keeps its last one.
    for (std::size_t at : {std::size_t(39), std::size_t(99)}) packed[at] = std::uint8_t(bytes[qsizetype(at)]);
    // Bytes 39 and 99 were just taken from the file, so this compares the other 166; a missing NUL
    // at either place is left to the parse below.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(packed.data()), 168), bytes) << name.toStdString();

    ControlRecord parsed;
    const RecordFault fault =
        ParseRecord(std::span(reinterpret_cast<const std::uint8_t*>(bytes.constData()), 168), parsed);
    // An entry with no reason, or one not named below, must parse without a fault.
    const QString refused = e.value(QStringLiteral("refused")).toString();
    if (refused == u"text without NUL") {
      EXPECT_EQ(fault, RecordFault::TextWithoutNul) << name.toStdString();
    } else if (refused == u"not a finite number") {
      EXPECT_EQ(fault, RecordFault::NotFinite) << name.toStdString();
    } else {
      ASSERT_EQ(fault, RecordFault::None) << name.toStdString();
      // Compares packed bytes rather than fields, against a fresh packing without the two patched
      // bytes: an accepted record has its NULs in place, so nothing may differ.
      EXPECT_EQ(PackRecord(parsed), PackRecord(fields)) << name.toStdString();
    }
  }
}

}  // namespace
}  // namespace qw
