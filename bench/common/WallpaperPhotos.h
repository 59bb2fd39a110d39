#pragma once
// The benchmarks' real photos: the JPEG files below /usr/share/wallpapers (plasma-workspace-
// wallpapers) and /usr/share/backgrounds (gnome-backgrounds), each file once (links that lead to a
// file already found are left out), sorted.
#include <QDirIterator>
#include <QFileInfo>
#include <QStringList>
#include <set>

namespace korvana::bench {

inline QStringList FindWallpaperPhotos() {
  QStringList photos;
  std::set<QString> seen;
  for (const char* root : {"/usr/share/wallpapers", "/usr/share/backgrounds"}) {
    QDirIterator it(QString::fromLatin1(root), {"*.jpg", "*.jpeg", "*.JPG", "*.JPEG"}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const QString path = it.next();
      if (seen.insert(QFileInfo(path).canonicalFilePath()).second) photos << path;
    }
  }
  photos.sort();
  return photos;
}

}  // namespace korvana::bench
