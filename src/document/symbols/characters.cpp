/*
 * Holds one symbol set's characters and font, and caches a rendered bitmap per font size
 * (MinCacheSize..MaxCacheSize) for each of StitchDoc's colours. setFontSettings and Rebuild clear
 * every size's dictionary, render again each colour that has stitches, then ask the document
 * observer to rebuild the colour symbols. A colour finds its symbol through its symbolIndex, read
 * via SafeGetChar, which reports an exhausted set through the symbol-set host. That host is a
 * process-wide pointer, with a function-local static instance used while none is set.
 */
#include "document/symbols/characters.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <stdexcept>

#include "document/object/documentobserver.h"
#include "document/base/numeric.h"
#include "document/object/stitch.h"
#include "document/symbols/symbolsethost.h"

namespace {

SymbolSetHost &defaultHost()
{
    // Built on first use and kept for the life of the process.
    static SymbolSetHost host;
    return host;
}
// Stays null until setSymbolSetHost is called. Passing nullptr there brings back the default host.
SymbolSetHost *g_host = nullptr;

QFont symbolFont(const TFontSettings &fs, int fontSize)
{
    QFont font(fs.FontName);
    // Point sizes on the 96-dpi screen the sets were made for, whatever the device says.
    font.setPixelSize(std::max(1, num::MulDiv(fontSize, 96, 72)));
    font.setBold(fs.FontStyle & fsBold);
    font.setItalic(fs.FontStyle & fsItalic);
    font.setUnderline(fs.FontStyle & fsUnderline);
    font.setStrikeOut(fs.FontStyle & fsStrikeOut);
    // Cleared pixels must stay exactly transparent.
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

}  // namespace

SymbolSetHost *symbolSetHost() { return g_host ? g_host : &defaultHost(); }
void setSymbolSetHost(SymbolSetHost *host) { g_host = host; }

QString SymbolsExhaustedMessage()
{
    const DocumentObserver *h = documentObserver();
    // Each line is translated on its own, then joined with CRLF.
    const QStringList lines{
        h->TranslateText(QStringLiteral("Application can not keep working with current settings of symbols, palette, character mapping mode.")),
        h->TranslateText(QStringLiteral("Do not use Dynamic Mapping of Symbols if the amount colors > available symbols.")),
        h->TranslateText(QStringLiteral("Change to Fixed Symbols Mapping from Color Palette instead.")),
        h->TranslateText(QStringLiteral("We strongly suggest to only use our Original \"Standard Art Symbols\" for maximum number of colors.")),
        h->TranslateText(QStringLiteral("You can change Symbols at \"Tools->Design Settings...\"")),
        h->TranslateText(QStringLiteral("You can change Mapping mode at \"Tools->General Settings...\"")),
    };
    return lines.join(QStringLiteral("\r\n"));
}

TCharacters::TCharacters(const QString &characters) : fcharacterslist(characters)
{
    // One counter per character, all starting at 0.
    CharsUsed = QList<qint32>(characters.size(), 0);
    // One empty dictionary per size 4..11, so dic has all 8 keys before any rebuild.
    // RebuildSymbolCache walks these keys.
    for (int size = MinCacheSize; size <= MaxCacheSize; ++size)
        dic.insert(size, TSymbolBitmapDict());
}

TCharacters::~TCharacters() = default;

QChar TCharacters::SafeGetChar(int AIndex) const
{
    // Positions 1..size are valid. Zero or a negative position returns character 0 silently. A
    // position past the end also shows the message, and does so on every such call.
    if (AIndex <= fcharacterslist.size())
        return AIndex >= 1 ? fcharacterslist.at(AIndex - 1) : QChar(0);
    // Modeless and shown again at every call: the user must change the settings.
    symbolSetHost()->ShowInfoMessage(SymbolsExhaustedMessage());
    return QChar(0);
}

TColor TCharacters::SymbolTextColor(TColor32 Color)
{
    const int r = Color.red(), g = Color.green(), b = Color.blue();
    // Lightness is the midpoint of the largest and smallest channel. For example, (200, 50, 50)
    // gives 125, which is at most 128, so the text is white.
    const int lightness = (std::max({r, g, b}) + std::min({r, g, b})) / 2;
    return lightness <= 128 ? TColor(0xFFFFFFu) : TColor(0x000001u);
}

TSymbolBitmap TCharacters::CharToBitmap(TColor32 Color, int FontSize) const
{
    // Having no document fails the same way as a missing colour.
    const TColorInfo *info = StitchDoc ? StitchDoc->Colors.find(Color) : nullptr;
    if (!info)
        throw std::out_of_range("colour is not in the design's colour table");
    // symbolIndex counts from 0, while SafeGetChar counts from 1.
    const QChar ch = SafeGetChar(info->symbolIndex + 1);

    const QFont font = symbolFont(FFontSettings, FontSize);
    const QFontMetrics fm(font);
    const QString text(ch);
    // A real width keeps the drawn symbol: as wide as its advance or its ink, whichever is wider.
    const int width = std::max({1, fm.horizontalAdvance(text), fm.boundingRect(text).right() + 1});
    // For example, font size 4 gives bitmaps 7 pixels high.
    const int height = std::max(1, BitmapHeight(FontSize));

    auto bmp = std::make_shared<QImage>(width, height, QImage::Format_ARGB32);
    // Zero fills with fully transparent pixels.
    bmp->fill(0u);
    // A missing symbol still yields a bitmap of full size, left transparent.
    if (!ch.isNull()) {
        QPainter p(bmp.get());
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setFont(font);
        p.setPen(QColor(Color32(SymbolTextColor(Color)).rgb()));
        // TextDontClip lets ink that reaches past the rectangle still be drawn.
        p.drawText(QRect(0, 0, width, height), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    }
    return bmp;
}

void TCharacters::setCharsName(const QString &Value)
{
    FCharsName = Value;
    DocumentObserver *h = documentObserver();
    const QString symbols = h->TranslateText(QStringLiteral("Symbols"));
    const qsizetype n = fcharacterslist.size();
    h->setStatusPanelText(1, symbols + QStringLiteral(": ") + Value);
    // The second panel shows 14 times the set's size, followed by the per-variant count n.
    h->setStatusPanelText(5, symbols + QStringLiteral(": ") + QString::number(14 * n) + QStringLiteral(" (") +
                                 QString::number(n) + QLatin1Char(' ') +
                                 h->TranslateText(QStringLiteral("per Variant")) + QLatin1Char(')'));
}

void TCharacters::setFontSettings(const TFontSettings &Value)
{
    FFontSettings = Value;
    // The name is kept in ffontname as well, which the rest of the program reads directly.
    ffontname = Value.FontName;
    RebuildSymbolCache();
}

void TCharacters::Rebuild() { setFontSettings(FFontSettings); }

void TCharacters::RebuildSymbolCache()
{
    // Bitmaps of colours no longer in the design are dropped here.
    for (auto &sizeDict : dic)
        sizeDict.clear();
    if (StitchDoc) {
        for (auto it = dic.begin(); it != dic.end(); ++it) {
            for (const auto &[key, info] : StitchDoc->Colors) {
                // Colours without stitches still get a key, holding nullptr. The colour comes from
                // the table, so CharToBitmap finds it.
                if (!it->contains(key))
                    it->add(key, info.colorCount > 0 ? CharToBitmap(key, it.key()) : TSymbolBitmap());
            }
        }
    }
    // Called even when there is no document.
    documentObserver()->createColorSymbols();
}

// Resets the counters without changing how many there are.
void TCharacters::clearCharsused() { std::fill(CharsUsed.begin(), CharsUsed.end(), 0); }
