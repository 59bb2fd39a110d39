#include "viewer/metadata/core/PaneTexts.h"

#include <QFile>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cstring>

#include <zlib.h>

namespace korvana::viewer::metadata {

namespace {

constexpr int kLabelLength = 50;

void Add(XmpTree* tree, int depth, const QString& label, int type) {
  tree->nodes.append({depth, label.left(kLabelLength), type});
}

bool Inflate(const QByteArray& in, QByteArray* out) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return false;
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.constData()));
  z.avail_in = uInt(in.size());
  char buffer[16384];
  int rc = Z_OK;
  // A text chunk larger than 16 MB is not shown (a decompression bomb).
  while (rc == Z_OK && out->size() < (16 << 20)) {
    z.next_out = reinterpret_cast<Bytef*>(buffer);
    z.avail_out = sizeof buffer;
    rc = inflate(&z, Z_NO_FLUSH);
    out->append(buffer, qsizetype(sizeof buffer - z.avail_out));
  }
  inflateEnd(&z);
  return rc == Z_STREAM_END;
}

}  // namespace

XmpTree BuildXmpTree(const QByteArray& packet) {
  XmpTree tree;
  QXmlStreamReader xml(packet);
  int depth = 0;
  QStringList open;  // local names of the open elements
  while (!xml.atEnd()) {
    switch (xml.readNext()) {
      case QXmlStreamReader::StartElement: {
        Add(&tree, depth, xml.qualifiedName().toString(), 1);
        for (const QXmlStreamNamespaceDeclaration& ns : xml.namespaceDeclarations()) {
          const QString name = ns.prefix().isEmpty() ? QStringLiteral("xmlns")
                                                     : QStringLiteral("xmlns:") + ns.prefix().toString();
          Add(&tree, depth + 1, QStringLiteral("@%1=%2").arg(name, ns.namespaceUri().toString()), 2);
        }
        for (const QXmlStreamAttribute& a : xml.attributes())
          Add(&tree, depth + 1, QStringLiteral("@%1=%2").arg(a.qualifiedName().toString(), a.value().toString()), 2);
        open << xml.name().toString();
        ++depth;
        break;
      }
      case QXmlStreamReader::EndElement:
        --depth;
        if (!open.isEmpty()) open.removeLast();
        break;
      case QXmlStreamReader::Characters: {
        if (xml.isWhitespace()) break;
        const QString text = xml.text().toString();
        Add(&tree, depth, text.isEmpty() ? open.value(open.size() - 1) + QStringLiteral(" (empty text)") : text,
            xml.isCDATA() ? 4 : 3);
        break;
      }
      case QXmlStreamReader::Comment:
        Add(&tree, depth, xml.text().toString(), 8);
        break;
      case QXmlStreamReader::ProcessingInstruction:
        Add(&tree, depth, xml.processingInstructionTarget().toString(), 7);
        break;
      case QXmlStreamReader::DTD:
        Add(&tree, depth, xml.dtdName().toString(), 10);
        break;
      default:
        break;
    }
  }
  if (xml.hasError()) tree.error = xml.errorString();
  return tree;
}

QString XmpTreeText(const XmpTree& tree) {
  QString out;
  for (const XmpTreeNode& n : tree.nodes) out += QString(n.depth, u'\t') + n.label + QStringLiteral("\r\n");
  return out;
}

QString CommaTextLine(const QStringList& cells) {
  QStringList out;
  for (const QString& c : cells) {
    bool quote = false;
    for (QChar ch : c) quote = quote || ch.unicode() <= 32 || ch == u',' || ch == u'"';
    if (!quote) {
      out << c;
      continue;
    }
    QString q = c;
    q.replace(u'"', QStringLiteral("\"\""));
    out << u'"' + q + u'"';
  }
  return out.join(u',');
}

QList<QPair<QString, QString>> PngTextChunks(const QByteArray& png) {
  QList<QPair<QString, QString>> out;
  static const char kSig[] = "\x89PNG\r\n\x1a\n";
  if (png.size() < 8 || std::memcmp(png.constData(), kSig, 8) != 0) return out;
  qsizetype i = 8;
  while (i + 12 <= png.size()) {
    const quint32 len = qFromBigEndian<quint32>(png.constData() + i);
    const QByteArray type = png.mid(i + 4, 4);
    if (len > quint32(png.size() - i - 12)) break;
    const QByteArray data = png.mid(i + 8, qsizetype(len));
    i += 12 + qsizetype(len);
    if (type == "IEND") break;
    const qsizetype nul = data.indexOf('\0');
    if (nul < 1) continue;
    const QString key = QString::fromLatin1(data.left(nul));
    if (type == "tEXt") {
      out.append({key, QString::fromLatin1(data.mid(nul + 1))});
    } else if (type == "zTXt") {
      QByteArray text;
      if (data.size() > nul + 2 && data[nul + 1] == 0 && Inflate(data.mid(nul + 2), &text))
        out.append({key, QString::fromLatin1(text)});
    } else if (type == "iTXt") {
      if (data.size() < nul + 3) continue;
      const bool compressed = data[nul + 1] != 0;
      const qsizetype lang = data.indexOf('\0', nul + 3);
      if (lang < 0) continue;
      const qsizetype translated = data.indexOf('\0', lang + 1);
      if (translated < 0) continue;
      QByteArray text = data.mid(translated + 1);
      if (compressed) {
        QByteArray inflated;
        if (!Inflate(text, &inflated)) continue;
        text = inflated;
      }
      out.append({key, QString::fromUtf8(text)});
    }
  }
  return out;
}

QList<QPair<QString, QString>> PngTextChunksOfFile(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  // Text chunks of interest lie in the first few megabytes; a huge file is read no further.
  return PngTextChunks(f.read(qint64(64) << 20));
}

}  // namespace korvana::viewer::metadata
