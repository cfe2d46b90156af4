#include "printing/drawroutines.h"

#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSaveFile>

#include "document/base/numeric.h"

TColor GrayOf(TColor c)
{
    const quint32 g = quint32((c.red() + c.green() + c.blue()) / 3);
    return TColor(g * (1 + 256 + 65536));
}

TColor BrightenColor(TColor c, int percent)
{
    if (percent < 0)
        percent = 50;
    if (percent > 100)
        throw std::invalid_argument("BrightnessPercent must be between 0 and 100");
    auto up = [percent](int v) { return v + num::MulDiv(255 - v, percent, 100); };
    return TColor::fromRgb(up(c.red()), up(c.green()), up(c.blue()));
}

TColor DarkenColor(TColor c, int percent)
{
    if (percent < 0)
        percent = 50;
    if (percent > 100)
        throw std::invalid_argument("DarknessPercent must be between 0 and 100");
    auto down = [percent](int v) { return num::RoundInt(v * (1 - percent / 100.0)); };
    return TColor::fromRgb(down(c.red()), down(c.green()), down(c.blue()));
}

namespace {

int outcode(int x, int y, int l, int t, int r, int b)
{
    int code = 0;
    if (y > b)
        code = 1;
    else if (y < t)
        code = 2;
    if (x > r)
        code += 8;
    else if (x < l)
        code += 4;
    return code;
}

}  // namespace

bool ClipLineToRectInPlace(QPoint &p0, QPoint &p1, int left, int top, int right, int bottom)
{
    int c0 = outcode(p0.x(), p0.y(), left, top, right, bottom);
    int c1 = outcode(p1.x(), p1.y(), left, top, right, bottom);
    while (c0 != 0 || c1 != 0) {
        if (c0 & c1)
            return false;
        const int code = c0 != 0 ? c0 : c1;
        const qint64 x0 = p0.x(), y0 = p0.y(), x1 = p1.x(), y1 = p1.y();
        qint64 x = 0, y = 0;
        if (code & 3) {
            y = (code & 1) ? bottom : top;
            x = x0 + (x1 - x0) * (y - y0) / (y1 - y0);
        } else {
            x = (code & 8) ? right : left;
            y = y0 + (y1 - y0) * (x - x0) / (x1 - x0);
        }
        if (code == c0) {
            p0 = QPoint(int(x), int(y));
            c0 = outcode(p0.x(), p0.y(), left, top, right, bottom);
        } else {
            p1 = QPoint(int(x), int(y));
            c1 = outcode(p1.x(), p1.y(), left, top, right, bottom);
        }
    }
    return true;
}

bool SavePagePicture(const QString &fileName, const QImage &picture, int dpi, int quality, QString *error)
{
    const QString ext = QFileInfo(fileName).suffix().toLower();
    QByteArray format;
    if (ext == QLatin1String("bmp"))
        format = "bmp";
    else if (ext == QLatin1String("png"))
        format = "png";
    else if (ext == QLatin1String("tif") || ext == QLatin1String("tiff"))
        format = "tiff";
    else if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg"))
        format = "jpeg";
    else
        return false;
    QImage copy = picture;
    const int dpm = num::RoundInt(dpi / 0.0254);
    copy.setDotsPerMeterX(dpm);
    copy.setDotsPerMeterY(dpm);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, format);
    if (format == "jpeg" && quality >= 1 && quality <= 100)
        writer.setQuality(quality);
    if (!writer.write(copy) || !file.commit()) {
        if (error)
            *error = writer.errorString();
        return false;
    }
    return true;
}
