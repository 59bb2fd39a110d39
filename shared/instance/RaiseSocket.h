#pragma once
// Internal to the guard: where a registered process listens for raise requests.
//
// The address is in the abstract socket namespace (no file, gone with the process): "korvana-raise-",
// a hash of the record's shared-memory name (so it is scoped to the session as the record is), "-" and
// the window handle. The message is "raise\n"; the listener accepts it only from a process of the
// same user.
#include <QByteArray>
#include <QString>

#include "shared/instance/CheckPrevious.h"

namespace korvana {

QByteArray RaiseSocketAddress(const QString& name, InstanceWindowHandle handle);

// A listening, non-blocking, close-on-exec socket bound to address; -1 on failure.
int OpenRaiseListenSocket(const QByteArray& address);

}  // namespace korvana
