/*
 * Holds a palette being edited: its description fields, the entry list Palette, and m_rows, the
 * list indices that pass the current filters, one per visible row. selectedRow counts rows, not
 * list indices, so each command that changes the list rebuilds the rows and then picks a row
 * again. Entries change through an Editing state: edit, newEntry or duplicate start it, accept
 * writes the values back, and cancel drops an inserted entry. orderID carries the saved order, and
 * inserts, moves and swaps keep it in step with the list.
 */
#include "palettes/paletteeditormodel.h"

#include <QDir>
#include <algorithm>

#include "document/base/utils.h"
#include "document/object/stitch.h"
#include "document/palettes/palettecatalogue.h"

TColor32 MakeUniqueColor(const QList<TColorInfo> &palette, TColor32 color)
{
    // Only the low 24 bits are compared, so colours that differ only in the top byte count as the
    // same.
    auto used = [&](qint64 v) {
        for (const TColorInfo &e : palette)
            if ((e.matchColor.value & 0xFFFFFFu) == quint32(v))
                return true;
        return false;
    };
    const qint64 base = color.value & 0xFFFFFFu;
    if (!used(base))
        return color;
    // At each distance it tries base + i before base - i and skips values outside 0..0xFFFFFF.
    // With base and base + 1 taken but base - 1 free, i = 1 returns base - 1. The result holds
    // only the 24-bit value, without the input's top byte.
    for (qint64 i = 1; i <= 4096; ++i) {
        if (base + i <= 0xFFFFFF && !used(base + i))
            return TColor32(quint32(base + i));
        if (base - i >= 0 && !used(base - i))
            return TColor32(quint32(base - i));
    }
    return color;
}

// "9" < "10" as numbers, "10" < "A" because only the first is a number, and "A" < "a" by character
// code.
bool ColorNumberLess(const QString &a, const QString &b)
{
    bool okA = false, okB = false;
    const qint64 na = a.toLongLong(&okA);
    const qint64 nb = b.toLongLong(&okB);
    if (okA && okB)
        return na < nb;
    if (okA != okB)
        return okA;
    return a.compare(b, Qt::CaseSensitive) < 0;
}

// ---- opening and saving -------------------------------------------------------------

void PaletteEditorModel::openFile(const QString &palettesFolder, const QString &name)
{
    openFile(DataFolder{palettesFolder, {}}, name);
}

void PaletteEditorModel::openFile(const DataFolder &palettesFolders, const QString &name)
{
    // The name and mode are set and the list is cleared before the read, so a read that throws
    // leaves this name with an empty list.
    fileNameText = name;
    mode = emEdit;
    Palette.clear();
    // The stored symbol assignment is read whatever the symbol mapping of the
    // design is, so that saving never erases it.
    PaletteReadOptions options;
    options.charMapping = cmByPalette;
    TPaletteDocument doc = ReadPaletteForEditor(palettesFolders.readPath(name), options);
    fullName = doc.general.fullName;
    manufacturer = doc.general.manufacturer;
    ultraShortName = doc.general.ultraShortName;
    notes = doc.general.notes;
    versionMajorText = QString::number(doc.general.versionMajor);
    versionMinorText = QString::number(doc.general.versionMinor);
    jsonType = doc.general.JsonType;
    jsonApp = doc.general.JsonApp;
    Palette = doc.entries;
    isPaletteChanged = false;
    isPaletteSaved = true;
    pendingIndex = -1;
    editIndex = -1;
    state = EntryState::Viewing;
    rebuildRows();
    selectedRow = rowCount() > 0 ? 0 : -1;
}

void PaletteEditorModel::startNew(const QString &newPaletteText)
{
    // The file name is the given text plus ".json"; isPaletteSaved stays false until markSaved.
    fileNameText = newPaletteText + QStringLiteral(".json");
    fullName = newPaletteText;
    versionMajorText = QStringLiteral("1");
    versionMinorText = QStringLiteral("0");
    mode = emNew;
    Palette.clear();
    isPaletteChanged = false;
    isPaletteSaved = false;
    pendingIndex = -1;
    editIndex = -1;
    state = EntryState::Viewing;
    rebuildRows();
    selectedRow = -1;
}

TPaletteGeneral PaletteEditorModel::general() const
{
    TPaletteGeneral g;
    // Texts are trimmed and version texts parsed; jsonType and jsonApp are not part of it.
    g.fileName = PaletteFileNameFor(fileNameText);
    g.fullName = fullName.trimmed();
    g.ultraShortName = ultraShortName.trimmed();
    g.manufacturer = manufacturer.trimmed();
    g.versionMajor = PaletteVersionFromText(versionMajorText);
    g.versionMinor = PaletteVersionFromText(versionMinorText);
    g.notes = notes.trimmed();
    return g;
}

QString PaletteEditorModel::savePalette(const QString &palettesFolder) const
{
    return SavePaletteFile(palettesFolder, fileNameText, general(), Palette);
}

QString PaletteEditorModel::savePalette(const DataFolder &palettesFolders) const
{
    // Always writes into the user folder, whichever folder the palette came from, and the
    // document's catalogue is refreshed with that same path.
    const QString path = SavePaletteFile(palettesFolders.user, fileNameText, general(), Palette);
    if (StitchDoc)
        RefreshSavedPalette(*StitchDoc, path);  // the file is saved; a list that cannot show it is no failure
    return path;
}

void PaletteEditorModel::markSaved()
{
    isPaletteChanged = false;
    isPaletteSaved = true;
}

// ---- rows ---------------------------------------------------------------------------

bool PaletteEditorModel::passesFilter(int index) const
{
    if (index == pendingIndex)
        return true;  // an inserted entry stays in view until its edit ends
    const TColorInfo &e = Palette[index];
    // filterSeriesID -1 lets every series through; with filterActiveOnly, only entries whose
    // active is exactly 1 pass.
    if (filterSeriesID != -1 && e.colorSeriesMarker != filterSeriesID)
        return false;
    return !filterActiveOnly || e.active == 1;
}

void PaletteEditorModel::rebuildRows()
{
    m_rows.clear();
    for (int i = 0; i < Palette.size(); ++i)
        if (passesFilter(i))
            m_rows.append(i);
}

void PaletteEditorModel::ApplyFilter()
{
    rebuildRows();
    selectedRow = rowCount() > 0 ? 0 : -1;
}

int PaletteEditorModel::RowToPaletteIndex(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows[row] : -1;
}

int PaletteEditorModel::PaletteIndexToRow(int index) const
{
    // -1 when the entry is filtered out of the rows.
    return int(m_rows.indexOf(index));
}

const TColorInfo *PaletteEditorModel::selectedEntry() const
{
    const int i = selectedIndex();
    return i >= 0 && i < Palette.size() ? &Palette[i] : nullptr;
}

bool PaletteEditorModel::canUp() const
{
    return viewing() && selectedEntry() && selectedRow > 0;
}

bool PaletteEditorModel::canDown() const
{
    // The first bound stops at the last list entry, the second at the last row; under a filter the
    // next row can lie several list positions further on.
    return viewing() && selectedEntry() && selectedIndex() < Palette.size() - 1 && selectedRow < rowCount() - 1;
}

// ---- list commands ------------------------------------------------------------------

bool PaletteEditorModel::newEntry()
{
    if (!viewing())
        return false;
    const int count = int(Palette.size());
    // -2 keeps "no row selected" apart from -1, a selected row that maps to no entry.
    const int sel = selectedRow >= 0 ? selectedIndex() : -2;  // -2: no selected row
    int position = count;
    int k = count;
    // With a selected entry, the new one goes right after it and takes its orderID + 1; otherwise
    // it is appended. Example: if the selected entry has orderID 4, entries numbered 5 and 6
    // become 6 and 7, and the new one gets 5.
    if (count > 0 && sel >= 0) {
        position = sel + 1;
        k = Palette[sel].orderID;
    } else if (count > 0 && sel == -1) {
        k = Palette.last().orderID;
    }

    TColorInfo e;
    e.colorSeries.clear();
    e.symbolFont = QStringLiteral("BrandelArtSymbols200");
    e.symbolWeight = 1;
    // Series, palette and symbol settings are taken from the first entry; an empty palette keeps
    // the defaults above.
    if (count > 0) {
        const TColorInfo &f = Palette.first();
        e.colorPalette = f.colorPalette;
        e.colorSeries = f.colorSeries;
        e.colorSeriesMarker = f.colorSeriesMarker;
        e.colorEffectGlitter = f.colorEffectGlitter;
        e.colorRealPreviewPicIndex = f.colorRealPreviewPicIndex;
        e.symbolFont = f.symbolFont;
        e.symbolCode = f.symbolCode;
        e.symbolWeight = f.symbolWeight;
    }
    const TColor32 grey(0x808080u);
    e.active = 1;
    e.matchColor = e.colorMulti1 = e.colorMulti2 = e.symbolBackgroundColor = grey;
    e.symbolColor = TColor32(0);
    e.symbolVariant = 0;
    e.colorIsMulti = 0;
    e.symbolVariantColor = AutoVariantColor;
    // One above the last list entry's symbol index, or 0 in an empty palette.
    e.symbolIndex = count > 0 ? Palette.last().symbolIndex + 1 : 0;

    for (TColorInfo &o : Palette)
        if (o.orderID > k)
            ++o.orderID;
    e.orderID = k + 1;
    Palette.insert(position, e);
    // As pendingIndex, the entry stays visible whatever the filters, and cancel removes it;
    // isPaletteChanged is left for accept to set.
    pendingIndex = editIndex = position;
    rebuildRows();
    selectedRow = PaletteIndexToRow(position);
    state = EntryState::Editing;
    return true;
}

bool PaletteEditorModel::duplicate()
{
    if (!canEditSelected())
        return false;
    const int sel = selectedIndex();
    TColorInfo copy = Palette[sel];
    // Only the match colour is made unique; the copy keeps the source's number and series, so
    // accept refuses values that keep both.
    copy.matchColor = MakeUniqueColor(Palette, copy.matchColor);
    const int k = Palette[sel].orderID;
    for (TColorInfo &o : Palette)
        if (o.orderID > k)
            ++o.orderID;
    copy.orderID = k + 1;
    const int position = sel + 1;
    Palette.insert(position, copy);
    pendingIndex = editIndex = position;
    rebuildRows();
    selectedRow = PaletteIndexToRow(position);
    state = EntryState::Editing;
    isPaletteChanged = true;
    return true;
}

bool PaletteEditorModel::edit()
{
    if (!canEditSelected())
        return false;
    // pendingIndex stays -1, so cancel leaves the entry as it was.
    editIndex = selectedIndex();
    state = EntryState::Editing;
    return true;
}

bool PaletteEditorModel::deleteSelected()
{
    if (!canEditSelected())
        return false;
    Palette.removeAt(selectedIndex());
    const int row = selectedRow;
    rebuildRows();
    // The selection stays on the same row number, clamped to the new last row: deleting row 4 of 5
    // selects row 3.
    selectedRow = rowCount() == 0 ? -1 : std::min(row, rowCount() - 1);
    isPaletteChanged = true;
    return true;
}

void PaletteEditorModel::swapRows(int a, int b)
{
    // Under a filter, rows a and b can be far apart in the list; only those two entries change
    // places.
    const int ia = RowToPaletteIndex(a), ib = RowToPaletteIndex(b);
    // Each position keeps its order number, so the saved order follows the list.
    std::swap(Palette[ia].orderID, Palette[ib].orderID);
    Palette.swapItemsAt(ia, ib);
    selectedRow = b;
    isPaletteChanged = true;
}

bool PaletteEditorModel::up()
{
    if (!canUp())
        return false;
    swapRows(selectedRow, selectedRow - 1);
    return true;
}

bool PaletteEditorModel::down()
{
    if (!canDown())
        return false;
    swapRows(selectedRow, selectedRow + 1);
    return true;
}

bool PaletteEditorModel::moveToBottom()
{
    if (!canMoveToBottom())
        return false;
    const int sel = selectedIndex();
    const TColorInfo moved = Palette.takeAt(sel);
    Palette.append(moved);
    // Every orderID is renumbered to its list position 0..n-1, so the moved entry gets the highest
    // number and any earlier gaps disappear.
    for (int i = 0; i < Palette.size(); ++i)
        Palette[i].orderID = i;
    rebuildRows();
    selectedRow = PaletteIndexToRow(int(Palette.size()) - 1);
    isPaletteChanged = true;
    return true;
}

void PaletteEditorModel::sort(int key)
{
    sortKey = key;
    const int remembered = selectedIndex();
    auto less = [this, key](const TColorInfo &a, const TColorInfo &b) {
        switch (key) {
        // Display names in nameLanguage, compared by character codes with case.
        case psByName:
            return GetColorDisplayName(a, nameLanguage).compare(GetColorDisplayName(b, nameLanguage),
                                                                Qt::CaseSensitive) < 0;
        case psByNumber:
            return ColorNumberLess(a.colorID, b.colorID);
        default:
            return a.orderID < b.orderID;
        }
    };
    // stable_sort keeps the current order among equal keys; the default key, orderID, brings back
    // the saved order.
    std::stable_sort(Palette.begin(), Palette.end(), less);
    ApplyFilter();
    if (remembered >= 0 && PaletteIndexToRow(remembered) >= 0)
        selectedRow = PaletteIndexToRow(remembered);
}

// ---- OK and Cancel ------------------------------------------------------------------

const TColorInfo *PaletteEditorModel::editedEntry() const
{
    return editing() && editIndex >= 0 && editIndex < Palette.size() ? &Palette[editIndex] : nullptr;
}

EntryCheck PaletteEditorModel::accept(const TColorInfo &values,
                                      const std::function<bool(const TColorInfo &other)> &confirmSymbol)
{
    // With no entry under edit there is nothing to check, and the result is Accepted.
    if (!editedEntry())
        return EntryCheck::Accepted;
    if (values.colorID.isEmpty())
        return EntryCheck::EmptyNumber;
    // Stops at the first conflict in list order, checking each entry for number and series (exact
    // text here, unlike numberInUse), then match colour, then symbol and variant. Without a
    // confirmSymbol, every symbol clash is refused.
    for (int i = 0; i < Palette.size(); ++i) {
        if (i == editIndex)
            continue;
        const TColorInfo &o = Palette[i];
        if (o.colorID == values.colorID && o.colorSeriesMarker == values.colorSeriesMarker)
            return EntryCheck::SameNumberAndSeries;
        if (o.matchColor == values.matchColor)
            return EntryCheck::SameColor;
        if (o.symbolIndex == values.symbolIndex && o.symbolVariant == values.symbolVariant &&
            !(confirmSymbol && confirmSymbol(o)))
            return EntryCheck::SymbolRefused;
    }
    // Every field comes from values, orderID included, so values built from editedEntry() keep the
    // entry's place in the saved order.
    Palette[editIndex] = values;
    pendingIndex = -1;
    editIndex = -1;
    isPaletteChanged = true;
    state = EntryState::Viewing;
    const int row = selectedRow;
    rebuildRows();
    // The same row stays selected when it still exists; an accepted insert that fails the filters
    // now drops out of the rows, since it is no longer pending.
    selectedRow = row >= 0 && row < rowCount() ? row : (rowCount() > 0 ? 0 : -1);
    return EntryCheck::Accepted;
}

void PaletteEditorModel::cancel()
{
    if (!editing())
        return;
    // Only an inserted entry is removed; an existing entry keeps its old values because only
    // accept writes values back.
    if (pendingIndex >= 0) {
        if (pendingIndex < Palette.size())
            Palette.removeAt(pendingIndex);
        pendingIndex = -1;
        const int row = selectedRow;
        rebuildRows();
        // The selection moves one row up and stops at 0: cancelling a new entry on row 3 selects
        // row 2.
        selectedRow = rowCount() == 0 ? -1 : std::clamp(row - 1, 0, rowCount() - 1);
    }
    editIndex = -1;
    state = EntryState::Viewing;
}

// ---- live warnings ------------------------------------------------------------------

bool PaletteEditorModel::colorInUse(TColor32 color, int except) const
{
    // The whole 32-bit value is compared here, unlike the 24 bits of MakeUniqueColor.
    for (int i = 0; i < Palette.size(); ++i)
        if (i != except && Palette[i].matchColor == color)
            return true;
    return false;
}

bool PaletteEditorModel::symbolInUse(int symbolIndex, int variant, int except) const
{
    for (int i = 0; i < Palette.size(); ++i)
        if (i != except && Palette[i].symbolIndex == symbolIndex && Palette[i].symbolVariant == variant)
            return true;
    return false;
}

bool PaletteEditorModel::numberInUse(const QString &number, int seriesID, int except) const
{
    const QString n = number.trimmed();
    for (int i = 0; i < Palette.size(); ++i)
        if (i != except && Palette[i].colorSeriesMarker == seriesID &&
            Palette[i].colorID.trimmed().compare(n, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

bool PaletteEditorModel::CheckSymbolIsUsed(int symbolIndex) const
{
    return std::any_of(Palette.begin(), Palette.end(),
                       [&](const TColorInfo &e) { return e.symbolIndex == symbolIndex; });
}
