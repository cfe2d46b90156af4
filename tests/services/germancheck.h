#pragma once
// Reads what a window shows (titles, captions, list items, column headers,
// hover texts, accessible names and descriptions) and notes every text that is still an English source text
// of the language files, or that carries an English message piece inside a
// German one. The texts that stay as they are in every language are let pass.
#include <QAbstractButton>
#include <QAbstractItemView>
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
#include <QRegularExpression>
#include <QSet>
#include <QStackedWidget>
#include <QStyleOptionComboBox>
#include <QStyleOptionGroupBox>
#include <QTabBar>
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
            QStringLiteral("ID"), QStringLiteral("Amount"), QStringLiteral("Difference"), QStringLiteral("Path"),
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
            for (const QString &piece : std::as_const(m_pieces))
                if (line.contains(piece)) {
                    note(where, line);
                    break;
                }
        }
    }

    void inspect(QWidget *window, const QString &context)
    {
        // The about box shows its fixed texts as they are in every language:
        // they are only measured.
        const bool fixedTexts = window->objectName() == QLatin1String("AboutBox");
        const QString name = context + QStringLiteral(" / ") + window->metaObject()->className();
        if (!fixedTexts)
            check(window->windowTitle(), name + QStringLiteral(" title"));
        QList<QWidget *> widgets = window->findChildren<QWidget *>();
        widgets.prepend(window);
        for (QWidget *w : std::as_const(widgets)) {
            if (!wouldShow(w, window))
                continue;
            const QString where = name + QStringLiteral(" ") + w->objectName();
            if (w->isVisible())
                measure(w, where);
            if (fixedTexts)
                continue;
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
    }

private:
    QSet<QString> m_pieces;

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
