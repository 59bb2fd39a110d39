// Writes the Editor's shipped curve presets and frame masks into the folder given as the argument.
#include <QGuiApplication>
#include <cstdio>

#include "editor/adjust/assets/AdjustAssets.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: MakeAdjustAssets FOLDER\n");
    return 2;
  }
  QString error;
  if (!korvana::editor::adjust::WriteAdjustAssets(QString::fromLocal8Bit(argv[1]), &error)) {
    std::fprintf(stderr, "MakeAdjustAssets: %s\n", qPrintable(error));
    return 1;
  }
  return 0;
}
