#pragma once
// print_probe --all: the page kinds beside the design pages, drawn in the
// print run's order around the design pages' loop (title first; then series
// map, stitch steps, labels, contents and info after it).
#include <QElapsedTimer>
#include <cstdio>

#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "editor/designsizes.h"
#include "printing/extrapagefoot.h"
#include "printing/labelpages.h"
#include "printing/pagepictures.h"
#include "printing/pagetarget.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"
#include "printing/titlepages.h"

struct ProbeExtras {
    TPreview &layout;
    const TStitch &doc;
    const DesignModel &model;
    LayoutOptions options;
    DesignPageOptions pageOptions;
    QList<TStitchListItem> steps;

    // Switches every page kind on.
    static void SwitchOn(LayoutOptions &lo)
    {
        lo.title = lo.stitchList = lo.info = lo.contents = lo.labels = lo.colorSeriesMap = true;
    }

    PrintContext context(PageTarget &target) const
    {
        PrintContext ctx;
        ctx.layout = &layout;
        ctx.doc = &doc;
        ctx.model = &model;
        ctx.options = options;
        ctx.designPage = pageOptions;
        ctx.newPage = [&target]() -> QPainter & { return target.newPage(); };
        ctx.stitchSteps = steps;
        ctx.printUsedColors.Fill(doc, model);
        ctx.labelsWithNames = doc.PrintSettings.SettingsForBitmap.LabelWithNames;
        // The title page's size lines, as the main window gives them.
        const auto lines = designsizes::SizesInfo(model.width(), model.height(), doc.designGrid);
        ctx.designSizeLines = {lines[0], lines[1], lines[2], lines[3]};
        return ctx;
    }

    void report(const char *kind, int pagesBefore, const PageTarget &target, qint64 ms, bool print) const
    {
        if (print)
            std::printf("%s: %d page(s), %dx%d px, %lld ms\n", kind, target.pagesStarted() - pagesBefore,
                        layout.pagewidthReal, layout.pageheightReal, static_cast<long long>(ms));
    }

    // The title page, on the run's first page.
    void before(PageTarget &target, bool print) const
    {
        PrintContext ctx = context(target);
        QElapsedTimer clock;
        clock.start();
        const int pages = target.pagesStarted();
        ctx.canvas = &target.newPage();
        PrintTitlePage(ctx);
        report("title", pages, target, clock.elapsed(), print);
    }

    // Everything after the design and legend pages, each on pages of its own.
    void after(PageTarget &target, bool print) const
    {
        PrintContext ctx = context(target);
        ctx.pageReady = false;
        auto timed = [&](const char *kind, auto draw) {
            QElapsedTimer clock;
            clock.start();
            const int pages = target.pagesStarted();
            draw();
            report(kind, pages, target, clock.elapsed(), print);
        };
        timed("series-map", [&] { PrintColorSeriesMap(ctx); });
        timed("stitch-steps", [&] { PrintStitchList(ctx); });
        if (!ctx.printUsedColors.isEmpty())
            timed("labels", [&] { PrintLabels(ctx); });
        timed("contents", [&] {
            ctx.ensureBlankPage();
            ctx.pageReady = false;
            for (const TMyPage &p : layout.mypages)
                if (p.PrintStitches == psContents)
                    ctx.current = p;
            PrintContents(ctx);
            extrapages::PrintPageNumber(ctx, ctx.current.pageNum, true);
            DrawHeaderFooterPicture(ctx, false);
            DrawLogoRight(ctx, 0);
        });
        timed("info", [&] { PrintInfoPage(ctx); });
    }
};

// What the print window hands the print run for a probe's design: the context
// for the page kinds the options switch on, as page pictures or for a target.
inline PrintContext ProbeRunContext(const TStitch &doc, const DesignModel &model, TPreview &layout,
                                    const LayoutOptions &lo, const QList<TStitchListItem> &steps, bool exporting)
{
    PrintContext ctx;
    ctx.layout = &layout;
    ctx.doc = &doc;
    ctx.model = &model;
    ctx.options = lo;
    ctx.designPage = PictureDesignPageOptions(doc);
    ctx.designPage.exporting = exporting;
    ctx.finalBitmap = DesignRasterImage(model);
    ctx.printUsedColors.Fill(doc, model);
    ctx.stitchSteps = steps;
    return ctx;
}

inline PrintRunChoices ProbeRunChoices(const LayoutOptions &lo, bool exportPictures)
{
    PrintRunChoices c;
    c.exportPictures = exportPictures;
    c.design = lo.design;
    c.legend = lo.legend;
    c.colorSeriesMap = lo.colorSeriesMap;
    c.stitchList = lo.stitchList;
    c.labels = lo.labels;
    c.contents = lo.contents;
    c.fileNamePattern = QStringLiteral("page.png");
    c.messageFileNameNotValid = c.messageFolderNotValid = QStringLiteral("bad");
    return c;
}
