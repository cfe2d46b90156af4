// Lays out and draws the design pages that the default page-picture settings
// give for a design file and writes them as page pictures:
//   print_probe DESIGN OUTDIR [--dpi 300] [--pdf FILE.pdf] [--all]
//               [--legend bottom|right|separate] [--paper W H] [--landscape]
//               [--ruler-every-page]
//   print_probe DESIGN [OUTDIR] --export-size [options above]
// --all switches on every page kind the print window offers; --paper gives
// the page in millimetres (default: the profile's page picture), --landscape
// turns it; --ruler-every-page prints the ruler, on every page. --export-size prints the picture size fit-to-size chooses for the
// design ("WIDTHxHEIGHT px") and writes nothing. Prints one line per page;
// exits 2 when the design cannot be read.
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
#include "printing/designpage.h"
#include "printing/drawroutines.h"
#include "printing/exportsize.h"
#include "printing/legendblocks.h"
#include "printing/pagetarget.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: print_probe DESIGN OUTDIR [--dpi N] [--pdf FILE.pdf] [--all] [--legend bottom|right|separate]\n"
                         "                   [--paper W H] [--landscape] [--ruler-every-page] [--export-size]\n");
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
    bool all = false, landscape = false, everyPage = false, exportSize = false;
    int legendPosition = -1;
    QSizeF paperMm;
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
    TStitch *doc = probe.doc.get();
    DesignModel &model = probe.model;

    // The profile's defaults, read from an empty store.
    QTemporaryDir temp;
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
    LayoutOptions lo = PictureLayoutOptions(*doc, model);
    PrintContext legend;  // the legend's share of the run
    legend.doc = doc;
    legend.model = &model;
    legend.printUsedColors.Fill(*doc, model);
    SortColors(legend, doc->LegendSortScheme);
    lo.usedColors = int(legend.printUsedColors.size());
    // The page keeps its size in millimetres at any resolution.
    lo.exportWidth = int(lo.exportWidth * double(dpi) / 300.0);
    lo.exportHeight = int(lo.exportHeight * double(dpi) / 300.0);
    lo.jpegGrid100 = int(lo.jpegGrid100 * double(dpi) / 300.0);
    if (!paperMm.isEmpty()) {
        lo.exportWidth = MmToPixels(paperMm.width(), dpi);
        lo.exportHeight = MmToPixels(paperMm.height(), dpi);
    }
    if (landscape && lo.exportWidth < lo.exportHeight)
        std::swap(lo.exportWidth, lo.exportHeight);
    if (legendPosition >= 0)
        lo.position = TLegendPosition(legendPosition);
    // A ruler on every page is a ruler first.
    lo.rulerOnEveryPage = lo.rulerOnEveryPage || everyPage;
    lo.printRuler = lo.printRuler || everyPage;
    if (exportSize) {
        const QSize size = FitExportSizeToLayout(lo, doc->PrintSettings.BitmapGridLines.ThickLines);
        std::printf("%dx%d px\n", size.width(), size.height());
        return 0;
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
    DesignPageOptions po = PictureDesignPageOptions(*doc);
    po.printRuler = lo.printRuler;
    legend.layout = &layout;
    legend.options = lo;
    legend.designPage = po;
    PrintContext pdfLegend = legend;

    QDir().mkpath(outDir);
    const QDir out(outDir);
    bool failed = false;
    QString error;
    PicturePageTarget pictures(layout.pagewidthReal, layout.pageheightReal, dpi,
                               [&](const QImage &page, int index, QString *e) {
                                   const QString name = out.filePath(QStringLiteral("page-%1.png").arg(index + 1, 3, 10, QLatin1Char('0')));
                                   return SavePagePicture(name, page, dpi, 0, e);
                               });
    std::unique_ptr<PdfPageTarget> pdfTarget;
    if (!pdf.isEmpty())
        pdfTarget = std::make_unique<PdfPageTarget>(pdf, layout.pagewidthReal, layout.pageheightReal, dpi);

    const ProbeExtras extras{layout, *doc, model, lo, po, steps};
    if (all) {
        extras.before(pictures, true);
        if (pdfTarget)
            extras.before(*pdfTarget, false);
    }
    for (auto it = layout.mypages.cbegin(); it != layout.mypages.cend(); ++it) {
        const TMyPage &page = *it;
        const bool designKind = page.PrintStitches <= psBoth;
        if (!designKind)
            continue;  // the other page kinds come with the print run
        QElapsedTimer clock;
        clock.start();
        {
            legend.canvas = &pictures.newPage();
            PrintLegendBlocks(legend, page);
            DesignPagePainter painter(*legend.canvas, layout, *doc, model, po);
            painter.PrintDesignPage(page);
        }
        const qint64 ms = clock.elapsed();
        if (pdfTarget) {
            pdfLegend.canvas = &pdfTarget->newPage();
            PrintLegendBlocks(pdfLegend, page);
            DesignPagePainter painter(*pdfLegend.canvas, layout, *doc, model, po);
            painter.PrintDesignPage(page);
        }
        std::printf("page %d at (%d,%d): %s%s, cells %d..%d x %d..%d, %dx%d px, %lld ms\n", page.pageNum, it.key().x(),
                    it.key().y(), kindName(page.PrintStitches), page.keysOnly ? " legend" : "", page.cellXFirst,
                    page.cellXLast, page.cellYFirst, page.cellYLast, layout.pagewidthReal, layout.pageheightReal,
                    static_cast<long long>(ms));
    }
    if (all) {
        extras.after(pictures, true);
        if (pdfTarget)
            extras.after(*pdfTarget, false);
    }
    if (!pictures.finish(&error)) {
        std::fprintf(stderr, "print_probe: %s\n", qPrintable(error));
        failed = true;
    }
    if (pdfTarget && !pdfTarget->finish(&error)) {
        std::fprintf(stderr, "print_probe: %s\n", qPrintable(error));
        failed = true;
    }
    return failed ? 3 : 0;
}
