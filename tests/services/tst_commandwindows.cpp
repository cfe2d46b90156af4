// Every window the main window's commands open, read in a German session in
// each style: no English source text that the language files translate, no
// English message piece inside a German message, except the texts kept as
// they are, and every text whole.
#include <QBoxLayout>
#include <QSpinBox>
#include <QTextBrowser>

#include "commandsweep.h"

class TestCommandWindows : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { commandsweep::initCase(); }
    void cleanup() { visualstyle::SetActiveStyle(QStringLiteral("Windows")); }
    void checkerSeesEnglish() { commandsweep::checkerSeesEnglish(); }
    void checkerSeesCutTexts() { commandsweep::checkerSeesCutTexts(); }

    // The naming rule: a control without a name of its own is seen where it
    // shares its group's title with another, has no name at all or a name
    // without words; Qt's built-in parts and a group's only such control pass.
    void checkerSeesUnnamedControls()
    {
        QDialog d;
        d.setObjectName(QStringLiteral("TFProbe"));  // one of the program's windows
        auto *lay = new QVBoxLayout(&d);
        auto *shared = new QGroupBox(QStringLiteral("Format"));
        auto *sharedLay = new QHBoxLayout(shared);
        for (const char *name : {"SpinA", "ArrowB"}) {
            QWidget *w = name[0] == 'S' ? static_cast<QWidget *>(new QSpinBox) : new QToolButton;
            w->setObjectName(QLatin1String(name));
            sharedLay->addWidget(w);
        }
        auto *lone = new QGroupBox(QStringLiteral("Colour names"));
        auto *loneCombo = new QComboBox;
        loneCombo->setObjectName(QStringLiteral("LoneCombo"));
        (new QHBoxLayout(lone))->addWidget(loneCombo);
        auto *loose = new QLineEdit;
        loose->setObjectName(QStringLiteral("LooseEdit"));
        auto *labelled = new QLineEdit;
        labelled->setObjectName(QStringLiteral("LabelledEdit"));
        auto *label = new QLabel(QStringLiteral("Notes"));
        label->setBuddy(labelled);
        auto *dots = new QToolButton;
        dots->setObjectName(QStringLiteral("DotsButton"));
        dots->setText(QStringLiteral("..."));
        auto *named = new QToolButton;
        named->setObjectName(QStringLiteral("NamedArrow"));
        named->setAccessibleName(QStringLiteral("Up"));
        auto *hidden = new QLineEdit;
        hidden->setObjectName(QStringLiteral("HiddenEdit"));
        hidden->hide();
        for (QWidget *w : std::initializer_list<QWidget *>{shared, lone, loose, label, labelled, dots, named, hidden})
            lay->addWidget(w);
        d.show();
        GermanCheck check;
        check.inspect(&d, QStringLiteral("test"));
        QStringList seen;
        for (const QString &u : std::as_const(check.unnamed))
            seen << u.section(u' ', 3, 3);
        seen.sort();
        QCOMPARE(seen, QStringList({"ArrowB", "DotsButton", "LooseEdit", "SpinA"}));
        QVERIFY2(check.unnamed.join(u'\n').contains(QLatin1String("SpinA (QSpinBox): named \"Format\" like 1 others")),
                 qPrintable(check.unnamed.join(u'\n')));
    }

    // The look rules: a disabled field whose own style sheet keeps its
    // colours, links as dark as their ground, and a title wider than its
    // window are seen; a plainly disabled field passes.
    void checkerSeesLooks()
    {
        QDialog d;
        d.setObjectName(QStringLiteral("TFProbe"));
        d.setWindowTitle(QStringLiteral("Zeile/Spalte einfügen"));
        auto *lay = new QVBoxLayout(&d);
        auto *coloured = new QSpinBox;
        coloured->setObjectName(QStringLiteral("Coloured"));
        coloured->setStyleSheet(QStringLiteral("QSpinBox { background-color: #9dff91; color: black; }"));
        auto *plain = new QSpinBox;
        plain->setObjectName(QStringLiteral("Plain"));
        auto *browser = new QTextBrowser;
        browser->setObjectName(QStringLiteral("Dark"));
        browser->setStyleSheet(QStringLiteral("QTextBrowser { background-color: #2c353e; color: #e8ecef; }"));
        browser->setHtml(QStringLiteral("<a href=\"x.html\">Help</a>"));
        for (QSpinBox *s : {coloured, plain}) {
            s->setRange(0, 1000);
            s->setValue(250);
            s->setEnabled(false);
            lay->addWidget(s);
        }
        lay->addWidget(browser);
        d.setFixedWidth(150);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        GermanCheck check;
        check.inspect(&d, QStringLiteral("test"));
        const QString looks = check.looks.join(u'\n');
        QVERIFY2(looks.contains(QLatin1String("Coloured (QSpinBox): drawn as enabled")), qPrintable(looks));
        QVERIFY2(looks.contains(QLatin1String("Dark (QTextBrowser): links #0000ff on #2c353e")), qPrintable(looks));
        QVERIFY2(!looks.contains(QLatin1String("Plain")), qPrintable(looks));
        QCOMPARE(check.looks.size(), 2);
        QCOMPARE(check.cut.size(), 1);
        QVERIFY2(check.cut.first().contains(QStringLiteral("title: \"Zeile/Spalte einfügen\" (150 of")),
                 qPrintable(check.cut.first()));
    }

    void innerWindows_data() { commandsweep::sessions({QStringLiteral("de")}); }
    void innerWindows() { commandsweep::innerWindows(); }
    void colourTools_data() { commandsweep::sessions({QStringLiteral("de")}); }
    void colourTools() { commandsweep::colourTools(); }
    void printerDialog_data() { commandsweep::sessions({QStringLiteral("de")}); }
    void printerDialog() { commandsweep::printerDialog(); }
    void commandWindows_data() { commandsweep::commandWindows_data({QStringLiteral("de")}); }
    void commandWindows() { commandsweep::commandWindows(); }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestCommandWindows)
#include "tst_commandwindows.moc"
