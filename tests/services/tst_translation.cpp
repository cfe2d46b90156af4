// Translation manager: text rules, language files, whole windows, the language menu.
#include <QtTest>
#include <QDialog>
#include <QSpinBox>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include "services/ui/translationmanagervcl.h"
#include "services/translationtext.h"

using namespace translation;

namespace {

// When the file cannot be opened, QVERIFY fails the case and returns before anything is written.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Saves a 30×20 image of a single colour as a flag. QImage::save picks the format from the suffix,
// which is png in the calls below.
void writeFlag(const QString &path, QColor c)
{
    QImage img(30, 20, QImage::Format_ARGB32);
    img.fill(c);
    QVERIFY(img.save(path));
}

}  // namespace

// The manager is one shared instance, so the directory, code and callback that one case sets stay
// for later ones. Cleanup clears only the callback, and cases that need German call useGerman
// themselves.
class TestTranslation : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The pointer to the shared manager is taken when the test object is built, and every case
    // uses it.
    TTranslationManagerVcl *tm = TTranslationManagerVcl::Instance();

    // A German file holding the texts the cases below need.
    void useGerman()
    {
        // Open appears twice with different values; translateTexts expects the later one to win.
        // Print's value carries an ampersand, which the menu cases need.
        writeFile(dir.filePath("de.json"), "{\n"
            "            \"Open\": \"Öffnen\", \"Open\": \"Oeffnen\", \"Edit\": \"Bearbeiten\", \"Help\": \"Hilfe\",\n"
            "            \"File\": \"Datei\", \"Save as\": \"Speichern unter\", \"Name\": \"Name\", \"Width\": \"Breite\",\n"
            "            \"Are you sure\": \"Sind Sie sicher\", \"Empty\": \"\", \"Print\": \"Drucken & Export\",\n"
            "            \"German\": \"Deutsch\", \"Options\": \"Optionen\", \"Page\": \"Seite\", \"Window\": \"Fenster\",\n"
            "            \"Tip\": \"Hinweis\", \"Yes\": \"Ja\"}");
        // The directory is set before the code, so the code resolves de.json in this temporary
        // directory.
        tm->SetLanguagesDir(dir.path());
        tm->SetLanguageCode("de");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // An empty English file makes en an available language in this directory, which
        // languageMenu needs for its two entries.
        writeFile(dir.filePath("en.json"), "{}");
    }
    // Only the change callback is cleared. The language code a case set stays in place.
    void cleanup() { tm->SetOnLanguageChanged({}); }

    // Trailing :, ;, ? and ! and ellipses go to the suffix, and blanks between them are dropped
    // ('Files : ...' gives ':...'). A lone final dot stays in the core ('End.'). Of four dots,
    // only the last three split off. Leading blanks are kept.
    void splitPunctuation_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("core");
        QTest::addColumn<QString>("suffix");
        QTest::newRow("ellipsis") << "Save as..." << "Save as" << "...";
        QTest::newRow("colon after blank") << "Name :" << "Name" << ":";
        QTest::newRow("two endings") << "Are you sure?!" << "Are you sure" << "?!";
        QTest::newRow("mixed with blanks") << "Files : ..." << "Files" << ":...";
        QTest::newRow("trailing blank") << "Width " << "Width" << "";
        QTest::newRow("ellipsis alone") << "..." << "" << "...";
        QTest::newRow("single dot kept") << "End." << "End." << "";
        QTest::newRow("leading blanks kept") << "  Lead;" << "  Lead" << ";";
        QTest::newRow("four dots") << "Wait...." << "Wait." << "...";
    }
    void splitPunctuation()
    {
        QFETCH(QString, text);
        QFETCH(QString, core);
        QFETCH(QString, suffix);
        QString c, s;
        SplitTrailingPunctuation(text, &c, &s);
        QCOMPARE(c, core);
        QCOMPARE(s, suffix);
    }

    // TranslateText looks up the whole text, case-sensitively, and returns unknown texts
    // unchanged. The punctuation variant looks up the core and appends the suffix, so trailing
    // blanks are lost even for unknown texts ('Height ' gives 'Height').
    void translateTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("punctuation");
        QTest::addColumn<QString>("expected");
        QTest::newRow("later duplicate wins") << "Open" << false << "Oeffnen";
        QTest::newRow("empty value") << "Empty" << false << "";
        QTest::newRow("unknown unchanged") << "Nothing here" << false << "Nothing here";
        QTest::newRow("case sensitive") << "open" << false << "open";
        QTest::newRow("no punctuation handling for messages") << "Save as..." << false << "Save as...";
        QTest::newRow("empty text") << "" << false << "";
        QTest::newRow("restored ellipsis") << "Save as..." << true << "Speichern unter...";
        QTest::newRow("colon, blank dropped") << "Name :" << true << "Name:";
        QTest::newRow("looked up without ?!") << "Are you sure?!" << true << "Sind Sie sicher?!";
        QTest::newRow("trailing blank lost") << "Width " << true << "Breite";
        QTest::newRow("unknown loses blank") << "Height " << true << "Height";
        QTest::newRow("lone ellipsis") << "..." << true << "...";
    }
    void translateTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, punctuation);
        QFETCH(QString, expected);
        useGerman();
        QCOMPARE(punctuation ? tm->TranslateWithPunctuation(text) : tm->TranslateText(text), expected);
    }

    // The accelerator letter is found in the translation without regard to case ('&Edit' marks the
    // e of 'Bearbeiten'). When the letter is missing, as F is in 'Datei', the marker goes to the
    // start. A single & inside a translation, or a lone trailing &, is doubled so that it shows
    // literally.
    void menuCaptions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("expected");
        QTest::newRow("E folds to e") << "&Edit" << "B&earbeiten";
        QTest::newRow("H first") << "&Help" << "&Hilfe";
        QTest::newRow("no f, marker at start") << "&File" << "&Datei";
        QTest::newRow("Ö is not O") << "&Open..." << "&Oeffnen...";
        QTest::newRow("ampersand in translation doubled") << "Print" << "Drucken && Export";
        QTest::newRow("literal ampersand") << "A&&B" << "A&&B";
        QTest::newRow("lone trailing ampersand") << "Trail&" << "Trail&&";
        // menuCaptions replaces this row's expected text before comparing.
        QTest::newRow("accelerator mid word") << "Sa&ve as..." << "Speichern unter...";
        QTest::newRow("unknown keeps marker") << "&Zoom" << "&Zoom";
    }
    void menuCaptions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, expected);
        useGerman();
        // "Speichern unter" has no v: the marker goes to the start.
        if (caption == "Sa&ve as...")
            expected = "&Speichern unter...";
        QCOMPARE(tm->TranslateMenuCaption(caption), expected);
    }

    // With the reverse flag, the German caption is looked up by value: 'Drucken && Export' gives
    // 'Print' with no marker, and the accelerator goes back onto the E of 'Edit'.
    void menuCaptionBack()
    {
        useGerman();
        const QString de = tm->TranslateMenuCaption("Print");
        QCOMPARE(tm->TranslateMenuCaption(de, true), QString("Print"));
        QCOMPARE(tm->TranslateMenuCaption("B&earbeiten", true), QString("&Edit"));
    }

    // A file whose top level is an array is not used: a warning is logged and texts stay in
    // English, yet the code still reads xx. The file is removed so that languageMenu, which lists
    // this directory, still finds only de and en.
    void unusableFileKeepsCode()
    {
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Language file not used.*"));
        writeFile(dir.filePath("xx.json"), "[1, 2]");
        tm->SetLanguagesDir(dir.path());
        tm->SetLanguageCode("xx");
        QCOMPARE(tm->TranslateText("Open"), QString("Open"));
        QCOMPARE(tm->GetLanguageCode(), QString("xx"));
        QFile::remove(dir.filePath("xx.json"));
    }

    // A leading byte-order mark is skipped, escapes are decoded, numbers are kept as text, and
    // null or nested values are skipped without making the file unusable. An empty file, a
    // top-level array, a syntax error, trailing text or 5000 unclosed brackets each make it
    // unusable.
    void languageFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("usable");
        QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF{\"Open\":\"Auf\"}") << "Open" << "Auf" << true;
        QTest::newRow("escapes") << QByteArray("{\"A\\\"B\":\"\\u00d6\\n\"}") << "A\"B" << "Ö\n" << true;
        QTest::newRow("number as text") << QByteArray("{\"N\": 12.5}") << "N" << "12.5" << true;
        QTest::newRow("null ignored") << QByteArray("{\"N\": null}") << "N" << "N" << true;
        QTest::newRow("nested ignored") << QByteArray("{\"N\": {\"a\":[1,2]}, \"M\":\"m\"}") << "M" << "m" << true;
        QTest::newRow("array at top") << QByteArray("[\"Open\"]") << "Open" << "Open" << false;
        QTest::newRow("empty file") << QByteArray() << "Open" << "Open" << false;
        QTest::newRow("truncated") << QByteArray("{\"Open\":\"Auf") << "Open" << "Open" << false;
        QTest::newRow("missing comma") << QByteArray("{\"Open\":\"Auf\" \"B\":\"C\"}") << "Open" << "Open" << false;
        QTest::newRow("text after object") << QByteArray("{\"Open\":\"Auf\"} x") << "Open" << "Open" << false;
        QTest::newRow("deep nesting") << QByteArray("{\"a\":" + QByteArray(5000, '[')) << "a" << "a" << false;
    }
    void languageFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QFETCH(bool, usable);
        const QString path = dir.filePath("zz.json");
        writeFile(path, content);
        // The warning is expected only for unusable rows. QTest::ignoreMessage also fails the case
        // if the expected warning never comes.
        if (!usable)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("Language file not used.*"));
        tm->LoadLanguageFile(path);
        QCOMPARE(tm->TranslateText(key), expected);
        // LastLoadError is empty exactly when the file was used.
        QCOMPARE(tm->LastLoadError().isEmpty(), usable);
        QFile::remove(path);
    }

    // When two keys share a value, the reverse lookup returns the key that comes first in the
    // file.
    void reverseFirstInFileOrder()
    {
        const QString path = dir.filePath("zz.json");
        writeFile(path, "{\"Close\":\"Schließen\", \"Shut\":\"Schließen\"}");
        tm->LoadLanguageFile(path);
        QCOMPARE(tm->TranslateText("Schließen", true), QString("Close"));
        QFile::remove(path);
    }

    // Codes are trimmed and lowercased, both for file names and when set. A blank code is ignored
    // and de stays. The switch to ' EN ' calls back once, with 'en'. An unknown code's full name
    // is the code itself.
    void codes()
    {
        useGerman();
        QCOMPARE(tm->GetLanguageFileName(" DE \t"), tm->GetLanguageFileName("de"));
        QVERIFY(tm->GetLanguageFileName("de").endsWith("/de.json"));
        QStringList seen;
        tm->SetOnLanguageChanged([&](TTranslationManagerVcl *, const QString &code) { seen << code; });
        tm->SetLanguageCode("   ");
        QCOMPARE(tm->GetLanguageCode(), QString("de"));
        tm->SetLanguageCode(" EN ");
        QCOMPARE(seen, QStringList{"en"});
        QCOMPARE(TTranslationManagerVcl::GetFullLanguageName("xx"), QString("xx"));
        QCOMPARE(TTranslationManagerVcl::GetFullLanguageName("DE"), QString("German"));
        QCOMPARE(TTranslationManagerVcl::GetFullLanguageName("ko"), QString("Korean"));
        QCOMPARE(TTranslationManagerVcl::GetSystemLanguage().size(), 2);
    }

    // The saved code wins if it is available (trimmed, case ignored), then the system language if
    // available, then en. En is returned even when no language files exist.
    void startLanguage_data()
    {
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        const QStringList both{"de", "en"};
        QTest::newRow("saved wins") << "de" << both << "fr" << "de";
        QTest::newRow("saved compared without case") << " DE " << both << "fr" << "de";
        QTest::newRow("system when nothing saved") << "" << both << "de" << "de";
        QTest::newRow("unknown system falls back") << "" << both << "fr" << "en";
        QTest::newRow("unknown saved falls back") << "it" << both << "de" << "en";
        QTest::newRow("no language files") << "de" << QStringList{} << "de" << "en";
        QTest::newRow("no system language") << "" << both << "" << "en";
    }
    void startLanguage()
    {
        QFETCH(QString, saved);
        QFETCH(QStringList, available);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(TTranslationManagerVcl::ResolveStartLanguage(saved, available, system), expected);
    }

    // Only .json files directly in the directory count, with codes lowercased: 'DE.json' gives de,
    // listed before fr. Text files and subdirectories are skipped, and a missing directory gives
    // an empty list.
    void availableLanguages()
    {
        QTemporaryDir d;
        writeFile(d.filePath("fr.json"), "{}");
        writeFile(d.filePath("DE.json"), "{}");
        writeFile(d.filePath("notes.txt"), "");
        QDir(d.path()).mkdir("sub");
        writeFile(d.filePath("sub/it.json"), "{}");
        tm->SetLanguagesDir(d.path());
        QCOMPARE(tm->CheckLoadAvailableLanguages(), (QStringList{"de", "fr"}));
        QCOMPARE(tm->Languages().at(1).Name, QString("French"));
        tm->SetLanguagesDir(d.filePath("missing"));
        QVERIFY(tm->CheckLoadAvailableLanguages().isEmpty());
    }

    // A 2×2 image is left unchanged. On 24×16 the frame is a black outer ring with a white ring
    // inside it, and pixels from (2,2) inward keep the flag's colour.
    void flagFrame()
    {
        QImage small(2, 2, QImage::Format_ARGB32_Premultiplied);
        small.fill(0xFF336699);
        QImage before = small;
        TTranslationManagerVcl::DrawSelectedFlagFrame(small);
        QCOMPARE(small, before);

        QImage img(24, 16, QImage::Format_ARGB32_Premultiplied);
        img.fill(0xFF336699);
        TTranslationManagerVcl::DrawSelectedFlagFrame(img);
        QCOMPARE(img.pixel(0, 0), 0xFF000000u);
        QCOMPARE(img.pixel(23, 15), 0xFF000000u);
        QCOMPARE(img.pixel(1, 1), 0xFFFFFFFFu);
        QCOMPARE(img.pixel(22, 8), 0xFFFFFFFFu);
        QCOMPARE(img.pixel(12, 14), 0xFFFFFFFFu);
        QCOMPARE(img.pixel(2, 2), 0xFF336699u);
    }

    // A window with the kinds of texts the program's windows carry.
    void translateWindow()
    {
        useGerman();
        QMainWindow win;
        win.setWindowTitle("Window");
        auto *central = new QWidget;
        auto *lay = new QVBoxLayout(central);
        auto *label = new QLabel("Width ");
        label->setToolTip("Tip");
        auto *group = new QGroupBox("Options:");
        auto *radio = new QRadioButton("Yes", group);
        auto *tabs = new QTabWidget;
        tabs->addTab(new QWidget, "Page");
        auto *table = new QTableWidget(0, 2);
        table->setHorizontalHeaderLabels({"Name :", "Width"});
        lay->addWidget(table);
        lay->addWidget(label);
        lay->addWidget(group);
        lay->addWidget(tabs);
        win.setCentralWidget(central);
        QMenu *file = win.menuBar()->addMenu("&File");
        QAction *open = file->addAction("&Open...");
        QAction *edit = win.menuBar()->addMenu("&Edit")->menuAction();

        // One pass covers the window title, label text and tool tip, group title, button, tab and
        // header texts, and menu titles and actions. Labels, group titles and headers use the
        // punctuation rules ('Name :' gives 'Name:'), and menus use the accelerator rules.
        tm->TranslateUI(&win);
        QCOMPARE(win.windowTitle(), QString("Fenster"));
        QCOMPARE(label->text(), QString("Breite"));
        QCOMPARE(label->toolTip(), QString("Hinweis"));
        QCOMPARE(group->title(), QString("Optionen:"));
        QCOMPARE(radio->text(), QString("Ja"));
        QCOMPARE(tabs->tabText(0), QString("Seite"));
        QCOMPARE(table->horizontalHeaderItem(0)->text(), QString("Name:"));
        QCOMPARE(table->horizontalHeaderItem(1)->text(), QString("Breite"));
        QCOMPARE(file->title(), QString("&Datei"));
        QCOMPARE(open->text(), QString("&Oeffnen..."));
        QCOMPARE(edit->text(), QString("B&earbeiten"));

        // Shown again in the same language: nothing changes.
        tm->TranslateUI(&win);
        QCOMPARE(open->text(), QString("&Oeffnen..."));

        // A text the code set since is the new source.
        label->setText("Name :");
        tm->TranslateUI(&win);
        // The text set by the code is taken as the new English source and translated. It is not
        // mistaken for an already translated text.
        QCOMPARE(label->text(), QString("Name:"));

        // Back to English.
        tm->TranslateUI(&win, true);
        QCOMPARE(win.windowTitle(), QString("Window"));
        QCOMPARE(file->title(), QString("&File"));
        QCOMPARE(open->text(), QString("&Open..."));
        QCOMPARE(group->title(), QString("Options:"));

        // A window translated into German follows a switch to English when shown again.
        tm->TranslateUI(&win);
        QCOMPARE(radio->text(), QString("Ja"));
        // The window still holds its English source texts, so after the switch to en the next pass
        // restores 'Yes' and '&Edit'.
        tm->SetLanguageCode("en");
        tm->TranslateUI(&win);
        QCOMPARE(radio->text(), QString("Yes"));
        QCOMPARE(edit->text(), QString("&Edit"));
    }

    // A window of fixed size (its layout sets it) grows to show its whole
    // translated title beside the title bar's buttons, and narrows again for
    // a shorter one.
    void fixedSizeWindowKeepsItsTitle()
    {
        useGerman();
        // This rewrites de.json after useGerman loaded it. Setting de again below reloads the
        // file, so the long title is the only German text available.
        writeFile(dir.filePath("de.json"), "{\"Insert\": \"Zeile/Spalte einf\u00fcgen und verschieben\"}");
        tm->SetLanguageCode("de");
        QDialog d;
        d.setWindowTitle("Insert");
        auto *lay = new QVBoxLayout(&d);
        lay->addWidget(new QSpinBox);
        lay->setSizeConstraint(QLayout::SetFixedSize);
        QFont bold = d.font();
        bold.setBold(true);
        // The width the test expects is the bold title's advance plus 120.
        const auto need = [&] { return QFontMetrics(bold).horizontalAdvance(d.windowTitle()) + 120; };
        tm->TranslateUI(&d);
        d.show();
        QCOMPARE(d.windowTitle(), QString::fromUtf8("Zeile/Spalte einfügen und verschieben"));
        QCOMPARE(d.width(), need());
        QCOMPARE(d.maximumWidth(), need());  // still fixed
        tm->SetLanguageCode("en");
        tm->TranslateUI(&d);
        QCOMPARE(d.windowTitle(), QString("Insert"));
        // Back in English, the width is the larger of the short title's need and the layout's own
        // width: its side margins plus the spin box's size hint.
        QCOMPARE(d.width(), std::max(need(), lay->contentsMargins().left() + lay->contentsMargins().right() +
                                                 d.findChild<QSpinBox *>()->sizeHint().width()));
    }

    // An action's hover text and icon text (a tool-bar button's description and
    // name): set ones are translated, even when equal to the caption; derived
    // ones keep following the caption.
    void actionHoverTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("tip");  // empty: none set
        QTest::addColumn<QString>("german");
        QTest::addColumn<bool>("follows");
        QTest::newRow("set, equal to the caption") << "Save as" << "Save as" << "Speichern unter" << false;
        QTest::newRow("set, caption without accelerator") << "&Save as..." << "Save as" << "Speichern unter" << false;
        QTest::newRow("set, own text") << "Open" << "Tip" << "Hinweis" << false;
        QTest::newRow("derived") << "&Save as..." << "" << "Speichern unter" << true;
    }
    // Each row is translated, translated again unchanged, and then turned back to English. Finally
    // the caption becomes 'Yes', and only a derived tip follows it. The code ends as en because
    // useGerman left de set.
    void actionHoverTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, tip);
        QFETCH(QString, german);
        QFETCH(bool, follows);
        useGerman();
        QWidget win;
        auto *a = new QAction(text, &win);
        win.addAction(a);
        if (!tip.isEmpty()) {
            a->setToolTip(tip);
            a->setIconText(tip);
        }
        // This is read before translating. For a derived tip it is the caption with the & and the
        // ellipsis stripped, as QAction derives it, so '&Save as...' gives 'Save as'.
        const QString english = a->toolTip();
        tm->TranslateUI(&win);
        QCOMPARE(a->toolTip(), german);
        QCOMPARE(a->iconText(), german);
        tm->TranslateUI(&win);
        QCOMPARE(a->toolTip(), german);
        tm->TranslateUI(&win, true);
        QCOMPARE(a->toolTip(), english);
        QCOMPARE(a->iconText(), english);
        QCOMPARE(a->text(), text);
        a->setText("Yes");
        QCOMPARE(a->toolTip(), follows ? QString("Yes") : english);
        tm->SetLanguageCode("en");
    }

    // While en is current, the entries appear in available order with English full names, and they
    // are not checkable. MakeFlagImage sizes the png to the requested size, frames it when
    // selected, and gives a null image when no png exists.
    void languageMenu()
    {
        useGerman();
        writeFlag(dir.filePath("de.png"), Qt::red);
        writeFlag(dir.filePath("en.png"), Qt::blue);
        tm->SetLanguageCode("en");
        QMainWindow win;
        QMenu *langs = win.menuBar()->addMenu("Languages");
        tm->SetupLanguageMenu(langs, tm->CheckLoadAvailableLanguages(), "EN", 24, 16);
        QCOMPARE(langs->actions().size(), 2);
        QAction *de = langs->actions().at(0);
        QCOMPARE(de->text(), QString("German"));
        QCOMPARE(tm->MenuItemLanguage(de), QString("de"));
        QVERIFY(!de->isCheckable());

        const QImage enFlag = tm->MakeFlagImage("en", true, 24, 16);
        QCOMPARE(enFlag.size(), QSize(24, 16));
        QCOMPARE(enFlag.pixel(0, 0), 0xFF000000u);
        QCOMPARE(tm->MakeFlagImage("de", false, 24, 16).pixel(0, 0), qRgb(255, 0, 0));
        QVERIFY(tm->MakeFlagImage("fr", false, 24, 16).isNull());

        QStringList changed;
        tm->SetOnLanguageChanged([&](TTranslationManagerVcl *, const QString &c) { changed << c; });
        // Triggering the German entry switches the language and calls back once, with de.
        de->trigger();
        QCOMPARE(changed, QStringList{"de"});
        QCOMPARE(tm->GetLanguageCode(), QString("de"));
        // The clicked entry survives its own click; the rebuild follows.
        QCOMPARE(de->text(), QString("German"));
        QPointer<QAction> oldItem(de);
        // QTRY_VERIFY runs the event loop until the old entry is deleted, so the menu is rebuilt
        // later from the event loop rather than inside the click. The new names come from de.json
        // ('German' becomes 'Deutsch'). English has no entry there and keeps its name.
        QTRY_VERIFY(!oldItem);
        QCOMPARE(langs->actions().size(), 2);
        QCOMPARE(langs->actions().at(0)->text(), QString("Deutsch"));
        QCOMPARE(langs->actions().at(1)->text(), QString("English"));
        QCOMPARE(tm->MenuItemLanguage(langs->actions().at(0)), QString("de"));
    }

    // Qt's own dialogs follow the chosen language and go back to English.
    void qtDialogsFollowTheLanguage()
    {
        useGerman();
        // This text comes from Qt's own translations, not de.json, which has no Cancel key.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Abbrechen"));
        tm->SetLanguageCode("en");
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QString("Cancel"));
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestTranslation)
#include "tst_translation.moc"
