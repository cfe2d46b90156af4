#include "services/ui/translationmanagervcl.h"
#include "services/ui/visualstyle.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QCoreApplication>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLibraryInfo>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QProxyStyle>
#include <QScreen>
#include <QSet>
#include <QSpacerItem>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTranslator>
#include <QToolButton>
#include <QTreeWidget>
#include <QVariant>
#include <algorithm>

#include "document/base/boundedpicture.h"
#include "services/translationtext.h"

using namespace translation;

TTranslationManagerVcl *TTranslationManagerVcl::Instance()
{
    // Lives until the process ends, as every window may still translate on the way out.
    static TTranslationManagerVcl *instance = new TTranslationManagerVcl;
    return instance;
}

void TTranslationManagerVcl::SetLanguagesDir(const QString &dir) { FLanguagesDirOverride = dir; }

QString TTranslationManagerVcl::GetLanguagesDir() const
{
    QString dir = FLanguagesDirOverride;
    if (dir.isEmpty())
        dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Languages"));
    if (!dir.endsWith(u'/') && !dir.endsWith(QDir::separator()))
        dir += u'/';
    return dir;
}

QString TTranslationManagerVcl::GetLanguageFileName(const QString &langCode) const
{
    return QDir(GetLanguagesDir()).filePath(NormalizeLangCode(langCode) + QStringLiteral(".json"));
}

QString TTranslationManagerVcl::GetFlagFileName(const QString &langCode) const
{
    return QDir(GetLanguagesDir()).filePath(NormalizeLangCode(langCode) + QStringLiteral(".png"));
}

QStringList TTranslationManagerVcl::CheckLoadAvailableLanguages()
{
    FLanguages.clear();
    QStringList codes;
    const QDir dir(GetLanguagesDir());
    if (!dir.exists())
        return codes;
    // Sorted by name so that the menu does not depend on the directory order.
    const QStringList files = dir.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString &f : files) {
        const QString code = QFileInfo(f).completeBaseName().toLower();
        codes << code;
        FLanguages.push_back({code, GetFullLanguageName(code)});
    }
    return codes;
}

void TTranslationManagerVcl::SetLanguageCode(const QString &langCode)
{
    const QString code = NormalizeLangCode(langCode);
    if (code.isEmpty())
        return;
    LoadLanguageFile(GetLanguageFileName(code));
    FCurrentLang = code;
    // Qt's own dialogs take file types and dates from the default locale;
    // English keeps the program's plain "C" numbers and dates.
    QLocale::setDefault(code == QLatin1String("en") ? QLocale::c() : QLocale(code));
    InstallQtTranslations(code);
    if (FOnLanguageChanged)
        FOnLanguageChanged(this, code);
}

// Qt's own dialogs (file dialogs, standard buttons) speak the same language
// through Qt's catalogues; English needs none.
void TTranslationManagerVcl::InstallQtTranslations(const QString &code)
{
    if (!QCoreApplication::instance())
        return;
    static QTranslator *installed = nullptr;
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
        installed = nullptr;
    }
    if (code == QLatin1String("en"))
        return;
    auto *qt = new QTranslator;
    if (qt->load(QStringLiteral("qtbase_") + code, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(qt);
        installed = qt;
    } else {
        delete qt;
    }
}

void TTranslationManagerVcl::LoadLanguageFile(const QString &fileName)
{
    FLangDict.clear();
    FReverseDict.clear();
    FLastLoadError.clear();
    if (fileName.isEmpty() || !QFileInfo::exists(fileName))
        return;
    QFile file(fileName);
    if (file.size() > kMaxLanguageFileSize) {
        FLastLoadError = QStringLiteral("%1: the file is too large").arg(fileName);
    } else if (!file.open(QIODevice::ReadOnly)) {
        FLastLoadError = QStringLiteral("%1: %2").arg(fileName, file.errorString());
    } else {
        Entries entries;
        QString error;
        if (ParseLanguageFile(file.read(kMaxLanguageFileSize + 1), &entries, &error)) {
            for (const auto &e : entries)
                FLangDict.set(e.first, e.second);  // a repeated key: the later value wins
        } else {
            FLastLoadError = QStringLiteral("%1: %2").arg(fileName, error);
        }
    }
    // The program carries on in English; the reason goes to the log only.
    if (!FLastLoadError.isEmpty())
        qWarning("Language file not used: %s", qUtf8Printable(FLastLoadError));
    RebuildReverseDictionary();
}

void TTranslationManagerVcl::RebuildReverseDictionary()
{
    // When several texts share one translation, the first in file order wins.
    FReverseDict.clear();
    for (const auto &e : FLangDict)
        FReverseDict.add(e.second, e.first);
}

QString TTranslationManagerVcl::TranslateText(const QString &original, bool backwards) const
{
    if (original.isEmpty())
        return original;
    const QString *hit = backwards ? FReverseDict.find(original) : FLangDict.find(original);
    return hit ? *hit : original;
}

bool TTranslationManagerVcl::HasEntry(const QString &text, bool backwards) const
{
    return backwards ? FReverseDict.contains(text) : FLangDict.contains(text);
}

QString TTranslationManagerVcl::TranslateWithPunctuation(const QString &text, bool backwards) const
{
    if (text.isEmpty())
        return text;
    QString core, suffix;
    SplitTrailingPunctuation(text, &core, &suffix);
    return TranslateText(core, backwards) + suffix;
}

QString TTranslationManagerVcl::TranslateMenuCaption(const QString &caption, bool backwards) const
{
    if (caption.isEmpty())
        return caption;
    QChar accel;
    const QString plain = StripAccelerator(caption, &accel);
    return RestoreAccelerator(TranslateWithPunctuation(plain, backwards), accel);
}

// A window may be translated many times and in several languages. Each text
// remembers its English source and the text it was given, so that translating
// again starts from the source (a dialog translated into the previous language
// follows a switch) while a text that the code changed since is taken as the
// new source.
QString TTranslationManagerVcl::TranslateProperty(QObject *obj, const QByteArray &key, const QString &current,
                                                  bool menu, bool backwards)
{
    if (current.isEmpty())
        return current;
    const QByteArray srcName = "_vmTrSrc_" + key;
    const QByteArray outName = "_vmTrOut_" + key;
    const QVariant src = obj->property(srcName.constData());
    const bool ours = src.isValid() && obj->property(outName.constData()).toString() == current;
    if (backwards) {
        obj->setProperty(srcName.constData(), QVariant());
        obj->setProperty(outName.constData(), QVariant());
        if (ours)
            return src.toString();
        return menu ? TranslateMenuCaption(current, true) : TranslateWithPunctuation(current, true);
    }
    const QString source = ours ? src.toString() : current;
    const QString result = menu ? TranslateMenuCaption(source) : TranslateWithPunctuation(source);
    obj->setProperty(srcName.constData(), source);
    obj->setProperty(outName.constData(), result);
    return result;
}

namespace {

// The tool tip Qt derives from an action's text when none was set.
QString implicitToolTip(QString text)
{
    text.remove(QStringLiteral("..."));
    for (qsizetype i = 0; i < text.size(); ++i)
        if (text.at(i) == u'&')
            text.remove(i, 1);
    return text.trimmed();
}

void collectActions(QObject *obj, std::vector<QAction *> *out, QSet<QObject *> *seen)
{
    if (seen->contains(obj))
        return;
    seen->insert(obj);
    auto add = [&](QAction *a) {
        if (!a || seen->contains(a))
            return;
        seen->insert(a);
        out->push_back(a);
        if (a->menu())
            collectActions(a->menu(), out, seen);
    };
    if (auto *w = qobject_cast<QWidget *>(obj))
        for (QAction *a : w->actions())
            add(a);
    for (QObject *child : obj->children()) {
        if (auto *a = qobject_cast<QAction *>(child)) {
            add(a);
            continue;
        }
        auto *w = qobject_cast<QWidget *>(child);
        // Other windows owned by this one translate themselves when shown.
        if (w && w->isWindow() && !qobject_cast<QMenu *>(w))
            continue;
        collectActions(child, out, seen);
    }
}

// A column narrower than its translated title grows to show it whole.
void widenToHeaders(QHeaderView *header)
{
    if (!header || header->isHidden())
        return;
    for (int c = 0; c < header->count(); ++c) {
        if (header->isSectionHidden(c) || header->sectionResizeMode(c) != QHeaderView::Interactive)
            continue;
        const int need = header->sectionSizeHint(c);
        if (header->sectionSize(c) < need)
            header->resizeSection(c, need);
    }
}

// The room a style gives a closed list's text at a width: its edit field, less
// what the drop-down arrow covers, less the pixel the label is set in on each side.
int comboTextRoom(QStyle *style, QComboBox *combo, int width)
{
    QStyleOptionComboBox opt;
    opt.initFrom(combo);
    opt.editable = false;
    opt.subControls = QStyle::SC_All;
    opt.rect.setWidth(width);
    const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, combo);
    const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, combo);
    int right = std::min(field.right(), opt.rect.right());
    if (arrow.isValid() && arrow.left() > field.left() && arrow.left() <= right)
        right = arrow.left() - 1;
    return right - field.left() + 1 - 2;
}

// A closed list shows its longest entry whole beside the drop-down arrow.
// Under a style sheet the sheet places the arrow and the desktop's style may
// still set the text: the narrower room of the two counts.
void keepItemRoom(QComboBox *combo)
{
    if (combo->isEditable() || combo->count() == 0 || combo->property("drawnItems").toBool())
        return;
    int longest = 0;
    for (int i = 0; i < combo->count(); ++i)
        longest = std::max(longest, combo->fontMetrics().horizontalAdvance(combo->itemText(i)));
    const int probe = std::max(combo->width(), 200);
    int room = comboTextRoom(combo->style(), combo, probe);
    if (!qApp->styleSheet().isEmpty())
        room = std::min(room, comboTextRoom(visualstyle::BaseStyle(), combo, probe));
    const int need = longest + probe - room;
    if (combo->minimumWidth() < need && combo->maximumWidth() >= need)
        combo->setMinimumWidth(need);
}

// Menus draw icons at the small icon size; the flags want their own width.
class FlagMenuStyle : public QProxyStyle {
public:
    explicit FlagMenuStyle(int size) : m_size(size) {}
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_SmallIconSize)
            return m_size;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

private:
    int m_size;
};

}  // namespace

void TTranslationManagerVcl::TranslateAction(QAction *action, bool backwards)
{
    if (!action->statusTip().isEmpty())
        action->setStatusTip(TranslateProperty(action, "statusTip", action->statusTip(), false, backwards));
    if (!action->isSeparator() && !action->text().isEmpty())
        action->setText(TranslateProperty(action, "text", action->text(), true, backwards));
    // A tool-bar button shows its action's tool tip on hover and gives it to
    // screen readers as its description, and its icon text as its name. Texts
    // derived from the action's text have followed it by now. One that was set,
    // even to the very caption, stays as it was (Qt keeps a set text) and
    // needs its own turn.
    const QString implicitText = implicitToolTip(action->text());
    if (!action->toolTip().isEmpty() && action->toolTip() != implicitText)
        action->setToolTip(TranslateProperty(action, "toolTip", action->toolTip(), false, backwards));
    if (!action->iconText().isEmpty() && action->iconText() != implicitText)
        action->setIconText(TranslateProperty(action, "iconText", action->iconText(), false, backwards));
}

void TTranslationManagerVcl::TranslateWidget(QWidget *w, bool backwards)
{
    auto tr = [&](QObject *o, const QByteArray &key, const QString &text) {
        return TranslateProperty(o, key, text, false, backwards);
    };
    if (w->isWindow() && !w->windowTitle().isEmpty())
        w->setWindowTitle(tr(w, "windowTitle", w->windowTitle()));
    if (!w->toolTip().isEmpty())
        w->setToolTip(tr(w, "toolTip", w->toolTip()));
    if (!w->accessibleName().isEmpty())
        w->setAccessibleName(tr(w, "accessibleName", w->accessibleName()));
    // Numbers keep "." whatever the language: a typed "1.5" must not read as 15.
    if (qobject_cast<QDoubleSpinBox *>(w) && !w->testAttribute(Qt::WA_SetLocale))
        w->setLocale(QLocale::c());

    if (auto *label = qobject_cast<QLabel *>(w)) {
        if (!label->text().isEmpty())
            label->setText(tr(label, "text", label->text()));
    } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
        auto *tool = qobject_cast<QToolButton *>(button);
        if (!(tool && tool->defaultAction()) && !button->text().isEmpty())
            button->setText(tr(button, "text", button->text()));
    } else if (auto *group = qobject_cast<QGroupBox *>(w)) {
        if (!group->title().isEmpty()) {
            group->setTitle(tr(group, "title", group->title()));
        }
    } else if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabText(i, tr(tabs->widget(i), "tabText", tabs->tabText(i)));
    } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
        // Only lists of the program's own choices: names of palettes, symbol
        // sets or styles are read back from the list and must stay as they are.
        if (combo->property(TranslateItemsProperty).toBool()) {
            // The list measures its items again after a switch: the German ones are longer.
            const bool plainList = combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow ||
                                   combo->property("_vmPlainList").toBool();
            if (combo->sizeAdjustPolicy() == QComboBox::AdjustToContentsOnFirstShow) {
                combo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
                combo->setProperty("_vmPlainList", true);
            }
            for (int i = 0; i < combo->count(); ++i)
                combo->setItemText(i, tr(combo, "item" + QByteArray::number(i), combo->itemText(i)));
            if (plainList)
                keepItemRoom(combo);
        }
    } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
        if (!edit->placeholderText().isEmpty())
            edit->setPlaceholderText(tr(edit, "placeholder", edit->placeholderText()));
    } else if (auto *tree = qobject_cast<QTreeWidget *>(w)) {
        QTreeWidgetItem *header = tree->headerItem();
        for (int c = 0; header && c < header->columnCount(); ++c)
            header->setText(c, tr(tree, "header" + QByteArray::number(c), header->text(c)));
        widenToHeaders(tree->header());
    } else if (auto *table = qobject_cast<QTableWidget *>(w)) {
        for (int c = 0; c < table->columnCount(); ++c)
            if (QTableWidgetItem *item = table->horizontalHeaderItem(c); item && !item->text().isEmpty())
                item->setText(tr(table, "header" + QByteArray::number(c), item->text()));
        widenToHeaders(table->horizontalHeader());
    }

    for (QObject *child : w->children()) {
        auto *cw = qobject_cast<QWidget *>(child);
        if (cw && !cw->isWindow())
            TranslateWidget(cw, backwards);
    }
}

namespace {

// A group box is at least as wide as its title where the style draws it
// (a style sheet may set it in from the frame's edge), with as much room after it.
void keepTitleRoom(QGroupBox *group)
{
    QStyleOptionGroupBox opt;
    opt.initFrom(group);
    opt.text = group->title();
    opt.textAlignment = group->alignment();
    opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    if (group->isCheckable())
        opt.subControls |= QStyle::SC_GroupBoxCheckBox;
    const QRect label = group->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, group);
    const int need = label.width() + 2 * std::max(label.left(), 8);
    // Only a title wider than the contents sets the width: a set minimum takes
    // the place of the contents' own one in the layout.
    if (need > group->minimumSizeHint().width() && group->minimumWidth() < need && group->maximumWidth() >= need)
        group->setMinimumWidth(need);
}

// A window of fixed size takes its size from its layout, which would undo a
// minimum width set on the window: the room for the title is an empty item
// of the layout, as wide as the title needs in the language of the moment.
void keepTitleRoomInLayout(QWidget *form, QLayout *layout, int need)
{
    static const char *const key = "_vmTitleRoom";
    const quintptr stored = form->property(key).value<quintptr>();
    QSpacerItem *room = nullptr;
    for (int i = 0; i < layout->count() && !room; ++i)
        if (QSpacerItem *s = layout->itemAt(i)->spacerItem(); s && quintptr(s) == stored)
            room = s;
    if (!room) {
        room = new QSpacerItem(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        layout->addItem(room);
        form->setProperty(key, QVariant::fromValue(quintptr(room)));
    }
    const QMargins m = layout->contentsMargins();
    room->changeSize(std::max(0, need - m.left() - m.right()), 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    layout->invalidate();
    layout->activate();
}

// Translated texts are longer than the English ones: a dialog grows to show
// its whole title and its laid-out texts, and stays on its screen.
void fitTranslatedWindow(QWidget *form)
{
    if (!form->isWindow() || qobject_cast<QMainWindow *>(form) || qobject_cast<QMenu *>(form))
        return;
    for (QGroupBox *group : form->findChildren<QGroupBox *>())
        if (!group->title().isEmpty())
            keepTitleRoom(group);
    for (QComboBox *combo : form->findChildren<QComboBox *>())
        keepItemRoom(combo);
    // Every page's tab shows its whole title: no scrolled or shortened tabs.
    for (QTabWidget *tabs : form->findChildren<QTabWidget *>()) {
        tabs->setUsesScrollButtons(false);
        tabs->setElideMode(Qt::ElideNone);
    }
    if (QLayout *l = form->layout())
        l->activate();
    if (qobject_cast<QDialog *>(form) && !form->windowTitle().isEmpty()) {
        // Title bars draw in a bold face beside the icon and the window buttons.
        QFont title = form->font();
        title.setBold(true);
        const int need = QFontMetrics(title).horizontalAdvance(form->windowTitle()) + 120;
        QLayout *l = form->layout();
        if (l && l->sizeConstraint() == QLayout::SetFixedSize)
            keepTitleRoomInLayout(form, l, need);
        else if (form->minimumWidth() < need && form->maximumWidth() >= need)
            form->setMinimumWidth(need);
    }
    const QSize want = form->size().expandedTo(form->minimumSizeHint()).expandedTo(form->minimumSize()).boundedTo(form->maximumSize());
    if (want != form->size())
        form->resize(want);
    if (!form->isVisible())
        return;
    QScreen *screen = form->screen();
    if (!screen)
        return;
    const QRect avail = screen->availableGeometry();
    const QRect frame = form->frameGeometry();
    if (avail.contains(frame))
        return;
    QPoint to = frame.topLeft();
    to.setX(std::max(avail.left(), std::min(to.x(), avail.right() + 1 - frame.width())));
    to.setY(std::max(avail.top(), std::min(to.y(), avail.bottom() + 1 - frame.height())));
    form->move(to);
}

}  // namespace

void TTranslationManagerVcl::FitWindowToTexts(QWidget *form)
{
    if (form)
        fitTranslatedWindow(form);
}

void TTranslationManagerVcl::TranslateUI(QWidget *form, bool backwards)
{
    if (!form)
        return;
    TranslateWidget(form, backwards);
    std::vector<QAction *> actions;
    QSet<QObject *> seen;
    collectActions(form, &actions, &seen);
    for (QAction *a : actions)
        TranslateAction(a, backwards);
    if (!backwards)
        fitTranslatedWindow(form);
}

QImage TTranslationManagerVcl::MakeFlagImage(const QString &langCode, bool selected, int targetW, int targetH) const
{
    const QString file = GetFlagFileName(langCode);
    if (targetW <= 0 || targetH <= 0 || !QFileInfo::exists(file))
        return {};
    // A language folder may be the user's: its pictures are read like any other.
    const QImage flag = boundedpicture::ReadFile(file).image;
    if (flag.isNull())
        return {};
    QImage out(targetW, targetH, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    {
        QPainter p(&out);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRect(0, 0, targetW, targetH), flag);
    }
    if (selected)
        DrawSelectedFlagFrame(out);
    return out;
}

void TTranslationManagerVcl::DrawSelectedFlagFrame(QImage &bitmap)
{
    const int w = bitmap.width(), h = bitmap.height();
    if (w <= 2 || h <= 2)
        return;
    if (bitmap.depth() != 32)
        bitmap = bitmap.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QRgb black = 0xFF000000u, white = 0xFFFFFFFFu;
    for (int x = 0; x < w; ++x) {
        bitmap.setPixel(x, 0, black);
        bitmap.setPixel(x, h - 1, black);
    }
    for (int y = 0; y < h; ++y) {
        bitmap.setPixel(0, y, black);
        bitmap.setPixel(w - 1, y, black);
    }
    for (int x = 1; x <= w - 2; ++x) {
        bitmap.setPixel(x, 1, white);
        bitmap.setPixel(x, h - 2, white);
    }
    for (int y = 1; y <= h - 2; ++y) {
        bitmap.setPixel(1, y, white);
        bitmap.setPixel(w - 2, y, white);
    }
}

void TTranslationManagerVcl::SetupLanguageMenu(QMenu *menuRoot, const QStringList &langCodes,
                                               const QString &selectedCode, int targetW, int targetH)
{
    if (!menuRoot)
        return;
    for (QAction *old : menuRoot->actions()) {
        FMenuItemLang.remove(old);
        menuRoot->removeAction(old);
        if (old->parent() == menuRoot)
            old->deleteLater();  // it may be the action whose click is still on the stack
    }
    if (!menuRoot->property("vmFlagStyle").toBool() && targetW > 0) {
        auto *style = new FlagMenuStyle(qMax(targetW, targetH));
        style->setParent(menuRoot);
        menuRoot->setStyle(style);
        menuRoot->setProperty("vmFlagStyle", true);
    }
    const QString selected = NormalizeLangCode(selectedCode);
    for (const QString &raw : langCodes) {
        const QString code = NormalizeLangCode(raw);
        if (code.isEmpty())
            continue;
        auto *item = new QAction(GetFullLanguageName(code), menuRoot);
        item->setCheckable(false);
        FMenuItemLang.insert(item, code);
        const QAction *key = item;
        QObject::connect(item, &QObject::destroyed, [this, key] { FMenuItemLang.remove(key); });
        QObject::connect(item, &QAction::triggered, item, [this, item] { OnLanguageMenuItemClick(item); });
        const QImage flag = MakeFlagImage(code, code == selected, targetW, targetH);
        if (!flag.isNull())
            item->setIcon(QIcon(QPixmap::fromImage(flag)));
        menuRoot->addAction(item);
    }
}

void TTranslationManagerVcl::OnLanguageMenuItemClick(QAction *item)
{
    if (!item || !FMenuItemLang.contains(item))
        return;
    const QString code = FMenuItemLang.value(item);
    auto *root = qobject_cast<QMenu *>(item->parent());

    QWidget *form = QApplication::activeWindow();
    if (!form || qobject_cast<QMenu *>(form)) {
        // The window the menu belongs to, above any sub-menus.
        QWidget *w = root ? root->parentWidget() : nullptr;
        while (w && qobject_cast<QMenu *>(w))
            w = w->parentWidget();
        form = w ? w->window() : nullptr;
    }

    TranslateUI(form, true);
    SetLanguageCode(code);
    // The menu is rebuilt after this click has been handled: the clicked item
    // is one of the entries the rebuild removes.
    const QPointer<QMenu> menu(root);
    const QPointer<QWidget> target(form);
    QTimer::singleShot(0, QCoreApplication::instance(), [this, menu, target] {
        if (menu)
            SetupLanguageMenu(menu, CheckLoadAvailableLanguages(), FCurrentLang, 24, 16);
        if (target)
            TranslateUI(target, false);
    });
}

QString TTranslationManagerVcl::GetFullLanguageName(const QString &langCode)
{
    static const char *const table[][2] = {
        {"en", "English"}, {"de", "German"},     {"fr", "French"},    {"ar", "Arabic"},   {"bg", "Bulgarian"},
        {"cs", "Czech"},   {"da", "Danish"},     {"el", "Greek"},     {"es", "Spanish"},  {"et", "Estonian"},
        {"fi", "Finnish"}, {"ga", "Irish"},      {"he", "Hebrew"},    {"hr", "Croatian"}, {"hu", "Hungarian"},
        {"it", "Italian"}, {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"mt", "Maltese"}, {"nb", "Norwegian"},
        {"nl", "Dutch"},   {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"}, {"sk", "Slovak"},
        {"sl", "Slovenian"}, {"sv", "Swedish"},  {"tr", "Turkish"},   {"ru", "Russian"},  {"uk", "Ukrainian"},
        {"zh", "Chinese"}, {"ja", "Japanese"},   {"ko", "Korean"},
    };
    for (const auto &row : table)
        if (langCode.compare(QLatin1StringView(row[0]), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(row[1]);
    return langCode;
}

QString TTranslationManagerVcl::GetSystemLanguage()
{
    const QString lang = QLocale::system().name().section(u'_', 0, 0);
    if (lang.size() != 2)
        return QStringLiteral("en");
    QString out;
    for (QChar c : lang)
        out += (c >= u'A' && c <= u'Z') ? QChar(char16_t(c.unicode() + 32)) : c;
    return out;
}

QString TTranslationManagerVcl::ResolveStartLanguage(const QString &saved, const QStringList &available,
                                                     const QString &systemLanguage)
{
    QString lang = NormalizeLangCode(saved);
    if (lang.isEmpty())
        lang = NormalizeLangCode(systemLanguage);
    if (lang.isEmpty() || !available.contains(lang, Qt::CaseInsensitive))
        return QStringLiteral("en");
    return lang;
}
