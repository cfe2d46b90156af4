#pragma once
// A library motif or a rendered text as the contents of the selection buffer,
// ready to float over the design. Widget-free.
#include "document/object/stitch.h"
#include "editor/motiflibrary.h"
#include "editor/selectionbuffer.h"

// Cells with the design's empty value where the motif has none. With a
// palette, every colour becomes its nearest colour there (a motif made with
// another palette); without one, the colours are kept as they are.
SelectionBuffer MotifToSelection(const motiflib::Motif &motif, quint32 designBackground,
                                 const TColorDictionary *palette);

// Cells only (empty cells hold designBackground), no quarters or elements.
SelectionBuffer CellsToSelection(const StitchRaster &cells, quint32 designBackground);
