#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace qw {

// The program's file dialogs. They open in the folder a dialog last chose a file in, kept
// between runs ("Settings"/"LastFolder"), and a name typed without an extension gets the one
// of the kind of file chosen, so that the Open dialog, which shows only that kind, finds it.
namespace FileDialogs {

// A file to open; empty when cancelled.
QString AskOpen(QWidget* parent, const QString& title, const QString& filters);
// A file to write, of one of the kinds in filters ("Quarkwell Files (*.qw)", ...), suggesting
// suggested: a bare name opens in the last folder, a path in its own. Empty when cancelled.
QString AskSave(QWidget* parent, const QString& title, const QStringList& filters, const QString& suggested);

// path with the extension of filter's first pattern when its name has none: "lesson" with
// "Quarkwell Files (*.qw)" is "lesson.qw"; a name with an extension stays as it is.
QString WithExtension(const QString& path, const QString& filter);

QString LastFolder();
// Remembers the folder of the file chosen.
void RememberFolderOf(const QString& path);

}  // namespace FileDialogs

}  // namespace qw
