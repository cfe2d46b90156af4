#include "printing/printrun.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <exception>
#include <stdexcept>

#include "document/base/numeric.h"
#include "document/base/utils.h"
#include "document/design/designmodel.h"
#include "document/object/stitch.h"
#include "printing/drawroutines.h"
#include "printing/labelpages.h"
#include "printing/legendcells.h"
#include "printing/legendblocks.h"
#include "printing/pagepicturefiles.h"
#include "printing/pagepictures.h"
#include "printing/pagetarget.h"
#include "printing/titlepages.h"

int MmToPixels(double mm, int dpi) { return num::RoundInt(mm / 25.4 * dpi); }

bool IsValidFileNameText(const QString &text)
{
    if (text.isEmpty())
        return false;
    static const QString forbidden = QStringLiteral("\"*/:<>?\\|");
    for (QChar c : text)
        if (forbidden.contains(c))
            return false;
    return true;
}

namespace {

bool isDesignKind(TPrintStitches k) { return k == psCrossStitchOnly || k == psBackStitchOnly || k == psBoth; }

bool drawnAroundLoop(TPrintStitches k)
{
    return k == psBookHeader || k == psBookFooter || k == psStitchList || k == psContents || k == psLabels;
}

}  // namespace

QPoint GetDesignPageExtent(const PageTable &pages)
{
    bool any = false;
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (auto it = pages.cbegin(); it != pages.cend(); ++it) {
        if (it->keysOnly || !isDesignKind(it->PrintStitches))
            continue;
        const QPoint p = it.key();
        if (!any) {
            minX = maxX = p.x();
            minY = maxY = p.y();
            any = true;
        }
        minX = std::min(minX, p.x()), maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y()), maxY = std::max(maxY, p.y());
    }
    return any ? QPoint(maxX - minX + 1, maxY - minY + 1) : QPoint(0, 0);
}

bool DesignFrameFits(QPoint extent, bool backStitchesSeparate, bool hasBackLayer)
{
    const int allowedRows = backStitchesSeparate && hasBackLayer ? 2 : 1;
    return extent.y() <= allowedRows && extent.x() < 2;
}

namespace {

// Extension and picture format of each image type (0 JPEG, 1 BMP, 2 PNG, 3 TIFF).
struct PictureType {
    const char *extension;
    const char *format;
};
constexpr PictureType kPictureTypes[] = {{".jpeg", "jpeg"}, {".bmp", "bmp"}, {".png", "png"}, {".tiff", "tiff"}};

bool knownPictureType(int imageType) { return imageType >= 0 && imageType < int(std::size(kPictureTypes)); }

}  // namespace

QStringList ExportFileNames(const QString &folder, const QString &pattern, int n, bool designOnly, int imageType)
{
    if (!knownPictureType(imageType))
        return {};
    QString stem = pattern;
    int at = stem.indexOf(QLatin1Char('#'));
    if (at >= 0) {
        stem.remove(at, 1);
    } else {
        at = stem.lastIndexOf(QLatin1Char('.'));
        if (at < 0)
            at = stem.size();
    }
    const int digits = int(QString::number(n).size());
    QStringList names;
    for (int i = 0; i < n; ++i) {
        QString number = QStringLiteral("%1").arg(i + 1, digits, 10, QLatin1Char('0'));
        if (designOnly)
            number.prepend(QStringLiteral("_design_"));
        QString name = stem;
        name.insert(at, number);
        const int dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot >= 0)
            name.truncate(dot);
        name += QLatin1String(kPictureTypes[imageType].extension);
        names << QDir(folder).filePath(name);
    }
    return names;
}

QSize DesignOnlyPictureSize(int cellsWide, int cellsHigh, double gridMm, QSizeF cellFactor, int dpi)
{
    return QSize(std::max(1, MmToPixels(cellsWide * gridMm * cellFactor.width(), dpi)),
                 std::max(1, MmToPixels(cellsHigh * gridMm * cellFactor.height(), dpi)));
}

double DesignOnlyScale(QSizeF designPx, QSize physical)
{
    if (designPx.width() <= 0 || designPx.height() <= 0)
        return 1.0;
    return designPx.width() >= designPx.height() ? physical.width() / designPx.width()
                                                 : physical.height() / designPx.height();
}

QSize ScaledPictureSize(QSize page, double scale)
{
    return QSize(std::max(1, num::RoundInt(page.width() * scale)), std::max(1, num::RoundInt(page.height() * scale)));
}

double DesignOnlyPageScale(QSizeF cellPx, int cellsWide, int cellsHigh, double gridMm, QSizeF cellFactor, int dpi)
{
    const QSize physical = DesignOnlyPictureSize(cellsWide, cellsHigh, gridMm, cellFactor, dpi);
    return DesignOnlyScale(QSizeF(cellsWide * cellPx.width(), cellsHigh * cellPx.height()), physical);
}

bool DesignFrameRefused(const PrintContext &ctx, const PrintRunChoices &c, PrintRunHost &host)
{
    if (!c.designFrame || !ctx.layout || !ctx.model)
        return false;
    const bool backLayer = !ctx.model->DesignBackStitches.isEmpty() || !ctx.model->DesignRhodes.isEmpty() ||
                           !ctx.model->DesignFrenchKnots.isEmpty();
    if (DesignFrameFits(GetDesignPageExtent(ctx.layout->mypages), c.backStitchesSeparate, backLayer))
        return false;
    const QStringList lines = {
        host.translate(QStringLiteral("With Design Frame Feature, printing is only possible for Single Page Design.")),
        host.translate(QStringLiteral("In order to print, you need to increase your paper size.")),
        host.translate(QStringLiteral("Or switch off Design Frame Feature.")),
        host.translate(QStringLiteral("Printing is not exectuted."))};
    host.showMessage(lines.join(QStringLiteral("\r\n")));
    return true;
}

namespace {

// One page-table entry drawn on ctx's canvas: opening steps, legend blocks,
// and for design pages the content and the page end.
void drawEntry(PrintContext &ctx, const TMyPage &page, const DesignPageOptions &options)
{
    DesignPagePainter painter(*ctx.canvas, *ctx.layout, *ctx.doc, *ctx.model, options);
    painter.PrintOpeningSteps(page);
    PrintLegendBlocks(ctx, page);
    if (page.keysOnly)
        return;
    painter.PrintDesignContent(page);
    if (isDesignKind(page.PrintStitches))
        painter.PrintPageEnd(page);
}

// Places legend rows without drawing them: how far the legend and its sums
// have come after each page.
class LegendCounter : public LegendCellDrawer {
public:
    void header(PrintContext &, QPainter &, int, int, int) override {}
    void row(PrintContext &ctx, QPainter &, const QRect &, const TMyColor &color, bool) override
    {
        ctx.sumLength += LegendRowAmount(ctx, color);
        ctx.sumPixel += double(num::Ceil(color.Count));
    }
    void patternKeeperHeader(PrintContext &, QPainter &, int, int, int) override {}
    void patternKeeperRow(PrintContext &, QPainter &, const QRect &, const TMyColor &) override {}
};

// One run; its members are the state the pages share.
class Run {
public:
    Run(PrintContext &ctx, const PrintRunChoices &c, PrintRunHost &host, PageTarget *printer)
        : m_ctx(ctx), m_c(c), m_host(host), m_printer(printer)
    {
    }

    PrintRunResult exec();

private:
    void newPrintPage()
    {
        m_ctx.canvas = &m_target->newPage();
        m_ctx.pageReady = true;
    }
    void pages();
    void designEntry(const TMyPage &page, int count);
    PageTable::const_iterator designPagesAtOnce(PageTable::const_iterator it, int count);
    // Draws count pages on all cores, draw(ctx, index) each on a blank page
    // of its own with a copy of the run's context, and hands them to the
    // target in index order before its current page, which must be blank.
    void pagesAtOnce(int count, const std::function<void(PrintContext &, int)> &draw);
    void stitchListAtOnce();
    void contentsPage();
    void startPictures();
    PrintRunResult writePictures();
    DesignPageOptions pageOptions() const;

    PrintContext &m_ctx;
    const PrintRunChoices &m_c;
    PrintRunHost &m_host;
    PageTarget *m_printer;
    PageTarget *m_target = nullptr;
    // Page pictures: pages drawn here are encoded on the other cores while
    // the next ones are drawn; the files are written once all are drawn.
    std::unique_ptr<PagePicturePool> m_pool;
    std::unique_ptr<PicturePageTarget> m_pictureTarget;
    std::unique_ptr<PagePictureQueue> m_queue;
    int m_pictureCount = 0;
};

DesignPageOptions Run::pageOptions() const
{
    DesignPageOptions o = m_ctx.designPage;
    o.exporting = m_c.exportPictures;
    o.pageWord = m_host.translate(QStringLiteral("Page"));
    PrintRunHost *host = &m_host;
    const QString labels[] = {m_host.translate(QStringLiteral("Back Stitches")),
                              m_host.translate(QStringLiteral("Rhodes")),
                              m_host.translate(QStringLiteral("French Knots"))};
    o.elementProgress = [host, labels](int kind, int done, int total) {
        host->subProgress(done >= total ? QString() : labels[kind], done, total);
    };
    return o;
}

PrintRunResult Run::exec()
{
    const TPreview &layout = *m_ctx.layout;
    if (DesignFrameRefused(m_ctx, m_c, m_host))
        return PrintRunResult::Refused;
    // The pages print, but the user learns why they carry no legend.
    if (m_c.legend && !layout.legendProblem.isEmpty())
        m_host.showMessage(m_host.translate(layout.legendProblem));
    if (!m_c.exportPictures && (!m_printer || m_printer->busy()))
        return PrintRunResult::Busy;

    PrintRunResult result = PrintRunResult::Done;
    // A second run must not continue the last run's legend or its sums.
    m_ctx.legendIndex = 0;
    m_ctx.sumLength = 0;
    m_ctx.sumPixel = 0;
    if (!m_ctx.translate)
        m_ctx.translate = [host = &m_host](const QString &text) { return host->translate(text); };
    m_host.progressStart(int(layout.mypages.size()));
    bool jobEnded = false;
    try {
        SortColors(m_ctx, m_ctx.doc->LegendSortScheme);
        if (m_c.exportPictures) {
            startPictures();
        } else {
            m_target = m_printer;
            m_printer->setTitle(m_c.jobTitle);
        }
        newPrintPage();
        pages();
        QString error;
        if (m_c.exportPictures) {
            // Every drawn page joins the pictures, the last one too.
            if (!m_pictureTarget->finish(&error))
                throw std::runtime_error(error.toStdString());
            result = writePictures();
        } else {
            jobEnded = true;
            if (!m_printer->finish(&error))
                throw std::runtime_error(error.toStdString());
        }
    } catch (const std::exception &) {
        m_host.showMessage(m_host.translate(QStringLiteral("Project was not printed")));
        // A job that failed half-way is still ended, so that the pages sent
        // so far come out (a file is not left half written); whatever goes
        // wrong while ending it is no news.
        if (!m_c.exportPictures && m_printer && !jobEnded) {
            try {
                m_printer->abandon();
            } catch (const std::exception &) {
            }
        }
        result = PrintRunResult::Failed;
    }
    m_ctx.canvas = nullptr;
    m_ctx.newPage = nullptr;
    // Encodings still under way end before the pages they read go.
    m_queue.reset();
    m_pictureTarget.reset();
    m_pool.reset();
    m_host.progressStep();
    m_host.progressEnd();
    return result;
}

void Run::pages()
{
    TPreview &layout = *m_ctx.layout;
    m_ctx.newPage = [this]() -> QPainter & {
        m_ctx.canvas = &m_target->newPage();
        return *m_ctx.canvas;
    };
    m_ctx.pageReady = true;

    PrintTitlePage(m_ctx);
    if (!m_ctx.pageReady)
        newPrintPage();

    m_ctx.pageCounter = 0;
    m_ctx.sumLength = 0;
    m_ctx.sumPixel = 0;
    m_ctx.legendIndex = 0;
    if (m_c.legend && !m_c.design)
        m_ctx.options.position = pSeparate;
    const int count = int(layout.mypages.size());
    // The table's order is row by row, lower column first: the order of the pages.
    auto it = layout.mypages.cbegin();
    // With one core the pages are drawn one after the other as for a printer.
    const bool atOnce = m_pictureTarget && QThreadPool::globalInstance()->maxThreadCount() > 1;
    if (atOnce)
        it = designPagesAtOnce(it, count);
    for (; it != layout.mypages.cend(); ++it) {
        ++m_ctx.pageCounter;
        m_ctx.current = *it;
        m_host.progressStep();
        if (drawnAroundLoop(it->PrintStitches))
            continue;
        designEntry(*it, count);
    }

    if (m_c.colorSeriesMap)
        PrintColorSeriesMap(m_ctx);
    if (m_c.stitchList && atOnce)
        stitchListAtOnce();
    else if (m_c.stitchList)
        PrintStitchList(m_ctx);
    if (m_c.labels && !m_ctx.printUsedColors.isEmpty())
        PrintLabels(m_ctx);
    if (m_c.contents)
        contentsPage();
    PrintInfoPage(m_ctx);
}

void Run::designEntry(const TMyPage &page, int count)
{
    drawEntry(m_ctx, page, pageOptions());
    m_host.subProgress(QString(), 0, 0);
    // The colour series map is drawn onto its page after the loop.
    if (!page.keysOnly && !isDesignKind(page.PrintStitches))
        return;
    m_ctx.pageReady = false;
    if (m_ctx.pageCounter < count)
        newPrintPage();
}

// Page pictures: the design and legend pages, which lead the table after the
// title page and each fill a page of their own, are drawn on all cores. A
// first pass places the legend rows without drawing, so each page knows
// where its legend starts and what the sums are; the pictures then go to the
// target in page order. Returns where the page loop goes on.
PageTable::const_iterator Run::designPagesAtOnce(PageTable::const_iterator it, int count)
{
    struct Job {
        TMyPage page;
        int counter = 0;
        int legendIndex = 0;
        double sumLength = 0, sumPixel = 0;
        int legendAfter = 0;
        double sumLengthAfter = 0, sumPixelAfter = 0;
    };
    std::vector<Job> jobs;
    QImage scratch(1, 1, QImage::Format_RGB32);
    QPainter scratchPainter(&scratch);
    PrintContext legend = m_ctx;
    legend.canvas = &scratchPainter;
    legend.step = nullptr;
    LegendCounter counter;
    const auto end = m_ctx.layout->mypages.cend();
    auto next = it;
    int pageCounter = m_ctx.pageCounter;
    for (; next != end; ++next) {
        if (drawnAroundLoop(next->PrintStitches)) {
            ++pageCounter;
            continue;
        }
        if (!isDesignKind(next->PrintStitches))
            break;
        Job job{*next, ++pageCounter, legend.legendIndex, legend.sumLength, legend.sumPixel};
        legend.current = *next;
        PrintLegendBlocks(legend, *next, counter);
        job.legendAfter = legend.legendIndex;
        job.sumLengthAfter = legend.sumLength;
        job.sumPixelAfter = legend.sumPixel;
        jobs.push_back(job);
    }
    scratchPainter.end();
    // The last page of the table stays for the loop: no page may follow it.
    if (!jobs.empty() && jobs.back().counter == count)
        jobs.pop_back();
    if (jobs.empty())
        return it;

    DesignPageOptions options = pageOptions();
    options.elementProgress = nullptr;  // the progress window lives on this thread
    pagesAtOnce(int(jobs.size()), [&jobs, &options](PrintContext &ctx, int index) {
        const Job &job = jobs[size_t(index)];
        ctx.current = job.page;
        ctx.pageCounter = job.counter;
        ctx.legendIndex = job.legendIndex;
        ctx.sumLength = job.sumLength;
        ctx.sumPixel = job.sumPixel;
        drawEntry(ctx, job.page, options);
    });

    // The loop goes on from the entry after the last drawn page, with the
    // legend and the sums as far as that page took them.
    const Job &last = jobs.back();
    m_ctx.legendIndex = last.legendAfter;
    m_ctx.sumLength = last.sumLengthAfter;
    m_ctx.sumPixel = last.sumPixelAfter;
    m_ctx.current = last.page;
    const int consumed = last.counter - m_ctx.pageCounter;
    m_ctx.pageCounter = last.counter;
    for (int i = 0; i < consumed; ++i) {
        m_host.progressStep();
        ++it;
    }
    return it;
}

void Run::pagesAtOnce(int count, const std::function<void(PrintContext &, int)> &draw)
{
    PicturePageTarget &target = *m_pictureTarget;
    const PrintContext &shared = m_ctx;
    const std::function<QImage(int)> one = [&shared, &target, &draw](int index) {
        QImage picture = target.blankPage();
        QPainter painter(&picture);
        PageTarget::clearPage(painter, picture.width(), picture.height());
        PrintContext ctx = shared;
        ctx.canvas = &painter;
        ctx.newPage = nullptr;
        ctx.step = nullptr;
        ctx.pageReady = true;
        draw(ctx, index);
        painter.end();
        return picture;
    };
    // A batch per core at a time: the pictures of one batch are encoded while
    // the next is drawn, and few of them are held at once.
    const int batch = PagesHeldAtOnce(target.blankPageSize().width(), target.blankPageSize().height());
    std::vector<int> indexes;
    for (int from = 0; from < count; from += batch) {
        indexes.clear();
        for (int i = from; i < std::min(count, from + batch); ++i)
            indexes.push_back(i);
        QString error;
        if (!target.insertPages(QtConcurrent::blockingMapped<std::vector<QImage>>(indexes, one), &error))
            throw std::runtime_error(error.toStdString());
        m_host.progressWait();
    }
    // The current page, still blank, is the one after the pages drawn here.
    m_ctx.pageReady = true;
}

// Page pictures: the pages of the stitch steps list are drawn on all cores;
// the last stays for the current page, which other pages may follow or not.
void Run::stitchListAtOnce()
{
    const int count = StitchListPageCount(m_ctx);
    if (count > 1) {
        if (!m_ctx.pageReady)
            newPrintPage();
        pagesAtOnce(count - 1, [](PrintContext &ctx, int index) { PrintStitchListPages(ctx, index, 1); });
    }
    PrintStitchListPages(m_ctx, std::max(0, count - 1), 1);
}

void Run::contentsPage()
{
    if (!m_ctx.pageReady)
        newPrintPage();
    m_ctx.pageReady = false;
    for (auto it = m_ctx.layout->mypages.cbegin(); it != m_ctx.layout->mypages.cend(); ++it)
        if (it->PrintStitches == psContents)
            m_ctx.current = *it;
    PrintContents(m_ctx);
    const DesignPageOptions options = pageOptions();
    DesignPagePainter painter(*m_ctx.canvas, *m_ctx.layout, *m_ctx.doc, *m_ctx.model, options);
    painter.PrintPageNumber(m_ctx.current.pageNum, m_ctx.layout->pageNumber);
    DrawHeaderFooterPicture(m_ctx, false);
    DrawLogoRight(m_ctx, 0);
}

void Run::startPictures()
{
    const TPreview &layout = *m_ctx.layout;
    const TPrintSettings &ps = m_ctx.doc->PrintSettings;
    const int type = ps.GetImageType();
    const QByteArray format = knownPictureType(type) ? QByteArray(kPictureTypes[type].format) : QByteArray();
    const bool designOnly = ps.ToBitmapDesignOnly;
    const int dpi = ps.BitmapDpi > 0 ? ps.BitmapDpi : m_ctx.options.dpi;
    const int quality = type == 0 ? ps.GetJPEGQuality() : 100;
    // The design's cells on the page, and their physical size (knitting
    // charts keep their flat cells).
    const double scale = DesignOnlyPageScale(QSizeF(layout.gridWidthPx, layout.gridHeightPx), m_ctx.finalBitmap.width(),
                                             m_ctx.finalBitmap.height(), m_ctx.doc->designGrid,
                                             QSizeF(m_ctx.options.cellFactorX, m_ctx.options.cellFactorY), dpi);
    // Pages drawn at once and pages being encoded each take up to this many.
    const int held = PagesHeldAtOnce(layout.pagewidthReal, layout.pageheightReal);
    m_pool = std::make_unique<PagePicturePool>(layout.pagewidthReal, layout.pageheightReal, m_ctx.options.dpi,
                                               held + 2);
    auto encode = [format, designOnly, dpi, quality, scale](QImage &page, QByteArray *bytes, QString *error) {
        QImage picture = page;
        if (designOnly) {
            picture = picture.convertToFormat(QImage::Format_ARGB32);
            const QSize target = ScaledPictureSize(picture.size(), scale);
            if (picture.size() != target) {
                QImage scaled(target, QImage::Format_ARGB32);
                scaled.fill(Qt::white);
                ResampleIntoGaussian(picture, scaled, picture.rect(), scaled.rect(), false);
                picture = scaled;
            }
        }
        *bytes = EncodePagePicture(picture, format, dpi, quality, error);
        return !bytes->isEmpty();
    };
    m_queue = std::make_unique<PagePictureQueue>(encode, [host = &m_host] { host->progressWait(); }, m_pool.get(),
                                                 held + 1);
    m_pictureCount = 0;
    m_pictureTarget = std::make_unique<PicturePageTarget>(
        layout.pagewidthReal, layout.pageheightReal, m_ctx.options.dpi,
        [this, known = !format.isEmpty()](const QImage &page, int, QString *) {
            // An unknown picture type writes nothing: its pages are not encoded.
            if (known)
                m_queue->add(page);
            ++m_pictureCount;
            return true;
        });
    m_pictureTarget->setPool(m_pool.get());
    m_target = m_pictureTarget.get();
}

PrintRunResult Run::writePictures()
{
    if (!IsValidFileNameText(m_c.fileNamePattern)) {
        m_host.showMessage(m_c.messageFileNameNotValid);
        return PrintRunResult::Failed;
    }
    if (m_c.folder.trimmed().isEmpty() || !QDir().mkpath(m_c.folder)) {
        m_host.showMessage(m_c.messageFolderNotValid);
        return PrintRunResult::Failed;
    }
    const TPrintSettings &ps = m_ctx.doc->PrintSettings;
    const QStringList names =
        ExportFileNames(m_c.folder, m_c.fileNamePattern, m_pictureCount, ps.ToBitmapDesignOnly, ps.GetImageType());
    if (names.isEmpty())
        return PrintRunResult::Done;  // an unknown picture type writes nothing
    QStringList existing;
    for (const QString &name : names)
        if (QFileInfo::exists(name))
            existing << name;
    if (!existing.isEmpty() && !m_host.confirmReplace(existing)) {
        m_queue->cancel();
        return PrintRunResult::Cancelled;
    }
    QString error;
    if (!m_queue->wait(&error))
        throw std::runtime_error(error.toStdString());
    // The files are written side by side (each waits for its disk); the
    // failure of the lowest page is reported.
    std::vector<QString> errors(size_t(names.size()));
    std::vector<int> order(errors.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    const PagePictureQueue &queue = *m_queue;
    QtConcurrent::blockingMap(order, [&names, &queue, &errors](int i) {
        QString e;
        if (!WritePictureFile(names[i], queue.bytes(i), &e))
            errors[size_t(i)] = e.isEmpty() ? names[i] : e;
    });
    for (const QString &e : errors)
        if (!e.isEmpty())
            throw std::runtime_error(e.toStdString());
    return PrintRunResult::Done;
}

}  // namespace

PrintRunResult RunPrint(PrintContext &ctx, const PrintRunChoices &choices, PrintRunHost &host, PageTarget *printer)
{
    Run run(ctx, choices, host, printer);
    return run.exec();
}
