#pragma once
// A layered Photoshop file's layers as document layers. Headless (Qt Gui), any thread.
#include <QByteArray>
#include <QList>

#include "editor/engine/Layer.h"
#include "platform/imaging/Imaging.h"

namespace korvana::editor {

// The layer blending of a Photoshop blend mode key; Normal for keys without a match.
TBlendOperation BlendOperationOfPsdKey(const QByteArray& key);

// The bottom layer becomes the background (locked, the whole canvas, its opacity applied, transparent
// when hidden); each other layer keeps the part of the canvas it covers, with its opacity, visibility
// and blending. Layers that cover nothing are left out. Empty for no layers.
QList<TLayer> LayersOfPsd(const QList<imaging::PsdLayer>& layers);

}  // namespace korvana::editor
