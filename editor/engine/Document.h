#pragma once
// An Editor document: its pages (one picture, or the pages of a multi-page TIFF or the frames of a
// GIF with their delays), the layers of the page in the view, its selection, and the texts the frame
// builds from it. Headless (Qt Gui).
#include <QImage>
#include <QList>
#include <QString>

#include "editor/engine/Layer.h"
#include "editor/engine/Selection.h"

namespace korvana::editor {

// Pixel formats the Editor keeps: 1-bit, 8-bit grey or palette, 24-bit and 32-bit colour.
enum class TPixelFormat { Mono1, Gray8, Palette8, Rgb24, Argb32 };
TPixelFormat PixelFormatOf(const QImage& image);
QImage ToPixelFormat(const QImage& image, TPixelFormat format);

// The parameters kept with a page, as the file had them.
struct TPageParams {
  double dpiX = 96;
  double dpiY = 96;
  int bitsPerSample = 8;
  int samplesPerPixel = 3;
  QString compression;     // the file's compression name ("LZW", "JPEG", "" for none)
  int jpegQuality = 90;
  int gifDelayMs = 100;    // frame time of a GIF frame
  QByteArray exif, iptc, xmp;  // metadata blocks as read, written back by the savers
  // The ICC profile the pixels are in: the file's own when it was shown as stored; empty when there
  // was none or the pixels were converted to sRGB on opening. Savers embed it.
  QByteArray iccProfile;
};

struct TPage {
  QImage image;
  TPageParams params;
};

class TDocument {
 public:
  TDocument() = default;
  // A document of one page holding picture (the background layer is made from it).
  explicit TDocument(const QImage& picture, const TPageParams& params = {});
  // A blank document: width x height filled with colour.
  static TDocument Blank(int width, int height, const QColor& colour);

  // --- pages
  int PageCount() const { return int(pages_.size()); }
  int CurrentPage() const { return current_; }
  const TPage& Page(int index) const { return pages_.at(index); }
  TPage& Page(int index) { return pages_[index]; }
  void InsertPage(int index, const TPage& page);
  void DeletePage(int index);
  void MovePage(int from, int to);
  // Makes index the page in the view: its picture becomes the background layer (the layers above the
  // old page are merged into it first, as storing a page keeps only its picture).
  void SelectPage(int index);

  // --- the view's image and layers
  QImage Image() const { return layers_.isEmpty() ? QImage() : layers_[0].image; }
  void SetImage(const QImage& image);
  QSize ImageSize() const { return Image().size(); }
  const QList<TLayer>& Layers() const { return layers_; }
  QList<TLayer>& Layers() { return layers_; }
  int CurrentLayer() const { return currentLayer_; }
  void SetCurrentLayer(int index);
  // Adds a layer above the others and makes it current; its index.
  int AddLayer(const TLayer& layer);
  // Removes the selected layers (never the background); the current layer becomes the top one.
  void RemoveSelectedLayers();
  // A new image layer from the selected area (the selection's bitmap at its place), made current.
  int CreateLayerFromSelection();
  QImage Composed() const { return ComposeLayers(layers_); }
  // Merges every layer into the background.
  void MergeAll();
  // Turns the layer at index into an image layer of its rendered look (quality: the rendering's
  // supersampling factor, 1 or 2).
  void ConvertToImageLayer(int index, int quality);

  TSelection& Selection() { return selection_; }
  const TSelection& Selection() const { return selection_; }

 private:
  QList<TPage> pages_;
  int current_ = 0;
  QList<TLayer> layers_;
  int currentLayer_ = 0;
  TSelection selection_;
};

// The caption of a document window: path (or "New" and a number), " - (", width, " x ", height,
// ") @ ", the zoom formatted "%-3.0f" and " %".
QString DocumentCaption(const QString& path, QSize size, double zoomPercent);
// The path part of a caption: the text before its last " - (" (the whole caption when it has none).
QString DocumentPath(const QString& caption);

}  // namespace korvana::editor
