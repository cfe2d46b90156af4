// The palette windows through the real main window: the palette commands of
// the main window, the editor's own commands and the palette tools.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include "document/palettes/palettefile.h"
#include "editor/designcolors.h"
#include "editor/mainfixture.h"
#include "editor/ui/mainactions.h"
#include "palettes/ui/changecharacterform.h"
#include "palettes/ui/choosepaletteform.h"
#include "palettes/ui/colorwidgets.h"
#include "palettes/paletteentryedit.h"
#include "palettes/ui/paletteeditorform.h"
#include "palettes/ui/paletteimportform.h"
#include "palettes/ui/paletteprompts.h"
#include "palettes/ui/palettetoolsform.h"
#include "palettes/ui/pickview.h"
#include "palettes/ui/seriesdialogs.h"

namespace {

// Runs `fn` on the next modal dialog of type T once it is shown; a dialog that
// never comes fails the test instead of hanging it.
template <typename T>
void onModal(std::function<void(T *)> fn)
{
    auto *timer = new QTimer;
    auto *ticks = new int(0);
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, ticks, fn] {
        if (auto *d = qobject_cast<T *>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            delete ticks;
            fn(d);
        } else if (++*ticks > 6000) {  // a minute: loaded machines are slow to open windows
            timer->stop();
            timer->deleteLater();
            delete ticks;
            qWarning("expected dialog did not appear");
            if (QWidget *w = QApplication::activeModalWidget())
                w->close();
        }
    });
    timer->start();
}

struct Answers {
    QStringList messages;
    QStringList questions;
    bool yes = true;
    YesNoCancel close = YesNoCancel::No;
    QString openFile;
    QString saveFile;

    void install()
    {
        PalettePrompts &p = palettePrompts();
        p.message = [this](QWidget *, const QString &t) { messages << t; };
        p.error = [this](QWidget *, const QString &t) { messages << QStringLiteral("ERROR ") + t; };
        p.askYesNo = [this](QWidget *, const QString &t) {
            questions << t;
            return yes;
        };
        p.askOkCancel = p.askYesNo;
        p.askYesNoCancel = [this](QWidget *, const QString &t) {
            questions << t;
            return close;
        };
        p.openFile = [this](QWidget *, const QString &, const QString &) { return openFile; };
        p.saveFile = [this](QWidget *, const QString &, const QString &) { return saveFile; };
        p.chooseColor = [](QWidget *, const QColor &) { return std::optional<QColor>(QColor(1, 2, 3)); };
    }
};

TPaletteDocument readPalette(const QString &path)
{
    return ReadPaletteForEditor(path, PaletteReadOptions{});
}

// Closes a dialog left open by a failed check, so that the test ends
// instead of waiting in the dialog.
struct CloseOnExit {
    QDialog *dialog;
    std::function<void()> prepare;
    ~CloseOnExit()
    {
        if (dialog->isVisible()) {
            if (prepare)
                prepare();
            dialog->reject();
        }
    }
};

QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class TestPaletteWindows : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<MainFixture> f;
    Answers answers;
    QString palettes() const { return f->path(QStringLiteral("data/palettes")); }
    QString testPalette() const { return palettes() + QStringLiteral("/Test Cotton.json"); }
    // Where saved palettes and exports go: the user's palettes folder.
    QString userPalettes() const { return f->userData() + QStringLiteral("/palettes"); }
    // Saving the shipped palette writes the user's copy.
    QString userTestPalette() const { return userPalettes() + QStringLiteral("/Test Cotton.json"); }

private slots:
    void init()
    {
        f = std::make_unique<MainFixture>();
        answers = Answers();
        answers.install();
    }
    void cleanup()
    {
        f.reset();
        resetPalettePrompts();
    }

    // Edit palette ...: the chooser, then the editor on the chosen file; an
    // entry edited, OK, Save and Exit.
    void editPaletteFromMainWindow()
    {
        QAction *edit = f->w->commands().action(QStringLiteral("MenuEditPalette"));
        QVERIFY(edit->isEnabled());
        bool chooserSeen = false, editorSeen = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            chooserSeen = true;
            QVERIFY(c->PanelFilename->isHidden());
            QCOMPARE(c->selectedFileName(), QStringLiteral("Test Cotton.json"));  // the design's palette
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                editorSeen = true;
                QCOMPARE(e->Grid->rowCount(), 6);
                QVERIFY(!e->BSave->isEnabled());
                e->Grid->setCurrentCell(2, 0);
                e->BEdit->click();
                QVERIFY(e->model.editing());
                QVERIFY(!e->Grid->isEnabled());
                e->ENumber->setText(QStringLiteral("9999"));
                e->ERGB->setText(QStringLiteral("$123456"));
                e->EColorDE->setText(QStringLiteral("Tiefblau"));
                e->BOK->click();
                QVERIFY(e->model.viewing());
                QVERIFY(e->BSave->isEnabled());
                e->BSave->click();
                e->BExit->click();
            });
            c->BOK->click();
        });
        edit->trigger();
        QVERIFY(chooserSeen);
        QVERIFY(editorSeen);
        QCOMPARE(answers.messages, QStringList{QStringLiteral("Palette saved successfully")});
        QVERIFY(answers.questions.isEmpty());  // nothing unsaved when leaving
        // The shipped palette stays as it was; the user's copy holds the edit.
        const TPaletteDocument doc = readPalette(userPalettes() + QStringLiteral("/Test Cotton.json"));
        QCOMPARE(readPalette(testPalette()).entries[2].colorID, QStringLiteral("302"));
        QCOMPARE(doc.entries[2].colorID, QStringLiteral("9999"));
        QCOMPARE(doc.entries[2].matchColor, TColor32(0x563412));
        QCOMPARE(doc.entries[2].colorNameDE, QStringLiteral("Tiefblau"));
        QCOMPARE(doc.entries[1], readPalette(testPalette()).entries[1]);
    }

    // Return in the chooser as it opens confirms it as OK does: the editor
    // opens on the chosen palette.
    void returnConfirmsChooser()
    {
        QString opened;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            CloseOnExit guard{c, {}};
            c->activateWindow();
            QTRY_VERIFY(c->isActiveWindow());
            QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(c->ListView1));
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                opened = e->EPaletteFileName->text();
                e->BExit->click();
            });
            QTest::keyClick(c->ListView1, Qt::Key_Return);
        });
        f->w->commands().action(QStringLiteral("MenuEditPalette"))->trigger();
        QCOMPARE(opened, QStringLiteral("Test Cotton.json"));
    }

    // New palette ...: an entry added, Save goes through the chooser and tells
    // that the palette is offered at once.
    void newPaletteFromMainWindow()
    {
        bool done = false;
        onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
            QCOMPARE(e->EPaletteFileName->text(), QStringLiteral("New Palette.json"));
            QVERIFY(e->model.Palette.isEmpty());
            e->BInsertNew->click();
            e->ENumber->setText(QStringLiteral("1"));
            e->ERGB->setText(QStringLiteral("$FF0000"));
            e->BOK->click();
            QCOMPARE(e->model.Palette.size(), 1);
            onModal<TFChoosePalette>([&](TFChoosePalette *c) {
                QVERIFY(!c->PanelFilename->isHidden());
                QCOMPARE(c->EPaletteFullName->text(), QStringLiteral("New Palette"));
                // Another file's name and version: OK stays disabled.
                c->EPaletteFullName->setText(QStringLiteral(" Test Cotton "));
                QVERIFY(!c->BOK->isEnabled());
                QVERIFY(c->lbNeedToChangeNameOrVersion->isVisibleTo(c));
                c->EPaletteFullName->setText(QStringLiteral("Mine"));
                c->EPaletteFilename->setText(QStringLiteral("Mine"));
                QVERIFY(c->BOK->isEnabled());
                c->BOK->click();
            });
            e->BSave->click();
            QCOMPARE(e->EPaletteFileName->text(), QStringLiteral("Mine.json"));
            e->BExit->click();
            done = true;
        });
        f->w->commands().action(QStringLiteral("MenuNewPalette"))->trigger();
        QVERIFY(done);
        QCOMPARE(answers.messages, QStringList{QStringLiteral("Palette saved successfully")});
        const TPaletteDocument doc = readPalette(userPalettes() + QStringLiteral("/Mine.json"));
        QVERIFY(!QFile::exists(palettes() + QStringLiteral("/Mine.json")));
        QVERIFY(StitchDoc->ColorPalettes.contains(QStringLiteral("Mine v1.0")));  // offered at once
        QCOMPARE(doc.general.fullName, QStringLiteral("Mine"));
        QCOMPARE(doc.entries.size(), 1);
        QCOMPARE(doc.entries[0].matchColor, TColor32(0x0000FF));
    }

    // Save, and Exit answered with Yes, while an inserted duplicate is still
    // open: the entry goes through OK's checks first. Refused, nothing is
    // written and the entry stays open as typed; accepted, the file holds it.
    void saveFinishesTheOpenEntry_data()
    {
        QTest::addColumn<bool>("byExit");
        QTest::newRow("Save") << false;
        QTest::newRow("Exit, Yes") << true;
    }
    void saveFinishesTheOpenEntry()
    {
        QFETCH(bool, byExit);
        const QByteArray before = fileBytes(testPalette());
        bool done = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                CloseOnExit closer{e, [&] { answers.close = YesNoCancel::No; }};
                e->Grid->setCurrentCell(2, 0);
                e->BDuplicate->click();
                QVERIFY(e->model.editing());
                QCOMPARE(e->ENumber->text(), QStringLiteral("302"));
                e->EColorEN->setText(QStringLiteral("Copy"));
                answers.close = YesNoCancel::Yes;
                (byExit ? e->BExit : e->BSave)->click();
                QVERIFY(e->isVisible());
                QVERIFY(e->model.editing());
                QCOMPARE(e->EColorEN->text(), QStringLiteral("Copy"));
                QCOMPARE(answers.messages.last(),
                         QStringLiteral("A color with the same Color Order Number and Series already exists."));
                QCOMPARE(fileBytes(testPalette()), before);
                QVERIFY(!QFile::exists(userTestPalette()));

                e->ENumber->setText(QStringLiteral("302a"));
                (byExit ? e->BExit : e->BSave)->click();
                QCOMPARE(e->isVisible(), !byExit);
                if (!byExit) {
                    QVERIFY(e->model.viewing());
                    QCOMPARE(answers.messages.last(), QStringLiteral("Palette saved successfully"));
                    e->BExit->click();
                }
                done = true;
            });
            c->BOK->click();
        });
        f->w->commands().action(QStringLiteral("MenuEditPalette"))->trigger();
        QVERIFY(done);
        // The duplicate kept its symbol: the question was asked and answered Yes.
        QVERIFY(answers.questions.contains(
            QStringLiteral("The Symbol+Variant combination is already in use, continue anyway?")));
        const TPaletteDocument doc = readPalette(userTestPalette());
        QCOMPARE(doc.entries.size(), 7);
        QCOMPARE(doc.entries[2].colorID, QStringLiteral("302"));
        QCOMPARE(doc.entries[3].colorID, QStringLiteral("302a"));
        QCOMPARE(doc.entries[3].colorNameEN, QStringLiteral("Copy"));
        QCOMPARE(doc.entries[3].matchColor, TColor32(MainFixture::Keys[2] + 1));
    }

    // Exit answered with Yes writes the palette; an entry typed into but not
    // yet taken by OK counts as a change, so Exit asks.
    void exitYesWritesTheFile()
    {
        bool done = false;
        onModal<TFChoosePalette>([&](TFChoosePalette *c) {
            onModal<TFPaletteEditor>([&](TFPaletteEditor *e) {
                CloseOnExit closer{e, [&] { answers.close = YesNoCancel::No; }};
                e->Grid->setCurrentCell(1, 0);
                e->BEdit->click();
                QVERIFY(!e->model.isPaletteChanged);
                e->EColorDE->setText(QStringLiteral("Grasgrün"));
                answers.close = YesNoCancel::Yes;
                e->BExit->click();
                done = !e->isVisible();
            });
            c->BOK->click();
        });
        f->w->commands().action(QStringLiteral("MenuEditPalette"))->trigger();
        QVERIFY(done);
        QCOMPARE(answers.questions.first(), QStringLiteral("Palette was changed. Save it now?"));
        QVERIFY(answers.messages.isEmpty());  // the Yes path saves quietly
        const TPaletteDocument doc = readPalette(userTestPalette());
        QCOMPARE(doc.entries.size(), 6);
        QCOMPARE(doc.entries[1].colorNameDE, QStringLiteral("Grasgrün"));
    }

    // While an entry is open the tools, which show the list anew, cannot run:
    // what was typed stays until OK or Cancel.
    void toolsWaitForTheEntryEdit()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->Grid->setCurrentCell(1, 0);
        QVERIFY(e->BitBtnTools->isEnabled());
        e->BEdit->click();
        e->ENumber->setText(QStringLiteral("777"));
        e->ERGB->setText(QStringLiteral("$123456"));
        QVERIFY(!e->BitBtnTools->isEnabled());
        bool toolsRan = false;
        QTimer::singleShot(0, this, [&] {
            if (auto *t = qobject_cast<TFPaletteTools *>(QApplication::activeModalWidget())) {
                toolsRan = true;
                t->reject();
            }
        });
        e->BitBtnToolsClick();
        QCoreApplication::processEvents();
        QVERIFY(!toolsRan);
        QCOMPARE(e->ENumber->text(), QStringLiteral("777"));
        QCOMPARE(e->ERGB->text(), QStringLiteral("$123456"));
        QVERIFY(e->model.editing());
        e->BCancel->click();
        QVERIFY(e->BitBtnTools->isEnabled());
        answers.close = YesNoCancel::No;
        e->close();
    }

    // The steppers show the selected colour panel's values: red, green, blue
    // and the brightness (the strongest component), for the entry of every row.
    void steppersShowTheColour_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("values");  // brightness, red, green, blue
        QTest::newRow("red") << 0 << QList<int>{255, 255, 0, 0};
        QTest::newRow("green") << 1 << QList<int>{160, 0, 160, 0};
        QTest::newRow("orange") << 3 << QList<int>{255, 255, 192, 0};
        QTest::newRow("purple") << 4 << QList<int>{128, 128, 0, 128};
    }
    void steppersShowTheColour()
    {
        QFETCH(int, row);
        QFETCH(QList<int>, values);
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->Grid->setCurrentCell(row, 0);
        const QList<Stepper *> steppers = {e->udBrightness, e->udRed, e->udGreen, e->udBlue};
        auto shown = [&] {
            QList<int> v;
            for (Stepper *s : steppers)
                v << s->value();
            return v;
        };
        QCOMPARE(shown(), values);
        // The arrows step the open entry's colour, and the values follow.
        e->BEdit->click();
        e->udGreen->upButton()->click();
        QCOMPARE(shown()[2], std::min(255, values[2] + 3));
        e->udBrightness->downButton()->click();
        int r = values[1], g = std::min(255, values[2] + 3), b = values[3];
        StepBrightness(r, g, b, false);
        QCOMPARE(shown(), (QList<int>{std::max({r, g, b}), r, g, b}));
        QCOMPARE(e->ERGB->text(), RGBText(TColor::fromRgb(r, g, b)));
        e->BCancel->click();
        e->hide();
    }

    // The list's headings are never cut off; columns keep their designed
    // width where that is wider.
    void listHeadingsFit()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        QHeaderView *h = e->Grid->horizontalHeader();
        const QFontMetrics fm(h->font());
        for (int c = 0; c < 7; ++c) {
            const QString text = e->Grid->horizontalHeaderItem(c)->text();
            QVERIFY2(e->Grid->columnWidth(c) >= fm.horizontalAdvance(text) + 8, qPrintable(text));
        }
        QCOMPARE(e->Grid->columnWidth(0), 110);
        e->hide();
    }

    // Change character ...: enabled once the drawing colour has stitches; the
    // chosen symbol becomes the colour's.
    void changeCharacterFromMainWindow()
    {
        QAction *change = f->w->commands().action(QStringLiteral("MenuChangecharacter"));
        StitchDoc->setDrawcolor(MainFixture::key(0));
        QVERIFY(!change->isEnabled());
        f->w->design().updatePixel(1, 1, MainFixture::key(0), false);
        StitchDoc->setDrawcolor(MainFixture::key(0));
        QVERIFY(change->isEnabled());
        bool seen = false;
        onModal<TFChangeCharacter>([&](TFChangeCharacter *c) {
            seen = true;
            QVERIFY(!c->AllowUsedSymbols());
            QCOMPARE(c->Grid->currentIndex(), 0);  // the colour's own symbol
            QVERIFY(!c->BOK->isEnabled());
            c->Grid->setCurrentIndex(40);
            QVERIFY(c->BOK->isEnabled());
            c->Grid->setCurrentIndex(600);  // beyond the set
            QVERIFY(!c->BOK->isEnabled());
            c->Grid->setCurrentIndex(40);
            c->BOK->click();
        });
        change->trigger();
        QVERIFY(seen);
        QCOMPARE(f->w->colors().colors().find(MainFixture::key(0))->symbolIndex, 40);
        QVERIFY(f->errors.isEmpty());
    }

    // The editor's entry controls and list commands on the window itself.
    void editorEntryControls()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->Grid->setCurrentCell(1, 0);
        e->BEdit->click();
        e->ERGB->setText(QStringLiteral("$640001"));
        QCOMPARE(e->PanelColor->color(), TColor::fromRgb(0x64, 0, 1));
        e->udBrightness->stepBy(1);
        QCOMPARE(e->ERGB->text(), QStringLiteral("$660002"));
        e->udRed->stepBy(-1);
        QCOMPARE(e->ERGB->text(), QStringLiteral("$630002"));
        e->ERGB->setText(QStringLiteral("$FF80"));  // incomplete: nothing changes
        QCOMPARE(e->PanelColor->color(), TColor::fromRgb(0x63, 0, 2));
        // A colour another entry has shows the warning at once.
        e->ERGB->setText(QStringLiteral("$FF0000"));
        QVERIFY(e->LabelWarningRGB->isVisibleTo(e));
        e->ERGB->setText(QStringLiteral("$630002"));
        QVERIFY(!e->LabelWarningRGB->isVisibleTo(e));

        // The symbol chooser allows taken symbols here and reports them.
        onModal<TFChangeCharacter>([](TFChangeCharacter *c) {
            QVERIFY(c->AllowUsedSymbols());
            c->Grid->setCurrentIndex(3);
            QVERIFY(c->BOK->isEnabled());
            QVERIFY(c->SelectedSymbolUsed());
            c->Grid->setCurrentIndex(50);
            c->BOK->click();
        });
        e->btnChangeSymbol->click();
        QCOMPARE(e->ComboBoxSymbol->currentIndex(), 50);
        e->ComboBoxSymboVariant->setCurrentIndex(3);
        QVERIFY(ColorKey(e->PanelSymbolVariantColor->color()) != AutoVariantColor);
        e->ComboBoxSymboVariant->setCurrentIndex(0);
        QCOMPARE(ColorKey(e->PanelSymbolVariantColor->color()), AutoVariantColor);
        e->btnAutoSetSymbolColor->click();
        QCOMPARE(e->PanelSymbolColor->color(), TColor(0xFFFFFF));
        e->btnChangeSymbolBackgroundColor->click();
        QCOMPARE(e->PanelSymbolBackgroundColor->color(), TColor::fromRgb(1, 2, 3));

        // A colour from a picture: only while editing, averaged under the cursor.
        QImage picture(20, 20, QImage::Format_RGB32);
        picture.fill(qRgb(10, 200, 30));
        e->showPicture(picture, QStringLiteral("test"));
        e->CursorSize->setValue(4);
        e->Image->picked(0, 0);
        QCOMPARE(e->PanelColor->color(), TColor::fromRgb(10, 200, 30));
        e->captureScreen = [] { return QImage(); };
        e->btnTakeScreenShot->click();
        QCOMPARE(answers.messages.last(), QStringLiteral("Screenshot interrupted or nothing selected."));

        e->BOK->click();
        QVERIFY(e->model.viewing());
        QCOMPARE(e->model.Palette[1].matchColor, TColor32(0x1EC80A));
        QCOMPARE(e->model.Palette[1].symbolIndex, 50);

        // New then Cancel leaves the list as it was; Up, Down and Move to bottom.
        e->BInsertNew->click();
        QCOMPARE(e->model.Palette.size(), 7);
        e->BCancel->click();
        QCOMPARE(e->model.Palette.size(), 6);
        e->Grid->setCurrentCell(0, 0);
        QVERIFY(!e->BUp->isEnabled());
        e->BDown->click();
        QCOMPARE(e->model.Palette[1].colorID, QStringLiteral("300"));
        e->BUp->click();
        e->ButtonMoveToBottom->click();
        QCOMPARE(e->model.Palette.last().colorID, QStringLiteral("300"));
        e->BDuplicate->click();
        e->BCancel->click();
        e->Grid->setCurrentCell(5, 0);
        e->BDelete->click();
        QCOMPARE(e->model.Palette.size(), 5);
        e->cbFilterActiveOnly->setChecked(true);
        e->cbFilterActiveOnly->setChecked(false);
        e->ComboSort->setCurrentIndex(2);
        e->ComboSortChange();

        // Closing with changes asks; Cancel keeps the editor open, No closes without writing.
        const QByteArray before = [&] {
            QFile file(testPalette());
            file.open(QIODevice::ReadOnly);
            return file.readAll();
        }();
        answers.close = YesNoCancel::Cancel;
        e->close();
        QVERIFY(e->isVisible());
        answers.close = YesNoCancel::No;
        e->close();
        QVERIFY(!e->isVisible());
        QFile file(testPalette());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }

    // Every command of the palette tools, on the editor's palette.
    void paletteTools()
    {
        TFPaletteEditor *e = FPaletteEditor();
        e->prepare(QStringLiteral("Test Cotton.json"));
        e->show();
        e->model.Palette[0].colorNameEN = QStringLiteral("Unsaved name");

        // An import file: one match (300, series 0) with a new English name.
        const QString importFile = f->path(QStringLiteral("import.json"));
        {
            QFile imp(importFile);
            QVERIFY(imp.open(QIODevice::WriteOnly));
            imp.write(R"({"Colors":[{"colorID":"300","colorNameEN":"Imported"},{"colorID":"300","colorSeriesMarker":4}]})");
        }
        bool toolsSeen = false;
        onModal<TFPaletteTools>([&](TFPaletteTools *t) {
            toolsSeen = true;
            t->btnExportAsCsv->click();
            QVERIFY(QFile::exists(userPalettes() + QStringLiteral("/Test Cotton.csv")));
            QFile csv(userPalettes() + QStringLiteral("/Test Cotton.csv"));
            csv.open(QIODevice::ReadOnly);
            QVERIFY(csv.readAll().contains("Unsaved name"));  // the editor's state, not the file

            answers.openFile = userPalettes() + QStringLiteral("/Test Cotton.csv");
            answers.saveFile = palettes() + QStringLiteral("/Converted");
            t->btnCsvLegendToJson->click();
            QCOMPARE(readPalette(palettes() + QStringLiteral("/Converted.json")).entries.size(), 6);

            t->btnOptimizeSymbolColors->click();
            QVERIFY(e->model.isPaletteChanged);
            QCOMPARE(e->model.Palette[3].symbolColor, TColor32(0));

            onModal<TFPaletteImportDlg>([&](TFPaletteImportDlg *d) {
                d->cbImportNameEN->setChecked(true);
                answers.openFile = importFile;
                d->btnImportFromOtherPalette->click();
            });
            t->btnImportFromOtherPalette->click();
            QVERIFY(answers.messages.last().startsWith(
                QStringLiteral("Data imported and merged into your opened palette. (1/6)")));
            QCOMPARE(e->model.Palette[0].colorNameEN, QStringLiteral("Imported"));

            onModal<TFSymbolVariantChanger>([&](TFSymbolVariantChanger *d) {
                QCOMPARE(d->cbColorSeries->currentText().contains(QStringLiteral("STD")), true);
                d->ListViewAvailableSymbolVariants->topLevelItem(2)->setSelected(true);
                d->BitBtnExecute->click();
            });
            t->btnChangeSymbolVariants->click();  // closes the tools as well
        });
        e->BitBtnTools->click();
        QVERIFY(toolsSeen);
        for (const TColorInfo &c : e->model.Palette)
            QCOMPARE(c.symbolVariant, 2);

        onModal<TFPaletteTools>([&](TFPaletteTools *t) {
            onModal<TFRealPreSymbolsChange>([&](TFRealPreSymbolsChange *d) {
                d->cbRealPrevEffect->setCurrentIndex(d->cbRealPrevEffect->findText(QStringLiteral("Glow")));
                d->btnApplyChanges->click();
            });
            t->btnChangeRealPrvShape->click();
        });
        e->BitBtnTools->click();
        for (const TColorInfo &c : e->model.Palette)
            QCOMPARE(c.colorEffectGlitter, 4);
        QVERIFY(!answers.messages.join('\n').contains(QStringLiteral("ERROR")));
        answers.close = YesNoCancel::No;
        e->close();
    }
};

QTEST_MAIN(TestPaletteWindows)
#include "tst_palettewindows.moc"
