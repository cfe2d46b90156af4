/*
 * Keeps a design's stitches and, through a few shared primitives, keeps the colour store's
 * bookkeeping in step with them. Every change to a cell, back stitch, French knot or Rhodes
 * element runs its checks first and throws before it touches anything. The checks are that the
 * colour belongs to the design and, under dynamic mapping, that a free symbol exists. The change
 * is then counted through take and release, which add or subtract a colour's amount and give or
 * free its symbol when the count leaves or reaches zero. The observer hears of each change, or
 * once per CellBatch. CalcColorUsage instead rebuilds every count and symbol from scratch out of
 * the rasters and lists.
 */
#include "document/design/designmodel.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <stdexcept>

#include "document/object/documentobserver.h"

namespace {

// Default translator for the exception's message lines, going through the document observer's
// TranslateText.
QString translated(const QString &text) { return documentObserver()->TranslateText(text); }

}  // namespace

// A replaceable function pointer rather than a fixed call, so the message can be built with
// another translator.
QString (*ESymbolsNotEnought::Translate)(const QString &) = translated;

QString ESymbolsNotEnought::Error()
{
    static const char *const lines[] = {
        "More colors can not be added to the design!",
        "All available colors or symbols are already used.",
        "We suggest to use Standard Art Symbols and",
        "Fixed Symbols Mapping from Color Palette for maximum number of colors.",
        "You can change Symbols at \"Tools->Design Settings...\"",
        "You can change Mapping mode at \"Tools->General Settings...\"",
    };
    QStringList out;
    // Each line is translated on its own and the results are joined with CR LF, so a translation
    // table keyed by single lines matches them.
    for (const char *line : lines)
        out << Translate(QString::fromLatin1(line));
    return out.join(QStringLiteral("\r\n"));
}

DesignModel::DesignModel(DesignColorStore *store, DesignModelObserver *observer)
    : m_store(store), m_observer(observer)
{
}

void DesignModel::setSize(int width, int height)
{
    // Without a store the rasters are filled with all bits set; with one, every cell starts as the
    // background value, i.e. empty.
    const quint32 bg = m_store ? m_store->backgroundColor().value : 0xFFFFFFFFu;
    FinalBitmap.resize(width, height, bg);
    // The quarter raster has two quarter cells per design cell in each direction: a 10 x 8 design
    // gives a 20 x 16 quarter raster.
    QBitmap.resize(2 * FinalBitmap.width, 2 * FinalBitmap.height, bg);
}

int DesignModel::lineLength(QPoint from, QPoint to)
{
    // Subtracting in 64 bits keeps far-apart coordinates from overflowing int. For example, (0,0)
    // to (3,4) gives sqrt(25) = 5, and (0,0) to (1,1) gives floor(1.414) = 1.
    const double dx = double(qint64(from.x()) - to.x());
    const double dy = double(qint64(from.y()) - to.y());
    // A damaged file can hold points billions of units apart.
    return int(std::min(std::floor(std::sqrt(dx * dx + dy * dy)), double(INT_MAX)));
}

namespace {
// Back-stitch lengths summed per colour stop at the int range rather than overflow.
int addLength(int count, qint64 length)
{
    // Example: a count of INT_MAX - 5 plus a length of 10 stays at INT_MAX; a negative length
    // subtracts and stops at INT_MIN.
    return int(std::clamp<qint64>(qint64(count) + length, INT_MIN, INT_MAX));
}
}  // namespace

bool DesignModel::cellColor(quint32 cell, TColor32 &key) const
{
    // An empty cell leaves key untouched and reports false.
    if (cell == m_store->backgroundColor().value)
        return false;
    key = CellToKey(cell);
    return true;
}

void DesignModel::requireColor(TColor32 key) const
{
    if (!m_store->colors().contains(key))
        throw EColorNotInDesign();
}

// Under the dynamic mapping a colour used for the first time needs a free
// symbol. It is looked for before anything changes, so a full symbol set
// leaves the design as it was. `freedKey` is a colour that the same change
// releases first and whose symbol may thereby become free.
void DesignModel::requireSymbolFor(TColor32 key, double amount, TColor32 freedKey, double freedAmount) const
{
    // Nothing to check when nothing is counted, under a fixed mapping, or when the colour is
    // already in use or already holds a symbol, since take will then ask for no new one.
    if (amount == 0.0 || m_store->charMapping() != cmDynamic)
        return;
    const TColorInfo *info = m_store->colors().find(key);
    if (!info || info->colorCount != 0.0 || info->symbolIndex != -1)
        return;
    const int n = m_store->charsUsedCount();
    for (int i = 0; i < n; ++i)
        if (m_store->charUsed(i) == 0)
            return;
    // No free flag is left, but the colour this same change releases may drop to exactly zero and
    // free an in-range symbol. For example, an old cell colour with a count of 1.0 that loses 1.0
    // gives its symbol back before take asks for one. Callers that release nothing pass a fixed
    // key in its place.
    if (const TColorInfo *freed = m_store->colors().find(freedKey)) {
        if (freedAmount != 0.0 && freed->colorCount - freedAmount == 0.0 && freed->symbolIndex >= 0 &&
            freed->symbolIndex < n)
            return;
    }
    throw ESymbolsNotEnought();
}

void DesignModel::markSymbol(int index, int flag)
{
    // A palette may give more symbols than the set has; those have no flag.
    if (index >= 0 && index < m_store->charsUsedCount())
        m_store->setCharUsed(index, flag);
}

int DesignModel::getNextChar()
{
    const int n = m_store->charsUsedCount();
    // Hands out the lowest free symbol and marks it used at once, so two calls never return the
    // same index.
    for (int i = 0; i < n; ++i) {
        if (m_store->charUsed(i) == 0) {
            m_store->setCharUsed(i, 1);
            return i;
        }
    }
    throw ESymbolsNotEnought();
}

void DesignModel::release(TColor32 key, double amount, int quarters, int length, bool refreshFlag)
{
    // A line of no length never counted, so it has nothing to give back.
    if (amount == 0.0)
        return;
    TColorInfo &info = m_store->colors().at(key);
    info.colorCount -= amount;
    info.quarterStitchesCount -= quarters;
    info.backStitchesCount = addLength(info.backStitchesCount, -qint64(length));
    // Only a count reaching exactly zero frees the symbol; a partly released colour keeps it.
    if (info.colorCount != 0.0)
        return;
    markSymbol(info.symbolIndex, 0);
    // Under a fixed mapping the colour keeps its symbol index for its next use; only the flag is
    // cleared.
    if (m_store->charMapping() == cmDynamic)
        info.symbolIndex = -1;
    if (m_observer)
        m_observer->RemoveColorSymbol(key, refreshFlag);
    m_store->setUsedColors(m_store->usedColors() - 1);
}

void DesignModel::take(TColor32 key, double amount, int quarters, int length, bool refresh)
{
    if (amount == 0.0)
        return;
    TColorInfo &info = m_store->colors().at(key);
    // Already in use: only the counts grow, with no symbol work and no observer call. This is why
    // the element inserters call colorListChanged themselves in this case.
    if (info.colorCount != 0.0) {
        info.colorCount += amount;
        info.quarterStitchesCount += quarters;
        info.backStitchesCount = addLength(info.backStitchesCount, length);
        return;
    }
    // getNextChar may throw, but it is called before any count changes, so the colour is left as
    // it was.
    if (m_store->charMapping() == cmDynamic && info.symbolIndex == -1)
        info.symbolIndex = getNextChar();
    markSymbol(info.symbolIndex, 1);
    info.colorCount += amount;
    info.quarterStitchesCount += quarters;
    info.backStitchesCount = addLength(info.backStitchesCount, length);
    if (m_observer)
        m_observer->AddColorSymbol(key);
    m_store->setUsedColors(m_store->usedColors() + 1);
}

void DesignModel::changeCell(quint32 &cell, TColor32 NewColor, double amount, bool quarter, bool refresh)
{
    const quint32 bg = m_store->backgroundColor().value;
    const bool erase = NewColor.value == bg;
    // Erasing needs no design colour, since nothing is taken afterwards.
    if (!erase)
        requireColor(NewColor);
    TColor32 old;
    // A cell of a colour the design does not have is simply overwritten.
    const bool hadColor = cell != bg && m_store->colors().contains(old = CellToKey(cell));
    // Checked before release, because a failure must leave the old colour counted.
    if (!erase)
        requireSymbolFor(NewColor, amount, hadColor ? old : TColor32(0xFF000000u), amount);
    const int q = quarter ? 1 : 0;
    // Release runs before take so that a symbol freed by the old colour is free again when the new
    // colour asks getNextChar for one.
    if (hadColor)
        release(old, amount, q, 0, refresh);
    cell = erase ? bg : KeyToCell(NewColor);
    if (!erase)
        take(NewColor, amount, q, 0, refresh);
}

void DesignModel::setCell(StitchRaster &raster, int X, int Y, TColor32 NewColor, double amount, bool quarter,
                          bool refresh)
{
    // Coordinates outside the raster are ignored without error.
    if (!raster.contains(X, Y))
        return;
    changeCell(raster.at(X, Y), NewColor, amount, quarter, refresh);
    if (m_observer) {
        // In a batch only the bounding rectangle grows. Quarter coordinates are halved to design
        // cells, so quarter (5,3) adds cell (2,1).
        if (m_cellBatch > 0)
            m_batchCells |= quarter ? QRect(X / 2, Y / 2, 1, 1) : QRect(X, Y, 1, 1);
        else if (quarter)
            m_observer->quarterChanged(X, Y, NewColor, NewColor.value == m_store->backgroundColor().value, refresh);
        else
            m_observer->cellChanged(X, Y, NewColor, NewColor.value == m_store->backgroundColor().value, refresh);
        // Counts changed in either case, but the colour panels are refreshed only on request.
        if (refresh)
            m_observer->colorListChanged();
    }
}

// Within a run of equal cells, changing one cell after another releases the
// old colour and takes the new one once per cell; only the first cell can
// give or take a symbol, and the old colour can run out only at the last.
// So the first cell goes the single-cell way and the rest are counted at
// once, which gives the same counts, symbols and observer calls in the same
// order. A run that keeps its colour goes cell by cell: with a count of one
// each cell frees and takes the symbol again.
void DesignModel::updatePixelRun(int X, int Y, int length, TColor32 NewColor)
{
    StitchRaster &raster = FinalBitmap;
    if (Y < 0 || Y >= raster.height || length <= 0)
        return;
    // Clipped to the row in 64 bits: X = -3, length 5 and width 10 give the cells 0 and 1; X +
    // length past INT_MAX cannot wrap.
    const int first = std::max(X, 0);
    const int last = int(std::min<qint64>(qint64(X) + length, raster.width));
    if (first >= last)
        return;
    // The batch turns every cell reported below into a single cellsChanged call, sent when the
    // function returns or throws.
    CellBatch batch(*this);
    const quint32 bg = m_store->backgroundColor().value;
    const bool erase = NewColor.value == bg;
    const quint32 newValue = erase ? bg : KeyToCell(NewColor);
    quint32 *row = &raster.at(0, Y);
    for (int x = first; x < last;) {
        const quint32 value = row[x];
        // [x, end) is the run of cells equal to row[x] within the clipped span.
        int end = x + 1;
        while (end < last && row[end] == value)
            ++end;
        if (value == newValue) {
            for (; x < end; ++x) {
                changeCell(row[x], NewColor, 1.0, false, false);
                m_batchCells |= QRect(x, Y, 1, 1);
            }
            continue;
        }
        // The first cell goes the full way, so a missing colour or symbol throws before the rest
        // of the run changes. Example: four cells of colour A painted B give one changeCell of
        // 1.0, then A released by 3.0 and B taken by 3.0.
        changeCell(row[x], NewColor, 1.0, false, false);
        const double rest = double(end - x - 1);
        if (rest > 0) {
            TColor32 old;
            // As in changeCell, cells of a colour the design does not have are overwritten without
            // release.
            if (value != bg && m_store->colors().contains(old = CellToKey(value)))
                release(old, rest, 0, 0, false);
            if (!erase)
                take(NewColor, rest, 0, 0, false);
            std::fill(row + x + 1, row + end, newValue);
        }
        m_batchCells |= QRect(x, Y, end - x, 1);
        x = end;
    }
}

void DesignModel::endCellBatch()
{
    // Nested batches: only the outermost end reports.
    if (--m_cellBatch > 0)
        return;
    const QRect cells = m_batchCells;
    // Reset before the observer is called, so the next batch starts empty whatever the observer
    // does.
    m_batchCells = QRect();
    if (m_observer && !cells.isEmpty())
        m_observer->cellsChanged(cells);
}

void DesignModel::updatePixel(int X, int Y, TColor32 NewColor, bool refresh)
{
    setCell(FinalBitmap, X, Y, NewColor, 1.0, false, refresh);
}

void DesignModel::updateQPixel(int X, int Y, TColor32 NewColor, bool refresh)
{
    // Each quarter counts 0.25, so four quarters weigh as much as one full cross.
    setCell(QBitmap, X, Y, NewColor, 0.25, true, refresh);
}

void DesignModel::backStitchesAdd(const TBackStitch &B, bool refresh)
{
    backStitchesInsert(int(DesignBackStitches.size()), B, refresh);
}

void DesignModel::backStitchesInsert(int index, const TBackStitch &B, bool refresh)
{
    // index may equal the size, which appends.
    if (index < 0 || index > DesignBackStitches.size())
        throw std::out_of_range("back-stitch index out of range");
    const TColor32 key = ColorKey(B.Color);
    requireColor(key);
    const int len = lineLength(B.FromPoint, B.ToPoint);
    // Every check happens before take and before the list changes. A line of length 0 counts
    // nothing and needs no symbol.
    requireSymbolFor(key, len * 0.5, TColor32(0xFF000000u), 0.0);
    const bool wasUsed = m_store->colors().at(key).colorCount != 0.0;
    take(key, len * 0.5, 0, len, refresh);
    // take told the observer only if this was the colour's first use; otherwise the new count is
    // announced here.
    if (wasUsed && refresh && m_observer)
        m_observer->colorListChanged();
    DesignBackStitches.insert(index, B);
}

void DesignModel::backStitchesDelete(int index, bool refresh)
{
    if (index < 0 || index >= DesignBackStitches.size())
        throw std::out_of_range("back-stitch index out of range");
    // Copied, since the entry is removed after its colour has been released.
    const TBackStitch B = DesignBackStitches.at(index);
    const TColor32 key = ColorKey(B.Color);
    const int len = lineLength(B.FromPoint, B.ToPoint);
    // An element of a colour the design no longer has is only removed from the list.
    if (m_store->colors().contains(key)) {
        release(key, len * 0.5, 0, len, true);
        // A colour that reached zero was already reported through RemoveColorSymbol; only a
        // remaining count needs the list refreshed.
        if (refresh && m_observer && m_store->colors().at(key).colorCount != 0.0)
            m_observer->colorListChanged();
    }
    DesignBackStitches.removeAt(index);
}

void DesignModel::frenchKnotAdd(const TFrenchKnot &K, bool refresh)
{
    frenchKnotInsert(int(DesignFrenchKnots.size()), K, refresh);
}

void DesignModel::frenchKnotInsert(int index, const TFrenchKnot &fk, bool refresh)
{
    if (index < 0 || index > DesignFrenchKnots.size())
        throw std::out_of_range("French-knot index out of range");
    const TColor32 key = ColorKey(fk.Color);
    requireColor(key);
    requireSymbolFor(key, 1.0, TColor32(0xFF000000u), 0.0);
    const bool wasUsed = m_store->colors().at(key).colorCount != 0.0;
    take(key, 1.0, 0, 0, refresh);
    if (wasUsed && refresh && m_observer)
        m_observer->colorListChanged();
    DesignFrenchKnots.insert(index, fk);
}

void DesignModel::frenchKnotDelete(int index, bool refresh)
{
    if (index < 0 || index >= DesignFrenchKnots.size())
        throw std::out_of_range("French-knot index out of range");
    const TColor32 key = ColorKey(DesignFrenchKnots.at(index).Color);
    if (m_store->colors().contains(key)) {
        release(key, 1.0, 0, 0, true);
        if (refresh && m_observer && m_store->colors().at(key).colorCount != 0.0)
            m_observer->colorListChanged();
    }
    DesignFrenchKnots.removeAt(index);
}

void DesignModel::addRhodeLines(const TRhodePtr &r, bool refresh)
{
    const TColor32 key = ColorKey(r->color);
    requireColor(key);
    double total = 0.0;
    // The whole element's amount is checked for a symbol at once, before any line is counted.
    // Lines of lengths 2 and 3 give 1.0 + 1.5 = 2.5.
    for (const TBackStitch &l : r->stitches)
        total += lineLength(l.FromPoint, l.ToPoint) * 0.5;
    requireSymbolFor(key, total, TColor32(0xFF000000u), 0.0);
    const bool wasUsed = m_store->colors().at(key).colorCount != 0.0;
    // Taken line by line so that each line's own length is added to the back-stitch count.
    for (const TBackStitch &l : r->stitches) {
        const int len = lineLength(l.FromPoint, l.ToPoint);
        take(key, len * 0.5, 0, len, refresh);
    }
    if (wasUsed && refresh && m_observer)
        m_observer->colorListChanged();
}

void DesignModel::RhodeAdd(const TRhodePtr &r, bool refresh) { RhodeInsert(int(DesignRhodes.size()), r, refresh); }

void DesignModel::RhodeInsert(int index, const TRhodePtr &r, bool refresh)
{
    // A null element is rejected like a bad index, before anything is counted.
    if (index < 0 || index > DesignRhodes.size() || !r)
        throw std::out_of_range("Rhodes index out of range");
    addRhodeLines(r, refresh);
    DesignRhodes.insert(index, r);
}

void DesignModel::RhodeDelete(int index, bool refresh)
{
    if (index < 0 || index >= DesignRhodes.size())
        throw std::out_of_range("Rhodes index out of range");
    const TRhodePtr r = DesignRhodes.at(index);
    const TColor32 key = ColorKey(r->color);
    if (m_store->colors().contains(key)) {
        // Each line is released on its own, mirroring addRhodeLines, so the back-stitch count
        // drops by each line's length.
        for (const TBackStitch &l : r->stitches) {
            const int len = lineLength(l.FromPoint, l.ToPoint);
            release(key, len * 0.5, 0, len, true);
        }
        if (refresh && m_observer && m_store->colors().at(key).colorCount != 0.0)
            m_observer->colorListChanged();
    }
    DesignRhodes.removeAt(index);
}

void DesignModel::CalcColorUsage()
{
    auto &colors = m_store->colors();
    const bool dynamic = m_store->charMapping() == cmDynamic;
    const quint32 bg = m_store->backgroundColor().value;
    // Every count, flag and, under dynamic mapping, every symbol is cleared first. Symbols are
    // then handed out again in the order colours are first met, full cells first.
    m_store->setUsedColors(0);
    m_store->clearCharsUsed();
    for (auto &[key, info] : colors) {
        info.colorCount = 0;
        info.quarterStitchesCount = 0;
        info.backStitchesCount = 0;
        if (dynamic)
            info.symbolIndex = -1;
    }
    QString failure;

    // Neighbouring cells mostly share a colour, so the last look-up is kept.
    quint32 lastCell = bg;
    TColorInfo *lastInfo = nullptr;
    const auto infoOf = [&](quint32 cell) -> TColorInfo * {
        // A missed lookup leaves lastInfo null, so cells of an unknown colour are looked up each
        // time.
        if (cell != lastCell || !lastInfo) {
            lastCell = cell;
            lastInfo = colors.find(CellToKey(cell));
        }
        return lastInfo;
    };
    for (quint32 cell : FinalBitmap.pixels) {
        if (cell == bg)
            continue;
        TColorInfo *info = infoOf(cell);
        if (!info)  // a colour the design does not have is not counted
            continue;
        if (dynamic && info->symbolIndex == -1) {
            try {
                info->symbolIndex = getNextChar();
            } catch (const ESymbolsNotEnought &e) {
                // Only the message is kept; the recount goes on and reports the failure once, at
                // its end.
                failure = e.message();
                continue;
            }
        }
        info->colorCount += 1;
        markSymbol(info->symbolIndex, 1);
    }
    lastInfo = nullptr;
    // Quarters add to the counts but get no symbol here; the final pass gives one to any colour
    // still lacking it.
    for (quint32 cell : QBitmap.pixels) {
        if (cell == bg)
            continue;
        if (TColorInfo *info = infoOf(cell)) {
            info->quarterStitchesCount += 1;
            info->colorCount += 0.25;
        }
    }
    const auto addLine = [&](TColor c, QPoint from, QPoint to) {
        if (TColorInfo *info = colors.find(ColorKey(c))) {
            const int len = lineLength(from, to);
            info->colorCount += len * 0.5;
            info->backStitchesCount = addLength(info->backStitchesCount, len);
        }
    };
    for (const TBackStitch &b : DesignBackStitches)
        addLine(b.Color, b.FromPoint, b.ToPoint);
    for (const TFrenchKnot &k : DesignFrenchKnots)
        if (TColorInfo *info = colors.find(ColorKey(k.Color)))
            info->colorCount += 1;
    for (const TRhodePtr &r : DesignRhodes)
        for (const TBackStitch &l : r->stitches)
            addLine(r->color, l.FromPoint, l.ToPoint);

    int used = 0;
    for (auto &[key, info] : colors) {
        // Colours with nothing counted keep no symbol flag and do not count as used.
        if (info.colorCount <= 0)
            continue;
        if (dynamic && info.symbolIndex == -1) {
            try {
                info.symbolIndex = getNextChar();
            } catch (const ESymbolsNotEnought &e) {
                failure = e.message();
            }
        }
        // Marks the flag also for colours whose symbol was kept under a fixed mapping, since the
        // flags were cleared above.
        markSymbol(info.symbolIndex, 1);
        if (m_observer)
            m_observer->AddColorSymbolForUsage(key);
        ++used;
    }
    m_store->setUsedColors(used);
    if (m_observer) {
        // recountFailed comes before recountFinished, so the message is shown before the list is
        // re-sorted.
        if (!failure.isEmpty())
            m_observer->recountFailed(failure);
        m_observer->recountFinished();
    }
}
