// atomic-write-probe PATH BYTES [loop]: writes BYTES bytes to PATH with WriteFileAtomic, once or
// until killed. The atomic-write tests run it under strace and kill it mid-write.
#include <QByteArray>
#include <QString>
#include <cstdlib>

#include "platform/text/AtomicFile.h"

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const QString path = QString::fromLocal8Bit(argv[1]);
  QByteArray bytes(std::atoi(argv[2]), 'x');
  const bool loop = argc > 3 && QByteArray(argv[3]) == "loop";
  for (int round = 0;; ++round) {
    bytes[0] = char('a' + round % 26);
    if (!korvana::WriteFileAtomic(path, bytes)) return 1;
    if (!loop) return 0;
  }
}
