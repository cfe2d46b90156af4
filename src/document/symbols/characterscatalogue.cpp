/*
 * Keeps the symbol-set folder in order and loads it. ReadReferenceEntries takes "Default.chr" as
 * the reference, holding its valid entry lines with each code once. completeSetsIn brings every
 * other set below RequiredCharacterCount up to that count: it backs up the file, then appends
 * reference lines whose codes the set lacks. The loaders then read every set into a TCharacterSets
 * and make each name unique. The reference must be read first: its failure throws before anything
 * is changed. Errors from completing one file are swallowed, while errors from loading are
 * collected and shown.
 */
#include "document/symbols/characterscatalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "document/symbols/charactersfile.h"
#include "document/object/documentobserver.h"
#include "document/object/stitch.h"
#include "document/symbols/symbolsethost.h"

namespace {

const QString DefaultChrName = QStringLiteral("Default.chr");

QStringList listCharacterFiles(const QString &folder)
{
    // Name order, so that which of two same-named sets gets the plain name never
    // depends on the file system.
    return QDir(folder).entryList(QStringList{QStringLiteral("*.chr")}, QDir::Files, QDir::Name);
}

// "Default.chr" as the folder spells it; a file system that minds case still finds it.
QString defaultChrPath(const QString &folder)
{
    const QDir dir(folder);
    // The exact spelling is tried first, then a case-insensitive match. If neither exists, the
    // exact path is returned, and ReadReferenceEntries checks it.
    if (QFileInfo::exists(dir.filePath(DefaultChrName)))
        return dir.filePath(DefaultChrName);
    for (const QString &name : listCharacterFiles(folder))
        if (name.compare(DefaultChrName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return dir.filePath(DefaultChrName);
}

int countValidEntries(const QStringList &lines)
{
    int count = 0, code = 0;
    // The first three lines are the header (name, second name, font line), so entries start at
    // index 3.
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (ReadEntryCode(lines.at(i), &code))
            ++count;
    return count;
}

void completeSetsIn(const QString &folder, const QList<TReferenceEntry> &reference)
{
    const QString backup = CharactersBackupPath(folder);
    const QDir dir(folder);
    for (const QString &name : listCharacterFiles(folder)) {
        // The reference file itself is never completed, whatever its case.
        if (name.compare(DefaultChrName, Qt::CaseInsensitive) == 0)
            continue;
        try {
            // A failure here leaves this file untouched and moves on to the next.
            CompleteCharacterFile(dir.filePath(name), reference, backup);
        } catch (const ECharacterSetError &) {
            // Only this set stays as it is; loading it reports a file it cannot read.
        }
    }
}

}  // namespace

QString CharactersBackupPath(const QString &charactersPath)
{
    // The parent of the cleaned absolute folder path. For example, /data/Characters gives
    // /data/CharactersBackup/ with a trailing slash.
    const QString parent = QFileInfo(QDir::cleanPath(QDir(charactersPath).absolutePath())).absolutePath();
    return QDir(parent).filePath(QStringLiteral("CharactersBackup")) + QLatin1Char('/');
}

QList<TReferenceEntry> ReadReferenceEntries(const QString &charactersPath)
{
    const QString path = defaultChrPath(charactersPath);
    if (!QFileInfo::exists(path))
        throw ECharacterSetError(QStringLiteral("Default.chr wurde nicht gefunden: ") + QDir::toNativeSeparators(path));
    QStringList lines;
    QString error;
    if (!ReadCharacterFileLines(path, &lines, &error))
        throw ECharacterSetError(error);
    QList<TReferenceEntry> reference;
    QSet<int> seen;
    int code = 0;
    for (qsizetype i = 3; i < lines.size(); ++i) {
        // Lines that are not entries are skipped. For a repeated code, only the first line is
        // kept.
        if (!ReadEntryCode(lines.at(i), &code) || seen.contains(code))
            continue;
        seen.insert(code);
        reference.append({lines.at(i), code});
    }
    // With fewer unique entries than required, no set could be completed from this reference.
    if (reference.size() < RequiredCharacterCount)
        throw ECharacterSetError(
            QStringLiteral("Default.chr enthält nur %1 gültige Einträge, benötigt werden mindestens %2.")
                .arg(reference.size())
                .arg(RequiredCharacterCount));
    return reference;
}

void CheckDefaultCharacterSet(const QString &charactersPath)
{
    completeSetsIn(charactersPath, ReadReferenceEntries(charactersPath));
}

void CompleteCharacterFile(const QString &fileName, const QList<TReferenceEntry> &reference,
                           const QString &backupPath)
{
    QStringList lines;
    QString error;
    if (!ReadCharacterFileLines(fileName, &lines, &error))
        throw ECharacterSetError(error);
    // Padding the header to three lines keeps the appended entries from being taken as header
    // lines.
    while (lines.size() < 3)
        lines.append(QString());
    const int count = countValidEntries(lines);
    // This counts valid lines, not distinct codes, so repeated codes count toward the total.
    if (count >= RequiredCharacterCount)
        return;

    QSet<int> present;
    // These codes keep the completion from adding codes the set already has.
    CollectCharIds(lines, present);

    const QString name = QFileInfo(fileName).fileName();
    const QString copy = QDir(backupPath).filePath(name);
    // The backup is made before any change. An old copy is removed first because QFile::copy does
    // not overwrite, and any failure throws before writing.
    if (!QDir().mkpath(backupPath) || (QFile::exists(copy) && !QFile::remove(copy)) || !QFile::copy(fileName, copy))
        throw ECharacterSetError(documentObserver()->TranslateText(QStringLiteral("The symbol set file \"%1\" could not be backed up to \"%2\"."))
                                     .arg(name, QDir::toNativeSeparators(backupPath)));

    // Only the shortfall is added, taking reference lines in file order and skipping codes the set
    // already has.
    const int missing = RequiredCharacterCount - count;
    int appended = 0;
    for (const TReferenceEntry &ref : reference) {
        if (appended >= missing)
            break;
        if (present.contains(ref.code))
            continue;
        lines.append(ref.line);
        present.insert(ref.code);
        ++appended;
    }
    // If the reference has too few new codes, this throws before writing. The backup copy stays in
    // place.
    if (count + appended < RequiredCharacterCount)
        throw ECharacterSetError(QStringLiteral("CHR-Datei \"%1\" konnte nicht auf %2 Einträge ergänzt werden.")
                                     .arg(name, QString::number(RequiredCharacterCount)));
    if (!WriteCharacterFileLines(fileName, lines, &error))
        throw ECharacterSetError(error);
}

void LoadCharacterFile(const QString &fileName, TCharacterSets &characters)
{
    QStringList lines;
    QString error;
    if (!ReadCharacterFileLines(fileName, &lines, &error))
        throw ECharacterSetError(error);
    TCharacterInfo ci;
    ci.fileName = fileName;
    // lines.value gives an empty string for a missing header line.
    ci.Name = lines.value(0);
    ci.altName = lines.value(1);
    const TChrFontLine font = ParseFontLine(lines.value(2));
    ci.FontSettings.FontName = font.fontName;
    // Of the font style, only bold is carried over from the font line.
    ci.FontSettings.FontStyle = font.bold ? fsBold : fsNone;
    ci.fontCharset = font.charset;
    int code = 0;
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (ReadEntryCode(lines.at(i), &code))
            ci.characters.append(CodeToChar(code));
    // For example, with "Basic" and "Basic (1)" already loaded, a third "Basic" becomes "Basic
    // (2)".
    if (characters.contains(ci.Name)) {
        int n = 1;
        while (characters.contains(ci.Name + QStringLiteral(" (%1)").arg(n)))
            ++n;
        ci.Name += QStringLiteral(" (%1)").arg(n);
    }
    characters.add(ci.Name, ci);
}

void CollectCharIds(const QStringList &lines, QSet<int> &codes)
{
    int code = 0;
    for (qsizetype i = 3; i < lines.size(); ++i)
        if (ReadEntryCode(lines.at(i), &code))
            codes.insert(code);
}

QStringList LoadCharacterSets(const QString &charactersPath, TCharacterSets &characters)
{
    return LoadCharacterSets(DataFolder{charactersPath, {}}, characters);
}

QStringList LoadCharacterSets(const DataFolder &folders, TCharacterSets &characters)
{
    // "Default.chr" is the reference for both folders: the user's copy when there is one.
    const QList<TReferenceEntry> reference = ReadReferenceEntries(QFileInfo(folders.readPath(DefaultChrName)).path());
    // Only the user's folder is ever completed.
    if (!folders.user.isEmpty() && QFileInfo(folders.user).isDir())
        completeSetsIn(folders.user, reference);
    // Loading into a fresh list means `characters` is replaced only once every file has been
    // tried.
    TCharacterSets loaded;
    QStringList skipped;
    for (const QString &path : folders.files({QStringLiteral("*.chr")})) {
        try {
            LoadCharacterFile(path, loaded);
        } catch (const ECharacterSetError &e) {
            skipped.append(e.message());
        }
    }
    characters = std::move(loaded);
    if (!skipped.isEmpty()) {
        // The heading is only for the message box. It is removed so that the caller gets just the
        // per-file messages.
        skipped.prepend(documentObserver()->TranslateText(QStringLiteral("These symbol sets were not loaded:")));
        symbolSetHost()->ShowInfoMessage(skipped.join(QStringLiteral("\r\n")));
        skipped.removeFirst();
    }
    return skipped;
}

QStringList LoadCharacterSets()
{
    // Without a document nothing is loaded, and the list is empty.
    if (!StitchDoc)
        return {};
    // A copy is loaded into, then stored back through setCharacters.
    TCharacterSets sets = StitchDoc->characters();
    const QStringList skipped = LoadCharacterSets(StitchDoc->CharactersFolders(), sets);
    StitchDoc->setCharacters(sets);
    return skipped;
}
