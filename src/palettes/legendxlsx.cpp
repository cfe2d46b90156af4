/*
 * Writes the legend rows to a one-sheet workbook through libxlsxwriter: a header row, then per
 * legend row a colour cell filled with the row's colour, the symbol picture as a PNG, and the text
 * and count cells. The workbook is written to a temporary file in the target's folder and closed
 * there, then read back and handed to SaveLegendFile. The temporary file goes away when the
 * function returns, so a stop or an error leaves any earlier file untouched. Cell formats are made
 * once per kind, and fills once per distinct colour.
 */
#include "palettes/legendxlsx.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryFile>
#include <xlsxwriter.h>

namespace {

// Column index per field; -1 marks a column that is left out.
struct Columns {
    int color, symbol, palette, number, series, name, count, amount;
};

// With a separate symbol column the symbol takes column 1 and everything after it shifts right.
// Without one, the picture goes into colour column 0 and the palette column moves to 1.
Columns columnsFor(bool separate)
{
    if (separate)
        return {0, 1, 2, 3, 4, 5, 6, 7};
    return {0, -1, 1, 2, 3, 4, 5, 6};
}

// Column width in character units to pixels, as spreadsheet programs lay out the default font.
int columnPixels(double width) { return int(width * 7 + 5); }

// Owns the workbook handle: close() writes the file and gives the handle up, and a workbook that
// is never closed is freed by the destructor instead. get() is null when creation failed.
class Workbook {
public:
    explicit Workbook(const QString &path) : m_wb(workbook_new(QFile::encodeName(path).constData())) {}
    ~Workbook()
    {
        if (m_wb)
            lxw_workbook_free(m_wb);  // never closed: nothing is written
    }
    lxw_workbook *get() const { return m_wb; }
    lxw_error close()
    {
        lxw_workbook *wb = m_wb;
        // Cleared before closing so that the destructor cannot free the handle a second time.
        m_wb = nullptr;
        return workbook_close(wb);
    }

private:
    lxw_workbook *m_wb;
};

// Every cell format has a thin border and vertical centring; center adds horizontal centring. The
// workbook owns the format it returns.
lxw_format *bordered(lxw_workbook *wb, bool center)
{
    lxw_format *f = workbook_add_format(wb);
    format_set_border(f, LXW_BORDER_THIN);
    if (center)
        format_set_align(f, LXW_ALIGN_CENTER);
    format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
    return f;
}

}  // namespace

LegendXlsxResult WriteLegendXlsx(const QString &fileName, const std::vector<LegendRow> &rows, bool symbolSeparate,
                                 const QString &installPath, const LegendXlsxStep &step)
{
    LegendXlsxResult result;
    const QFileInfo target(fileName);
    // Made in the target's folder; QTemporaryFile replaces the X's with a unique part and by
    // default deletes the file when temp goes out of scope, which removes it on every return path.
    QTemporaryFile temp(target.absoluteDir().filePath(QStringLiteral(".legend-XXXXXX.xlsx")));
    if (!temp.open()) {
        result.error = temp.errorString();
        return result;
    }
    temp.close();
    Workbook book(temp.fileName());
    if (!book.get()) {
        result.error = QStringLiteral("Cannot create %1.").arg(QDir::toNativeSeparators(fileName));
        return result;
    }
    lxw_workbook *wb = book.get();
    lxw_worksheet *ws = workbook_add_worksheet(wb, nullptr);
    const Columns c = columnsFor(symbolSeparate);

    lxw_format *header = bordered(wb, true);
    format_set_bold(header);
    lxw_format *centered = bordered(wb, true);
    lxw_format *plain = bordered(wb, false);
    // One fill format per 0xRRGGBB value, made on first use and shared by every later row of that
    // colour.
    QHash<quint32, lxw_format *> fills;

    worksheet_write_string(ws, 0, lxw_col_t(c.color), "Color", header);
    if (c.symbol >= 0)
        worksheet_write_string(ws, 0, lxw_col_t(c.symbol), "Symbol", header);
    worksheet_write_string(ws, 0, lxw_col_t(c.palette), "Palette", header);
    worksheet_write_string(ws, 0, lxw_col_t(c.number), "Number", header);
    worksheet_write_string(ws, 0, lxw_col_t(c.series), "Series", header);
    worksheet_write_string(ws, 0, lxw_col_t(c.name), "Name", header);
    worksheet_write_string(ws, 0, lxw_col_t(c.count), "Pixel", header);
    worksheet_write_string(ws, 0, lxw_col_t(c.amount), "Bags", header);

    // Both layouts end up with an 8-unit picture column: the colour column itself when the symbol
    // is not separate, and the symbol column when it is.
    const double colorWidth = symbolSeparate ? 6 : 8;
    const int pictureCol = symbolSeparate ? c.symbol : c.color;
    const double pictureWidth = symbolSeparate ? 8 : colorWidth;
    const int rowPixels = 27;  // 20 points
    std::vector<QByteArray> pictures;  // the workbook reads them when it is closed
    pictures.reserve(rows.size());
    int row = 0;
    for (const LegendRow &r : rows) {
        // The step sees 0 before the first row, then 1, 2, ..., and finally rows.size() after the
        // last row. A false return leaves before the workbook is closed, so nothing is written.
        if (step && !step(row)) {
            result.aborted = true;
            return result;
        }
        // Row 0 holds the headers, so data rows start at 1, and row also serves as the count of
        // rows done.
        ++row;
        const TColor color = KeyColor(r.color);
        // Packed as 0xRRGGBB, the layout lxw_color_t takes; red 255, green 128, blue 0 gives
        // 0xFF8000.
        const quint32 rgb = (quint32(color.red()) << 16) | (quint32(color.green()) << 8) | quint32(color.blue());
        lxw_format *&fill = fills[rgb];
        if (!fill) {
            fill = bordered(wb, true);
            format_set_pattern(fill, LXW_PATTERN_SOLID);
            format_set_bg_color(fill, lxw_color_t(rgb));
        }
        worksheet_set_row(ws, lxw_row_t(row), 20, nullptr);
        worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(c.color), fill);
        if (c.symbol >= 0)
            worksheet_write_blank(ws, lxw_row_t(row), lxw_col_t(c.symbol), plain);

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!LegendSymbolPicture(r, symbolSeparate).save(&buffer, "PNG")) {
            result.error = QStringLiteral("Cannot draw the symbol of %1.").arg(r.number);
            return result;
        }
        pictures.push_back(png);
        lxw_image_options opt = {};
        // Centres the 24 x 24 picture: an 8-unit column is 8 * 7 + 5 = 61 pixels, so the x offset
        // is (61 - 24) / 2 = 18, and the 27-pixel row gives a y offset of (27 - 24) / 2 = 1.
        opt.x_offset = (columnPixels(pictureWidth) - 24) / 2;
        opt.y_offset = (rowPixels - 24) / 2;
        opt.x_scale = 1;
        opt.y_scale = 1;
        opt.object_position = LXW_OBJECT_MOVE_AND_SIZE;
        const QByteArray &stored = pictures.back();
        if (worksheet_insert_image_buffer_opt(ws, lxw_row_t(row), lxw_col_t(pictureCol),
                                              reinterpret_cast<const unsigned char *>(stored.constData()),
                                              size_t(stored.size()), &opt) != LXW_NO_ERROR) {
            result.error = QStringLiteral("Cannot place the symbol of %1.").arg(r.number);
            return result;
        }
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c.palette), r.palette.toUtf8().constData(), centered);
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c.number), r.number.toUtf8().constData(), centered);
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c.series), r.series.toUtf8().constData(), centered);
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c.name), r.name.toUtf8().constData(), plain);
        // The pixel count is written as a number so the spreadsheet can calculate with it; the
        // amount is written as the row's text.
        worksheet_write_number(ws, lxw_row_t(row), lxw_col_t(c.count), r.count, centered);
        worksheet_write_string(ws, lxw_row_t(row), lxw_col_t(c.amount), r.amountText.toUtf8().constData(), centered);
    }
    if (step && !step(row)) {
        result.aborted = true;
        return result;
    }
    worksheet_set_column(ws, lxw_col_t(c.color), lxw_col_t(c.color), colorWidth, nullptr);
    if (c.symbol >= 0)
        worksheet_set_column(ws, lxw_col_t(c.symbol), lxw_col_t(c.symbol), 8, nullptr);
    worksheet_set_column(ws, lxw_col_t(c.palette), lxw_col_t(c.palette), 12, nullptr);
    worksheet_set_column(ws, lxw_col_t(c.number), lxw_col_t(c.number), 18, nullptr);
    worksheet_set_column(ws, lxw_col_t(c.series), lxw_col_t(c.series), 26, nullptr);
    worksheet_set_column(ws, lxw_col_t(c.name), lxw_col_t(c.name), 40, nullptr);
    worksheet_set_column(ws, lxw_col_t(c.count), lxw_col_t(c.count), 12, nullptr);
    worksheet_set_column(ws, lxw_col_t(c.amount), lxw_col_t(c.amount), 12, nullptr);

    const lxw_error err = book.close();
    if (err != LXW_NO_ERROR) {
        result.error = QString::fromUtf8(lxw_strerror(err));
        return result;
    }
    // The finished workbook is copied into place rather than renamed: the
    // private temporary file's owner-only mode must not become the workbook's.
    QFile written(temp.fileName());
    if (!written.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), written.errorString());
        return result;
    }
    const QString error = SaveLegendFile(target.absoluteFilePath(), written.readAll());
    if (!error.isEmpty()) {
        result.error = QStringLiteral("Cannot write %1: %2").arg(QDir::toNativeSeparators(fileName), error);
        return result;
    }
    const QString info = QDir(installPath).filePath(QStringLiteral("SymbolFontCopyrightInfo.txt"));
    // Runs only after the workbook is in place; an empty installPath or a missing notice skips it.
    if (!installPath.isEmpty() && QFileInfo::exists(info)) {
        const QString copy = target.absoluteDir().filePath(target.completeBaseName() + QStringLiteral("_SymbolFontCopyrightInfo.txt"));
        // QFile::copy does not overwrite an existing file, so an older copy is removed first.
        QFile::remove(copy);
        QFile::copy(info, copy);  // a courtesy copy; failing it does not undo the workbook
    }
    return result;
}
