#pragma once
// The update window: compares the installed version with the published list
// and shows the maker's update page as text. Nothing downloaded is run.
#include <QDialog>
#include <functional>

#include "services/updatecheck.h"

class QLabel;
class QPushButton;
class QTextBrowser;
class QTreeWidget;
class QTreeWidgetItem;
class QAction;

class TFUpdate : public QDialog {
    Q_OBJECT
public:
    explicit TFUpdate(QWidget *parent = nullptr);

    // Fetches the list and compares it; returns at once, the result follows.
    void DoDownload();
    bool IsChecking() const;

    bool foundNewFreeVersion = false;
    bool foundNewPayedVersion = false;
    bool vforceShow = false;
    TUpdateComparison LastComparison;

    // Filled by the main window from the settings.
    std::function<TUpdateCheckSettings()> SettingsProvider;
    // TStitch::SaveCheckForUpdatesDateToReg.
    std::function<void(int delayDays)> SaveCheckForUpdatesDate;
    // Plain, untranslated messages; tests record them instead.
    std::function<void(const QString &)> ShowPlainMessage;

    QLabel *LabelTitle;
    QLabel *LabelInfo;
    QLabel *LabelStatus;
    QWidget *PanelUpdate;
    QLabel *LabelAvailable;
    QTextBrowser *WebBrowser1;
    QTreeWidget *ListView1;
    QAction *ActCancel;
    QPushButton *ButtonCancel;
    QPushButton *BHelp;

signals:
    // A check has ended, with or without a comparison.
    void CheckDone();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TUpdateCheckSettings settings() const;
    void downloadFinished(bool ok, const QByteArray &data, const QString &error);
    void compageXmlInstalledVsUpdates();
    void addRow(const TVersionInfo &v, const TVersionInfo &installed, const QString &type);
    void navigate(const QUrl &url);
    void formActivate();
    void formClose();
    void message(const QString &text);

    TUpdateDownload *m_listDownload;
    TUpdateDownload *m_pageDownload;
    TUpdateCheckSettings m_running;
};

extern TFUpdate *FUpdate;
