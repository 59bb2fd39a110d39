#include "viewer/export/core/FileListExport.h"

#include <QFileInfo>

#include "platform/text/TextCodec.h"

namespace korvana::viewer {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

QString Cell(const ExportTable::Row& row, int column) {
  return column < row.cells.size() ? row.cells.at(column) : QString();
}

int DeepestLevel(const ExportTable& table) {
  int deepest = 0;
  for (const auto& row : table.rows) deepest = qMax(deepest, row.level);
  return deepest;
}

QString QuotedIfNeeded(const QString& text, QChar separator) {
  const bool quote = text.contains(separator) || text.contains(QLatin1Char('"')) ||
                     text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
  if (!quote) return text;
  QString inner = text;
  inner.replace(QLatin1String("\""), QLatin1String("\"\""));
  return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString HtmlEscape(const QString& text) {
  QString out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    switch (c.unicode()) {
      case '&': out += QLatin1String("&amp;"); break;
      case '<': out += QLatin1String("&lt;"); break;
      case '>': out += QLatin1String("&gt;"); break;
      case '"': out += QLatin1String("&quot;"); break;
      case '\'': out += QLatin1String("&#39;"); break;
      default: out += c;
    }
  }
  return out;
}

// RTF text of a cell: the RTF specials escaped, control characters dropped, everything outside
// 7-bit ASCII as \uN? with N the UTF-16 unit as a signed 16-bit number.
QByteArray RtfEscape(const QString& text) {
  QByteArray out;
  out.reserve(text.size() + 8);
  for (const QChar c : text) {
    const ushort u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u < 0x20 || u == 0x7f) {
      continue;
    } else if (u < 0x80) {
      out += char(u);
    } else {
      out += "\\u";
      out += QByteArray::number(int(qint16(u)));
      out += '?';
    }
  }
  return out;
}

}  // namespace

QStringList ExportFilterCaptions() {
  return {QStringLiteral("HTML file in UTF-8 (*.htm; *.html)"),
          QStringLiteral("Unicode UTF-16 text file (*.uni)"),
          QStringLiteral("Rich text UTF-16 file (*.rtf)"),
          QStringLiteral("Comma separated values ANSI text file (*.csv)"),
          QStringLiteral("Plain ANSI text file (*.txt)")};
}

ExportFilter ExportFilterFromIndex(int index) {
  switch (index) {
    case 1: return ExportFilter::Html;
    case 2: return ExportFilter::Unicode;
    case 3: return ExportFilter::Rtf;
    case 4: return ExportFilter::Csv;
    default: return ExportFilter::Text;
  }
}

QString ExportFileName(const QString& chosen, ExportFilter filter) {
  const int slash = chosen.lastIndexOf(QLatin1Char('/'));
  const int dot = chosen.lastIndexOf(QLatin1Char('.'));
  const bool hasDot = dot > slash;
  if (filter == ExportFilter::Html) return hasDot ? chosen : chosen + QStringLiteral(".html");
  QString extension;
  switch (filter) {
    case ExportFilter::Unicode: extension = QStringLiteral(".uni"); break;
    case ExportFilter::Rtf: extension = QStringLiteral(".rtf"); break;
    case ExportFilter::Csv: extension = QStringLiteral(".csv"); break;
    default: extension = QStringLiteral(".txt"); break;
  }
  return (hasDot ? chosen.left(dot) : chosen) + extension;
}

QString TextExport(const ExportTable& table, QChar separator) {
  const int deepest = DeepestLevel(table);
  const int columns = int(table.captions.size());
  const QString sep(separator);
  QString out;
  for (int c = 0; c < columns; ++c) {
    out += table.captions.at(c);
    if (c == table.mainColumn) out += sep.repeated(deepest);
    if (c + 1 < columns) out += sep;
  }
  out += kCrLf;
  for (const auto& row : table.rows) {
    const int level = qBound(0, row.level, deepest);
    for (int c = 0; c < columns; ++c) {
      const QString text = QuotedIfNeeded(Cell(row, c), separator);
      if (c == table.mainColumn)
        out += sep.repeated(level) + text + sep.repeated(deepest - level);
      else
        out += text;
      if (c + 1 < columns) out += sep;
    }
    out += kCrLf;
  }
  return out;
}

QString HtmlTableExport(const ExportTable& table) {
  QString out = QStringLiteral("<table border=\"1\" cellspacing=\"0\" cellpadding=\"2\">") + kCrLf;
  out += QStringLiteral("<tr>");
  for (const QString& caption : table.captions)
    out += QStringLiteral("<th>") + HtmlEscape(caption) + QStringLiteral("</th>");
  out += QStringLiteral("</tr>") + kCrLf;
  for (const auto& row : table.rows) {
    out += QStringLiteral("<tr>");
    for (int c = 0; c < table.captions.size(); ++c) {
      if (c == table.mainColumn && row.level > 0)
        out += QStringLiteral("<td style=\"padding-left:%1px\">").arg(2 + 16 * row.level);
      else
        out += QStringLiteral("<td>");
      out += HtmlEscape(Cell(row, c)) + QStringLiteral("</td>");
    }
    out += QStringLiteral("</tr>") + kCrLf;
  }
  out += QStringLiteral("</table>") + kCrLf;
  return out;
}

QString HtmlHead() {
  const QStringList lines = {
      QStringLiteral("<!DOCTYPE HTML>"),
      QStringLiteral("<html lang=\"en\"><html>"),
      QStringLiteral("  <head>"),
      QStringLiteral("    <meta charset=\"utf-8\">"),
      QStringLiteral("    <title>Viewer - file list export</title>"),
      QStringLiteral("    <meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"),
      QStringLiteral("  </head>"),
      QStringLiteral("<body>"),
  };
  return JoinLinesCrLf(lines);
}

QString HtmlDocument(const ExportTable& table) {
  return HtmlHead() + HtmlTableExport(table) + QStringLiteral("</body></html>");
}

QByteArray RtfDocument(const ExportTable& table) {
  QByteArray row;
  row += "\\trowd\\trgaph70";
  int edge = 0;
  for (int c = 0; c < table.captions.size(); ++c) {
    const int width = c < table.widths.size() && table.widths.at(c) > 0 ? table.widths.at(c) : 100;
    edge += width * 15;  // twips at 96 pixels per inch
    row += "\\cellx" + QByteArray::number(edge);
  }
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20\r\n";
  auto addRow = [&](const QStringList& cells, bool bold, int level) {
    out += row + "\r\n";
    for (int c = 0; c < table.captions.size(); ++c) {
      out += "\\pard\\intbl";
      if (c == table.mainColumn && level > 0) out += "\\li" + QByteArray::number(240 * level);
      out += bold ? "\\b " : " ";
      out += RtfEscape(c < cells.size() ? cells.at(c) : QString());
      out += bold ? "\\b0\\cell\r\n" : "\\cell\r\n";
    }
    out += "\\row\r\n";
  };
  addRow(table.captions, true, 0);
  for (const auto& r : table.rows) addRow(r.cells, false, r.level);
  out += "\\pard\r\n}";
  return out;
}

QByteArray ExportBytes(const ExportTable& table, ExportFilter filter, QChar listSeparator) {
  switch (filter) {
    case ExportFilter::Html: return EncodeText(HtmlDocument(table), TextEncoding::Utf8Bom);
    case ExportFilter::Unicode:
      return EncodeText(TextExport(table, QLatin1Char('\t')), TextEncoding::Utf16LE);
    case ExportFilter::Rtf: {
      // The document is ASCII by construction; the mask keeps any stray byte 7-bit, as "?".
      QByteArray bytes = RtfDocument(table);
      for (char& c : bytes)
        if (static_cast<unsigned char>(c) > 0x7f) c = '?';
      return bytes;
    }
    case ExportFilter::Csv: return EncodeText(TextExport(table, listSeparator), TextEncoding::Utf8Bom);
    case ExportFilter::Text: break;
  }
  return EncodeText(TextExport(table, QLatin1Char('\t')), TextEncoding::SystemCodePage);
}

bool NeedsReplaceQuestion(const QString& typed, const QString& adjusted, bool typedConfirmed) {
  if (!QFileInfo::exists(adjusted) && !QFileInfo(adjusted).isSymLink()) return false;
  return !(typedConfirmed && typed == adjusted);
}

bool WriteExportFile(const QString& path, const QByteArray& bytes, ReplaceMode mode, QString* error) {
  auto fail = [&](const QString& why) {
    if (error) *error = why;
    return false;
  };
  if (mode == ReplaceMode::Replace) return WriteFileAtomic(path, bytes, error);
  // A name the user did not confirm: its folder is the one the dialog showed, never made here.
  const QFileInfo info(path);
  if (!QFileInfo(info.absolutePath()).isDir()) return fail(QStringLiteral("no folder %1").arg(info.absolutePath()));
  return WriteFileAtomic(path, bytes, error, AtomicReplace::NeverReplace);
}

}  // namespace korvana::viewer
