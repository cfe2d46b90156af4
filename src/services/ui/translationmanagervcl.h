#pragma once
// The one translation manager: English source texts to the user's language,
// whole windows at once, and the Languages menu with its flags.
#include <QHash>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "document/base/ordereddict.h"

class QAction;
class QMenu;
class QObject;
class QWidget;

// A list box whose items are the program's own texts carries this property
// set to true; its items are translated with the window.
inline constexpr const char *TranslateItemsProperty = "velmoraTranslateItems";

class TTranslationManagerVcl {
public:
    struct TLanguageInfo {
        QString Code;
        QString Name;
    };
    using TLanguageChangedEvent = std::function<void(TTranslationManagerVcl *sender, const QString &langCode)>;

    static TTranslationManagerVcl *Instance();
    virtual ~TTranslationManagerVcl() = default;

    void SetLanguagesDir(const QString &dir);
    QString GetLanguagesDir() const;
    QString GetLanguageFileName(const QString &langCode) const;
    QString GetFlagFileName(const QString &langCode) const;

    QStringList CheckLoadAvailableLanguages();
    const std::vector<TLanguageInfo> &Languages() const { return FLanguages; }

    void SetLanguageCode(const QString &langCode);
    QString GetLanguageCode() const { return FCurrentLang; }
    void LoadLanguageFile(const QString &fileName);
    // Why the last language file could not be used; empty after a good load.
    QString LastLoadError() const { return FLastLoadError; }

    QString TranslateText(const QString &original, bool backwards = false) const;
    // Whether the language has an entry for the text (as key, or as translation when backwards).
    bool HasEntry(const QString &text, bool backwards = false) const;
    QString TranslateWithPunctuation(const QString &text, bool backwards = false) const;
    QString TranslateMenuCaption(const QString &caption, bool backwards = false) const;
    void TranslateUI(QWidget *form, bool backwards = false);
    // Grows a window (its groups, lists, tabs) to show its texts whole and keeps
    // it on its screen; for windows that fill their lists after translating.
    static void FitWindowToTexts(QWidget *form);

    void SetupLanguageMenu(QMenu *menuRoot, const QStringList &langCodes, const QString &selectedCode,
                           int targetW = 24, int targetH = 16);
    // Language code of a language-menu entry, empty for any other action.
    QString MenuItemLanguage(const QAction *item) const { return FMenuItemLang.value(item); }
    void OnLanguageMenuItemClick(QAction *item);

    static QString GetFullLanguageName(const QString &langCode);
    static QString GetSystemLanguage();
    // Saved language, else the user's, else "en" when no file of it was found.
    static QString ResolveStartLanguage(const QString &saved, const QStringList &available,
                                        const QString &systemLanguage = GetSystemLanguage());
    // Black outer and white inner ring marking the chosen language's flag.
    static void DrawSelectedFlagFrame(QImage &bitmap);
    // The flag picture for a menu entry, framed when selected; null without a flag file.
    QImage MakeFlagImage(const QString &langCode, bool selected, int targetW, int targetH) const;

    void SetOnLanguageChanged(TLanguageChangedEvent handler) { FOnLanguageChanged = std::move(handler); }

private:
    static void InstallQtTranslations(const QString &code);
    TTranslationManagerVcl() = default;
    void RebuildReverseDictionary();
    QString TranslateProperty(QObject *obj, const QByteArray &key, const QString &current, bool menu, bool backwards);
    void TranslateAction(QAction *action, bool backwards);
    void TranslateWidget(QWidget *w, bool backwards);

    OrderedDict<QString, QString> FLangDict;
    OrderedDict<QString, QString> FReverseDict;
    QString FCurrentLang;
    std::vector<TLanguageInfo> FLanguages;
    TLanguageChangedEvent FOnLanguageChanged;
    QString FLanguagesDirOverride;
    QHash<const QAction *, QString> FMenuItemLang;  // entries leave when their item is destroyed
    QString FLastLoadError;
};
