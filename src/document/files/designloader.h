#pragma once
// Between the open document and its files: saving the design (or a
// rectangle of it) as a design file, loading a design file or an older
// chart file as the open design, and the colour store the stitch primitives
// keep in step. Every file is read whole and checked before the open design
// is touched, so a file that cannot be read leaves it as it was.
#include <QImage>
#include <QRect>
#include <QString>
#include <optional>

#include "document/files/designfile.h"
#include "document/design/designmodel.h"

class TStitch;

// The document object as the stitch primitives see it.
class StitchColorStore : public DesignColorStore {
public:
    explicit StitchColorStore(TStitch *doc = nullptr) : m_doc(doc) {}
    void setDocument(TStitch *doc) { m_doc = doc; }

    OrderedDict<TColor32, TColorInfo> &colors() override;
    TColor32 backgroundColor() const override;
    TCharMapping charMapping() const override;
    int usedColors() const override;
    void setUsedColors(int count) override;
    int charsUsedCount() const override;
    int charUsed(int index) const override;
    void setCharUsed(int index, int flag) override;
    void clearCharsUsed() override;

private:
    TStitch *m_doc;
};

// What saving and loading need of the main window. Every call is optional.
class DesignFileHost {
public:
    virtual ~DesignFileHost() = default;
    // The downsized original picture of a converted design, and the ghost
    // picture with whether one is loaded; a null image is a missing picture.
    virtual QImage OriginalDownsizedBitmap() const { return {}; }
    virtual void setOriginalDownsizedBitmap(const QImage &picture) {}
    virtual QImage GhostBitmap() const { return {}; }
    virtual void setGhostBitmap(const QImage &picture) {}
    virtual bool GhostLoaded() const { return false; }
    // Whether the ghost picture may be written as `png` beside the design; a
    // picture the program did not write for this design is the user's own.
    // Declining keeps that file, and the ghost picture is stored inside the
    // design file instead (the reader takes it from there first).
    virtual bool mayWriteGhostPicture(const QString &png) const
    {
        (void)png;
        return true;
    }
    // TFMain.ResetGUI: tool state, undo history, mode.
    virtual void ResetGUI() {}
    // The colour list's first used colour after the recount, in its own order.
    virtual std::optional<TColor32> firstUsedColor() const { return std::nullopt; }
    // The chart view for the loaded design: image shown and sized, mouse and
    // resize events bound, scroll ranges width - 1 and height - 1, grid layer
    // created when missing and drawn, quarter-stitch layer, chart, back
    // stitches when shown, colour panels and the size in the status bar.
    virtual void designLoaded() {}
};

// Builds the file image of the whole design (no bitmap) or of a rectangle of
// `bitmap` (cells), quarters always from QBitmap. Gives every design colour
// its saved position in `Ord`, and the document the sizes of its pictures.
// The cells are read from the rasters when the file is written, so the file
// object is written before the design changes; a cell whose colour is none
// of the design's stops that write.
bool BuildVmcFile(TStitch &doc, DesignModel &model, const DesignFileHost &host, QRect rectangle, const StitchRaster *bitmap, vmcFile &file,
                  QString *error);

// TFMain.SaveVMC: writes the file through a save file, so a failure leaves
// the file on disk as it was. With a ghost picture loaded it is also saved
// beside the design with the extension ".png", unless the host keeps a
// picture of that name; then the design file holds it.
bool SaveVMC(TStitch &doc, DesignModel &model, const DesignFileHost &host, const QString &filename, QRect rectangle,
             const StitchRaster *bitmap, QString *error);

// TFMain.LoadVMC: the file becomes the open design.
bool LoadVMC(TStitch &doc, DesignModel &model, DesignFileHost &host, const QString &filename, QString *error);

// TFMain.ReadKPX: a chart file of the older program becomes the open design.
bool ReadKPX(TStitch &doc, DesignModel &model, DesignFileHost &host, const QString &filename, QString *error);

// Save must not write a design over the chart file it was imported from:
// such a document (and one without a name) needs a design file name first.
bool SaveNeedsDesignFileName(const QString &filename);
