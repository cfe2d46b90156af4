#pragma once
// Reads what a window shows (titles, captions, list items, column headers,
// hover texts, accessible names and descriptions) and notes every text that is still an English source text
// of the language files, or that carries an English message piece inside a
// German one. The texts that stay as they are in every language are let pass.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QScrollBar>
#include <QSlider>
#include <QStyleOptionGroupBox>
#include <QTabBar>
#include <QTextBrowser>
#include <QDialog>
#include <QGuiApplication>
#include <cmath>
#include <QTextDocument>
#include <QToolButton>

#include "services/translationtext.h"
#include "services/ui/translationmanagervcl.h"
#include "services/ui/visualstyle.h"
#include "textroom.h"

class GermanCheck {
public:
    QStringList problems;
    QStringList cut;  // texts shown narrower than they are
    QStringList unnamed;  // controls a screen reader cannot tell apart
    QStringList looks;    // disabled fields drawn as enabled, links hard to read

    // The width a style gives a closed list's text: its edit field, less what
    // the drop-down arrow covers (style sheets may set it over the field),
    // less the pixel the label is set in on each side.
    static int comboTextRoom(QStyle *style, QComboBox *c)
    {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = false;
        opt.currentText = c->currentText();
        opt.subControls = QStyle::SC_All;
        const QRect field = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        const QRect arrow = style->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxArrow, c);
        int right = std::min(field.right(), c->width() - 1);
        if (arrow.isValid() && arrow.left() > field.left() && arrow.left() <= right)
            right = arrow.left() - 1;
        return right - field.left() + 1 - 2;
    }
    // Under a style sheet the desktop's style may set the text in its own field.
    static int comboTextRoom(QComboBox *c)
    {
        const int room = comboTextRoom(c->style(), c);
        return qApp->styleSheet().isEmpty() ? room : std::min(room, comboTextRoom(visualstyle::BaseStyle(), c));
    }

    GermanCheck()
    {
        // Message pieces around the placeholders of translated texts: such a
        // piece inside a shown text is English left in a German message.
        QFile f(QStringLiteral(VELMORA_SOURCE_DIR "/data/languages/de.json"));
        translation::Entries entries;
        QString error;
        if (f.open(QIODevice::ReadOnly) && translation::ParseLanguageFile(f.readAll(), &entries, &error)) {
            static const QRegularExpression placeholder(QStringLiteral("%\\d"));
            for (const auto &e : entries) {
                if (e.first == e.second || !e.first.contains(placeholder))
                    continue;
                for (const QString &piece : e.first.split(placeholder)) {
                    const QString p = piece.trimmed();
                    if (p.size() >= 12 && p.contains(u' ') && !e.second.contains(p))
                        m_pieces.insert(p);
                }
            }
        }
    }

    // Texts the program shows as they are in every language.
    static bool keptAsIs(const QString &core)
    {
        static const QSet<QString> kept = {
            QStringLiteral("ID"), QStringLiteral("Path"),
            QStringLiteral("Filename"), QStringLiteral("PixelArt"), QStringLiteral("Stitch Steps List"),
            QStringLiteral("Connection through Internet failed"), QStringLiteral("OK"),
        };
        static const QRegularExpression profile(QStringLiteral("^Profile \\d\\d$"));
        return kept.contains(core) || profile.match(core).hasMatch() || core.startsWith(QStringLiteral("Copyright"));
    }

    void check(const QString &text, const QString &where)
    {
        if (text.trimmed().isEmpty())
            return;
        QString plain = text;
        if (Qt::mightBeRichText(text)) {
            QTextDocument doc;
            doc.setHtml(text);
            plain = doc.toPlainText();
        }
        const auto *tm = TTranslationManagerVcl::Instance();
        for (const QString &line : plain.split(QRegularExpression(QStringLiteral("[\r\n]+")), Qt::SkipEmptyParts)) {
            QChar accel;
            QString core, suffix;
            translation::SplitTrailingPunctuation(translation::StripAccelerator(line, &accel), &core, &suffix);
            core = core.trimmed();
            if (core.isEmpty() || keptAsIs(core))
                continue;
            if (tm->HasEntry(core) && tm->TranslateText(core) != core) {
                note(where, line);
                continue;
            }
            // A caption and its value in one text ("Amount: 12"): the caption
            // is a text of its own, or the template it was filled into.
            if (const qsizetype colon = core.indexOf(QLatin1String(": ")); colon > 0) {
                const QString head = core.left(colon).trimmed();
                const QString filled = head + QStringLiteral(": %1");
                if (!keptAsIs(head) && ((tm->HasEntry(head) && tm->TranslateText(head) != head) ||
                                        (tm->HasEntry(filled) && tm->TranslateText(filled) != filled))) {
                    note(where, line);
                    continue;
                }
            }
            for (const QString &piece : std::as_const(m_pieces))
                if (line.contains(piece)) {
                    note(where, line);
                    break;
                }
        }
    }

    void inspect(QWidget *window, const QString &context)
    {
        const QString name = context + QStringLiteral(" / ") + window->metaObject()->className();
        check(window->windowTitle(), name + QStringLiteral(" title"));
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : std::as_const(widgets)) {
            if (!wouldShow(w, window))
                continue;
            const QString where = name + QStringLiteral(" ") + w->objectName();
            if (w->isVisible())
                measure(w, where);
            readWidget(w, where);
            check(w->toolTip(), where + QStringLiteral(" (tool tip)"));
            // A screen reader reads the description after the name: without one
            // of its own a widget gives its tool tip.
            if (QAccessibleInterface *ai = QAccessible::queryAccessibleInterface(w)) {
                check(ai->text(QAccessible::Name), where + QStringLiteral(" (accessible name)"));
                check(ai->text(QAccessible::Description), where + QStringLiteral(" (accessible description)"));
            }
            for (QAction *a : w->actions())
                readAction(a, where);
        }
        checkNames(window, widgets, name);
        if (window->isVisible())
            checkLooks(window, widgets, name);
    }

    // Relative luminance as the web's contrast rule defines it.
    static double luminance(QColor c)
    {
        auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
    }
    static double contrast(QColor a, QColor b)
    {
        const double la = luminance(a), lb = luminance(b);
        return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    }
    // The most frequent colour of a picture is its background.
    static QColor background(const QImage &img, QRect r = {})
    {
        if (r.isNull())
            r = img.rect();
        QHash<QRgb, int> counts;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                ++counts[img.pixel(x, y) | 0xff000000u];
        QRgb best = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most || (it.value() == most && it.key() < best)) {
                most = it.value();
                best = it.key();
            }
        return QColor::fromRgb(best);
    }
    // How far the strongest ink of a region stands out from its background.
    static double inkContrast(const QImage &img, const QRect &r)
    {
        const QColor bg = background(img, r);
        double best = 1;
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                best = std::max(best, contrast(QColor::fromRgb(img.pixel(x, y)), bg));
        return best;
    }

    // The name a screen reader gives a control from its own texts: the name
    // set for it, its caption, or the label that is its buddy. Empty when it
    // has none (Qt then falls back to the title of the group box it sits in).
    static QString ownName(QWidget *w)
    {
        if (!w->accessibleName().isEmpty())
            return w->accessibleName();
        if (auto *b = qobject_cast<QAbstractButton *>(w); b && !b->text().isEmpty())
            return b->text();
        if (QWidget *parent = w->parentWidget())
            for (QLabel *l : parent->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (l->buddy() == w && !l->text().isEmpty())
                    return l->text();
        return {};
    }

private:
    QSet<QString> m_pieces;

    // The part of a field where its text is drawn.
    static QRect textArea(QWidget *w)
    {
        if (auto *spin = qobject_cast<QAbstractSpinBox *>(w))
            if (auto *edit = spin->findChild<QLineEdit *>())
                return edit->geometry().adjusted(1, 1, -1, -1);
        return w->rect().adjusted(3, 3, -3, -3);
    }

    static QImage picture(QWidget *w) { return w->grab().toImage().convertToFormat(QImage::Format_RGB32); }

    // What the user sees: a field switched off looks switched off (its text
    // fainter than when it is on), and links stand out from their ground.
    void checkLooks(QWidget *window, const QList<QWidget *> &widgets, const QString &name)
    {
        for (QWidget *w : widgets) {
            if (!w->isVisible())
                continue;
            const QString where = QStringLiteral("%1 %2 (%3)").arg(name, w->objectName(), w->metaObject()->className());
            const bool field = qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w);
            if (field && w->testAttribute(Qt::WA_Disabled) && w->parentWidget() && w->parentWidget()->isEnabled() &&
                !qobject_cast<QAbstractSpinBox *>(w->parentWidget())) {
                const QRect area = textArea(w);
                const double off = inkContrast(picture(w), area);
                w->setEnabled(true);
                const double on = inkContrast(picture(w), area);
                w->setEnabled(false);
                // Only a field with text to compare is judged.
                if (on >= 3 && off * 4 >= on * 3)
                    looks << QStringLiteral("%1: drawn as enabled while disabled (text contrast %2, enabled %3)")
                                 .arg(where)
                                 .arg(off, 0, 'f', 1)
                                 .arg(on, 0, 'f', 1);
            }
            const auto *browser = qobject_cast<QTextBrowser *>(w);
            const auto *label = qobject_cast<QLabel *>(w);
            if (browser || (label && label->text().contains(QLatin1String("<a ")))) {
                // Links take their colour when the text is read, from the
                // program's palette.
                const QColor link = QGuiApplication::palette().color(QPalette::Link);
                const QColor ground = background(picture(browser ? browser->viewport() : w));
                if (contrast(link, ground) < 3)
                    looks << QStringLiteral("%1: links %2 on %3 (contrast %4)")
                                 .arg(where, link.name(), ground.name())
                                 .arg(contrast(link, ground), 0, 'f', 1);
            }
        }
        // The title bar shows the whole title beside its icon and buttons.
        if (qobject_cast<QDialog *>(window) && !window->windowTitle().isEmpty()) {
            QFont bold = window->font();
            bold.setBold(true);
            const int need = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + 120;
            if (window->width() < need)
                noteCut(name + QStringLiteral(" title"), window->windowTitle(), window->width(), need);
        }
    }

    // Controls the user works: fields, lists, sliders and buttons of the
    // program's own windows, without the parts Qt builds into its widgets.
    static bool isControl(QWidget *w)
    {
        QWidget *parent = w->parentWidget();
        if (w->objectName().startsWith(QLatin1String("qt_")) || !parent || qobject_cast<QTabBar *>(parent) ||
            qobject_cast<QAbstractSpinBox *>(parent) || qobject_cast<QComboBox *>(parent) ||
            qobject_cast<QScrollBar *>(parent))
            return false;
        for (QWidget *p = parent; p; p = p->parentWidget())
            if (qobject_cast<QAbstractItemView *>(p))
                return false;  // an item's editor, named by its list
        if (auto *t = qobject_cast<QTextEdit *>(w))
            return !t->isReadOnly();
        if (auto *t = qobject_cast<QPlainTextEdit *>(w))
            return !t->isReadOnly();
        return qobject_cast<QLineEdit *>(w) || qobject_cast<QAbstractSpinBox *>(w) || qobject_cast<QComboBox *>(w) ||
               qobject_cast<QSlider *>(w) || qobject_cast<QAbstractButton *>(w);
    }

    // Every control carries a name of its own, in words ("..." is read as
    // dots). One without falls back to its group box's title, which names it
    // only while it is the group's sole such control; outside a titled group
    // it has no name at all.
    void checkNames(QWidget *window, const QList<QWidget *> &widgets, const QString &name)
    {
        static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]"));
        // Qt's own dialogs and menus are named by Qt.
        for (const char *qt : {"QFileDialog", "QPrintDialog", "QPageSetupDialog", "QColorDialog", "QFontDialog",
                               "QMessageBox", "QInputDialog", "QProgressDialog", "QMenu"})
            if (window->inherits(qt))
                return;
        QHash<QGroupBox *, QList<QWidget *>> byGroup;
        for (QWidget *w : widgets) {
            if (!wouldShow(w, window) || !isControl(w))
                continue;
            if (const QString own = ownName(w); own.contains(word))
                continue;
            else if (!own.isEmpty()) {
                unnamed << QStringLiteral("%1 %2 (%3): named \"%4\"")
                               .arg(name, w->objectName(), w->metaObject()->className(), own);
                continue;
            }
            auto *group = qobject_cast<QGroupBox *>(w->parentWidget());
            if (group && !group->title().isEmpty())
                byGroup[group] << w;
            else
                unnamed << QStringLiteral("%1 %2 (%3): no name")
                               .arg(name, w->objectName(), w->metaObject()->className());
        }
        for (auto it = byGroup.cbegin(); it != byGroup.cend(); ++it)
            if (it.value().size() > 1)
                for (QWidget *w : it.value())
                    unnamed << QStringLiteral("%1 %2 (%3): named \"%4\" like %5 others of its group")
                                   .arg(name, w->objectName(), w->metaObject()->className(), it.key()->title())
                                   .arg(it.value().size() - 1);
    }

    void noteCut(const QString &where, const QString &text, int shown, int needed)
    {
        cut << QStringLiteral("%1: \"%2\" (%3 of %4 px)").arg(where, text).arg(shown).arg(needed);
    }

    // Whole texts: a caption at least as wide as its text, a list as wide as its
    // longest entry, a tab and a column as wide as its title.
    void measure(QWidget *w, const QString &where)
    {
        if (auto *l = qobject_cast<QLabel *>(w)) {
            // Plain captions: wide and tall enough for their lines, and a
            // wrapped one tall enough for the lines it wraps into.
            if (l->pixmap().isNull() && !l->text().isEmpty() && l->textFormat() != Qt::RichText &&
                !Qt::mightBeRichText(l->text())) {
                const QSize least = l->minimumSizeHint();
                if (!l->wordWrap() && l->width() < least.width())
                    noteCut(where, l->text(), l->width(), least.width());
                // A wrapped caption never breaks a word: each word fits its width.
                if (l->wordWrap()) {
                    static const QRegularExpression space(QStringLiteral("\\s+"));
                    for (const QString &word : l->text().split(space, Qt::SkipEmptyParts))
                        if (const int need = l->fontMetrics().horizontalAdvance(word); need > l->contentsRect().width()) {
                            noteCut(where, word, l->contentsRect().width(), need);
                            break;
                        }
                }
                const int tall = l->wordWrap() ? l->heightForWidth(l->width()) : least.height();
                if (l->height() < tall)
                    noteCut(where + QStringLiteral(" (height)"), l->text(), l->height(), tall);
            }
        } else if (auto *b = qobject_cast<QAbstractButton *>(w); b && !qobject_cast<QToolButton *>(w)) {
            if (!b->text().isEmpty() && b->width() < b->minimumSizeHint().width())
                noteCut(where, b->text(), b->width(), b->minimumSizeHint().width());
            // The style's frame may be trimmed, the line of text not.
            const int line = b->fontMetrics().height();
            if (!b->text().isEmpty() && b->height() < line)
                noteCut(where + QStringLiteral(" (height)"), b->text(), b->height(), line);
        } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
            // The title where the style draws it, style sheets' insets included.
            QStyleOptionGroupBox opt;
            opt.initFrom(g);
            opt.text = g->title();
            opt.textAlignment = g->alignment();
            opt.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect label = g->style()->subControlRect(QStyle::CC_GroupBox, &opt, QStyle::SC_GroupBoxLabel, g);
            const int need = g->fontMetrics().horizontalAdvance(g->title());
            if (!g->title().isEmpty() && (label.right() >= g->width() || label.width() < need))
                noteCut(where, g->title(), std::min(label.width(), g->width() - label.left()), need);
        } else if (auto *c = qobject_cast<QComboBox *>(w); c && !c->isEditable() && !c->currentText().isEmpty() &&
                                                             !c->property("drawnItems").toBool()) {
            // Qt's file dialog shows folder paths, which may be of any length,
            // and file types whose name must show whole, their patterns not.
            const QString name = c->objectName();
            if (name == QLatin1String("lookInCombo"))
                return;
            // Any entry may be chosen: the list is as wide as the longest.
            const int shown = comboTextRoom(c);
            for (int i = 0; i < std::min(c->count(), 500); ++i) {
                QString text = c->itemText(i);
                if (name == QLatin1String("fileTypeCombo"))
                    text = text.section(QStringLiteral(" ("), 0, 0);
                const int need = c->fontMetrics().horizontalAdvance(text);
                if (shown < need) {
                    noteCut(where, text, shown, need);
                    break;
                }
            }
        } else if (auto *t = qobject_cast<QTabBar *>(w)) {
            for (int i = 0; i < t->count(); ++i) {
                const QRect r = t->tabRect(i);
                const int need = t->fontMetrics().horizontalAdvance(t->tabText(i));
                const int shown = std::min(r.right(), t->width() - 1) - std::max(r.left(), 0) + 1;
                if (!t->tabText(i).isEmpty() && (shown < r.width() || r.width() < need))
                    noteCut(where + QStringLiteral(" tab"), t->tabText(i), shown, std::max(need, r.width()));
            }
        } else if (auto *h = qobject_cast<QHeaderView *>(w); h && h->orientation() == Qt::Horizontal) {
            for (int i = 0; i < h->count(); ++i) {
                const QString title = h->model() ? h->model()->headerData(i, Qt::Horizontal).toString() : QString();
                if (title.isEmpty() || h->isSectionHidden(i))
                    continue;
                // The room inside the style's margins, where the header draws it.
                const int need = h->fontMetrics().horizontalAdvance(title);
                const int room = textroom::headerTitle(h, i);
                if (room < need)
                    noteCut(where + QStringLiteral(" header"), title, room, need);
            }
        }
    }

    void note(const QString &where, const QString &text)
    {
        const QString p = QStringLiteral("%1: \"%2\"").arg(where, text);
        if (!problems.contains(p))
            problems << p;
    }

    // A widget shows unless it or a parent was hidden; the pages of a tab or
    // stack count as shown, as the user brings them up.
    static bool wouldShow(QWidget *w, QWidget *window)
    {
        for (QWidget *p = w; p && p != window; p = p->parentWidget())
            if (p->isHidden() && !qobject_cast<QStackedWidget *>(p->parentWidget()))
                return false;
        return true;
    }

    void readAction(QAction *a, const QString &where)
    {
        if (a->isSeparator() || !a->isVisible())
            return;
        check(a->text(), where + QStringLiteral(" action ") + a->objectName());
        check(a->iconText(), where + QStringLiteral(" icon text ") + a->objectName());
        check(a->toolTip(), where + QStringLiteral(" tool tip ") + a->objectName());
        if (QMenu *m = a->menu())
            for (QAction *sub : m->actions())
                readAction(sub, where);
    }

    void readModel(QAbstractItemView *view, const QString &where)
    {
        const QAbstractItemModel *model = view->model();
        if (!model)
            return;
        for (int c = 0; c < model->columnCount(); ++c)
            check(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), where + QStringLiteral(" header"));
        // Top rows and their children, enough to see every kind of row.
        const int rows = std::min(model->rowCount(), 200);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < model->columnCount(); ++c) {
                const QModelIndex i = model->index(r, c);
                check(i.data(Qt::DisplayRole).toString(), where + QStringLiteral(" item"));
                for (int k = 0; k < std::min(model->rowCount(i), 50); ++k)
                    check(model->index(k, c, i).data(Qt::DisplayRole).toString(), where + QStringLiteral(" item"));
            }
    }

    void readWidget(QWidget *w, const QString &where)
    {
        if (auto *l = qobject_cast<QLabel *>(w))
            check(l->text(), where);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            check(b->text(), where);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            check(g->title(), where);
        else if (auto *t = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < t->count(); ++i)
                check(t->tabText(i), where + QStringLiteral(" tab"));
        else if (auto *c = qobject_cast<QComboBox *>(w))
            for (int i = 0; i < c->count(); ++i)
                check(c->itemText(i), where + QStringLiteral(" item"));
        else if (auto *e = qobject_cast<QLineEdit *>(w))
            check(e->placeholderText(), where);
        else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && !qobject_cast<QHeaderView *>(w))
            readModel(v, where);
        if (auto *fd = qobject_cast<QFileDialog *>(w))
            for (const QString &filter : fd->nameFilters())
                check(filter.section(QStringLiteral(" ("), 0, 0), where + QStringLiteral(" file type"));
    }
};
