#pragma once
// Shared by the command-line probes: a design file opened the way the program
// opens it, on the document the program sets up from the shipped data (the
// default symbol set and the stranded-cotton palette of the source tree).
#include <QFileInfo>
#include <QString>
#include <cstdio>
#include <memory>

#include "document/files/designloader.h"
#include "document/object/stitch.h"
#include "document/palettes/palettefile.h"
#include "document/symbols/characters.h"
#include "document/symbols/characterscatalogue.h"

struct ProbeDesign {
    std::unique_ptr<TStitch> doc = std::make_unique<TStitch>();
    StitchColorStore store{doc.get()};
    DesignModel model{&store};
    DesignFileHost host;

    ProbeDesign()
    {
        const QString data = QStringLiteral(VELMORA_SOURCE_DIR "/data");
        TCharacterSets sets;
        LoadCharacterFile(data + QStringLiteral("/characters/Default.chr"), sets);
        if (!sets.isEmpty()) {
            const TCharacterInfo symbols = sets.itemAt(0).second;
            doc->characters() = sets;
            doc->defaultCharacters = symbols.Name;
            doc->chars = std::make_shared<TCharacters>(symbols.characters);
            doc->chars->setCharsName(symbols.Name);
            doc->chars->setFontSettings(symbols.FontSettings);
        }
        TColorPalettes palettes;
        QString ignored;
        LoadPaletteJson(palettes, data + QStringLiteral("/palettes/DMC Stranded Cotton.json"), {}, &ignored);
        doc->ColorPalettes = palettes;
    }

    // Any kind the program opens: design files, and chart files by ".kpx".
    bool open(const QString &path, QString *error)
    {
        if (!QFileInfo(path).isFile()) {
            *error = QStringLiteral("no such file");
            return false;
        }
        const bool kpx = QFileInfo(path).suffix().compare(QLatin1String("kpx"), Qt::CaseInsensitive) == 0;
        return kpx ? ReadKPX(*doc, model, host, path, error) : LoadVMC(*doc, model, host, path, error);
    }

    // open() for the design named on a probe's command line: says on stderr,
    // under the probe's name, why it cannot be read.
    bool openNamed(const char *probe, const QString &path)
    {
        QString error;
        if (open(path, &error))
            return true;
        std::fprintf(stderr, "%s: cannot read %s: %s\n", probe, qPrintable(path), qPrintable(error));
        return false;
    }
};
