#pragma once
// The status bar's panels. Each panel is as wide as its text needs with the
// desktop's font; where the window is wide enough they take their nominal
// widths, and where it is too narrow even for the texts they wrap into a
// further row instead of cutting a text short.
#include <QLabel>
#include <QLayout>
#include <QList>

class StatusPanel : public QLabel {
public:
    // nominal: the width the panel takes when there is room for it;
    // reserve: a sample of the widest text the panel shows, so that it does
    // not jump in width while its text changes (empty for none).
    StatusPanel(int nominal, const QString &reserve, QWidget *parent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // A note panel takes what is left of its row and shortens its text with
    // "…" there rather than opening a further row (its tool tip says it whole).
    void setElides(bool on);
    bool elides() const { return m_elides; }

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QString shownText() const;
    int m_nominal;
    QString m_reserve;
    bool m_elides = false;
};

class StatusPanelLayout : public QLayout {
public:
    explicit StatusPanelLayout(QWidget *parent);
    ~StatusPanelLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;
    int rowHeight() const;
    QList<QLayoutItem *> m_items;
};
