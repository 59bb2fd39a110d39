#include "viewer/export/core/FileListExport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/text/TextCodec.h"
#include "tests/support/TestEnv.h"

namespace korvana::viewer {
namespace {

ExportTable FlatTable(const QList<QStringList>& rows) {
  ExportTable t;
  t.captions = {"Name", "Size", "Type"};
  for (const auto& cells : rows) t.rows.append({0, cells});
  return t;
}

TEST(ExportFileName, FollowsTheFilterRule) {
  struct Case {
    const char* typed;
    ExportFilter filter;
    const char* written;
  } cases[] = {
      {"/d/list", ExportFilter::Html, "/d/list.html"},
      {"/d/list.htm", ExportFilter::Html, "/d/list.htm"},
      {"/d/list.txt", ExportFilter::Html, "/d/list.txt"},  // any extension kept as typed
      {"/d/my.folder/list", ExportFilter::Html, "/d/my.folder/list.html"},
      {"/d/list.htm", ExportFilter::Text, "/d/list.txt"},
      {"/d/list", ExportFilter::Text, "/d/list.txt"},
      {"/d/a.b.c", ExportFilter::Unicode, "/d/a.b.uni"},
      {"/d/list.doc", ExportFilter::Rtf, "/d/list.rtf"},
      {"/d/list.", ExportFilter::Csv, "/d/list.csv"},
      {"/d/my.folder/list", ExportFilter::Csv, "/d/my.folder/list.csv"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExportFileName(c.typed, c.filter), QString(c.written)) << c.typed;
}

TEST(ExportFilterFromIndex, UnknownIndexIsPlainText) {
  const std::pair<int, ExportFilter> cases[] = {{1, ExportFilter::Html},    {2, ExportFilter::Unicode},
                                                {3, ExportFilter::Rtf},     {4, ExportFilter::Csv},
                                                {5, ExportFilter::Text},    {0, ExportFilter::Text},
                                                {6, ExportFilter::Text},    {-1, ExportFilter::Text}};
  for (const auto& [index, filter] : cases) EXPECT_EQ(ExportFilterFromIndex(index), filter) << index;
  EXPECT_EQ(ExportFilterCaptions().size(), 5);
  EXPECT_EQ(ExportFilterCaptions().at(0), "HTML file in UTF-8 (*.htm; *.html)");
  EXPECT_EQ(ExportFilterCaptions().at(4), "Plain ANSI text file (*.txt)");
}

TEST(TextExport, FlatFolderJoinsCellsAndEndsEveryLineWithCrLf) {
  const ExportTable t = FlatTable({{"a.jpg", "1 KB", "JPEG"}, {"b.png", "2 KB", "PNG"}});
  EXPECT_EQ(TextExport(t, '\t'), "Name\tSize\tType\r\na.jpg\t1 KB\tJPEG\r\nb.png\t2 KB\tPNG\r\n");
}

TEST(TextExport, EmptyFolderGivesTheHeaderLineAlone) {
  EXPECT_EQ(TextExport(FlatTable({}), ','), "Name,Size,Type\r\n");
}

TEST(TextExport, QuotesCellsThatWouldBreakTheirField) {
  struct Case {
    const char* cell;
    QChar separator;
    const char* field;
  } cases[] = {
      {"a,b.jpg", ',', "\"a,b.jpg\""},
      {"a,b.jpg", '\t', "a,b.jpg"},
      {"a;b.jpg", ';', "\"a;b.jpg\""},
      {"say \"hi\".jpg", ',', "\"say \"\"hi\"\".jpg\""},
      {"two\nlines.jpg", ',', "\"two\nlines.jpg\""},
      {"cr\rhere.jpg", '\t', "\"cr\rhere.jpg\""},
      {"tab\there.jpg", '\t', "\"tab\there.jpg\""},
      {"plain.jpg", ',', "plain.jpg"},
  };
  for (const auto& c : cases) {
    const ExportTable t = FlatTable({{c.cell, "1 KB", "JPEG"}});
    const QString sep(c.separator);
    const QString expected = QStringList{"Name", "Size", "Type"}.join(sep) + "\r\n" +
                             QStringList{c.field, "1 KB", "JPEG"}.join(sep) + "\r\n";
    EXPECT_EQ(TextExport(t, c.separator), expected) << c.cell;
  }
}

TEST(TextExport, CaptionsAreNeverQuoted) {
  ExportTable t = FlatTable({});
  t.captions = {"Name, long", "Size"};
  EXPECT_EQ(TextExport(t, ','), "Name, long,Size\r\n");
}

TEST(TextExport, LevelsPadTheMainColumnSoColumnsLineUp) {
  ExportTable t;
  t.captions = {"Name", "Size"};
  t.rows = {{0, {"sub", ""}}, {1, {"in.jpg", "1 KB"}}, {2, {"deep.jpg", "2 KB"}}, {0, {"z.jpg", "3 KB"}}};
  EXPECT_EQ(TextExport(t, ';'),
            "Name;;;Size\r\n"
            "sub;;;\r\n"
            ";in.jpg;;1 KB\r\n"
            ";;deep.jpg;2 KB\r\n"
            "z.jpg;;;3 KB\r\n");
  // The main column need not be the first one.
  t.mainColumn = 1;
  t.captions = {"Size", "Name"};
  t.rows = {{0, {"", "sub"}}, {1, {"1 KB", "in.jpg"}}};
  EXPECT_EQ(TextExport(t, ';'), "Size;Name;\r\n;sub;\r\n1 KB;;in.jpg\r\n");
}

TEST(HtmlExport, HeadIsTheFixedEightLines) {
  const QString head = HtmlHead();
  EXPECT_EQ(head.size(), 218);
  const QStringList lines = head.split("\r\n");
  ASSERT_EQ(lines.size(), 9);  // eight lines and the empty rest after the last CR LF
  EXPECT_EQ(lines.at(0), "<!DOCTYPE HTML>");
  EXPECT_EQ(lines.at(1), "<html lang=\"en\"><html>");
  EXPECT_EQ(lines.at(4), "    <title>Viewer - file list export</title>");
  EXPECT_EQ(lines.at(7), "<body>");
  EXPECT_TRUE(lines.at(8).isEmpty());
}

TEST(HtmlExport, EscapesNamesAndEndsWithoutLineBreak) {
  const ExportTable t = FlatTable({{"<b>&x.jpg", "1 KB", "JPEG"}, {"it's \"q\".jpg", "", ""}});
  const QString doc = HtmlDocument(t);
  EXPECT_TRUE(doc.startsWith(HtmlHead()));
  EXPECT_TRUE(doc.endsWith("</table>\r\n</body></html>"));
  EXPECT_TRUE(doc.contains("<td>&lt;b&gt;&amp;x.jpg</td>"));
  EXPECT_TRUE(doc.contains("<td>it&#39;s &quot;q&quot;.jpg</td>"));
  EXPECT_FALSE(doc.contains("<b>&x"));
  EXPECT_TRUE(doc.contains("<th>Name</th><th>Size</th><th>Type</th>"));
  EXPECT_EQ(doc.count("<tr>"), 3);
}

TEST(RtfExport, IsAsciiAndKeepsEveryCharacterAsAnEscape) {
  const ExportTable t = FlatTable({{"caf\u00e9 {x}\\.jpg", "1 KB", "JPEG"}, {"\u65e5.png", "", ""}});
  const QByteArray rtf = RtfDocument(t);
  for (const char c : rtf) ASSERT_LT(static_cast<unsigned char>(c), 0x80);
  EXPECT_TRUE(rtf.startsWith("{\\rtf1\\ansi"));
  EXPECT_TRUE(rtf.endsWith("}"));
  EXPECT_TRUE(rtf.contains("caf\\u233?"));
  EXPECT_TRUE(rtf.contains("\\{x\\}\\\\.jpg"));
  EXPECT_TRUE(rtf.contains("\\u26085?.png"));
  EXPECT_EQ(rtf.count("\\row"), 3);                    // header and two rows
  EXPECT_EQ(rtf.count("\\cellx"), 3 * 3);              // three cells in each row definition
  EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtf.count('}') - rtf.count("\\}"));
}

TEST(ExportBytes, EncodingsAndMarks) {
  const ExportTable t = FlatTable({{"\u00e9.jpg", "1 KB", "JPEG"}});
  struct Case {
    ExportFilter filter;
    QByteArray start;
  } cases[] = {
      {ExportFilter::Html, QByteArray("\xEF\xBB\xBF<!DOCTYPE HTML>")},
      {ExportFilter::Csv, QByteArray("\xEF\xBB\xBFName;Size;Type\r\n\xC3\xA9.jpg;")},
      {ExportFilter::Unicode, QByteArray("\xFF\xFEN\0a\0m\0e\0\t\0", 12)},
      {ExportFilter::Text, QByteArray("Name\tSize\tType\r\n\xC3\xA9.jpg\t")},
      {ExportFilter::Rtf, QByteArray("{\\rtf1")},
  };
  for (const auto& c : cases) {
    const QByteArray bytes = ExportBytes(t, c.filter, ';');
    EXPECT_TRUE(bytes.startsWith(c.start)) << int(c.filter) << " " << bytes.left(40).toHex().constData();
  }
  // The UTF-16 file decodes back to the tab-separated export.
  const DecodedText uni = DecodeText(ExportBytes(t, ExportFilter::Unicode, ','));
  EXPECT_EQ(uni.encoding, TextEncoding::Utf16LE);
  EXPECT_EQ(uni.text, TextExport(t, '\t'));
}

TEST(WriteExportFile, NeverReplacesAnUnconfirmedFile) {
  const QString dir = test::freshDir("export-write");
  const QString path = dir + "/list.txt";
  test::writeAll(path, "precious");
  QString error;
  EXPECT_FALSE(WriteExportFile(path, "new", ReplaceMode::NeverReplace, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(test::readAll(path), "precious");
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 1) << "no temporary file left";

  EXPECT_TRUE(WriteExportFile(path, "confirmed", ReplaceMode::Replace, &error)) << error.toStdString();
  EXPECT_EQ(test::readAll(path), "confirmed");

  const QString fresh = dir + "/fresh.csv";
  EXPECT_TRUE(WriteExportFile(fresh, "made", ReplaceMode::NeverReplace, &error)) << error.toStdString();
  EXPECT_EQ(test::readAll(fresh), "made");
  EXPECT_TRUE(QFileInfo(fresh).permissions() & QFileDevice::ReadOther);
  EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

TEST(WriteExportFile, MissingFolderFailsCleanly) {
  const QString dir = test::freshDir("export-missing");
  QString error;
  EXPECT_FALSE(WriteExportFile(dir + "/no/such/list.txt", "x", ReplaceMode::NeverReplace, &error));
  EXPECT_FALSE(error.isEmpty());
}

TEST(NeedsReplaceQuestion, OnlyForAnExistingNameTheDialogDidNotAskAbout) {
  const QString dir = test::freshDir("export-question");
  test::writeAll(dir + "/list.txt", "x");
  struct Case {
    QString typed, adjusted;
    bool confirmed, ask;
  } cases[] = {
      {dir + "/list.htm", dir + "/list.txt", false, true},   // the extension rule hit an existing file
      {dir + "/list.htm", dir + "/list.txt", true, true},    // the dialog asked about another name
      {dir + "/list.txt", dir + "/list.txt", true, false},   // the dialog asked about this very name
      {dir + "/list.txt", dir + "/list.txt", false, true},
      {dir + "/new.htm", dir + "/new.txt", false, false},    // nothing to replace
  };
  for (const auto& c : cases)
    EXPECT_EQ(NeedsReplaceQuestion(c.typed, c.adjusted, c.confirmed), c.ask)
        << c.typed.toStdString() << " -> " << c.adjusted.toStdString() << " " << c.confirmed;
}

}  // namespace
}  // namespace korvana::viewer
