// The symbol-set editor: block moves, the drop mark, warnings, add and remove,
// opening and saving with its questions, driven without real dialogs.
#include <QtTest>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "document/ui/charactersform.h"
#include "symbolsetfixtures.h"

namespace {

// The editor with scripted answers instead of dialogs.
class ScriptedEditor : public TFCharacters {
public:
    // Answers are taken front first; an empty queue answers Cancel, false or an empty file name.
    QList<QMessageBox::StandardButton> yesNoCancel;
    QList<bool> yesNo;
    QStringList saveNames, openNames;
    // asked records each question, warnings as caption|text; messages records each message shown.
    QStringList asked, messages;

    QMessageBox::StandardButton AskYesNoCancel(const QString &text) override
    {
        asked << text;
        return yesNoCancel.isEmpty() ? QMessageBox::Cancel : yesNoCancel.takeFirst();
    }
    bool AskYesNoWarning(const QString &caption, const QString &text) override
    {
        asked << caption + QLatin1Char('|') + text;
        return !yesNo.isEmpty() && yesNo.takeFirst();
    }
    void ShowMessage(const QString &text) override { messages << text; }
    QString GetSaveFileName(const QString &) override { return saveNames.isEmpty() ? QString() : saveNames.takeFirst(); }
    QString GetOpenFileName(const QString &) override { return openNames.isEmpty() ? QString() : openNames.takeFirst(); }

    // The right list is filled in the given order and the warnings recomputed, as after an edit in
    // the editor.
    void setRightCodes(const QList<int> &codes)
    {
        ListViewChars->clear();
        for (int c : codes)
            ListViewChars->insertCode(ListViewChars->count(), c);
        UpdateWarnings();
    }
    // The given rows replace the whole selection.
    void selectRight(const QList<int> &rows)
    {
        ListViewChars->clearSelection();
        for (int r : rows)
            ListViewChars->item(r)->setSelected(true);
    }
};

// n consecutive values starting at from.
QList<int> range(int from, int n)
{
    QList<int> out;
    for (int i = 0; i < n; ++i)
        out << from + i;
    return out;
}

}  // namespace

class TestCharactersForm : public QObject {
    Q_OBJECT
    QTemporaryDir *tmp = nullptr;
    QString file(const QString &name) const { return QDir(tmp->path()).filePath(name); }

private slots:
    void init()
    {
        tmp = new QTemporaryDir;
        QVERIFY(tmp->isValid());
    }
    void cleanup()
    {
        delete tmp;
        tmp = nullptr;
    }

    void blockMoves_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("amount");
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<QList<int>>("order");  // empty: nothing moves
        // With rows 2 and 5 selected, the selection moves as one block: up by 1 puts it at index 1
        // of the list without it, down by 1 at index 3, and large amounts clamp to either end.
        const QList<int> sel{2, 5};
        const int rel = int(TMoveMode::Relative), drop = int(TMoveMode::ToIndex);
        QTest::newRow("up by 1") << rel << -1 << sel << QList<int>{0, 2, 5, 1, 3, 4, 6, 7, 8, 9};
        QTest::newRow("down by 1") << rel << 1 << sel << QList<int>{0, 1, 3, 2, 5, 4, 6, 7, 8, 9};
        QTest::newRow("to the bottom") << int(TMoveMode::Bottom) << 0 << sel << QList<int>{0, 1, 3, 4, 6, 7, 8, 9, 2, 5};
        QTest::newRow("to the top") << int(TMoveMode::Top) << 0 << sel << QList<int>{2, 5, 0, 1, 3, 4, 6, 7, 8, 9};
        QTest::newRow("up by 20 stops at the top") << rel << -20 << sel << QList<int>{2, 5, 0, 1, 3, 4, 6, 7, 8, 9};
        QTest::newRow("down by 20 stops at the bottom") << rel << 20 << sel << QList<int>{0, 1, 3, 4, 6, 7, 8, 9, 2, 5};
        // For ToIndex the amount is an index in the list before the move; 2 and 4 lie at or inside
        // the block and change nothing, while 7 puts the block before the item that was at row 7.
        QTest::newRow("drop on own position") << drop << 2 << sel << QList<int>{};
        QTest::newRow("drop inside the block") << drop << 4 << sel << QList<int>{};
        QTest::newRow("drop after 6") << drop << 7 << sel << QList<int>{0, 1, 3, 4, 6, 2, 5, 7, 8, 9};
        QTest::newRow("drop at the start") << drop << 0 << sel << QList<int>{2, 5, 0, 1, 3, 4, 6, 7, 8, 9};
        QTest::newRow("drop past the end") << drop << 99 << sel << QList<int>{0, 1, 3, 4, 6, 7, 8, 9, 2, 5};
        QTest::newRow("no selection") << rel << 1 << QList<int>{} << QList<int>{};
        // The order is unchanged but listed, so this row still expects the file to count as
        // changed.
        QTest::newRow("top block to the top") << int(TMoveMode::Top) << 0 << QList<int>{0, 1}
                                              << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    }
    void blockMoves()
    {
        QFETCH(int, mode);
        QFETCH(int, amount);
        QFETCH(QList<int>, selected);
        QFETCH(QList<int>, order);
        ScriptedEditor ed;
        ed.setRightCodes(range(40, 10));
        ed.selectRight(selected);
        // The file is marked saved first, so a move that changes something shows by clearing the
        // flag.
        SymbolSetFile->FileSaved = true;
        ed.MoveSelectedSymbols(TMoveMode(mode), amount);

        const QList<int> before = range(0, 10);
        const QList<int> expected = order.isEmpty() ? before : order;
        QList<int> got;
        for (int c : ed.ListViewChars->codes())
            got << c - 40;
        QCOMPARE(got, expected);
        // Nothing moved: the file stays saved. Otherwise the block is still selected.
        QCOMPARE(SymbolSetFile->FileSaved, order.isEmpty());
        if (!order.isEmpty()) {
            QList<int> selCodes;
            for (int r : ed.ListViewChars->selectedRows())
                selCodes << ed.ListViewChars->code(r) - 40;
            // The moved items stay selected, with the same codes in the same order.
            QCOMPARE(selCodes, selected);
        }
    }

    void insertMark_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("hit");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("mark");
        QTest::addColumn<bool>("after");
        // Items are 20 pixels high; item 3 spans 60..80.
        QTest::newRow("empty list") << 0 << -1 << 5 << 0 << -1 << false;
        QTest::newRow("below the items") << 10 << -1 << 300 << 10 << 9 << true;
        QTest::newRow("above the list") << 10 << -1 << -3 << 0 << 0 << false;
        QTest::newRow("upper half") << 10 << 3 << 69 << 3 << 3 << false;
        // Item 3 has its middle at y 70, and y 70 already counts as the lower half, so the drop
        // goes after item 3, to index 4.
        QTest::newRow("middle counts as lower half") << 10 << 3 << 70 << 4 << 3 << true;
        QTest::newRow("lower half") << 10 << 3 << 79 << 4 << 3 << true;
    }
    void insertMark()
    {
        QFETCH(int, count);
        QFETCH(int, hit);
        QFETCH(int, y);
        // Both outputs start at values that no row expects, so each one must be written.
        int mark = -7;
        bool after = true;
        // The hit item's top and bottom are hit * 20 and hit * 20 + 20; for a hit of -1 the span
        // is -20..0.
        QTEST(InsertMarkTarget(count, hit, hit * 20, hit * 20 + 20, y, &mark, &after), "target");
        QTEST(mark, "mark");
        QTEST(after, "after");
    }

    void insertMarkOnList()
    {
        ScriptedEditor ed;
        ed.setRightCodes(range(40, 5));
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        const QRect r = ed.ListViewChars->visualItemRect(ed.ListViewChars->item(1));
        // On the shown widget, a point just inside the top of item 1 targets index 1.
        QCOMPARE(ed.UpdateInsertMark(r.left() + 2, r.top() + 1), 1);
        QCOMPARE(ed.FInsertMarkIndex, 1);
        // The bottom row of item 1 is in its lower half, so the target is 2 with the mark after
        // it.
        QCOMPARE(ed.UpdateInsertMark(r.left() + 2, r.bottom()), 2);
        QVERIFY(ed.FInsertMarkAfter);
        const int below = ed.ListViewChars->visualItemRect(ed.ListViewChars->item(4)).bottom() + 10;
        // Below the last item the target is the item count, 5.
        QCOMPARE(ed.UpdateInsertMark(r.left() + 2, below), 5);
        ed.ClearInsertMark();
        QCOMPARE(ed.FInsertMarkIndex, -1);
        SymbolSetFile->FileSaved = true;  // closes without a question
    }

    void warnings()
    {
        ScriptedEditor ed;
        // A new set puts all 587 codes on the left, and the empty right list shows the warning
        // about too few entries.
        ed.NewSet();
        QCOMPARE(ed.ListViewAll->count(), 587);
        QVERIFY(!ed.LabelWarningNotEnoughEntries->isHidden());
        ed.ListViewAll->clearSelection();
        for (int i = 0; i < 514; ++i)
            ed.ListViewAll->item(i)->setSelected(true);
        ed.BAddClick();
        QCOMPARE(ed.ListViewChars->count(), 514);
        QVERIFY(!ed.LabelWarningNotEnoughEntries->isHidden());
        ed.ListViewAll->clearSelection();
        ed.ListViewAll->item(0)->setSelected(true);
        ed.BAddClick();
        // 514 entries still warn and 515 clear the warning.
        QVERIFY(ed.LabelWarningNotEnoughEntries->isHidden());
        QVERIFY(ed.LabelWarningDoubleSymbols->isHidden());

        // The fixture file lists code 65 twice, which turns on the warning about double symbols.
        writeBytes(file("dup.chr"), chrBytes("Dup", "Sym,,53", {"65", "66", "65"}));
        SymbolSetFile->FileSaved = true;
        QVERIFY(ed.OpenSymbolFile(file("dup.chr")));
        QVERIFY(!ed.LabelWarningDoubleSymbols->isHidden());
        // Each distinct code leaves the left list once: 587 minus 65 and 66.
        QCOMPARE(ed.ListViewAll->count(), 585);  // the second 65 removes nothing more
    }

    void addAndRemove()
    {
        ScriptedEditor ed;
        ed.NewSet();
        // These four codes are put on the right without leaving the left list, so they exist on
        // both sides.
        ed.setRightCodes({1024, 1025, 40, 41});
        for (int r : {2, 5})
            ed.ListViewAll->item(r)->setSelected(true);
        const int c2 = ed.ListViewAll->code(2), c5 = ed.ListViewAll->code(5);
        ed.BAddClick();
        QCOMPARE(ed.ListViewChars->codes().mid(4), QList<int>({c2, c5}));
        QCOMPARE(ed.ListViewChars->selectedRows(), QList<int>({4, 5}));
        // After rows 2 and 5 move to the right, the left selection lands on the item now at row 2.
        QCOMPARE(ed.ListViewAll->selectedRows(), QList<int>({2}));  // the item now at the lowest removed row
        QVERIFY(!SymbolSetFile->FileSaved);

        // Back to the left: sorted in, selected there; on the right the item now at the highest removed row.
        ed.selectRight({0, 4});
        ed.BRemoveClick();
        // Rows 0 and 4 hold 1024 and c2, so those two go back to the left.
        QCOMPARE(ed.ListViewChars->codes(), QList<int>({1025, 40, 41, c5}));
        QCOMPARE(ed.ListViewChars->selectedRows(), QList<int>({3}));
        const QList<int> left = ed.ListViewAll->codes();
        QVERIFY(std::is_sorted(left.begin(), left.end()));
        QList<int> selLeft;
        for (int r : ed.ListViewAll->selectedRows())
            selLeft << ed.ListViewAll->code(r);
        // The returned codes are sorted into the left list and selected there, in code order.
        QCOMPARE(selLeft, QList<int>({c2, 1024}));

        ed.BRemoveAllClick();
        QCOMPARE(ed.ListViewChars->count(), 0);
        QCOMPARE(ed.ListViewAll->count(), 587 + 4);  // the four codes put on the right by hand come twice
        ed.BAddAllClick();
        QCOMPARE(ed.ListViewAll->count(), 0);
        QCOMPARE(ed.ListViewChars->count(), 591);
        SymbolSetFile->FileSaved = true;
    }

    void openAndSave()
    {
        ScriptedEditor ed;
        // The font line has a lower-case "b"; entries 160 and 173 are shown as 573 and 574 on the
        // right.
        writeBytes(file("in.chr"), chrBytes("Mine", "NoSuchFontAnywhere,b,53", {"65", "160", "173", "1024"}));
        QVERIFY(ed.OpenSymbolFile(file("in.chr")));
        QCOMPARE(ed.LabelFileName->text(), QStringLiteral("in.chr"));
        QCOMPARE(ed.EName->text(), QStringLiteral("Mine"));
        QCOMPARE(ed.ListViewChars->codes(), QList<int>({65, 573, 574, 1024}));
        QVERIFY(!ed.ListViewAll->codes().contains(573));
        QCOMPARE(ed.ListViewAll->count(), 587 - 4);
        QVERIFY(!ed.BoldCheckBox->isChecked());  // only "B" means bold here
        // A file that has just been opened counts as saved and named.
        QVERIFY(SymbolSetFile->FileSaved);
        QVERIFY(SymbolSetFile->FileNameAssigned);

        // Save as, without extension: ".chr" is added; the font of the file is kept.
        ed.saveNames << file("out");
        ed.ToolButton4Click();
        QCOMPARE(SymbolSetFile->FileName, file("out.chr"));
        QCOMPARE(readBytes(file("out.chr")),
                 QByteArray("Mine\r\ndescription\r\nNoSuchFontAnywhere,,53\r\n65\r\n573\r\n574\r\n1024\r\n"));
        // An own title and an own file name raise no question.
        QVERIFY(ed.asked.isEmpty());
        // Named and saved: Save does nothing.
        QFile::remove(file("out.chr"));
        ed.ToolButton3Click();
        QVERIFY(!QFile::exists(file("out.chr")));
        // Capital extension is not ".chr": appended again.
        ed.saveNames << file("caps.CHR");
        ed.ToolButton4Click();
        QVERIFY(QFile::exists(file("caps.CHR.chr")));
    }

    void badFileLeavesEditorAlone_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");
        QTest::newRow("comma entries") << chrBytes("C", "Sym,,53", {"1,65,x,y"}) << "line 4";
        // The explicit length of 9 keeps the embedded zero byte in the data.
        QTest::newRow("garbage") << QByteArray("\x01\x02\0\xff junk", 9) << "not a text file";
    }
    void badFileLeavesEditorAlone()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        ScriptedEditor ed;
        writeBytes(file("good.chr"), chrBytes("Good", "Sym,,53", {"65", "66"}));
        QVERIFY(ed.OpenSymbolFile(file("good.chr")));
        writeBytes(file("bad.chr"), bytes);
        ed.openNames << file("bad.chr");
        // Opening through the button takes the file name from openNames instead of a dialog.
        ed.ToolButtonOpenCharFileClick();
        QCOMPARE(ed.messages.size(), 1);
        QVERIFY2(ed.messages[0].contains("\"bad.chr\"") && ed.messages[0].contains(message), qPrintable(ed.messages[0]));
        // A failed open leaves the lists, title, shown name, file name and saved flag as they
        // were.
        QCOMPARE(ed.ListViewChars->codes(), QList<int>({65, 66}));
        QCOMPARE(ed.EName->text(), QStringLiteral("Good"));
        QCOMPARE(ed.LabelFileName->text(), QStringLiteral("good.chr"));
        QCOMPARE(SymbolSetFile->FileName, file("good.chr"));
        QVERIFY(SymbolSetFile->FileSaved);
    }

    void saveQuestions_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<bool>>("answers");
        QTest::addColumn<int>("questions");
        QTest::addColumn<bool>("written");
        QTest::newRow("own title and name") << "Mine" << "mine.chr" << QList<bool>{} << 0 << true;
        QTest::newRow("standard title, declined") << "Standard Art Symbols" << "x.chr" << QList<bool>{false} << 1 << false;
        // The title is compared trimmed and without regard to case, in its English and German
        // forms.
        QTest::newRow("german standard title, accepted") << " standard art symbole " << "x.chr" << QList<bool>{true} << 1 << true;
        QTest::newRow("Default.chr, declined") << "Mine" << "Default.chr" << QList<bool>{false} << 1 << false;
        QTest::newRow("default.chr any case, accepted") << "Mine" << "default.chr" << QList<bool>{true} << 1 << true;
        QTest::newRow("both, asked twice") << "Standard Art Symbols" << "Default.chr" << QList<bool>{true, true} << 2 << true;
        QTest::newRow("both, second declined") << "Standard Art Symbols" << "Default.chr" << QList<bool>{true, false} << 2 << false;
        // A blank title only shows a message: no question is asked and no file is written.
        QTest::newRow("empty title") << "  " << "x.chr" << QList<bool>{} << 0 << false;
    }
    void saveQuestions()
    {
        QFETCH(QString, title);
        QFETCH(QString, name);
        QFETCH(QList<bool>, answers);
        ScriptedEditor ed;
        ed.NewSet();
        ed.setRightCodes({65, 66});
        ed.EName->setText(title);
        ed.yesNo = answers;
        ed.saveNames << file(name);
        ed.ToolButton3Click();
        QTEST(int(ed.asked.size()), "questions");
        QTEST(QFile::exists(file(name)), "written");
        if (TrimBlanks(title).isEmpty()) {
            QCOMPARE(ed.messages, QStringList{"Please enter a title for the Symbol File."});
            QCOMPARE(ed.saveNames.size(), 1);  // no save dialog
        }
        for (const QString &q : ed.asked)
            QVERIFY(q.startsWith("Overwrite Default.chr?|") && q.endsWith("\r\nDo you want to overwrite Default.chr nevertheless?"));
        // The set is marked saved so that the editor asks nothing while it is torn down.
        SymbolSetFile->FileSaved = true;
    }

    void closeQuestion_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");
        // Cancel keeps the editor open and writes nothing, No closes without writing, and Yes
        // saves and then closes.
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("no") << int(QMessageBox::No) << true << false;
        QTest::newRow("yes") << int(QMessageBox::Yes) << true << true;
    }
    void closeQuestion()
    {
        QFETCH(int, answer);
        ScriptedEditor ed;
        writeBytes(file("set.chr"), chrBytes("Set", "Sym,,53", {"65"}));
        QVERIFY(ed.OpenSymbolFile(file("set.chr")));
        ed.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ed));
        ed.ListViewAll->item(0)->setSelected(true);
        // Adding one symbol makes the set unsaved, so closing has to ask.
        ed.BAddClick();
        ed.yesNoCancel << QMessageBox::StandardButton(answer);
        // Rejecting the dialog goes through the question about the unsaved file.
        ed.reject();
        QCOMPARE(ed.asked, QStringList{"Symbol File is not saved, save now?"});
        QTEST(!ed.isVisible(), "closes");
        // A saved file has title, description and font lines plus the two codes, five lines ending
        // in CRLF.
        const bool written = readBytes(file("set.chr")).count("\r\n") == 5;
        QTEST(written, "written");
        // Closing empties the lists; an empty editor closes without asking.
        QCOMPARE(ed.ListViewChars->count() == 0, !ed.isVisible());
        if (ed.isVisible()) {
            // Marking the set saved lets the second close go through without a question.
            SymbolSetFile->FileSaved = true;
            ed.reject();
            QVERIFY(!ed.isVisible());
        }
    }
};

#include "testmain.h"
VELMORA_TEST_MAIN(TestCharactersForm)
#include "tst_charactersform.moc"
