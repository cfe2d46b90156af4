#pragma once
// The print probe's, the print benchmark's and the page-run tests' way into
// the print run: every page kind switched on, and the run's context and
// choices for a probe's design, as the print window hands them over.
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "printing/designpage.h"
#include "printing/pagepictures.h"
#include "printing/printrun.h"
#include "printing/printsetup.h"
#include "printing/stitchsteps.h"

struct ProbeExtras {
    // Switches every page kind on.
    static void SwitchOn(LayoutOptions &lo)
    {
        lo.title = lo.stitchList = lo.info = lo.contents = lo.labels = lo.colorSeriesMap = true;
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
    ctx.cellFactorX = lo.cellFactorX;
    ctx.cellFactorY = lo.cellFactorY;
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
