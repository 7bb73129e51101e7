/*
 * Keeps settings in a QSettings INI file, addressing each value by a path made of section and key.
 * Text passes through the UTF-8 conversions of qt_text on the way in and out, while binary values
 * are stored as byte arrays. Both writers sync before they return.
 */
#include "app/qt_settings_store.h"

#include <QByteArray>
#include <QStringList>

#include "app/qt_text.h"

namespace qw {

namespace {

// QSettings takes the slash as the group separator: "Recent File List" and "File1" give "Recent
// File List/File1", the key File1 in that section.
QString KeyPath(const std::string& section, const std::string& key) {
  return ToQString(section) + QLatin1Char('/') + ToQString(key);
}

}  // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quarkwell"), QStringLiteral("Quarkwell")) {}

std::string QtSettingsStore::GetString(const std::string& section, const std::string& key,
                                       const std::string& fallback) const {
  const QVariant value = settings_.value(KeyPath(section, key));
  // Only a missing key yields the fallback; a stored empty text is returned as empty.
  if (!value.isValid()) return fallback;
  // An INI value with unquoted commas (a hand-edited "WindowPos", say) reads as a list.
  if (value.typeId() == QMetaType::QStringList) return ToStdString(value.toStringList().join(QLatin1Char(',')));
  return ToStdString(value.toString());
}

void QtSettingsStore::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  settings_.setValue(KeyPath(section, key), ToQString(value));
  settings_.sync();
}

std::vector<std::uint8_t> QtSettingsStore::GetBinary(const std::string& section, const std::string& key) const {
  // A missing key converts to an empty array, so callers can't tell it from stored empty data.
  const QByteArray bytes = settings_.value(KeyPath(section, key)).toByteArray();
  return {bytes.begin(), bytes.end()};
}

void QtSettingsStore::WriteBinary(const std::string& section, const std::string& key,
                                  const std::vector<std::uint8_t>& value) {
  // The explicit length keeps zero bytes inside the data.
  settings_.setValue(KeyPath(section, key),
                     QByteArray(reinterpret_cast<const char*>(value.data()), qsizetype(value.size())));
  settings_.sync();
}

}  // namespace qw
