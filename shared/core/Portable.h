#pragma once
// The portable-mode marker "Portable.txt" next to the executables.
#include <QByteArray>
#include <QString>

namespace korvana {

inline constexpr const char* kPortableMarkerName = "Portable.txt";
inline constexpr const char* kPortableMarkerLine = "Started as portable";

// exeFolder + "/Portable.txt".
QString PortableMarkerPath(const QString& exeFolder);
bool PortableMarkerExists(const QString& exeFolder);

// The marker's exact bytes: "Started as portable" and CR LF in the system code page (UTF-8, no mark).
QByteArray PortableMarkerBytes();

// Writes the marker (atomically) when it is missing; true when it exists afterwards.
bool EnsurePortableMarker(const QString& exeFolder, QString* error = nullptr);
// Deletes the marker; true when it is gone afterwards (also when it never existed).
bool RemovePortableMarker(const QString& exeFolder);

}  // namespace korvana
