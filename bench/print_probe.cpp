// Lays out a design file's pages with the default page-picture settings and
// produces them through the print run, as the print window does, writing
// them as page pictures (page-01.png ...):
//   print_probe DESIGN OUTDIR [--dpi 300] [--pdf FILE.pdf] [--all]
//               [--legend bottom|right|separate] [--paper W H] [--landscape]
//               [--ruler-every-page] [--design-only] [--crop W H] [--knitting]
//   print_probe DESIGN [OUTDIR] --export-size [options above]
// --all switches on every page kind the print window offers; --paper gives
// the page in millimetres (default: the profile's page picture), --landscape
// turns it; --ruler-every-page prints the ruler, on every page.
// --design-only exports as the print window's picture tab does: the design
// pages (with their legend) on a picture fitted to the design, scaled so
// that the design takes its physical size. --crop keeps the design's top
// left W x H cells. --knitting prints it as a knitting chart (cells 0.7 as
// high as wide). --export-size prints the picture size fit-to-size
// chooses for the design ("WIDTHxHEIGHT px") and writes nothing. Prints one
// line per page of the layout and the run's time; --pdf also prints the
// pages through the run into a PDF file. Exits 2 when the design cannot be
// read, 3 when the layout or the run fails.
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "headless.h"
#include "probedesign.h"
#include "probeextras.h"

#include "document/object/stitch.h"
#include "document/settings/settingsstore.h"
#include "document/symbols/symbolfonts.h"
#include "editor/designsizes.h"
#include "platform/printfaces.h"
#include "printing/exportsize.h"
#include "printing/layoutpreview.h"
#include "printing/pagetarget.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"
#include "printing/printunits.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: print_probe DESIGN OUTDIR [--dpi N] [--pdf FILE.pdf] [--all] [--legend bottom|right|separate]\n"
                         "                   [--paper W H] [--landscape] [--ruler-every-page] [--design-only]\n"
                         "                   [--crop W H] [--knitting] [--export-size]\n");
    return 1;
}

const char *kindName(TPrintStitches k)
{
    switch (k) {
    case psCrossStitchOnly: return "cross-stitches";
    case psBackStitchOnly: return "back-stitches";
    case psBoth: return "design";
    case psBookHeader: return "title";
    case psBookFooter: return "info";
    case psStitchList: return "stitch-steps";
    case psContents: return "contents";
    case psLabels: return "labels";
    case psColorSeriesMap: return "series-map";
    }
    return "?";
}

// Messages of the run go to stderr; existing pictures are replaced.
struct ProbeHost : PrintRunHost {
    void showMessage(const QString &text) override { std::fprintf(stderr, "print_probe: %s\n", qPrintable(text)); }
    bool confirmReplace(const QStringList &) override { return true; }
};

}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2)
        return usage();
    int dpi = 300;
    QString pdf, outDir;
    bool all = false, landscape = false, everyPage = false, exportSize = false, designOnly = false, knitting = false;
    int legendPosition = -1;
    QSizeF paperMm;
    QSize crop;
    for (int i = 2; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool more = i + 1 < args.size();
        if (a == QLatin1String("--dpi") && more) {
            bool ok = false;
            dpi = args[++i].toInt(&ok);
            if (!ok || dpi < 30 || dpi > 1200)
                return usage();
        } else if (a == QLatin1String("--pdf") && more) {
            pdf = args[++i];
        } else if (a == QLatin1String("--all")) {
            all = true;
        } else if (a == QLatin1String("--legend") && more) {
            const QString p = args[++i];
            legendPosition = p == QLatin1String("bottom") ? pBottom : p == QLatin1String("right") ? pRight
                     : p == QLatin1String("separate")                                     ? pSeparate
                                                                                          : -1;
            if (legendPosition < 0)
                return usage();
        } else if (a == QLatin1String("--paper") && i + 2 < args.size()) {
            bool okW = false, okH = false;
            paperMm = QSizeF(args[i + 1].toDouble(&okW), args[i + 2].toDouble(&okH));
            i += 2;
            if (!okW || !okH || paperMm.width() < 10 || paperMm.height() < 10 || paperMm.width() > 5000 ||
                paperMm.height() > 5000)
                return usage();
        } else if (a == QLatin1String("--landscape")) {
            landscape = true;
        } else if (a == QLatin1String("--ruler-every-page")) {
            everyPage = true;
        } else if (a == QLatin1String("--export-size")) {
            exportSize = true;
        } else if (a == QLatin1String("--design-only")) {
            designOnly = true;
        } else if (a == QLatin1String("--knitting")) {
            knitting = true;
        } else if (a == QLatin1String("--crop") && i + 2 < args.size()) {
            crop = QSize(args[i + 1].toInt(), args[i + 2].toInt());
            i += 2;
            if (crop.width() < 1 || crop.height() < 1)
                return usage();
        } else if (!a.startsWith(QLatin1String("--")) && outDir.isEmpty()) {
            outDir = a;
        } else {
            return usage();
        }
    }
    if (outDir.isEmpty() && !exportSize)
        return usage();

    ProbeDesign probe;
    if (!probe.openNamed("print_probe", args[1]))
        return 2;
    // The profile's defaults, read from an empty store.
    QTemporaryDir temp;
    if (crop.isValid()) {
        // A design of the top left cells, saved and opened as the program does.
        const QString cropped = temp.filePath(QStringLiteral("crop.vmd"));
        QString error;
        if (!SaveVMC(*probe.doc, probe.model, probe.host, cropped, QRect(QPoint(0, 0), crop), &probe.model.FinalBitmap,
                     &error) ||
            !probe.open(cropped, &error)) {
            std::fprintf(stderr, "print_probe: cannot crop the design: %s\n", qPrintable(error));
            return 2;
        }
    }
    TStitch *doc = probe.doc.get();
    DesignModel &model = probe.model;

    auto ini = std::make_shared<QSettings>(temp.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    SettingsKey key(ini, QStringLiteral("Profile"));
    TPrintSettingsDefaults defaults;
    defaults.dataFolder = QStringLiteral(VELMORA_SOURCE_DIR "/data");
    doc->PrintSettings.ReadFromRegistry(key, defaults);
    doc->PrintSettings.BitmapDpi = dpi;

    try {
        LoadFontFromResource(SymbolFontFamily());
        LoadFontFromResource(SymbolFontFamilyBold());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "print_probe: %s\n", e.what());
    }
    LoadPrintFaces();  // pages measure their texts as in the program
    TPrintSettings &ps = doc->PrintSettings;
    ps.DesignPageJpgSettings.ImageType = ps.OtherPagesJpgSettings.ImageType = 2;
    ps.ToBitmapDesignOnly = designOnly;
    LayoutOptions lo = PictureLayoutOptions(*doc, model);
    PrintContext legend;  // the legend's colours, as the print window counts them
    legend.doc = doc;
    legend.model = &model;
    legend.printUsedColors.Fill(*doc, model);
    lo.usedColors = int(legend.printUsedColors.size());
    // The page keeps its size in millimetres at any resolution.
    lo.exportWidth = int(lo.exportWidth * double(dpi) / 300.0);
    lo.exportHeight = int(lo.exportHeight * double(dpi) / 300.0);
    lo.jpegGrid100 = designOnly ? printunits::GetPrintGridPx100(doc->designGrid > 0 ? doc->designGrid : 2.54, dpi)
                                : int(lo.jpegGrid100 * double(dpi) / 300.0);
    if (!paperMm.isEmpty()) {
        lo.exportWidth = MmToPixels(paperMm.width(), dpi);
        lo.exportHeight = MmToPixels(paperMm.height(), dpi);
    }
    if (landscape && lo.exportWidth < lo.exportHeight)
        std::swap(lo.exportWidth, lo.exportHeight);
    if (legendPosition >= 0)
        lo.position = TLegendPosition(legendPosition);
    if (knitting) {
        lo.cellFactorY = 0.7;
        lo.headLines = DesignHeadLines(*doc, model, lo.cellFactorY);
    }
    // A ruler on every page is a ruler first.
    lo.rulerOnEveryPage = lo.rulerOnEveryPage || everyPage;
    lo.printRuler = lo.printRuler || everyPage;
    if (exportSize || designOnly) {
        const QSize size = FitExportSizeToLayout(lo, ps.BitmapGridLines.ThickLines);
        if (exportSize) {
            std::printf("%dx%d px\n", size.width(), size.height());
            return 0;
        }
        lo.exportWidth = size.width();
        lo.exportHeight = size.height();
    }
    QList<TStitchListItem> steps;
    if (all) {
        ProbeExtras::SwitchOn(lo);
        steps = BuildStitchStepsList(*doc, model, !lo.simpleLegend && lo.keysWithNames);
        lo.stitchStepsEntries = int(steps.size());
    }
    TPreview layout;
    const QString problem = layout.calc(lo);
    if (!problem.isEmpty()) {
        std::fprintf(stderr, "print_probe: %s\n", qPrintable(problem));
        return 3;
    }
    for (auto it = layout.mypages.cbegin(); it != layout.mypages.cend(); ++it) {
        const TMyPage &page = *it;
        std::printf("page %d at (%d,%d): %s%s, cells %d..%d x %d..%d, %dx%d px\n", page.pageNum, it.key().x(),
                    it.key().y(), kindName(page.PrintStitches), page.keysOnly ? " legend" : "", page.cellXFirst,
                    page.cellXLast, page.cellYFirst, page.cellYLast, layout.pagewidthReal, layout.pageheightReal);
    }

    // The run's context, as the print window fills it.
    auto context = [&](bool exporting) {
        PrintContext ctx = ProbeRunContext(*doc, model, layout, lo, steps, exporting);
        ctx.designPage.printRuler = lo.printRuler;
        ctx.labelsWithNames = ps.SettingsForBitmap.LabelWithNames;
        const auto lines = designsizes::SizesInfo(model.width(), model.height(), doc->designGrid, lo.cellFactorY);
        ctx.designSizeLines = {lines[0], lines[1], lines[2], lines[3]};
        if (lo.contents) {
            LayoutPreviewOptions v;
            v.size = QSize(1200, 800);
            ctx.layoutPreview = DrawLayoutPreview(layout, lo, v);
        }
        return ctx;
    };
    ProbeHost host;
    PrintContext ctx = context(true);
    PrintRunChoices choices = ProbeRunChoices(lo, true);
    choices.folder = outDir;
    choices.fileNamePattern = QStringLiteral("page-#.png");
    QElapsedTimer clock;
    clock.start();
    if (RunPrint(ctx, choices, host, nullptr) != PrintRunResult::Done)
        return 3;
    const QStringList written = QDir(outDir).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    std::printf("page pictures: %lld files, %lld ms\n", static_cast<long long>(written.size()),
                static_cast<long long>(clock.elapsed()));
    if (!pdf.isEmpty()) {
        PrintContext pdfCtx = context(false);
        PdfPageTarget target(pdf, layout.pagewidthReal, layout.pageheightReal, dpi);
        clock.restart();
        if (RunPrint(pdfCtx, ProbeRunChoices(lo, false), host, &target) != PrintRunResult::Done)
            return 3;
        std::printf("PDF: %d pages, %lld ms\n", target.pagesStarted(), static_cast<long long>(clock.elapsed()));
    }
    return 0;
}
