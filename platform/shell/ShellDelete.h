#pragma once
// Deleting the items of a shell view: to the trash, or for good. The confirmation rules: deleting
// for good always asks; moving to the trash asks when a folder is among the items (a folder takes
// everything below it); plain files go to the trash without a question. Headless; GUI thread or
// any other.
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/shell/ShellNamespace.h"

namespace korvana::shell {

// The question to ask (Yes/No) before the items go, or "" when none is asked. Only file-system
// items count.
QString DeleteQuestion(const std::vector<TNamespace>& items, bool permanent);

struct TDeleteOutcome {
  QStringList deleted;
  QStringList failed;
  QString error;  // the message for the first failure
  bool ok() const { return failed.isEmpty(); }
};
// Deletes every path: into the trash, or for good (a folder with everything below it; a link is
// removed as the link itself). Goes on after a failure.
TDeleteOutcome DeleteItems(const QStringList& paths, bool permanent);

}  // namespace korvana::shell
