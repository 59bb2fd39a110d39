#pragma once
// The image-information pane's other texts: the XMP packet as a tree, the grids as comma text, the
// PNG text chunks of the "Other" page and the histogram counts. Headless; any thread.
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <array>

#include "shared/core/Histogram.h"

namespace korvana::viewer::metadata {

// One node of the XMP tree in tree order: its depth (0 for the document's top-level nodes), its label
// (cut to 50 characters) and the XML node type (1 element, 2 attribute, 3 text, 4 CDATA, 7
// processing instruction, 8 comment, 10 document type).
struct XmpTreeNode {
  int depth = 0;
  QString label;
  int type = 1;
};

struct XmpTree {
  QList<XmpTreeNode> nodes;
  QString error;  // empty when the packet is well-formed; else the parser's report (nodes hold what came before)
};

// Elements are labelled with their qualified names, attributes "@name=value", text and comment nodes
// with their text (or the parent's local name and " (empty text)"); whitespace-only text is skipped.
XmpTree BuildXmpTree(const QByteArray& packet);

// The tree as text: each node's label after one TAB per level, each line followed by CR LF.
QString XmpTreeText(const XmpTree& tree);

// A grid row in comma-text form: cells joined by ","; a cell holding a blank, a control character, a
// comma or a double quote is quoted with inner quotes doubled; an empty cell stays empty.
QString CommaTextLine(const QStringList& cells);

// The text chunks of a PNG file (tEXt, zTXt and iTXt) in file order as key and value; empty for
// other files and damaged chunks.
QList<QPair<QString, QString>> PngTextChunks(const QByteArray& png);
QList<QPair<QString, QString>> PngTextChunksOfFile(const QString& path);

// Counts of the red, green, blue and gray (luminance) values of every pixel.
using Histogram = THistogramCounts;
using korvana::ComputeHistogram;

}  // namespace korvana::viewer::metadata
