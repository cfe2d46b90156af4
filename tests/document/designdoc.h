/*
 * Builds a document with one twelve-character symbol set and a four-thread palette, then the
 * stitch model of the given size on top of it through a colour store. RecordingHost stands in for
 * the main window during loading: it keeps the two bitmaps it is handed and appends "ghost",
 * "reset" or "loaded" to calls, so a test can check which callbacks ran and in what order.
 * DesignDoc's members are built in declaration order, doc first, then store over doc, then model
 * over store; reordering the fields would pass an unconstructed object along.
 */
#pragma once
// A document object with a small symbol set and a few real thread colours,
// the stitch model over it, and a host that records what loading asks of
// the main window.
#include <QStringList>
#include <memory>

#include "document/symbols/characters.h"
#include "document/files/designloader.h"
#include "document/object/stitch.h"

class RecordingHost : public DesignFileHost {
public:
    QStringList calls;
    QImage orig, ghost;
    bool ghostLoaded = false;

    QImage OriginalDownsizedBitmap() const override { return orig; }
    void setOriginalDownsizedBitmap(const QImage &p) override { orig = p; }
    QImage GhostBitmap() const override { return ghost; }
    void setGhostBitmap(const QImage &p) override
    {
        ghost = p;
        calls << QStringLiteral("ghost");
    }
    // Only a test sets this; setGhostBitmap records the bitmap but leaves it unchanged.
    bool GhostLoaded() const override { return ghostLoaded; }
    void ResetGUI() override { calls << QStringLiteral("reset"); }
    void designLoaded() override { calls << QStringLiteral("loaded"); }
};

struct DesignDoc {
    std::unique_ptr<TStitch> doc = std::make_unique<TStitch>();
    StitchColorStore store{doc.get()};
    DesignModel model{&store};
    RecordingHost host;

    // The entry's matchColor is the colour key of the given RGB, and the constructor uses that
    // same key to index the palette.
    static TColorInfo thread(const char *id, const char *name, int r, int g, int b, int order)
    {
        TColorInfo c;
        c.colorPalette = QStringLiteral("DMC");
        c.colorSeries = QStringLiteral("STD");
        c.colorID = QLatin1String(id);
        c.colorName = QLatin1String(name);
        c.colorNameEN = QLatin1String(name);
        c.matchColor = ColorKey(TColor::fromRgb(r, g, b));
        c.orderID = order;
        c.symbolVariantColor = AutoVariantColor;
        return c;
    }
    // Gives tests the key the palette uses, so key(199, 43, 59) finds the first thread built
    // below.
    static TColor32 key(int r, int g, int b) { return ColorKey(TColor::fromRgb(r, g, b)); }

    explicit DesignDoc(int w = 6, int h = 4)
    {
        TCharacterInfo ci;
        ci.Name = QStringLiteral("Standard Art Symbols");
        ci.characters = QStringLiteral("ABCDEFGHIJKL");
        ci.FontSettings.FontName = QStringLiteral("BrandelArtSymbols200");
        // The set is registered under its name and also made the document's default and active
        // set.
        doc->characters().add(ci.Name, ci);
        doc->defaultCharacters = ci.Name;
        doc->chars = std::make_shared<TCharacters>(ci.characters);
        doc->chars->setCharsName(ci.Name);
        doc->chars->setFontSettings(ci.FontSettings);
        doc->setCharMapping(cmDynamic);
        doc->GridSizeDefault = 2.5;
        TColorDictionary dmc;
        for (const TColorInfo &c : {thread("321", "Red", 199, 43, 59, 0), thread("310", "Black", 0, 0, 0, 1),
                                    thread("3865", "Winter White", 249, 247, 241, 2),
                                    thread("797", "Royal Blue", 19, 71, 125, 3)})
            dmc.add(c.matchColor, c);
        // The palette is stored under its name and also copied in as the document's current
        // colours.
        doc->ColorPalettes.add(QStringLiteral("DMC"), dmc);
        doc->setColorsname(QStringLiteral("DMC"));
        doc->Colors = dmc;
        // Sized last, once symbols and colours are in place.
        model.setSize(w, h);
    }
};
