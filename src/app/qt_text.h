#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace qw {

// Strings in documents are 8-bit. Text typed in this program is UTF-8; names in older
// files may be Latin-1, so bytes that are not valid UTF-8 are read as Latin-1.
QString ToQString(std::string_view text);
std::string ToStdString(const QString& text);

}  // namespace qw
