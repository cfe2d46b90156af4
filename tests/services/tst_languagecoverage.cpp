// Every text the program hands to the translation manager must have a German
// entry: a missing one shows English in the middle of a German window. The
// texts are read from the sources themselves, so a new message cannot slip by.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

#include "services/translationtext.h"

namespace {

struct Found {
    QString text;
    QString where;
    bool whole = false;  // looked up as it stands, blanks included
};

// Names and units that read the same in every language.
const QSet<QString> &sameInEveryLanguage()
{
    static const QSet<QString> names = {
        QStringLiteral("Velmora"), QStringLiteral("Kandrel"), QStringLiteral("OK"),
        QStringLiteral("DMC"),     QStringLiteral("XML"),     QStringLiteral("CSV"),
        QStringLiteral("HTML"),    QStringLiteral("RGB"),     QStringLiteral("CMYK"),
        QStringLiteral("BrandelArtSymbols"), QStringLiteral("BrandelArtSymbols200"),
        // names of the publisher and its products, and the visual styles' stored names
        QStringLiteral("BRANDEL Velmora"), QStringLiteral("Tessaro"), QStringLiteral("BRANDEL Media-Verlag"),
        QStringLiteral("www.brandel-media.de"), QStringLiteral("Copyright u00A9 2026 BRANDEL Media-Verlag"),
        QStringLiteral("Windows"), QStringLiteral("Windows10 Blue"), QStringLiteral("Windows10 SlateGray"),
        QStringLiteral("Iceberg Classico"),
        // the hidden test button and the colour panels' number label, shown as they are
        QStringLiteral("Button1"), QStringLiteral("ID:"),
    };
    return names;
}

QString unescape(const QString &s)
{
    QString out;
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
            const QChar c = s[++i];
            out += c == QLatin1Char('n') ? QLatin1Char('\n') : c == QLatin1Char('t') ? QLatin1Char('\t') : c;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Adjacent literals ("a" "b") are one text, as the compiler joins them.
QString joinLiterals(const QString &group)
{
    static const QRegularExpression one(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    QString text;
    for (auto it = one.globalMatch(group); it.hasNext();)
        text += unescape(it.next().captured(1));
    return text;
}

int lineOf(const QString &source, qsizetype offset) { return int(source.left(offset).count(QLatin1Char('\n'))) + 1; }

// The routes into the translation manager: its own calls, the wrappers that
// forward to it, and the window texts that its window translation walks.
QList<Found> textsOf(const QString &path, const QString &source)
{
    static const QRegularExpression call(QStringLiteral(
        "\\b(TranslateText|TranslateWithPunctuation|TranslateMenuCaption|translate|Tr|tr|tr_|setText|setWindowTitle"
        "|setToolTip|setTitle|setPlaceholderText|setStatusTip|setAccessibleName|addItem|addRow|FieldLabel|NameControl"
        "|new\\s+Q(?:Label|PushButton|CheckBox|RadioButton|GroupBox|Action|ToolButton))\\(\\s*"
        "(?:(?:QStringLiteral|QString::fromUtf8|QString|QLatin1String|tr_|Tr|tr)\\(\\s*)*"
        "((?:\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*)+)"));
    // Rows of the main window's command table: name, caption, shortcut, icon, hint.
    static const QRegularExpression command(QStringLiteral(
        "\\{\"\\w+\", \"([^\"\\n]*)\", \"[^\"\\n]*\", \"[^\"\\n]*\", \"([^\"\\n]*)\""));
    QList<Found> found;
    const QString file = QFileInfo(path).fileName();
    for (auto it = call.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        static const QStringList wholeRoutes = {"TranslateText", "translate", "Tr", "tr", "tr_"};
        found.append({joinLiterals(m.captured(2)), file + QLatin1Char(':') + QString::number(lineOf(source, m.capturedStart())),
                      wholeRoutes.contains(m.captured(1))});
    }
    // Lists of fixed choices: every item is a text of its own.
    static const QRegularExpression items(QStringLiteral("addItems\\(\\s*\\{([^}]*)\\}"));
    static const QRegularExpression one(QStringLiteral("\"((?:[^\"\\\\\\n]|\\\\.)*)\""));
    for (auto it = items.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        const QString where = file + QLatin1Char(':') + QString::number(lineOf(source, m.capturedStart()));
        for (auto lit = one.globalMatch(m.captured(1)); lit.hasNext();)
            found.append({unescape(lit.next().captured(1)), where});
    }
    // A form's own helpers that make a widget from a caption (a lambda taking a
    // const QString &): every literal of their calls is a window text.
    static const QRegularExpression helper(QStringLiteral(
        "auto\\s+(\\w+)\\s*=\\s*\\[[^\\]]*\\]\\s*\\(([^)]*)\\)"));
    static const QRegularExpression qstringLiteral(QStringLiteral(
        "QStringLiteral\\(\\s*((?:\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*)+)\\)"));
    for (auto it = helper.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        if (!m.captured(2).contains(QLatin1String("const QString &")))
            continue;
        // Only helpers that build a widget or an action from the text.
        const qsizetype bodyEnd = source.indexOf(QLatin1String("};"), m.capturedEnd());
        const QString body = source.mid(m.capturedEnd(), bodyEnd < 0 ? -1 : bodyEnd - m.capturedEnd());
        if (!body.contains(QLatin1String("new Q")))
            continue;
        const QRegularExpression use(QStringLiteral("\\b%1\\(([^;]*)\\);").arg(m.captured(1)));
        for (auto u = use.globalMatch(source, m.capturedEnd()); u.hasNext();) {
            const auto c = u.next();
            const QString where = file + QLatin1Char(':') + QString::number(lineOf(source, c.capturedStart()));
            for (auto lit = qstringLiteral.globalMatch(c.captured(1)); lit.hasNext();)
                found.append({joinLiterals(lit.next().captured(1)), where});
        }
    }
    // Tables of fixed choices that windows list in the user's language
    // (functions named ...Names or ...Templates returning their texts).
    static const QRegularExpression choices(QStringLiteral(
        "\\b\\w+(?:Names|Templates)\\(\\)\\s*\\{\\s*return\\s*\\{(.*?)\\};"),
        QRegularExpression::DotMatchesEverythingOption);
    for (auto it = choices.globalMatch(source); it.hasNext();) {
        const auto m = it.next();
        const QString where = file + QLatin1Char(':') + QString::number(lineOf(source, m.capturedStart()));
        for (auto lit = qstringLiteral.globalMatch(m.captured(1)); lit.hasNext();)
            found.append({joinLiterals(lit.next().captured(1)), where});
    }
    // A reader names the part of the file its message is about ("the colour
    // block"); the name is translated into the message with it.
    if (source.contains(QLatin1String("tr_(what)"))) {
        static const QRegularExpression part(QStringLiteral("[(,]\\s*\"((?:the|a|an) [^\"\\n]*)\"\\s*[,)]"));
        for (auto it = part.globalMatch(source); it.hasNext();) {
            const auto m = it.next();
            found.append({m.captured(1), file + QLatin1Char(':') + QString::number(lineOf(source, m.capturedStart())), true});
        }
    }
    if (file == QLatin1String("mainactions.cpp")) {
        // Only the command table has rows of five texts; the menu table below it
        // names commands, and its own texts are the menu titles.
        const qsizetype menus = source.indexOf(QLatin1String("MainMenuTable"));
        const QString commands = source.left(menus);
        for (auto it = command.globalMatch(commands); it.hasNext();) {
            const auto m = it.next();
            const QString where = file + QLatin1Char(':') + QString::number(lineOf(source, m.capturedStart()));
            found.append({m.captured(1), where});
            found.append({m.captured(2), where});
        }
        static const QRegularExpression menu(QStringLiteral("\\{\"Menu\\w+\", \"([^\"\\n]+)\",\\s*\\{"));
        for (auto it = menu.globalMatch(source, menus); it.hasNext();) {
            const auto m = it.next();
            found.append({m.captured(1), file + QLatin1Char(':') + QString::number(lineOf(source, m.capturedStart()))});
        }
    }
    return found;
}

bool needsTranslation(const QString &text)
{
    int letters = 0;
    for (const QChar c : text)
        letters += c.isLetter() ? 1 : 0;
    // A number with a unit ("2 px") reads the same in every language.
    static const QRegularExpression measure(QStringLiteral("^\\s*(\\d+|%\\d)?\\s*(px|mm|ct|%)\\s*$"));
    return letters >= 2 && !sameInEveryLanguage().contains(text.trimmed()) && !measure.match(text).hasMatch();
}

// What the manager looks up for a window text: no accelerator, no trailing
// punctuation or blanks; blanks in front stay part of the text.
QString coreOf(const QString &text)
{
    QChar accel;
    const QString plain = translation::StripAccelerator(text, &accel);
    QString core, suffix;
    translation::SplitTrailingPunctuation(plain, &core, &suffix);
    return core;
}

QStringList sourceFiles()
{
    QStringList files;
    QDirIterator it(QStringLiteral(VELMORA_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                    QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(it.next());
    files.sort();
    return files;
}

QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

}  // namespace

class TestLanguageCoverage : public QObject {
    Q_OBJECT
private slots:
    void germanHasEveryText()
    {
        translation::Entries entries;
        QString error;
        QVERIFY2(translation::ParseLanguageFile(readAll(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages/de.json")).toUtf8(),
                                                &entries, &error),
                 qPrintable(error));
        QSet<QString> german;
        for (const auto &e : entries)
            german.insert(e.first);

        QStringList missing;
        int seen = 0;
        for (const QString &path : sourceFiles()) {
            for (const Found &f : textsOf(path, readAll(path))) {
                if (!needsTranslation(f.text))
                    continue;
                ++seen;
                // A window text loses its trailing blanks before the look-up,
                // so its entry must not carry them.
                // Window texts are looked up without their trailing punctuation
                // ("Notes :" as "Notes"), so only that form counts for them.
                const bool whole = f.whole && german.contains(f.text);
                if (!whole && !german.contains(coreOf(f.text)))
                    missing.append(QStringLiteral("%1: \"%2\"").arg(f.where, f.text));
            }
        }
        missing.removeDuplicates();
        // The scan itself must keep finding the program's texts.
        QVERIFY2(seen > 200, qPrintable(QStringLiteral("only %1 texts found").arg(seen)));
        for (const QString &m : missing)
            qWarning().noquote() << "no German for" << m;
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("%1 texts have no German entry").arg(missing.size())));
    }

    // A reader's or writer's message goes to the user inside a translated
    // message: it is translated itself, not handed on as an English literal.
    void readerMessagesTranslated()
    {
        static const QRegularExpression raw(QStringLiteral(
            "\\b(?:fail|\\w*Error)\\s*[({]\\s*QStringLiteral\\(\\s*((?:\"(?:[^\"\\\\\\n]|\\\\.)*\"\\s*)+)\\)"));
        // Messages the program gives in German in every language.
        static const QStringList german = {QStringLiteral("Datei nicht gefunden"), QStringLiteral("wurde nicht gefunden"),
                                           QStringLiteral("CHR-Datei"), QStringLiteral("Default.chr enthält")};
        QStringList offenders;
        for (const QString &path : sourceFiles()) {
            const QString source = readAll(path);
            for (auto it = raw.globalMatch(source); it.hasNext();) {
                const auto m = it.next();
                const QString text = joinLiterals(m.captured(1));
                bool isGerman = false;
                for (const QString &g : german)
                    isGerman = isGerman || text.contains(g);
                if (needsTranslation(text) && !isGerman)
                    offenders.append(QStringLiteral("%1:%2: \"%3\"").arg(QFileInfo(path).fileName())
                                         .arg(lineOf(source, m.capturedStart())).arg(text));
            }
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }

    // Qt's own translation functions have no translator installed: a text
    // sent there can never be German.
    void oneTranslationRoute()
    {
        static const QRegularExpression qtRoute(QStringLiteral("QCoreApplication::translate|QObject::tr\\(|\\bQT_TR_NOOP"));
        QStringList offenders;
        for (const QString &path : sourceFiles()) {
            const QString source = readAll(path);
            for (auto it = qtRoute.globalMatch(source); it.hasNext();)
                offenders.append(QFileInfo(path).fileName() + QLatin1Char(':') +
                                 QString::number(lineOf(source, it.next().capturedStart())));
        }
        QVERIFY2(offenders.isEmpty(), qPrintable(offenders.join(QLatin1Char('\n'))));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestLanguageCoverage)
#include "tst_languagecoverage.moc"
