#pragma once
// The entry of every test program. A test program sets what it depends on
// instead of taking it from the machine it runs on:
//  - a home, settings, data, cache and runtime folder of its own, made for the
//    run and removed after it, so nothing is written into the user's home and
//    nothing is carried from one run to the next;
//  - the language and number format the program sets (a C session, "." as the
//    decimal separator in Qt and in the C library);
//  - screen scale 1, no platform theme and no desktop hints, unless
//    VELMORA_TEST_SCALE or VELMORA_TEST_THEME names one for a run;
//  - the offscreen platform, unless VELMORA_TEST_PLATFORM names another
//    (e.g. "xcb" on a display of the run's own: CTest's offscreen setting
//    gives way to it);
//  - off screen, one screen of the same size in logical pixels at every
//    scale (800 x 800, the platform's own at scale 1), so that a window
//    that fits at scale 1 is not pushed off the screen by the scale alone;
//  - one known set of fonts (fontconfig reads only the folders of the set
//    VELMORA_TEST_FONTS names: "dejavu" by default, "liberation" or "urw";
//    a set that is not installed stops the program, as its texts would be
//    measured in whatever font fontconfig falls back on);
//  - a modal window nobody answers fails the running test, named, and is
//    closed, instead of hanging the program until CTest's time limit.
#include <QtTest>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QPointer>
#include <QTemporaryDir>
#include <QTimer>
#include <clocale>
#include <cmath>
#include <memory>

#if defined(QT_WIDGETS_LIB)
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#endif

namespace testenv {

// Folders of each font set, as Debian installs them; the first is the set's
// own, a missing folder is skipped.
inline QStringList fontFolders(const QString &set)
{
    if (set == QLatin1String("liberation"))
        return {QStringLiteral("/usr/share/fonts/truetype/liberation2"), QStringLiteral("/usr/share/fonts/truetype/liberation")};
    if (set == QLatin1String("urw"))
        return {QStringLiteral("/usr/share/fonts/opentype/urw-base35")};
    if (set == QLatin1String("noto"))
        return {QStringLiteral("/usr/share/fonts/truetype/noto")};
    return {QStringLiteral("/usr/share/fonts/truetype/dejavu")};
}

inline QString fontSet()
{
    const QString set = qEnvironmentVariable("VELMORA_TEST_FONTS");
    return set.isEmpty() ? QStringLiteral("dejavu") : set;
}

class Session {
public:
    Session()
    {
        if (!m_home.isValid())
            qFatal("cannot make a temporary home folder: %s", qPrintable(m_home.errorString()));
        const QDir home(m_home.path());
        for (const char *sub : {"config", "data", "cache", "state", "runtime", "fonts-cache"})
            home.mkpath(QString::fromLatin1(sub));
        QFile::setPermissions(home.filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("HOME", m_home.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", home.filePath(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CACHE_HOME", home.filePath(QStringLiteral("cache")).toUtf8());
        qputenv("XDG_STATE_HOME", home.filePath(QStringLiteral("state")).toUtf8());
        qputenv("XDG_RUNTIME_DIR", home.filePath(QStringLiteral("runtime")).toUtf8());

        // A C session: what the program shows when no language is chosen.
        for (const char *v : {"LANGUAGE", "LC_MESSAGES", "LC_NUMERIC", "LC_CTYPE", "LC_COLLATE", "LC_TIME", "LC_MONETARY"})
            qunsetenv(v);
        qputenv("LC_ALL", "C.UTF-8");
        qputenv("LANG", "C.UTF-8");

        for (const char *v : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "QT_ENABLE_HIGHDPI_SCALING", "QT_FONT_DPI",
                              "QT_USE_PHYSICAL_DPI", "QT_SCALE_FACTOR_ROUNDING_POLICY", "QT_AUTO_SCREEN_SCALE_FACTOR",
                              "QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "XDG_CURRENT_DESKTOP", "DESKTOP_SESSION",
                              "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "GTK_THEME"})
            qunsetenv(v);
        if (const QByteArray scale = qgetenv("VELMORA_TEST_SCALE"); !scale.isEmpty())
            qputenv("QT_SCALE_FACTOR", scale);
        if (const QByteArray theme = qgetenv("VELMORA_TEST_THEME"); !theme.isEmpty())
            qputenv("QT_QPA_PLATFORMTHEME", theme);
        if (const QByteArray platform = qgetenv("VELMORA_TEST_PLATFORM"); !platform.isEmpty())
            qputenv("QT_QPA_PLATFORM", platform);
        else if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qgetenv("QT_QPA_PLATFORM") == "offscreen")
            writeScreenConfig(home);

        writeFontConfig(home);
    }

    // What the program sets once its application object exists.
    void started()
    {
        std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(QLocale::c());
#if defined(QT_WIDGETS_LIB)
        m_guard = std::make_unique<QTimer>();
        m_guard->setInterval(50);
        QObject::connect(m_guard.get(), &QTimer::timeout, [this] { checkModal(); });
        m_guard->start();
#endif
    }

private:
    QTemporaryDir m_home{QDir::tempPath() + QStringLiteral("/velmora-test-XXXXXX")};

    // The off-screen platform's screen, described in physical pixels: the
    // scale factor divides it into the logical pixels windows are laid out in.
    void writeScreenConfig(const QDir &home)
    {
        double scale = 1;
        if (const QByteArray s = qgetenv("VELMORA_TEST_SCALE"); !s.isEmpty()) {
            bool ok = false;
            scale = s.toDouble(&ok);
            if (!ok || scale <= 0)
                qFatal("VELMORA_TEST_SCALE is not a scale factor: %s", s.constData());
        }
        const int side = int(std::lround(800 * scale));
        QFile f(home.filePath(QStringLiteral("screens.json")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        f.write(QStringLiteral("{\"screens\": [{\"name\": \"test\", \"x\": 0, \"y\": 0, \"width\": %1, \"height\": %1, "
                               "\"logicalDpi\": 96, \"logicalBaseDpi\": 96, \"dpr\": 1}]}\n")
                    .arg(side)
                    .toUtf8());
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + f.fileName().toUtf8());
    }

    void writeFontConfig(const QDir &home)
    {
        QString dirs;
        for (const QString &d : fontFolders(fontSet()))
            if (QFileInfo::exists(d))
                dirs += QStringLiteral("  <dir>%1</dir>\n").arg(d);
        if (dirs.isEmpty())
            qFatal("The font set \"%s\" is not installed (%s)", qPrintable(fontSet()),
                   qPrintable(fontFolders(fontSet()).join(QStringLiteral(", "))));
        QFile f(home.filePath(QStringLiteral("fonts.conf")));
        if (!f.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(f.fileName()));
        // The system's rules (aliases, hinting) stay; only the folders are ours.
        f.write(QStringLiteral("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                               "<fontconfig>\n%1"
                               "  <cachedir>%2</cachedir>\n"
                               "  <cachedir>/var/cache/fontconfig</cachedir>\n"
                               "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
                               "</fontconfig>\n")
                    .arg(dirs, home.filePath(QStringLiteral("fonts-cache")))
                    .toUtf8());
        f.close();
        qputenv("FONTCONFIG_FILE", f.fileName().toUtf8());
        qunsetenv("FONTCONFIG_PATH");
    }

#if defined(QT_WIDGETS_LIB)
    std::unique_ptr<QTimer> m_guard;
    QPointer<QWidget> m_modal;
    QElapsedTimer m_since;

    // A window the test answers is closed within moments; one left open for a
    // minute is one nobody answers.
    void checkModal()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (w != m_modal) {
            m_modal = w;
            m_since.start();
            return;
        }
        if (!w || m_since.elapsed() < 60000)
            return;
        QString what = QString::fromLatin1(w->metaObject()->className());
        if (!w->objectName().isEmpty())
            what += QStringLiteral(" (%1)").arg(w->objectName());
        if (!w->windowTitle().isEmpty())
            what += QStringLiteral(" \"%1\"").arg(w->windowTitle());
        if (auto *box = qobject_cast<QMessageBox *>(w))
            what += QStringLiteral(": ") + box->text();
        QTest::qFail(qPrintable(QStringLiteral("a modal window nobody answers: ") + what), __FILE__, __LINE__);
        m_modal = nullptr;
        if (auto *d = qobject_cast<QDialog *>(w))
            d->reject();
        else
            w->close();
    }
#endif
};

}  // namespace testenv

#if defined(QT_WIDGETS_LIB)
#define VELMORA_TEST_APPLICATION QApplication
#elif defined(QT_GUI_LIB)
#define VELMORA_TEST_APPLICATION QGuiApplication
#else
#define VELMORA_TEST_APPLICATION QCoreApplication
#endif

#define VELMORA_TEST_MAIN_WITH(TestObject, Application) \
    int main(int argc, char *argv[]) \
    { \
        testenv::Session session; \
        Application app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        session.started(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#define VELMORA_TEST_MAIN(TestObject) VELMORA_TEST_MAIN_WITH(TestObject, VELMORA_TEST_APPLICATION)
#define VELMORA_TEST_GUILESS_MAIN(TestObject) VELMORA_TEST_MAIN_WITH(TestObject, QCoreApplication)
