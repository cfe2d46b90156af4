/*
 * Implements the helpers declared for the document's base types: font style codes for two file
 * formats, cloning of TRhode, and fixed lookup lists of colour series, symbol variants, stitch
 * kinds and preview templates. Each list function builds a fresh vector on every call, so a lookup
 * such as FindSymbolVariant rebuilds the whole list. The Find functions scan linearly and return
 * the first match. Series rows take their colour from kMapColors in row order, restarting for each
 * maker.
 */
#include "document/base/types.h"

namespace {

// One colour sequence, taken from its start for each maker (TColor layout).
constexpr quint32 kMapColors[] = {0xFFFFFF, 0x00AA00, 0xFFD94D, 0x0000FF, 0xFF0000, 0x10EEFF,
                                  0xE22B8A, 0x00A5FF, 0x90FF90, 0xFFB1FF, 0x444444};

// The counter restarts at zero on each call, so the nth row of every maker gets the nth colour.
void addMaker(std::vector<TSeriesItem> &out, const char *maker,
              std::initializer_list<std::tuple<int, const char *, const char *>> rows)
{
    int i = 0;
    for (const auto &[id, code, title] : rows)
        out.push_back({id, QString::fromLatin1(code), QString::fromLatin1(title), QString::fromLatin1(maker),
                       TColor32(kMapColors[i++])});
}

}  // namespace

// Only bold writes 10; every other style writes 1.
quint16 TFontSettings::GetFontStyleForCsv() const { return FontStyle == fsBold ? 10 : 1; }

// Codes other than 1 and 10 leave FontStyle unchanged.
void TFontSettings::SetFontStyleForCsv(quint16 code)
{
    if (code == 1)
        FontStyle = fsNone;
    else if (code == 10)
        FontStyle = fsBold;
}

quint16 TFontSettings::GetFontStyleForKpx() const { return FontStyle == fsBold ? 1 : 0; }

// Codes other than 0 and 1 leave FontStyle unchanged.
void TFontSettings::SetFontStyleForKpx(quint16 code)
{
    if (code == 0)
        FontStyle = fsNone;
    else if (code == 1)
        FontStyle = fsBold;
}

// Only the exact, case-sensitive text "B" means bold; any other text clears the style.
void TFontSettings::SetFontStyle(const QString &text) { FontStyle = text == QLatin1String("B") ? fsBold : fsNone; }

// Copies each field and marks the copy as not the original; detach() is called on the copied
// stitches so they do not share storage with this object's.
std::shared_ptr<TRhode> TRhode::Clone() const
{
    auto copy = std::make_shared<TRhode>();
    copy->width = width;
    copy->height = height;
    copy->stitches = stitches;
    copy->stitches.detach();
    copy->name = name;
    copy->color = color;
    copy->index = index;
    copy->original = false;
    return copy;
}

std::vector<TSeriesItem> GetColorSeriesList(bool special)
{
    std::vector<TSeriesItem> out;
    // The special list is returned alone; GetAllColorSeries appends it after the regular makers.
    if (special) {
        addMaker(out, "DMC", {{500, "STD", "Diamond Standard"}, {501, "AB", "Aurora Borealis"},
                              {502, "N", "Neon"}, {503, "FD", "Fairy Dust"}, {504, "CH", "Chameleon"},
                              {505, "M", "Metallic"}, {506, "JA", "Jelly AB"}, {507, "JG", "Jelly Glow"}});
        return out;
    }
    addMaker(out, "DMC", {{0, "STD", "Standard"}, {1, "VAR", "Variegated"}, {2, "MET", "Metallic"},
                          {3, "NEO", "Neon"}, {4, "FLU", "Fluorescence"}, {5, "GID", "Glow-in-the-Dark"},
                          {6, "MPL", "Metallic Pearl"}, {7, "VRS", "Variations"}, {8, "SAT", "Satin"}});
    addMaker(out, "MAD", {{30, "MOU", "Mouline"}, {31, "RAY", "Rayon Machine"}, {32, "POL", "Polyneon"},
                          {33, "FRM", "Frosted Matt"}, {34, "MET", "Metallic"}});
    addMaker(out, "ANC", {{40, "MOU", "Mouline"}, {41, "MCL", "Multi Color"}, {42, "LAM", "Lame Metallic"},
                          {43, "PCT", "Pearl Cotton"}, {44, "PCM", "Prl. Cot. MultiCol."}});
    addMaker(out, "GUT", {{50, "ALL", "Allesnaeher"}, {51, "RAY", "Rayon40 Machine"},
                          {52, "POL", "Polyester40 Machine"}});
    addMaker(out, "BRO", {{300, "MAC", "Machine"}});
    addMaker(out, "UD", {{400, "STD", "Standard"}, {401, "COT", "Cotton"}, {402, "POL", "Polyester"},
                         {403, "MAT", "Matt"}, {404, "RAY", "Rayon"}, {405, "MET", "Metallic"},
                         {406, "SAT", "Satin"}, {407, "PRL", "Pearl"}, {408, "FLU", "Fluorescence"},
                         {409, "NEO", "Neon"}, {410, "MUL", "Multi Color"}});
    return out;
}

std::vector<TSeriesItem> GetAllColorSeries()
{
    auto all = GetColorSeriesList(false);
    const auto special = GetColorSeriesList(true);
    all.insert(all.end(), special.begin(), special.end());
    return all;
}

// Linear search; item is written only on a match and left as it was otherwise.
bool FindColorSeriesById(const std::vector<TSeriesItem> &list, int id, TSeriesItem &item)
{
    for (const auto &row : list)
        if (row.ID == id) {
            item = row;
            return true;
        }
    return false;
}

// Codes repeat across makers and the match ignores case, so "met" finds the first maker's Metallic
// row (ID 2).
bool FindColorSeriesByCode(const std::vector<TSeriesItem> &list, const QString &code, TSeriesItem &item)
{
    for (const auto &row : list)
        if (row.Code.compare(code, Qt::CaseInsensitive) == 0) {
            item = row;
            return true;
        }
    return false;
}

std::vector<TSymbolVariantInfo> GetSymbolVariantList()
{
    std::vector<TSymbolVariantInfo> out;
    // Every variant gets the same four colours; the second field is 1279 + id, giving 1280 to
    // 1297, and the flag is true for ids 1-4 and 15-18.
    for (int id = 1; id <= 18; ++id)
        out.push_back({id, quint16(1279 + id), TColor(0x00EAD074), TColor(0x00EA9B2C), TColor(0x0000C3FF),
                       TColor(0x000088FF), id <= 4 || id >= 15});
    return out;
}

bool FindSymbolVariant(int id, TSymbolVariantInfo &info)
{
    // Ids outside 1..18 fail without touching info; otherwise the id indexes the list at id - 1.
    if (id < 1 || id > 18)
        return false;
    info = GetSymbolVariantList()[size_t(id - 1)];
    return true;
}

// The kind is ignored; the result is always 1.
int GetStitchKind(int) { return 1; }

int GetStitchKind(bool diamond, int kind)
{
    if (!diamond)
        return 1;
    // Outside diamond mode every kind is 1; in diamond mode only 101, 111 and 121 are kept, and
    // any other kind falls back to 101.
    return (kind == 101 || kind == 111 || kind == 121) ? kind : 101;
}

QString GetStitchKindName(int) { return QStringLiteral("Cross"); }

// Follows GetStitchKind's fallback: any kind other than 111 or 121 is named "Diamond".
QString GetStitchKindName(bool diamond, int kind)
{
    if (!diamond)
        return QStringLiteral("Cross");
    if (kind == 111)
        return QStringLiteral("Crystal");
    if (kind == 121)
        return QStringLiteral("Metallic");
    return QStringLiteral("Diamond");
}

// A single template with id 1.
std::vector<TRealPreviewTemplateInfo> GetRealPreviewTemplates() { return {{1, QStringLiteral("Cross")}}; }
