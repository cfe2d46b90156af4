/*
 * Implements the page targets. The picture target keeps one QImage and painter for the page under
 * way and hands the finished image to its sink when the next page starts or the run finishes. A
 * sink failure during newPage cannot be returned, so it is kept in m_error until finish. The PDF
 * target starts its file on the first page and draws every page through one QPdfWriter into an
 * aside file. That file replaces the chosen name only when finish finds it complete.
 */
#include "printing/pagetarget.h"

#include <QPageSize>
#include <QPdfWriter>
#include <stdexcept>

#include "document/base/numeric.h"
#include "printing/pagepicturefiles.h"
#include "printing/pdffile.h"

void PageTarget::clearPage(QPainter &p, int width, int height)
{
    p.fillRect(QRect(0, 0, width, height), Qt::white);
    p.setBrush(QBrush(Qt::white));
    p.setPen(QPen(Qt::black));
}

PicturePageTarget::PicturePageTarget(int width, int height, int dpi, Sink sink)
    : m_width(width), m_height(height), m_dpi(dpi), m_sink(std::move(sink))
{
}

PicturePageTarget::~PicturePageTarget() = default;

// No painter means no page is under way, so there is nothing to hand on. The painter is ended
// before the sink sees the image. Since newPage has already counted the page, its index is m_pages
// - 1. Having no sink counts as success.
bool PicturePageTarget::flush(QString *error)
{
    if (!m_painter)
        return true;
    m_painter->end();
    m_painter.reset();
    const bool ok = !m_sink || m_sink(m_image, m_pages - 1, error);
    // Dropping this reference means a sink that passes the page on is not sharing it with the
    // target.
    m_image = QImage();
    return ok;
}

QImage PicturePageTarget::blankPage() const
{
    if (m_pool)
        return m_pool->take();
    // Converts dots per inch to dots per metre: 300 dpi gives 11811.
    QImage image = NewPagePicture(m_width, m_height, num::RoundInt(m_dpi / 0.0254));
    image.fill(Qt::white);
    return image;
}

QPainter &PicturePageTarget::newPage()
{
    // The fallback message covers a sink that failed without giving one.
    if (!flush(&m_error) && m_error.isEmpty())
        m_error = QStringLiteral("A page picture could not be written.");
    m_image = blankPage();
    m_painter = std::make_unique<QPainter>(&m_image);
    clearPage(*m_painter, m_width, m_height);
    ++m_pages;
    return *m_painter;
}

bool PicturePageTarget::insertPages(std::vector<QImage> pages, QString *error)
{
    // The current page keeps the last index: the inserted ones go before it.
    const int first = std::max(0, m_pages - (m_painter ? 1 : 0));
    bool ok = true;
    for (size_t i = 0; i < pages.size() && ok; ++i) {
        ok = !m_sink || m_sink(pages[i], first + int(i), error);
        pages[i] = QImage();  // the sink may keep the only copy
    }
    m_pages += int(pages.size());
    return ok;
}

bool PicturePageTarget::finish(QString *error)
{
    QString e;
    // An error kept from an earlier newPage wins over the one from the last flush.
    const bool ok = flush(&e) && m_error.isEmpty();
    if (error)
        *error = !m_error.isEmpty() ? m_error : e;
    return ok;
}

PdfPageTarget::PdfPageTarget(const QString &fileName, int width, int height, int dpi)
    : m_file(std::make_unique<AsidePdfFile>(fileName)), m_width(width), m_height(height), m_dpi(dpi)
{
}

PdfPageTarget::~PdfPageTarget()
{
    if (m_painter)
        m_painter->end();
}

bool PdfPageTarget::start(QString *error)
{
    if (!m_file->create(error))
        return false;
    m_writer = std::make_unique<QPdfWriter>(m_file->asideName());
    m_writer->setTitle(m_title);
    m_writer->setResolution(m_dpi);
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
    // Converts the pixel size to millimetres: 2480 px at 300 dpi is about 210 mm.
    m_writer->setPageSize(
        QPageSize(QSizeF(m_width * 25.4 / m_dpi, m_height * 25.4 / m_dpi), QPageSize::Millimeter));
    m_painter = std::make_unique<QPainter>();
    if (m_painter->begin(m_writer.get()))
        return true;
    m_painter.reset();
    m_writer.reset();
    // When the painter cannot begin, the aside file just created is removed again.
    m_file->discard();
    if (error)
        *error = QStringLiteral("The PDF file could not be started.");
    return false;
}

QPainter &PdfPageTarget::newPage()
{
    if (m_ended)
        throw std::runtime_error("The PDF file has already been ended.");
    QString error;
    // The first page starts the file, since the writer opens with a page already in place. Every
    // later page asks the writer for a new one.
    if (!m_painter) {
        if (!start(&error))
            throw std::runtime_error(error.toStdString());
    } else if (!m_writer->newPage()) {
        throw std::runtime_error("The PDF file could not start a page.");
    }
    clearPage(*m_painter, m_width, m_height);
    ++m_pages;
    return *m_painter;
}

bool PdfPageTarget::finish(QString *error)
{
    if (m_ended) {
        if (error)
            *error = QStringLiteral("The PDF file has already been ended.");
        return false;
    }
    m_ended = true;
    // An empty document still gets one page.
    if (!m_painter && !start(error))
        return false;
    // The result of end is read before the writer is reset, because only end tells whether the
    // file was written.
    const bool ended = m_painter->end();
    m_painter.reset();
    m_writer.reset();  // closes the file
    if (!ended) {
        m_file->discard();
        if (error)
            *error = QStringLiteral("The PDF file could not be written.");
        return false;
    }
    // commit checks that the aside file is complete before it renames it over the chosen name.
    return m_file->commit(error);
}

void PdfPageTarget::abandon()
{
    // Marking the target as ended makes a later newPage throw and a later finish report an error.
    m_ended = true;
    if (m_painter)
        m_painter->end();
    m_painter.reset();
    m_writer.reset();
    m_file->discard();
}

void PdfPageTarget::setTitle(const QString &title)
{
    m_title = title;
    // A title set before the first page is applied by start from m_title.
    if (m_writer)
        m_writer->setTitle(title);
}
