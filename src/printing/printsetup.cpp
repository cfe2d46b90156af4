/*
 * Builds the layout and design-page options for page pictures from a document's print settings.
 * Most switches come from the page-picture branch of the common settings, the rest from the
 * profile-wide print settings. PictureLayoutOptions substitutes fallbacks for sizes stored as zero
 * or less, reserves logo room through SetLogoSize and counts the design's colors. No state is
 * kept: each call reads the document afresh.
 */
#include "printing/printsetup.h"

#include <QImage>
#include <QSet>

#include "document/design/designmodel.h"
#include "document/object/stitch.h"

namespace {

// Raster cells that differ from the background are counted by their raw value. Back stitch and
// French knot colors are first turned into that same cell form through ColorKey and KeyToCell, so
// a color used both ways counts once. Example: cells A, A, B plus a back stitch in A give {A, B},
// so 2.
int usedColorCount(const DesignModel &model, TColor32 background)
{
    QSet<quint32> seen;
    for (quint32 v : model.FinalBitmap.pixels)
        if (v != background.value)
            seen.insert(v);
    for (quint32 v : model.QBitmap.pixels)
        if (v != background.value)
            seen.insert(v);
    for (const TBackStitch &b : model.DesignBackStitches)
        seen.insert(KeyToCell(ColorKey(b.Color)));
    for (const TFrenchKnot &k : model.DesignFrenchKnots)
        seen.insert(KeyToCell(ColorKey(k.Color)));
    return int(seen.size());
}

}  // namespace

void SetLogoSize(LayoutOptions &o, const TPrintSettings &ps)
{
    // Both values are cleared first, so every early return leaves no room reserved for a logo.
    o.logoHeightMm = 0;
    o.logoAspect = 0;
    if (!ps.IsBannerImageSet(itLogo, false) || ps.LogoHeight <= 0)
        return;
    QImage logo;
    ps.AssignBannerImage(&logo, itLogo, false);
    if (logo.width() <= 0 || logo.height() <= 0)
        return;
    o.logoHeightMm = ps.LogoHeight;
    // The aspect is height over width: a 200 x 50 picture gives 0.25.
    o.logoAspect = double(logo.height()) / logo.width();
}

LayoutOptions PictureLayoutOptions(const TStitch &doc, const DesignModel &model)
{
    const TPrintSettings &ps = doc.PrintSettings;
    const TCommonPrintSettings &s = ps.SettingsForBitmap;
    LayoutOptions o;
    o.exportMode = true;
    // Fallbacks apply when a stored value is zero or negative: 300 dpi, 2480 x 3508 pixels (A4 at
    // 300 dpi), and a grid of 3000 in hundredths.
    o.dpi = ps.BitmapDpi > 0 ? ps.BitmapDpi : 300;
    o.exportWidth = ps.GetJPEGWidth() > 0 ? ps.GetJPEGWidth() : 2480;
    o.exportHeight = ps.GetJPEGHeight() > 0 ? ps.GetJPEGHeight() : 3508;
    o.jpegGrid100 = ps.GetJPEGGrid() > 0 ? ps.GetJPEGGrid() : 3000;
    o.design = s.DesignEnabled;
    o.legend = s.LegendEnabled;
    o.title = s.TitleEnabled;
    o.stitchList = s.StepsListEnabled;
    o.info = s.InfoEnabled;
    o.contents = s.ContentsEnabled;
    o.labels = s.LabelsEnabled;
    o.colorSeriesMap = s.ColorSeriesMapEnabled;
    o.pageNumbers = s.PageNumbers;
    o.designWithTitleCom = s.DesignPageWithTitleCom;
    o.simpleLegend = s.SimpleLegend;
    o.keysWithNames = s.KeysWithNames;
    o.printRuler = s.RulerEnabled;
    o.backStitchesSeparate = ps.BackStitchesSeparate;
    o.border = ps.BorderEnabled;
    o.borderMm = ps.inlineBorderBitmap;
    o.legendSize = ps.CorrespondLegendSize;
    o.showLegendPicture = ps.LegendPicture;
    o.rulerOnEveryPage = ps.ShowRulerOnEvryPage;
    o.designFrame = ps.DesignFrame;
    o.position = ps.LegendPosition;
    o.legendSymbolSize = ps.LegendSymbolSize;
    o.legendDistanceMm = ps.LegendDistance;
    o.frameMm = ps.FrameMm;
    o.thickLines = ps.BitmapGridLines.ThickLines;
    o.mediumLines = ps.BitmapGridLines.MediumLines;
    o.thinLines = ps.BitmapGridLines.ThinLines;
    o.backstitchLines = ps.backstitchLines;
    o.symbolSize = ps.symbolSize;
    o.labelGridHor = ps.LabelGridHor;
    o.labelGridVert = ps.LabelGridVert;
    SetLogoSize(o, ps);
    o.imageWidth = model.width();
    o.imageHeight = model.height();
    o.headLines = DesignHeadLines(doc, model, o.cellFactorY);
    o.usedColors = usedColorCount(model, doc.BackGroundColor);
    // The back layer counts as present when any one of the three lists (back stitches, rhodes,
    // French knots) holds an entry.
    o.hasBackLayer = !model.DesignBackStitches.isEmpty() || !model.DesignRhodes.isEmpty() ||
                     !model.DesignFrenchKnots.isEmpty();
    return o;
}

DesignPageOptions PictureDesignPageOptions(const TStitch &doc)
{
    const TPrintSettings &ps = doc.PrintSettings;
    const TCommonPrintSettings &s = ps.SettingsForBitmap;
    DesignPageOptions d;
    d.exporting = true;
    d.useColors = s.ColorsEnabled;
    d.printGrid = s.GridEnabled;
    d.printSymbols = s.SymbolsEnabled;
    d.printSymbolVariants = s.SymbolVariantsEnabled;
    d.backStitches = s.BackStitchesEnabled;
    d.backSymbol = s.BackStitchesSymbolEnabled;
    d.rhodes = s.RnodesEnabled;
    d.cmyk = s.CMYKColors;
    d.printRuler = s.RulerEnabled;
    d.designWithTitleCom = s.DesignPageWithTitleCom;
    d.pageNumbers = s.PageNumbers;
    d.designFrame = ps.DesignFrame;
    d.colorFrameMode = ps.ColorFrameMode;
    // Only the low 24 bits of the stored frame color are kept, so 0xFF336699 becomes 0x336699.
    d.designFrameColor = TColor(quint32(ps.DesignFrameColor) & 0xFFFFFFu);
    d.coloredSymbolsOnWhite = ps.ColoredSymbolsOnWhite;
    d.mysteryBackground = ps.MysteryBackground;
    d.border = ps.BorderEnabled;
    d.legendSize = ps.CorrespondLegendSize;
    return d;
}
