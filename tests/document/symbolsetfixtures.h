#pragma once
// Shared fixtures of the symbol-set tests: a host that records what the symbol
// code reports upwards, and small ".chr" files written into a temporary folder.
#include <QDir>
#include <QFile>
#include <QMap>
#include <QStringList>

#include "document/symbols/charactersfile.h"
#include "document/object/documentobserver.h"
#include "document/object/stitch.h"
#include "document/symbols/symbolsethost.h"
#include "document/base/types.h"

// Records what the symbol code reports upwards: status panels, colour-list
// rebuilds (document observer) and info-box texts (symbol-set host).
class FakeSymbolSetHost : public SymbolSetHost, public DocumentObserver {
public:
    FakeSymbolSetHost()
    {
        setSymbolSetHost(this);
        setDocumentObserver(this);
    }
    ~FakeSymbolSetHost() override
    {
        setSymbolSetHost(nullptr);
        setDocumentObserver(nullptr);
    }
    void setStatusPanelText(int panel, const QString &text) override { panels[panel] = text; }
    void createColorSymbols() override { ++colorListRebuilds; }
    void ShowInfoMessage(const QString &text) override { infoMessages.append(text); }

    QMap<int, QString> panels;
    int colorListRebuilds = 0;
    QStringList infoMessages;
};

// A document object for the duration of a test.
struct StitchDocScope {
    StitchDocScope() { StitchDoc = std::make_unique<TStitch>(); }
    ~StitchDocScope() { StitchDoc.reset(); }
    void addColor(quint32 key, int symbolIndex, double count)
    {
        TColorInfo ci;
        ci.matchColor = TColor32(key);
        ci.symbolIndex = symbolIndex;
        ci.colorCount = count;
        StitchDoc->Colors.set(TColor32(key), ci);
    }
};

// The codes of a standard set: the first `count` codes the editor offers.
inline QList<int> standardCodes(int count = RequiredCharacterCount)
{
    return AvailableSymbolCodes().mid(0, count);
}

inline QByteArray chrBytes(const QString &title, const QString &fontLine, const QStringList &entries)
{
    QByteArray b = title.toLatin1() + "\r\ndescription\r\n" + fontLine.toLatin1() + "\r\n";
    for (const QString &e : entries)
        b += e.toLatin1() + "\r\n";
    return b;
}

inline QStringList codeLines(const QList<int> &codes)
{
    QStringList out;
    for (int c : codes)
        out.append(QString::number(c));
    return out;
}

inline void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeDefaultChr(const QString &folder, const QList<int> &codes = standardCodes())
{
    writeBytes(QDir(folder).filePath(QStringLiteral("Default.chr")),
               chrBytes(QStringLiteral("Standard Art Symbols"), QStringLiteral("BrandelArtSymbols200,,53"), codeLines(codes)));
}
