#pragma once
// The program's own chart symbol fonts: they travel inside the program and are
// made available to this process alone; copies of older symbol-font families
// that earlier versions installed are removed first, so that none of them can
// take the place of the program's own.
#include <QString>
#include <QStringList>
#include <functional>

// The families the program draws symbols with.
inline QString SymbolFontFamily() { return QStringLiteral("BrandelArtSymbols200"); }
inline QString SymbolFontFamilyBold() { return QStringLiteral("BrandelArtSymbols200bold"); }

// Installed families that earlier versions left behind, in the order they are removed.
QStringList OldSymbolFontFamilies();

// Adds the fonts of the program's raw font resource ResName (compared without
// case) to this process's fonts and returns their first family name. A resource
// is added once per process; later calls return the family again. Throws
// std::runtime_error when the resource is missing or the font is refused.
QString LoadFontFromResource(const QString &ResName);

// Removes the files of one family directly in folder (not in subfolders):
// files whose name starts with family and whose font family, read from the file,
// is one of OldSymbolFontFamilies(). True when at least one file was removed.
bool RemoveFontFiles(const QString &folder, const QString &family);

// Removes older symbol-font copies from the user's own font folder only. The
// settings-named fonts folder and the system folder are never touched, so the
// argument is not used.
void RemoveOldSymbolFonts(const QString &fontsPath);

// Run by the creation set-up: removes older copies, then makes both symbol
// fonts available (once per process however often it runs). A font that cannot
// be added reports "Could not install font." once through showError (the caller
// translates and shows it). Returns false in that case.
bool RegisterSymbolFonts(const QString &fontsPath = QString(),
                         const std::function<void(const QString &)> &showError = {});
