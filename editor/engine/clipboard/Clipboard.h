#pragma once
// Cut, copy and paste of an Editor document through the clipboard, as the Edit and Layer menus use
// them: the selected layers (`Layer`), the selected area (`Selection`) or the platform's choice
// (`Auto`: the selected layers when there are any, else the selected area, else the whole picture).
//
// Layers travel as this suite's layered document (LayeredFile.h) under kLayersMimeType, with a 1 x 1
// transparent placeholder as its background; every copy also carries a picture (the layers' look,
// the area or the whole picture) so that other programs can paste it. Headless (Qt Gui); the
// QMimeData functions work on any thread, the clipboard ones on the GUI thread only.
#include <QColor>
#include <QList>
#include <QMimeData>
#include <memory>

#include "editor/engine/Document.h"

namespace korvana::editor {

enum class TClipboardSource { Layer, Selection, Auto };

inline constexpr char kLayersMimeType[] = "application/x-korvana-editor-layers";

// What a copy puts on the clipboard; null when there is nothing to copy (no layer selected for
// `Layer`, no selection for `Selection`).
std::unique_ptr<QMimeData> CopyToMime(const TDocument& document, TClipboardSource source);
bool CanPasteFromMime(const QMimeData* data, TClipboardSource source);
// Pastes into the document. `Layer`: the layers (or the picture as an image layer) above the others,
// selected, the last current. `Selection` and `Auto`: the picture stretched into the selected area
// (only its selected pixels change); with no selection it replaces the document's picture and
// layers. False (the document untouched) when the data holds nothing to paste.
bool PasteFromMime(TDocument* document, const QMimeData* data, TClipboardSource source);

// The same through the system clipboard. Cut copies, then removes the selected layers or fills the
// selected area of the background with `fill` (ClearSel).
bool CopyToClipboard(const TDocument& document, TClipboardSource source);
bool CutToClipboard(TDocument* document, TClipboardSource source, QColor fill = Qt::white);
bool CanPasteFromClipboard(TClipboardSource source);
bool PasteFromClipboard(TDocument* document, TClipboardSource source);

}  // namespace korvana::editor
