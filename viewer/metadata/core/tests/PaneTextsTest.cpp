// The pane's XMP tree, comma text, PNG text chunks and histogram counts.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageWriter>

#include "platform/imaging/tests/Fixtures.h"
#include "viewer/metadata/core/PaneTexts.h"

using namespace korvana::viewer::metadata;

TEST(XmpTree, NestedElementsAttributesAndText) {
  const QByteArray packet =
      "<?xpacket begin=\"\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
      "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n <rdf:RDF xmlns:rdf=\"r\">\n  <rdf:Description about=\"\">\n"
      "   <dc:title xmlns:dc=\"d\"><rdf:Alt><rdf:li xml:lang=\"x-default\">Harbour</rdf:li></rdf:Alt></dc:title>\n"
      "  </rdf:Description>\n </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end=\"w\"?>";
  const XmpTree tree = BuildXmpTree(packet);
  EXPECT_TRUE(tree.error.isEmpty()) << tree.error.toStdString();
  const std::vector<std::tuple<int, const char*, int>> expected = {
      {0, "xpacket", 7},          {0, "x:xmpmeta", 1},     {1, "@xmlns:x=adobe:ns:meta/", 2},
      {1, "rdf:RDF", 1},          {2, "@xmlns:rdf=r", 2},  {2, "rdf:Description", 1},
      {3, "@about=", 2},          {3, "dc:title", 1},      {4, "@xmlns:dc=d", 2},
      {4, "rdf:Alt", 1},          {5, "rdf:li", 1},        {6, "@xml:lang=x-default", 2},
      {6, "Harbour", 3},          {0, "xpacket", 7}};
  ASSERT_EQ(tree.nodes.size(), qsizetype(expected.size()));
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(tree.nodes[qsizetype(i)].depth, std::get<0>(expected[i])) << i;
    EXPECT_EQ(tree.nodes[qsizetype(i)].label, std::get<1>(expected[i])) << i;
    EXPECT_EQ(tree.nodes[qsizetype(i)].type, std::get<2>(expected[i])) << i;
  }
  const QString text = XmpTreeText(tree);
  EXPECT_TRUE(text.startsWith("xpacket\r\nx:xmpmeta\r\n\t@xmlns:x=adobe:ns:meta/\r\n\trdf:RDF\r\n"));
  EXPECT_TRUE(text.contains("\r\n\t\t\t\t\trdf:li\r\n"));
  // Labels are cut to 50 characters; a broken packet keeps what came before and says why.
  const XmpTree broken = BuildXmpTree("<a><b>" + QByteArray(80, 'z') + "</b><c></a>");
  EXPECT_FALSE(broken.error.isEmpty());
  ASSERT_GE(broken.nodes.size(), 3);
  EXPECT_EQ(broken.nodes[2].label, QString(50, u'z'));
  EXPECT_TRUE(BuildXmpTree("").nodes.isEmpty());
}

TEST(CommaText, QuotesWhereNeeded) {
  const std::vector<std::pair<QStringList, const char*>> cases = {
      {{"Property name", ""}, "\"Property name\","},
      {{"Make", "Canon"}, "Make,Canon"},
      {{"a,b", "say \"hi\""}, "\"a,b\",\"say \"\"hi\"\"\""},
      {{"tab\there", "72.00   "}, "\"tab\there\",\"72.00   \""},
      {{"", ""}, ","}};
  for (const auto& [cells, line] : cases) EXPECT_EQ(CommaTextLine(cells), line) << line;
}

TEST(PngText, ChunksInFileOrder) {
  QImage image(4, 4, QImage::Format_RGB32);
  image.fill(Qt::red);
  image.setText("Comment", QString(300, u'c'));
  image.setText("Title", QString::fromUtf8("K\u00F8benhavn"));
  QByteArray png;
  QBuffer buffer(&png);
  buffer.open(QIODevice::WriteOnly);
  ASSERT_TRUE(QImageWriter(&buffer, "png").write(image));
  const auto chunks = PngTextChunks(png);
  ASSERT_EQ(chunks.size(), 2);
  EXPECT_EQ(chunks[0].first, "Comment");
  EXPECT_EQ(chunks[0].second, QString(300, u'c'));
  EXPECT_EQ(chunks[1].first, "Title");
  EXPECT_EQ(chunks[1].second, QString::fromUtf8("K\u00F8benhavn"));
  // Damage ends the walk without a crash; other files have no chunks.
  EXPECT_LE(PngTextChunks(png.left(png.size() / 2)).size(), 2);
  EXPECT_TRUE(PngTextChunks("GIF89a").isEmpty());
}

TEST(Histogram, CountsPerChannel) {
  const QImage quadrants = korvana::imaging::test::Quadrants(10, 10);  // red, green, blue, white
  const Histogram h = ComputeHistogram(quadrants);
  EXPECT_EQ(h.counts[0][255], 50u);  // red and white quarters
  EXPECT_EQ(h.counts[0][0], 50u);
  EXPECT_EQ(h.counts[2][255], 50u);  // blue and white
  EXPECT_EQ(h.counts[3][255], 25u);  // only white is white in gray
  quint64 total = 0;
  for (quint32 c : h.counts[3]) total += c;
  EXPECT_EQ(total, 100u);
  EXPECT_EQ(ComputeHistogram(QImage()).counts[0][0], 0u);
}
