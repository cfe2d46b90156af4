#pragma once
// One page target for every output: page pictures and PDF files here, the
// printer in the print window. Page renderers draw on the painter of the
// current page and never start pages themselves.
#include <QImage>
#include <QPainter>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class AsidePdfFile;
class QPdfWriter;
class PagePicturePool;

class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Ends the current page (if any) and starts a blank white one; returns its painter.
    virtual QPainter &newPage() = 0;
    // Ends the last page. False with a message when it could not be written.
    virtual bool finish(QString *error) = 0;
    // Ends the job of a run that failed: a printer prints the pages it got;
    // a file target leaves no half-written file behind.
    virtual void abandon()
    {
        QString ignored;
        finish(&ignored);
    }
    // True while another job of the same device is still running.
    virtual bool busy() const { return false; }
    virtual void setTitle(const QString &title) { Q_UNUSED(title); }
    int pagesStarted() const { return m_pages; }
    // White page, white brush, black pen: how every page starts.
    static void clearPage(QPainter &p, int width, int height);

protected:
    int m_pages = 0;
};

// Pictures of width x height at dpi; each finished page goes to the sink
// (which may save it), in page order. The sink returns false to report failure.
class PicturePageTarget : public PageTarget {
public:
    using Sink = std::function<bool(const QImage &page, int index, QString *error)>;
    PicturePageTarget(int width, int height, int dpi, Sink sink);
    ~PicturePageTarget() override;
    QPainter &newPage() override;
    bool finish(QString *error) override;
    // Hands pictures drawn elsewhere to the sink as the next pages, in their
    // order; the current page, which must still be blank, follows them.
    bool insertPages(std::vector<QImage> pages, QString *error);
    // A blank white page of this target's size and resolution.
    QImage blankPage() const;
    QSize blankPageSize() const { return QSize(m_width, m_height); }
    // New pages come from pool (of this target's size and resolution) when set.
    void setPool(PagePicturePool *pool) { m_pool = pool; }

private:
    bool flush(QString *error);
    int m_width, m_height, m_dpi;
    Sink m_sink;
    QImage m_image;
    std::unique_ptr<QPainter> m_painter;
    QString m_error;
    PagePicturePool *m_pool = nullptr;
};

// A PDF whose pages are width x height pixels at dpi. The file appears under
// its name only when finish() finds it whole; the first page throws
// std::runtime_error when no file can be written there.
class PdfPageTarget : public PageTarget {
public:
    PdfPageTarget(const QString &fileName, int width, int height, int dpi);
    ~PdfPageTarget() override;
    QPainter &newPage() override;
    bool finish(QString *error) override;
    void abandon() override;
    void setTitle(const QString &title) override;

private:
    bool start(QString *error);
    std::unique_ptr<AsidePdfFile> m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    std::unique_ptr<QPainter> m_painter;
    int m_width, m_height, m_dpi;
    QString m_title;
    bool m_ended = false;
};
