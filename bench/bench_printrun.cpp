// The whole print of a design through the print run, as the print window
// starts it, with every page kind on (title, design, legend, series map,
// stitch steps, labels, contents, info) on A4 at 300 dpi: once into a PDF
// file, once as PNG page pictures. Target: under 3 s for both of
// "Alpine Lake" together.
//   bench_printrun [DESIGN] [--runs N]
// Measured on the shared eight-core build machine while others built, one
// run per process: 9.2 to 11.3 s (median 10.9 s) at load 6 to 9 and 6.5 to
// 7.3 s (median 7.1 s) at load 5 while the pictures were encoded by Qt's PNG
// writer after the last page; 1.9 to 2.4 s (median 2.0 s) and 1.2 to 1.4 s
// (median 1.3 s) with pages drawn and encoded on all cores. Best of three at
// load 5: 5.6 to 6.3 s before, 0.7 to 0.8 s after.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>

#include "headless.h"
#include "probedesign.h"
#include "probeextras.h"

#include "document/settings/settingsstore.h"
#include "document/symbols/symbolfonts.h"
#include "editor/designsizes.h"
#include "platform/printfaces.h"
#include "printing/layoutpreview.h"
#include "printing/pagetarget.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"

namespace {

struct QuietHost : PrintRunHost {
    QStringList messages;
    void showMessage(const QString &text) override { messages << text; }
    bool confirmReplace(const QStringList &) override { return true; }
};

// One run into target (a PDF) or, without one, as page pictures into folder.
double timedRun(ProbeDesign &probe, const LayoutOptions &lo, const QList<TStitchListItem> &steps, const QString &pdf,
                const QString &folder, int *pages)
{
    TStitch &doc = *probe.doc;
    TPreview layout;
    if (!layout.calc(lo).isEmpty())
        return -1;
    PrintContext ctx = ProbeRunContext(doc, probe.model, layout, lo, steps, pdf.isEmpty());
    ctx.labelsWithNames = doc.PrintSettings.SettingsForBitmap.LabelWithNames;
    const auto lines = designsizes::SizesInfo(probe.model.width(), probe.model.height(), doc.designGrid, lo.cellFactorY);
    ctx.designSizeLines = {lines[0], lines[1], lines[2], lines[3]};
    LayoutPreviewOptions v;
    v.size = QSize(1200, 800);
    ctx.layoutPreview = DrawLayoutPreview(layout, lo, v);

    PrintRunChoices c = ProbeRunChoices(lo, pdf.isEmpty());
    c.folder = folder;
    QuietHost host;
    std::unique_ptr<PdfPageTarget> target;
    QElapsedTimer clock;
    clock.start();
    if (!pdf.isEmpty())
        target = std::make_unique<PdfPageTarget>(pdf, layout.pagewidthReal, layout.pageheightReal, lo.dpi);
    const PrintRunResult r = RunPrint(ctx, c, host, target.get());
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    if (r != PrintRunResult::Done) {
        std::fprintf(stderr, "bench_printrun: the run failed: %s\n", qPrintable(host.messages.join(QLatin1Char(' '))));
        return -1;
    }
    *pages = target ? target->pagesStarted() : int(QDir(folder).entryList(QDir::Files).size());
    return ms;
}

}  // namespace

int main(int argc, char **argv)
{
    DrawOffscreenUnlessChosen();
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    QString design = QStringLiteral(VELMORA_SOURCE_DIR "/data/Examples/DMC/Alpine Lake.vmd");
    int runs = 3;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            runs = std::max(1, args[++i].toInt());
        else
            design = args[i];
    }
    ProbeDesign probe;
    if (!probe.openNamed("bench_printrun", design))
        return 2;
    TStitch &doc = *probe.doc;
    QTemporaryDir temp;
    auto ini = std::make_shared<QSettings>(temp.filePath(QStringLiteral("p.ini")), QSettings::IniFormat);
    SettingsKey key(ini, QStringLiteral("Profile"));
    TPrintSettingsDefaults defaults;
    defaults.dataFolder = QStringLiteral(VELMORA_SOURCE_DIR "/data");
    doc.PrintSettings.ReadFromRegistry(key, defaults);
    doc.PrintSettings.BitmapDpi = 300;
    doc.PrintSettings.DesignPageJpgSettings.ImageType = doc.PrintSettings.OtherPagesJpgSettings.ImageType = 2;
    doc.PrintSettings.ToBitmapDesignOnly = false;
    try {
        LoadFontFromResource(SymbolFontFamily());
        LoadFontFromResource(SymbolFontFamilyBold());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "bench_printrun: %s\n", e.what());
    }
    LoadPrintFaces();  // pages measure their texts as in the program
    LayoutOptions lo = PictureLayoutOptions(doc, probe.model);
    lo.exportWidth = 2480;
    lo.exportHeight = 3508;
    ProbeExtras::SwitchOn(lo);
    const QList<TStitchListItem> steps = BuildStitchStepsList(doc, probe.model, !lo.simpleLegend && lo.keysWithNames);
    lo.stitchStepsEntries = int(steps.size());

    double bestPdf = 1e12, bestPictures = 1e12;
    int pdfPages = 0, pictures = 0;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir out;
        const double a = timedRun(probe, lo, steps, out.filePath(QStringLiteral("print.pdf")), QString(), &pdfPages);
        const double b = timedRun(probe, lo, steps, QString(), out.filePath(QStringLiteral("pictures")), &pictures);
        if (a < 0 || b < 0)
            return 3;
        bestPdf = std::min(bestPdf, a);
        bestPictures = std::min(bestPictures, b);
    }
    std::printf("%s, A4 at 300 dpi, every page kind, best of %d:\n", qPrintable(QFileInfo(design).fileName()), runs);
    std::printf("  PDF: %d pages, %.0f ms\n", pdfPages, bestPdf);
    std::printf("  PNG page pictures: %d pages, %.0f ms\n", pictures, bestPictures);
    std::printf("  whole print (PDF and pictures): %.0f ms\n", bestPdf + bestPictures);
    return 0;
}
