#pragma once
// Test helper: stub programs that record how they were started (see stub/LaunchStub.cpp).
#include <QList>
#include <QString>
#include <QStringList>

namespace korvana::test {

// Copies the stub into folder under name (executable) and returns its path.
QString InstallStub(const QString& folder, const QString& name);

// The argument vectors of the stub's runs so far, in order.
QList<QStringList> StubCalls(const QString& stubPath);

// Waits until the stub has been run at least count times (or timeoutMs passed) and returns the calls.
QList<QStringList> WaitForStubCalls(const QString& stubPath, int count = 1, int timeoutMs = 15000);

}  // namespace korvana::test
