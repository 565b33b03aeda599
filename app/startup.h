#pragma once
// Start-up checks made before the main window is created.

#include <QString>

namespace corvane::app {

// Finds "Dbase_01.mdb" where refdata::ProgramFileLocations looks (the current
// directory, `programDir`, then its ../share/corvane) and checks that it can
// be read. Returns its path, or an empty string with
// `error` set to a message that names the file and the places looked in.
QString findReferenceDatabase(const QString &programDir, QString *error);

}  // namespace corvane::app
