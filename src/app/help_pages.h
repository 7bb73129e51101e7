#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace qw {

// The user guide's first page. While the link serves pages on `servedPort` from
// `servedDirectory` and that folder holds the guide, its address there, so that it opens as
// any page the program serves; else the guide's file itself, from the served folder or the
// program's data folder. None when neither holds it.
std::optional<QUrl> HelpAddress(std::optional<int> servedPort, const QString& servedDirectory,
                                const QString& dataDirectory);

}  // namespace qw
