#pragma once
// What the document object needs from the layers above it: the main window's
// caption, status bar, colour list, chart layers and menus, the shared
// Yes/No/Cancel question and message box, the save dialog, the design writer,
// and the undo recorder. The main window installs an observer and an undo
// recorder; until then silent defaults answer (English texts, no windows, the
// question answered Cancel so nothing unsaved is ever dropped).
#include <QList>
#include <QPoint>
#include <QString>
#include <optional>

#include "document/base/colortypes.h"

// A view of one of the main window's stitch rasters (one 32-bit value per cell).
struct RasterAccess {
    quint32 *pixels = nullptr;
    int width = 0;
    int height = 0;
};

enum class YesNoCancel { Yes, No, Cancel };

class DocumentObserver {
public:
    virtual ~DocumentObserver() = default;

    virtual QString TranslateText(const QString &text) const { return text; }

    // TFMain.setFormCaption: the caption shows the file name and saved state.
    virtual void setFormCaption() {}
    // MenuSave and ButtonSave are enabled exactly when the design is not saved.
    virtual void setSaveControlsEnabled(bool enabled) {}
    virtual void setStatusPanelText(int panel, const QString &text) {}
    // Image index of the pen-size and colour-tolerance drop-down buttons.
    virtual void setPenSizeImage(int imageIndex) {}
    virtual void setColorToleranceImage(int imageIndex) {}
    // MenuChangecharacter and MenuChangeCharacter1 ("Change character ...").
    virtual void setChangeCharacterEnabled(bool enabled) {}
    // The current tool is modHighlight: then highlight() redraws the highlighting.
    virtual bool isHighlightMode() const { return false; }
    virtual void highlight() {}
    // The last row of the colour list showing this colour becomes the current
    // row of the colour grid; no such row leaves the grid as it is.
    virtual void selectColorRow(TColor32 color) {}
    // TFMain.drawGrid, only when the chart view's grid layer exists.
    virtual void redrawGrid() {}
    // TFMain.UpdateMRUs: rebuild the Reopen menu from RecentFiles.
    virtual void updateMRUs() {}
    // TFMain.CreateColorSymbols: rebuild the colour list's symbol pictures.
    virtual void createColorSymbols() {}
    virtual void gridColorsRefresh() {}
    virtual void updateColorPanels() {}
    virtual void drawBitmapOnImage() {}
    virtual void freeAndNilSymbolsLayer() {}
    virtual void drawSymbolsLayer() {}

    // The main window's full-stitch raster FinalBitmap and quarter-stitch raster QBitmap.
    virtual RasterAccess finalBitmap() { return {}; }
    virtual RasterAccess qBitmap() { return {}; }

    // MessageDlgYesNoCancel.
    virtual YesNoCancel askYesNoCancel(const QString &text) { return YesNoCancel::Cancel; }
    // A warning with the two buttons "Exit Program" (default) and "No"; true for "Exit Program".
    virtual bool askExitProgram(const QString &text, const QString &exitCaption, const QString &noCaption)
    {
        return false;
    }
    // Closes the main window as the user would (settings written, save question).
    virtual void closeMainWindow() {}
    // A plain message box.
    virtual void showMessage(const QString &text) {}
    // Ask the application to end once its message loop runs.
    virtual void requestApplicationEnd() {}
    // The main window's save dialog; nothing when cancelled.
    virtual std::optional<QString> saveDialog(const QString &fileName, const QString &initialFolder)
    {
        return std::nullopt;
    }
    // TFMain.SaveVMC of the whole design. Throws on a write error.
    virtual void saveDesign(const QString &fileName) {}
    // The desktop keyring did not answer: a secret is kept for this session only.
    virtual void secretKeptForSessionOnly() {}
};

// The undo recorder of the editor (TActions) as far as the document calls it.
class DocumentUndoActions {
public:
    virtual ~DocumentUndoActions() = default;
    virtual void actionChangePalette(const QString &newPalette, int colorSeriesMarker) = 0;
    virtual void actionReduceColors(int newCount) = 0;
    // The recorder copies both lists.
    virtual void actionChangebackgroundColor(const QList<QPoint> &cells, const QList<QPoint> &quarterCells,
                                             TColor32 oldColor, TColor32 newColor) = 0;
};

// Never null: the installed observer or the silent default.
DocumentObserver *documentObserver();
// nullptr restores the default. The caller keeps ownership.
void setDocumentObserver(DocumentObserver *observer);

// Null until the editor installs its recorder.
DocumentUndoActions *documentUndoActions();
void setDocumentUndoActions(DocumentUndoActions *actions);
