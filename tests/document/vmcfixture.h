/*
 * Assembles the bytes of a design file by hand. Bytes appends little-endian integers, doubles and
 * text prefixed with its length. block() puts a 16-byte header in front of some content. build()
 * writes the HEAD fields that version v has, then the colour, pixel and other element blocks. It
 * wraps them all in one VMCT block after the HDSF magic. Tests can then feed the reader files of
 * versions older than the writer produces.
 */
#pragma once
// Builds design files of any version, field by field as the format gates
// them, so that tests can read files older than the writer produces.
#include <QByteArray>
#include <QtEndian>
#include <cstring>

#include "document/files/designfile.h"
#include "document/base/textcodec.h"

namespace fixture {

// Fluent byte builder: each method appends to b and returns *this, so writes chain in file order.
class Bytes {
public:
    QByteArray b;
    Bytes &i32(qint32 v)
    {
        const qint32 le = qToLittleEndian(v);
        // Converting first and appending the 4 bytes of the converted copy gives little-endian
        // output on any host.
        b.append(reinterpret_cast<const char *>(&le), 4);
        return *this;
    }
    Bytes &u16(quint16 v)
    {
        const quint16 le = qToLittleEndian(v);
        b.append(reinterpret_cast<const char *>(&le), 2);
        return *this;
    }
    Bytes &f64(double v)
    {
        quint64 bits;
        // The double's bit pattern is copied into an integer so it can be byte-swapped like the
        // other fields.
        std::memcpy(&bits, &v, 8);
        bits = qToLittleEndian(bits);
        b.append(reinterpret_cast<const char *>(&bits), 8);
        return *this;
    }
    Bytes &text(const QString &s)
    {
        // The length prefix counts CP1252 bytes, one per character in that single-byte encoding,
        // so "Rosé" gets a prefix of 4.
        const QByteArray t = textcodec::toCp1252(s);
        i32(qint32(t.size()));
        b.append(t);
        return *this;
    }
    Bytes &raw(const QByteArray &r)
    {
        b.append(r);
        return *this;
    }
};

// Header layout: 4-byte tag, version byte, zero, sub byte, zero, then the total size twice.
inline QByteArray block(const char *tag, int version, const QByteArray &content, int sub = 0)
{
    Bytes h;
    h.b.append(tag, 4);
    h.b.append(char(version));
    h.b.append(char(0));
    h.b.append(char(sub));
    h.b.append(char(0));
    // Both size fields count the 16-byte header plus the content, so 8 bytes of content give 24.
    h.i32(qint32(16 + content.size())).i32(qint32(16 + content.size()));
    return h.b + content;
}

// A file of version `v` holding what `f` holds (fields the version lacks are
// left out). `coloVersion` 0 stores colour numbers as ints.
inline QByteArray build(int v, const vmcFile &f, int coloVersion = 1)
{
    Bytes head;
    head.text(f.colorsname).text(f.CharsName).text(f.FontSettings.FontName);
    // Two zero ints follow the used-colour count; the fixture never fills them.
    head.u16(f.FontSettings.GetFontStyleForCsv()).u16(f.fontCharset).i32(f.usedColors).i32(0).i32(0);
    head.i32(f.width).i32(f.height).text(f.Title).text(f.Description);
    head.text(f.tfontname).i32(f.tfontSize).u16(f.TFontStyle).u16(f.TFontCharset);
    head.text(f.cfontname).i32(f.cfontSize).u16(f.cfontStyle).u16(f.cfontCharset);
    if (v >= 1)
        head.f64(f.stitchLen).f64(f.stitchBaseLen);
    if (v >= 2)
        head.i32(f.bg);
    if (v >= 3)
        head.f64(f.stitchBackLen);
    if (v >= 7)
        head.f64(f.designGrid);
    // Field order follows the file layout, not the version number: the version 10 date comes
    // before the version 8 dither fields, and the version 12 shapeRound sits between the two
    // version 8 groups.
    if (v >= 10)
        head.text(f.SaveDateTime);
    if (v >= 8)
        head.i32(f.colorCompareMethod).i32(f.ditherMethod).i32(f.ditherStrength).i32(f.ditherThreshold)
            .i32(f.ditherBrightDarkSoft);
    if (v >= 12)
        head.i32(f.shapeRound);
    if (v >= 8)
        head.i32(f.origPictureAvailable).i32(f.ghostPictureAvailable).i32(f.origPictureWidth)
            .i32(f.origPictureHeight).i32(f.ghostPictureWidth).i32(f.ghostPictureHeight);

    // Only HEAD carries the file version; most other blocks are written as version 0.
    QByteArray inner = block("HEAD", v, head.b);
    // Files before version 9 keep the characters in a CHRS block of their own.
    if (v < 9)
        inner += block("CHRS", 0, Bytes().text(f.characters).b);

    Bytes colo;
    colo.i32(qint32(f.Colors.size()));
    for (const TColorInfo &c : f.Colors) {
        colo.text(c.colorName);
        // With coloVersion 0 the colour ID is written as an int from QString::toInt, which yields
        // 0 for a non-numeric ID.
        if (coloVersion > 0)
            colo.text(c.colorID);
        else
            colo.i32(c.colorID.toInt());
        colo.i32(qint32(c.matchColor.value)).i32(c.symbolIndex);
        // Version 9 adds palette, series and symbol fields, with a zero short before the symbol
        // code.
        if (v >= 9) {
            colo.text(c.colorPalette).text(c.colorSeries).u16(0).u16(c.symbolCode).text(c.symbolFont);
            colo.u16(c.symbolFontCharSet).u16(c.symbolWeight).i32(qint32(c.symbolColor.value));
        }
        if (v >= 10) {
            colo.i32(c.colorSeriesMarker).text(c.colorNameEN).text(c.colorNameDE).text(c.colorNameFR);
            colo.i32(c.colorEffectGlitter).i32(5).i32(c.symbolVariant);
        }
        if (v >= 11)
            colo.i32(qint32(c.symbolVariantColor.value)).i32(qint32(c.symbolBackgroundColor.value));
        // The version 10 active flag is written after the version 11 colours, at the end of each
        // entry.
        if (v >= 10)
            colo.i32(c.active);
    }
    inner += block("COLO", coloVersion, colo.b);

    Bytes pix;
    // PIXD has no count prefix: only the block size bounds the cell list.
    for (qint32 c : f.Pixels)
        pix.i32(c);
    inner += block("PIXD", 0, pix.b);
    if (v >= 3) {
        Bytes back;
        back.i32(qint32(f.BackStitches.size()));
        for (const TBackStitch &s : f.BackStitches)
            back.i32(s.FromPoint.x()).i32(s.FromPoint.y()).i32(s.ToPoint.x()).i32(s.ToPoint.y())
                .i32(qint32(s.Color.value));
        inner += block("BACK", 0, back.b);
    }
    if (v >= 4) {
        Bytes q;
        for (qint32 c : f.QuarterStitchesPixels)
            q.i32(c);
        inner += block("QUAR", 0, q.b);
    }
    if (v >= 5) {
        Bytes t;
        // The title comes first, then the number of comment lines, then each line as text.
        t.text(f.DesignTitle).i32(qint32(f.Comment.size()));
        for (const QString &l : f.Comment)
            t.text(l);
        inner += block("TITL", 0, t.b);
    }
    if (v >= 6) {
        Bytes k;
        k.i32(qint32(f.frenchKnots.size()));
        for (const TFrenchKnot &n : f.frenchKnots)
            k.i32(n.Center.x()).i32(n.Center.y()).i32(qint32(n.Color.value));
        inner += block("FRKN", 0, k.b);
        Bytes r;
        r.i32(qint32(f.Rhodes.size()));
        for (const TRhodePtr &rh : f.Rhodes) {
            // Each Rhodes stitch is written as width, height, colour and stitch count, then its
            // stitches as coordinates only, without the per-stitch colour that BACK stores.
            r.i32(rh->width).i32(rh->height).i32(qint32(rh->color.value)).i32(qint32(rh->stitches.size()));
            for (const TBackStitch &l : rh->stitches)
                r.i32(l.FromPoint.x()).i32(l.FromPoint.y()).i32(l.ToPoint.x()).i32(l.ToPoint.y());
        }
        inner += block("RHOD", 0, r.b);
    }
    // The picture blocks exist only in versions 8 to 11.
    if (v >= 8 && v <= 11) {
        // Writes pixels row by row; when the picture is marked unavailable it returns no bytes,
        // but the block is still written.
        const auto raw = [](const QImage &img, bool on) {
            Bytes p;
            if (on)
                for (int y = 0; y < img.height(); ++y)
                    for (int x = 0; x < img.width(); ++x)
                        p.i32(qint32(img.pixel(x, y)));
            return p.b;
        };
        // The picture blocks use sub byte 1, unlike the other blocks.
        inner += block("ORPX", 0, raw(f.OrigPicture, f.origPictureAvailable > 0), 1);
        inner += block("GHPX", 0, raw(f.GhostBitmapPicture, f.ghostPictureAvailable > 0), 1);
    }
    // The outer VMCT block's size covers every inner block, so the reader can bound the whole
    // body.
    return QByteArray("HDSF") + block("VMCT", 0, inner);
}

}  // namespace fixture
