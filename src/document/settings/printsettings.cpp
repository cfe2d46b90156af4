/*
 * Stores the print settings in a settings key and restores them. One walk over the named values
 * (visitAll) drives three visitors: Reader fills each field from its name with a default and
 * range, Writer stores each field under the same name, and TableBuilder lists names and types for
 * the value table. Four values (legend position, back stitch lines, orientation, frame mode) are
 * handled beside the visitors. The frame mode packs the ruler and design-frame fields into one
 * number, which ApplyFrameMode unpacks after every read and write. The banner helpers load a
 * banner file or draw a built-in picture when none loads.
 */
#include "document/settings/printsettings.h"

#include "document/base/boundedpicture.h"
#include "document/settings/settingsstore.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace {

// One pass over every stored value, shared by the reader, the writer and the
// value table, so that the three can never disagree.
class ValueVisitor {
public:
    virtual ~ValueVisitor() = default;
    virtual void boolean(const QString &name, bool &field, bool def) = 0;
    // The range matters to the reader only; the writer and the table builder ignore it, as they
    // ignore the defaults.
    virtual void integer(const QString &name, int &field, int def, int minValue = std::numeric_limits<int>::min(),
                         int maxValue = std::numeric_limits<int>::max()) = 0;
    virtual void string(const QString &name, QString &field, const QString &def) = 0;
};

QString joinPath(const QString &folder, const QString &sub, const QString &name)
{
    // With no data folder the default is relative, e.g. "Banners/Logo.jpg".
    if (folder.isEmpty())
        return QDir(sub).filePath(name);
    return QDir(QDir(folder).filePath(sub)).filePath(name);
}

void visitFlags(ValueVisitor &v, TCommonPrintSettings &f, const QString &suffix)
{
    // The suffix separates the two sets of flags: "TitleEnabled" for printing,
    // "TitleEnabledForBitmap" for bitmaps.
    auto b = [&](const char *name, bool &field, bool def) { v.boolean(QLatin1String(name) + suffix, field, def); };
    b("TitleEnabled", f.TitleEnabled, false);
    b("DesignEnabled", f.DesignEnabled, true);
    b("LegendEnabled", f.LegendEnabled, true);
    b("LabelsEnabled", f.LabelsEnabled, false);
    b("ColorSeriesMapEnabled", f.ColorSeriesMapEnabled, false);
    b("InfoEnabled", f.InfoEnabled, false);
    b("ContentsEnabled", f.ContentsEnabled, false);
    // The stored name is "StepsList", not the field's name; saved profiles are found by that name,
    // so changing it loses stored values.
    b("StepsList", f.StepsListEnabled, false);
    b("GridEnabled", f.GridEnabled, true);
    b("SymbolsEnabled", f.SymbolsEnabled, true);
    b("SymbolVariantsEnabled", f.SymbolVariantsEnabled, true);
    b("PageNumbers", f.PageNumbers, false);
    b("BackStitchesEnabled", f.BackStitchesEnabled, true);
    b("BackStitchesSymbolEnabled", f.BackStitchesSymbolEnabled, true);
    b("RnodesEnabled", f.RnodesEnabled, true);
    b("ColorsEnabled", f.ColorsEnabled, true);
    b("CMYKColors", f.CMYKColors, false);
    b("RealMode", f.RealMode, false);
    b("BackAsCircle", f.BackAsCircle, false);
    b("BackLight", f.BackLight, false);
    b("SimpleLegend", f.SimpleLegend, false);
    b("SeparateSymbolsLegend", f.SeparateSymbolsLegend, false);
    b("KeysWithNames", f.KeysWithNames, true);
    b("LabelWithNames", f.LabelWithNames, true);
    b("DesignPageWithTitleCom", f.DesignPageWithTitleCom, true);
    b("UseRealGrid", f.UseRealGrid, true);
}

void visitJpg(ValueVisitor &v, TCommonToBitmapSettings &j, const QString &suffix)
{
    // The design page's values carry the suffix "OnlyDesign" ("JPEGWidthOnlyDesign"), the other
    // pages' none; the grid field is stored as "JPEGGrid100".
    v.integer(QStringLiteral("ImageType") + suffix, j.ImageType, 2, 0, 3);
    v.integer(QStringLiteral("JPEGWidth") + suffix, j.JPEGWidth, 2480, 1);
    v.integer(QStringLiteral("JPEGHeight") + suffix, j.JPEGHeight, 3500, 1);
    v.integer(QStringLiteral("JPEGGrid100") + suffix, j.JPEGGrid, 3000, 1);
    v.integer(QStringLiteral("JPEGQuality") + suffix, j.JPEGQuality, 90, 1, 100);
}

// Everything but "FrameMode", "LegendPosition", "OrientationFormat" and
// "backStitchLines", which the reader and the writer treat on their own.
void visitOthers(ValueVisitor &v, TPrintSettings &p, const TPrintSettingsDefaults &d)
{
    const QString banners = QStringLiteral("Banners");
    v.string(QStringLiteral("PrinterName"), p.PrinterName, QString());
    v.string(QStringLiteral("LogoFileName"), p.LogoFileName, joinPath(d.dataFolder, banners, QStringLiteral("Logo.jpg")));
    v.integer(QStringLiteral("LogoHeight"), p.LogoHeight, 15);
    v.integer(QStringLiteral("BannerWidth"), p.BannerWidth, 210);
    // Qt reads no EMF, so the shipped banners are PNG pictures.
    v.string(QStringLiteral("BannerFooterDesignFileName"), p.BannerFooterDesignFileName,
             joinPath(d.dataFolder, banners, QStringLiteral("Banner_DesignPage_Footer.png")));
    v.string(QStringLiteral("BannerHeaderDesignFileName"), p.BannerHeaderDesignFileName,
             joinPath(d.dataFolder, banners, QStringLiteral("Banner_DesignPage_Header.png")));
    v.string(QStringLiteral("BannerFooterFileName"), p.BannerFooterFileName,
             joinPath(d.dataFolder, banners, QStringLiteral("Banner_OtherPages_Footer.png")));
    v.string(QStringLiteral("BannerHeaderFileName"), p.BannerHeaderFileName,
             joinPath(d.dataFolder, banners, QStringLiteral("Banner_OtherPages_Header.png")));
    v.boolean(QStringLiteral("LogoEnabled"), p.LogoEnabled, true);
    v.boolean(QStringLiteral("BannerHeaderEnabled"), p.BannerHeaderEnabled, false);
    v.boolean(QStringLiteral("BannerHeaderDesignEnabled"), p.BannerHeaderDesignEnabled, false);
    v.boolean(QStringLiteral("BannerFooterEnabled"), p.BannerFooterEnabled, false);
    v.boolean(QStringLiteral("BannerFooterDesignEnabled"), p.BannerFooterDesignEnabled, false);
    v.boolean(QStringLiteral("BannerPositionCentered"), p.BannerPositionCentered, false);
    v.boolean(QStringLiteral("PrintToJpg"), p.PrintToJpg, false);
    v.boolean(QStringLiteral("ToBitmapDesignOnly"), p.ToBitmapDesignOnly, true);
    v.boolean(QStringLiteral("BackStitchesSeparate"), p.BackStitchesSeparate, false);
    v.integer(QStringLiteral("LegendSymbolSize"), p.LegendSymbolSize, 5);
    v.integer(QStringLiteral("LegendDistance"), p.LegendDistance, 5);
    v.boolean(QStringLiteral("BorderEnabled"), p.BorderEnabled, true);
    // Three border sets share the four names, told apart by suffix: "BorderLeft",
    // "BorderLeftDesign", "BorderLeftBitmapMm".
    auto border = [&](TBorderRect &r, const QString &suffix) {
        v.integer(QStringLiteral("BorderLeft") + suffix, r.Left, 10);
        v.integer(QStringLiteral("BorderTop") + suffix, r.Top, 16);
        v.integer(QStringLiteral("BorderRight") + suffix, r.Right, 10);
        v.integer(QStringLiteral("BorderBottom") + suffix, r.Bottom, 16);
    };
    border(p.inlineBorder, QString());
    border(p.inlineBorderDesign, QStringLiteral("Design"));
    border(p.inlineBorderBitmap, QStringLiteral("BitmapMm"));
    v.string(QStringLiteral("PrintToFilePath"), p.PrintToFilePath,
             joinPath(d.documentsFolder, QStringLiteral("BRANDEL Velmora v8"), QStringLiteral("PrintToJpeg")));
    // A profile without these inherits them from the profile read before.
    v.integer(QStringLiteral("PrintPosLeft"), p.PrintPosLeft, p.PrintPosLeft);
    // As with PrintPosLeft above, the field's own value is the default, so a missing entry keeps
    // what the object already held.
    v.integer(QStringLiteral("PrintPosTop"), p.PrintPosTop, p.PrintPosTop);
    v.integer(QStringLiteral("PrintJpgPosLeft"), p.PrintJpgPosLeft, p.PrintJpgPosLeft);
    v.integer(QStringLiteral("PrintJpgPosTop"), p.PrintJpgPosTop, 2);
    // SymbolSize may be 0, while the label grid counts and BitmapDpi must be at least 1.
    v.integer(QStringLiteral("SymbolSize"), p.symbolSize, 100, 0);
    v.integer(QStringLiteral("LabelGridHor"), p.LabelGridHor, 8, 1);
    v.integer(QStringLiteral("LabelGridVert"), p.LabelGridVert, 12, 1);
    v.integer(QStringLiteral("LabelBorderLeft"), p.LabelBorderLeft, 260);
    v.integer(QStringLiteral("LabelBorderTop"), p.LabelBorderTop, 240);
    v.integer(QStringLiteral("LabelBorderRight"), p.LabelBorderRight, 260);
    v.integer(QStringLiteral("LabelBorderBottom"), p.LabelBorderBottom, 240);
    v.integer(QStringLiteral("LabelWidth"), p.LabelWidth, 200);
    v.integer(QStringLiteral("LabelHeight"), p.LabelHeight, 200);
    v.integer(QStringLiteral("LabelVertAdjust"), p.LabelVertAdjust, 0);
    v.integer(QStringLiteral("ThickLines"), p.PrinterGridLines.ThickLines, 25);
    v.integer(QStringLiteral("MediumLines"), p.PrinterGridLines.MediumLines, 10);
    v.integer(QStringLiteral("ThinLines"), p.PrinterGridLines.ThinLines, 10);
    v.integer(QStringLiteral("ThickLinesBmp"), p.BitmapGridLines.ThickLines, 4);
    v.integer(QStringLiteral("MediumLinesBmp"), p.BitmapGridLines.MediumLines, 2);
    v.integer(QStringLiteral("ThinLinesBmp"), p.BitmapGridLines.ThinLines, 1);
    v.integer(QStringLiteral("BitmapDpi"), p.BitmapDpi, 300, 1);
    v.string(QStringLiteral("CopyRightText"), p.CopyRightText, QString());
    v.string(QStringLiteral("BookInfo"), p.BookInfo, QString());
    v.string(QStringLiteral("TitlePageHeader"), p.TitlePageHeader, d.titlePageHeader);
    v.string(QStringLiteral("Url"), p.Url, QString());
    v.boolean(QStringLiteral("UseRealGridInPrint"), p.UseRealGridInPrint, true);
    v.boolean(QStringLiteral("MysteryBackground"), p.MysteryBackground, false);
    v.boolean(QStringLiteral("LegendPicture"), p.LegendPicture, false);
    v.boolean(QStringLiteral("ColoredSymbolsOnWhite"), p.ColoredSymbolsOnWhite, false);
    // The frame colour is kept as a 24-bit value in 0..0xFFFFFF.
    v.integer(QStringLiteral("DesignFrameColor"), p.DesignFrameColor, 12632256, 0, 0xFFFFFF);
    v.integer(QStringLiteral("FrameMm"), p.FrameMm, 35);
}

void visitAll(ValueVisitor &v, TPrintSettings &p, const TPrintSettingsDefaults &d)
{
    // This order is the order of the value table and of the writes; Reader and Writer see the same
    // names because both walk this one function.
    visitFlags(v, p.SettingsForPrinting, QString());
    visitFlags(v, p.SettingsForBitmap, QStringLiteral("ForBitmap"));
    visitJpg(v, p.DesignPageJpgSettings, QStringLiteral("OnlyDesign"));
    visitJpg(v, p.OtherPagesJpgSettings, QString());
    visitOthers(v, p, d);
}

class Reader : public ValueVisitor {
public:
    explicit Reader(SettingsKey &reg) : m_reg(reg) {}
    // Each read hands the key, name, default and field to the shared settings helpers; the integer
    // read also hands on the range.
    void boolean(const QString &name, bool &field, bool def) override { ReadBoolDef(m_reg, name, def, field); }
    void integer(const QString &name, int &field, int def, int minValue, int maxValue) override
    {
        ReadIntegerDef(m_reg, name, def, field, minValue, maxValue);
    }
    void string(const QString &name, QString &field, const QString &def) override
    {
        ReadStringDef(m_reg, name, def, field);
    }

private:
    SettingsKey &m_reg;
};

class Writer : public ValueVisitor {
public:
    explicit Writer(SettingsKey &reg) : m_reg(reg) {}
    // The field is written as it stands, with no default or range applied.
    void boolean(const QString &name, bool &field, bool) override { m_reg.writeBool(name, field); }
    void integer(const QString &name, int &field, int, int, int) override { m_reg.writeInteger(name, field); }
    void string(const QString &name, QString &field, const QString &) override { m_reg.writeString(name, field); }

private:
    SettingsKey &m_reg;
};

class TableBuilder : public ValueVisitor {
public:
    // One entry per visited name, in visit order; the fields passed in are never read or changed.
    QList<ProfileValueInfo> table;
    void boolean(const QString &name, bool &, bool) override { table.append({name, ProfileValueType::Boolean}); }
    void integer(const QString &name, int &, int, int, int) override
    {
        table.append({name, ProfileValueType::Integer});
    }
    void string(const QString &name, QString &, const QString &) override
    {
        table.append({name, ProfileValueType::String});
    }
};

const QString FrameModeName = QStringLiteral("FrameMode");
const QString LegendPositionName = QStringLiteral("LegendPosition");
const QString OrientationFormatName = QStringLiteral("OrientationFormat");

}  // namespace

void TPrintSettings::ReadFromRegistry(SettingsKey &reg, const TPrintSettingsDefaults &defaults)
{
    Reader reader(reg);
    visitAll(reader, *this, defaults);
    // Grid numbers and real mode are off after every read, whatever the profile held, even though
    // the visitors still read and write RealMode.
    SettingsForPrinting.GridNumbers = false;
    SettingsForBitmap.GridNumbers = false;
    SettingsForPrinting.RealMode = false;
    SettingsForBitmap.RealMode = false;
    ReadIntegerDef(reg, OrientationFormatName, 0, OrientationFormat, 0, 2);
    int legend = pSeparate;
    // The helper takes an int field, so the legend position is read into one and converted
    // afterwards; its range runs from pBottom to pLeft.
    ReadIntegerDef(reg, LegendPositionName, pSeparate, legend, pBottom, pLeft);
    LegendPosition = TLegendPosition(legend);
    // Stored as "BackStitchLines"; the name matches without regard to case.
    ReadIntegerDef(reg, QStringLiteral("backStitchLines"), 60, backstitchLines);
    CorrespondLegendSize = true;
    int mode = 0;
    // A stored frame mode is taken as it is; without one, the mode is derived from the ruler and
    // frame fields the object already holds and written back, so the next read finds it.
    if (reg.readInteger(FrameModeName, &mode)) {
        FrameMode = mode;
    } else {
        FrameMode = derivedFrameMode();
        reg.writeInteger(FrameModeName, FrameMode);
    }
    // Unpacks the mode into the ruler and frame fields; a stored out-of-range mode becomes 1 here.
    ApplyFrameMode();
}

void TPrintSettings::WriteToRegistry(SettingsKey &reg)
{
    Writer writer(reg);
    // The defaults do not matter when writing.
    visitAll(writer, *this, TPrintSettingsDefaults());
    reg.writeInteger(LegendPositionName, int(LegendPosition));
    reg.writeInteger(QStringLiteral("BackStitchLines"), backstitchLines);
    // The mode is recomputed from the fields before writing, so changes made to the ruler or frame
    // fields since the last read are what get stored.
    FrameMode = derivedFrameMode();
    reg.writeInteger(FrameModeName, FrameMode);
    // Resets the fields to what the stored mode stands for, e.g. ColorFrameMode becomes 1 or 2.
    ApplyFrameMode();
}

int TPrintSettings::derivedFrameMode() const
{
    // The design frame outranks the ruler: 4 for a frame with ColorFrameMode 2, 3 for any other
    // frame; then 2 for a ruler on every page, 1 for a ruler alone, 0 for neither.
    if (DesignFrame)
        return ColorFrameMode == 2 ? 4 : 3;
    if (SettingsForPrinting.RulerEnabled)
        return ShowRulerOnEvryPage ? 2 : 1;
    return 0;
}

void TPrintSettings::UpdateFrameModeFromLegacy() { FrameMode = derivedFrameMode(); }

void TPrintSettings::ApplyFrameMode()
{
    // A mode outside 0..4 falls back to 1, a ruler without a frame.
    if (FrameMode < 0 || FrameMode > 4)
        FrameMode = 1;
    const bool ruler = FrameMode == 1 || FrameMode == 2;
    SettingsForPrinting.RulerEnabled = ruler;
    SettingsForBitmap.RulerEnabled = ruler;
    ShowRulerOnEvryPage = FrameMode == 2;
    DesignFrame = FrameMode == 3 || FrameMode == 4;
    // Each mode 0..4 gives fields that derivedFrameMode turns back into the same mode; mode 0
    // still sets ColorFrameMode to 1.
    ColorFrameMode = FrameMode == 4 ? 2 : 1;
}

bool TPrintSettings::IsBannerImageSet(TImageType kind, bool designPage) const
{
    // Only the enabled flag decides; whether the file exists is not checked.
    switch (kind) {
    case itLogo:
        return LogoEnabled;
    case itFooter:
        return designPage ? BannerFooterDesignEnabled : BannerFooterEnabled;
    case itHeader:
        return designPage ? BannerHeaderDesignEnabled : BannerHeaderEnabled;
    }
    return false;
}

void TPrintSettings::AssignBannerImage(QImage *picture, TImageType kind, bool designPage) const
{
    // A null target, or a kind other than the three named below, leaves everything as it was.
    if (!picture)
        return;
    QString fileName;
    switch (kind) {
    case itLogo:
        fileName = LogoFileName;
        break;
    case itFooter:
        fileName = designPage ? BannerFooterDesignFileName : BannerFooterFileName;
        break;
    case itHeader:
        fileName = designPage ? BannerHeaderDesignFileName : BannerHeaderFileName;
        break;
    default:
        return;
    }
    // A missing, unset or unreadable file falls back to the built-in picture, so each of the three
    // known kinds always receives an image.
    if (!fileName.isEmpty() && QFileInfo(fileName).isFile()) {
        boundedpicture::Result loaded = boundedpicture::ReadFile(fileName);
        if (loaded.ok()) {
            *picture = std::move(loaded.image);
            return;
        }
    }
    *picture = BuiltInBannerImage(kind, designPage);
}

QImage BuiltInBannerImage(TImageType kind, bool designPage)
{
    // Small cross stitches in a row: the program's own motif for logo and banners.
    const bool logo = kind == itLogo;
    // Logo: 240x120 with 24-pixel cells in 3 rows; banners: 1200x80 with 16-pixel cells in 2 rows.
    // Rows are centred vertically: top = (80 - 2*16) / 2 = 24 for a banner.
    const QSize size = logo ? QSize(240, 120) : QSize(1200, 80);
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Design-page pictures use the first thread colour, the others the second; cells where c + r
    // is divisible by 5 use the accent colour.
    const QColor thread = designPage ? QColor(0x2A, 0x6F, 0x97) : QColor(0xB0, 0x3A, 0x48);
    const QColor accent = QColor(0xE0, 0xA4, 0x3A);
    const int cell = logo ? 24 : 16;
    const int rows = logo ? 3 : 2;
    const int top = (size.height() - rows * cell) / 2;
    // Columns fill the width: 1200 / 16 = 75 for a banner, 240 / 24 = 10 for the logo.
    const int columns = size.width() / cell;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            // A band for banners, a diamond for the logo.
            const bool stitched = logo ? std::abs(c - columns / 2) + std::abs(r - 1) <= 3 - (c % 2)
                                       : (kind == itHeader ? r == 0 : r == rows - 1) || (c % 4 == 0);
            // Logo cells lie within distance 3 of column 5, row 1 (2 on odd columns); a header
            // stitches its top row, any other banner its bottom row, and every fourth column is
            // stitched in both rows.
            if (!stitched)
                continue;
            // Each cell is inset by 3 pixels on every side, so a 16-pixel banner cell holds a
            // 10-pixel cross drawn as two diagonals.
            const QRectF box(c * cell + 3, top + r * cell + 3, cell - 6, cell - 6);
            p.setPen(QPen((c + r) % 5 == 0 ? accent : thread, logo ? 3.5 : 2.5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(box.topLeft(), box.bottomRight());
            p.drawLine(box.topRight(), box.bottomLeft());
        }
    }
    // The painter is ended before the image is returned, so no painting on it is left open.
    p.end();
    return image;
}

QList<ProfileValueInfo> PrintSettingsValueTable()
{
    TableBuilder builder;
    // A default object is walked only for its names; TableBuilder never reads its fields.
    TPrintSettings scratch;
    visitAll(builder, scratch, TPrintSettingsDefaults());
    // The four values handled outside the visitors are appended by hand, under the same names
    // ReadFromRegistry uses.
    builder.table.append({LegendPositionName, ProfileValueType::Integer});
    builder.table.append({QStringLiteral("BackStitchLines"), ProfileValueType::Integer});
    builder.table.append({FrameModeName, ProfileValueType::Integer});
    builder.table.append({OrientationFormatName, ProfileValueType::Integer});
    return builder.table;
}
