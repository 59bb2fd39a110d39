#pragma once
// Helpers for tests: a private folder per process and small file utilities.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace korvana::test {

// The folder that stands for HOME in this test process (created by the test main, removed at exit).
QString homeDir();

// A fresh, empty folder below homeDir(), removed at process exit.
QString freshDir(const QString& name);

QByteArray readAll(const QString& path);
void writeAll(const QString& path, const QByteArray& bytes);

// The bytes of the suite's list files written independently of the code under test: the mark FF FE,
// then each line in UTF-16LE followed by CR LF.
QByteArray Utf16Lines(const QStringList& lines);

// Folder of the built programs (build/bin) and of the source tree.
QString binDir();
QString sourceDir();

}  // namespace korvana::test
