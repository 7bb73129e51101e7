/*
 * Looks for the guide's first page on disk before giving out an address, served or local, and
 * takes the first folder that holds it.
 */
#include "app/help_pages.h"

#include <QFileInfo>

namespace qw {

namespace {

constexpr const char* kFirstPage = "/help/index.html";

// Without the check for an empty folder, the path tested would be "/help/index.html" at the root
// of the file system.
bool HoldsGuide(const QString& webDirectory) {
  return !webDirectory.isEmpty() && QFileInfo::exists(webDirectory + QLatin1String(kFirstPage));
}

}  // namespace

std::optional<QUrl> HelpAddress(std::optional<int> servedPort, const QString& servedDirectory,
                                const QString& dataDirectory) {
  if (servedPort && HoldsGuide(servedDirectory))
    return QUrl(QStringLiteral("http://127.0.0.1:%1/help/").arg(*servedPort));
  const QString installed = dataDirectory.isEmpty() ? QString() : dataDirectory + QStringLiteral("/web");
  for (const QString& directory : {servedDirectory, installed}) {
    if (HoldsGuide(directory)) return QUrl::fromLocalFile(directory + QLatin1String(kFirstPage));
  }
  return std::nullopt;
}

}  // namespace qw
