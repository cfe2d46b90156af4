#pragma once
// Shared helpers: colour display names, file dates, units and fabric counts,
// picture scaling and the stored rich text.
//
// TBitmap32 pictures are QImages in Format_ARGB32 (not premultiplied);
// rectangles are QRects (left, top, width, height).
#include <QImage>
#include <QRect>
#include <QString>
#include <QTextDocument>
#include <memory>

#include "document/base/colortypes.h"
#include "document/base/numeric.h"

struct TColorInfo;

// The colour's name in the language the user chose (ColorNameLanguage:
// 0 English, 1 German, 2 French), falling back to the other names and
// finally to the colour number.
QString GetColorDisplayName(const TColorInfo &Info, int ColorNameLanguage);

// The file's last-write time in local time, "dd.MM.yyyy HH:mm:ss";
// a missing file gives the zero date "30.12.1899 00:00:00".
QString GetFileDateText(const QString &FileName);
// The user's documents folder, empty when the desktop reports none.
QString GetMyDocumentsPath();

inline double RoundToDecimals(double Value, int Digits) { return num::RoundToDecimals(Value, Digits); }
float InchToMm(float Value);

// Fabric counts (cells per inch) and their grid sizes in millimetres. A grid
// size picked as a count is stored as the table's value plus 0.000001; the
// sixth decimal 1 tags it.
constexpr int FabricCountRows = 12;
int GetFabricCountOfGrid(double Grid, bool AsIndex);
double GetGridOfFabricCount(int Value, bool AsIndex);

// Draws SourceRect of Source scaled into DestRect of Dest: nearest neighbour,
// or a windowed sinc with the Hamming window. ClearFirst fills all of Dest
// with BackgroundColor first. Samples beyond the source rectangle repeat its
// edge pixels.
void ResampleInto(const QImage &Source, QImage &Dest, const QRect &SourceRect, const QRect &DestRect, bool Nearest,
                  bool ClearFirst, TColor32 BackgroundColor);
// The same with a Gaussian kernel and without clearing.
void ResampleIntoGaussian(const QImage &Source, QImage &Dest, const QRect &SourceRect, const QRect &DestRect,
                          bool Nearest);

// Enlarges SourceRect of Source into DestRect of Dest by whole-pixel
// replication, keeping the aspect and centring it on BackColor. False (and
// nothing drawn) when a bitmap or rectangle is empty or the picture would shrink.
bool FitBitmapCompare(const QImage &Source, QImage &Dest, const QRect &SourceRect, const QRect &DestRect,
                      TColor32 BackColor);

// Every pixel becomes opaque: Color's red, green and blue when Color is not
// 0; otherwise transparent pixels keep their colour and translucent ones are
// un-premultiplied.
void MakeOpaque(QImage &Bitmap, TColor32 Color);

// Frees the bitmaps of a list from the last to the first, then the list.
template <typename List>
void FreeBitmapList(std::unique_ptr<List> &BitmapList)
{
    if (!BitmapList)
        return;
    while (!BitmapList->empty())
        BitmapList->pop_back();
    BitmapList.reset();
}

// A text document that never loads what its text refers to (files, program
// resources, style sheets); only pictures embedded in the text as data:
// addresses are shown. Stored rich text is always shown through one of these,
// for example as the document of a QTextEdit.
class TRichTextDocument : public QTextDocument {
    Q_OBJECT
public:
    using QTextDocument::QTextDocument;

protected:
    QVariant loadResource(int type, const QUrl &name) override;
};

// The stored rich text of an info page (Qt rich text) and loading it back:
// rich text is read as such, anything else as plain lines.
QString GetRichEditText(const QTextDocument &Edit);
void SetRichEditText(TRichTextDocument &Edit, const QString &Text);
