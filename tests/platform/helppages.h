#pragma once
// Help pages of the given names in a folder of their own, opened in a viewer
// that only records them; the help folder, language and viewer are put back
// when it goes.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include "platform/help.h"

class RecordedHelpPages {
public:
    explicit RecordedHelpPages(const QStringList &names)
        : m_folder(help::HelpFolder()), m_language(help::HelpLanguage())
    {
        QDir(m_pages.path()).mkpath(QStringLiteral("en"));
        for (const QString &name : names) {
            QFile file(m_pages.filePath(QStringLiteral("en/%1.html").arg(name)));
            if (file.open(QIODevice::WriteOnly))
                file.write("<html></html>");
        }
        help::SetHelpFolder(m_pages.path());
        help::SetHelpLanguage(QStringLiteral("en"));
        help::SetPageViewer([this](const QString &page) {
            shown << QFileInfo(page).baseName();
            return true;
        });
    }
    ~RecordedHelpPages()
    {
        help::SetPageViewer({});
        help::SetHelpFolder(m_folder);
        help::SetHelpLanguage(m_language);
    }
    RecordedHelpPages(const RecordedHelpPages &) = delete;
    RecordedHelpPages &operator=(const RecordedHelpPages &) = delete;

    QStringList shown;  // the pages opened, by name, in order

private:
    QTemporaryDir m_pages;
    QString m_folder, m_language;
};
