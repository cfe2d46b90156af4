#pragma once
// Where fonts live on this desktop, what family a font file holds, and the
// notice that the set of fonts changed.
#include <QString>

// The user's own font folder with a trailing "/" (XDG data home + "fonts/").
QString GetUserFontsFolder();
// The system's font folder with a trailing "/". Read only: the program never
// deletes anything there.
QString GetSystemFontsFolder();

// The family name stored in a TrueType/OpenType file; empty when the file
// cannot be read as a font (or is implausibly large).
QString FontFileFamily(const QString &path);

// Tells the rest of the desktop that fonts were added or removed. Fontconfig
// notices changed font folders by itself and fonts added from memory are
// private to this process, so there is nobody to notify; the count lets the
// callers' tests see when a notice would have gone out.
void BroadcastFontChange();
int FontChangeBroadcastCount();
