#pragma once
// The open design's stitches: the full-cross and quarter rasters, the element
// lists, and the primitives through which every stitch is changed. The
// primitives keep the per-colour counts, the colours' symbols, the symbol
// flags and the used-colour count in step, and tell an observer what to
// repaint. Widget-free: the main window owns one model and implements the
// observer; the document implements the colour store.
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>
#include <exception>
#include <vector>

#include "document/base/ordereddict.h"
#include "document/base/types.h"

// A plain 32-bit grid. An empty cell holds the document's background value;
// a stitched cell holds its colour key with red and blue exchanged, top byte 0.
struct StitchRaster {
    int width = 0;
    int height = 0;
    std::vector<quint32> pixels;

    void resize(int w, int h, quint32 fill)
    {
        width = qMax(0, w);
        height = qMax(0, h);
        pixels.assign(size_t(width) * size_t(height), fill);
    }
    void fill(quint32 v) { std::fill(pixels.begin(), pixels.end(), v); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    quint32 at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    quint32 &at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    bool operator==(const StitchRaster &) const = default;
};

// The colour bookkeeping of the open document that the primitives keep in
// step: the design's colours, the background value, the symbol mapping, the
// used-colour count and the symbol set's "in use" flags.
class DesignColorStore {
public:
    virtual ~DesignColorStore() = default;
    virtual OrderedDict<TColor32, TColorInfo> &colors() = 0;
    virtual TColor32 backgroundColor() const = 0;
    virtual TCharMapping charMapping() const = 0;
    virtual int usedColors() const = 0;
    virtual void setUsedColors(int count) = 0;
    virtual int charsUsedCount() const = 0;
    virtual int charUsed(int index) const = 0;
    virtual void setCharUsed(int index, int flag) = 0;
    virtual void clearCharsUsed() = 0;
};

// What the primitives ask the main window to repaint. Every call is optional.
class DesignModelObserver {
public:
    virtual ~DesignModelObserver() = default;
    // A full cell changed. The symbol is redrawn in any case; the cell on
    // screen only when `refresh` is set.
    virtual void cellChanged(int x, int y, TColor32 newColor, bool erased, bool refresh) {}
    virtual void quarterChanged(int x, int y, TColor32 newColor, bool erased, bool refresh) {}
    // Many cells changed at once (a fill, its undo): every full cell and every
    // quarter's cell inside cells (design cells) changed as by cellChanged and
    // quarterChanged with refresh off. Told once, when the change ends.
    virtual void cellsChanged(const QRect &cells) {}
    // The colour grid and the colour panels show new counts.
    virtual void colorListChanged() {}
    // A colour lost its last stitch, or got its first one.
    virtual void RemoveColorSymbol(TColor32 key, bool resort) {}
    virtual void AddColorSymbol(TColor32 key) {}
    // The recount found the colour in use.
    virtual void AddColorSymbolForUsage(TColor32 key) {}
    // The recount is complete: the colour list is re-sorted.
    virtual void recountFinished() {}
    // The recount could not give a colour a symbol; the message is to be shown.
    virtual void recountFailed(const QString &message) {}
};

// No free symbol is left for a colour used for the first time.
class ESymbolsNotEnought : public std::exception {
public:
    ESymbolsNotEnought() : m_message(Error()), m_utf8(m_message.toUtf8()) {}
    // The six lines of the message, each translated, joined by CR LF.
    static QString Error();
    // Translates each line; by default through the document observer.
    static QString (*Translate)(const QString &text);
    QString message() const { return m_message; }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_message;
    QByteArray m_utf8;
};

// A stitch of a colour that the design does not have.
class EColorNotInDesign : public std::exception {
public:
    const char *what() const noexcept override { return "The colour is not one of the design's colours."; }
};

class DesignModel {
public:
    explicit DesignModel(DesignColorStore *store = nullptr, DesignModelObserver *observer = nullptr);

    void setStore(DesignColorStore *store) { m_store = store; }
    DesignColorStore *store() const { return m_store; }
    void setObserver(DesignModelObserver *observer) { m_observer = observer; }

    StitchRaster FinalBitmap;  // W x H full crosses
    StitchRaster QBitmap;      // 2W x 2H quarter stitches
    QList<TBackStitch> DesignBackStitches;
    QList<TFrenchKnot> DesignFrenchKnots;
    QList<TRhodePtr> DesignRhodes;  // shared with undo actions and the catalogue

    int width() const { return FinalBitmap.width; }
    int height() const { return FinalBitmap.height; }
    // Both rasters at the new size, every cell empty.
    void setSize(int width, int height);

    void updatePixel(int X, int Y, TColor32 NewColor, bool refresh);
    void updateQPixel(int X, int Y, TColor32 NewColor, bool refresh);
    // The full cells X .. X + length - 1 of row Y take NewColor, exactly as
    // updatePixel one after another with refresh off, but counted per run of
    // equal cells and told to the observer as one rectangle.
    void updatePixelRun(int X, int Y, int length, TColor32 NewColor);
    // While a CellBatch lives, cell changes are gathered and the observer is
    // told their bounding rectangle once, through cellsChanged, when the
    // outermost batch ends (also when an exception leaves it).
    class CellBatch {
    public:
        explicit CellBatch(DesignModel &m) : m_model(m) { ++m_model.m_cellBatch; }
        ~CellBatch() { m_model.endCellBatch(); }
        CellBatch(const CellBatch &) = delete;
        CellBatch &operator=(const CellBatch &) = delete;

    private:
        DesignModel &m_model;
    };
    int getNextChar();

    void backStitchesAdd(const TBackStitch &B, bool refresh);
    void backStitchesInsert(int index, const TBackStitch &B, bool refresh);
    void backStitchesDelete(int index, bool refresh);
    void RhodeAdd(const TRhodePtr &r, bool refresh);
    void RhodeInsert(int index, const TRhodePtr &r, bool refresh);
    void RhodeDelete(int index, bool refresh);
    void frenchKnotAdd(const TFrenchKnot &K, bool refresh);
    void frenchKnotInsert(int index, const TFrenchKnot &fk, bool refresh);
    void frenchKnotDelete(int index, bool refresh);

    // Recounts every colour from the rasters and lists and gives out the symbols anew.
    void CalcColorUsage();

    // The colour key of a cell, or nothing for an empty cell.
    bool cellColor(quint32 cell, TColor32 &key) const;
    // Floor of the length of a line in half cells.
    static int lineLength(QPoint from, QPoint to);

private:
    void setCell(StitchRaster &raster, int X, int Y, TColor32 NewColor, double amount, bool quarter,
                 bool refresh);
    void requireColor(TColor32 key) const;
    void requireSymbolFor(TColor32 key, double amount, TColor32 freedKey, double freedAmount) const;
    void release(TColor32 key, double amount, int quarters, int length, bool refreshFlag);
    void take(TColor32 key, double amount, int quarters, int length, bool refresh);
    void markSymbol(int index, int flag);
    void addRhodeLines(const TRhodePtr &r, bool refresh);
    void changeCell(quint32 &cell, TColor32 NewColor, double amount, bool quarter, bool refresh);
    void endCellBatch();

    int m_cellBatch = 0;
    QRect m_batchCells;

    DesignColorStore *m_store;
    DesignModelObserver *m_observer;
};
