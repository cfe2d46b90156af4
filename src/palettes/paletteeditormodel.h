#pragma once
// The palette editor without its window: the palette's description and
// entries, the list rows with their filters, the commands that change the
// list, the checks of an edited entry, and opening and saving the file.
// The window mirrors `selectedRow` and the rows in its grid.
#include <QList>
#include <QString>
#include <functional>

#include "document/base/types.h"
#include "document/palettes/palettefile.h"
#include "document/settings/datafolders.h"

enum class EntryState { None, Viewing, Editing };
enum PaletteSortKey { psByPalette = 0, psByName = 1, psByNumber = 2 };

// Why OK refused an entry.
enum class EntryCheck { Accepted, EmptyNumber, SameNumberAndSeries, SameColor, SymbolRefused };

// The colour itself when no entry has it (low 24 bits compared); otherwise the
// nearest free value above, then below, up to 4096 steps away; the packed value
// is stepped, so a step carries from red into green.
TColor32 MakeUniqueColor(const QList<TColorInfo> &palette, TColor32 color);
// Colour numbers ordered as numbers when both are whole numbers, numbers before
// other texts, other texts by character codes (a total order).
bool ColorNumberLess(const QString &a, const QString &b);

class PaletteEditorModel {
public:
    // The palette-data fields as the user types them.
    QString fileNameText;
    QString fullName;
    QString versionMajorText;
    QString versionMinorText;
    QString manufacturer;
    QString ultraShortName;
    QString notes;
    QString jsonType;
    QString jsonApp;

    TEditMode mode = emNew;
    QList<TColorInfo> Palette;
    bool isPaletteChanged = false;
    bool isPaletteSaved = false;
    EntryState state = EntryState::None;
    int pendingIndex = -1;  // the entry inserted by New or Insert Duplicate until OK or Cancel
    int editIndex = -1;     // the entry being edited
    int selectedRow = -1;

    // Filters and sort survive between openings.
    int filterSeriesID = -1;
    bool filterActiveOnly = false;
    int sortKey = psByPalette;
    int nameLanguage = 0;  // the display-name language of the "by name" sort

    // Opening: a file of the palettes folder, or a new palette under the
    // (translated) name "New Palette". Read errors throw PaletteError.
    void openFile(const QString &palettesFolder, const QString &name);
    // From the user's palettes folder when it holds the file, else the shipped one.
    void openFile(const DataFolder &palettesFolders, const QString &name);
    void startNew(const QString &newPaletteText);
    // The description the writer stores.
    TPaletteGeneral general() const;
    // Writes the palette file; returns the path. Throws PaletteError.
    QString savePalette(const QString &palettesFolder) const;
    // Into the user's palettes folder (a shipped palette gets the user's copy),
    // then into the open document's palette catalogue, so that every palette
    // list offers it at once.
    QString savePalette(const DataFolder &palettesFolders) const;
    void markSaved();

    // Rows.
    bool hasFilter() const { return filterSeriesID != -1 || filterActiveOnly; }
    bool passesFilter(int index) const;
    int rowCount() const { return int(m_rows.size()); }
    int RowToPaletteIndex(int row) const;
    int PaletteIndexToRow(int index) const;
    // The entry of the selected row, null when the row shows none.
    const TColorInfo *selectedEntry() const;
    int selectedIndex() const { return RowToPaletteIndex(selectedRow); }
    // Rebuilds the rows from the filters; selects row 0 when there is one.
    void ApplyFilter();
    void rebuildRows();

    // Command availability.
    bool viewing() const { return state == EntryState::Viewing; }
    bool editing() const { return state == EntryState::Editing; }
    bool canEditSelected() const { return viewing() && selectedEntry(); }
    bool canUp() const;
    bool canDown() const;
    bool canMoveToBottom() const { return canDown(); }

    // List commands; each returns false when it does not apply.
    bool newEntry();
    bool duplicate();
    bool edit();
    bool deleteSelected();
    bool up();
    bool down();
    bool moveToBottom();
    void sort(int key);

    // OK: checks the values against every other entry, in list order; a
    // symbol and variant already in use asks `confirmSymbol` once per such
    // entry. Accepted values replace the entry being edited.
    EntryCheck accept(const TColorInfo &values, const std::function<bool(const TColorInfo &other)> &confirmSymbol);
    // The entry an edit starts from (the one being edited).
    const TColorInfo *editedEntry() const;
    void cancel();

    // Live warnings. `except` is the list index passed over.
    bool colorInUse(TColor32 color, int except) const;
    bool symbolInUse(int symbolIndex, int variant, int except) const;
    // Number and series of another entry, numbers trimmed and compared without case.
    bool numberInUse(const QString &number, int seriesID, int except) const;
    // Whether any entry carries the symbol.
    bool CheckSymbolIsUsed(int symbolIndex) const;

private:
    QList<int> m_rows;  // list index per row
    void swapRows(int a, int b);
};
