// Symbol-set files: the code and entry-line rules, the font line, the start-up
// check and completion of the sets, and bad files.
#include <QtTest>

#include "document/symbols/characterscatalogue.h"
#include "document/symbols/charactersfile.h"
#include "symbolsetfixtures.h"

// Each test function gets a fresh temporary tree from init(). Only the characters folder is
// created in it. CharactersBackup is just a path beside it, so the folder existing afterwards
// shows that the loader made a backup.
class TestSymbolSetFiles : public QObject {
    Q_OBJECT
    QTemporaryDir *tmp = nullptr;
    QString chars;   // the symbol-set folder
    QString backup;  // its CharactersBackup beside it

    // QDir::filePath joins the name as it is, so names such as "Ed%2.chr" reach the disk
    // unchanged.
    QString path(const QString &name) const { return QDir(chars).filePath(name); }

private slots:
    // QtTest calls init before every test function and every data row, so no .chr file or backup
    // carries over from one case to the next.
    void init()
    {
        tmp = new QTemporaryDir;
        QVERIFY(tmp->isValid());
        chars = QDir(tmp->path()).filePath(QStringLiteral("characters"));
        backup = QDir(tmp->path()).filePath(QStringLiteral("CharactersBackup"));
        // The backup folder is deliberately not created here; several tests assert it is still
        // absent after loading.
        QVERIFY(QDir().mkpath(chars));
    }
    void cleanup()
    {
        // Deleting the QTemporaryDir removes the whole tree, including any CharactersBackup that
        // the loader created.
        delete tmp;
        tmp = nullptr;
    }

    // Each row gives a code and the character expected from two mappings: CodeToChar, used when
    // sets are loaded, and EditorCodeToChar, used by the editor. Both follow the Windows-1252
    // table for 128 to 159, where 129 has no entry and passes through as 0x81. The two mappings
    // differ only at 160 and 173: the loader gives 0x23D and 0x23E, while the editor keeps 0xA0
    // and 0xAD.
    void codeToChar_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("loaded");  // start-up reader
        QTest::addColumn<int>("editor");  // symbol-set editor
        QTest::newRow("ascii") << 65 << 0x41 << 0x41;
        QTest::newRow("127") << 127 << 0x7F << 0x7F;
        QTest::newRow("128 euro") << 128 << 0x20AC << 0x20AC;
        QTest::newRow("129 undefined in 1252") << 129 << 0x81 << 0x81;
        QTest::newRow("140 OE") << 140 << 0x152 << 0x152;
        QTest::newRow("159 Y diaeresis") << 159 << 0x178 << 0x178;
        QTest::newRow("160") << 160 << 0x23D << 0xA0;
        QTest::newRow("161") << 161 << 0xA1 << 0xA1;
        QTest::newRow("173") << 173 << 0x23E << 0xAD;
        // Code 573 also loads as 0x23D, so an entry of 160 and an entry of 573 end up as the same
        // character in a loaded set.
        QTest::newRow("573") << 573 << 0x23D << 0x23D;
        QTest::newRow("1095") << 1095 << 0x447 << 0x447;
    }
    void codeToChar()
    {
        QFETCH(int, code);
        // unicode() is cast to int so it can be compared with the int columns by name.
        QTEST(int(CodeToChar(code).unicode()), "loaded");
        QTEST(int(EditorCodeToChar(code).unicode()), "editor");
    }

    // The list must hold 587 sorted codes, 515 of them below 585. The other 72 are the block that
    // completion() takes with mid(515), which its comment gives as 1024 to 1095.
    void availableCodes()
    {
        const QList<int> codes = AvailableSymbolCodes();
        QCOMPARE(codes.size(), 587);
        QCOMPARE(std::count_if(codes.begin(), codes.end(), [](int c) { return c < 585; }), 515);
        // The excluded values include neighbours of the range ends (585, 1023, 1096) as well as
        // 127, 160 and 173, which the mapping table above covers.
        for (int never : {33, 127, 160, 173, 571, 585, 1023, 1096})
            QVERIFY2(!codes.contains(never), qPrintable(QString::number(never)));
        // Sortedness matters because other tests slice the list by position, for example with
        // mid(515).
        QVERIFY(std::is_sorted(codes.begin(), codes.end()));
    }

    // An entry line is accepted in two forms. The first is a single number, with surrounding
    // blanks, tabs and even a trailing control character ignored. The second is four or more comma
    // fields, in which the trimmed second field is the code. Two or three fields, a non-numeric
    // second field, empty or blank lines, text, and a number followed by letters are all rejected.
    void entryLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("code");
        QTest::newRow("number") << "65" << true << 65;
        QTest::newRow("blanks and tab") << " \t65 \x01" << true << 65;
        QTest::newRow("four fields") << "12,65,x,y" << true << 65;
        QTest::newRow("code trimmed") << "12, 66 ,x,y" << true << 66;
        QTest::newRow("five fields") << "1,70,a,b,c" << true << 70;
        QTest::newRow("two fields") << "12,65" << false << 0;
        QTest::newRow("three fields") << "12,65,x" << false << 0;
        // Only the second field is read as the code, so the valid number in the third field does
        // not rescue the line.
        QTest::newRow("four fields, code not a number") << "12,x,65,y" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("blank") << "   " << false << 0;
        QTest::newRow("text") << "abc" << false << 0;
        QTest::newRow("number and text") << "65a" << false << 0;
    }
    void entryLine()
    {
        QFETCH(QString, line);
        QFETCH(bool, valid);
        // code is compared only for valid rows, so a rejected line may leave it as it is.
        int code = 0;
        QCOMPARE(ReadEntryCode(line, &code), valid);
        if (valid)
            QTEST(code, "code");
    }

    // A font line is name, bold flag and charset. An empty name falls back to the default font,
    // and both "B" and "b" mean bold. A non-numeric charset gives 0, and a name containing a blank
    // must be quoted. Unquoted, "My Font,B,1" splits into My, Font, B, 1, so the bold field is
    // "Font" (not bold) and the charset field is "B" (giving 0).
    void fontLine_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<int>("charset");
        QTest::newRow("editor's form") << "BrandelArtSymbols200,B,53" << "BrandelArtSymbols200" << true << 53;
        QTest::newRow("no font name") << ",,53" << "BrandelArtSymbols200" << false << 53;
        // An empty line yields the default font name, not bold, and charset 0.
        QTest::newRow("empty line") << "" << "BrandelArtSymbols200" << false << 0;
        QTest::newRow("lower-case b") << "Sym,b,2" << "Sym" << true << 2;
        QTest::newRow("charset not a number") << "Sym,,x" << "Sym" << false << 0;
        QTest::newRow("quoted name with blank") << "\"My Font\",B,1" << "My Font" << true << 1;
        // Blanks separate fields too.
        QTest::newRow("unquoted blank") << "My Font,B,1" << "My" << false << 0;
    }
    void fontLine()
    {
        QFETCH(QString, line);
        const TChrFontLine f = ParseFontLine(line);
        QTEST(f.fontName, "font");
        QTEST(f.bold, "bold");
        QTEST(f.charset, "charset");
    }

    // Default.chr must hold at least 515 distinct valid codes. A repeated code counts once, so 515
    // lines with one repeat fail as 514. A missing file gives a message that starts with the
    // not-found text and ends with the path of Default.chr.
    void defaultCheck_data()
    {
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<QString>("message");
        QTest::newRow("515 with one code twice")
            << 515 << true << "Default.chr enthält nur 514 gültige Einträge, benötigt werden mindestens 515.";
        QTest::newRow("514") << 514 << false << "Default.chr enthält nur 514 gültige Einträge, benötigt werden mindestens 515.";
        QTest::newRow("515") << 515 << false << "";
        // An entries value of -1 means Default.chr is not written at all.
        QTest::newRow("missing") << -1 << false << "Default.chr wurde nicht gefunden: ";
    }
    void defaultCheck()
    {
        QFETCH(int, entries);
        QFETCH(bool, duplicate);
        QFETCH(QString, message);
        if (entries >= 0) {
            // Overwriting entry 100 with entry 99 keeps 515 lines but leaves only 514 distinct
            // codes, which must produce the same message as the 514 row.
            QList<int> codes = standardCodes(entries);
            if (duplicate)
                codes[100] = codes[99];
            writeDefaultChr(chars, codes);
        }
        // Other.chr has only 10 entries, so on a successful load it would be completed and backed
        // up. The error branch uses it to show that the check on Default.chr runs first.
        writeBytes(path("Other.chr"), chrBytes("Other", "", codeLines(standardCodes(10))));
        TCharacterSets sets;
        // The set is filled in beforehand. On success the count equals the two files on disk, so
        // this entry is not kept. On error it is still the only entry, showing that the caller's
        // sets were left alone.
        sets.add(QStringLiteral("kept"), TCharacterInfo());
        try {
            // A failing check on Default.chr is reported by throwing ECharacterSetError, not
            // through the returned list of skipped files.
            LoadCharacterSets(chars, sets);
            QVERIFY2(message.isEmpty(), "no error raised");
            QCOMPARE(sets.size(), 2);
        } catch (const ECharacterSetError &e) {
            QVERIFY2(!message.isEmpty(), qPrintable(e.message()));
            // startsWith is used because the missing-file message ends with the file path.
            QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
            if (entries < 0)
                QVERIFY(e.message().endsWith(QStringLiteral("Default.chr")));
            // Start-up stops before anything is loaded or completed.
            QCOMPARE(sets.size(), 1);
            QVERIFY(!QDir(backup).exists());
        }
    }

    // A set with fewer than 515 valid entries is topped up with Default.chr codes it lacks, and
    // its original bytes are first copied to CharactersBackup. Short has 72 + 428 = 500 valid
    // codes and 2 invalid lines, so 15 codes are appended: the standard codes at positions 428 to
    // 442.
    void completion()
    {
        writeDefaultChr(chars);
        // 500 valid entries: codes 1024-1095 first, then the first 428 standard codes,
        // so the completion must skip codes the set has.
        QList<int> codes = AvailableSymbolCodes().mid(515);
        codes += standardCodes(428);
        QStringList lines = codeLines(codes);
        // The invalid lines stay in the file but do not count, so Short still needs 15 codes, not
        // 13.
        lines.insert(5, QStringLiteral("not a code"));
        lines.insert(9, QStringLiteral("3,4"));
        const QByteArray before = chrBytes("Short", "Sym,,0", lines);
        writeBytes(path("Short.chr"), before);
        // Full has 515 copies of code 65. Unlike the Default.chr check, repeats count here, so
        // Full is neither completed nor backed up.
        writeBytes(path("Full.chr"), chrBytes("Full", "", codeLines(QList<int>(515, 65))));  // duplicates count
        // A one-line file gets two empty header lines added before the 515 entries, and its font
        // falls back to the default name.
        writeBytes(path("Tiny.chr"), "Tiny");  // fewer than three lines

        TCharacterSets sets;
        // An empty result means no file was skipped.
        QVERIFY(LoadCharacterSets(chars, sets).isEmpty());

        QCOMPARE(readBytes(QDir(backup).filePath("Short.chr")), before);
        QStringList after;
        QVERIFY(ReadCharacterFileLines(path("Short.chr"), &after, nullptr));
        // The result is 3 header lines, plus the 502 original entry lines kept as they were, plus
        // 15 appended lines.
        QCOMPARE(after.size(), 3 + 502 + 15);
        // The appended codes are the first reference codes the set lacks, in reference order. The
        // 428 it already has are skipped.
        QCOMPARE(after.mid(3 + 502), codeLines(standardCodes().mid(428, 15)));
        QCOMPARE(sets.find("Short")->characters.size(), 515);
        // The last character comes from standard code 442, the 15th and last appended code, mapped
        // through CodeToChar.
        QCOMPARE(sets.find("Short")->characters.back(), CodeToChar(standardCodes().at(442)));

        QVERIFY(!QFile::exists(QDir(backup).filePath("Full.chr")));
        QCOMPARE(sets.find("Full")->characters.size(), 515);

        QVERIFY(QFile::exists(QDir(backup).filePath("Tiny.chr")));
        QVERIFY(ReadCharacterFileLines(path("Tiny.chr"), &after, nullptr));
        QCOMPARE(after.mid(0, 3), QStringList({"Tiny", "", ""}));
        QCOMPARE(sets.find("Tiny")->characters.size(), 515);
        QCOMPARE(sets.find("Tiny")->FontSettings.FontName, QStringLiteral("BrandelArtSymbols200"));

        // Once completed a set is left alone, and the backup keeps the original.
        QVERIFY(LoadCharacterSets(chars, sets).isEmpty());
        // Short now has 515 entries, so the second load neither completes it nor overwrites the
        // backup, which keeps the original bytes.
        QCOMPARE(readBytes(QDir(backup).filePath("Short.chr")), before);
    }

    void completionNeedsEnoughReference()
    {
        // Default.chr's 515 codes are all in the set already, only written twice.
        writeDefaultChr(chars);
        // The set holds the first 100 standard codes. The reference is cut to 150 entries, which
        // offers only 50 missing codes, so the set can reach only 150, not 515.
        const QList<int> codes = standardCodes(100);
        const QByteArray before = chrBytes("Same", "", codeLines(codes));
        writeBytes(path("Same.chr"), before);
        const QList<TReferenceEntry> ref = ReadReferenceEntries(chars);
        QCOMPARE(ref.size(), 515);
        QList<TReferenceEntry> shortRef = ref.mid(0, 150);
        try {
            // CompleteCharacterFile takes the file, the reference entries and the backup folder,
            // and throws when 515 cannot be reached.
            CompleteCharacterFile(path("Same.chr"), shortRef, QDir(backup).path());
            QFAIL("no error raised");
        } catch (const ECharacterSetError &e) {
            QCOMPARE(e.message(), QStringLiteral("CHR-Datei \"Same.chr\" konnte nicht auf 515 Einträge ergänzt werden."));
        }
        // On failure the file on disk is left byte for byte as it was.
        QCOMPARE(readBytes(path("Same.chr")), before);
    }

    // Three files share the title "Twin". The set from a.chr keeps the plain name, and the sets
    // from b.chr and c.chr get " (1)" and " (2)". The suffixed name is also stored in each set's
    // Name field.
    void duplicateNames()
    {
        writeDefaultChr(chars);
        for (const char *f : {"a.chr", "b.chr", "c.chr"})
            writeBytes(path(f), chrBytes("Twin", "", codeLines(standardCodes())));
        TCharacterSets sets;
        LoadCharacterSets(chars, sets);
        const std::vector<QString> names = sets.keys();
        QCOMPARE(names, (std::vector<QString>{"Standard Art Symbols", "Twin", "Twin (1)", "Twin (2)"}));
        QCOMPARE(sets.find("Twin (2)")->Name, QStringLiteral("Twin (2)"));
        QVERIFY(sets.find("Twin (1)")->fileName.endsWith("b.chr"));
    }

    void entryFormsLoad()
    {
        writeDefaultChr(chars);
        QStringList entries = codeLines(standardCodes());
        // The comma form of 160 and the bare form of 173 must give the same characters as the
        // loader mapping in codeToChar.
        entries[0] = QStringLiteral("12,160,x,y");
        entries[1] = QStringLiteral("173");
        entries[2] = QStringLiteral("12,65");
        writeBytes(path("Forms.chr"), chrBytes("Forms", "\"Sym Font\",b,2", entries));
        TCharacterSets sets;
        LoadCharacterSets(chars, sets);
        const TCharacterInfo *ci = sets.find("Forms");
        QVERIFY(ci);
        QCOMPARE(ci->characters.at(0), QChar(0x23D));
        QCOMPARE(ci->characters.at(1), QChar(0x23E));
        QCOMPARE(ci->characters.at(2), CodeToChar(standardCodes().at(3)));
        QCOMPARE(ci->altName, QStringLiteral("description"));
        QCOMPARE(ci->FontSettings.FontName, QStringLiteral("Sym Font"));
        // In a .chr font line a lower-case b counts as bold, unlike TFontSettings::SetFontStyle in
        // tst_types, where only "B" does.
        QCOMPARE(ci->FontSettings.FontStyle, unsigned(fsBold));
        QCOMPARE(ci->fontCharset, 2);
    }

    void badFilesSkipped_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        // 2000 bytes from a multiplicative sequence modulo 256, so every byte value occurs,
        // including control bytes and zeros.
        QByteArray garbage;
        for (int i = 0; i < 2000; ++i)
            garbage.append(char((i * 7919) % 256));
        QTest::newRow("binary garbage") << garbage << "not a text file";
        QByteArray truncated = chrBytes("Cut", "Sym,,0", codeLines(standardCodes(20)));
        // Dropping the last 3 bytes cuts into the last entry, and the appended zero byte alone is
        // enough to reject the file as non-text.
        truncated.truncate(truncated.size() - 3);
        truncated.append('\0');  // cut off mid-write, padded with zeros
        QTest::newRow("truncated with zeros") << truncated << "not a text file";
    }
    void badFilesSkipped()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        FakeSymbolSetHost host;
        writeDefaultChr(chars);
        writeBytes(path("Bad.chr"), bytes);
        writeBytes(path("Good.chr"), chrBytes("Good", "", codeLines(standardCodes())));
        TCharacterSets sets;
        // LoadCharacterSets returns one message per rejected file. The message names the file in
        // quotes and gives the reason, and the host shows the same text once as an info message.
        const QStringList skipped = LoadCharacterSets(chars, sets);
        QCOMPARE(skipped.size(), 1);
        QVERIFY2(skipped[0].contains("\"Bad.chr\"") && skipped[0].contains(reason), qPrintable(skipped[0]));
        QCOMPARE(host.infoMessages.size(), 1);
        QVERIFY(host.infoMessages[0].contains(skipped[0]));
        QCOMPARE(sets.size(), 2);  // the rest loads
        // A skipped file is neither rewritten nor backed up, even though it has far fewer than 515
        // entries.
        QCOMPARE(readBytes(path("Bad.chr")), bytes);
        QVERIFY(!QFile::exists(QDir(backup).filePath("Bad.chr")));
    }

    void editorReader_data()
    {
        QTest::addColumn<QStringList>("entries");
        QTest::addColumn<QString>("error");
        QTest::newRow("codes") << QStringList{"65", "160", "173", "1024"} << "";
        QTest::newRow("comma lines") << QStringList{"65", "12,66,x,y"} << "line 5";
        QTest::newRow("empty line") << QStringList{"65", "66", ""} << "line 6";
    }
    void editorReader()
    {
        QFETCH(QStringList, entries);
        QFETCH(QString, error);
        // The percent sign in the file name must appear unchanged in the error message.
        writeBytes(path("Ed%2.chr"), chrBytes("Ed", "Sym,B,53", entries));
        TSymbolSetText set;
        // The title is preset so the test can check that a failed read leaves the set unchanged.
        set.title = QStringLiteral("untouched");
        QString message;
        QCOMPARE(ReadSymbolSetText(path("Ed%2.chr"), &set, &message), error.isEmpty());
        if (!error.isEmpty()) {
            QVERIFY2(message.contains("\"Ed%2.chr\"") && message.contains(error), qPrintable(message));
            QCOMPARE(set.title, QStringLiteral("untouched"));
            return;
        }
        // The editor reader stores 160 and 173 as 573 and 574 and keeps every other code as read.
        QCOMPARE(set.codes, QList<int>({65, 573, 574, 1024}));
        QCOMPARE(set.fontFields, QStringList({"Sym", "B", "53"}));
        // The writer writes the codes as the editor holds them.
        QVERIFY(WriteSymbolSetText(path("Out.chr"), "T\u00e4", "D", "Sym", true, set.codes, &message));
        // The title is written one byte per character (ä becomes 0xE4), and every line, the last
        // included, ends with CR LF.
        QCOMPARE(readBytes(path("Out.chr")), QByteArray("T\xe4\r\nD\r\nSym,B,53\r\n65\r\n573\r\n574\r\n1024\r\n"));
    }

    // The .chr files in the data folder are copied and loaded through the document's global path.
    // Each file must become a set, the standard set must hold at least 515 distinct characters,
    // and no file may be changed, backed up or reported.
    void shippedSetsLoadUnchanged()
    {
        // The sets in data/characters, loaded into the document from a copy of the folder.
        const QDir shipped(QStringLiteral(VELMORA_SOURCE_DIR "/data/characters"));
        const QStringList names = shipped.entryList({"*.chr"}, QDir::Files, QDir::Name);
        QVERIFY(names.contains("Default.chr"));
        QMap<QString, QByteArray> before;
        for (const QString &n : names) {
            before[n] = readBytes(shipped.filePath(n));
            writeBytes(path(n), before[n]);
        }
        FakeSymbolSetHost host;
        StitchDocScope doc;
        // The folder is given with a trailing separator appended.
        StitchDoc->CharactersPath = chars + QLatin1Char('/');
        QVERIFY(LoadCharacterSets().isEmpty());
        QCOMPARE(StitchDoc->characters().size(), names.size());
        const TCharacterInfo *std = StitchDoc->characters().find("Standard Art Symbols");
        QVERIFY(std);
        QVERIFY(std->characters.size() >= 515);
        // The set of characters is as large as the list only when no character repeats.
        QCOMPARE(QSet<QChar>(std->characters.begin(), std->characters.end()).size(), std->characters.size());
        for (const QString &n : names)
            QCOMPARE(readBytes(path(n)), before[n]);
        QVERIFY(!QDir(backup).exists());
        QVERIFY(host.infoMessages.isEmpty());
    }

    void lineEnds()
    {
        // CR LF, a lone LF and a lone CR each end a line. The final line break adds no extra line,
        // but the blank line before it remains as "".
        writeBytes(path("le.chr"), "a\r\nb\nc\rd\r\n\r\n");
        QStringList lines;
        QVERIFY(ReadCharacterFileLines(path("le.chr"), &lines, nullptr));
        QCOMPARE(lines, QStringList({"a", "b", "c", "d", ""}));
        QString error;
        // A missing file returns false, with the file name in quotes in the error text.
        QVERIFY(!ReadCharacterFileLines(path("missing.chr"), &lines, &error));
        QVERIFY(error.contains("\"missing.chr\""));
    }
};

#include "testmain.h"
VELMORA_TEST_GUILESS_MAIN(TestSymbolSetFiles)
#include "tst_symbolsetfiles.moc"
